// Tests: how often the round flow's pending services were called since the reset (the
// handicap updates).
#pragma once

#include "core/types.h"

struct GAM_FLOW_PENDING_LOG {
  u32 handicap_updates;
};
const GAM_FLOW_PENDING_LOG* GamFlowPendingLog();
void GamFlowPendingReset();  // tests: the log cleared
// The log the pending services count into.
GAM_FLOW_PENDING_LOG* GamFlowPendingTally();
