// The after-shot choices' test seam: what they call in the shot cycle and the round flow.
#pragma once

#include "core/types.h"

// What the after-shot choices call in the shot cycle and the round flow. Null entries (or a
// null table) are the real functions; tests give fakes.
struct GAM_AFTERSHOT_SERVICES {
  u16 (*next_shot)(u16 choose);
  u16 (*continue_play)();
  // The hole-out of the continue button, for a holed ball in play.
  void (*hole_out)(const i32 rest[3], u16 rest_lie);
  void (*penalise_out_of_play)();
  void (*finish_hole)();
  u16 (*go_back)();
  // A shot entry of this hole for the player's temporary shot file.
  u16 (*append_shot_entry)(u16 slot, u16 hole, u16 kind);
  // The drop; with test_only 1 only whether a drop point exists (0: none).
  u16 (*start_drop)(u16 from_ball, u16 test_only);
  u16 (*match_hole_result)(u16 hole, u16 final_flag);  // 0 open, 1 won, 2 halved, 3 lost
};
void GamSetAfterShotServices(const GAM_AFTERSHOT_SERVICES* services);
const GAM_AFTERSHOT_SERVICES* GamGetAfterShotServices();  // every entry callable
