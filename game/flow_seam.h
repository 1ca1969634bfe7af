// The round flow's test seam: the shot cycle the flow drives.
#pragma once

#include "core/types.h"

// The shot cycle the flow drives: the next shot (0 when nobody is left on the hole) and the
// start of a hole. Null entries (or a null table) are the real functions; tests give fakes.
struct GAM_FLOW_SERVICES {
  u16 (*next_shot)(u16 mode);
  u16 (*start_hole)();
};
void GamSetFlowServices(const GAM_FLOW_SERVICES* services);
