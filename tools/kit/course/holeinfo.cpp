// The commentary's per-hole values of a built course ("HOLEnn.CIF"), from its designs, its
// ground and its course file.
#include <algorithm>
#include <cmath>

#include "core/memory.h"
#include "course/ground.h"
#include "game/commentary/state.h"
#include "tools/kit/course/builder.h"

namespace {
const f64 CB_YARD = 0.9144;
// A dogleg of fewer degrees plays straight; out of bounds this close to the line counts.
const f64 CB_DOGLEG_DEGREES = 5, CB_NEAR_OUT_OF_BOUNDS = 40, CB_GUARD_MARGIN = 10;

// A feature beside the green: within the margin of its half sizes.
bool CbByGreen(const CB_DESIGN& d, const CB_SPOT& spot) {
  return std::abs(spot.s - d.green.s) <= d.green.along + spot.along + CB_GUARD_MARGIN &&
         std::abs(spot.t - d.green.t) <= d.green.across + spot.across + CB_GUARD_MARGIN;
}
bool CbOnTheLine(const CB_SPOT& spot) { return std::abs(spot.t) <= spot.across; }

// The ground at a position of the hole, metres.
f64 CbHeightAt(const f64 at[2]) {
  const i32 point[3] = {static_cast<i32>(std::lround(at[0] * 65536)), 0,
                        static_cast<i32>(std::lround(at[1] * 65536))};
  return TerGroundHeight(point) / 65536.0;
}

// Yards from a tee (s along the line) to the first feature ahead of it on the line, 0 none;
// with carry, to its far side instead (the ponds a tee shot must clear).
i32 CbYardsAhead(const std::vector<CB_SPOT>& spots, f64 tee_s, bool carry) {
  f64 nearest = 0;
  for (const CB_SPOT& spot : spots) {
    const f64 near_side = spot.s - spot.along - tee_s;
    if (!CbOnTheLine(spot) || near_side <= 0) continue;
    const f64 yards = (carry ? near_side + 2 * spot.along : near_side) / CB_YARD;
    if (nearest == 0 || yards < nearest) nearest = yards;
  }
  return static_cast<i32>(std::lround(nearest));
}
}  // namespace

bool CbHoleInfo(const CB_COURSE& course, const std::vector<const CB_HOLE*>& holes, u32 number,
                DEMO_HOLE_INFO* info, std::string* error) {
  const CB_HOLE& hole = *holes[number - 1];
  const CB_DESIGN& d = *hole.design;
  const DEMO_COURSE values = CbCourseValues(course, holes);
  const DEMO_COURSE_HOLE& line = values.holes[number - 1];
  *info = DEMO_HOLE_INFO{};
  i32* g = info->general;
  g[0] = static_cast<i32>(number);
  g[1] = std::abs(d.dogleg) < CB_DOGLEG_DEGREES ? 0 : d.dogleg < 0 ? 1 : 2;
  g[2] = static_cast<i32>(d.bunkers.size());
  for (const CB_SPOT& pond : d.ponds)
    g[3] = std::max(g[3], CbByGreen(d, pond) ? 3 : CbOnTheLine(pond) ? 2 : 1);
  const f64 in_play = d.strip > 0 ? d.strip : d.fairway_width / 2 + d.light_rough + d.medium_rough;
  g[4] = in_play <= CB_NEAR_OUT_OF_BOUNDS ? 1 : 0;
  g[5] = static_cast<i32>(std::lround(3.14159265358979 * d.green.across * d.green.along / 10));
  g[6] = static_cast<i32>(std::lround(d.tilt * 10));
  MEMHANDLE block = 0;
  if (!CbUseGround(hole.regions, &block, error)) return false;
  g[7] = static_cast<i32>(
      std::lround(hole.pin_height / 65536.0 - CbHeightAt(hole.positions[TEE_CHM])));
  MemFreeMemory(&block);
  g[8] = static_cast<i32>(std::count_if(d.bunkers.begin(), d.bunkers.end(),
                                        [&](const CB_SPOT& b) { return CbByGreen(d, b); }));
  for (size_t i = 0; i < course.designs.size(); ++i)
    if (course.designs[i].name == d.name) g[9] = static_cast<i32>(i + 1);
  // The hardest hole by stroke index from the back tee is 20, the easiest 1.
  g[11] = 1 + (18 - std::clamp<i32>(line.stroke[TEE_CHM], 1, 18)) * 19 / 17;
  for (u32 t = 0; t < CB_TEE_SETS; ++t) {
    i32* v = info->tees[t];
    v[0] = static_cast<i32>(line.yards[t]);
    v[1] = line.par[t];
    v[2] = line.stroke[t];
    v[3] = 1;
    for (const DEMO_COURSE_HOLE& other : values.holes) v[3] += other.yards[t] > line.yards[t];
    std::vector<CB_SPOT> hazards = d.bunkers;
    hazards.insert(hazards.end(), d.ponds.begin(), d.ponds.end());
    v[4] = CbYardsAhead(hazards, hole.tee_s[t], false);
    v[5] = CbYardsAhead(d.ponds, hole.tee_s[t], true);
  }
  return true;
}

bool CbCheckHoleInfo(std::string* error) {
  for (u16 h = 1; h <= CRS_HOLES; ++h) {
    CmtLoadHoleInfo(h);
    const CMT_HOLE_INFO* info = CmtHoleInfo();
    bool ok = info->general[0] == h;
    for (u16 t = 0; ok && t < CB_TEE_SETS; ++t)
      ok = info->tees[t][1] == CrsGetInfo(CRSINFO_HOLE_PAR, h, t) &&
           info->tees[t][2] == CrsGetInfo(CRSINFO_STROKE_INDEX, h, t);
    if (!ok) {
      *error = "hole " + std::to_string(h) + ": the per-hole info differs from the course file";
      return false;
    }
  }
  return true;
}
