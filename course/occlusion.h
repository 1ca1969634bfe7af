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

// Tests: what OccBuildMask does instead (null: the masks themselves).
typedef u16 (*OCC_MASK_FAKE)(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view,
                             u16 cache_kind);
void OccSetMaskFake(OCC_MASK_FAKE fake);

// Back to the state at process start: no fake.
void OccResetModule();
