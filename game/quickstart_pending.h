// Pending quick start set-up, until it exists.
#pragma once

#include "core/types.h"

// The quick start's players: none (tests set them); the i-th player's file number, 0 past the
// count.
u16 QckGetPlayerCount();
u16 QckGetPlayerFileNumber(u16 i);
// Tests: the players the set-up holds, at most 64 numbers (count 0: none).
void QckPendingSetPlayers(u16 count, const u16* file_numbers);
