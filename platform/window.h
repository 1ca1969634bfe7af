// The main window: an SDL window with a display, a window of its own without one. It
// receives window notices in a message queue that the program takes off and hands to its
// window procedure; keys and mouse go to the input devices (devices.h), never to the queue.
#pragma once

#include "platform/types.h"

// Window notices, numbered as the program's window procedure knows them.
enum : u32 {
  PLT_WM_CREATE = 1,
  PLT_WM_DESTROY = 2,
  PLT_WM_MOVE = 3,
  PLT_WM_SIZE = 5,
  PLT_WM_ACTIVATE = 6,
  PLT_WM_PAINT = 15,
  PLT_WM_CLOSE = 16,
  PLT_WM_QUIT = 18,
  PLT_WM_ERASEBKGND = 20,
  PLT_WM_ACTIVATEAPP = 28,
  PLT_WM_DISPLAYCHANGE = 126,
  PLT_WM_TIMER = 275,
  PLT_WM_DEVICECHANGE = 537,
};
// The activation notice's parameter.
enum : u32 { PLT_WA_INACTIVE = 0, PLT_WA_ACTIVE = 1 };
// Device-change parameters: a device or disc arrived, a removal is complete.
enum : u32 { PLT_DEVICE_ARRIVAL = 0x8000, PLT_DEVICE_REMOVE_COMPLETE = 0x8004 };

typedef i32 (*PLT_WINDOW_PROC)(u32 window, u32 message, u32 wparam, i32 lparam);

struct PLT_MESSAGE {
  u32 window;
  u32 message;
  u32 wparam;
  i32 lparam;
};

// Size of the screen the window is shown on (640 x 480 headless).
void PltGetScreenSize(i32* width, i32* height);

// Creates the one main window and returns its handle (0 on failure). Before this returns the
// window procedure is sent the create, activation (the window starts active: without a window
// manager no focus event may ever come) and paint notices. Full screen on the desktop by default,
// the picture scaled with its aspect kept; VERDANT_WINDOW asks for a resizable window instead ("1"
// for 640 x 480, or "WxH").
u32 PltCreateMainWindow(const char* title, i32 width, i32 height, PLT_WINDOW_PROC proc);
// Sends the destroy notice and removes the window; false for a handle that is not a window.
bool PltDestroyWindow(u32 window);
bool PltIsWindow(u32 window);
// True while the window has the focus (the program is the active application).
bool PltIsWindowActive();

// Takes the next message off the queue (false when it is empty). The SDL events and the
// input script are read first; a paint notice or a due timer comes only when no other message
// waits.
bool PltPeekMessage(PLT_MESSAGE* message);
// Waits until an event arrives (SDL's, with a display), a timer of the window, an event of the
// input script or the close of a mouse report falls due, or timeout_ms pass, whichever comes
// first; at once when a message waits. A virtual clock jumps to the end of the wait.
void PltWaitForEvents(u32 timeout_ms);
// Calls the procedure of the message's window; its result.
i32 PltDispatchMessage(const PLT_MESSAGE* message);
// What happens to a notice the procedure does not handle: a paint validates the window, a
// close destroys it, a device change answers 1; everything else answers 0.
i32 PltDefWindowProc(u32 window, u32 message, u32 wparam, i32 lparam);
// Queues a notice for the main window.
void PltPostMessage(u32 message, u32 wparam, i32 lparam);

// Painting: the platform shows the presented frame again by itself whenever the window is
// uncovered, so painting only validates the window (sending the erase notice first when the
// background is due to be erased). There is nothing to end afterwards.
void PltBeginPaint(u32 window);
// Sends the paint notice at once when the window needs painting.
void PltUpdateWindow(u32 window);

// Timers of the window: a timer notice with the id as parameter every period.
bool PltSetTimer(u32 window, u32 id, u32 period_ms);
bool PltKillTimer(u32 window, u32 id);

// The system cursor: hidden while over the window; moved in window coordinates.
void PltHideSystemCursor();
void PltMoveSystemCursor(i32 x, i32 y);
bool PltIsSystemCursorHidden();
void PltGetSystemCursorPosition(i32* x, i32* y);

// Reads every waiting SDL event and due script event, routing window notices to the queue
// and keys and mouse to the input devices. Everything that reads SDL's queue goes through
// here, so no event is lost to another reader.
void PltPumpEvents();

// Focus changes and close requests as the SDL events would bring them (the input script and
// tests use these).
void PltSetWindowFocus(bool active);
void PltRequestClose();
void PltExposeWindow();

// The SDL window and renderer (null headless or before creation); for the display.
struct SDL_Window;
SDL_Window* PltGetSdlWindow();

// Back to the state at process start (for tests): no window, empty queue.
void PltResetWindow();
