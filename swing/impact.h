// The moment of impact: the swing's club, power and angles turned into the ball's launch
// velocity and spin in world coordinates, and the two adjustments the swing applies after it.
// Velocities in m/s, spins in rad/s (a vector along the spin axis, as long as the spin rate),
// angles in radians, positions in 16.16 metres (y up); a heading is measured from -z toward +x.
#pragma once

#include "core/types.h"

// The ball's state for its flight: the launch the impact writes and the per-shot records it
// resets.
struct BALL_STATE {
  f64 velocity[3];
  f64 spin[3];
  f64 speed, spin_rate;
  f32 launch_heading;
  u32 launch_time;  // the screen's last update time at the impact
  // Positions, each with the ground height under it.
  i32 start[3], start_ground;
  i32 playback[3];
  i32 last_sample[3], last_sample_ground;
  i32 position[3], position_ground;
  u16 lie;  // the lie word during the flight
  u16 lip;  // 1 while the ball rides the cup's lip
  f64 closest_pin_squared;
  u16 near_pin_sample;  // 0xFFFF: none
  // The recording of the flight.
  u16 event_count, fired_event, sample_count, played_sample;
  u16 first_event_sample;                          // 0xFFFF: the end mark
  u16 first_contact_sample, first_landing_sample;  // 32767: none
  i32 first_contact[3];
  u16 motion;  // 0 in flight
  u16 landing_count, slow_steps;
  f64 carry;
};
BALL_STATE* PhyGetBallState();

enum : u16 { PHY_NO_SAMPLE = 0xFFFF, PHY_NO_CONTACT = 32767 };
// The share of the computed side spin that remains, percent.
const u16 FudgeExtraSideSpin = 100;

// The game's services at the impact. Unset: nothing is told.
struct PHY_IMPACT_HOOKS {
  void (*ball_flight_event)(u16 lie, u16 event);  // the commentary's flight flags
  void (*set_shot_clock_offset)(u32 time);        // the launch time for the shot clock
};
void PhySetImpactHooks(const PHY_IMPACT_HOOKS* hooks);  // null: all unset

// The impact of a club (power: the fraction of its head speed; slice, fade and the launch
// direction as the swing gives them; left_handed 0 mirrors the launch across the line of play).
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

void PhyImpactResetModule();  // tests: the state at process start (hooks kept)
