/*
 * Turns status codes into text and ends the program when an error is fatal. The fatal routines
 * format the message first, then ErrEnd keeps a copy, runs the installed shutdown, prints the
 * message with the ball position and takes the exit path. The shutdown guard divides two cases:
 * before it is set an error starts the shutdown, afterwards it either returns to its caller or
 * finishes the stages that remain. Warning lines are loaded from a text file and are either raised
 * as fatal errors or shown in a message box.
 */
#include "core/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "platform/msgbox.h"
#include "platform/platform.h"

namespace {
// Indexed directly by the EC_ code, so the order must match the enum and a new code needs its text
// at the same position. Some entries are formats whose arguments the caller must pass to ErrFatal:
// EC_NOT_ENOUGH_MEMORY takes two ints, EC_OPEN_FILE_NAMED one string.
const char* const err_texts[EC_COUNT] = {
    "<no error>",
    "The following error occured while closing down:",
    "Unable to find the pathname configuration file",
    "Unable to find dialogue text file",
    "There is no text in the dialogue file",
    "Insufficient_memory to run the game\n - (%d/%d bytes available)",
    "Insufficient_memory left on heap",
    "Error allocating DOS memory",
    "Error: Invalid selector in function GetSelectorAddress() {memory}",
    "Error finding memory details",
    "A memory block is corrupted",
    "Failed to allocate memory heap block",
    "Error no_free_base_memory_blocks",
    "Invalid memory handle",
    "Trying to reallocate a locked memory block.",
    "Error invalid_dos_memory_handle",
    "Error too many memory blocks allocated",
    "Error - The memory is fragmented and locked blocks are preventing a full defrag",
    "Attempting to defrag in a realloc call",
    "Error invalid_index",
    "Trying to allocate a zero byte memory block",
    "DPMI lock/unlock function call failed!",
    "DPMI lock/unlock function call failed on DOS memory.",
    "Unable to open screen in required video mode",
    "Unable to set VESA mode",
    "Vesa card granularity is not a power of 2",
    "Vesa card supports requested mode but not in its current incarnation",
    "Unable to install UniVBE",
    "Error file is not a valid encrypted file!",
    "Checksum error in file!",
    "Unable to open PCX file",
    "Error on screen width",
    "Unable to decompress PNG file",
    "Error in JPEG image",
    "Error decoding JPEG file - unknown marker",
    "Error initialising JPEG decompression",
    "Error decompressing JPEG strip",
    "Unable to load the font file",
    "Text wider than screen width",
    "Unable to find a mouse!",
    "Unable to initialise the mouse",
    "User aborted while initialising the mouse",
    "Error calibrating the mouse",
    "Unable to create any more windows",
    "Unable to find any more unique window IDs",
    "Trying to create window with existing WID",
    "Insufficient classes set up",
    "Attempt to set details of a window class incorrectly",
    "Error too_many_players",
    "Error bad_player_file",
    "Attempt to select an invalid player index",
    "Error bad_course_file",
    "Error bad_hole_file",
    "Error invalid_sprite_frame",
    "Unable to find a photo for specified Position!",
    "Position for player to swing from doesn't fit this photo!",
    "Error bad_window_handle",
    "Unable to open file (%s)",
    "Error allocating memory (%s)",
    "Error reading file (%s)",
    "Unable to open file",
    "Prefetch list is full.",
    "Attempting to Huffman compress with no code table.",
    "Attempting to Huffman decompress with no node table loaded.",
    "Error video not loaded yet",
    "Error Video frame out of range",
    "Error: Only 'reverse view' alternative views are supported.",
    "Sound card is not initialised.",
    "Not enough free memory for sound system.",
    "Sound card port is invalid or wrongly set.",
    "Sound card irq is invalid or wrongly set.",
    "Sound card dma is invalid or wrongly set.",
    "Sound card would not initialise. Check settings are correct.",
    "Internal error: Unknown sound code error.",
    "Error: Unrecognised sound device.",
    "Internal error: Sound system failed reading data file.",
    "Illegal sound_id loading music stream",
    "Unable to open music stream file",
    "Error reading ambient sound file.",
    "Failed to allocate Gravis Ultrasound On-Board Memory",
    "Invalid cannot find required string in text file!",
    "Cant get window#s bitmap as mhBitmapInfo=0",
    "An error occurred in the decrusher unit.",
    "Failed to reload a saved shot.",
    "ERROR: Unable to create all the save directories.",
    "There is not a valid VERDANT CD in the CD drive.",
    "Escape key pressed",
    "No bitmap in window",
    "%s",
};

const char ERR_PRODUCT_NAME[] = "The Verdant";
const char ERR_WARNINGS_FILE[] = "WARNINGS.TXT";
// The only warning line that is a format, and the argument it takes.
const u16 ERR_FORMATTED_WARNING = 6;
// Stands in for every warning line number of 14 and above.
const u16 ERR_FALLBACK_WARNING = 7;

// Set by ErrSetShutdownGuard and cleared only by ErrResetModule; while it is set, the
// UnlessClosing routines return and ErrEnd takes its short path.
u16 err_shutdown_guard = 0;
u16 err_ending = 0;  // a fatal error inside the shutdown is ending the process
u32 err_error_pending = 0;
char err_kept_text[ERR_MESSAGE_SIZE];
char err_message[ERR_MESSAGE_SIZE];  // the fatal message being raised
char err_shared_buffer[ERR_SHARED_BUFFER_SIZE];
char err_warnings[ERR_WARNING_LINES][ERR_WARNING_LINE_SIZE];
// Shared by ErrGetText and ErrGetWarningLine for numbers out of range, so a text returned from
// here lasts only until the next such call of either.
char err_unknown_text[64];
u16 (*err_shutdown)() = nullptr;
void (*err_exit_program)() = nullptr;
i32* (*err_ball_position)(i32 out[3]) = nullptr;

// True when the text's only conversion is one "%d" ("%%" is literal text).
bool ErrHasOneIntConversion(const char* text) {
  int conversions = 0;
  for (const char* p = text; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    // Any other conversion would read an argument that the caller does not pass. Widths are
    // refused too: "%d left" passes, while "%5d", "%s" and a lone "%" at the end of the text do
    // not.
    if (p[1] != 'd') return false;
    ++conversions;
    ++p;
  }
  return conversions == 1;
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

const char* ErrGetText(u16 code) {
  if (code < EC_COUNT) return err_texts[code];
  std::snprintf(err_unknown_text, sizeof err_unknown_text, "Unknown error code %u", code);
  return err_unknown_text;
}

namespace {

// The message of a code, its arguments filled in.
void ErrFormat(u16 code, va_list args) {
  // A code without an entry in the table has no format to match the arguments, so they are ignored
  // and the "Unknown error code" text is copied as plain text.
  if (code < EC_COUNT)
    std::vsnprintf(err_message, sizeof err_message, err_texts[code], args);
  else
    std::snprintf(err_message, sizeof err_message, "%s", ErrGetText(code));
}

// The end of the program after the message was formatted.
[[noreturn]] void ErrEnd(u16 code) {
  if (err_shutdown_guard) {
    // Raised inside the shutdown where no return is possible: the stages after the running one,
    // then the exit path with the report of the error that began the shutdown, if any. Once
    // only: a fatal error on the exit path itself ends the process at once.
    if (!err_ending) {
      // Set before the two calls because either may raise another fatal error; that one then finds
      // the flag set and goes straight to PltExit.
      err_ending = 1;
      if (err_shutdown) err_shutdown();
      if (err_exit_program) err_exit_program();
    }
    PltExit(1);
  }

  // Stays zero when no hook is installed. The values are 16.16 fixed point, so 98304 / 65536.0
  // prints as 1.5.
  i32 ball[3] = {0, 0, 0};
  if (err_ball_position) err_ball_position(ball);
  char position[96];
  std::snprintf(position, sizeof position, " X: %4.1f, Y: %4.1f, Z: %4.1f", ball[0] / 65536.0,
                ball[1] / 65536.0, ball[2] / 65536.0);
  // Kept before the shutdown, so that the report survives a fatal error inside it.
  if (code != EC_NONE) {
    // Code 0 skips this, so an ordinary end of the program leaves no error pending and no kept
    // text.
    err_error_pending = 1;
    std::memcpy(err_kept_text, err_message, sizeof err_kept_text);
  }
  // The guard makes the UnlessClosing routines return before they format anything, so err_message
  // still holds this error when it is printed below.
  if (err_shutdown) err_shutdown();
  std::printf("%s\n", err_message);
  std::printf("%s\n", position);
  // Pushes both lines out before the exit path runs, since that path need not come back here.
  std::fflush(stdout);
  if (err_exit_program) err_exit_program();
  PltExit(1);
}
}  // namespace

// Only the low 16 bits of the status count, both for choosing the text and for deciding whether
// there is an error to report.
void ErrFatal(u32 status, ...) {
  va_list args;
  va_start(args, status);
  ErrFormat(static_cast<u16>(status), args);
  va_end(args);
  ErrEnd(static_cast<u16>(status));
}

void ErrFatalUnlessClosing(u32 status, ...) {
  // Tested before any formatting, so neither err_message nor the shared buffer changes while the
  // shutdown is working through an earlier error.
  if (err_shutdown_guard) return;
  va_list args;
  va_start(args, status);
  ErrFormat(static_cast<u16>(status), args);
  va_end(args);
  ErrEnd(static_cast<u16>(status));
}

void ErrSetExitPath(u16 (*shutdown)(), void (*exit_program)()) {
  err_shutdown = shutdown;
  err_exit_program = exit_program;
}

void ErrSetBallPositionHook(i32* (*position)(i32 out[3])) { err_ball_position = position; }

// The text is formatted twice: first into the shared buffer of 260 bytes, then through the "%s" of
// EC_TEXT into err_message of 160 bytes. At most 159 characters therefore reach the report.
// Passing the finished text as an argument keeps any percent sign in it literal.
void ErrFatalF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(err_shared_buffer, sizeof err_shared_buffer, format, args);
  va_end(args);
  ErrFatal(EC_TEXT, err_shared_buffer);
}

void ErrFatalFUnlessClosing(const char* format, ...) {
  if (err_shutdown_guard) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(err_shared_buffer, sizeof err_shared_buffer, format, args);
  va_end(args);
  // The guard was found clear above, so this takes the full path of an error that begins the
  // shutdown.
  ErrFatal(EC_TEXT, err_shared_buffer);
}

void ErrWarning(u32 line, ...) {
  if (line >= ERR_WARNING_LINES) line = ERR_FALLBACK_WARNING;
  const char* text = err_warnings[line];
  if (line == ERR_FORMATTED_WARNING && ErrHasOneIntConversion(text)) {
    va_list args;
    va_start(args, line);
    std::vsnprintf(err_shared_buffer, sizeof err_shared_buffer, text, args);
    va_end(args);
  } else {
    std::strncpy(err_shared_buffer, text, sizeof err_shared_buffer - 1);
    err_shared_buffer[sizeof err_shared_buffer - 1] = 0;
  }
  ErrFatal(EC_TEXT, err_shared_buffer);
}

#pragma GCC diagnostic pop

const char* ErrGetWarningLine(u16 line) {
  if (line < ERR_WARNING_LINES) return err_warnings[line];
  std::snprintf(err_unknown_text, sizeof err_unknown_text, "Unknown warning line %u", line);
  return err_unknown_text;
}

u32 ErrMessageBox(u16 line, u32 type) {
  return PltMessageBox(ErrGetWarningLine(line), ERR_PRODUCT_NAME, type);
}

u16 ErrLoadWarnings() {
  std::snprintf(err_warnings[0], sizeof err_warnings[0], "There is no %s file available",
                ERR_WARNINGS_FILE);
  FIL_STREAM* stream = nullptr;
  char name[sizeof ERR_WARNINGS_FILE];
  // FilFOpen may rewrite the drive letter of the name it is given, so it gets a writable copy
  // instead of the constant.
  std::memcpy(name, ERR_WARNINGS_FILE, sizeof name);
  if (FilFOpen(&stream, name, FIL_READ) != 0) return 2;
  // A file with fewer than 13 lines ends the loop early, and the lines not reached keep their
  // former contents, which are empty at process start.
  for (u16 line = 1; line < ERR_WARNING_LINES; ++line)
    if (!FilFGets(err_warnings[line], ERR_WARNING_LINE_SIZE, stream)) break;
  FilFClose(stream);
  return 0;
}

void ErrSetShutdownGuard() { err_shutdown_guard = 1; }
u16 ErrIsShutdownGuardSet() { return err_shutdown_guard; }
u32 ErrIsErrorPending() { return err_error_pending; }
const char* ErrGetKeptText() { return err_kept_text; }

void ErrResetModule() {
  err_shutdown_guard = 0;
  err_ending = 0;
  err_error_pending = 0;
  std::memset(err_kept_text, 0, sizeof err_kept_text);
  std::memset(err_warnings, 0, sizeof err_warnings);
}
