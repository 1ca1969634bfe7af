// Pending temporary shot files, until they exist.
#pragma once

#include "core/types.h"

// The temporary shot files of an earlier run: none to delete.
void SvrDeleteTempFiles();
// The shot entries of the temporary shot files: there are none, so a read answers kind 0 (a
// swing) with status 0 and no drop-back steps. Tests give a reader that stands in for the file.
typedef u16 (*SVR_SHOT_ENTRY_READER)(u16 slot, u16 hole, u16 entry, u16* kind, u16* steps);
void SvrSetShotEntryReader(SVR_SHOT_ENTRY_READER reader);  // null: no entries
u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind);
u16 SvrGetDropBackSteps();          // of the last drop-back entry read
void SvrPendingResetShotEntries();  // tests: no reader, no steps
// A shot entry of the player's temporary shot file, a drop-back entry with its step count, and
// the removal of the hole's last entry: none is written or removed; 0.
u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind);
u16 SvrAppendDropBackEntry(u16 slot, u16 hole, u16 steps);
u16 SvrRemoveLastShotEntry(u16 slot, u16 hole);
