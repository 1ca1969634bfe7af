// The commentary engine's test seam: its own random generator and the weighted draw of a pick.
#pragma once

#include "core/types.h"

// The commentary's generator (seeded from the tick clock when the speech bank opens).
void CmtSetRandomSeed(u32 seed);
u32 CmtGetRandomState();
// One draw among the candidates not yet tried (tried[i] != 0), by weight: r uniform in
// 1..total from one step of the generator, which then steps once more; the first at which the
// running sum of weights reaches r, or count when none.
u16 CmtDrawCandidate(const i32* weights, const u8* tried, u16 count, u32 total);
