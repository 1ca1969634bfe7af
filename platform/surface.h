// The display: 640 x 480 at 16 bits per pixel with a primary (shown) surface and an
// off-screen back surface. Both are buffers of our own, rows exactly 1280 bytes apart, in
// 5-6-5 by default or 5-5-5 when VERDANT_PIXEL_LAYOUT=555. Their pixels stay valid and in one
// place for the whole run. The primary is shown once per unlock of it and once per present,
// never per blit, and only when something reached it since it was last shown; with a display
// through a streaming texture scaled into the window, of which only the changed part is
// replaced.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

enum : i32 { PLT_SCREEN_WIDTH = 640, PLT_SCREEN_HEIGHT = 480, PLT_SCREEN_PITCH = 1280 };
enum : u32 { PLT_SURFACE_PRIMARY = 1, PLT_SURFACE_BACK = 2 };

enum : u32 {
  PLT_SURFACE_OK = 0,
  PLT_SURFACE_FAILED = 1,  // no display, no such surface, or the step was refused
  PLT_SURFACE_LOST = 2,    // the display was reset: restore the surface first
  PLT_SURFACE_BUSY = 3,    // locked already, or not locked for an unlock
};

// Set-up, in the order the program makes it.
u32 PltDisplayCreate();
// Exclusive use of the display for the window; refused for a handle that is not a window.
u32 PltDisplaySetCooperation(u32 window);
// Only 640 x 480 at 16 bits exists; with a display it creates the renderer and texture.
u32 PltDisplaySetMode(i32 width, i32 height, i32 bits);
// Creates a surface (the handle is the PLT_SURFACE_* kind); both are cleared to black.
u32 PltDisplayCreateSurface(u32 kind, u32* surface);
// Red, green and blue masks of a surface's pixels.
u32 PltSurfaceGetMasks(u32 surface, u32* red, u32* green, u32* blue);
void PltSurfaceRelease(u32 surface);
// Releases the display; with VERDANT_FRAME_DUMP set it first dumps the presented frame there.
void PltDisplayRelease();
bool PltDisplayExists();

struct PLT_SURFACE_LOCK {
  u16* pixels;  // null when the lock failed
  i32 pitch;    // bytes from one row to the next
  i32 width, height;
};
u32 PltSurfaceLock(u32 surface, PLT_SURFACE_LOCK* lock);
u32 PltSurfaceUnlock(u32 surface);  // unlocking the primary shows it
u32 PltSurfaceRestore(u32 surface);
// The pixels of an existing surface, locked or not (null when it does not exist).
u16* PltSurfacePixels(u32 surface);
// Copies the rectangle (right and bottom exclusive, clipped to the screen) from the source
// surface to the same place on the destination surface.
u32 PltSurfaceBlit(u32 destination, u32 source, i32 left, i32 top, i32 right, i32 bottom);
// Shows the primary when a blit or an unlock changed it since it was last shown.
void PltPresent();
// Shows the last presented frame again (after the window was uncovered or resized).
void PltShowAgain();
// The display was reset under us: both surfaces are lost until restored.
void PltDisplayLost();
// The window is going away: the renderer and texture go with it (the surfaces stay).
void PltDisplayDropWindow();

// The retrace: with a display, blanks at the refresh rate the system reports for it (60 when
// it reports none), on the platform clock. Blocks until the blank after the last one; a caller
// more than a tenth of a period late waits a whole period from its call instead, so that a
// busy machine never sees two blanks much closer than a period. False at once when there is
// no retrace: headless, or before the display mode is set.
bool PltWaitVerticalBlank();
// Refreshes a second of the retrace; 0 when there is none.
u32 PltRetraceRate();
// Blanks waited for since the process started.
u32 PltVerticalBlankWaits();
// Tests: a retrace of this rate on any display, headless too (0: only a real one has it).
void PltSetRetraceRate(u32 rate);

// The presented frame: a copy of the primary at its last presentation, in the layout.
const u16* PltPresentedFrame();
u32 PltPresentCount();
// Writes the presented frame as an RGB PNG file (host path); false on failure.
bool PltDumpFrame(const char* path);

// The layout of the next display set-up: 16 for 5-6-5, 15 for 5-5-5 (tests choose it; 0
// goes back to the setting).
void PltSetPixelLayout(u32 depth);

// Tests: make one set-up step fail from now on (0 lets every step succeed again).
enum : u32 {
  PLT_DISPLAY_FAULT_NONE = 0,
  PLT_DISPLAY_FAULT_CREATE,
  PLT_DISPLAY_FAULT_COOPERATION,
  PLT_DISPLAY_FAULT_MODE,
  PLT_DISPLAY_FAULT_PRIMARY,
  PLT_DISPLAY_FAULT_BACK,
  PLT_DISPLAY_FAULT_FORMAT,
};
void PltDisplaySetFault(u32 fault);

// Back to the state at process start (for tests).
void PltResetDisplay();
