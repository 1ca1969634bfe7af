// Tests: how often the round flow's pending services were called since the reset (the
// commentary's round start and hole end events, the handicap updates and the ambient stops).
#pragma once

#include "core/types.h"

struct GAM_FLOW_PENDING_LOG {
  u32 round_starts, hole_end_events, handicap_updates, ambient_stops;
};
const GAM_FLOW_PENDING_LOG* GamFlowPendingLog();
void GamFlowPendingReset();  // tests: the log cleared
// The log the pending services count into.
GAM_FLOW_PENDING_LOG* GamFlowPendingTally();
