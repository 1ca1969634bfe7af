// Pending swing services (see pending.h). The mouse needs no calibration until the input
// layer and the calibration screen exist.
#include "swing/pending.h"

#include <cstring>

#include "core/memory.h"
#include "core/options.h"
#include "swing/clubs.h"
#include "swing/impact.h"

u16 MouLoadCalibration() { return 0; }
u16 MouCalibrationScreen(u16 intro) {
  (void)intro;
  return 0;
}

namespace {
MEMHANDLE sol_lists[SOL_LIST_BLOCKS];
}  // namespace

void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden) {
  SolFreeHole();
  sol_lists[0] = coll_list;
  sol_lists[1] = bmap_list;
  sol_lists[2] = coll_hidden;
  sol_lists[3] = bmap_hidden;
}

void SolFreeHole() {
  for (MEMHANDLE& block : sol_lists) MemFreeMemory(&block);
}

const MEMHANDLE* SolPendingLists() { return sol_lists; }

void SolPendingReset() {
  for (MEMHANDLE& block : sol_lists) block = 0;
}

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

// Pending services of the ball's flight.
i16 SolSegmentHitsObjects(const i32 start[3], i32 end[3], f64 spin[3], f64 velocity[3],
                          u32 unused) {
  (void)start;
  (void)end;
  (void)spin;
  (void)velocity;
  (void)unused;
  return 0;
}
