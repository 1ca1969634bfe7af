/*
 * Plays a hole's presentation: reduced photos brought on by wipes, chalk lines drawn over them and
 * captions typed and spoken. QcbStart reads the script, prepares the first pictures and sends
 * QCB_CMD_START; from then on the window's timers drive QcbCommand, which shows a frame, steps its
 * chalk and waits for the next until QcbFinish leads to QcbStop. The progress and the memory
 * blocks lie in the one qcb record. Long loops step the caption themselves, because no timer
 * message is handled while they run.
 */
#include "video/presentation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/sound.h"
#include "audio/stream.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/playmode.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/course.h"
#include "course/scene/photo.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
enum : u8 { QCB_CHANNEL = 3 };
enum : u16 { QCB_BUSY_POINTER = 8, QCB_ESCAPE = 27 };
const u32 QCB_PICTURE_PIXELS = u32{QCB_PICTURE_WIDTH} * QCB_PICTURE_HEIGHT;

// The whole state of the presentation. The blocks behind its handles belong to it and are freed by
// QcbFreePictures and QcbFreeSpeech; clearing the record alone frees nothing.
struct QCB_STATE {
  u16 running;
  QCB_SCRIPT script;
  u16 current, shown, previous;
  u16 photo_index;  // the next frame whose picture is prepared
  // One reduced picture per script frame, 0 until QcbPreparePicture has made it.
  MEMHANDLE pictures[QCB_FRAMES];
  MEMHANDLE chalk;  // QCB_CHALK_ENTRIES entries and an end entry
  u16 chalk_index;
  QCB_CHALK_ENTRY previous_point, current_point;
  // The frames' times count from here, not from the frame before.
  u32 start;  // ms of the toolkit clock
  MEMHANDLE speech;
  // The speech switch as QcbStart read it, 1 without a hook. It also decides whether the captions
  // are spoken, since the live switch may be turned off meanwhile.
  u16 saved_speaking = 1;
  u16 finishing;                   // no frame left: the caption types to its end, then the stop
  char waiting[QCB_SECTION_SIZE];  // the shown frame's caption, until the one before has ended
  char folder[260];                // the course language's folder
  char general[260];               // the hole's general folder
  char captions[300];              // the caption file
};
QCB_STATE qcb;
// Each hook may be null and is tested before its call.
QCB_HOOKS qcb_hooks{};

u16 QcbCommentaryRunning() {
  return qcb_hooks.commentary_running ? qcb_hooks.commentary_running() : 0;
}

// Null both for a zero handle and for a lookup that fails, so one test covers the two.
template <class T>
T* QcbPointer(MEMHANDLE block) {
  void* p = nullptr;
  if (!block || MemGetPointerFromID(block, &p) != 0) return nullptr;
  return static_cast<T*>(p);
}

u32 QcbNow() {
  // The clock is brought up to date first, or a long wipe or photo load would not show in the time
  // read.
  WinAdvanceClock();
  WIN_CLOCK clock;
  WinGetClock(&clock);
  return clock.low;
}

u16 QcbWindow() { return WinIsWindowIDInUse(WID_QCB) ? WinGetWinHandleFromWindowID(WID_QCB) : 0; }
// Null unless the rows are exactly QCB_WINDOW_WIDTH pixels: the wipes and the chalk step from row
// to row by that constant, and with another width they would shear the picture or write outside
// it. A taller picture is accepted, as only its top is used.
u16* QcbWindowPixels(u16 window) {
  BITMAP_INFO* info = nullptr;
  if (!window || WinGetBitmapInfo(window, &info) != 0 || !info) return nullptr;
  // Rows of the frame picture's width; the photo's part at its top.
  if (info->width != QCB_WINDOW_WIDTH || info->height < QCB_WINDOW_HEIGHT) return nullptr;
  return QcbPointer<u16>(info->pixels);
}

// A caption section typed into the panel and, with speech on, its sample spoken.
void QcbSpeakSection(const char* section) {
  // The text is typed in any case; without speech, or for a section that names no sample, the
  // caption is silent.
  TypLoadText(QCB_CHANNEL, qcb.captions, section);
  if (!qcb.saved_speaking) return;
  const char* sample = TypGetSectionSound();
  if (!sample[0]) return;
  const std::string path = std::string(qcb.folder) + sample;
  const u32 bytes = TypLoadSpeech(path.c_str(), &qcb.speech);
  if (qcb.speech) TypPlaySpeech(bytes, &qcb.speech);
}

// Steps the caption. Once it has been typed and spoken to its end, the caption waiting for it
// starts in the cleared panel.
i16 QcbStepCaption() {
  const i16 state = TypStepChannel(QCB_CHANNEL, &qcb.speech);
  if (state != TYP_ALL_DONE || !qcb.waiting[0]) return state;
  char section[QCB_SECTION_SIZE];
  // Copied out and cleared before it starts, so the caption is started once only.
  std::memcpy(section, qcb.waiting, sizeof section);
  qcb.waiting[0] = 0;
  TypClearChannel(QCB_CHANNEL);
  QcbSpeakSection(section);
  // Not the state read above: QCB_CMD_TYPING would take TYP_ALL_DONE as the end of the captions
  // and, when finishing, stop before this one was typed.
  return TYP_TYPING;
}

void QcbRepaint(u16 window) {
  if (window) WinPaintAndFlip(window);
}

// --- The script ---

// The value after "=" without the spaces around it.
std::string QcbValueText(const char* value) {
  while (*value == ' ' || *value == '\t') ++value;
  std::string text(value);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}
// The number saturated at the range of its field: a long run of digits gives the bound.
i64 QcbValueNumber(const char* value, i64 low, i64 high) {
  while (*value && !std::isdigit(static_cast<unsigned char>(*value)) && *value != '-') ++value;
  // A value without digits gives 0 before the clamp, and text after the number is ignored: "12 ms"
  // is 12.
  return std::clamp<i64>(std::strtoll(value, nullptr, 10), low, high);
}
// Refuses a text that does not fit with its closing zero instead of cutting it; through
// QcbReadLine this fails the whole script.
bool QcbCopyName(const std::string& text, char* out, size_t size) {
  if (text.size() >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}
// Compares only as many characters as the name has, without regard to case, so a longer key that
// begins with the name also matches. A shorter key stops at its "=", which differs from the name's
// next letter.
bool QcbKeyIs(const char* key, const char* name) {
  for (; *name; ++key, ++name)
    if (std::tolower(static_cast<unsigned char>(*key)) !=
        std::tolower(static_cast<unsigned char>(*name)))
      return false;
  return true;
}

// One "key=value" line into the script; false when the start must fail.
bool QcbReadLine(const char* line, QCB_SCRIPT* s, u16* frame) {
  // Settings go to the frame of the latest "Frame" line, or to frame 0 before the first one. A
  // line without "=" is skipped, as is an unknown key, but a key of QCB_KEY_SIZE or more
  // characters fails the script.
  const char* equals = std::strchr(line, '=');
  const size_t key_length = equals ? static_cast<size_t>(equals - line) : std::strlen(line);
  if (key_length >= QCB_KEY_SIZE) return false;
  if (!equals) return true;
  const char* value = equals + 1;
  QCB_FRAME& f = s->frames[*frame];
  if (QcbKeyIs(line, "Frame")) {
    // The range reaches one past the valid frames at either end, so a saturated number still fails
    // the test below instead of passing as the first or the last frame.
    const i64 n = QcbValueNumber(value, -1, QCB_FRAMES);
    if (n < 0 || n >= QCB_FRAMES) return false;
    *frame = static_cast<u16>(n);
    // The highest frame number named, not the last one read; it bounds every walk through the
    // frames.
    s->last = std::max(s->last, *frame);
  } else if (QcbKeyIs(line, "PhotoNo")) {
    f.photo = static_cast<u16>(QcbValueNumber(value, 0, 0xFFFF));
  } else if (QcbKeyIs(line, "Time")) {
    f.time = static_cast<u32>(QcbValueNumber(value, 0, 0xFFFFFFFF));
  } else if (QcbKeyIs(line, "Wipe")) {
    const i64 n = QcbValueNumber(value, -128, 127);
    // -1 or a number beyond the table draws a wipe at random now, once per script read. Other
    // negative numbers are kept, and QcbShowFrame plays wipe 0 for them, as it does for a frame
    // without a "Wipe" line.
    f.wipe = static_cast<i8>(n == -1 || n >= QCB_WIPES ? MthRandRange(QCB_WIPES) : n);
  } else if (QcbKeyIs(line, "ChalkFile")) {
    const std::string name = QcbValueText(value);
    // The name is later appended to the general folder, so one that holds a path or ".." fails the
    // script.
    if (name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
      return false;
    return QcbCopyName(name, f.chalk, sizeof f.chalk);
  } else if (QcbKeyIs(line, "SoundFile")) {
    return QcbCopyName(QcbValueText(value), f.section, sizeof f.section);
  } else if (QcbKeyIs(line, "Commentary")) {
    return QcbCopyName(QcbValueText(value), s->commentary, sizeof s->commentary);
  }
  return true;
}

// --- Pictures ---

void QcbFreePictures() {
  for (MEMHANDLE& p : qcb.pictures) MemFreeMemory(&p);
  MemFreeMemory(&qcb.chalk);
}

// The next frame with a photo from n on; past the last frame when none is left.
u16 QcbNextWithPhoto(u16 n) {
  while (n <= qcb.script.last && qcb.script.frames[n].photo == QCB_NO_PHOTO) ++n;
  // A frame without a photo is passed over entirely, with its caption, chalk and time.
  return n;
}

// Prepares one picture a call and moves photo_index past it, so repeated calls work ahead of the
// frame on show. Does nothing once no photo is left.
void QcbPreparePicture() {
  qcb.photo_index = QcbNextWithPhoto(qcb.photo_index);
  if (qcb.photo_index > qcb.script.last) return;
  const u16 frame = qcb.photo_index;
  // The caption is stepped before and after the load, which may take long enough for the typing to
  // falter.
  QcbStepCaption();
  BITMAP_INFO photo{};
  const u16 rc =
      PhoLoadHolePhotoNoGrid(CrsGetCurrentHole(), qcb.script.frames[frame].photo, &photo);
  const u16* pixels = QcbPointer<u16>(photo.pixels);
  if (rc || !pixels || photo.width != PHO_WIDTH || photo.height < PHO_HEIGHT) {
    ErrFatalF("The hole presentation could not load photo %u",
              static_cast<unsigned>(qcb.script.frames[frame].photo));
    return;
  }
  void* out = nullptr;
  // A block left from an earlier preparation of this frame is filled again rather than made anew.
  if (!qcb.pictures[frame]) {
    if (u16 status =
            MemAllocateMemory(QCB_PICTURE_PIXELS * 2, &qcb.pictures[frame], &out, MID_QCB, 0)) {
      ErrFatal(status);
      return;
    }
  }
  // The photo's block may move when the picture's is made: look it up again.
  QcbReducePhoto(QcbPointer<u16>(photo.pixels), QcbPointer<u16>(qcb.pictures[frame]));
  PhoRedisplayCurrent();
  QcbStepCaption();
  ++qcb.photo_index;
}

void QcbCopyPicture(const u16* picture, u16* pixels) {
  for (u32 y = 0; y < QCB_PICTURE_HEIGHT; ++y)
    std::memcpy(pixels + (y + QCB_BORDER) * QCB_WINDOW_WIDTH + QCB_BORDER,
                picture + y * QCB_PICTURE_WIDTH, QCB_PICTURE_WIDTH * 2);
}

// The end entry (x = -1) at the start of the buffer.
void QcbPutEnd(u8* at) {
  // QcbChalkEntry reads the two 0xFF bytes back as the i16 -1; y and the word are 0.
  std::memset(at, 0, QCB_CHALK_ENTRY_SIZE);
  at[0] = at[1] = 0xFF;
}

// --- Wipes ---

struct QCB_WIPE {
  const u16* picture;
  u16* pixels;
  u16 window;
};
// Coordinates are the picture's; the border is added only on the window's side, whose rows are
// also longer.
void QcbPut(const QCB_WIPE& w, u32 x, u32 y) {
  w.pixels[(y + QCB_BORDER) * QCB_WINDOW_WIDTH + x + QCB_BORDER] =
      w.picture[y * QCB_PICTURE_WIDTH + x];
}
// Called in the midst of a wipe, which runs to its end without returning to the message loop: the
// sound and the caption would stand still without it.
void QcbTick(const QCB_WIPE& w, bool repaint) {
  SndPoll();
  QcbStepCaption();
  if (repaint) QcbRepaint(w.window);
}

void QcbWipeDissolve(const QCB_WIPE& w) {
  // The low bit is forced on because QcbDissolveNext keeps 0 at 0: from a zero seed the loop would
  // end after a single pixel.
  const u32 seed = (MthRandNext() | 1) % 65536;
  u32 s = seed, count = 0;
  do {
    u16 x, y;
    QcbDissolvePixel(s, &x, &y);
    QcbPut(w, x, y);
    s = QcbDissolveNext(s);
    // Repainting after each pixel would be far too slow, so the screen follows in steps of 8192.
    if (++count % 8192 == 0) QcbTick(w, true);
  } while (s != seed);
}
void QcbRing(const QCB_WIPE& w, u32 i) {
  // The wipes go up to i = 96, where 191 - i is 95 and the two rows have crossed; the smaller and
  // the larger keep the column loop running from 95 to 96.
  const u32 top = std::min(i, 191 - i), bottom = std::max(i, 191 - i);
  for (u32 x = i; x <= 255 - i; ++x) {
    QcbPut(w, x, i);
    QcbPut(w, x, 191 - i);
  }
  for (u32 y = top; y <= bottom; ++y) {
    QcbPut(w, i, y);
    QcbPut(w, 255 - i, y);
  }
}
void QcbWipeBoxIn(const QCB_WIPE& w) {
  for (u32 i = 0; i <= 96; ++i) {
    QcbRing(w, i);
    QcbTick(w, i % 4 == 0);
  }
}
void QcbWipeBoxOut(const QCB_WIPE& w) {
  // Counts from 96 down to 0; the test before the decrement keeps the unsigned counter from
  // wrapping.
  for (u32 i = 97; i-- > 0;) {
    QcbRing(w, i);
    QcbTick(w, i % 4 == 0);
  }
}
void QcbWipeCombsAcross(const QCB_WIPE& w) {
  for (u32 c = 0; c < QCB_PICTURE_WIDTH; ++c) {
    // Even rows fill from the left and odd rows from the right, one column a step, so column 0 of
    // the even rows comes with column 255 of the odd ones.
    for (u32 y = 0; y < QCB_PICTURE_HEIGHT; y += 2) {
      QcbPut(w, c, y);
      QcbPut(w, 255 - c, y + 1);
    }
    QcbTick(w, c % 8 == 7);
  }
}
void QcbWipeCombsDown(const QCB_WIPE& w) {
  for (u32 r = 0; r < QCB_PICTURE_HEIGHT; ++r) {
    // Even columns fill downwards and odd columns upwards, repainted every sixth row.
    for (u32 x = 0; x < QCB_PICTURE_WIDTH; x += 2) {
      QcbPut(w, x, r);
      QcbPut(w, x + 1, 191 - r);
    }
    QcbTick(w, r % 6 == 5);
  }
}
void QcbWipeSlide(const QCB_WIPE& w) {
  for (u32 k = 0; k < QCB_PICTURE_WIDTH; k += 8) {
    for (u32 y = 0; y < QCB_PICTURE_HEIGHT; ++y) {
      u16* row = w.pixels + (y + QCB_BORDER) * QCB_WINDOW_WIDTH + QCB_BORDER;
      const u16* source = w.picture + y * QCB_PICTURE_WIDTH;
      // Even rows enter from the left with the right end of the picture first, odd rows from the
      // right with its left end. At the last step, k = 248, only 249 of the 256 columns are in,
      // still 7 short of their place; the full copy in QcbWipe settles them.
      if (y % 2 == 0)
        std::memcpy(row, source + QCB_PICTURE_WIDTH - (k + 1), (k + 1) * 2);
      else
        std::memcpy(row + QCB_PICTURE_WIDTH - (k + 1), source, (k + 1) * 2);
    }
    QcbTick(w, true);
  }
}
void QcbWipeGrid(const QCB_WIPE& w) {
  for (u32 s = 0; s < 8; ++s) {
    for (u32 pass = 0; pass < 4; ++pass) {
      // Within each 16 x 16 cell the four passes draw row s, row 15 - s, column s and column 15 -
      // s. For s = 2 these are rows 2 and 13, then columns 2 and 13; after s = 7 the rows alone
      // have covered the cell.
      const u32 at = pass % 2 == 0 ? s : 15 - s;
      for (u32 cell = 0; cell < QCB_PICTURE_WIDTH; cell += 16)
        for (u32 band = 0; band < QCB_PICTURE_HEIGHT; band += 16)
          for (u32 i = 0; i < 16; ++i) {
            if (pass < 2)
              QcbPut(w, cell + i, band + at);
            else
              QcbPut(w, cell + at, band + i);
          }
      QcbTick(w, true);
    }
  }
}

// The index is the script's "Wipe" number, so the order must stay. Entry 0, the dissolve, also
// serves for numbers outside the table.
void (*const qcb_wipes[QCB_WIPES])(const QCB_WIPE&) = {
    QcbWipeDissolve,  QcbWipeBoxIn, QcbWipeBoxOut, QcbWipeCombsAcross,
    QcbWipeCombsDown, QcbWipeSlide, QcbWipeGrid,
};

// --- Frames ---

// The frame's chalk entry at an index; the end without a chalk buffer.
QCB_CHALK_ENTRY QcbChalkAt(u16 index) {
  const u8* chalk = QcbPointer<u8>(qcb.chalk);
  // The index is held at the slot after the last possible entry, which is where the end entry of a
  // full file lies.
  return chalk ? QcbChalkEntry(chalk, std::min<u16>(index, QCB_CHALK_ENTRIES))
               : QCB_CHALK_ENTRY{-1, 0, 0};
}

void QcbShowFrame(u16 window, bool first) {
  qcb.previous = qcb.shown;
  qcb.shown = qcb.current;
  const QCB_FRAME& f = qcb.script.frames[qcb.current];
  if (!qcb.pictures[qcb.current]) {
    // Reached when the preparation has not got to this frame yet; photo_index is set back to it
    // and goes on from there.
    qcb.photo_index = qcb.current;
    QcbPreparePicture();
  }
  if (u16* pixels = QcbWindowPixels(window)) {
    const u16* picture = QcbPointer<u16>(qcb.pictures[qcb.current]);
    // The first frame appears at once, the later ones by their wipe.
    if (first) {
      QcbCopyPicture(picture, pixels);
      QcbRepaint(window);
    } else {
      QcbWipe(f.wipe >= 0 && f.wipe < QCB_WIPES ? static_cast<u16>(f.wipe) : 0, picture, pixels,
              window);
    }
  }
  if (f.section[0]) {
    // The caption takes the waiting place and the step below starts it at once if the one before
    // has ended. A caption still waiting there is replaced. Both buffers must have the same size,
    // since the copy takes the whole of it.
    std::memcpy(qcb.waiting, f.section, sizeof qcb.waiting);
    QcbStepCaption();
  }
  if (u8* chalk = QcbPointer<u8>(qcb.chalk)) {
    // The end entry is put first, so a frame without a chalk file does not repeat the lines of the
    // frame before.
    QcbPutEnd(chalk);
    if (f.chalk[0]) QcbReadChalk((std::string(qcb.general) + f.chalk).c_str(), chalk);
  }
  qcb.chalk_index = 0;
  qcb.current_point = QcbChalkAt(0);
  WinSetTimer(0, window, MSG_COMMAND, QCB_CMD_CHALK_STEP, 0);
}

// No new frame follows, but the caption may still be typing or speaking: the typing timer runs on,
// and QcbCommand stops the presentation once all is done.
void QcbFinish(u16 window) {
  qcb.finishing = 1;
  WinSetTimer(0, window, MSG_COMMAND, QCB_CMD_TYPING, 0);
}

// The current frame from n on shown, or the end when none is left.
void QcbAdvance(u16 window, u16 n, bool first) {
  qcb.chalk_index = 0;
  qcb.current = QcbNextWithPhoto(n);
  if (qcb.current > qcb.script.last) {
    // Back inside the script, since current is used as an index into its frames.
    qcb.current = qcb.script.last;
    QcbFinish(window);
    return;
  }
  QcbShowFrame(window, first);
}

// Handles one chalk entry a call and sets the timer for the next. On the first call both points
// are entry 0, so a line bit there makes a single dot; the second call can draw from entry 0 to
// entry 1.
void QcbChalkStep(u16 window) {
  qcb.previous_point = qcb.current_point;
  qcb.current_point = QcbChalkAt(qcb.chalk_index);
  if (qcb.current_point.x == -1) {
    // The frame's time is a moment counted from the start: with a time of 10000 and 8000 ms gone
    // the next frame comes after 2000, and with 12000 gone at once. The unsigned difference stays
    // right when the clock wraps.
    const u32 elapsed = QcbNow() - qcb.start, due = qcb.script.frames[qcb.current].time;
    WinSetTimer(due > elapsed ? due - elapsed : 0, window, MSG_COMMAND, QCB_CMD_NEXT_FRAME, 0);
    QcbStepCaption();
    // Done after the timer is set, so the loading falls within the wait. One picture is added per
    // frame shown, which keeps the lead gained in QcbStart.
    QcbPreparePicture();
    WinSetTimer(0, window, MSG_COMMAND, QCB_CMD_TYPING, 0);
    return;
  }
  // Bit 0 of the word asks for a line from the point before, the other bits are the delay: 101
  // draws and waits 50, while 100 only moves the chalk and waits 50.
  if (qcb.current_point.word & 1) {
    if (u16* pixels = QcbWindowPixels(window)) {
      QcbDrawChalkLine(pixels, qcb.previous_point.x, qcb.previous_point.y, qcb.current_point.x,
                       qcb.current_point.y);
      QcbRepaint(window);
    }
  }
  WinSetTimer(qcb.current_point.word >> 1, window, MSG_COMMAND, QCB_CMD_CHALK_STEP, 0);
  QcbStepCaption();
  ++qcb.chalk_index;
}

void QcbCommand(u16 window, u16 code) {
  if (code == QCB_CMD_STOP) {
    QcbStop();
    return;
  }
  // Handled before the running test, so a presentation that has ended can be started again.
  if (code == QCB_CMD_RESTART) {
    if (qcb_hooks.options_box_open && qcb_hooks.options_box_open() && qcb_hooks.close_options_box)
      qcb_hooks.close_options_box();
    if (qcb_hooks.stop_ambient) qcb_hooks.stop_ambient();
    QcbStart();
    WinRedrawAll();
    return;
  }
  if (!qcb.running || code < QCB_CMD_START || code > QCB_CMD_TYPING) return;
  // A new step drops the timers still pending from the one before. Typing must not: it runs beside
  // the next frame's timer and would cancel it, leaving the presentation stuck on its frame.
  if (code != QCB_CMD_TYPING) WinKillTimers(window, MSG_COMMAND);
  switch (code) {
    case QCB_CMD_START:
      if (qcb.saved_speaking && qcb.script.commentary[0]) QcbSpeakSection(qcb.script.commentary);
      qcb.start = QcbNow();
      QcbAdvance(window, 0, true);
      break;
    case QCB_CMD_NEXT_FRAME: QcbAdvance(window, static_cast<u16>(qcb.current + 1), false); break;
    case QCB_CMD_CHALK_STEP: QcbChalkStep(window); break;
    case QCB_CMD_TYPING:
      // Typing sets its own timer again until the caption is done. Then it lapses, and the next
      // frame's chalk step starts it anew.
      if (QcbStepCaption() == TYP_ALL_DONE) {
        if (qcb.finishing) QcbStop();
      } else {
        WinSetTimer(0, window, MSG_COMMAND, QCB_CMD_TYPING, 0);
      }
      break;
    default: break;
  }
}

void QcbBuildPaths() {
  char general[240];
  // The general folder is used as a prefix with nothing put between, so it has to end in its own
  // separator.
  CrsGeneralFolder(-1, general, sizeof general);
  std::snprintf(qcb.general, sizeof qcb.general, "%s", general);
  std::snprintf(qcb.folder, sizeof qcb.folder, "%s%s\\", general, CfgGetCourseLanguage());
  std::snprintf(qcb.captions, sizeof qcb.captions, "%sQCBTXT.%s", qcb.folder, CfgGetLanguageCode());
}

// Step 2 of the start: the script read and the chalk buffer made.
bool QcbLoadScript() {
  QcbBuildPaths();
  char script[300];
  // Hole 7 gives "HOLE07." and the language code, in the course language's folder.
  std::snprintf(script, sizeof script, "%sHOLE%02u.%s", qcb.folder,
                static_cast<unsigned>(CrsGetCurrentHole()), CfgGetLanguageCode());
  if (!QcbReadScript(script, &qcb.script)) return false;
  void* p = nullptr;
  // On failure the caller frees what was made, through QcbFreePictures.
  return MemAllocateMemory(QCB_CHALK_BUFFER_SIZE, &qcb.chalk, &p, MID_QCB, 0) == 0;
}

void QcbFreeSpeech() {
  if (!qcb.speech) return;
  // Playback is stopped first, so that nothing plays from a freed block.
  SndStopStream();
  SndStopSpeech();
  MemFreeMemory(&qcb.speech);
}

// The presentation's blocks freed and the commentary's switch given back: no longer running.
void QcbRelease() {
  QcbFreePictures();
  QcbFreeSpeech();
  // Only while the commentary runs, the same condition under which QcbStart turned the switch off.
  if (QcbCommentaryRunning() && qcb_hooks.set_speaking) qcb_hooks.set_speaking(qcb.saved_speaking);
  qcb.running = 0;
  qcb.finishing = 0;
  qcb.waiting[0] = 0;
}
}  // namespace

void QcbSetHooks(const QCB_HOOKS* hooks) { qcb_hooks = hooks ? *hooks : QCB_HOOKS{}; }

u16 QcbReadScript(const char* path, QCB_SCRIPT* s) {
  *s = QCB_SCRIPT{};
  for (QCB_FRAME& f : s->frames) {
    // What a frame keeps when the script says nothing: no photo, so it is passed over, the default
    // time and no chosen wipe.
    f.photo = QCB_NO_PHOTO;
    f.time = QCB_DEFAULT_TIME;
    f.wipe = -1;
  }
  char name[300];
  std::snprintf(name, sizeof name, "%s", path);
  FIL_STREAM* file = nullptr;
  if (FilFOpen(&file, name, FIL_READ) != 0 || !file) return 0;
  // Room for a full line, its CR and LF and the closing zero.
  char line[QCB_LINE_SIZE + 3];
  u16 frame = 0;
  bool ok = true;
  i32 n;
  while (ok && (n = FilFGetLine(line, sizeof line, file)) >= 0) {
    // Lines of three characters or fewer are skipped, blank ones among them. The first line that
    // QcbReadLine refuses ends the reading, and the whole script counts as unreadable.
    size_t length = static_cast<size_t>(n);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    line[length] = 0;
    // A line cut by the buffer (longer than it may be) would read its rest as a line of its own.
    if (length > QCB_LINE_SIZE)
      ok = false;
    else if (length > 3)
      ok = QcbReadLine(line, s, &frame);
  }
  FilFClose(file);
  return ok ? 1 : 0;
}

u16 QcbReadChalk(const char* path, u8* buffer) {
  // The end is in place before the file is tried, so a missing file reads as a frame without
  // chalk.
  QcbPutEnd(buffer);
  char name[300];
  std::snprintf(name, sizeof name, "%s", path);
  FIL_STREAM* file = nullptr;
  if (FilFOpen(&file, name, FIL_READ | FIL_BINARY) != 0 || !file) return 0;
  const u32 count = FilFRead(buffer, QCB_CHALK_ENTRY_SIZE, QCB_CHALK_ENTRIES, file);
  FilFClose(file);
  // Directly after the entries read. A full file puts it at index QCB_CHALK_ENTRIES, so the buffer
  // must hold one entry more than that.
  QcbPutEnd(buffer + count * QCB_CHALK_ENTRY_SIZE);
  return static_cast<u16>(count);
}

QCB_CHALK_ENTRY QcbChalkEntry(const u8* buffer, u16 index) {
  // Eight little-endian bytes: 10 00 20 00 65 00 00 00 (hex) is the point (16, 32) with the word
  // 101.
  const u8* b = buffer + u32{index} * QCB_CHALK_ENTRY_SIZE;
  return QCB_CHALK_ENTRY{static_cast<i16>(b[0] | b[1] << 8), static_cast<i16>(b[2] | b[3] << 8),
                         u32{b[4]} | u32{b[5]} << 8 | u32{b[6]} << 16 | u32{b[7]} << 24};
}

// Takes one photo pixel for each picture pixel, without averaging. Multiplying before dividing
// keeps the fraction that spreads the skipped rows and columns evenly.
void QcbReducePhoto(const u16* photo, u16* picture) {
  for (u32 r = 0; r < QCB_PICTURE_HEIGHT; ++r)
    for (u32 c = 0; c < QCB_PICTURE_WIDTH; ++c)
      picture[r * QCB_PICTURE_WIDTH + c] = photo[(r * PHO_HEIGHT / QCB_PICTURE_HEIGHT) * PHO_WIDTH +
                                                 c * PHO_WIDTH / QCB_PICTURE_WIDTH];
}

u32 QcbDissolveNext(u32 s) { return (s & 1) ? (s >> 1) ^ QCB_DISSOLVE_TAPS : s >> 1; }

void QcbDissolvePixel(u32 s, u16* x, u16* y) {
  *x = static_cast<u16>(s & 255);
  *y = static_cast<u16>((s >> 9) & 255);
  // Folds the values above the picture back to its top, with 192 rows: 200 becomes row 8. Some
  // pixels are therefore drawn twice, which does no harm.
  if (*y >= QCB_PICTURE_HEIGHT) *y = static_cast<u16>(*y - QCB_PICTURE_HEIGHT);
}

void QcbWipe(u16 wipe, const u16* picture, u16* pixels, u16 window) {
  const QCB_WIPE w{picture, pixels, window};
  qcb_wipes[wipe < QCB_WIPES ? wipe : 0](w);
  // Whatever the wipe left undone or out of place, the window ends with the exact picture, on
  // which the chalk is then drawn.
  QcbCopyPicture(picture, pixels);
  QcbRepaint(window);
}

// Draws in picture coordinates with a brush of five pixels in a cross. Each dot is clipped to the
// picture, so points outside it are allowed and the border is not touched.
void QcbDrawChalkLine(u16* pixels, i16 x0, i16 y0, i16 x1, i16 y1) {
  u16 colour = 0;
  if (DspColourDepth == 15)
    ScrPaletteTo555(QCB_CHALK_COLOUR, &colour);
  else
    ScrPaletteTo565(QCB_CHALK_COLOUR, &colour);
  auto dot = [&](i32 x, i32 y) {
    static const i32 brush[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& b : brush) {
      const i32 px = x + b[0], py = y + b[1];
      if (px >= 0 && px < QCB_PICTURE_WIDTH && py >= 0 && py < QCB_PICTURE_HEIGHT)
        pixels[(py + QCB_BORDER) * QCB_WINDOW_WIDTH + px + QCB_BORDER] = colour;
    }
  };
  i32 x = x0, y = y0;
  const i32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const i32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Integer line stepping with one error term for both axes; dy is held negative. From (0, 0) to
  // (4, 2) the error starts at 4 - 2 = 2 and the dots fall on (0, 0), (1, 1), (2, 1), (3, 2) and
  // (4, 2).
  i32 error = dx + dy;
  for (;;) {
    dot(x, y);
    if (x == x1 && y == y1) break;
    const i32 e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void QcbStart() {
  if (PmdGet()->replay) return;
  const u16 pointer = ScrGetCursor();
  ScrSetCursor(QCB_BUSY_POINTER);
  // A presentation may still be running on a restart: its speech and pictures go before the new
  // script overwrites the record.
  QcbFreeSpeech();
  QcbFreePictures();
  qcb.running = 0;
  TypInitQcbChannel();
  TypClearChannel(QCB_CHANNEL);
  if (!QcbLoadScript()) {
    QcbFreePictures();
    ScrSetCursor(pointer);
    return;
  }
  qcb.saved_speaking = qcb_hooks.speaking ? qcb_hooks.speaking() : 1;
  if (QcbCommentaryRunning() && qcb_hooks.set_speaking) qcb_hooks.set_speaking(0);
  SndSetOutputFormat(22050, 60);
  qcb.running = 1;
  qcb.finishing = 0;
  qcb.waiting[0] = 0;
  if (qcb_hooks.end_aim_drag) qcb_hooks.end_aim_drag();
  qcb.current = qcb.shown = qcb.previous = qcb.photo_index = 0;

  if (WinIsWindowIDInUse(WID_GAMESCREEN)) {
    const u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
    // The game screen is hidden before the presentation's two windows are shown, so these end up
    // visible even if the broadcast reached them.
    WinBroadcast(screen, MSG_DISABLE, 1, 0);
    WinBroadcast(screen, MSG_HIDE, 1, 0);
    WinKillTimers(screen, QCB_SCENE_REDRAW_MESSAGE);
  }
  const u16 window = QcbWindow();
  for (u16 wid : {WID_QCB, WID_QCBTEXT}) {
    if (!WinIsWindowIDInUse(wid)) continue;
    const u16 w = WinGetWinHandleFromWindowID(wid);
    WinSendMessage(w, MSG_SHOW, 0, 0);
    WinSendMessage(w, MSG_ENABLE, 0, 0);
  }
  BITMAP_INFO* frame = nullptr;
  if (window && WinGetBitmapInfo(window, &frame) == 0 && frame && frame->name[0]) {
    // The frame picture is loaded again from its own file, because pictures and chalk are drawn
    // straight into its pixels. The name is copied first, as it lies in the record of the bitmap
    // being replaced.
    const std::string name = frame->name;
    WinSetBitmapFromFile(window, frame->directory, name.c_str(), (frame->format & 0x80) != 0);
  }

  // Up to three pictures are made ready ahead; the others follow one by one as the frames are
  // shown.
  for (int i = 0; i < 3; ++i) QcbPreparePicture();
  const u16 first = QcbNextWithPhoto(0);
  // Looked up after the frame picture was loaded again, not before.
  u16* pixels = QcbWindowPixels(window);
  if (first <= qcb.script.last && pixels)
    QcbCopyPicture(QcbPointer<u16>(qcb.pictures[first]), pixels);
  WinRedrawAll();
  if (window)
    WinSendMessage(window, MSG_COMMAND, QCB_CMD_START, 0);
  else
    QcbStop();
  ScrSetCursor(pointer);
}

void QcbStop() {
  // Makes a second call harmless. QcbRelease clears the flag before the messages below go out, so
  // one that leads back here returns at once.
  if (!qcb.running) return;
  QcbRelease();
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  if (const u16 window = QcbWindow()) {
    WinSendMessage(window, MSG_DISABLE, 0, 0);
    // Hiding also kills the window's command timers, in QcbWindowProc, so no step is left pending.
    WinSendMessage(window, MSG_HIDE, 0, 0);
  }
  if (WinIsWindowIDInUse(WID_VIEWPANELBUTTON))
    WinSendMessageByID(WID_VIEWPANELBUTTON, MSG_CLICK, 0, 0);
  if (qcb_hooks.pre_shot_comment) qcb_hooks.pre_shot_comment();
}

u16 QcbIsRunning() { return qcb.running; }

// Takes the clicks, keys and commands of the presentation and leaves the rest to WinBitmapProc.
// Destroying and hiding do their part here and are then passed on as well.
i16 QcbWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  SndPoll();
  switch (message) {
    case MSG_CLICK: QcbStop(); return 1;
    case MSG_KEY:
      if (!WinTestStyle(window, WSTYLE_ENABLED)) break;
      if (wparam == QCB_ESCAPE) {
        QcbStop();
        return 1;
      }
      if (wparam == 'D' || wparam == 'd') {
        MemDumpDefragInfo(1);
        return 1;
      }
      break;
    case MSG_DESTROY:
      // The window goes with the game screen: nothing is left to show the presentation in.
      WinKillTimers(window, MSG_COMMAND);
      if (qcb.running) QcbRelease();
      break;
    case MSG_HIDE: WinKillTimers(window, MSG_COMMAND); break;
    case MSG_COMMAND:
      if (wparam == QCB_CMD_STOP || wparam == QCB_CMD_RESTART ||
          (wparam >= QCB_CMD_START && wparam <= QCB_CMD_TYPING)) {
        QcbCommand(window, wparam);
        return 0;
      }
      break;
    default: break;
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

i16 QcbReplayButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The button's own handling comes first and its result is returned, whatever the restart below
  // does.
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_LBUTTONDOWN:
      WinSetTextColour(window, QCB_PRESS_COLOUR);
      WinRedrawWindow(window);
      break;
    case MSG_MOUSELEAVE:
      // The pointer left the button, perhaps while it was pressed, so no click may follow to put
      // the colour back.
      WinSetTextColour(window, QCB_NORMAL_COLOUR);
      WinRedrawWindow(window);
      break;
    case MSG_CLICK:
      WinSetTextColour(window, QCB_NORMAL_COLOUR);
      if (qcb_hooks.close_options_box) qcb_hooks.close_options_box();
      if (qcb_hooks.stop_ambient) qcb_hooks.stop_ambient();
      QcbStart();
      WinRedrawAll();
      break;
    default: break;
  }
  return result;
}

void QcbRegisterClasses() {
  WinRegisterClass(CLS_QCB, 4, QcbWindowProc);
  WinRegisterClass(CLS_QCBREPLAYBUTTON, 4, QcbReplayButtonProc);
}

const QCB_SCRIPT* QcbGetScript() { return &qcb.script; }

// Forgets the blocks without freeing them and leaves the hooks, which QcbSetHooks clears.
void QcbResetModule() { qcb = QCB_STATE{}; }
