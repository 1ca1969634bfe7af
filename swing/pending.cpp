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
u16 flg_shown = 1;
}  // namespace

u16 FlgIsShown() { return flg_shown; }
void FlgPendingSetShown(u16 shown) { flg_shown = shown; }

u16 FlgWaveSpeed() { return 5; }
void FlgScaleFrame() {}
