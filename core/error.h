// Status codes, their texts, the fatal-error routine and the warnings file.
#pragma once

#include "core/types.h"

enum : u16 {
  EC_NONE = 0,
  EC_CLOSING_DOWN = 1,
  EC_NO_PATH_CONFIG = 2,
  EC_NO_DIALOGUE_FILE = 3,
  EC_NO_DIALOGUE_TEXT = 4,
  EC_NOT_ENOUGH_MEMORY = 5,
  EC_HEAP_EXHAUSTED = 6,
  EC_DOS_ALLOC = 7,
  EC_BAD_SELECTOR = 8,
  EC_MEMORY_DETAILS = 9,
  EC_BLOCK_CORRUPT = 10,
  EC_HEAP_ALLOC = 11,
  EC_NO_BASE_MEMORY = 12,
  EC_BAD_HANDLE = 13,
  EC_REALLOC_LOCKED = 14,
  EC_BAD_DOS_HANDLE = 15,
  EC_TOO_MANY_BLOCKS = 16,
  EC_FRAGMENTED = 17,
  EC_DEFRAG_IN_REALLOC = 18,
  EC_BAD_INDEX = 19,
  EC_ZERO_SIZE = 20,
  EC_LOCK_FAILED = 21,
  EC_DOS_LOCK_FAILED = 22,
  EC_VIDEO_MODE = 23,
  EC_VESA_MODE = 24,
  EC_VESA_GRANULARITY = 25,
  EC_VESA_INCARNATION = 26,
  EC_UNIVBE = 27,
  EC_NOT_ENCRYPTED = 28,
  EC_CHECKSUM = 29,
  EC_PCX_OPEN = 30,
  EC_SCREEN_WIDTH = 31,
  EC_PNG_DECOMPRESS = 32,
  EC_JPEG_IMAGE = 33,
  EC_JPEG_MARKER = 34,
  EC_JPEG_INIT = 35,
  EC_JPEG_STRIP = 36,
  EC_FONT_LOAD = 37,
  EC_TEXT_TOO_WIDE = 38,
  EC_NO_MOUSE = 39,
  EC_MOUSE_INIT = 40,
  EC_MOUSE_ABORT = 41,
  EC_MOUSE_CALIBRATE = 42,
  EC_NO_MORE_WINDOWS = 43,
  EC_NO_MORE_WIDS = 44,
  EC_WID_EXISTS = 45,
  EC_CLASSES_FULL = 46,
  EC_CLASS_DETAILS = 47,
  EC_TOO_MANY_PLAYERS = 48,
  EC_BAD_PLAYER_FILE = 49,
  EC_BAD_PLAYER_INDEX = 50,
  EC_BAD_COURSE_FILE = 51,
  EC_BAD_HOLE_FILE = 52,
  EC_BAD_SPRITE_FRAME = 53,
  EC_NO_PHOTO_FOR_POSITION = 54,
  EC_POSITION_NOT_IN_PHOTO = 55,
  EC_BAD_WINDOW_HANDLE = 56,
  EC_OPEN_FILE_NAMED = 57,
  EC_ALLOC_NAMED = 58,
  EC_READ_FILE_NAMED = 59,
  EC_OPEN_FAILED = 60,
  EC_PREFETCH_FULL = 61,
  EC_HUFF_NO_CODE_TABLE = 62,
  EC_HUFF_NO_NODE_TABLE = 63,
  EC_VIDEO_NOT_LOADED = 64,
  EC_VIDEO_FRAME_RANGE = 65,
  EC_REVERSE_VIEW_ONLY = 66,
  EC_SOUND_NOT_INIT = 67,
  EC_SOUND_MEMORY = 68,
  EC_SOUND_PORT = 69,
  EC_SOUND_IRQ = 70,
  EC_SOUND_DMA = 71,
  EC_SOUND_INIT_FAILED = 72,
  EC_SOUND_UNKNOWN = 73,
  EC_SOUND_DEVICE = 74,
  EC_SOUND_DATA_READ = 75,
  EC_MUSIC_ID = 76,
  EC_MUSIC_OPEN = 77,
  EC_AMBIENT_READ = 78,
  EC_GUS_MEMORY = 79,
  EC_TEXT_STRING_MISSING = 80,
  EC_NO_BITMAP_INFO = 81,
  EC_DECRUSHER = 82,
  EC_SHOT_RELOAD = 83,
  EC_SAVE_DIRS = 84,
  EC_NO_VALID_CD = 85,
  EC_ESCAPE = 86,
  EC_NO_WINDOW_BITMAP = 87,
  EC_TEXT = 88,
  EC_COUNT = 89,
};

// Kept error text: at most this many characters of the last fatal message.
enum : u32 { ERR_MESSAGE_SIZE = 160, ERR_SHARED_BUFFER_SIZE = 260 };
// Warning entries: 0 is built in, 1 to 13 come from the warnings file.
enum : u16 { ERR_WARNING_LINES = 14, ERR_WARNING_LINE_SIZE = 120 };

// Ends the program through the shutdown, leaving the message for the error viewer; code 0
// ends it without a report. It never returns: raised once the shutdown has begun, it reports
// nothing, runs the shutdown's remaining stages and takes the exit path. The code is a 16-bit
// status; the parameter is wider because the arguments follow it (va_start may not follow a
// promoted type).
[[noreturn]] void ErrFatal(u32 code, ...);
[[noreturn]] void ErrFatalF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for code that also runs inside the shutdown: once the shutdown has begun they return
// to the caller, printing and keeping nothing, so that the shutdown goes on.
void ErrFatalUnlessClosing(u32 code, ...);
void ErrFatalFUnlessClosing(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Raises warning line n as a fatal error (lines of 14 and above raise line 7).
[[noreturn]] void ErrWarning(u32 line, ...);
// Shows warning line n in a message box captioned with the product name; the button pressed.
u32 ErrMessageBox(u16 line, u32 type);
// 0 when "WARNINGS.TXT" was read, 2 when it failed to open.
u16 ErrLoadWarnings();
void ErrSetShutdownGuard();

// The staged shutdown and the exit path a fatal error runs, installed by the process entry.
// Unset: no shutdown, and the process ends with status 1.
void ErrSetExitPath(u16 (*shutdown)(), void (*exit_program)());
// Who gives the current ball position (16.16 metres) for the fatal-error text, installed by the
// players. Unset: no ball, 0, 0, 0.
void ErrSetBallPositionHook(i32* (*position)(i32 out[3]));

const char* ErrGetText(u16 code);
const char* ErrGetWarningLine(u16 line);
u16 ErrIsShutdownGuardSet();
u32 ErrIsErrorPending();
const char* ErrGetKeptText();

// Back to the state at process start (for tests).
void ErrResetModule();
