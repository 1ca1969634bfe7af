// The ball's path against the hole's objects: the nearest hit and the ball's rebound from it.
#pragma once

#include "core/types.h"

// The commentary's facts the path test sets before the ball's first landing (the landing
// count of the ball state is 0). Unset: no fact is told.
struct SOL_HOOKS {
  void (*set_fact)(u16 fact, i32 value);
};
void SolSetHooks(const SOL_HOOKS* hooks);  // null: unset

// The ball's path from start to end against every object counting in the current photo:
// 0 when nothing is hit, else the material of the surface hit (13 for a pass through
// foliage), the end moved to the place of contact and velocity and spin rebounded.
i16 SolSegmentHitsObjects(const i32 start[3], i32 end[3], f64 spin[3], f64 velocity[3], u32 unused);
