// Pending playing statistics of the player profiles, until they exist.
#pragma once

#include "core/types.h"

// A shot's statistics: not kept yet.
void PlrRecordShotStats(const i32 rest[3], u16 rest_lie);
// The statistics at the end of a round: nothing changes yet (counted in the round flow's
// pending log).
void PlrRecordAllRoundStats();
