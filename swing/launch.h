// Impact and launch: the swing's power, curve, direction and timing turned into the ball's
// launch through the overswing, the club's speed factor, the lie's slope and stance, the
// ground's effects and the duff rule; the strike's sound, divot or splash; and the ground's
// hold on the launch while the swing button stays down after the ball.
#pragma once

#include "core/types.h"

// What the launch keeps for the follow-through and for the lesson measures.
struct MOU_LAUNCH {
  u16 pitch;        // chip mode released before the ball
  f64 late_factor;  // the late ground loss applied so far, 1 for none
  f64 early_edge, late_edge;
  f64 timing_error;  // tc - T
  f64 curve;         // fade + slice after the lie's effects
  f64 power;         // the impact power
  f64 launch_angle;  // radians, the elevation change handed to the impact's adjustment
  f64 spin;          // percent of the impact's back spin
  i32 steps;         // follow-through spin steps taken
};
const MOU_LAUNCH* MouGetLaunch();

// Computes and applies the launch of the swing's lie and club (MouLieAndSlope first).
void MouImpactLaunch(f64 power, f64 slice, f64 fade, f64 direction, f64 timing);
// The strike's sound, and its divot or splash, by the lie's ground.
void MouImpactEffects(f64 power, f64 timing);
// One downswing sample of the follow-through while the release is not decided: the late
// ground loss and the spin steps, for a struck ball and any club but the putter.
void MouFollowThroughEffects();
// The first pair whose successor's input is at least x (the last pair at most), interpolated
// to x in 16-bit arithmetic; pairs are {input, output}.
i16 MouInterpolatePairs(const i16 pairs[][2], u16 count, i16 x);
// The overswing's power curve of a skill level (x 10000 both ways) and its pair count.
const i16 (*MouOverswingCurve(u16 skill, u16* count))[2];

// Who plays the strike's sound (tests record it). Null: the sound layer.
void MouSetEffectPlayer(i32 (*play)(u32 sfx, i32 pan, i32 volume, i32 handle));

void MouLaunchResetModule();  // tests: the state at process start (the player kept)
