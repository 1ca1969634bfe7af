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

u16 MouCheckSampleFaults(const SWING_SAMPLE* sample) {
  (void)sample;
  return 0;
}

u16 MouChooseSwingTip(u16 force) {
  (void)force;
  return 0;
}

u16 MouGiveFeedback(u16 code) {
  if (MouLessonRuns()) MouLessons()->give_swing_feedback(code);
  return code;
}
