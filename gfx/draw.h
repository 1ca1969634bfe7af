// The drawing primitives: seven slots through which every pixel reaches the screen, filled
// with the member set of the screen's pixel layout (5-6-5 or 5-5-5). Every slot clips to the
// 640 x 480 screen; slots 1 to 6 record the rectangle they touched as dirty (or, while the
// screen layer writes to the display, draw straight onto the shown surface and record
// nothing); the grab reads the back buffer. Pictures are rows of 16-bit pixels in the screen
// layout, each row straight after the one before, top row first. A colour is an index into
// the current palette.
#pragma once

#include "core/types.h"

typedef void (*SCR_PLOT_PIXEL)(i16 x, i16 y, u8 colour);
typedef i16 (*SCR_DRAW_IMAGE)(const u16* pixels, i16 x, i16 y, i16 w, i16 h);
// src = {source x, source y, picture width}, dst = {x, y, w, h}.
typedef i16 (*SCR_DRAW_IMAGE_RECT)(const u16* pixels, const i16* src, const i16* dst);
// The first argument is not used (callers pass 0).
typedef i16 (*SCR_FILL_RECT)(u32 unused, u8 colour, i16 x, i16 y, i16 w, i16 h);
typedef i16 (*SCR_GRAB_RECT)(u16* buffer, i16 x, i16 y, i16 w, i16 h);

// A member set, in the order the slots are filled.
struct SCR_DRAW_SET {
  SCR_PLOT_PIXEL plot_pixel;
  SCR_DRAW_IMAGE draw_image;
  SCR_DRAW_IMAGE_RECT draw_image_rect;
  SCR_DRAW_IMAGE draw_image_keyed;
  SCR_FILL_RECT fill_rect;
  SCR_FILL_RECT stipple_rect;  // every other pixel, in the main palette's colour
  SCR_GRAB_RECT grab_rect;     // into a w x h buffer
};
extern const SCR_DRAW_SET ScrDrawSet565;
extern const SCR_DRAW_SET ScrDrawSet555;
void ScrInstallDrawSet(const SCR_DRAW_SET& set);

// The slots (the 5-6-5 set until the pixel format is chosen).
extern SCR_PLOT_PIXEL ScrPlotPixel;
extern SCR_DRAW_IMAGE ScrDrawImage;
extern SCR_DRAW_IMAGE_RECT ScrDrawImageRect;
extern SCR_DRAW_IMAGE ScrDrawImageKeyed;
extern SCR_FILL_RECT ScrFillRect;
extern SCR_FILL_RECT ScrStippleRect;
extern SCR_GRAB_RECT ScrGrabRect;

// Slots 2, 4 and 7 on a memory block: the memory manager's status when the handle does not
// resolve, else the slot's result.
i16 ScrDrawImageHandle(MEMHANDLE pixels, i16 x, i16 y, i16 w, i16 h);
i16 ScrDrawImageHandleKeyed(MEMHANDLE pixels, i16 x, i16 y, i16 w, i16 h);
i16 ScrGrabRectToHandle(MEMHANDLE buffer, i16 x, i16 y, i16 w, i16 h);

// A palette colour as a pixel, from the current palette.
void ScrPaletteTo565(u8 index, u16* pixel);
void ScrPaletteTo555(u8 index, u16* pixel);
// The entry's three bytes as stored: blue, green, red.
void ScrPaletteToRgb(u8 index, u8* out);

// Copies rows x columns pixels, skipping those equal to the colour key; the source rows are
// pitch pixels apart, the target rows 640.
void ScrCopyKeyed(i16 rows, i16 columns, i16 pitch, const u16* source, u16* target);

// A clipped straight line, plotted through the pixel slot.
void ScrDrawLine(i16 x0, i16 y0, i16 x1, i16 y1, u8 colour);

// Rectangles {left, top, right, bottom} with right and bottom exclusive; out may be in.
void ScrClipRectToScreen(i16* r);
// 1 with the overlap, clipped to the screen, in out; 0 when it is empty.
u16 ScrIntersectRects(i16* out, const i16* a, const i16* b);
void ScrRectToSize(i16* out, const i16* in);     // to {x, y, w, h}
void ScrRectToCorners(i16* out, const i16* in);  // from {x, y, w, h}

// Back to the state at process start (for tests).
void ScrResetDrawModule();
