#include "swing/meter.h"

#include <cmath>

#include "swing/clubs.h"

namespace {
const f64 MOU_PI = 3.1415927;
const f64 MOU_PUTT_ANGLE = 0.94247781;
}  // namespace

f64 MouMeterCurveLong(f64 u) { return u > 0 ? 125.0 * (1.0 - std::pow(0.2, u)) : 200.0 * u; }

f64 MouMeterCurvePutt(f64 u) {
  const f64 a = MOU_PUTT_ANGLE;
  if (u < 0) return 200.0 * u;
  if (u < 1) return (std::sin((u - 1) * a) / std::sin(a) + 1) * 100.0;
  const f64 b = -100.0 * a / std::sin(a) / 25.0;
  return 125.0 - 25.0 * std::exp(b * (u - 1));
}

f64 MouMeterCurveForClub(u8 club, f64 u) {
  if (club == CLB_PUTT) return MouMeterCurvePutt(u);
  const f64 wood = PhyGetClub(CLB_1W).reach, putter = PhyGetClub(CLB_PUTT).reach;
  const f64 longer = MouMeterCurveLong(u);
  return longer +
         (MouMeterCurvePutt(u) - longer) * (PhyGetClub(club).reach - wood) / (putter - wood);
}

f64 MouMeterBackswingPercent(u8 club, f64 u, f64* ease_ratio) {
  if (u < 0) u = 0;
  if (u > 0 && u < 1) {
    const f64 e = club == CLB_PUTT ? 1 - std::cos((1 + u) * MOU_PI / 4) / 0.70710678
                                   : 1 - std::cos(u * MOU_PI / 2);
    *ease_ratio = e != 0 ? e / u : 0;
    u = e;
  }
  return MouMeterCurveForClub(club, u);
}
