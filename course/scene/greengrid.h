// The putting-green grid: with the green grid option on, a photo near or on the green gets
// lines one metre apart over the green's surface, along and across the view, following the
// ground's height, ending at the green's border, tinted from white near the camera to green
// far from it, and left out where the hole's objects or the photo's nearer ground stand in
// front (the occlusion mask over the green's screen box, and the depth buffer per pixel).
#pragma once

#include "core/types.h"

enum : u16 {
  GRD_MAX_LINES = 200,     // per direction; lines 1..199 are drawn
  GRD_MAX_CROSSINGS = 10,  // kept per line
  GRD_MAX_PAIRS = 5,       // of the depth lists, per column
  GRD_SNAP_PIXELS = 20,    // box edges this near the screen's edge reach it
};
// Blend masks of the quarter blend, by pixel layout.
enum : u16 { GRD_MASK_555 = 0x1CE7, GRD_MASK_565 = 0x39E7 };
// The colour ramp runs over this many metres beyond its near bound.
enum : i32 { GRD_RAMP_METRES = 30, GRD_NEAR_LIMIT = 5 * 65536, GRD_EDGE_MARGIN = 0x30000 };

// What the grid asks of the play floor: the play controls' refresh after a toggle (unset:
// nothing to refresh).
void GrdSetRefreshHook(void (*refresh_play_controls)());

// Draws the grid into the photo's 640-pixel-wide 16-bit picture for view 0 and depth slot 0
// (made from the photo). A hole without a green area is fatal ("Green border not found").
// Always 1.
u16 GrdDrawGreenGrid(MEMHANDLE image, u16 photo);
// The green-grid control: the golfer's shadow marked stale, the option flipped, the current
// photo shown again with or without the grid, the play controls refreshed, all redrawn.
void GrdRedrawAfterToggle();

// The line colour of a ramp value between the ramp's near and far bounds (16.16 m), in the
// current pixel layout.
u16 GrdRampColour(f64 value, f64 near_bound, f64 far_bound);
// The quarter blend of a pixel toward a colour.
u16 GrdBlend(u16 pixel, u16 colour, u16 mask);
// Tests: what the last drawing did: the green's screen box (left, top, right, bottom), whether
// it had an occlusion mask, the pixels drawn.
struct GRD_LAST {
  i16 box[4];
  u16 masked;
  u32 pixels;
};
const GRD_LAST* GrdLastDrawing();
// The crossings of a line through a closed outline (x, z pairs in 16.16, walked edge by edge):
// where each edge crosses the lines coordinate = first + k metres (k = 1..199) of axis 0 (x) or
// 1 (z), at most GRD_MAX_CROSSINGS per line in the order the walk meets them; counts[k] and
// crossings[k][0..count) of the other coordinate.
void GrdCrossings(const i32* outline, u16 vertices, u16 axis, i32 first, u16 counts[GRD_MAX_LINES],
                  i32 crossings[GRD_MAX_LINES][GRD_MAX_CROSSINGS]);

void GrdResetModule();
