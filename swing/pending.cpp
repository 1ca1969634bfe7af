// Pending swing services (see pending.h). The mouse needs no calibration until the input
// layer and the calibration screen exist.
#include "swing/pending.h"

void PhyInitClubTable() {}
void ClbLoadGroundEffects() {}
void ClbStartup() {}
void WndSetActive(u16 active) { (void)active; }
u16 MouLoadCalibration() { return 0; }
u16 MouCalibrationScreen(u16 intro) {
  (void)intro;
  return 0;
}
u32 MouGetSampleInterval() { return 29826; }
