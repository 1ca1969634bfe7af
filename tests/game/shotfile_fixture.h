// Temporary shot files written by the program's own writers for the tests of their readers.
#pragma once

#include <vector>

#include "core/files.h"
#include "game/aftershot.h"
#include "game/shotfiles.h"
#include "swing/record.h"

struct SHOT_FILE_ENTRY {
  u16 kind;
  u16 steps;  // of a drop back
};

// The slot's temporary file afresh, holding these entries of the hole. A shot's record is the
// current player's with the swing as it stands, its sample interval made one a replay takes.
inline void WriteShotEntries(u16 slot, u16 hole, const std::vector<SHOT_FILE_ENTRY>& entries) {
  char path[32];
  SvrTempPath(slot, path, sizeof path);
  if (FilAccess(path, 4) == 0) FilDelete(path);
  if (MouHeaderGetU32(MOU_HDR_INTERVAL) < MOU_INTERVAL_MIN)
    MouHeaderSetU32(MOU_HDR_INTERVAL, MOU_INTERVAL_MIN);
  for (const SHOT_FILE_ENTRY& e : entries) {
    if (e.kind == SHT_DROPBACK)
      SvrAppendDropBackEntry(slot, hole, e.steps);
    else
      SvrAppendShotEntry(slot, hole, e.kind);
  }
}
