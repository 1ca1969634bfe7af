// The golfer's swing animation. So far its rebuild flag: set while the next load must read and
// build the frames again (at start, and when the golfer or the shirt colour changes).
#pragma once

#include "core/types.h"

void AnmSetRebuildFlag(u16 flag);
u16 AnmGetRebuildFlag();

void AnmResetModule();  // tests: the start state
