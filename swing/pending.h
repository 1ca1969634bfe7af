// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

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

// The collision solids of a hole: until they are built, the four object-list blocks the ground
// loader hands over (COLL and BMAP ".LST", COLL and BMAP ".HDN") are kept, the ones before
// them freed, and all four freed by SolFreeHole.
enum : u16 { SOL_LIST_BLOCKS = 4 };
void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden);
void SolFreeHole();
const MEMHANDLE* SolPendingLists();  // tests: the four blocks kept
void SolPendingReset();              // tests: none kept (the blocks are the memory's)

// The stance a club starts with on a ground code, written into the stance word (bit 15, chip
// mode, kept). Until the club weights exist: every field 0, but a tee height of 3 on the tee.
void MouDefaultStance(u16* stance, u8 club, u8 ground);

// The lie of the shot as the swing uses it: the club, the ground under the ball, the slopes,
// the stance and the ground-effect rows. Until the lie is worked out: the player's club on
// flat fairway, default stance, timing point MOU_PENDING_TC.
struct MOU_LIE {
  u16 club;
  u16 ground;
  f64 slope_across, slope_along;  // left/right and up/down angles, radians
  f64 slope_power;
  u16 chip_mode;
  f64 stance_tilt, stance_slice, stance_direction, stance_tee;  // radians
  f64 stance_power;
  f64 cw, cw2;      // reach blends: 1 and 0 for the 1 Wood, 0 and 1 for the putter
  f64 club_weight;  // 1.0 for the 1 Wood down to 0.33 for the putter
  f64 tc, gl;       // timing point, late loss for the skill level
  i16 power_row[15];
  i16 spin_row[4];
  f64 spin_step, turn_step;  // per follow-through step: spin factor and turn (degrees)
};
enum : u16 { MOU_GROUND_FAIRWAY = 1 };
const f64 MOU_PENDING_TC = 0.05;
void MouLieAndSlope(f64 aim_bearing);
MOU_LIE* MouGetLie();

// The launch and its effects. Until they exist the launch is only recorded, and the struck
// ball then counts as moving.
void MouImpactLaunch(f64 power, f64 slice, f64 fade, f64 direction, f64 timing);
void MouImpactEffects(f64 power, f64 timing);
// The ground's effects on the launch through the follow-through: none yet.
void MouFollowThroughEffects();
struct MOU_PENDING_LAUNCH {
  u32 launches, effects;
  f64 power, slice, fade, direction, timing;
};
const MOU_PENDING_LAUNCH* MouPendingLaunch();  // tests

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

void MouPendingReset();  // tests: nothing launched, no ball, fairway lie
