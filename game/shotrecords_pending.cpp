// Pending saved shots (see shotrecords_pending.h).
#include "game/shotrecords_pending.h"

#include "core/error.h"

namespace {
// Refuses each saved shot until a loader is set, then passes both arguments through; a null loader
// brings the refusal back.
u16 (*shr_loader)(u16 feedback, u16 index) = nullptr;
}  // namespace

u16 ShrLoadSavedShot(u16 feedback, u16 index) {
  return shr_loader ? shr_loader(feedback, index) : u16{EC_SHOT_RELOAD};
}
void ShrPendingSetLoader(u16 (*loader)(u16 feedback, u16 index)) { shr_loader = loader; }
u16 ShrSaveShotToSaved() { return 0; }
