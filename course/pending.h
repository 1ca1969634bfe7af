// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

// Occlusion of a sprite's mask by the hole's objects and the photo's nearer ground: nothing
// is built yet, so nothing is hidden (0).
u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind);
typedef u16 (*OCC_MASK_FAKE)(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view,
                             u16 cache_kind);
void OccPendingSetMask(OCC_MASK_FAKE fake);  // tests: what OccBuildMask does instead

// The golfer's feet on the lie: the screen slope across the stance and the camera depth of
// the feet. No ground placement yet: slope 0 (or the one tests set) and the ball's depth.
struct SWING_IDENTITY;
f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed);
void TerPendingSetSlope(f64 slope);  // tests
// The distance from a point to the pin, 16.16 metres in space.
i32 CrsDistanceToPin(const i32 point[3]);
// The photo for a ball position: no photo database yet, so the photo stays as it is and the
// choice succeeds (0), or does what the fake tests set (null: none). The real choice may move
// the current player's ball while it scores and puts it back.
typedef u16 (*PHO_CHOOSE_FAKE)(i32 point[3], u16* photo, u32 mode, u8 material);
u16 PhoChoosePhoto(i32 point[3], u16* photo, u32 mode, u8 material);
void PhoPendingSetChooser(PHO_CHOOSE_FAKE fake);
// The default aim column of the current player's photo: without photo records, the middle of
// the screen.
u16 PhoDefaultAimX();
void CrsPendingReset();  // tests: no slope, no mask fake, no photo fake
// The golfer's shadow: none yet.
u16 ShdLoad(const char* name);
u16 ShdLoadChecked(const char* name);
void ShdFree();
