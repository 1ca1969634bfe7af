// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

void WndSetActive(u16 active);
// 0 when a valid mouse calibration is stored, 1 when the calibration screen is needed.
u16 MouLoadCalibration();
u16 MouCalibrationScreen(u16 intro);
// The putting scale of the feedback bar: the step in metres (feet with imperial units) and
// the bar's x of the notch for putts of 1 to 19 steps (0xFFFF beyond the putter's reach).
// Until club distances are loaded: the built-in tables, 2.0 m or 10 ft.
void ClbPuttScale(f32* step, u16 out[19]);
// Tests: the scale to give instead (null: the built-in tables again).
void ClbPendingSetPuttScale(const f32* step, const u16* positions);

// Whether the flag stands in the hole: until the flag exists, it does (tests may say not).
u16 FlgIsShown();
void FlgPendingSetShown(u16 shown);  // tests

// Wind: no wind yet; the state saved into the swing record is all zero.
void WndStepGusts(u16 mode);
void WndUpdateIndicator();
void WndSaveState(u8 out[28]);
void WndRestoreState(const u8 in[28]);

// Handling checks and tips: no fault, no tip.
u16 MouCheckSampleFaults(const SWING_SAMPLE* sample);
u16 MouChooseSwingTip(u16 force);
u16 MouGiveFeedback(u16 code);

// The flag: a fixed waving period of 5 steps, nothing to scale.
u16 FlgWaveSpeed();
void FlgScaleFrame();

// Pending services of the ball's flight, until their modules exist.
// The wind's gusts: no wind (out x and z 0); the generator state 0.
u32 WndStepGusts(i32 out[3], u32 mode);
