// The wind indicator's pictures: the keyed panel (flat in colour 28 inside its rim, under the
// speed and its unit) and the strip of 16 arrows, frame k pointing
// at the centre of the relative directions the indicator shows as frame k.
#pragma once

#include <vector>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

enum : u16 { DEMO_WIND_FRAMES = 16, DEMO_WIND_ARROW_SIZE = 26 };

DEMO_PICTURE DemoWindPanel();
std::vector<DEMO_PICTURE> DemoWindArrows();
// The relative direction (32768 a turn) at the centre of those the indicator maps to frame k.
f64 DemoWindFrameDirection(u16 frame);
