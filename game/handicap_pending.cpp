/*
 * Only counts each request for handicap updates; no handicap changes.
 */
#include "game/handicap_pending.h"

#include "game/flow_pending.h"

void HcpStartRoundUpdates() { ++GamFlowPendingTally()->handicap_updates; }
