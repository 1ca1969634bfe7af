// The slope tilt of the golfer's frames: each column of a frame is stretched downward by a
// number of rows that grows across the frame, so the golfer's feet follow a sloping lie while
// the top row stays. The tables are built once per animation and applied to every frame.
#pragma once

#include "core/types.h"

// Tables for frames of w x h pixels sheared by up to shear rows (column c by c x shear / w).
// An allocation failure is fatal.
void TerSlopeShearBuild(u16 w, u16 h, u16 shear);
// Stretches each column of pixels (w x (h + shear), rows w apart, the frame in its top h rows)
// in place. direction >= 1 shears the right side down, otherwise the left side.
void TerSlopeShearApply(u16* pixels, u16 w, u16 h, u16 shear, i16 direction);
void TerSlopeShearFree();
void TerShearResetModule();  // tests: no tables (the blocks are the memory's)
