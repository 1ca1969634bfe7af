// The C runtime's random generator as the program knows it: results 0 to 32767 from a seed
// that starts at 1. Separate from the shared generator of the maths module, so what draws
// from it cannot disturb a replay.
#pragma once

#include "platform/types.h"

u16 PltRand();
void PltSrand(u32 seed);
void PltResetRand();  // seed 1
