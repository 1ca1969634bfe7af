/*
 * Draws points, pictures, fills, stipples and lines as 16-bit pixels on a 640 x 480 surface. A
 * drawing routine first cuts its rectangle to the screen, then locks a surface and gets a pointer
 * to the first visible pixel, writes row by row and unlocks. The public slots are function
 * pointers that ScrInstallDrawSet swaps as one set; the two sets differ only in the routines that
 * turn a palette index into a pixel and share the picture copies and the grab. The handle variants
 * and the line routine go through the slots too, so they follow whichever set is installed.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/display.h"
#include "core/memory.h"
#include "core/port.h"
#include "core/soundhook.h"
#include "gfx/screen.h"

namespace {
// SCR_W is also the row stride: the code moves down one row of a surface by adding 640 pixels.
const i32 SCR_W = 640, SCR_H = 480;

// A rectangle clipped to the screen, and where its first visible pixel lies in the picture
// drawn there (row and column within it).
struct SCR_CLIP {
  i32 x, y, w, h;
  i32 row, column;
};

// Cuts a rectangle to the screen and keeps how much was cut at the left and top. With x = -10 and
// w = 50 the result is x 0, w 40, column 10; with x = 620 and w = 50 it is x 620, w 20, column 0.
// On false *c is not written.
bool ScrClip(i32 x, i32 y, i32 w, i32 h, SCR_CLIP* c) {
  i32 cx = std::max(x, 0), cy = std::max(y, 0);
  if (cy >= SCR_H || cx >= SCR_W) return false;
  i32 cw = w + x - cx, ch = h + y - cy;
  // Catches rectangles wholly left of or above the screen as well as a zero or negative size: x =
  // -30 with w = 20 gives cw = -10.
  if (cw <= 0 || ch <= 0) return false;
  *c = SCR_CLIP{cx, cy, std::min(cw, SCR_W - cx), std::min(ch, SCR_H - cy), cy - y, cx - x};
  return true;
}

// The surface a drawing slot writes: the shown surface while the screen layer writes to the
// display, else the back buffer, with the rectangle recorded as dirty. Null without a display.
u16* ScrBeginDraw(const SCR_CLIP& c) {
  // ScrEndDraw asks the same question again to pick the matching unlock, so the writing mode must
  // not change between the two calls.
  if (ScrIsWritingToDisplay()) {
    PrtLockPrimary();
  } else {
    // The clipped values fit 16 bits. The rectangle is recorded before the lock, so it counts as
    // dirty even if no frame buffer turns up.
    ScrAddDirtyRect(static_cast<i16>(c.x), static_cast<i16>(c.y), static_cast<i16>(c.w),
                    static_cast<i16>(c.h));
    PrtLockBackBuffer();
  }
  return PrtFrameBuffer ? PrtFrameBuffer + c.y * SCR_W + c.x : nullptr;
}

// Callers run this even when ScrBeginDraw returned null, because the lock was requested in that
// case too.
void ScrEndDraw() {
  if (ScrIsWritingToDisplay())
    PrtUnlockPrimary();
  else
    PrtUnlockBackBuffer();
}

// Palette entries are stored blue, green, red.
template <bool WIDE_GREEN>
u16 ScrPaletteColour(const u8* palette, u8 index) {
  const u8* e = palette + index * 3;
  // The bytes {0, 128, 255} give 31 << 11 | 32 << 5 | 0 = 0xFC00 here, and 31 << 10 | 16 << 5 | 0
  // = 0x7E00 in the 5-5-5 layout below.
  if (WIDE_GREEN) return static_cast<u16>((e[2] >> 3) << 11 | (e[1] >> 2) << 5 | e[0] >> 3);
  return static_cast<u16>((e[2] >> 3) << 10 | (e[1] >> 3) << 5 | e[0] >> 3);
}

template <bool WIDE_GREEN>
void ScrPlotPixelIn(i16 x, i16 y, u8 colour) {
  if (x < 0 || x >= SCR_W || y < 0 || y >= SCR_H) return;
  // A 1 x 1 clip sends a single point through the same locking and dirty marking as a picture, so
  // every visible point costs its own lock and unlock.
  SCR_CLIP c{x, y, 1, 1, 0, 0};
  if (u16* p = ScrBeginDraw(c)) *p = ScrPaletteColour<WIDE_GREEN>(ScrGetCurrentPalette(), colour);
  ScrEndDraw();
}

// Copies the clipped part of a picture whose rows are pitch pixels long.
void ScrCopyRows(const u16* pixels, i32 pitch, const SCR_CLIP& c, u16* screen) {
  // The pitch is the full row length of the picture, not the clipped width, so the columns cut off
  // at either side are stepped over from row to row.
  const u16* row = pixels + c.row * pitch + c.column;
  for (i32 r = 0; r < c.h; ++r, row += pitch, screen += SCR_W)
    std::memcpy(screen, row, static_cast<size_t>(c.w) * 2);
}

i16 ScrDrawImageAny(const u16* pixels, i16 x, i16 y, i16 w, i16 h) {
  SCR_CLIP c;
  if (!ScrClip(x, y, w, h, &c)) return 0;
  if (u16* screen = ScrBeginDraw(c)) ScrCopyRows(pixels, w, c, screen);
  ScrEndDraw();
  return 0;
}

i16 ScrDrawImageRectAny(const u16* pixels, const i16* src, const i16* dst) {
  SCR_CLIP c;
  if (!ScrClip(dst[0], dst[1], dst[2], dst[3], &c)) return 0;
  // The clip offsets count from the corner of dst, so adding the source corner gives the place in
  // the whole picture: source x 5 with dst x -3 starts at column 8. The caller must keep the
  // source rectangle inside the picture.
  c.row += src[1];
  c.column += src[0];
  if (u16* screen = ScrBeginDraw(c)) ScrCopyRows(pixels, src[2], c, screen);
  ScrEndDraw();
  return 0;
}

i16 ScrDrawImageKeyedAny(const u16* pixels, i16 x, i16 y, i16 w, i16 h) {
  SCR_CLIP c;
  if (!ScrClip(x, y, w, h, &c)) return 0;
  if (u16* screen = ScrBeginDraw(c))
    ScrCopyKeyed(static_cast<i16>(c.h), static_cast<i16>(c.w), w, pixels + c.row * w + c.column,
                 screen);
  ScrEndDraw();
  return 0;
}

template <bool WIDE_GREEN>
i16 ScrFillRectIn(u32 unused, u8 colour, i16 x, i16 y, i16 w, i16 h) {
  (void)unused;
  SCR_CLIP c;
  if (!ScrClip(x, y, w, h, &c)) return 0;
  if (u16* screen = ScrBeginDraw(c)) {
    u16 pixel = ScrPaletteColour<WIDE_GREEN>(ScrGetCurrentPalette(), colour);
    for (i32 r = 0; r < c.h; ++r, screen += SCR_W) std::fill(screen, screen + c.w, pixel);
  }
  ScrEndDraw();
  return 0;
}

template <bool WIDE_GREEN>
i16 ScrStippleRectIn(u32 unused, u8 colour, i16 x, i16 y, i16 w, i16 h) {
  (void)unused;
  SCR_CLIP c;
  if (!ScrClip(x, y, w, h, &c)) return 0;
  if (u16* screen = ScrBeginDraw(c)) {
    u16 pixel = ScrPaletteColour<WIDE_GREEN>(ScrGetMainPalette(), colour);
    for (i32 r = 0; r < c.h; ++r, screen += SCR_W)
      for (i32 column = r % 2; column < c.w; column += 2) screen[column] = pixel;
  }
  ScrEndDraw();
  return 0;
}

i16 ScrGrabRectAny(u16* buffer, i16 x, i16 y, i16 w, i16 h) {
  SCR_CLIP c;
  if (!ScrClip(x, y, w, h, &c)) return 0;
  // Locks the back buffer directly instead of through ScrBeginDraw, since reading must not mark
  // anything dirty.
  PrtLockBackBuffer();
  if (PrtFrameBuffer) {
    const u16* screen = PrtFrameBuffer + c.y * SCR_W + c.x;
    // The buffer keeps the layout of the unclipped w x h rectangle, so a part that lies off the
    // screen leaves its place in the buffer untouched.
    u16* row = buffer + c.row * w + c.column;
    for (i32 r = 0; r < c.h; ++r, row += w, screen += SCR_W)
      std::memcpy(row, screen, static_cast<size_t>(c.w) * 2);
  }
  PrtUnlockBackBuffer();
  return 0;
}

// Resolves the handle and passes the pointer on for this one call. A non-zero status is returned
// without running the slot.
template <class SLOT, class... ARGS>
i16 ScrCallOnHandle(SLOT slot, MEMHANDLE handle, ARGS... args) {
  void* pointer;
  if (u16 status = MemGetPointerFromID(handle, &pointer)) return static_cast<i16>(status);
  return slot(static_cast<u16*>(pointer), args...);
}

// The crossing of the line (xa, ya)-(xb, yb) with another coordinate, from end b.
i32 ScrCrossing(i32 along, i32 a_along, i32 a_across, i32 b_along, i32 b_across) {
  // The differences of two 16-bit coordinates can reach 65,535, so their product needs 64 bits.
  // The ends must differ along the given axis, or this divides by zero. For (0, -10)-(20, 10) at y
  // = 0 it gives 20 + (-10 * -20) / -20 = 10.
  return static_cast<i32>(b_across + static_cast<i64>(along - b_along) * (a_across - b_across) /
                                         (a_along - b_along));
}
}  // namespace

const SCR_DRAW_SET ScrDrawSet565 = {
    ScrPlotPixelIn<true>, ScrDrawImageAny,        ScrDrawImageRectAny, ScrDrawImageKeyedAny,
    ScrFillRectIn<true>,  ScrStippleRectIn<true>, ScrGrabRectAny,
};
const SCR_DRAW_SET ScrDrawSet555 = {
    ScrPlotPixelIn<false>, ScrDrawImageAny,         ScrDrawImageRectAny, ScrDrawImageKeyedAny,
    ScrFillRectIn<false>,  ScrStippleRectIn<false>, ScrGrabRectAny,
};

SCR_PLOT_PIXEL ScrPlotPixel = ScrDrawSet565.plot_pixel;
SCR_DRAW_IMAGE ScrDrawImage = ScrDrawSet565.draw_image;
SCR_DRAW_IMAGE_RECT ScrDrawImageRect = ScrDrawSet565.draw_image_rect;
SCR_DRAW_IMAGE ScrDrawImageKeyed = ScrDrawSet565.draw_image_keyed;
SCR_FILL_RECT ScrFillRect = ScrDrawSet565.fill_rect;
SCR_FILL_RECT ScrStippleRect = ScrDrawSet565.stipple_rect;
SCR_GRAB_RECT ScrGrabRect = ScrDrawSet565.grab_rect;

// All seven are replaced together, as a mixture would write two pixel layouts to one screen. A
// copy of a slot taken earlier still points at the old routine.
void ScrInstallDrawSet(const SCR_DRAW_SET& set) {
  ScrPlotPixel = set.plot_pixel;
  ScrDrawImage = set.draw_image;
  ScrDrawImageRect = set.draw_image_rect;
  ScrDrawImageKeyed = set.draw_image_keyed;
  ScrFillRect = set.fill_rect;
  ScrStippleRect = set.stipple_rect;
  ScrGrabRect = set.grab_rect;
}

i16 ScrDrawImageHandle(MEMHANDLE pixels, i16 x, i16 y, i16 w, i16 h) {
  return ScrCallOnHandle(ScrDrawImage, pixels, x, y, w, h);
}
i16 ScrDrawImageHandleKeyed(MEMHANDLE pixels, i16 x, i16 y, i16 w, i16 h) {
  return ScrCallOnHandle(ScrDrawImageKeyed, pixels, x, y, w, h);
}
i16 ScrGrabRectToHandle(MEMHANDLE buffer, i16 x, i16 y, i16 w, i16 h) {
  return ScrCallOnHandle(ScrGrabRect, buffer, x, y, w, h);
}

void ScrPaletteTo565(u8 index, u16* pixel) {
  *pixel = ScrPaletteColour<true>(ScrGetCurrentPalette(), index);
}
void ScrPaletteTo555(u8 index, u16* pixel) {
  *pixel = ScrPaletteColour<false>(ScrGetCurrentPalette(), index);
}
void ScrPaletteToRgb(u8 index, u8* out) { std::memcpy(out, ScrGetCurrentPalette() + index * 3, 3); }

// Does no clipping: source and target must already point at the first visible pixel, with rows and
// columns cut to the screen.
void ScrCopyKeyed(i16 rows, i16 columns, i16 pitch, const u16* source, u16* target) {
  const u16 key = DspColourKey;
  for (i32 r = 0; r < rows; ++r, source += pitch, target += SCR_W)
    for (i32 i = 0; i < columns; ++i)
      if (source[i] != key) target[i] = source[i];
}

void ScrDrawLine(i16 x0, i16 y0, i16 x1, i16 y1, u8 colour) {
  SndPoll();
  // After the swap x never decreases along the line, so both loops below only ever step right; the
  // y values move with their ends.
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const i32 dx = x1 - x0, dy = std::abs(y1 - y0), ydir = y1 >= y0 ? 1 : -1;
  // The ends are moved onto the screen along the unclipped line, each reckoned from the
  // other end.
  if ((y0 < 0 && y1 < 0) || (y0 >= SCR_H && y1 >= SCR_H)) return;
  auto onto_rows = [](i32 y) { return std::clamp(y, 0, SCR_H - 1); };
  i32 sx = x0, sy = onto_rows(y0), ex = x1, ey = onto_rows(y1);
  // A row end is only moved when it lies off the screen, and the test above has ruled out both
  // ends being off the same side, so y0 and y1 differ and the division is valid.
  if (sy != y0) sx = ScrCrossing(sy, y0, x0, y1, x1);
  if (ey != y1) ex = ScrCrossing(ey, y1, x1, y0, x0);
  if ((sx < 0 && ex < 0) || (sx >= SCR_W && ex >= SCR_W)) return;
  if (sx < 0) {
    sy = ScrCrossing(0, x0, y0, x1, y1);
    sx = 0;
  }
  if (ex >= SCR_W) {
    ey = ScrCrossing(SCR_W - 1, x1, y1, x0, y0);
    ex = SCR_W - 1;
  }
  // Points off the screen are skipped (before they could wrap into 16 bits).
  auto plot = [colour](i32 x, i32 y) {
    if (x >= 0 && x < SCR_W && y >= 0 && y < SCR_H)
      ScrPlotPixel(static_cast<i16>(x), static_cast<i16>(y), colour);
  };
  // The longer axis takes one step per point and the error decides when the other follows. With dx
  // = 4 and dy = 2 the error starts at 2 and the five points get y offsets 0, 0, 1, 1, 2.
  if (dx > dy) {
    i32 error = dx >> 1, y = sy;
    for (i32 x = sx; x <= ex; ++x) {
      plot(x, y);
      error -= dy;
      if (error < 0) {
        error += dx;
        y += ydir;
      }
    }
  } else {
    i32 error = dy >> 1, x = sx, step = ey >= sy ? 1 : -1;
    // Counting steps instead of comparing y with its end works upwards and downwards, and a line
    // of zero length still plots its one point.
    for (i32 y = sy, n = std::abs(ey - sy); n >= 0; --n, y += step) {
      plot(x, y);
      error -= dx;
      if (error < 0) {
        error += dy;
        ++x;
      }
    }
  }
}

// A rectangle wholly off the screen comes out inverted, not empty: left 700 and right 720 become
// 700 and 640. Callers have to test for that.
void ScrClipRectToScreen(i16* r) {
  r[0] = std::max<i16>(r[0], 0);
  r[1] = std::max<i16>(r[1], 0);
  r[2] = std::min<i16>(r[2], SCR_W);
  r[3] = std::min<i16>(r[3], SCR_H);
}

u16 ScrIntersectRects(i16* out, const i16* a, const i16* b) {
  if (a[2] <= a[0] || a[3] <= a[1] || b[2] <= b[0] || b[3] <= b[1]) return 0;
  // Worked out in a local array and copied only on success, so out may be a or b and is left alone
  // when the result is 0.
  i16 r[4] = {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]),
              std::min(a[3], b[3])};
  if (r[2] <= r[0] || r[3] <= r[1]) return 0;
  ScrClipRectToScreen(r);
  // Tested again because clipping can empty an overlap that lay off the screen.
  if (r[2] <= r[0] || r[3] <= r[1]) return 0;
  std::memcpy(out, r, sizeof r);
  return 1;
}

// The corners {10, 20, 30, 50} become {10, 20, 20, 30}; nothing is clipped or checked for order.
void ScrRectToSize(i16* out, const i16* in) {
  i16 r[4] = {in[0], in[1], static_cast<i16>(in[2] - in[0]), static_cast<i16>(in[3] - in[1])};
  std::memcpy(out, r, sizeof r);
}

void ScrRectToCorners(i16* out, const i16* in) {
  i16 r[4] = {in[0], in[1], static_cast<i16>(in[0] + in[2]), static_cast<i16>(in[1] + in[3])};
  std::memcpy(out, r, sizeof r);
}

void ScrResetDrawModule() { ScrInstallDrawSet(ScrDrawSet565); }
