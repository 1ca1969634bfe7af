// The shot cycle's test seam: what the cycle hands on to other modules of the game floor.
#pragma once

#include "core/types.h"

// What the cycle hands on to other modules: the after-shot handlers that take a played shot, the
// panel command of the picture buttons and the handicap-strokes box (1 when it was shown). Null
// entries (or a null table) are the real functions; tests give recording fakes.
struct GAM_CYCLE_SERVICES {
  u16 (*show_shot_result)(i32 rest[3], u16 rest_lie);
  u16 (*replay_recorded_shot)(i32 rest[3], u16 rest_lie, u16 shot_type);
  void (*replay_after_drop)();
  i16 (*panel_command)(u16 window, u16 message);
  u16 (*show_handicap_box)();
};
void GamSetCycleServices(const GAM_CYCLE_SERVICES* services);
