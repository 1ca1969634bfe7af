// The moment of impact: the swing's club, power and angles turned into the ball's launch
// velocity and spin in world coordinates, and the two adjustments the swing applies after it.
// Velocities in m/s, spins in rad/s (a vector along the spin axis, as long as the spin rate),
// angles in radians, positions in 16.16 metres (y up); a heading is measured from -z toward +x.
#pragma once

#include "core/types.h"

// The ball's state: the launch the impact writes, the flight the integrator steps, the
// recording and playback cursors of the shot driver and the results of its evaluation.
struct BALL_STATE {
  u16 motion;     // BALL_MOTION: flags below 16 in motion, end states above
  u16 end_state;  // the end state the last evaluation found
  u16 in_play;    // 1 from the impact until the swing is reset or cancelled
  f64 velocity[3];
  f64 spin[3];
  f64 speed, spin_rate;
  f32 launch_heading;
  u32 launch_time;  // the screen's last update time at the impact
  // Positions, each with the ground height under it.
  i32 start[3], start_ground;
  i32 playback[3], playback_ground;
  i32 last_sample[4];  // x, y, z, ground, each rounded down to a multiple of 8
  i32 position[4];     // the simulated ball: x, y, z, ground
  i32 rest[3];         // y the ground height there
  u16 rest_lie, recorded_rest_lie;
  u16 lie;                  // the lie tracked during the flight
  u16 lip;                  // 1 when the ball changed heading in the cup
  f64 closest_pin_squared;  // square metres
  u16 near_pin_sample;      // 0xFFFF: none
  // The recording of the flight.
  u16 event_count, fired_event, sample_count, played_sample;
  u16 first_contact_sample, first_landing_sample;  // 32767: none
  i32 first_contact[3];
  u8 pending_kind, pending_value;  // the step's event, kind 255 none
  u16 landing_count, slow_steps;
  i32 landing[3];
  f64 carry;  // 16.16, start to the first landing
  f64 cup_heading;
  u16 bounce_result;
  i16 depth;  // recursion of the rest of a step
  // The evaluation.
  f64 shot_distance, hole_distance;  // yards
  u16 launch_direction, side_sector;
  f64 plug_hardness;
  i32 putt;
  f64 putt_difficulty, putt_score;
  i32 hint;  // -2 pending, -1 none, 0..2
  u16 recorded_hint;
  i8 outcome;
  u8 streak;  // 5..250, kept between shots
};
BALL_STATE* PhyGetBallState();

enum : u16 { PHY_NO_SAMPLE = 0xFFFF, PHY_NO_CONTACT = 32767 };
// The motion state: flags while the ball moves, end states from BALL_AT_REST up.
enum : u16 {
  BALL_CONTACT = 1,
  BALL_IN_CUP = 2,
  BALL_BOUNCED = 4,
  BALL_ON_OBJECT = 8,
  BALL_AT_REST = 16,
  BALL_IN_WATER = 32,
  BALL_OUT = 64,
  BALL_HOLED = 128,
  BALL_HALF_PLUGGED = 256,
  BALL_PLUGGED = 512,
  BALL_SHOT_DONE = 1024,
};
// The share of the computed side spin that remains, percent.
const u16 FudgeExtraSideSpin = 100;

// The game's services at the impact. Unset: nothing is told.
struct PHY_IMPACT_HOOKS {
  void (*ball_flight_event)(u16 lie, u16 event);  // the commentary's flight flags
  void (*set_shot_clock_offset)(u32 time);        // the launch time for the shot clock
};
void PhySetImpactHooks(const PHY_IMPACT_HOOKS* hooks);  // null: all unset
const PHY_IMPACT_HOOKS* PhyImpactHooks();

// The impact of a club (power: the fraction of its head speed; slice, fade and the launch
// direction as the swing gives them; left_handed 1 mirrors the launch across the line of play).
// The start position must have been set. Needs the club table.
void PhyClubBallImpact(i16 club, f64 power, f64 slice, f64 fade, f64 direction, u16 left_handed);
// The ball's speed, velocity and spin in the frame of the club face (ball along +z), and the
// per-shot resets of the recording.
void PhyImpactSpin(f64 speed, f64 face_angle, f64 face_elevation);
// Back spin x spin_factor and the launch elevation raised by elevation; the speed is kept.
void PhyAdjustLaunch(f64 spin_factor, f64 elevation);
// Speed, spin rate, velocity and spin vector x factor.
void PhyScaleLaunch(f64 factor);
f32 PhyGetLaunchHeading();

void PhyImpactResetModule();  // the state at process start: no shot, streak 128 (hooks kept)
