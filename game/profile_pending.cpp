/*
 * Shot statistics are dropped; a round's end only raises a tally.
 */
#include "game/profile_pending.h"

#include "game/flow_pending.h"

void PlrRecordShotStats(const i32 rest[3], u16 rest_lie) {
  (void)rest;
  (void)rest_lie;
}
void PlrRecordAllRoundStats() { ++GamFlowPendingTally()->round_stats; }
