// Pending commentary, until its derived variables and standings exist: they compute nothing.
#pragma once

#include "core/types.h"

// The derived variables worked out before each choice for a section.
void CmtComputeDerived(u16 section);
// The projected scores (mode 0 at hole start and before a shot, 4 at a stroke).
void CmtProjectScores(u16 mode);
// The standings worked out for the current player (mode 5 at a stroke).
void CmtUpdateStandings(u16 mode);
// The round averages of the last holes.
void CmtRoundAverages();
// A mulligan: the record's slots and standing entries back to the snapshot before the shot.
void CmtRestoreSnapshot(MEMHANDLE record);
