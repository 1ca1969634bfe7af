// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

// Whether the flag stands in the hole: until the flag exists, it does (tests may say not).
u16 FlgIsShown();
void FlgPendingSetShown(u16 shown);  // tests

// The flag: a fixed waving period of 5 steps, nothing to scale.
u16 FlgWaveSpeed();
void FlgScaleFrame();
