/*
 * Moves the ball through one time step at a time, from the air through bounces and rolling to
 * rest. A step extrapolates the position, lets the cup, the ground contact or a landing correct
 * it, then applies air forces, object hits and the stopping rule, and runs itself again for the
 * time left after a landing. Velocity, spin, motion flags and the pending sound live in the shared
 * BALL_STATE, while the position travels through the arguments as 16.16 metres with the ground
 * height as its fourth value. Bounces leave their motion flags in bounce_result, and the callers
 * here copy them into motion.
 */
#include "swing/flight.h"

#include <algorithm>
#include <cstring>

#include "core/maths.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/solids.h"
#include "swing/cup.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/objecthits.h"
#include "swing/shot.h"
#include "swing/wind.h"

namespace {
// G is gravity in m/s2 and R the ball's radius in metres, so a spin times R is a surface speed in
// m/s.
const f64 G = 9.80665, R = 0.0213, AIR = 0.0187;
const u8 MAT_LGT_ROUGH = 5, MAT_MED_ROUGH = 6, MAT_HVY_ROUGH = 7, MAT_SAND = 8, MAT_PATH = 9;
const u8 MAT_OBJ_FOLIAGE = 13, MAT_OBJ_WOOD = 14, MAT_OBJ_WATER = 15, MAT_OBJ_METAL = 16,
         MAT_OBJ_STONE = 17, MAT_OBJ_PLASTIC = 18;
const u16 GND_WATER = 18, GND_STOP_AREA = 21;
const u16 FACT_CARRY = 48, FACT_LANDING_MATERIAL = 36, FACT_LANDING_CLASS = 37;

// Entries are thousandths, looked up by material modulo PHY_MATERIALS: a restitution of 300 means
// 0.3.
PHY_RESPONSE_TABLES phy_tables;

f64 Length3(const f64 v[3]) { return MthSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Each coordinate is widened before the subtraction, so distant points cannot overflow an i32. The
// result stays in 16.16.
f64 Distance16(const i32 a[3], const i32 b[3]) {
  const f64 dx = static_cast<f64>(a[0]) - b[0], dy = static_cast<f64>(a[1]) - b[1],
            dz = static_cast<f64>(a[2]) - b[2];
  return MthSqrt(dx * dx + dy * dy + dz * dz);
}

i32 Sign(f64 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A lie packs the ground code in bits 8 to 14 above the material in the low byte: 0x1205 is ground
// 18 with material 5.
u16 GroundCode(u16 lie) { return static_cast<u16>(lie >> 8 & 0x7F); }

u8 Strength(f64 change, i32 low, i32 high) {
  return static_cast<u8>(std::clamp(MthTruncToI32(change), low, high));
}

// Velocity, speed, spin and spin rate multiplied by a drag factor.
void ScaleMotion(BALL_STATE& b, f64 factor) {
  for (u16 i = 0; i < 3; ++i) {
    b.velocity[i] *= factor;
    b.spin[i] *= factor;
  }
  b.speed *= factor;
  b.spin_rate *= factor;
}

// There is one pending slot, so a later event in the same step replaces an earlier one, even when
// its kind is PHY_NO_EVENT.
void SetEvent(BALL_STATE& b, u8 kind, u8 value) {
  b.pending_kind = kind;
  b.pending_value = value;
}

// Water and stop areas: the ball stops with a splash (kind 33 only for a landing above
// 3 m/s).
bool StopsInWater(BALL_STATE& b, u16 lie, bool landing) {
  const u16 code = GroundCode(lie);
  if (code != GND_WATER && code != GND_STOP_AREA) return false;
  SetEvent(b, landing && b.speed > 3.0 ? 33 : 34, Strength(b.speed * 10, 20, 127));
  b.motion = BALL_AT_REST;
  return true;
}

// The sound of a bounce on the ground or of an object's hit, by strength.
u8 ImpactKind(i32 strength, i32 loud, i32 medium, i32 soft) {
  return strength > loud ? 9 : strength > medium ? 10 : strength > soft ? 11 : PHY_NO_EVENT;
}

void ObjectEvent(BALL_STATE& b, u8 material, i32 strength) {
  const u8 value = static_cast<u8>(std::clamp(strength, 10, 127));
  u8 kind = PHY_NO_EVENT;
  switch (material) {
    case MAT_OBJ_FOLIAGE: kind = strength > 100 ? 31 : strength > 50 ? 32 : PHY_NO_EVENT; break;
    case MAT_OBJ_WOOD: kind = 35; break;
    // Water ends the ball's motion and has a higher minimum strength, so it sets its own event and
    // skips the common one below.
    case MAT_OBJ_WATER:
      SetEvent(b, 33, static_cast<u8>(std::clamp(strength, 20, 127)));
      b.motion = BALL_AT_REST | BALL_IN_WATER;
      return;
    case MAT_OBJ_METAL: kind = 28; break;
    case MAT_OBJ_STONE: kind = 29; break;
    case MAT_OBJ_PLASTIC: kind = 30; break;
    default: kind = ImpactKind(strength, 100, 60, 30); break;
  }
  SetEvent(b, kind, value);
}

// The solid objects on the way from p to q: a hit moves q to the contact and rebounds the
// ball.
void HitObjects(BALL_STATE& b, const i32 p[4], i32 q[4], u32 deadline) {
  // The object test works on copies so that the change of velocity can be measured afterwards; a
  // change of 5 m/s gives strength 50.
  f64 spin[3], velocity[3];
  std::memcpy(spin, b.spin, sizeof spin);
  std::memcpy(velocity, b.velocity, sizeof velocity);
  const i16 material = SolSegmentHitsObjects(p, q, spin, velocity, deadline);
  if (material == 0) {
    b.motion &= static_cast<u16>(~BALL_ON_OBJECT);
    return;
  }
  const f64 change[3] = {velocity[0] - b.velocity[0], velocity[1] - b.velocity[1],
                         velocity[2] - b.velocity[2]};
  const i32 strength = MthTruncToI32(Length3(change) * 10);
  i32 pin[3];
  CrsGetPinPosition(pin);
  const f64 d = Distance16(q, pin) / 65536;
  // Squared metres are compared, so 100.0 stands for 10 m from the pin.
  if (d * d < b.closest_pin_squared) {
    b.closest_pin_squared = d * d;
    if (d * d < 100.0) b.near_pin_sample = b.sample_count;
  }
  // Foliage changes velocity and spin but leaves the motion flags as they were.
  if (material != MAT_OBJ_FOLIAGE) b.motion = b.bounce_result;
  std::memcpy(b.velocity, velocity, sizeof velocity);
  std::memcpy(b.spin, spin, sizeof spin);
  b.speed = Length3(b.velocity);
  b.spin_rate = Length3(b.spin);
  // The hit may have moved q, so its ground height is read again before the landing is counted. If
  // an object is the first thing touched, the carry fact becomes -100 instead of a distance.
  q[3] = TerGroundHeight(q);
  if (PhyCountLanding(q)) PhySetFact(FACT_CARRY, -100);
  ObjectEvent(b, static_cast<u8>(material), strength);
}

// Rolling and sliding on the ground from p toward q (q.y at or below g): false when the step
// ends here. A contact hard enough to be an impact leaves contact for a bounce.
bool GroundContact(BALL_STATE& b, const i32 p[4], i32 q[4], i32 g, f64 dt, u32 deadline,
                   u16* step_lie) {
  i32 sx = 0, sz = 0;
  TerGroundSlope(p, &sx, &sz);
  const u16 lie = TerLieAtTracked(p, &b.lie, deadline);
  *step_lie = lie;
  PhyTellFlightEvent(lie, 2);
  const u8 material = static_cast<u8>(lie & 0xFF);
  TerRandomLieOffset(material, &sx, &sz);
  if (GroundCode(lie) == GND_FLIGHT_END) {
    b.motion = BALL_OUT;
    return false;
  }
  if (StopsInWater(b, lie, false)) return false;
  f64* v = b.velocity;
  f64* w = b.spin;
  const f64 mu = phy_tables.rolling[material % PHY_MATERIALS] / 1000.0;
  // The slopes are 16.16 rises per metre and the normal leans downhill: sx = 65536 with sz = 0
  // gives (-0.707, 0.707, 0).
  const f64 nl = MthSqrt(static_cast<f64>(sx) * sx + 65536.0 * 65536.0 + static_cast<f64>(sz) * sz);
  const f64 n[3] = {-sx / nl, 65536 / nl, -sz / nl};
  const f64 depth = static_cast<f64>(g) - q[1];
  const f64 vy_share = b.speed == 0 ? 0 : v[1] / b.speed;
  // The push along the ground's reaction that lifts the ball by depth, turned below into the
  // acceleration that does it within one step, plus gravity.
  const f64 k = depth / (n[1] - mu * vy_share);
  f64 a = k / (dt * dt * 65536) + G;
  // Compares the height the speed could climb with the depth: at 1 m/s that is 0.051 m, so a ball
  // deeper than this loses its velocity and half its spin. Clearing a also keeps the case from
  // counting as an impact.
  if (b.speed * b.speed * 65536 / (2 * G * depth) < 1.0) {  // too slow to climb out
    v[0] = v[1] = v[2] = 0;
    for (u16 i = 0; i < 3; ++i) w[i] /= 2;
    a = 0;
  }
  // More than ten times gravity counts as an impact. On level ground with no friction and dt =
  // 0.01 the limit is a depth of about 578 units, or 9 mm. Velocity and q are still unchanged
  // here, so the caller can treat the step as a landing.
  if (a / G / n[1] > 10.0) {
    b.motion &= static_cast<u16>(~BALL_CONTACT);
    return true;
  }
  f64 ax, ay, az;
  if (b.speed != 0) {
    ax = (n[0] - mu * v[0] / b.speed) * a;
    ay = (n[1] - mu * v[1] / b.speed) * a - G;
    az = (n[2] - mu * v[2] / b.speed) * a;
  } else {
    ax = a * n[0];
    ay = a * n[1] - G;
    az = a * n[2];
  }
  v[0] += ax * dt;
  v[2] += az * dt;
  // The vertical speed gains what makes up the depth in one step, less gravity.
  v[1] += depth / (65536 * dt) - G * dt;
  const u16 drag = PhyGrassDrag(material, 1);
  // Heavy rough at 5 m/s keeps 1 - 0.04 x 5 = 0.8 of the motion. The floor of 0.1 stops a fast
  // ball from being reversed.
  if (drag) ScaleMotion(b, std::max(1 - drag / 1000.0 * b.speed, 0.1));
  const f64 support = std::max(G + ay, 0.0);
  // The slip of the ball's lowest point over the ground, 0 in pure rolling. Friction, capped by
  // the support, takes it from the velocity and feeds it into the spin, so the two approach
  // rolling.
  f64 ux = v[0] - w[2] * R, uz = v[2] + w[0] * R;
  const f64 limit = mu * support * 0.5, ul = MthSqrt(ux * ux + uz * uz);
  if (limit < ul) {
    ux *= limit / ul;
    uz *= limit / ul;
  }
  v[0] -= ux * dt;
  v[2] -= uz * dt;
  w[0] += -2 * uz / R * dt;
  w[2] += 2 * ux / R * dt;
  b.speed = Length3(v);
  b.spin_rate = Length3(w);
  q[1] = g;
  return true;
}

// Turns the pairs (a, b) of velocity and spin: a' = c a - s b, b' = s a + c b.
void TurnPairs(BALL_STATE& b, u16 i, u16 j, f64 s, f64 c) {
  for (f64* v : {b.velocity, b.spin}) {
    const f64 x = v[i], y = v[j];
    v[i] = c * x - s * y;
    v[j] = s * x + c * y;
  }
}

// The landing at the hit: false when the step ends here.
bool Landing(BALL_STATE& b, const i32 hit[4], i32 q[4], f64 dt, u32 deadline, u16* step_lie) {
  const u16 lie = TerLieAtTracked(hit, &b.lie, deadline);
  *step_lie = lie;
  const u8 material = static_cast<u8>(lie & 0xFF);
  // The first landing records the carry in whole yards, 200 m giving 218. The lie must be
  // classified before b.lie is overwritten on the next line.
  if (PhyCountLanding(hit)) {
    PhySetFact(FACT_CARRY, MthTruncToI32(b.carry * 1.0936133 / 65536));
    PhySetFact(FACT_LANDING_MATERIAL, material);
    PhySetFact(FACT_LANDING_CLASS, PhyClassifyLie(b.lie));
    if (material != MAT_GREEN) b.lie = static_cast<u16>(LIE_IN_PLAY | GND_REGION << 8);
  } else {
    PhyTellFlightEvent(lie, 2);
  }
  if (StopsInWater(b, lie, true)) return false;
  i32 sx = 0, sz = 0;
  TerGroundGradient(hit, &sx, &sz);
  TerRandomLieOffset(material, &sx, &sz);
  const f64 gx = sx / 65536.0, gz = sz / 65536.0;
  // Two turns, first for the x slope and then for the z slope, bring the normal onto +y. On a 45
  // degree rise along x, a fall of (0, -10, 0) becomes (-7.07, -7.07, 0). After the bounce they
  // are undone in reverse order with the sines negated.
  const f64 c1 = 1 / MthSqrt(1 + gx * gx), s1 = gx * c1;
  const f64 c2 = MthSqrt(1 + gx * gx) / MthSqrt(1 + gx * gx + gz * gz);
  const f64 s2 = gz / MthSqrt(1 + gx * gx + gz * gz);
  TurnPairs(b, 1, 0, s1, c1);  // y is now the ground normal
  TurnPairs(b, 1, 2, s2, c2);
  PhyBounce(b.velocity, b.spin, material, 0, dt);
  b.motion = b.bounce_result;
  TurnPairs(b, 1, 2, -s2, c2);
  TurnPairs(b, 1, 0, -s1, c1);
  b.speed = Length3(b.velocity);
  b.spin_rate = Length3(b.spin);
  // The step ends at the contact point; PhyFlightStep runs the remaining time from there.
  std::memcpy(q, hit, 4 * sizeof(i32));
  return true;
}

// Drag, lift and gravity through the air, and the grass's drag just above the ground.
void Aerodynamics(BALL_STATE& b, const i32 q[4], i32 g, const f64 wind[2], f64 dt, u32 deadline) {
  f64* v = b.velocity;
  f64* w = b.spin;
  const f64 decay = MthExp(-0.06 * dt);
  // Forces depend on the motion relative to the air; the wind arrives in 16.16 and is scaled to
  // m/s.
  const f64 vr[3] = {v[0] - wind[0] / 65536, v[1], v[2] - wind[1] / 65536};
  const f64 vrl = Length3(vr);
  const f64 k = vrl * AIR * dt;
  // Surface speed over air speed: 300 rad/s at 60 m/s gives 0.107, hence a drag factor of 0.257
  // and a lift factor of 0.181.
  const f64 spin_ratio = vrl == 0 ? 0 : b.spin_rate * R / vrl;
  const f64 cd = 0.227 + 0.278 * spin_ratio;
  const f64 cl = (0.58 - 0.24 * spin_ratio) * MthSqrt(spin_ratio);
  b.spin_rate *= decay;
  for (u16 i = 0; i < 3; ++i) w[i] *= decay;
  // The cross product below already contains the length of the spin, so the lift is divided by it;
  // a ball without spin gets none.
  const f64 drag = cd * k, lift = b.spin_rate == 0 ? 0 : k * cl / b.spin_rate;
  const f64 cross[3] = {vr[1] * w[2] - vr[2] * w[1], vr[2] * w[0] - vr[0] * w[2],
                        vr[0] * w[1] - vr[1] * w[0]};
  for (u16 i = 0; i < 3; ++i) v[i] -= drag * vr[i] - lift * cross[i];
  v[1] -= G * dt;
  b.speed = Length3(v);
  // 3277 units are 0.05 m; higher than that the grass has no effect.
  if (q[1] - g >= 3277) return;
  const u8 material = TerMaterialAt(q, deadline);
  const u16 value = PhyGrassDrag(material, 0);
  if (value && q[1] - g < 3277)
    ScaleMotion(b, std::max(1 - value / 1000.0 * b.speed * 40 * dt, 0.1));
}

// The stopping rule: the 12th slow step in a row in contact rests the ball.
bool ComesToRest(BALL_STATE& b, f64 vx0, f64 vz0) {
  // Steps out of contact neither add to the slow count nor clear it.
  if (!(b.motion & (BALL_CONTACT | BALL_ON_OBJECT))) return false;
  const f64* v = b.velocity;
  const bool slow =
      std::abs(v[0]) + std::abs(v[1]) + std::abs(v[2]) < 0.8 ||
      (b.speed < 0.8 && (b.speed < 0.2 || Sign(v[0]) != Sign(vx0) || Sign(v[2]) != Sign(vz0)));
  if (!slow) {
    b.slow_steps = 0;
    return false;
  }
  // The old count is compared, so counts 0 to 10 let the ball go on and the next slow step, the
  // twelfth, stops it.
  if (b.slow_steps++ > 10) {
    b.motion = BALL_AT_REST;
    return true;
  }
  return false;
}

void Advance(const i32 p[4], i32 q[4], f64 s) {
  const BALL_STATE& b = *PhyGetBallState();
  for (u16 i = 0; i < 3; ++i) q[i] = p[i] + MthTruncToI32(b.velocity[i] * s);
  q[3] = TerGroundHeight(q);
}
}  // namespace

PHY_RESPONSE_TABLES* PhyResponseTables() { return &phy_tables; }

void PhyFlightResetModule() { phy_tables = PHY_RESPONSE_TABLES{}; }

u16 PhyCountLanding(const i32 point[3]) {
  BALL_STATE& b = *PhyGetBallState();
  // Later touches still raise the count but leave the first landing's sample, point and carry
  // alone. The carry is a straight line from the start, height difference included.
  if (b.landing_count++ != 0) return 0;
  b.first_landing_sample = b.sample_count;
  std::memcpy(b.landing, point, sizeof b.landing);
  b.carry = MthTruncToI32(Distance16(point, b.start));
  return 1;
}

u16 PhyGrassDrag(u8 material, u16 in_contact) {
  switch (material) {
    case MAT_LGT_ROUGH: return 10;
    case MAT_MED_ROUGH: return 20;
    case MAT_HVY_ROUGH: return 40;
    case MAT_SAND: return in_contact ? 50 : 0;
    default: return 0;
  }
}

void PhyClampRunaway() {
  BALL_STATE& b = *PhyGetBallState();
  bool runaway = b.speed >= 999.0 || b.spin_rate >= 9999.0;
  for (u16 i = 0; i < 3; ++i) runaway = runaway || b.velocity[i] >= 999.0 || b.spin[i] >= 9999.0;
  if (!runaway) return;
  for (u16 i = 0; i < 3; ++i) b.velocity[i] = b.spin[i] = 0;
  b.speed = b.spin_rate = 0;
}

// Reads the start from p and writes the end back, except when the ball comes to rest or a contact
// or landing ends the step: those paths return early and p keeps its old value. The recursive call
// passes the fraction already covered as done.
void PhyFlightStep(i32 p[4], u32 deadline, f64 dt, f64 done) {
  BALL_STATE& b = *PhyGetBallState();
  PhyClampRunaway();
  const f64 vx0 = b.velocity[0], vz0 = b.velocity[2];
  u16 step_lie = static_cast<u16>(LIE_IN_PLAY | GND_REGION << 8);
  f64 t = 1.0, s = 65536 * dt;
  b.pending_kind = PHY_NO_EVENT;
  i32 gust[3] = {0, 0, 0};
  WndStepGusts(gust, 0);
  f64 wind[2] = {static_cast<f64>(gust[0]), static_cast<f64>(gust[2])};
  if (p[1] - p[3] < 655360) {  // the wind in full only from 10 m above the ground
    // The wind fades linearly toward the ground: at 2.5 m a quarter of it acts.
    const f64 share = (static_cast<f64>(p[1]) - p[3]) / 655360;
    wind[0] *= share;
    wind[1] *= share;
  }
  i32 q[4];
  i32 g = 0;
  bool aero = false;
  if (b.motion & BALL_IN_CUP) {
    PhyCupStep(p, q, dt);
    g = q[3];
  } else {
    Advance(p, q, s);
    g = q[3];
    if (q[1] > g) {
      b.motion &= static_cast<u16>(~BALL_CONTACT);
    } else if (b.motion & BALL_BOUNCED) {
      // The flag is still set because the last bounce has not yet given a step above the ground,
      // so the ball passes to rolling. s and dt are halved together so that the movement and the
      // forces cover the same time.
      if (done == 0) {
        s /= 2;
        dt /= 2;
        Advance(p, q, s);
        g = q[3];
      }
      b.motion |= BALL_CONTACT;
      if (b.first_contact_sample == PHY_NO_CONTACT) {
        b.first_contact_sample = b.sample_count;
        std::memcpy(b.first_contact, q, sizeof b.first_contact);
      }
    }
    if (b.motion & BALL_CONTACT) {
      b.motion &= static_cast<u16>(~BALL_BOUNCED);
      // The cup is asked first; the ground acts when the cup does not take the ball.
      if (PhyCupStep(p, q, dt))
        g = q[3];
      else if (!GroundContact(b, p, q, g, dt, deadline, &step_lie))
        return;
    }
    // A separate test rather than an else, because GroundContact may just have cleared the flag
    // for a hard impact, which must then be handled as a landing in this same step.
    if (!(b.motion & BALL_CONTACT)) {
      aero = true;
      if (q[1] < g) {
        i32 hit[4];
        t = PhySegmentGroundHit(p, hit, q);
        if (PhyCupStep(p, q, dt)) {
          g = q[3];
        } else {
          if (!Landing(b, hit, q, dt, deadline, &step_lie)) return;
          g = q[3];
        }
      } else {
        b.motion &= static_cast<u16>(~BALL_BOUNCED);
      }
    }
  }
  if (aero) Aerodynamics(b, q, g, wind, dt, deadline);
  // Objects are tested after the ground has settled q, so the segment ends where the ball would
  // really be.
  HitObjects(b, p, q, deadline);
  if (ComesToRest(b, vx0, vz0)) return;
  std::memcpy(p, q, 4 * sizeof(i32));
  if (GroundCode(step_lie) == GND_FLIGHT_END) b.motion = BALL_OUT;
  // The rest of a step cut short by a landing; an ended ball stays where it is.
  if (t < 0.95 && b.motion < BALL_AT_REST) {
    // The nested step clears the pending event when it starts, so the bounce's own event is saved
    // and put back. With t = 0.3 and dt = 0.01 it covers the remaining 0.007 s, and depth bounds
    // the nesting.
    const u8 kind = b.pending_kind, value = b.pending_value;
    if (++b.depth < 10) PhyFlightStep(p, deadline, (1 - t) * dt, t);
    --b.depth;
    if (kind != PHY_NO_EVENT) SetEvent(b, kind, value);
  }
}

// Expects +y along the surface normal and v[1] negative for an approaching ball. Velocity and spin
// change in place, while the speed, the spin rate and b.motion are left to the caller.
void PhyBounce(f64 v[3], f64 w[3], u8 material, u16 object, f64 dt) {
  (void)dt;
  BALL_STATE& b = *PhyGetBallState();
  const u8 m = static_cast<u8>(material % PHY_MATERIALS);
  const f64 vn = v[1];
  const f64 e = phy_tables.restitution[m] / 1000.0, mu = phy_tables.sliding[m] / 1000.0;
  u16 result = b.motion;
  const f64 h = MthAtan2(v[0], v[2]);
  const f64 sh = MthSin(h), ch = MthCos(h);
  for (f64* u : {v, w}) {  // the tangential velocity along +z
    const f64 x = u[0], z = u[2];
    u[0] = ch * x - sh * z;
    u[2] = ch * z + sh * x;
  }
  v[1] = -e * v[1];
  if (m == MAT_SAND && !object && -vn > 3.0) {
    const f64 hard = b.plug_hardness * 3.0;
    // The angle away from a vertical fall, 0 when the ball drops straight in, so shallow hits need
    // more speed to plug. With plug_hardness 5 a vertical hit plugs above 19 m/s and half plugs
    // above 15.
    const f64 steep = MthAtan2(-vn, v[2]) - 1.57079635;
    const f64 q = steep * steep;
    if (-vn > hard + 4.0 + 32 * q)
      result = BALL_AT_REST | BALL_PLUGGED;
    else if (-vn > hard + 26 * q)
      result = BALL_AT_REST | BALL_HALF_PLUGGED;
  }
  if (object) {
    // The flag from an earlier hit means the ball is staying on the object, so the motion along
    // the surface is damped a little each time.
    if (result & BALL_ON_OBJECT) {
      v[2] *= 0.95;
      w[0] *= 0.95;
    }
    result |= BALL_ON_OBJECT;
  }
  if (result < BALL_AT_REST) result |= BALL_BOUNCED;  // a plugged ball stays at rest
  const f64 f = (v[1] - vn) * mu;
  const f64 ux = v[0] - w[2] * R, uz = v[2] + w[0] * R;
  // Stopping the slip of a solid sphere takes an impulse of 2/7 of the slip speed: a slip of 14
  // m/s needs 4, so f = 3 still slides and f = 5 ends in rolling.
  if (7 * f < 2 * MthSqrt(ux * ux + uz * uz)) {  // sliding through the whole impact
    const f64 phi = MthAtan2(ux, uz), sp = MthSin(phi), cp = MthCos(phi);
    v[0] -= f * sp;
    v[2] -= f * cp;
    w[0] -= 2.5 * f * cp / R;
    w[1] /= 2;
    w[2] += 2.5 * f * sp / R;
  } else {  // rolling at the end of the impact
    v[2] = (5 * v[2] - 2 * R * w[0]) / 7;
    v[0] = (5 * v[0] + 2 * R * w[2]) / 7;
    w[0] = -v[2] / R;
    w[1] /= 2;
    w[2] = v[0] / R;
  }
  for (f64* u : {v, w}) {
    const f64 x = u[0], z = u[2];
    u[0] = ch * x + sh * z;
    u[2] = ch * z - sh * x;
  }
  b.bounce_result = result;
  // Ten times the change in normal speed: -10 m/s returning as 3 would give 130 and is capped at
  // 127.
  const i32 strength = std::min(MthTruncToI32(std::abs(vn - v[1]) * 10), 127);
  SetEvent(b, m == MAT_PATH ? 29 : ImpactKind(strength, 100, 60, 9), static_cast<u8>(strength));
}

void PhyBounceOffObject(f64 velocity[3], f64 spin[3], u8 material) {
  PhyBounce(velocity, spin, material, 1, 0);
  PhyGetBallState()->bounce_result &= static_cast<u16>(~BALL_CONTACT);
}

// Finds where the path meets the ground and gives the fraction of the step used up to there,
// measured by height: from 10 m toward 8 m with a hit at 8.5 m it is 0.75. The search keeps a
// above the ground and b below it.
f64 PhySegmentGroundHit(const i32 start[4], i32 hit[4], const i32 end[4]) {
  if (end[3] == TER_OUTSIDE_HEIGHT) {
    std::memcpy(hit, end, 4 * sizeof(i32));
    return 1.0;
  }
  i32 a[4], b[4];
  std::memcpy(a, start, sizeof a);
  std::memcpy(b, end, sizeof b);
  // The secant search ends when the hit lies on its ground; 64 rounds bound a ground that
  // keeps it from settling.
  for (u16 round = 0; round < 64; ++round) {
    const i32 h = a[1] - a[3];
    if (h < 0) {  // the start is already below its ground
      std::memcpy(hit, a, sizeof a);
      hit[1] = a[1] - h;
      return 0.0;
    }
    // The mean of the secant estimate and the midpoint: 300 above at a and 100 below at b give a
    // secant of 0.75 and u = 0.625. Results outside 0 to 1, or not a number, fall back to halving.
    f64 u = h / (2.0 * (static_cast<f64>(b[3]) + h - b[1])) + 0.25;
    if (!(u >= 0 && u <= 1)) u = 0.5;
    for (u16 i = 0; i < 3; ++i) hit[i] = a[i] + MthTruncToI32((static_cast<f64>(b[i]) - a[i]) * u);
    hit[3] = TerGroundHeight(hit);
    if (hit[3] == TER_OUTSIDE_HEIGHT) {
      hit[1] = hit[3];
      return 1.0;
    }
    // Within 32 units, about half a millimetre, the point counts as on the ground.
    if (hit[1] > hit[3] + 32)
      std::memcpy(a, hit, sizeof a);
    else if (hit[1] < hit[3] - 32)
      std::memcpy(b, hit, sizeof b);
    else
      hit[1] = hit[3];
    if (std::abs(b[0] - a[0]) + std::abs(b[2] - a[2]) < 32) hit[1] = hit[3];
    if (hit[1] == hit[3]) break;
  }
  hit[1] = hit[3];
  // A level path has no height difference to divide by, so the whole step is left to run.
  if (end[1] == start[1]) return 0.0;
  const f64 r = (static_cast<f64>(hit[1]) - start[1]) / (static_cast<f64>(end[1]) - start[1]);
  return std::clamp(r, 0.0, 1.0);
}
