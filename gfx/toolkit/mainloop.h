// The toolkit's event loops: the main loop, which runs from the end of the start-up until the
// quit message reaches the default window procedure, and the modal loop of a question that
// waits for its answer. Each pass reads the mouse and the keyboard, finds the window under
// the pointer, turns changes into enter, leave, press, held, click, right-release and key
// messages and presents the frame; the main loop also keeps a hover timer and delivers at
// most one due timed message a pass. A pass that saw no input and delivered no timed message
// ends by waiting for the next event, at most a refresh period, so that an idle screen leaves
// the processor alone. Also the hit test, the windows the loops remember, and the redraw calls
// with their two locks.
#pragma once

#include "core/types.h"

// Button states of a loop pass.
enum : u16 {
  WIN_BUTTONS_IDLE = 0,
  WIN_LEFT_PRESSED = 11,
  WIN_RIGHT_PRESSED = 12,
  WIN_LEFT_HELD = 13,
  WIN_RIGHT_HELD = 14,
  WIN_LEFT_RELEASED = 15,
  WIN_RIGHT_RELEASED = 16,
};
enum : u32 { WIN_HOVER_DELAY_MS = 500 };

// Runs passes until the quit flag is set (which is never cleared); 0.
u16 WinRunMainLoop();
// Runs passes until the modal result is non-zero; the result (left as it is).
u16 WinRunModalLoop();
void WinSetModalResult(u16 result);
u16 WinGetModalResult();
// 1 while a modal loop runs.
u16 WinIsModalLoopRunning();
// The next button state from the last one and the buttons read (bit 0 left, bit 1 right);
// both buttons down count as none.
u16 WinNextButtonState(u16 state, u16 buttons);

// 1 with the deepest enabled descendant under the point in *out (layer 0 before 1 to 3, then
// child-list order; hidden windows are hit), else 0 with the window itself.
u16 WinHitTest(u16 window, u16* out, u32 point);
// Edges included.
u16 WinPointInRect(u32 point, const i16 rectangle[4]);

// The windows the loops remember.
void WinResetPreviousPointerWindow();
void WinSetPointerWindow(u16 window);  // 0: the root
u16 WinGetPointerWindow();
u16 WinGetPreviousPointerWindow();
u16 WinGetPressedWindow();
// A window being freed: the pointer and previous-pointer windows that name it become the
// root, a pressed window that names it none.
void WinForgetWindow(u16 window);

// The quit flag, set by MSG_QUIT in the default procedure.
void WinSetQuitFlag();
u16 WinIsQuitting();

// Redrawing. Unless painting is locked: MSG_PAINT to the window (the root for all), then,
// unless flipping is locked, the frame is presented. WinPaintAndFlip ignores both locks.
void WinRedrawAll();
void WinRedrawWindow(u16 window);
u16 WinPaintAndFlip(u16 window);
// No counting: one unlock clears any number of locks.
void WinLockPaint();
void WinUnlockPaint();
void WinLockFlip();
void WinUnlockFlip();

// Puts the cursor's hotspot and the mouse at the window's centre; a wid without window is
// fatal.
void WinCentrePointer(u16 wid);
// The root's handling of a key: dropped.
u16 WinDropKey(u16 key);

// Back to the state at process start (for tests).
void WinResetMainLoopModule();
