// The intro (see intro.h).
#include "screens/intro.h"

#include <algorithm>
#include <cstring>

#include "audio/stream.h"
#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "game/game.h"
#include "game/windows.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/lessons/lessonmode.h"
#include "swing/calibration.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
// Plays the opening: hidden windows are built, then one blocking sequence shows pictures and a
// short clip in time with the music and dissolves into the next screen's picture. Each timed step
// waits for an absolute time counted from a stored mark, so a slow step shortens the following
// wait instead of delaying the rest. A skip is passed up as INT_SKIPPED and ends the sequence
// without being an error. The intro must be marked pending, and the time mark set, before it is
// built.
const u32 INT_TICKS_PER_MS = 1193;
const u32 INT_STING_RATE = 44100;
const f32 INT_NEAR_END_SECONDS = 1.0f;
const f32 INT_STING_FPS = 20.0f;
const u32 INT_TITLE_BATCH = 8192, INT_SCREEN_BATCH = 16384;
const f64 INT_SLOW_BATCH_TICKS = 99420.53916666667;  // 1/12 s
const u16 INT_KEY_ESCAPE = 27;
const u16 INT_MODAL_ESCAPE = 2;
const u16 INT_CLS_PICTURE = 28;
const char INT_STING_CLIP[] = "STING.QVF";  // in the program's folder
const char INT_STING_MUSIC[] = "sfx\\sting.am4";

// The timed steps, counted from the time mark T of the sting's start.
const u32 INT_WAIT_START = 2000, INT_WAIT_LEAST_PRESENTS = 1000, INT_WAIT_BLANK = 3000,
          INT_WAIT_TITLE = 4000, INT_WAIT_DISSOLVE = 5800, INT_WAIT_CLIP = 11500,
          INT_WAIT_FINAL = 23500;

u16 int_pending = 0;
u16 int_window = 0;
u32 int_start_time = 0;
u16 int_playing = 0;
u32 int_batch = 0;

struct INT_WINDOW_ROW {
  u16 wid, class_id;
  i16 x, y;
  u16 width, height, child_slots;
  const char* picture;
};
// The intro's row comes first because the other two are made as its children. The final window is
// not shown by the sequence; its picture serves as the source of both dissolves.
const INT_WINDOW_ROW int_windows[] = {
    {INT_WID_INTRO, INT_CLS_INTRO, 0, 0, 640, 480, 2, "BLANK.TGA"},
    {INT_WID_FINAL, INT_CLS_PICTURE, 0, 0, 640, 480, 0, "TITLESCN.TGA"},
    {INT_WID_VIDEO, GAM_CLASS_VIDEO, INT_VIDEO_X, INT_VIDEO_Y, 0, 0, 0, "INTRO.TGA"},
};

u16 IntHandle(u16 wid) { return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : 0; }

void IntRedraw() {
  if (int_window) WinRedrawWindow(int_window);
}

// The message pump and the skip check of every loop of the sequence.
u16 IntPumpAndCheck() {
  PrtPumpMessages();
  return IntCheckSkip();
}

u16 IntSetPicture(u16 wid, const char* name) {
  return WinSetBitmapFromFile(IntHandle(wid), PTH_DEFAULT, name, 0);
}

// A picture's pixel bytes, or null when it has none.
u8* IntPixels(const BITMAP_INFO* b) {
  void* p = nullptr;
  // A picture without pixels, or whose memory cannot be reached, gives null; IntPrepareCopy then
  // fails and the effect is left out, but the intro goes on.
  if (!b || !b->pixels || MemGetPointerFromID(b->pixels, &p) != 0) return nullptr;
  return static_cast<u8*>(p);
}

// The two pictures a dissolve copies between: both with pixels of the same size.
struct INT_COPY {
  const u8* source;
  u8* target;
  u32 bytes;  // a pixel
  u32 source_w, source_h, target_w, target_h;
};
bool IntPrepareCopy(const BITMAP_INFO* source, const BITMAP_INFO* target, INT_COPY* c) {
  c->source = IntPixels(source);
  c->target = IntPixels(target);
  if (!c->source || !c->target) return false;
  c->bytes = WinBitmapBytesPerPixel(source->format);
  if (c->bytes != WinBitmapBytesPerPixel(target->format)) return false;
  c->source_w = source->width;
  c->source_h = source->height;
  c->target_w = target->width;
  c->target_h = target->height;
  return true;
}
// Pixel (x, y) of the source into the target, where both have it.
void IntCopyPixel(const INT_COPY& c, u32 x, u32 y) {
  // Rows have no padding: at 2 bytes a pixel, (3, 2) in a 640-wide picture lies at (2 * 640 + 3) *
  // 2 = 2566.
  if (x >= c.source_w || y >= c.source_h || x >= c.target_w || y >= c.target_h) return;
  std::memcpy(c.target + (y * c.target_w + x) * c.bytes, c.source + (y * c.source_w + x) * c.bytes,
              c.bytes);
}
// The rectangle both pictures have, row by row.
void IntCopyOverlap(const INT_COPY& c) {
  const u32 w = std::min(c.source_w, c.target_w), h = std::min(c.source_h, c.target_h);
  for (u32 y = 0; y < h; ++y)
    std::memcpy(c.target + y * c.target_w * c.bytes, c.source + y * c.source_w * c.bytes,
                w * c.bytes);
}

// The end of a batch: the sound polled, the intro repainted, a skip looked for, and the batch
// grown when it took longer than 1/12 s. 86 on a skip.
u16 IntEndBatch(u32 started) {
  SndPoll();
  IntRedraw();
  if (IntCheckSkip()) return INT_SKIPPED;
  // A larger batch means fewer repaints on a slow machine: 8192 becomes 9830. The unsigned
  // difference stays right when the tick counter wraps.
  if (static_cast<f64>(TimGetTicks() - started) > INT_SLOW_BATCH_TICKS)
    int_batch = static_cast<u32>(int_batch * 1.2);
  return 0;
}

// One step of a shift register: the low bit drops out, and if it was 1 the taps are mixed in. With
// taps 0x20400, state 2 goes to 1 and 1 to 0x20400. Both tap sets used here visit every non-zero
// state of their width once before returning to the start; state 0 stays 0.
u32 IntStepRegister(u32 state, u32 taps) {
  const u32 out = state & 1;
  state >>= 1;
  return out ? state ^ taps : state;
}

u16 IntFinalPictureStatus() {
  const char* name = "MENUBACK.TGA";
  if (MouLoadCalibration() != 0)
    name = "CALIB_BD.P24";
  else if (LesIsLessonMarkerPresent())
    name = "INTROBG.TGA";
  return IntSetPicture(INT_WID_FINAL, name);
}
}  // namespace

void IntSetIntroPending() { int_pending = 1; }

u16 IntBuildIntro() {
  if (!int_pending) return 0;
  for (const INT_WINDOW_ROW& r : int_windows) {
    const u16 parent = r.wid == INT_WID_INTRO ? u16{WIN_ROOT} : int_window;
    u16 window = 0;
    if (u16 status = WinCreateWindow(&window, r.wid, r.class_id, WSTYLE_HIDDEN, r.x, r.y, r.width,
                                     r.height, parent, r.child_slots))
      return status;
    if (r.wid == INT_WID_INTRO) int_window = window;
    if (u16 status = WinSetBitmapFromFile(window, PTH_DEFAULT, r.picture, 0)) return status;
  }
  SndSetStreamLowLatency(1);
  const u16 result = IntPlaySequence();
  SndSetStreamLowLatency(0);
  // A skip counts as a normal end; any other non-zero status is fatal. The clip is closed
  // afterwards because a skip can come before it was played.
  if (result != 0 && result != INT_SKIPPED) ErrFatal(result);
  VidCloseClip();
  return 0;
}

void IntCloseIntro() {
  if (!int_pending) return;
  u16 window = IntHandle(INT_WID_INTRO);
  if (window) WinDestroyWindow(&window);
  int_window = 0;
}

void IntMarkStartTime() { int_start_time = TimGetTicks(); }
u32 IntGetStartTime() { return int_start_time; }
u16 IntGetIntroWindow() { return int_window; }
u16 IntIsIntroPlaying() { return int_playing; }

i16 IntIntroWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_KEY && wparam == INT_KEY_ESCAPE) {
    if (WinIsMessageBoxOpen()) WinCloseMessageBox();
    WinSetModalResult(INT_MODAL_ESCAPE);
    return 0;
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

void IntInstallIntroProcs() { GamSetScreenClassProc(INT_CLS_INTRO, IntIntroWindowProc); }

u16 IntCheckSkip() {
  u16 buttons = 0;
  InpGetMouseButtons(&buttons);
  if (buttons) return INT_SKIPPED;
  if (InpKeyPressed() && InpReadKey() == INT_KEY_ESCAPE) return INT_SKIPPED;
  return 0;
}

u16 IntWaitUntil(u32 ms) {
  const u32 deadline = int_start_time + ms * INT_TICKS_PER_MS;
  SndPoll();
  // The signed difference keeps the test right across a wrap of the 32-bit counter. 3000 ms is
  // 3579000 ticks after the mark; a deadline already past returns 0 at once.
  while (static_cast<i32>(TimGetTicks() - deadline) < 0) {
    if (IntPumpAndCheck()) return INT_SKIPPED;
    SndPoll();
    SndServiceStreams();
  }
  return 0;
}

void IntLoadStingClip() {
  // A clip that does not open is no error: IntPlayStingClip finds nothing open and the sequence
  // goes on with the pictures.
  if (VidOpenClip(INT_STING_CLIP) != 0) return;
  while (!VidReadClipChunk())
    if (IntPumpAndCheck()) {
      VidCloseClip();
      return;
    }
}

u16 IntPlaySequence() {
  // 1-2: the clip read, the intro in place of the current screen.
  const u16 screen = MnuGetCurrentScreen();
  IntLoadStingClip();
  SndServiceStreams();
  if (screen && IntHandle(screen)) {
    WinSendMessageByID(screen, MSG_DISABLE, 0, 0);
    WinSendMessageByID(screen, MSG_HIDE, 0, 0);
  }
  WinSendMessage(int_window, MSG_ENABLE, 0, 0);
  WinSendMessage(int_window, MSG_SHOW, 0, 0);
  MnuSetCurrentScreen(INT_WID_INTRO);
  // 3-4: the sting queued at the start-up music's pass boundary, then the wait for its end.
  if (IntWaitUntil(INT_WAIT_START)) return INT_SKIPPED;
  u32 q = INT_STING_RATE;
  while (!SndQueueStream(INT_STING_MUSIC, 0, &q)) {
    if (IntPumpAndCheck()) return INT_SKIPPED;
    SndPoll();
    SndServiceStreams();
  }
  while (!SndStreamNearEnd(INT_NEAR_END_SECONDS, &q)) {
    if (IntPumpAndCheck()) return INT_SKIPPED;
    SndPoll();
  }
  q = std::max(q, INT_STING_RATE);
  // 5-6: the maker's mark until the sting starts, then T.
  IntMarkStartTime();
  IntRedraw();
  SndServiceStreams();
  if (u16 status = IntSetPicture(INT_WID_INTRO, "PRESENTS.TGA")) return status;
  // q runs at 44100 to the second, so dividing by 44.1 gives milliseconds: 88200 is 2000. The cast
  // cuts fractions, so the wait takes at least 1000 whatever the rounding.
  const u32 presents = static_cast<u32>(q / 44.1);
  if (IntWaitUntil(std::max(presents, INT_WAIT_LEAST_PRESENTS))) return INT_SKIPPED;
  IntMarkStartTime();
  IntRedraw();
  SndServiceStreams();
  if (u16 status = IntSetPicture(INT_WID_INTRO, "BLANK.TGA")) return status;
  // 7-8: the blank, the title's background, the title dissolved in.
  if (IntWaitUntil(INT_WAIT_BLANK)) return INT_SKIPPED;
  // The redraw comes before the next picture is loaded, so the file read falls inside the
  // following wait.
  IntRedraw();
  SndServiceStreams();
  if (u16 status = IntSetPicture(INT_WID_INTRO, "TITLEBG.TGA")) return status;
  const u16 final_window = IntHandle(INT_WID_FINAL), video = IntHandle(INT_WID_VIDEO);
  SndServiceStreams();
  if (IntWaitUntil(INT_WAIT_TITLE)) return INT_SKIPPED;
  IntRedraw();
  if (IntWaitUntil(INT_WAIT_DISSOLVE)) return INT_SKIPPED;
  if (IntDissolveTitle(WinGetBitmapRecord(final_window), WinGetBitmapRecord(int_window)))
    return INT_SKIPPED;
  // 9-10: the clip, its last frame kept in the intro's picture.
  SndServiceStreams();
  WinSendMessage(video, MSG_SHOW, 0, 0);
  SndServiceStreams();
  if (IntWaitUntil(INT_WAIT_CLIP)) return INT_SKIPPED;
  if (IntPlayStingClip()) return INT_SKIPPED;
  // Must come before the video window is hidden: the intro's own picture then holds the clip's
  // last frame, and the dissolve starts from that.
  IntKeepLastFrame(video, int_window);
  SndServiceStreams();
  // 11-12: the next screen's picture dissolved in.
  if (u16 status = IntFinalPictureStatus()) return status;
  SndServiceStreams();
  WinSendMessage(video, MSG_HIDE, 0, 0);
  if (IntWaitUntil(INT_WAIT_FINAL)) return INT_SKIPPED;
  IntRedraw();
  SndServiceStreams();
  if (IntDissolveScreen(WinGetBitmapRecord(final_window), WinGetBitmapRecord(int_window)))
    return INT_SKIPPED;
  SndServiceStreams();
  return 0;
}

u16 IntPlayStingClip() {
  if (!VidIsOpen()) return 0;
  const u16 video = IntHandle(INT_WID_VIDEO);
  int_playing = 1;
  VidSetFinished(0);
  VidSetFrameRate(INT_STING_FPS);
  // The frame count goes in the high word, with 0 in the low word: 100 frames give 0x00640000.
  const u32 span = static_cast<u32>(VidGetFrameCount()) << 16;
  VidLockBuffer();
  VidTouchData();
  SndServiceStreams();
  VidSetKeyBackground(0);
  WinSendMessage(video, MSG_COMMAND, GAM_VIDEO_SHOW, span);
  WinRedrawWindow(video);
  u16 result = 0;
  while (VidIsPlaying()) {
    // A skip leaves only the loop; the clip is still closed and the key background and playing
    // flag are put back below.
    if ((result = IntPumpAndCheck()) != 0) break;
    SndServiceStreams();
    WinSendMessage(video, MSG_COMMAND, GAM_VIDEO_NAMED_STEP, span);
  }
  VidCloseClip();
  VidSetKeyBackground(1);
  int_playing = 0;
  return result;
}

u16 IntDissolveTitle(const BITMAP_INFO* source, const BITMAP_INFO* target) {
  INT_COPY c;
  if (!IntPrepareCopy(source, target, &c)) return 0;
  // The low bit is forced on, as a seed of 0 would step to itself and end the walk after one
  // pixel.
  const u32 seed = (MthRandNext() & 0xFFFF) | 1;
  u32 s = seed;
  int_batch = INT_TITLE_BATCH;
  do {
    const u32 started = TimGetTicks();
    // n == 0 lets the first step run while the state still equals the seed; after that, equality
    // means the round is complete, even in mid-batch.
    for (u32 n = 0; n < int_batch && (n == 0 || s != seed); ++n) {
      // Nine bits give x and eight give y, bit 17 being unused, so the walk reaches all of a 512
      // by 256 area, nearly all of it twice. State 0x20400 gives offset (0, 2).
      IntCopyPixel(c, (s & 0x1FF) + INT_TITLE_X, ((s >> 9) & 0xFF) + INT_TITLE_Y);
      s = IntStepTitleWalk(s);
    }
    if (IntEndBatch(started)) return INT_SKIPPED;
  } while (s != seed);
  // The walk touches the title's area alone; this brings the rest of the picture over as well.
  IntCopyOverlap(c);
  IntRedraw();
  return 0;
}

u16 IntDissolveScreen(const BITMAP_INFO* source, const BITMAP_INFO* target) {
  INT_COPY c;
  if (!IntPrepareCopy(source, target, &c)) return 0;
  const u32 pixels = c.target_w * c.target_h;
  u32 s = 1;
  int_batch = INT_SCREEN_BATCH;
  do {
    const u32 started = TimGetTicks();
    for (u32 n = 0; n < int_batch && (n == 0 || s != 1); ++n) {
      // The state is the pixel's number in the target, and states past the picture's end are
      // passed over. At 640 by 480, 0x72000 is skipped and the next state, 0x39000, is pixel (512,
      // 364).
      if (s < pixels) IntCopyPixel(c, s % c.target_w, s / c.target_w);
      s = IntStepScreenWalk(s);
    }
    if (IntEndBatch(started)) return INT_SKIPPED;
  } while (s != 1);
  // The walk does not reach state 0, so the first pixel is copied separately.
  IntCopyPixel(c, 0, 0);
  IntRedraw();
  return 0;
}

void IntKeepLastFrame(u16 video, u16 screen) {
  INT_COPY c;
  if (!IntPrepareCopy(WinGetBitmapRecord(video), WinGetBitmapRecord(screen), &c)) return;
  // Tested first because the unsigned subtractions below would wrap to huge sizes for a target
  // smaller than the offsets.
  if (INT_VIDEO_X >= static_cast<i32>(c.target_w) || INT_VIDEO_Y >= static_cast<i32>(c.target_h))
    return;
  const u32 w = std::min(c.source_w, c.target_w - INT_VIDEO_X);
  const u32 h = std::min(c.source_h, c.target_h - INT_VIDEO_Y);
  for (u32 y = 0; y < h; ++y)
    std::memcpy(c.target + ((y + INT_VIDEO_Y) * c.target_w + INT_VIDEO_X) * c.bytes,
                c.source + y * c.source_w * c.bytes, w * c.bytes);
}

u32 IntStepTitleWalk(u32 state) { return IntStepRegister(state, 0x20400); }
// The highest tap is bit 18, so a round has 524287 steps, enough for the 307200 pixels of a 640 by
// 480 picture; the title's walk, with bit 17 highest, has 262143.
u32 IntStepScreenWalk(u32 state) { return IntStepRegister(state, 0x72000); }
u32 IntGetDissolveBatch() { return int_batch; }

void IntResetModule() {
  int_pending = 0;
  int_window = 0;
  int_start_time = 0;
  int_playing = 0;
  int_batch = 0;
}
