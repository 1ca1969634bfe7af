// Occlusion masks: which pixels of a screen rectangle at a camera depth are hidden by the
// hole's objects standing in the view (their silhouettes) or by nearer photographed ground
// (the photo's depth buffer). The moving ball's masks reuse the per-column results of the
// view's column caches, shifted as the rectangle moves.
#pragma once

#include "core/types.h"

// Clears (writes 0 into) the bytes of a caller's mask (one byte per pixel of the rectangle,
// row by row) that are hidden, for the rectangle (left, top, right, bottom inclusive, screen
// pixels) at a camera depth (16.16 m, negative in front) in a view. The cache kind picks the
// column cache: 1 the ball sprite (6 x 6), 2 a single pixel (1 x 2), any other a temporary one
// for the call. The result: 0 when nothing was hidden, else bit 0 when an object hid a pixel,
// OR-ed with the count of bottom rows the ground hid. A working block that cannot be allocated
// is a fatal error.
u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind);

// Clears the bytes of a sprite's mask that the hole's objects or nearer ground hide, for a
// rectangle (left, top, right, bottom, inclusive) at a camera depth in a view; the flags pick
// the mask cache (1 the ball sprite, 2 a single pixel, 3 none). The occlusion's status.
u16 OccMaskSprite(MEMHANDLE mask, const i16 rectangle[4], i32 depth, i16 view, u32 flags);

// A flat cut-out standing on its reference point (a bitmap object), as seen from an eye: the
// reference point less the eye and its horizontal distance (16.16 units), the bearing from
// the eye to it, its height and half width (16.16), its facing (radians; used only when it
// does not turn to face the camera) and the columns and rows of its silhouette.
struct OCC_CUTOUT {
  f64 dx, dy, dz, distance, bearing;
  f64 height, half_width, facing;
  u16 facing_camera;
  i16 columns, rows;
};
// Where a ray from the eye (world bearing, tangent of its elevation) meets the cut-out: 1,
// the place on the silhouette in cells (column 0 at +half width along the facing, row 0 at
// the top; the cell is the integer part) and the squared distance of the point (squared 16.16
// units); 0 when the ray passes beside, above or below it.
u16 OccCutoutPlace(const OCC_CUTOUT* cutout, f64 bearing, f64 tan_elevation, f64* column, f64* row,
                   f64* squared);
// The cut-out of a bitmap record (its silhouette loaded) seen from an eye.
struct SOLID_OBJECT;
void OccCutoutOfObject(const SOLID_OBJECT* object, const i32 eye[3], OCC_CUTOUT* out);

// The (object, column) drawings the last OccBuildMask made into its cells (tests).
u32 OccObjectsDrawn();

// Tests: what OccBuildMask does instead (null: the masks themselves).
typedef u16 (*OCC_MASK_FAKE)(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view,
                             u16 cache_kind);
void OccSetMaskFake(OCC_MASK_FAKE fake);

// Back to the state at process start: no fake.
void OccResetModule();
