// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

// 0 when a valid mouse calibration is stored, 1 when the calibration screen is needed.
u16 MouLoadCalibration();
u16 MouCalibrationScreen(u16 intro);

// Whether the flag stands in the hole: until the flag exists, it does (tests may say not).
u16 FlgIsShown();
void FlgPendingSetShown(u16 shown);  // tests

// The flag: a fixed waving period of 5 steps, nothing to scale.
u16 FlgWaveSpeed();
void FlgScaleFrame();
