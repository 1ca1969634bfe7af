/*
 * Finds the nearest object on a stretch of the ball's path and rebounds the ball from it.
 * SolSegmentHitsObjects turns velocity and spin into a frame whose y axis is the surface normal,
 * lets PhyBounceOffObject work there, and turns them back. Before the first landing it also
 * reports hits through an optional hook.
 */
#include "swing/objecthits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/maths.h"
#include "course/materials.h"
#include "course/solids.h"
#include "swing/flight.h"
#include "swing/impact.h"

namespace {
const f64 SOL_PI = 3.1415927, SOL_HALF_PI = 1.57079635;
const f64 SOL_FIXED = 65536.0;
const u16 SOL_FACT_LIE = 36, SOL_FACT_LIE_CLASS = 37;

SOL_HOOKS sol_hooks;

void SolTellFact(u16 fact, i32 value) {
  if (sol_hooks.set_fact) sol_hooks.set_fact(fact, value);
}

// Turns the frame (x, y) by h and then (y, z) by e.
void SolIntoFrame(f64 v[3], f64 h, f64 e) {
  SolRotatePair(&v[0], &v[1], h);
  SolRotatePair(&v[1], &v[2], e);
}
// Undoes SolIntoFrame: the same turns with opposite signs, in reverse order.
void SolOutOfFrame(f64 v[3], f64 h, f64 e) {
  SolRotatePair(&v[1], &v[2], -e);
  SolRotatePair(&v[0], &v[1], -h);
}
}  // namespace

void SolSetHooks(const SOL_HOOKS* hooks) { sol_hooks = hooks ? *hooks : SOL_HOOKS{}; }

i16 SolSegmentHitsObjects(const i32 start[3], i32 end[3], f64 spin[3], f64 velocity[3],
                          u32 unused) {
  (void)unused;
  SOL_HIT best{};
  if (!SolFindObjectHit(start, end, &best)) return 0;
  f64* n = best.normal;
  const bool first_flight = PhyGetBallState()->landing_count == 0;
  if (best.tree && first_flight) {
    SolTellFact(SOL_FACT_LIE, -1);
    SolTellFact(SOL_FACT_LIE_CLASS, -100);
  }
  // Foliage only scales the velocity: end and spin stay as they were, so the ball flies on through
  // it.
  if (best.foliage) {
    for (u32 i = 0; i < 3; ++i) velocity[i] *= best.damping;
    return SOL_FOLIAGE;
  }
  const f64 h =
      std::fabs(n[1]) < 0.001 ? (n[0] > 0 ? SOL_HALF_PI : -SOL_HALF_PI) : std::atan2(n[0], n[1]);
  SolRotatePair(&n[0], &n[1], h);
  f64 e =
      std::fabs(n[1]) < 0.001 ? (n[2] > 0 ? -SOL_HALF_PI : SOL_HALF_PI) : -std::atan2(n[2], n[1]);
  f64 v[3], w[3];
  std::memcpy(v, velocity, sizeof v);
  std::memcpy(w, spin, sizeof w);
  SolIntoFrame(v, h, e);
  // A positive y means the ball is leaving this face, which is no hit. A cut-out can be struck
  // from behind, so its frame is turned half round instead.
  if (v[1] > 0) {
    if (best.kind != SOL_HIT_BITMAP) return 0;
    v[1] = -v[1];  // the other face of the cut-out
    v[2] = -v[2];
    e += SOL_PI;
  }
  SolIntoFrame(w, h, e);
  // Bounded by the materials read; without any (no course's materials yet) as it stands.
  u8 material = best.material;
  if (MatMaterialCount() && material > MatMaterialCount())
    material = static_cast<u8>(MatMaterialCount());
  PhyBounceOffObject(v, w, material);
  SolOutOfFrame(v, h, e);
  SolOutOfFrame(w, h, e);
  std::memcpy(velocity, v, sizeof v);
  std::memcpy(spin, w, sizeof w);
  for (u32 i = 0; i < 3; ++i) end[i] = MthTruncToI32(best.point[i] * SOL_FIXED);
  // Leaves the ball 5% short of the contact (from a start of 0, 20000 becomes 19000), or at the
  // start when each axis moved less than about 0.05 units. Water keeps the exact contact.
  if (material != SOL_WATER) {
    bool near = true;
    for (u32 i = 0; i < 3; ++i)
      near = near && std::llabs(static_cast<i64>(end[i]) - start[i]) < 3278;
    for (u32 i = 0; i < 3; ++i)
      end[i] =
          near ? start[i] : static_cast<i32>(end[i] - (static_cast<i64>(end[i]) - start[i]) / 20);
  }
  if (first_flight && !best.tree) {
    SolTellFact(SOL_FACT_LIE, material == SOL_WATER ? 4 : -2);
    SolTellFact(SOL_FACT_LIE_CLASS, -100);
  }
  return material;
}
