/*
 * Runs the program's main window and gives drawing code access to the display's surfaces.
 * PrtPumpMessages dispatches waiting notices to PrtMainWindowProc, which records activation in
 * PrtAppActive; PrtLock and PrtUnlock read that flag to decide whether to touch the surface at
 * all. A lock needs its unlock before messages are pumped again, because an activation notice in
 * between would change the flag and leave the two calls unmatched.
 */
#include "core/port.h"

#include "core/display.h"
#include "core/soundhook.h"
#include "platform/surface.h"
#include "platform/window.h"

u32 PrtMainWindow = 0;
u32 PrtFullScreen = 0;
void* PrtInstance = nullptr;
u32 PrtAppActive = 0;
u16* PrtFrameBuffer = nullptr;

namespace {
const char PRT_WINDOW_TITLE[] = "The Verdant";

// Filled by the last lock.
PLT_SURFACE_LOCK prt_lock_desc;
i16 (*prt_repaint)(i16 x, i16 y, i16 w, i16 h) = nullptr;

// After activation and disc changes the whole screen is drawn again, without the system
// cursor.
void PrtRepaintAll() {
  if (prt_repaint) prt_repaint(0, 0, 640, 480);
  PltHideSystemCursor();
}

void PrtLock(u32 surface) {
  if (!PrtAppActive) {
    // Only the pointer moves here, and it keeps its old value when the display is not ready or the
    // surface gives no pixels.
    if (u16* pixels = DspIsReady() ? PltSurfacePixels(surface) : nullptr) PrtFrameBuffer = pixels;
    return;
  }
  if (PltSurfaceLock(surface, &prt_lock_desc) != PLT_SURFACE_OK) {
    // A failed lock is tried once more after the surfaces are restored.
    DspRestoreSurfaces();
    PltSurfaceLock(surface, &prt_lock_desc);
  }
  if (DspIsReady() && prt_lock_desc.pixels) PrtFrameBuffer = prt_lock_desc.pixels;
}

void PrtUnlock(u32 surface) {
  if (!PrtAppActive) return;
  if (PltSurfaceUnlock(surface) != PLT_SURFACE_OK) {
    DspRestoreSurfaces();
    PltSurfaceUnlock(surface);
  }
}
}  // namespace

u32 PrtCreateMainWindow(void* instance) {
  PrtInstance = instance;
  i32 width = 640, height = 480;
  if (PrtFullScreen == 1) PltGetScreenSize(&width, &height);
  PrtMainWindow = PltCreateMainWindow(PRT_WINDOW_TITLE, width, height, PrtMainWindowProc);
  if (!PrtMainWindow) return 0;
  PltUpdateWindow(PrtMainWindow);
  return 1;
}

i32 PrtMainWindowProc(u32 window, u32 message, u32 wparam, i32 lparam) {
  switch (message) {
    case PLT_WM_CREATE:
    case PLT_WM_MOVE:
    case PLT_WM_SIZE:
    case PLT_WM_DISPLAYCHANGE:
    case PLT_WM_TIMER: return 0;
    // The program ends only through its own shutdown.
    case PLT_WM_DESTROY:
    case PLT_WM_CLOSE:
    case PLT_WM_QUIT: return 0;
    case PLT_WM_ACTIVATE: PrtRepaintAll(); return 0;
    case PLT_WM_PAINT: PltBeginPaint(window); return 0;
    // Non-zero tells Windows the background is already erased, so it does not paint over the drawn
    // frame.
    case PLT_WM_ERASEBKGND: return 1;
    case PLT_WM_ACTIVATEAPP:
      // Set before the repaint, so that drawing started by the hook already sees the new state.
      PrtAppActive = wparam;
      PrtRepaintAll();
      return 0;
    case PLT_WM_DEVICECHANGE:
      if (wparam == PLT_DEVICE_ARRIVAL || wparam == PLT_DEVICE_REMOVE_COMPLETE) {
        // Default handling comes first and its result is returned after the redraw; other device
        // changes take only the default path.
        i32 result = PltDefWindowProc(window, message, wparam, lparam);
        PrtRepaintAll();
        PltMoveSystemCursor(0, 0);
        return result;
      }
      break;
    default: break;
  }
  return PltDefWindowProc(window, message, wparam, lparam);
}

void PrtPumpMessages() {
  PLT_MESSAGE message;
  while (PltPeekMessage(&message)) PltDispatchMessage(&message);
  // Runs even when no notice waited, so a loop that only pumps keeps the sound served.
  SndServiceStreams();
}

void PrtWaitMessage(u32 timeout_ms) { PltWaitForEvents(timeout_ms); }

void PrtLockBackBuffer() { PrtLock(DspGetBackSurface()); }
void PrtUnlockBackBuffer() { PrtUnlock(DspGetBackSurface()); }
void PrtLockPrimary() { PrtLock(DspGetPrimarySurface()); }
void PrtUnlockPrimary() { PrtUnlock(DspGetPrimarySurface()); }

void PrtDestroyMainWindow() { PltDestroyWindow(PrtMainWindow); }

void PrtKillMainWindowTimer() { PltKillTimer(PrtMainWindow, 0); }

void PrtSetRepaintHook(i16 (*mark)(i16 x, i16 y, i16 w, i16 h)) { prt_repaint = mark; }

void PrtResetPortModule() {
  PrtMainWindow = 0;
  PrtInstance = nullptr;
  PrtAppActive = 0;
  PrtFrameBuffer = nullptr;
  prt_lock_desc = PLT_SURFACE_LOCK{};
}
