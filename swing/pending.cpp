// Pending swing services (see pending.h). The mouse needs no calibration until the input
// layer and the calibration screen exist.
#include "swing/pending.h"

#include "swing/mouse.h"

u16 MouLoadCalibration() { return 0; }
u16 MouCalibrationScreen(u16 intro) {
  (void)intro;
  return 0;
}

namespace {
u16 anm_alt_view_shown = 0;
}  // namespace

u16 AnmIsAltViewShown() { return anm_alt_view_shown; }
void AnmPendingSetAltViewShown(u16 shown) { anm_alt_view_shown = shown; }
