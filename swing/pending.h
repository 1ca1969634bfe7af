// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

// Whether an alternative-view golfer sprite is shown: none yet (tests may say one is).
u16 AnmIsAltViewShown();
void AnmPendingSetAltViewShown(u16 shown);  // tests
