/*
 * Carries a ball through the hole: over the rim, against the wall, down to the floor or back out
 * onto the green. PhyCupStep works on the shared ball state, whose motion flags (in the circle,
 * rolling) and velocity last from one call to the next. It looks for an entry first, then for the
 * floor, then moves the ball in short sub-steps in a frame where the green is level. A touch in
 * the air goes through Rebound, which turns velocity and spin into the surface's frame and back.
 */
#include "swing/cup.h"

#include <algorithm>
#include <cmath>

#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/shot.h"

namespace {
// The inner radius and the rim add up to the radius (0.045 + 0.015 = 0.06): the rim is a quarter
// round centred at radius 0.06, 0.015 below the green.
const f64 CUP_RADIUS = 0.06, CUP_INNER = 0.045, CUP_RIM = 0.015, CUP_DEPTH = 0.15;
const f64 CUP_GRAVITY = 18.0, CUP_SUB_STEP = 0.001;
const u16 FACT_CARRY = 48, FACT_LANDING_MATERIAL = 36, FACT_LANDING_CLASS = 37;

// a' = a cos - b sin, b' = b cos + a sin.
void RotatePair(f64* a, f64* b, f64 angle) { MthRotateDouble(MthSin(angle), MthCos(angle), a, b); }

f64 Heading(const f64 v[3]) { return MthAtan2(v[0], v[2]); }

// A touch of the rim, the wall or the green: the normal component reversed times e.
void Rebound(BALL_STATE& b, const f64 n[3], f64 e, const i32 entry[3]) {
  f64* v = b.velocity;
  // The position is not corrected here, so a ball still inside the surface on the next sub-step
  // would otherwise be turned back into it.
  if (n[0] * v[0] + n[1] * v[1] + n[2] * v[2] > 0) return;  // already moving away
  PhyToNormalFrame(v, n);
  PhyToNormalFrame(b.spin, n);
  v[1] = -v[1] * e;
  PhyFromNormalFrame(v, n);
  PhyFromNormalFrame(b.spin, n);
  if (!PhyCountLanding(entry)) return;
  PhySetFact(FACT_CARRY, MthTruncToI32(b.carry * 1.0936133 / 65536));
  PhySetFact(FACT_LANDING_MATERIAL, 1);
  PhySetFact(FACT_LANDING_CLASS, 0);
  b.lie = static_cast<u16>((b.lie & 0xFF00) | 13);
}
}  // namespace

// Two rotations bring n onto the second axis, so v[1] becomes the component along it: with n = (1,
// 0, 0), v = (2, 0, 0) gives v[1] = 2. Only the angles of n count, so it need not have unit
// length.
void PhyToNormalFrame(f64 v[3], const f64 n[3]) {
  const f64 a = MthAtan2(n[0], n[1]);
  const f64 length = MthSqrt(n[0] * n[0] + n[1] * n[1]);
  RotatePair(&v[0], &v[1], a);
  RotatePair(&v[1], &v[2], -MthAtan2(n[2], length));
}

// Undoes PhyToNormalFrame for the same n: opposite angles in reverse order.
void PhyFromNormalFrame(f64 v[3], const f64 n[3]) {
  const f64 a = MthAtan2(n[0], n[1]);
  const f64 length = MthSqrt(n[0] * n[0] + n[1] * n[1]);
  RotatePair(&v[1], &v[2], MthAtan2(n[2], length));
  RotatePair(&v[0], &v[1], -a);
}

// Returns 0 with out untouched while the ball stays clear of the hole, else 1 with the new
// position in out and the height beneath it in out[3].
u16 PhyCupStep(const i32 position[4], i32 out[4], f64 dt) {
  MEM_ALLOCATION_OFF no_allocation;
  BALL_STATE& b = *PhyGetBallState();
  i32 pin16[3];
  CrsGetPinPosition(pin16);
  const f64 P[3] = {pin16[0] / 65536.0, pin16[1] / 65536.0, pin16[2] / 65536.0};
  f64 p[3] = {position[0] / 65536.0, position[1] / 65536.0, position[2] / 65536.0};
  f64* V = b.velocity;
  f64 d[3] = {P[0] - p[0], P[1] - p[1], P[2] - p[2]};
  const f64 d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (d2 < b.closest_pin_squared) {
    b.closest_pin_squared = d2;
    if (d2 < 100.0) b.near_pin_sample = b.sample_count;
  }
  if (!(b.motion & BALL_IN_CUP)) {
    if (d2 >= 4.0) return 0;
    const f64 r = MthSqrt(d[0] * d[0] + d[2] * d[2]);
    if (r < CUP_RADIUS) {
      b.motion |= BALL_IN_CUP;
    } else {
      const f64 h = std::max(MthSqrt(V[0] * V[0] + V[2] * V[2]), 0.0001);
      // The distance along the path to its point nearest the pin; disc is positive when the path
      // cuts the circle. From 0.1 away, straight in at speed 2, t = (0.1 - 0.06) / 2 = 0.02, and
      // the sub-steps get only the rest of dt.
      const f64 proj = d[0] * V[0] / h + d[2] * V[2] / h;
      const f64 disc = CUP_RADIUS * CUP_RADIUS - (r * r - proj * proj);
      if (disc > 0 && proj > 0) {
        const f64 t = (proj - MthSqrt(disc)) / h;
        if (t <= dt) {
          for (u16 i = 0; i < 3; ++i) p[i] += V[i] * t;
          dt -= t;
          b.motion |= BALL_IN_CUP;
        }
      }
    }
    if (!(b.motion & BALL_IN_CUP)) return 0;
    b.cup_heading = Heading(V);
  }
  // The sub-steps have no floor, so a ball that sank past it is caught here on the next call.
  if (p[1] < P[1] - CUP_DEPTH && V[1] < 0) {
    if (V[1] < -2.0) {
      V[1] *= -0.1;  // off the floor
    } else {
      b.motion = BALL_HOLED;
      if (std::abs(Heading(V) - b.cup_heading) > 0.785398175) b.lip = 1;
      out[0] = pin16[0];
      out[1] = out[3] = MthTruncToI32(pin16[1] - 9830.4);
      out[2] = pin16[2];
      b.pending_kind = 27;
      b.pending_value = 127;
      V[0] = V[1] = V[2] = 0;
      b.speed = 0;
      return 1;
    }
  }
  // The level frame: the green round the hole made flat.
  i32 sx = 0, sz = 0;
  TerGroundSlope(pin16, &sx, &sz);
  const f64 gx = -sx / 65536.0, gz = -sz / 65536.0;
  p[1] += (p[0] - P[0]) * gx + (p[2] - P[2]) * gz;
  V[1] += V[0] * gx + V[2] * gz;
  // Stays 0 when the entry uses up dt and no sub-step runs, so the check after the loop keeps the
  // ball in the cup.
  f64 r = 0;
  for (f64 left = dt; left >= 0.00001;) {
    const f64 step = std::min(CUP_SUB_STEP, left);
    left -= step;
    V[1] -= CUP_GRAVITY * step;
    for (u16 i = 0; i < 3; ++i) p[i] += V[i] * step;
    for (u16 i = 0; i < 3; ++i) d[i] = P[i] - p[i];
    r = MthSqrt(d[0] * d[0] + d[2] * d[2]);
    const f64 m[2] = {r > 0 ? d[0] / r : 0, r > 0 ? d[2] / r : 0};  // toward the axis
    const f64 dy = P[1] - p[1];                                     // depth below the green
    if (r > CUP_RADIUS && V[0] * d[0] + V[2] * d[2] < 0) {          // leaving the circle
      b.motion &= static_cast<u16>(~BALL_IN_CUP);
      if (b.motion & BALL_CONTACT) V[1] = 0;
      p[0] += V[0] * left;
      p[2] += V[2] * left;
      break;
    }
    if (!(b.motion & BALL_CONTACT)) {
      const f64 rim_gap =
          MthSqrt((r - CUP_RADIUS) * (r - CUP_RADIUS) + (dy - CUP_RIM) * (dy - CUP_RIM));
      // In the rim's corner the ball is free beyond 0.015 from the rim's centre: r = 0.047, dy =
      // 0.002 gives a gap of 0.018, free; r = 0.055, dy = 0.005 gives 0.011, a touch.
      const bool free =
          r < CUP_INNER || dy < 0 || (r <= CUP_RADIUS && dy <= CUP_RIM && rim_gap > CUP_RIM);
      if (free) continue;
      f64 n[3];
      f64 e = 0.4;
      if (r - CUP_INNER < CUP_RIM && dy < CUP_RIM) {  // the rim
        // Makes n point from the rim's centre to the ball.
        const f64 k = (CUP_RADIUS - r) / (r <= 0.00001 ? 1.0 : r);
        n[0] = d[0] * k;
        n[1] = CUP_RIM - dy;
        n[2] = d[2] * k;
        e = 0.2;
      } else if (r - CUP_INNER > dy) {  // the green
        n[0] = n[2] = 0;
        n[1] = 1;
      } else {  // the wall
        const f64 l = r < 0.001 ? 1.0 : r;
        n[0] = d[0] / l;
        n[1] = 0;
        n[2] = d[2] / l;
      }
      Rebound(b, n, e, position);
      continue;
    }
    // Rolling over the rim.
    if (r > CUP_RADIUS) continue;
    if (r <= CUP_INNER) {
      b.motion &= static_cast<u16>(~BALL_CONTACT);
      continue;
    }
    const f64 q = std::clamp((CUP_RADIUS - r) / CUP_RIM, 0.0, 1.0);
    const f64 theta = MthAsin(q);
    const f64 rim = P[1] - CUP_RIM * (1 - MthCos(theta));
    if (p[1] > rim) {
      b.motion &= static_cast<u16>(~BALL_CONTACT);
      continue;
    }
    // The fall that takes the ball from its height before this sub-step down to the rim, never
    // upward.
    V[1] = std::min((rim - (p[1] - V[1] * step)) / step, 0.0);
    p[1] = rim;
    // The slope's pull toward the axis, g sin cos: none at either end of the rim, greatest at 45
    // degrees.
    const f64 a = CUP_GRAVITY * step * MthSin(2 * theta) / 2;
    V[0] += m[0] * a;
    V[2] += m[1] * a;
    V[0] -= V[0] * 0.00001;
    V[2] -= V[2] * 0.00001;
  }
  if ((b.motion & BALL_IN_CUP) && r > CUP_RADIUS && V[0] * d[0] + V[2] * d[2] < 0)
    b.motion &= static_cast<u16>(~BALL_IN_CUP);
  // Back to the sloping green, with the same gx and gz as on the way in.
  p[1] -= (p[0] - P[0]) * gx + (p[2] - P[2]) * gz;
  V[1] -= V[0] * gx + V[2] * gz;
  b.speed = MthSqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  for (u16 i = 0; i < 3; ++i) out[i] = MthTruncToI32(p[i] * 65536);
  if (b.motion & BALL_IN_CUP) {
    out[3] = MthTruncToI32(pin16[1] - 9830.4);
  } else {
    if (std::abs(Heading(V) - b.cup_heading) > 0.5235987833333333) b.lip = 1;
    out[3] = TerGroundHeight(out);
    out[1] = std::max(out[1], out[3]);
  }
  return 1;
}
