/*
 * Computes the ball's launch from the club, power and swing angles and keeps it in phy_ball, the
 * one state PhyGetBallState hands out. PhyClubBallImpact finds the angles of the club face, resets
 * the positions, lets PhyImpactSpin write velocity and spin in the face's frame, and turns both to
 * the world heading. PhyAdjustLaunch and PhyScaleLaunch then rework those vectors in place, so
 * they need an impact before them, and the impact needs the start position.
 */
#include "swing/impact.h"

#include <cmath>
#include <cstring>

#include "core/maths.h"
#include "course/areas.h"
#include "course/ground.h"
#include "gfx/screen.h"
#include "swing/clubs.h"
#include "swing/shot.h"

namespace {
const f64 PHY_PI = 3.1415927;
// About 85.7 degrees: short of a right angle, so the cosines of both face angles stay above 0 in
// PhyImpactSpin.
const f64 PHY_FACE_LIMIT = PHY_PI / 2.1;
const f64 PHY_BALL_RADIUS = 0.0213, PHY_SPIN_DIVISOR = 1.461333333333;
const f64 PHY_NORMAL_FACTOR = 1.517341040462, PHY_LEVER = 0.00852;

// No shot under way; the streak at its middle.
const BALL_STATE phy_ball_start = [] {
  BALL_STATE b{};
  b.motion = BALL_SHOT_DONE;
  b.streak = 128;
  return b;
}();
BALL_STATE phy_ball = phy_ball_start;
PHY_IMPACT_HOOKS phy_hooks;

i16 PhyTrunc14(f64 value) { return static_cast<i16>(MthTruncToI32(value * 16384)); }

f64 PhyClamp(f64 v, f64 limit) { return v < -limit ? -limit : v > limit ? limit : v; }

// (a, b) turned by angle: a' = cos a - sin b, b' = sin a + cos b.
void PhyTurn(f64 angle, f64* a, f64* b) { MthRotateDouble(MthSin(angle), MthCos(angle), a, b); }

f64 PhyHeading() { return MthAtan2(phy_ball.velocity[0], -phy_ball.velocity[2]); }

f64 PhyLength(const f64 v[3]) { return MthSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void PhyCopy(i32 to[3], const i32 from[3]) { std::memcpy(to, from, 3 * sizeof(i32)); }

// Before each flight: no near pass of the pin, the lie in play on no ground yet, and every
// position at the start.
void PhyResetForFlight() {
  // A distance of 100 km, so that a real pass of the pin comes out nearer.
  phy_ball.closest_pin_squared = 1.0e10;
  phy_ball.near_pin_sample = PHY_NO_SAMPLE;
  phy_ball.lie = static_cast<u16>(LIE_IN_PLAY | GND_REGION << 8);
  if (phy_hooks.ball_flight_event) phy_hooks.ball_flight_event(phy_ball.lie, 0);
  phy_ball.lip = 0;
  PhyCopy(phy_ball.playback, phy_ball.start);
  PhyCopy(phy_ball.last_sample, phy_ball.start);
  PhyCopy(phy_ball.position, phy_ball.start);
  const i32 ground = TerGroundHeight(phy_ball.start);
  phy_ball.start_ground = phy_ball.last_sample[3] = phy_ball.position[3] = ground;
}
}  // namespace

BALL_STATE* PhyGetBallState() { return &phy_ball; }

void PhySetImpactHooks(const PHY_IMPACT_HOOKS* hooks) {
  phy_hooks = hooks ? *hooks : PHY_IMPACT_HOOKS{};
}

const PHY_IMPACT_HOOKS* PhyImpactHooks() { return &phy_hooks; }

void PhyClubBallImpact(i16 club, f64 power, f64 slice, f64 fade, f64 direction, u16 left_handed) {
  const CLUB_PHYSICS& c = PhyGetClub(static_cast<u8>(club));
  const CLUB_PHYSICS &wood = PhyGetClub(CLB_1W), &wedge = PhyGetClub(CLB_SW);
  // 0 for the sand wedge and 1 for the 1 wood; loft_ratio runs the other way. Neither is clamped.
  const f64 reach_ratio = (c.reach - wedge.reach) / (wood.reach - wedge.reach);
  const f64 loft_ratio = (c.loft - wood.loft) / (wedge.loft - wood.loft);
  const f64 turn = slice / 2 + fade;
  const i16 turn_sin = PhyTrunc14(MthSin(turn)), turn_cos = PhyTrunc14(MthCos(turn));
  const i16 plane_sin = PhyTrunc14(MthSin(c.plane_angle));
  const i16 plane_cos = PhyTrunc14(MthCos(c.plane_angle));
  // The face normal, looking along +z tilted up by the loft, turned about the swing plane's
  // axis.
  i32 x = 0, y = MthTruncToI32(MthSin(c.loft) * 65536), z = MthTruncToI32(MthCos(c.loft) * 65536);
  // Tilts the normal by the plane angle, turns it by slice / 2 + fade and tilts it back. The
  // swapped x and y undo the first tilt, so without a turn the normal is unchanged but for
  // rounding.
  MthRotatePoint14(plane_sin, plane_cos, &y, &x);
  MthRotatePoint14(turn_sin, turn_cos, &z, &x);
  MthRotatePoint14(plane_sin, plane_cos, &x, &y);
  const f64 face_angle = PhyClamp(MthAtan2(x, z) + slice / 2, PHY_FACE_LIMIT);
  const f64 face_elevation = PhyClamp(MthAsin(y / 65536.0), PHY_FACE_LIMIT);

  PhyResetForFlight();
  PhyImpactSpin(power * c.head_speed, face_angle, face_elevation);
  phy_ball.launch_time = ScrGetLastUpdateTime();
  if (phy_hooks.set_shot_clock_offset) phy_hooks.set_shot_clock_offset(phy_ball.launch_time);

  // For the 1 wood d comes to face_angle - slice, for the sand wedge to face_angle - slice / 2 +
  // fade / 2.
  const f64 offset = face_angle - slice * reach_ratio / 2 + fade * loft_ratio * 0.5;
  f64 d = offset - slice / 2;
  // A left-handed player's launch is the mirror of the same swing across the vertical plane
  // x = 0 (the spin being an axial vector, its other two components change sign).
  if (left_handed != 0) {
    phy_ball.velocity[0] = -phy_ball.velocity[0];
    phy_ball.spin[1] = -phy_ball.spin[1];
    phy_ball.spin[2] = -phy_ball.spin[2];
    d = -d;
  }
  // PhyImpactSpin sends the ball along +z while heading 0 is -z; the half turn bridges the two.
  // With direction + d = 0, (0, 0, 1) becomes (0, 0, -1).
  const f64 heading = PHY_PI + direction + d;
  PhyTurn(heading, &phy_ball.velocity[0], &phy_ball.velocity[2]);
  PhyTurn(heading, &phy_ball.spin[0], &phy_ball.spin[2]);
  phy_ball.launch_heading = static_cast<f32>(PhyHeading());
}

void PhyImpactSpin(f64 speed, f64 face_angle, f64 face_elevation) {
  const f64 a = MthCos(face_angle) * MthCos(face_elevation);
  // The sine of the angle between +z and the face normal, a being its cosine. It scales u and w so
  // that u * u + w * w = 1, which makes rate the length of the spin vector.
  const f64 s = MthSqrt(1 - a * a);
  const f64 u = MthSin(face_angle) / s, w = MthSin(face_elevation) * MthCos(face_angle) / s;
  // At speed 40 and s = 0.5 this is 1.2 / 1.4613 / 0.0213 * 20, about 771 rad/s, and vt about 6.57
  // m/s.
  const f64 rate = (1.3 - 0.4 * s * s) / PHY_SPIN_DIVISOR / PHY_BALL_RADIUS * speed * s;
  const f64 vn = PHY_NORMAL_FACTOR * speed * a, vt = PHY_LEVER * rate;
  const f64 se = MthSin(face_elevation), ce = MthCos(face_elevation);
  phy_ball.spin_rate = rate;
  phy_ball.speed = MthSqrt(vn * vn + vt * vt);
  phy_ball.velocity[0] = vt * u;
  phy_ball.velocity[1] = vn * se - vt * ce * w;
  phy_ball.velocity[2] = vn * ce + vt * se * w;
  phy_ball.spin[0] = rate * w;
  phy_ball.spin[1] = rate * ce * u;
  phy_ball.spin[2] = -rate * se * u;
  if (FudgeExtraSideSpin != 100) {
    phy_ball.spin[1] *= FudgeExtraSideSpin / 100.0;
    phy_ball.spin_rate = PhyLength(phy_ball.spin);
  }
  phy_ball.event_count = phy_ball.fired_event = 0;
  phy_ball.sample_count = phy_ball.played_sample = 0;
  PhyTrajectoryToRestore()->events[0].sample = PHY_NO_SAMPLE;  // the event list empty
  phy_ball.first_contact_sample = phy_ball.first_landing_sample = PHY_NO_CONTACT;
  PhyCopy(phy_ball.first_contact, phy_ball.start);
  phy_ball.motion = 0;
  phy_ball.landing_count = phy_ball.slow_steps = 0;
  phy_ball.carry = 0;
}

void PhyAdjustLaunch(f64 spin_factor, f64 elevation) {
  f64* v = phy_ball.velocity;
  f64* w = phy_ball.spin;
  // Taken once, since the way back needs the heading from before the turns. Turned by h the
  // velocity has no x part and runs along -z, so w[0] is the back spin alone, and the elevation
  // turns v[1] against v[2] without changing the speed.
  const f64 h = PhyHeading();
  PhyTurn(h, &w[2], &w[0]);
  PhyTurn(h, &v[2], &v[0]);
  w[0] *= spin_factor;
  phy_ball.spin_rate = PhyLength(w);
  PhyTurn(elevation, &v[1], &v[2]);
  PhyTurn(-h, &w[2], &w[0]);
  PhyTurn(-h, &v[2], &v[0]);
}

void PhyScaleLaunch(f64 factor) {
  // The two scalars are scaled with the vectors so that they go on matching their lengths.
  phy_ball.spin_rate *= factor;
  phy_ball.speed *= factor;
  for (u16 i = 0; i < 3; ++i) {
    phy_ball.velocity[i] *= factor;
    phy_ball.spin[i] *= factor;
  }
}

f32 PhyGetLaunchHeading() { return phy_ball.launch_heading; }

void PhyImpactResetModule() { phy_ball = phy_ball_start; }
