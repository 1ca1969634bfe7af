// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

// Whether an alternative-view golfer sprite is shown: none yet (tests may say one is).
u16 AnmIsAltViewShown();
void AnmPendingSetAltViewShown(u16 shown);  // tests

// The golfer's picture angle for a view's camera, 0 to 330 in steps of 30: the camera behind
// the golfer (0) until tests give another.
u16 AnmAltViewAngle(u16 view);
void AnmPendingSetAltViewAngle(u16 angle);  // tests
