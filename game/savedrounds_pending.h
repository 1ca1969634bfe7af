// Pending saved rounds, until they exist.
#pragma once

#include "core/types.h"

// The saved-round index: none to free.
void SvrFreeRoundIndex();
// Loads a recorded round into the slot: 0 (there are no round files yet).
u16 SvrLoadRecordedRound(u16 round, u16 slot);
// The saved-round index is rescanned when next listed: nothing to rescan yet.
void SvrSetRescanNeeded();
