/*
 * Runs the single main window and its message loop over SDL, or without SDL when headless.
 * PltPumpEvents lets the script and SDL feed the input devices directly and post window changes to
 * plt_queue. PltPeekMessage pumps, then hands out queued messages, a pending paint and due timers
 * in that order, and PltDispatchMessage passes them to the window procedure. Some messages skip
 * the queue and reach the procedure at once through PltSend, so it can be entered from inside
 * calls such as PltCreateMainWindow and PltBeginPaint.
 */
#include "platform/window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/surface.h"

namespace {
// due_ms is a time on the wrapping 32-bit clock: compare it by signed difference, not with <.
struct PLT_TIMER {
  u32 id;
  u32 period_ms;
  u32 due_ms;
};

u32 plt_window = 0;       // handle of the main window; 0 when there is none
u32 plt_last_handle = 0;  // a new window never takes the handle of an old one
PLT_WINDOW_PROC plt_proc = nullptr;
bool plt_active = false;
// A paint is not queued: PltPeekMessage makes one up for as long as this is set, so many requests
// merge into one.
bool plt_needs_paint = false;
bool plt_needs_erase = false;
std::deque<PLT_MESSAGE> plt_queue;
std::vector<PLT_TIMER> plt_timers;
bool plt_cursor_hidden = false;
i32 plt_cursor_x = 0, plt_cursor_y = 0;

bool plt_video_started = false;
SDL_Window* plt_sdl_window = nullptr;

// When the X server goes away, the X library's default handler of a broken connection calls
// exit, whose handlers (SDL_Quit among them) then wait on the dead connection for good. Ours
// ends the process at once instead.
int PltDisplayConnectionLost(void*) {
  std::fputs("The Verdant: the connection to the display was lost.\n", stderr);
  PltExitAtOnce(1);
}

// Installs that handler in the X library SDL has loaded, when SDL runs on X.
void PltWatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // RTLD_NOLOAD gives a handle only when the library is already in the process, so nothing new is
  // loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  typedef int (*PLT_X_IO_HANDLER)(void* display);
  typedef PLT_X_IO_HANDLER (*PLT_X_SET_IO_HANDLER)(PLT_X_IO_HANDLER handler);
  if (auto set = reinterpret_cast<PLT_X_SET_IO_HANDLER>(dlsym(x11, "XSetIOErrorHandler")))
    set(PltDisplayConnectionLost);
  dlclose(x11);  // SDL keeps the library loaded
}

bool PltStartVideo() {
  // Runs once after a success, so SDL_Quit is registered a single time. A failure leaves the flag
  // clear and the next call tries again.
  if (plt_video_started) return true;
  // Ctrl-C must still end the program, and relative motion must be the device's own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Set before the video subsystem starts, so that they are in place when it reads them.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "The Verdant: no display (%s).\n", SDL_GetError());
    return false;
  }
  plt_video_started = true;
  std::atexit(SDL_Quit);  // gives the desktop back in its own state, whatever way the run ends
  PltWatchDisplayConnection();
  return true;
}

// VERDANT_WINDOW: unset or "0" full screen; "1" a 640 x 480 window; "WxH" a window that size.
bool PltWindowedSize(i32* width, i32* height) {
  const char* setting = std::getenv("VERDANT_WINDOW");
  if (!setting || !*setting || std::string_view(setting) == "0") return false;
  *width = PLT_SCREEN_WIDTH;
  *height = PLT_SCREEN_HEIGHT;
  int w = 0, h = 0;
  // Both numbers must be read and in range, or the size stays 640 x 480: "1" gives one number, and
  // "20x20" is too small. Either way the answer is still a window.
  if (std::sscanf(setting, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 48 && w <= 16384 &&
      h <= 16384) {
    *width = w;
    *height = h;
  }
  return true;
}

// Calls the procedure directly and returns its answer; 0 when there is no window.
i32 PltSend(u32 message, u32 wparam, i32 lparam) {
  return plt_proc && plt_window ? plt_proc(plt_window, message, wparam, lparam) : 0;
}

void PltRouteWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: PltSetWindowFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PltSetWindowFocus(false); break;
    case SDL_WINDOWEVENT_CLOSE: PltRequestClose(); break;
    case SDL_WINDOWEVENT_EXPOSED: PltExposeWindow(); break;
    case SDL_WINDOWEVENT_MOVED:
      // x goes in the low 16 bits and y in the high 16: 100 and 50 give 3276900. The mask keeps
      // the sign bits of a negative x out of y.
      PltPostMessage(PLT_WM_MOVE, 0, (e.data1 & 0xFFFF) | (e.data2 << 16));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      PltPostMessage(PLT_WM_SIZE, 0, (e.data1 & 0xFFFF) | (e.data2 << 16));
      // The texture is drawn again at the new size at once, without waiting for the program to
      // paint.
      PltShowAgain();
      break;
    default: break;
  }
}

// SDL numbers the middle button before the right one, while the devices take left, right, middle
// as 0, 1, 2. The 3 stands for no such button, and PltRouteEvent drops it.
u32 PltSdlButton(u8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return 3;
  }
}

void PltRouteEvent(const SDL_Event& e, u32 now) {
  switch (e.type) {
    case SDL_WINDOWEVENT: PltRouteWindowEvent(e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Automatic repeats are dropped, so a held key feeds one press; keys without a scan code
      // here are ignored.
      if (!e.key.repeat)
        if (u8 code = PltScanCodeFromSdl(e.key.keysym.scancode))
          PltKeyboardFeed(code, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION: PltMouseFeedMotion(e.motion.xrel, e.motion.yrel, now); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (u32 button = PltSdlButton(e.button.button); button < 3)
        PltMouseFeedButton(button, e.type == SDL_MOUSEBUTTONDOWN, now);
      break;
    case SDL_RENDER_TARGETS_RESET:
    // Texture contents may be gone, so the surfaces report lost until PltSurfaceRestore uploads
    // the frame again.
    case SDL_RENDER_DEVICE_RESET: PltDisplayLost(); break;
    case SDL_DISPLAYEVENT: PltPostMessage(PLT_WM_DISPLAYCHANGE, 16, 0); break;
    default: break;  // the close request comes as the window's own event
  }
}
}  // namespace

void PltGetScreenSize(i32* width, i32* height) {
  *width = PLT_SCREEN_WIDTH;
  *height = PLT_SCREEN_HEIGHT;
  SDL_DisplayMode mode;
  // May start the video subsystem even before there is a window; if any part fails, the 640 x 480
  // set above stands.
  if (!PltIsHeadless() && PltStartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  }
}

u32 PltCreateMainWindow(const char* title, i32 width, i32 height, PLT_WINDOW_PROC proc) {
  if (plt_window || !proc || width <= 0 || height <= 0) return 0;
  if (!PltIsHeadless()) {
    if (!PltStartVideo()) return 0;
    u32 flags = SDL_WINDOW_SHOWN;
    // In windowed mode the setting's size replaces the one the caller passed.
    if (!PltWindowedSize(&width, &height))
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else
      flags |= SDL_WINDOW_RESIZABLE;
    plt_sdl_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      width, height, flags);
    if (!plt_sdl_window) {
      std::fprintf(stderr, "The Verdant: no window (%s).\n", SDL_GetError());
      return 0;
    }
  }
  // Set only once the SDL window exists, so a failed creation leaves no half-made state. The
  // handle and procedure must be in place before the first PltSend.
  plt_window = ++plt_last_handle;
  plt_proc = proc;
  plt_needs_paint = plt_needs_erase = true;
  PltScriptStartFromSetting(PltClockMs());
  PltSend(PLT_WM_CREATE, 0, 0);
  // A new window becomes the active one at once.
  plt_active = true;
  PltSend(PLT_WM_ACTIVATEAPP, 1, 0);
  PltSend(PLT_WM_ACTIVATE, PLT_WA_ACTIVE, 0);
  // Read afresh, since the procedure may have destroyed the window during the messages above; the
  // result is then 0.
  return plt_window;
}

bool PltIsWindow(u32 window) { return window != 0 && window == plt_window; }

bool PltDestroyWindow(u32 window) {
  if (!PltIsWindow(window)) return false;
  // Sent while the handle and procedure are still set, or it would reach nobody.
  PltSend(PLT_WM_DESTROY, 0, 0);
  // Lets the devices know the focus is gone. The messages it posts are thrown away with the queue
  // below.
  PltSetWindowFocus(false);
  // The renderer has to go before the SDL window it draws to.
  PltDisplayDropWindow();
  if (plt_sdl_window) SDL_DestroyWindow(plt_sdl_window);
  plt_sdl_window = nullptr;
  plt_window = 0;
  plt_proc = nullptr;
  plt_queue.clear();
  plt_timers.clear();
  plt_needs_paint = plt_needs_erase = false;
  return true;
}

bool PltIsWindowActive() { return plt_window && plt_active; }

void PltPumpEvents() {
  u32 now = PltClockMs();
  // Script events run before SDL's, and reports are closed last, after all motion of this pump has
  // been fed.
  PltScriptRun(now);
  if (plt_video_started) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) PltRouteEvent(e, now);
  }
  PltMouseCloseReports(now);
}

void PltWaitForEvents(u32 timeout_ms) {
  // Something can be fetched already, so waiting would only delay it.
  if (!plt_queue.empty() || (plt_window && plt_needs_paint)) return;
  const u32 now = PltClockMs();
  u32 until = now + timeout_ms;
  // The wait ends by the time the next thing the platform knows of falls due.
  auto due = [now, &until](u32 at) {
    // Brings the end forward, but not before now: with now 1000 and until 1050, a timer due at
    // 1020 gives 1020 and one due at 990 gives 1000.
    if (static_cast<i32>(at - until) < 0) until = static_cast<i32>(at - now) < 0 ? now : at;
  };
  for (const PLT_TIMER& t : plt_timers) due(t.due_ms);
  u32 at;
  if (PltScriptNextDue(&at)) due(at);
  if (PltMouseReportCloses(&at)) due(at);
  // A virtual clock jumps to the end of the wait; the events stay queued for the next pump.
  if (plt_video_started && !PltClockIsVirtual()) {
    SDL_Event e;
    const i32 left = static_cast<i32>(until - now);
    // SDL takes the event off its queue here, so it must be routed now or be lost. The clock is
    // read again because the wait took time.
    if (left > 0 && SDL_WaitEventTimeout(&e, left)) PltRouteEvent(e, PltClockMs());
    return;
  }
  PltClockWaitUntil(until);
}

bool PltPeekMessage(PLT_MESSAGE* message) {
  PltPumpEvents();
  if (!plt_queue.empty()) {
    *message = plt_queue.front();
    plt_queue.pop_front();
    return true;
  }
  if (!plt_window) return false;
  // Returned at every call until PltBeginPaint clears the flag. A procedure that handles the paint
  // without calling it would get paints without end, and timers would not be reached.
  if (plt_needs_paint) {
    *message = {plt_window, PLT_WM_PAINT, 0, 0};
    return true;
  }
  u32 now = PltClockMs();
  for (PLT_TIMER& t : plt_timers)
    if (static_cast<i32>(now - t.due_ms) >= 0) {
      // Counted from now, so missed periods merge: a 100 ms timer due at 1000 and seen at 1250
      // gives one message and is next due at 1350.
      t.due_ms = now + t.period_ms;
      *message = {plt_window, PLT_WM_TIMER, t.id, 0};
      return true;
    }
  return false;
}

i32 PltDispatchMessage(const PLT_MESSAGE* message) {
  // Drops messages fetched before their window was destroyed; handles are not reused, so they
  // cannot reach a newer window.
  if (!PltIsWindow(message->window)) return 0;
  return PltSend(message->message, message->wparam, message->lparam);
}

i32 PltDefWindowProc(u32 window, u32 message, u32 wparam, i32 lparam) {
  (void)wparam;
  (void)lparam;
  switch (message) {
    // The call is needed even though nothing is drawn, as it ends the pending paint.
    case PLT_WM_PAINT: PltBeginPaint(window); return 0;
    case PLT_WM_CLOSE: PltDestroyWindow(window); return 0;
    case PLT_WM_ERASEBKGND:
    case PLT_WM_DEVICECHANGE: return 1;
    default: return 0;
  }
}

void PltPostMessage(u32 message, u32 wparam, i32 lparam) {
  // Without a window the message is dropped.
  if (plt_window) plt_queue.push_back({plt_window, message, wparam, lparam});
}

void PltBeginPaint(u32 window) {
  if (!PltIsWindow(window)) return;
  // Both flags are cleared before the erase is sent, so a procedure that calls back in here does
  // not start another one.
  plt_needs_paint = false;
  if (plt_needs_erase) {
    plt_needs_erase = false;
    PltSend(PLT_WM_ERASEBKGND, 0, 0);
  }
}

void PltUpdateWindow(u32 window) {
  // Goes straight to the procedure, ahead of whatever is queued.
  if (PltIsWindow(window) && plt_needs_paint) PltSend(PLT_WM_PAINT, 0, 0);
}

bool PltSetTimer(u32 window, u32 id, u32 period_ms) {
  if (!PltIsWindow(window) || period_ms == 0) return false;
  // Setting an id again replaces its timer, so ids stay unique and PltKillTimer can stop at the
  // first match. A period of 0 is refused above, as it would be due at every peek.
  PltKillTimer(window, id);
  plt_timers.push_back({id, period_ms, PltClockMs() + period_ms});
  return true;
}

bool PltKillTimer(u32 window, u32 id) {
  if (!PltIsWindow(window)) return false;
  for (size_t i = 0; i < plt_timers.size(); ++i)
    if (plt_timers[i].id == id) {
      plt_timers.erase(plt_timers.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

void PltHideSystemCursor() {
  plt_cursor_hidden = true;
  if (plt_video_started) SDL_ShowCursor(SDL_DISABLE);
}

void PltMoveSystemCursor(i32 x, i32 y) {
  // Remembers the position last asked for, also when headless; motion of the real mouse does not
  // change it.
  plt_cursor_x = x;
  plt_cursor_y = y;
  // In relative mode the system cursor is held by the mouse device; warping it then would
  // only feed the device motion that nobody made.
  if (plt_sdl_window && !SDL_GetRelativeMouseMode()) SDL_WarpMouseInWindow(plt_sdl_window, x, y);
}

bool PltIsSystemCursorHidden() { return plt_cursor_hidden; }

void PltGetSystemCursorPosition(i32* x, i32* y) {
  *x = plt_cursor_x;
  *y = plt_cursor_y;
}

void PltSetWindowFocus(bool active) {
  // Repeated reports are ignored: a focus event from SDL after creation posts nothing, because the
  // window is active already.
  if (!plt_window || active == plt_active) return;
  plt_active = active;
  // The devices learn of the change at once, while the program hears of it only when it fetches
  // the messages.
  PltDevicesFocusChanged(active);
  if (active) {
    // Gaining focus tells the application first and the window second; losing it goes the other
    // way round.
    PltPostMessage(PLT_WM_ACTIVATEAPP, 1, 0);
    PltPostMessage(PLT_WM_ACTIVATE, PLT_WA_ACTIVE, 0);
  } else {
    PltPostMessage(PLT_WM_ACTIVATE, PLT_WA_INACTIVE, 0);
    PltPostMessage(PLT_WM_ACTIVATEAPP, 0, 0);
  }
}

// Only asks: the procedure decides, and PltDefWindowProc answers by destroying the window.
void PltRequestClose() { PltPostMessage(PLT_WM_CLOSE, 0, 0); }

void PltExposeWindow() {
  if (!plt_window) return;
  PltShowAgain();
  plt_needs_paint = plt_needs_erase = true;
}

SDL_Window* PltGetSdlWindow() { return plt_sdl_window; }

void PltResetWindow() {
  // Destroyed first, while the procedure can still be told. plt_last_handle and the video
  // subsystem are kept, so handles stay unique across resets.
  if (plt_window) PltDestroyWindow(plt_window);
  plt_active = false;
  plt_cursor_hidden = false;
  plt_cursor_x = plt_cursor_y = 0;
  PltResetScript();
}
