// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"

void PhyInitClubTable();
void ClbLoadGroundEffects();
void ClbStartup();
void WndSetActive(u16 active);
// 0 when a valid mouse calibration is stored, 1 when the calibration screen is needed.
u16 MouLoadCalibration();
u16 MouCalibrationScreen(u16 intro);
// The swing's mouse sample interval in ticks: 29826 (25 ms) until a swing measures it.
u32 MouGetSampleInterval();
