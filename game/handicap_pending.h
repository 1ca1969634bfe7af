// Pending handicap updates, until they exist.
#pragma once

// The handicaps at the end of a round: nothing changes yet (counted in the round flow's
// pending log).
void HcpStartRoundUpdates();
