/*
 * Turns mouse, keyboard and timer input into window messages. The main and modal loops share
 * WinRunPass, which reads the mouse, updates the pointer window, advances the button state, sends
 * at most one button or key message and then sleeps if nothing happened. The pointer,
 * previous-pointer and pressed windows are module state shared by both loops and by handlers,
 * which may change them in the middle of a pass. The redraw calls obey two lock flags, which the
 * main loop also uses to group the painting of a pointer change.
 */
#include "gfx/toolkit/mainloop.h"

#include "core/input.h"
#include "core/maths.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "gfx/screen.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"

namespace {
const i16 WIN_SCREEN_W = 640, WIN_SCREEN_H = 480;

u16 win_pointer = WIN_ROOT;
u16 win_previous_pointer = WIN_ROOT;
u16 win_pressed = 0;
u16 win_quit = 0;
u16 win_paint_lock = 0;
u16 win_flip_lock = 0;
u16 win_modal_result = 0;
u16 win_modal_running = 0;

// What one run of a loop keeps.
struct WIN_LOOP {
  bool modal;
  i16 x, y;  // the last pointer position
  // Forces a hit test and the enter messages on the first pass, even if the mouse has not moved
  // since the loop started.
  bool first_pass;
  u16 state;  // button state
};

void WinStartLoop(WIN_LOOP* loop, bool modal) {
  SndPoll();
  u16 buttons;
  *loop = WIN_LOOP{modal, 0, 0, true, WIN_BUTTONS_IDLE};
  InpReadMouse(&buttons, &loop->x, &loop->y);
}

// Leave to the window the pointer was over, enter to the one it is over now: the pointer
// window as the leave's handler left it (a dragged part may claim the pointer back).
void WinSendPointerChange(u32 point) {
  WinSendMessage(win_previous_pointer, MSG_MOUSELEAVE, 0, point);
  WinSendMessage(win_pointer, MSG_MOUSEENTER, 0, point);
  win_previous_pointer = win_pointer;
}

void WinRunPass(WIN_LOOP* loop) {
  PrtPumpMessages();
  u8 key = 0;
  bool active = false;
  u16 buttons;
  i16 x, y;
  InpReadMouse(&buttons, &x, &y);
  SndPoll();
  if (buttons) active = true;
  const u32 point = WinPackPoint(x, y);

  if (x != loop->x || y != loop->y || loop->first_pass) {
    active = true;
    loop->first_pass = false;
    WinHitTest(WIN_ROOT, &win_pointer, point);
    if (win_pointer != win_previous_pointer) {
      if (loop->modal) {
        WinSendPointerChange(point);
      } else {
        // Redraws asked for by the leave and enter handlers are painted but not presented one by
        // one; the ScrUpdate below shows them together.
        WinLockFlip();
        WinSendPointerChange(point);
        WinUnlockFlip();
      }
    }
    ScrSetCursorPosition(x, y);
    loop->x = x;
    loop->y = y;
  }

  if (!loop->modal) {
    ScrUpdate();
    // Movement or a held button restarts the hover delay for the window now under the pointer. A
    // key does not, since keys are looked at further down.
    if (active) {
      WinKillTimers(WIN_ANY, MSG_HOVER);
      WinSetTimer(WIN_HOVER_DELAY_MS, win_pointer, MSG_HOVER, 0, 0);
    }
  }

  // The state advances even when a waiting key swallows the message. A key that arrives during a
  // press therefore waits until the button is up and the released state has gone back to idle.
  loop->state = WinNextButtonState(loop->state, buttons);
  if (InpKeyPressed()) {
    // A waiting key swallows the pass's button message; it is read only with no button.
    active = true;
    if (loop->state == WIN_BUTTONS_IDLE) key = InpReadKey();
  } else {
    switch (loop->state) {
      case WIN_LEFT_PRESSED:
        // Windows may have changed under a still pointer since the last hit test, so the press
        // looks again.
        if (!loop->modal) WinHitTest(WIN_ROOT, &win_pointer, point);
        win_pressed = win_pointer;
        WinSendMessage(win_pointer, MSG_LBUTTONDOWN, 0, point);
        break;
      case WIN_LEFT_HELD: WinSendMessage(win_pointer, MSG_LBUTTONHELD, win_pressed, point); break;
      case WIN_LEFT_RELEASED:
        // A click needs press and release over the same window; dragging off before letting go
        // sends none.
        if (win_pointer == win_pressed) WinSendMessage(win_pointer, MSG_CLICK, win_pressed, point);
        break;
      case WIN_RIGHT_RELEASED:
        if (!loop->modal) WinSendMessage(win_pointer, MSG_RBUTTONUP, 0, point);
        break;
      default: break;
    }
  }
  if (key) {
    // A screen changed under a still pointer leaves the root as the pointer window until the
    // next movement: the key goes to the window the pointer is over now.
    if (win_pointer == WIN_ROOT && !loop->modal) WinHitTest(WIN_ROOT, &win_pointer, point);
    WinSendMessage(win_pointer, MSG_KEY, key, 0);
  }

  u32 wait = static_cast<u32>(TimGetRetracePeriodMs());
  if (loop->modal) {
    SndPoll();
    SndServiceStreams();
    ScrUpdate();
  } else {
    if (WinDispatchTimers()) active = true;
    // The sleep is cut short so that the next timed message is not delivered late.
    wait = WinTimeToNextTimer(wait);
    SndServiceStreams();
    SndPoll();
  }
  // A pass without input or timed message: nothing changes before the next event, timed
  // message or frame.
  if (!active && wait && !win_quit && !win_modal_result) PrtWaitMessage(wait);
}

// MSG_PAINT to the window and, unless flipping is locked, the frame presented.
void WinRedraw(u16 window) {
  // With painting locked the request is dropped, not remembered: the caller must redraw after
  // unlocking.
  if (win_paint_lock) return;
  WinSendMessage(window, MSG_PAINT, 0, 0);
  if (win_flip_lock) return;
  ScrUpdate();
  // A flipped page must hold the same picture.
  if (ScrIsPageFlipping()) WinSendMessage(window, MSG_PAINT, 0, 0);
}
}  // namespace

u16 WinRunMainLoop() {
  WIN_LOOP loop;
  WinStartLoop(&loop, false);
  ScrShowCursor();
  ScrSetCursorPosition(loop.x, loop.y);
  // Marks the whole screen dirty so that the first update covers all of it.
  ScrAddDirtyRect(0, 0, WIN_SCREEN_W, WIN_SCREEN_H);
  do WinRunPass(&loop);
  while (!win_quit);
  return 0;
}

// The result is not cleared here, so it must be 0 on entry: a value left from an earlier question
// would end the loop after a single pass.
u16 WinRunModalLoop() {
  WIN_LOOP loop;
  WinStartLoop(&loop, true);
  const u16 cursor = ScrGetCursor();
  ScrSetCursor(CUR_ARROW);
  const bool hidden = !ScrIsCursorShown();
  if (hidden) ScrShowCursor();
  ScrSetCursorPosition(loop.x, loop.y);
  // The loop can be started from inside a message handler or another modal loop, so the outer flag
  // and message depth are saved, and put back once the answer is in.
  const u16 outer = win_modal_running, depth = WinGetMessageDepth();
  win_modal_running = 1;
  WinSetMessageDepth(0);
  do WinRunPass(&loop);
  while (!win_modal_result);
  WinSetMessageDepth(depth);
  win_modal_running = outer;
  if (hidden) ScrHideCursor();
  ScrSetCursor(cursor);
  return win_modal_result;
}

void WinSetModalResult(u16 result) { win_modal_result = result; }
u16 WinGetModalResult() { return win_modal_result; }
u16 WinIsModalLoopRunning() { return win_modal_running; }

// From idle, buttons read as 1, 1, 0, 0 give 11, 13, 15, 0, so a released state lasts one pass.
// Pressing the right button while the left is held reads as 3 and counts as a left release.
u16 WinNextButtonState(u16 state, u16 buttons) {
  if (buttons == 1) {
    state = state == WIN_LEFT_PRESSED || state == WIN_LEFT_HELD ? WIN_LEFT_HELD : WIN_LEFT_PRESSED;
  } else {
    // Released is tested before pressed and held; in the other order a fresh release would fall to
    // idle in the same call and no click would be sent.
    if (state == WIN_LEFT_RELEASED) state = WIN_BUTTONS_IDLE;
    if (state == WIN_LEFT_PRESSED || state == WIN_LEFT_HELD) state = WIN_LEFT_RELEASED;
  }
  if (buttons == 2) {
    state =
        state == WIN_RIGHT_PRESSED || state == WIN_RIGHT_HELD ? WIN_RIGHT_HELD : WIN_RIGHT_PRESSED;
  } else {
    if (state == WIN_RIGHT_RELEASED) state = WIN_BUTTONS_IDLE;
    if (state == WIN_RIGHT_PRESSED || state == WIN_RIGHT_HELD) state = WIN_RIGHT_RELEASED;
  }
  return state;
}

u16 WinHitTest(u16 window, u16* out, u32 point) {
  const i32 px = WinPointX(point), py = WinPointY(point);
  const u16 count = WinGetChildCount(window);
  u16 highest = 0;
  // Finds the highest layer in use, which bounds the search below.
  for (u16 n = 0; n < count; ++n)
    if (u16 child = WinGetChildSlot(window, n); child && WinGetLayer(child) > highest)
      highest = WinGetLayer(child);
  for (u16 layer = 0; count > 0 && layer <= highest; ++layer)
    for (u16 n = 0; n < count; ++n) {
      u16 child = WinGetChildSlot(window, n);
      if (!child || WinGetLayer(child) != layer) continue;
      const WINDOW_RECORD* c = WinGetWindowRecord(child);
      if (!c || !(c->style & WSTYLE_ENABLED) || px < c->x || px > c->x + c->width - 1 ||
          py < c->y || py > c->y + c->height - 1)
        continue;
      *out = child;
      // The first child hit wins and its siblings are not tried. The call's result can be ignored:
      // it leaves either a deeper window or the child itself in out. Window positions are compared
      // with the same point at each depth, so they are screen coordinates, not offsets from the
      // parent.
      WinHitTest(child, out, point);
      return 1;
    }
  *out = window;
  return 0;
}

u16 WinPointInRect(u32 point, const i16 rectangle[4]) {
  const i16 x = WinPointX(point), y = WinPointY(point);
  return rectangle[0] <= x && x <= rectangle[2] && rectangle[1] <= y && y <= rectangle[3] ? 1 : 0;
}

void WinResetPreviousPointerWindow() { win_previous_pointer = WIN_ROOT; }
void WinSetPointerWindow(u16 window) { win_pointer = window ? window : u16{WIN_ROOT}; }
u16 WinGetPointerWindow() { return win_pointer; }
u16 WinGetPreviousPointerWindow() { return win_previous_pointer; }
u16 WinGetPressedWindow() { return win_pressed; }

// Without this a later leave, click or key message could go to a handle whose window is gone.
void WinForgetWindow(u16 window) {
  if (win_pointer == window) WinSetPointerWindow(0);
  if (win_previous_pointer == window) WinResetPreviousPointerWindow();
  if (win_pressed == window) win_pressed = 0;
}

void WinSetQuitFlag() { win_quit = 1; }
u16 WinIsQuitting() { return win_quit; }

void WinRedrawAll() { WinRedraw(WIN_ROOT); }
void WinRedrawWindow(u16 window) { WinRedraw(window); }

// Paints once, without the second paint that WinRedraw makes when pages are flipped.
u16 WinPaintAndFlip(u16 window) {
  WinSendMessage(window, MSG_PAINT, 0, 0);
  ScrUpdate();
  return 0;
}

void WinLockPaint() { win_paint_lock = 1; }
void WinUnlockPaint() { win_paint_lock = 0; }
void WinLockFlip() { win_flip_lock = 1; }
void WinUnlockFlip() { win_flip_lock = 0; }

void WinCentrePointer(u16 wid) {
  i16 x, y;
  u16 w, h;
  if (WinGetRectFromWindowID(wid, &x, &y, &w, &h) != 0) return;
  // A window at x 100 with width 51 gives 125, as the halves round down. Cursor and mouse are both
  // moved so that the next mouse read agrees with the cursor drawn.
  const i16 cx = static_cast<i16>(x + w / 2), cy = static_cast<i16>(y + h / 2);
  ScrSetCursorHotspot(cx, cy);
  InpSetMousePosition(cx, cy);
}

u16 WinDropKey(u16 key) {
  (void)key;
  return 0;
}

void WinResetMainLoopModule() {
  win_pointer = win_previous_pointer = WIN_ROOT;
  win_pressed = 0;
  win_quit = 0;
  win_paint_lock = win_flip_lock = 0;
  win_modal_result = 0;
  win_modal_running = 0;
}
