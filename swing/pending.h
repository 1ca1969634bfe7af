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

// The bounce of the ball off an object's surface, velocity and spin given in the frame whose
// +y is the surface normal. Until the flight's bounce exists: the normal component is reversed
// at half its speed and the spin halved; the tangential velocity is kept.
void PhyBounceOffObject(f64 velocity[3], f64 spin[3], u8 material);
// Whether the flag stands in the hole: until the flag exists, it does (tests may say not).
u16 FlgIsShown();
void FlgPendingSetShown(u16 shown);  // tests

// The ball of the shot. Until the shot driver exists: a start position, an in-play switch,
// and a ball that moves once launched (or its stored flight restarted) until reset.
void PhySetBallStart(const i32 position[3]);
void PhyResetBallToStart();
void PhySetInPlay(u16 flag);
u16 PhySimulateShot(u32 deadline);
u16 PhyIsBallMoving();
void PhyRestartPlayback();
struct PHY_PENDING_BALL {
  i32 start[3];
  u16 in_play, moving;
  u32 resets, steps, playbacks;
};
PHY_PENDING_BALL* PhyPendingBall();  // tests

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

void MouPendingReset();  // tests: no ball, every shot fact 0

// The facts of the shot in flight: 0 the shot's distance (yards), 1 the distance left to the
// hole (yards), 2 the launch direction (32768 a half turn). Until the shot driver exists: the
// values tests set, 0 for any other.
enum : u32 { PHY_PENDING_FACTS = 3 };
u16 PhyGetShotFact(u32 index);
void PhyPendingSetShotFact(u32 index, u16 value);
