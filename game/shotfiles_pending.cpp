// Pending temporary shot files (see shotfiles_pending.h).
#include "game/shotfiles_pending.h"

namespace {
// While this is null SvrReadShotEntry answers kind 0 and status 0.
SVR_SHOT_ENTRY_READER svr_entry_reader = nullptr;
u16 svr_drop_back_steps = 0;
const u16 SVR_KIND_DROP_BACK = 5;  // the entry kind that keeps a step count
}  // namespace

// No file is written by the functions below, so there is none to delete.
void SvrDeleteTempFiles() {}
void SvrSetShotEntryReader(SVR_SHOT_ENTRY_READER reader) { svr_entry_reader = reader; }
u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind) {
  u16 steps = 0;
  *kind = 0;
  const u16 status = svr_entry_reader ? svr_entry_reader(slot, hole, entry, kind, &steps) : 0;
  // A failed read or another kind leaves the earlier step count in place.
  if (status == 0 && *kind == SVR_KIND_DROP_BACK) svr_drop_back_steps = steps;
  return status;
}
u16 SvrGetDropBackSteps() { return svr_drop_back_steps; }
// Clears both, so neither a reader nor its steps carry over into the next test.
void SvrPendingResetShotEntries() {
  svr_entry_reader = nullptr;
  svr_drop_back_steps = 0;
}
u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind) {
  (void)slot;
  (void)hole;
  (void)kind;
  // Reports success although nothing is stored, so callers go on as after a real append.
  return 0;
}
u16 SvrAppendDropBackEntry(u16 slot, u16 hole, u16 steps) {
  (void)slot;
  (void)hole;
  (void)steps;
  return 0;
}
u16 SvrRemoveLastShotEntry(u16 slot, u16 hole) {
  (void)slot;
  (void)hole;
  return 0;
}
