// What the commentary works out of a player's record before each choice and at each stroke:
// the projected scores of the hole, the small codes the scripts test, the standings against
// the field and the nearest rival, the round averages and the positions, and the snapshot
// before a shot that a mulligan puts back. Slot arithmetic wraps in 32 bits; divisions
// truncate.
#pragma once

#include "core/types.h"

// cmp (x, y): 0 when equal, -1 when x > y, 1 when x < y.
i32 CmtCompare(i32 x, i32 y);

// The derived variables before a choice of the section, on the engine's working copy of the
// current player's record; a follow-on's choice leaves out what counts once per ask (the
// snapshot, the count of asks of the same section and the result's bookkeeping).
void CmtComputeDerived(u16 section, u16 follow_on);

// The same computations on a player's record (at a hole start, before a shot, at a stroke).
// Projected scores: mode 0 before a shot and at a hole start, 4 at a stroke.
void CmtProjectScores(MEMHANDLE record, u16 mode);
// The standings of the player (mode 5 at a stroke).
void CmtUpdateStandings(MEMHANDLE record, u16 mode);
// The round averages, once a hole, when every player has holed out.
void CmtRoundAverages(MEMHANDLE record);
// A mulligan: the record's slots 121-272 and its standing entries back to the snapshot taken
// before the shot, slot 173 given the replaced shot's class.
void CmtRestoreSnapshot(MEMHANDLE record);

// The ranking order of the list (indexes, best first) as last worked out; its length.
u16 CmtRankingOrder(const u16** order);

// A new round: no round averages worked out yet, no snapshot.
void CmtDerivedStartRound();
void CmtDerivedResetModule();
