/*
 * Keeps one shared log that callers count into, read and zero between tests.
 */
#include "game/flow_pending.h"

namespace {
GAM_FLOW_PENDING_LOG flow_log;
}  // namespace

const GAM_FLOW_PENDING_LOG* GamFlowPendingLog() { return &flow_log; }
void GamFlowPendingReset() { flow_log = GAM_FLOW_PENDING_LOG{}; }
GAM_FLOW_PENDING_LOG* GamFlowPendingTally() { return &flow_log; }
