// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"

void ClbLoadGroundEffects();
void ClbStartup();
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

// The bounce of the ball off an object's surface, velocity and spin given in the frame whose
// +y is the surface normal. Until the flight's bounce exists: the normal component is reversed
// at half its speed and the spin halved; the tangential velocity is kept.
void PhyBounceOffObject(f64 velocity[3], f64 spin[3], u8 material);
// Whether the flag stands in the hole: until the flag exists, it does (tests may say not).
u16 FlgIsShown();
void FlgPendingSetShown(u16 shown);  // tests
