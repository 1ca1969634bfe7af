// Pending swing services (see pending.h).
#include "swing/pending.h"

#include "swing/mouse.h"

namespace {
u16 flg_shown = 1;
}  // namespace

u16 FlgIsShown() { return flg_shown; }
void FlgPendingSetShown(u16 shown) { flg_shown = shown; }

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

u16 FlgWaveSpeed() { return 5; }
void FlgScaleFrame() {}
