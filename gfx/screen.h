// The screen layer: the 640 x 480 back buffer everything is drawn into, the list of changed
// rectangles that each update copies to the display with the mouse cursor laid over them,
// the two palettes through which palette colours become pixels, the cursor shapes, and the
// start and stop of the graphics side of the program.
#pragma once

#include "core/settings.h"
#include "core/types.h"

enum : u16 { SCR_DRAW_MODE_16BIT = 4 };

// Cursor slots; 5, 6 and 7 stay empty.
enum : u16 {
  CUR_ARROW = 0,
  CUR_LEFT = 1,
  CUR_RIGHT = 2,
  CUR_EYE = 3,
  CUR_CROSSHAIR = 4,
  CUR_HOURGLASS = 8,
  SCR_CURSOR_SLOTS = 9,
};
enum : u8 { CURSOR_LOADED = 1, CURSOR_CURRENT = 2 };

struct CURSOR_SLOT {
  u8 flags;
  i16 width, height;
  i16 hotspot_x, hotspot_y;  // within the picture
  i16 x, y;                  // top-left on the screen
  MEMHANDLE image;           // keyed picture in the screen layout
  MEMHANDLE save;            // the back buffer under the cursor during an update
};

struct DIRTY_RECT {
  i16 x, y, w, h;
};
enum : u16 { SCR_MAX_DIRTY_RECTS = 500 };

// What the screen layer asks of the views and the intro above it: the viewport of a view set
// at the start, the screen row of the pin in a view (where the cross-hair stays) and the
// moment the logo is first shown. Unset: no viewports to set, the centre row of the screen and
// nobody to tell.
struct SCR_HOOKS {
  void (*set_viewport)(i16 width, i16 height, i16 x, i16 y, i16 view);
  i16 (*pin_row)(i16 view);
  void (*logo_shown)();
};
void ScrSetHooks(const SCR_HOOKS* hooks);  // null: none

// Start and stop. ScrInit: 0, or a fatal error for any step that fails.
i16 ScrInit();
void ScrShutdown();
u16 ScrIsInitialised();
void ScrSetInitialised(u16 flag);
// Copies the settings' graphics block into out, then sets the pixel format from it.
void ScrApplyGraphicsMode(GRAPHICS_MODE* out, u16 keep_buffer);
// Every depth code installs the drawing set of the layout the display found, 2 bytes a pixel
// in draw mode 4. The display never flips pages: there is one back buffer.
void ScrSetPixelFormat(const GRAPHICS_MODE* mode, u16 keep_buffer);
u16 ScrGetBytesPerPixel();
u16 ScrGetDrawMode();  // 0 until the pixel format is set
u16 ScrIsPageFlipping();

// Palettes: 256 entries of blue, green, red; the main one from "VERDANT.PCX", the shirt
// colours from "SHIRT.PCX".
i16 ScrLoadPalettes();
// 1: the shirt palette; anything else the main palette.
void ScrSelectPalette(u16 which);
const u8* ScrGetCurrentPalette();
const u8* ScrGetMainPalette();

// Presentation.
i16 ScrAddDirtyRect(i16 x, i16 y, i16 w, i16 h);
void ScrFlushDirtyRects();
// Shows the changed rectangles with the cursor over them; the tick time of the update. When
// nothing was drawn since the last update and the cursor has not moved or changed, nothing is
// copied or shown.
u32 ScrUpdate();
u32 ScrGetLastUpdateTime();
// Switches writing straight to the display off, whatever the flag.
void ScrSetWriteToDisplay(u16 flag);
u16 ScrIsWritingToDisplay();
// A line of text on a box, drawn straight onto the display.
void ScrPrintStartupLine(const char* text, i16 x, i16 y);

// Cursors.
i16 ScrLoadCursors();
i16 ScrLoadCursor(u16 path, const char* file, u16 slot, u16 hotspot_x, u16 hotspot_y);
void ScrSetCursor(u16 slot);
u16 ScrGetCursor();
// Puts the current cursor's hotspot at (x, y); the cross-hair keeps to the pin's row.
void ScrSetCursorPosition(i16 x, i16 y);
void ScrSetCursorHotspot(i16 x, i16 y);
void ScrShowCursor();
void ScrHideCursor();
u16 ScrIsCursorShown();
void ScrDrawCrosshairCursor();

// Tests: the dirty list, a cursor slot, and the state at process start.
u16 ScrGetDirtyRectCount();
const DIRTY_RECT* ScrGetDirtyRects();
const CURSOR_SLOT* ScrGetCursorSlot(u16 slot);
void ScrResetModule();
