// The course builder's designs: the description's text, the line of play, the ground's shape,
// the areas' outlines and the tree sites of one design, and its ground regions sampled so that
// each inner region meets the surface around it without a step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/materials.h"
#include "tools/kit/course/builder.h"

namespace {
const f64 CB_PI = 3.14159265358979323846;
const f64 CB_UNIT = 65536.0;
// The dogleg turns along an arc this long.
const f64 CB_TURN_LENGTH = 60.0;
// Tee boxes: half sizes across and along the line, height above the ground around, bank.
// The bank toward the green runs longer, so that the ground it falls to stays in view from
// behind the tee.
const f64 CB_TEE_ACROSS = 4.0, CB_TEE_ALONG = 2.5, CB_TEE_RAISE = 0.6, CB_TEE_BANK = 4.5;
const f64 CB_TEE_FRONT_BANK = 8.0;
const f64 CB_GREEN_BANK = 8.0;
const f64 CB_BUNKER_DEPTH = 0.55, CB_LIP_HEIGHT = 0.25, CB_LIP_OUT = 1.0, CB_LIP_WIDTH = 1.0;
// A pond's water lies level with the ground that flattens toward it: a surface sunk below its
// banks would be hidden behind the near bank in a low view, the photo showing grass where the
// area holds water, and a ball in it would lie on a bottom no photo shows.
const f64 CB_POND_FLAT = 12.0;
const f64 CB_PIN_EDGE = 4.5, CB_PIN_SLOPE = 0.018;
// Vertex spacing of the outlines: features of a few metres, and the rest.
const f64 CB_SPACING_SMALL = 1.0, CB_SPACING = 1.5, CB_SPACING_WIDE = 3.0;
// The out-of-bounds box lies this far around the in-play region, the heavy rough this far
// around the box; the green is the sixth area.
const f64 CB_BOX_MARGIN = 3.0, CB_HEAVY_BEYOND = 40.0;
const f64 CB_REGION_BEYOND = 6.0, CB_STRIP_BEYOND = 2.0;
const size_t CB_GREEN_AREA = 5;
// Cell shifts: the map's 16 m, the corridor's 2 m, the ponds' 1 m and the fine 0.5 m.
const i16 CB_MAP_SHIFT = 20, CB_CORRIDOR_SHIFT = 17, CB_POND_SHIFT = 16, CB_FINE_SHIFT = 15;
const i32 CB_MAP_CELLS = 128;
// An inner region's control points: the outer surface over a border of three cells, then a
// blend into the design's height over three more.
const f64 CB_BORDER_CELLS = 3.0, CB_BLEND_CELLS = 3.0;

f64 CbSmoothStep(f64 t) {
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return t * t * (3 - 2 * t);
}
f64 CbLerp(f64 a, f64 b, f64 w) { return a + (b - a) * w; }
// A maximum without a kink (above the larger by at most half of k).
f64 CbSoftMax(f64 a, f64 b, f64 k) { return (a + b + std::sqrt((a - b) * (a - b) + k * k)) / 2; }
// A repeatable number in 0 .. 1 from a seed and an index.
f64 CbHash(u32 seed, u32 index) {
  u32 h = seed * 2654435761u ^ (index + 0x9E3779B9u) * 2246822519u;
  h = (h ^ (h >> 15)) * 2246822519u;
  h = (h ^ (h >> 13)) * 3266489917u;
  return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// The line of play: from the championship tee's middle (ox, oz) straight toward -z, an arc
// turning by the dogleg, straight again.
struct CB_LINE {
  f64 s1, s2, turn, radius, sigma, cx, cz;  // the arc from s1 to s2 about (cx, cz)
  f64 s_min, s_max;                         // the finite line, behind the tee to the green
  f64 ox, oz;
};

CB_LINE CbMakeLine(const CB_DESIGN& d, f64 s_min, f64 s_max) {
  CB_LINE l{};
  l.turn = d.dogleg * CB_PI / 180.0;
  l.sigma = l.turn < 0 ? -1.0 : 1.0;
  const f64 length = l.turn == 0.0 ? 0.0 : CB_TURN_LENGTH;
  l.s1 = d.dogleg_at - length / 2;
  l.s2 = d.dogleg_at + length / 2;
  l.radius = length > 0 ? length / std::fabs(l.turn) : 0.0;
  l.ox = d.origin[0];
  l.oz = d.origin[1];
  l.cx = l.ox + l.sigma * l.radius;
  l.cz = l.oz - l.s1;
  l.s_min = s_min;
  l.s_max = s_max;
  return l;
}

f64 CbHeading(const CB_LINE& l, f64 s) {
  if (s <= l.s1 || l.s2 <= l.s1) return 0.0;
  if (s >= l.s2) return l.turn;
  return l.sigma * (s - l.s1) / l.radius;
}

void CbLinePoint(const CB_LINE& l, f64 s, f64* x, f64* z) {
  if (s <= l.s1 || l.s2 <= l.s1) {
    *x = l.ox;
    *z = l.oz - s;
    return;
  }
  const f64 phi = CbHeading(l, s);
  const f64 sc = std::min(s, l.s2);
  const f64 ax = l.cx - l.sigma * l.radius * std::cos(CbHeading(l, sc));
  const f64 az = l.cz - l.sigma * l.radius * std::sin(CbHeading(l, sc));
  *x = ax + (s - sc) * std::sin(phi);
  *z = az - (s - sc) * std::cos(phi);
}

// The point t to the right of the line at s.
void CbPlace(const CB_LINE& l, f64 s, f64 t, f64* x, f64* z) {
  CbLinePoint(l, s, x, z);
  const f64 h = CbHeading(l, s);
  *x += t * std::cos(h);
  *z += t * std::sin(h);
}

// The distance from a point to the finite line, with the place along it.
f64 CbLineDistance(const CB_LINE& l, f64 x, f64 z, f64* s_out = nullptr) {
  f64 best = 1e30, best_s = 0;
  auto consider = [&](f64 s) {
    f64 px, pz;
    CbLinePoint(l, s, &px, &pz);
    const f64 d = std::hypot(x - px, z - pz);
    if (d < best) {
      best = d;
      best_s = s;
    }
  };
  const bool arc = l.s2 > l.s1;
  const f64 first_end = arc ? std::min(l.s1, l.s_max) : l.s_max;
  consider(std::clamp(l.oz - z, l.s_min, first_end));
  if (arc && l.s_max > l.s1) {
    const f64 wx = l.sigma * (l.cx - x), wz = l.sigma * (l.cz - z);
    const f64 phi = std::atan2(wz, wx) * l.sigma;  // the turn so far, 0 .. |turn|
    if (phi >= 0 && phi <= std::fabs(l.turn)) consider(std::min(l.s1 + phi * l.radius, l.s_max));
    if (l.s_max > l.s2) {
      f64 px, pz;
      CbLinePoint(l, l.s2, &px, &pz);
      const f64 along = (x - px) * std::sin(l.turn) - (z - pz) * std::cos(l.turn);
      consider(l.s2 + std::clamp(along, 0.0, l.s_max - l.s2));
    }
  }
  if (s_out) *s_out = best_s;
  return best;
}

// A feature's frame: its middle and the line's heading there.
struct CB_FRAME {
  f64 x, z, heading, across, along;
};
CB_FRAME CbFrame(const CB_LINE& l, const CB_SPOT& spot) {
  CB_FRAME f{};
  CbPlace(l, spot.s, spot.t, &f.x, &f.z);
  f.heading = CbHeading(l, spot.s);
  f.across = spot.across;
  f.along = spot.along;
  return f;
}
// A point in a frame's own axes: u across (right), v along (toward the green).
void CbLocal(const CB_FRAME& f, f64 x, f64 z, f64* u, f64* v) {
  const f64 dx = x - f.x, dz = z - f.z, c = std::cos(f.heading), s = std::sin(f.heading);
  *u = dx * c + dz * s;
  *v = dx * s - dz * c;
}
void CbWorld(const CB_FRAME& f, f64 u, f64 v, f64* x, f64* z) {
  const f64 c = std::cos(f.heading), s = std::sin(f.heading);
  *x = f.x + u * c + v * s;
  *z = f.z + u * s - v * c;
}
// The elliptic radius of a point (1 on the outline), the radii grown by grow.
f64 CbRho(const CB_FRAME& f, f64 x, f64 z, f64 grow = 0.0) {
  f64 u, v;
  CbLocal(f, x, z, &u, &v);
  return std::hypot(u / (f.across + grow), v / (f.along + grow));
}
// About the distance outside an ellipse (negative inside).
f64 CbOutside(const CB_FRAME& f, f64 x, f64 z, f64 grow = 0.0) {
  return (CbRho(f, x, z, grow) - 1.0) * (f.across + f.along + 2 * grow) / 2;
}
// How far down a tee's banks a point lies: 0 on the box, 1 at the foot of a bank.
f64 CbTeeBankShare(const CB_FRAME& f, f64 x, f64 z) {
  f64 u, v;
  CbLocal(f, x, z, &u, &v);
  const f64 du = std::max(0.0, std::fabs(u) - f.across) / CB_TEE_BANK;
  const f64 dv = std::max(0.0, std::fabs(v) - f.along) / (v > 0 ? CB_TEE_FRONT_BANK : CB_TEE_BANK);
  return std::hypot(du, dv);
}

// Everything derived from a design that its height function and outlines use.
struct CB_WORLD {
  const CB_DESIGN* d;
  CB_LINE line;
  CB_FRAME tees[CB_TEE_SETS], green;
  std::vector<CB_FRAME> bunkers, ponds;
  f64 tee_level[CB_TEE_SETS], green_level, pond_level[8], phase[6];
  f64 end_s;  // the in-play region's far end
};

f64 CbFairwayHalf(const CB_WORLD& w, f64 s) {
  return (w.d->fairway_width + w.d->fairway_wave * std::sin(2 * CB_PI * s / 90.0 + w.phase[5])) / 2;
}

// The rolling ground, its climb along the hole and the ring of hills.
f64 CbBaseHeight(const CB_WORLD& w, f64 x, f64 z) {
  const f64* p = w.phase;
  f64 h = 0.9 * std::sin(2 * CB_PI * x / 95.0 + p[0]) * std::cos(2 * CB_PI * z / 85.0 + p[1]) +
          0.7 * std::sin(2 * CB_PI * (0.6 * x + 0.8 * z) / 70.0 + p[2]) +
          0.4 * std::cos(2 * CB_PI * (0.8 * x - 0.6 * z) / 110.0 + p[3]);
  f64 s = 0;
  const f64 far = CbLineDistance(w.line, x, z, &s);
  if (w.d->climb != 0) h += w.d->climb * CbSmoothStep(s / w.d->green.s);
  const f64 rise = CbSmoothStep((far - w.d->hills_from) / 320.0);
  h += w.d->hills_height * rise *
       (0.85 + 0.15 * std::sin(x / 60.0 + p[4]) * std::cos(z / 75.0 + p[0]));
  return h;
}

// The design's height in metres: the rolling ground, level ponds, raised tees, the green's
// plateau and the bunkers' bowls with their lips.
f64 CbDesignHeight(const CB_WORLD& w, f64 x, f64 z) {
  f64 h = CbBaseHeight(w, x, z);
  for (size_t i = 0; i < w.ponds.size(); ++i) {
    const CB_FRAME& p = w.ponds[i];
    const f64 e = CbOutside(p, x, z);
    h = CbLerp(h, w.pond_level[i], 1.0 - CbSmoothStep(e / CB_POND_FLAT));
  }
  // From the back tee forward: each box stays level over the front bank of the tee behind it.
  for (u32 t = CB_TEE_SETS; t-- > 0;)
    h = CbLerp(h, w.tee_level[t], 1.0 - CbSmoothStep(CbTeeBankShare(w.tees[t], x, z)));
  {
    const CB_FRAME& g = w.green;
    f64 u, v;
    CbLocal(g, x, z, &u, &v);
    const f64 a = w.d->tilt_toward * CB_PI / 180.0;
    const f64 down = u * std::sin(a) + v * std::cos(a);  // along the fall
    const f64 fold = std::sqrt(down * down + 4.0) - 2.0;
    const f64 surface = w.green_level - w.d->tilt / 100.0 * down + w.d->break_across / 100.0 * fold;
    const f64 e = CbOutside(g, x, z, w.d->apron);
    h = CbLerp(h, surface, 1.0 - CbSmoothStep(e / CB_GREEN_BANK));
  }
  for (const CB_FRAME& b : w.bunkers) {
    const f64 rho = CbRho(b, x, z);
    if (rho < 1) h -= CB_BUNKER_DEPTH * (1 - rho * rho) * (1 - rho * rho);
    // The lip faces the tee.
    const f64 bx = b.x - w.line.ox, bz = b.z - w.line.oz;
    const f64 dx = x - b.x, dz = z - b.z, n = std::hypot(dx, dz), tn = std::hypot(bx, bz);
    if (n > 0 && tn > 0) {
      const f64 facing = std::max(0.0, -(dx * bx + dz * bz) / (n * tn));
      const f64 e = CbOutside(b, x, z) - CB_LIP_OUT;
      h += CB_LIP_HEIGHT * facing * std::exp(-(e * e) / (CB_LIP_WIDTH * CB_LIP_WIDTH));
    }
  }
  return h;
}

i32 CbFixed(f64 metres) { return static_cast<i32>(std::lround(metres * CB_UNIT)); }

// A polyline resampled at even steps of at most spacing, both ends kept.
void CbResample(const CB_OUTLINE& dense, f64 spacing, CB_OUTLINE* out) {
  f64 length = 0;
  for (size_t i = 1; i < dense.size(); ++i)
    length +=
        std::hypot(dense[i].first - dense[i - 1].first, dense[i].second - dense[i - 1].second);
  const size_t steps = std::max<size_t>(1, static_cast<size_t>(std::ceil(length / spacing)));
  const f64 step = length / static_cast<f64>(steps);
  out->push_back(dense.front());
  f64 walked = 0, next = step;
  for (size_t i = 1; i < dense.size() && out->size() < steps; ++i) {
    const f64 seg =
        std::hypot(dense[i].first - dense[i - 1].first, dense[i].second - dense[i - 1].second);
    while (seg > 0 && walked + seg >= next && out->size() < steps) {
      const f64 t = (next - walked) / seg;
      out->push_back({dense[i - 1].first + (dense[i].first - dense[i - 1].first) * t,
                      dense[i - 1].second + (dense[i].second - dense[i - 1].second) * t});
      next += step;
    }
    walked += seg;
  }
  out->push_back(dense.back());
}

// A closed outline from open pieces, each resampled on its own (so their ends, the corners,
// are vertices), turned counter-clockwise.
CB_OUTLINE CbJoin(const std::vector<CB_OUTLINE>& pieces, f64 spacing) {
  CB_OUTLINE out;
  for (const CB_OUTLINE& p : pieces) {
    if (p.size() < 2) continue;
    CB_OUTLINE r;
    CbResample(p, spacing, &r);
    out.insert(out.end(), r.begin(), r.end() - 1);
  }
  if (CbSignedArea(out) < 0) std::reverse(out.begin(), out.end());
  return out;
}

CB_OUTLINE CbEllipse(const CB_FRAME& f, f64 grow, f64 spacing) {
  CB_OUTLINE dense;
  for (int i = 0; i <= 720; ++i) {
    const f64 a = 2 * CB_PI * i / 720.0;
    f64 x, z;
    CbWorld(f, (f.across + grow) * std::cos(a), (f.along + grow) * std::sin(a), &x, &z);
    dense.push_back({x, z});
  }
  return CbJoin({dense}, spacing);
}

CB_OUTLINE CbBox(const CB_FRAME& f, f64 spacing) {
  const f64 corners[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  std::vector<CB_OUTLINE> sides;
  for (int i = 0; i < 4; ++i) {
    f64 x0, z0, x1, z1;
    CbWorld(f, corners[i][0] * f.across, corners[i][1] * f.along, &x0, &z0);
    CbWorld(f, corners[i + 1][0] * f.across, corners[i + 1][1] * f.along, &x1, &z1);
    sides.push_back({{x0, z0}, {x1, z1}});
  }
  return CbJoin(sides, spacing);
}

typedef f64 (*CB_HALF)(const CB_WORLD& w, f64 s, f64 side);

// A band along the line from s0 to s1, half widths by side (+1 right, -1 left), with caps of
// along-radius cap (0: flat, the cap's middle a vertex).
std::vector<CB_OUTLINE> CbBandPieces(const CB_WORLD& w, f64 s0, f64 s1, CB_HALF half, f64 cap) {
  const f64 a = s0 + cap, b = s1 - cap;
  CB_OUTLINE right, left, end_cap, start_cap;
  const int n = std::max(2, static_cast<int>((b - a) / 0.25));
  for (int i = 0; i <= n; ++i) {
    const f64 ahead = a + (b - a) * i / n, back = b - (b - a) * i / n;
    f64 x, z;
    CbPlace(w.line, ahead, half(w, ahead, 1), &x, &z);
    right.push_back({x, z});
    CbPlace(w.line, back, -half(w, back, -1), &x, &z);
    left.push_back({x, z});
  }
  // Caps: from right to left at the end, left to right at the start, through the middle.
  for (int i = 0; i <= 180; ++i) {
    const f64 ang = CB_PI * i / 180.0;
    const f64 side = i <= 90 ? 1.0 : -1.0;
    f64 x, z;
    CbPlace(w.line, b + cap * std::sin(ang), half(w, b, side) * std::cos(ang), &x, &z);
    end_cap.push_back({x, z});
    CbPlace(w.line, a - cap * std::sin(ang), -half(w, a, -side) * std::cos(ang), &x, &z);
    start_cap.push_back({x, z});
  }
  if (cap == 0) {  // straight caps, each split at the line
    f64 x, z;
    CbLinePoint(w.line, b, &x, &z);
    end_cap = {right.back(), {x, z}, left.front()};
    CbLinePoint(w.line, a, &x, &z);
    start_cap = {left.back(), {x, z}, right.front()};
  }
  return {right, end_cap, left, start_cap};
}

f64 CbFairwayBand(const CB_WORLD& w, f64 s, f64) { return CbFairwayHalf(w, s); }
f64 CbLightBand(const CB_WORLD& w, f64 s, f64) { return CbFairwayHalf(w, s) + w.d->light_rough; }
f64 CbMediumBand(const CB_WORLD& w, f64 s, f64) {
  return CbFairwayHalf(w, s) + w.d->light_rough + w.d->medium_rough;
}
// The in-play region's half width: the strip or the out-of-bounds line beyond the fairway,
// widened smoothly over the features beside it (a strip's closely round its green).
f64 CbInPlayBand(const CB_WORLD& w, f64 s, f64 side) {
  const CB_DESIGN& d = *w.d;
  f64 h = d.strip > 0 ? d.strip : CbFairwayHalf(w, s) + d.out_of_bounds;
  const f64 stretch = d.strip > 0 ? 1.0 : 1.6;
  auto cover = [&](const CB_SPOT& spot, f64 grow, f64 margin) {
    const f64 along = (spot.along + grow + margin) * stretch;
    const f64 u = (s - spot.s) / along;
    if (std::fabs(u) >= 1) return;
    const f64 reach = std::max(0.0, side * spot.t) + spot.across + grow + margin;
    h = CbSoftMax(h, reach * std::sqrt(1 - u * u), 2.0);
  };
  cover(d.green, d.apron, d.strip > 0 ? 1.0 : 3.0);
  for (const CB_SPOT& b : d.bunkers) cover(b, 0, 2.0);
  if (d.strip == 0)
    for (const CB_SPOT& p : d.ponds) cover(p, 0, 2.0);
  for (u32 t = 0; t < CB_TEE_SETS; ++t) cover({d.tees[t], 0, CB_TEE_ACROSS, CB_TEE_ALONG}, 0, 2.0);
  return h;
}

bool CbInside(const CB_OUTLINE& o, f64 x, f64 z, f64 clearance) {
  return CbPointInPolygon(o, x, z) || CbDistanceToOutline(o, x, z) < clearance;
}

// Tree sites: clumps beyond the out-of-bounds line and in the heavy rough, a backdrop behind
// the green, single trees in the rough; none on the short grass, tees or sand, nor within
// 10 m of the line of play.
void CbPlantSites(const CB_WORLD& w, const std::vector<CB_OUTLINE>& keep_off,
                  std::vector<CB_TREE_SITE>* sites) {
  const CB_DESIGN& d = *w.d;
  u32 n = 0;
  auto offer = [&](f64 s, f64 t, f64 radius, u8 kind) {
    f64 x, z;
    CbPlace(w.line, s, t, &x, &z);
    if (CbLineDistance(w.line, x, z) < 10.0 + radius) return;
    for (const CB_OUTLINE& o : keep_off)
      if (CbInside(o, x, z, radius)) return;
    sites->push_back({x, z, radius, kind});
  };
  auto next = [&]() { return CbHash(d.seed, n++); };
  for (f64 s = 10; s < w.end_s; s += 35) {
    for (f64 side : {-1.0, 1.0}) {
      const f64 beyond = CbInPlayBand(w, s, side) + 8 + 14 * next();
      const f64 along = s + 10 * next(), radius = 6 + 3 * next();
      offer(along, side * beyond, radius, CB_TREE_CLUMP);
      if (d.strip == 0 && next() < 0.5)
        offer(s + 15, side * (CbMediumBand(w, s + 15, side) + 4), 3.0, CB_TREE_CLUMP);
      if (d.strip == 0 && next() < 0.4)
        offer(s + 25, side * (CbLightBand(w, s + 25, side) + 2.5), 2.0, CB_TREE_SINGLE);
    }
  }
  const f64 behind = d.green.s + d.green.along + d.apron + 16;
  for (f64 t = -28; t <= 28; t += 8) {
    const f64 along = behind + 6 * next(), radius = 4 + next();
    offer(along, t, radius, CB_TREE_BACKDROP);
  }
}

CB_AREA CbRegionArea(u8 material, const CB_OUTLINE& outline) {
  return {material, static_cast<u8>(GND_REGION | 0x80), outline, false};
}

bool CbBuildWorld(const CB_DESIGN& d, CB_WORLD* w, std::string* error) {
  // The green's size and shape within the ranges a design allows.
  const f64 green_area = CB_PI * d.green.across * d.green.along;
  if (green_area < 450 || green_area > 700 || d.apron < 1.5 || d.apron > 3 || d.plateau < 0.5 ||
      d.plateau > 1.5 || d.tilt < 1 || d.tilt > 3 || d.ponds.size() > 8) {
    *error = d.name + ": a green of 450-700 square metres, an apron of 1.5-3 m, a plateau of " +
             "0.5-1.5 m, a tilt of 1-3 % and at most 8 ponds";
    return false;
  }
  w->d = &d;
  for (u32 i = 0; i < 6; ++i) w->phase[i] = 2 * CB_PI * CbHash(d.seed, 100 + i);
  // The in-play region reaches this far behind the back tee and past the apron (a strip's
  // closely).
  const f64 beyond = d.strip > 0 ? CB_STRIP_BEYOND : CB_REGION_BEYOND;
  w->end_s = d.green.s + d.green.along + d.apron + beyond;
  w->line = CbMakeLine(d, -(CB_TEE_ALONG + beyond), w->end_s);
  for (u32 t = 0; t < CB_TEE_SETS; ++t) {
    w->tees[t] = CbFrame(w->line, {d.tees[t], 0, CB_TEE_ACROSS, CB_TEE_ALONG});
    w->tee_level[t] = CbBaseHeight(*w, w->tees[t].x, w->tees[t].z) + CB_TEE_RAISE;
  }
  w->green = CbFrame(w->line, d.green);
  w->green_level = CbBaseHeight(*w, w->green.x, w->green.z) + d.plateau;
  for (const CB_SPOT& b : d.bunkers) w->bunkers.push_back(CbFrame(w->line, b));
  for (size_t i = 0; i < d.ponds.size(); ++i) {
    w->ponds.push_back(CbFrame(w->line, d.ponds[i]));
    w->pond_level[i] = CbBaseHeight(*w, w->ponds[i].x, w->ponds[i].z);
  }
  return true;
}

// The ground regions of a hole: the map, the corridor, and fine regions over the tees, the
// green, each bunker and each pond.
std::vector<DEMO_LND_REGION> CbRegionGrids(const CB_HOLE& hole, const CB_WORLD& w) {
  auto grid = [](f64 min_x, f64 min_z, f64 max_x, f64 max_z, i16 shift) {
    const f64 cell = std::ldexp(1.0, shift) / CB_UNIT;
    const f64 x0 = std::floor(min_x / cell) * cell, z0 = std::floor(min_z / cell) * cell;
    return DEMO_LND_REGION{CbFixed(x0),
                           CbFixed(z0),
                           static_cast<i16>(std::ceil((max_x - x0) / cell)),
                           static_cast<i16>(std::ceil((max_z - z0) / cell)),
                           shift,
                           shift};
  };
  auto around = [&](const CB_OUTLINE& o, f64 margin, i16 shift) {
    f64 b[4];
    CbBounds(o, b);
    return grid(b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin, shift);
  };
  const f64* box = hole.oob_box;
  const f64 half = CB_MAP_CELLS * 16.0 / 2;
  const f64 mx = std::floor((box[0] + box[2]) / 32.0) * 16.0;
  const f64 mz = std::floor((box[1] + box[3]) / 32.0) * 16.0;
  std::vector<DEMO_LND_REGION> regions = {
      {CbFixed(mx - half), CbFixed(mz - half), CB_MAP_CELLS, CB_MAP_CELLS, CB_MAP_SHIFT,
       CB_MAP_SHIFT},
      grid(box[0] - 20, box[1] - 20, box[2] + 20, box[3] + 20, CB_CORRIDOR_SHIFT)};
  // Fine regions reach a metre past their feature's banks, then over the border and the blend.
  auto fine = [&](const CB_OUTLINE& o, f64 bank, i16 shift) {
    const f64 cell = std::ldexp(1.0, shift) / CB_UNIT;
    return around(o, bank + 1.0 + (CB_BORDER_CELLS + CB_BLEND_CELLS) * cell, shift);
  };
  CB_OUTLINE tees;
  for (u32 t = 0; t < CB_TEE_SETS; ++t) {
    const CB_OUTLINE b = CbBox(w.tees[t], CB_SPACING);
    tees.insert(tees.end(), b.begin(), b.end());
  }
  regions.push_back(fine(tees, CB_TEE_FRONT_BANK, CB_FINE_SHIFT));
  regions.push_back(fine(CbEllipse(w.green, w.d->apron, CB_SPACING), CB_GREEN_BANK, CB_FINE_SHIFT));
  for (const CB_FRAME& b : w.bunkers)
    regions.push_back(fine(CbEllipse(b, 0, CB_SPACING), CB_LIP_OUT + 2.5, CB_FINE_SHIFT));
  for (const CB_FRAME& p : w.ponds)
    regions.push_back(fine(CbEllipse(p, 0, CB_SPACING), 1.0, CB_POND_SHIFT));
  return regions;
}

// The control heights of every region in turn; an inner region's border from the surface of
// the regions before it, read through the program's ground look-ups.
bool CbSampleGround(const CB_WORLD& w, const std::vector<DEMO_LND_REGION>& grids,
                    const CB_OPTIONS& options, std::vector<CB_REGION>* regions,
                    std::string* error) {
  regions->clear();
  for (size_t r = 0; r < grids.size(); ++r) {
    const DEMO_LND_REGION& g = grids[r];
    MEMHANDLE block = 0;
    if (r > 0 && options.blend_borders && !CbUseGround(*regions, &block, error)) return false;
    CB_REGION region{g, {}};
    const i32 cell = i32{1} << g.x_shift;
    const i64 max_x = g.min_x + static_cast<i64>(g.columns) * cell;
    const i64 max_z = g.min_z + static_cast<i64>(g.rows) * cell;
    for (i32 j = 0; j < g.rows + 3; ++j)
      for (i32 i = 0; i < g.columns + 3; ++i) {
        const i64 x = g.min_x + static_cast<i64>(i - 1) * cell;
        const i64 z = g.min_z + static_cast<i64>(j - 1) * cell;
        const i32 design = CbFixed(CbDesignHeight(w, x / CB_UNIT, z / CB_UNIT));
        if (!block) {
          region.heights.push_back(design);
          continue;
        }
        const i64 in = std::min({x - g.min_x, max_x - x, z - g.min_z, max_z - z});
        const f64 cells = static_cast<f64>(in) / cell;
        const i32 point[3] = {static_cast<i32>(x), 0, static_cast<i32>(z)};
        const f64 outer = cells < CB_BORDER_CELLS + CB_BLEND_CELLS ? TerGroundHeight(point) : 0;
        const f64 weight = CbSmoothStep((cells - CB_BORDER_CELLS) / CB_BLEND_CELLS);
        region.heights.push_back(static_cast<i32>(std::lround(CbLerp(outer, design, weight))));
      }
    if (block) MemFreeMemory(&block);
    regions->push_back(region);
  }
  return true;
}

// The pin: the grid point of the green nearest the wanted place that stands far enough inside
// the green's edge on gentle enough ground (the surface must be current).
bool CbPlacePin(const CB_WORLD& w, const CB_OUTLINE& green, f64* x, f64* z) {
  f64 want_x, want_z;
  CbWorld(w.green, w.d->pin_across, w.d->pin_along, &want_x, &want_z);
  f64 best = 1e30;
  for (f64 u = -w.green.across; u <= w.green.across; u += 0.5)
    for (f64 v = -w.green.along; v <= w.green.along; v += 0.5) {
      f64 px, pz;
      CbWorld(w.green, u, v, &px, &pz);
      const f64 d = std::hypot(px - want_x, pz - want_z);
      if (d >= best || !CbPointInPolygon(green, px, pz) ||
          CbNearestVertexDistance(green, px, pz) < CB_PIN_EDGE)
        continue;
      const i32 point[3] = {CbFixed(px), 0, CbFixed(pz)};
      i32 dx = 0, dz = 0;
      TerGroundSlope(point, &dx, &dz);
      if (std::hypot(dx / CB_UNIT, dz / CB_UNIT) >= CB_PIN_SLOPE) continue;
      best = d;
      *x = px;
      *z = pz;
    }
  return best < 1e30;
}
// The areas of a hole, in the order the last ground region that holds a point wins, then the
// special areas; keep_off gathers what tree sites must stay off.
void CbDrawAreas(const CB_WORLD& w, const std::vector<CB_OUTLINE>& band, f64 past_box,
                 CB_HOLE* hole, std::vector<CB_OUTLINE>* keep_off) {
  const CB_DESIGN& d = *w.d;
  const f64* box = hole->oob_box;
  auto& areas = hole->areas;
  const f64 m = CB_HEAVY_BEYOND;
  areas.push_back(
      CbRegionArea(CB_HEAVY_ROUGH, CbJoin({{{box[0] - m, box[1] - m}, {box[2] + m, box[1] - m}},
                                           {{box[2] + m, box[1] - m}, {box[2] + m, box[3] + m}},
                                           {{box[2] + m, box[3] + m}, {box[0] - m, box[3] + m}},
                                           {{box[0] - m, box[3] + m}, {box[0] - m, box[1] - m}}},
                                          CB_SPACING_WIDE)));
  const f64 medium_from = d.tees[TEE_WOM] + CB_TEE_ALONG + 4;
  areas.push_back(
      CbRegionArea(CB_MEDIUM_ROUGH,
                   CbJoin(CbBandPieces(w, medium_from, d.green.s, CbMediumBand, 10), CB_SPACING)));
  // Rounded ends of the fairway and of the light rough around it.
  auto rounded = [&](f64 from, f64 to, CB_HALF half) {
    const f64 cap = std::min({half(w, from, 1), half(w, to, 1), (to - from) / 2});
    return CbJoin(CbBandPieces(w, from, to, half, cap), CB_SPACING);
  };
  areas.push_back(CbRegionArea(CB_LIGHT_ROUGH, rounded(d.fairway_from - d.light_rough,
                                                       d.fairway_to + d.light_rough, CbLightBand)));
  areas.push_back(CbRegionArea(CB_FAIRWAY, rounded(d.fairway_from, d.fairway_to, CbFairwayBand)));
  keep_off->push_back(areas.back().outline);
  areas.push_back(CbRegionArea(CB_APRON, CbEllipse(w.green, d.apron, CB_SPACING)));
  keep_off->push_back(areas.back().outline);
  areas.push_back(CbRegionArea(CB_GREEN, CbEllipse(w.green, 0, CB_SPACING)));
  for (u32 t = 0; t < CB_TEE_SETS; ++t) {
    areas.push_back(CbRegionArea(CB_TEE, CbBox(w.tees[t], CB_SPACING_SMALL)));
    keep_off->push_back(areas.back().outline);
  }
  for (const CB_FRAME& b : w.bunkers) {
    areas.push_back(CbRegionArea(CB_SAND, CbEllipse(b, 0, CB_SPACING_SMALL)));
    keep_off->push_back(areas.back().outline);
  }
  for (const CB_FRAME& p : w.ponds) {
    areas.push_back({0, CB_WATER, CbEllipse(p, 0, CB_SPACING), false});
    keep_off->push_back(areas.back().outline);
  }
  // Out of bounds: the box's two sides of the in-play region, split along the line beyond
  // both ends; their outer edges past the box they carry.
  const f64 s0 = w.line.s_min, s1 = w.end_s;
  const f64 rim_box[4] = {box[0] - past_box, box[1] - past_box, box[2] + past_box,
                          box[3] + past_box};
  f64 ex, ez, bx, bz;
  CbLinePoint(w.line, s1, &ex, &ez);
  const f64 h1 = CbHeading(w.line, s1);
  const f64 reach = (rim_box[1] - ez) / -std::cos(h1);  // to the rim's far edge
  const std::pair<f64, f64> end_hit = {ex + reach * std::sin(h1), rim_box[1]};
  CbLinePoint(w.line, s0, &bx, &bz);
  const std::pair<f64, f64> start_hit = {bx, rim_box[3]};
  CB_OUTLINE left = band[2];
  std::reverse(left.begin(), left.end());  // from the tee end to the green end
  for (f64 side : {1.0, -1.0}) {
    const CB_OUTLINE& edge = side > 0 ? band[0] : left;
    // The box's corners from the far edge back to the near one on this side.
    const f64 cx = side > 0 ? rim_box[2] : rim_box[0];
    const CB_OUTLINE rim = {end_hit, {cx, rim_box[1]}, {cx, rim_box[3]}, start_hit};
    std::vector<CB_OUTLINE> pieces = {edge, {edge.back(), {ex, ez}}, {{ex, ez}, end_hit}};
    for (size_t i = 0; i + 1 < rim.size(); ++i) pieces.push_back({rim[i], rim[i + 1]});
    pieces.push_back({start_hit, {bx, bz}});
    pieces.push_back({{bx, bz}, edge.front()});
    areas.push_back({0, CB_OUT_OF_BOUNDS, CbJoin(pieces, CB_SPACING), true});
  }
}
}  // namespace

bool CbUseGround(const std::vector<CB_REGION>& regions, MEMHANDLE* block, std::string* error) {
  std::string bytes;
  void* p = nullptr;
  if (!CbEncodeGround(regions, &bytes, error)) return false;
  if (MemAllocateMemory(static_cast<u32>(bytes.size()), block, &p, MID_DATA, 0) != 0) {
    *error = "no memory for the ground";
    return false;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  if (TerUseGroundSurface(*block)) return true;
  MemFreeMemory(block);
  *error = "the program refuses the ground";
  return false;
}

bool CbEncodeGround(const std::vector<CB_REGION>& regions, std::string* out, std::string* error) {
  std::vector<DEMO_LND_REGION> grids;
  for (const CB_REGION& r : regions) grids.push_back(r.grid);
  return DemoEncodeLndRegions(
      grids,
      [&regions](size_t r, i32 x, i32 z) {
        const DEMO_LND_REGION& g = regions[r].grid;
        const i64 i = ((static_cast<i64>(x) - g.min_x) >> g.x_shift) + 1;
        const i64 j = ((static_cast<i64>(z) - g.min_z) >> g.z_shift) + 1;
        return regions[r].heights[static_cast<size_t>(j * (g.columns + 3) + i)];
      },
      out, error);
}

bool CbBuildHole(const CB_DESIGN& d, const CB_OPTIONS& options, CB_HOLE* hole, std::string* error) {
  CB_WORLD w;
  if (!CbBuildWorld(d, &w, error)) return false;
  *hole = CB_HOLE{};
  hole->design = &d;
  hole->water_colour = 3;
  hole->fairway_colour = 5;
  // The in-play region and the shared out-of-bounds box around it, then the areas.
  const std::vector<CB_OUTLINE> band = CbBandPieces(w, w.line.s_min, w.end_s, CbInPlayBand, 0);
  const CB_OUTLINE in_play = CbJoin(band, CB_SPACING);
  hole->in_play_area = CbSignedArea(in_play);
  f64* box = hole->oob_box;
  CbBounds(in_play, box);
  for (int i = 0; i < 4; ++i) box[i] += i < 2 ? -CB_BOX_MARGIN : CB_BOX_MARGIN;
  std::vector<CB_OUTLINE> keep_off;
  CbDrawAreas(w, band, options.oob_past_box, hole, &keep_off);

  // Tees, SPC on the championship tee.
  for (u32 t = 0; t < CB_TEE_SETS; ++t) {
    hole->positions[t][0] = w.tees[t].x;
    hole->positions[t][1] = w.tees[t].z;
    hole->tee_s[t] = d.tees[t];
  }
  hole->positions[TEE_SPC][0] = w.tees[TEE_CHM].x;
  hole->positions[TEE_SPC][1] = w.tees[TEE_CHM].z;

  if (!CbSampleGround(w, CbRegionGrids(*hole, w), options, &hole->regions, error)) return false;

  // The pin on the finished surface, and the flagstick's foot.
  MEMHANDLE block = 0;
  if (!CbUseGround(hole->regions, &block, error)) return false;
  f64* pin = hole->positions[CB_PIN];
  const CB_OUTLINE& green = hole->areas[CB_GREEN_AREA].outline;
  const bool placed = CbPlacePin(w, green, &pin[0], &pin[1]);
  const i32 foot[3] = {CbFixed(pin[0]), 0, CbFixed(pin[1])};
  hole->pin_height = TerGroundHeight(foot);
  MemFreeMemory(&block);
  if (!placed) {
    *error = d.name + ": no place for the pin on the green";
    return false;
  }
  CbLineDistance(w.line, hole->positions[CB_PIN][0], hole->positions[CB_PIN][1], &hole->pin_s);
  for (u32 t = 0; t < CB_TEE_SETS; ++t)
    hole->yards[t] = static_cast<u32>(std::lround((hole->pin_s - hole->tee_s[t]) / 0.9144));
  for (f64 s = 0; s <= hole->pin_s; s += 1.0) {
    f64 x, z;
    CbLinePoint(w.line, s, &x, &z);
    hole->line.push_back({x, z});
  }
  CbPlantSites(w, keep_off, &hole->trees);
  return true;
}

// The description: one statement a line, designs between "design" and "end".
bool CbParseCourse(const std::string& text, CB_COURSE* course, std::string* error) {
  *course = CB_COURSE{};
  course->number = 1;
  std::istringstream in(text);
  std::string line;
  u32 number = 0;
  CB_DESIGN* design = nullptr;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    std::string rest;
    std::getline(words >> std::ws, rest);
    std::vector<f64> v;
    {
      std::istringstream numbers(rest);
      f64 x;
      while (numbers >> x) v.push_back(x);
    }
    auto want = [&](size_t n) { return v.size() == n; };
    if (design) {
      if (key == "end") {
        design = nullptr;
      } else if (key == "title" && !rest.empty() && rest.size() <= 31) {
        design->title = rest;
      } else if (key == "green" && want(4)) {
        design->green = {v[0], v[1], v[2], v[3]};
      } else if (key == "green_shape" && want(5)) {
        design->apron = v[0];
        design->plateau = v[1];
        design->tilt = v[2];
        design->tilt_toward = v[3];
        design->break_across = v[4];
      } else if (key == "pin" && want(2)) {
        design->pin_across = v[0];
        design->pin_along = v[1];
      } else if (key == "dogleg" && want(2) && std::fabs(v[1]) <= 30) {
        design->dogleg_at = v[0];
        design->dogleg = v[1];
      } else if (key == "tees" && want(4) && v[0] > v[1] && v[1] > v[2] && v[2] > v[3]) {
        for (u32 t = 0; t < CB_TEE_SETS; ++t) design->tees[t] = v[t];
      } else if (key == "fairway" && want(4) && v[1] > v[0]) {
        design->fairway_from = v[0];
        design->fairway_to = v[1];
        design->fairway_width = v[2];
        design->fairway_wave = v[3];
      } else if (key == "rough" && want(3)) {
        design->light_rough = v[0];
        design->medium_rough = v[1];
        design->out_of_bounds = v[2];
      } else if (key == "strip" && want(1)) {
        design->strip = v[0];
      } else if ((key == "bunker" || key == "pond") && want(4)) {
        (key == "bunker" ? design->bunkers : design->ponds).push_back({v[0], v[1], v[2], v[3]});
      } else if (key == "hills" && want(2)) {
        design->hills_from = v[0];
        design->hills_height = v[1];
      } else if (key == "climb" && want(1) && std::fabs(v[0]) <= 20) {
        design->climb = v[0];
      } else if (key == "seed" && want(1)) {
        design->seed = static_cast<u32>(v[0]);
      } else if (key == "bearing" && want(1)) {
        design->bearing = v[0];
      } else if (key == "wind" && want(1)) {
        design->wind = v[0];
      } else if (key == "origin" && want(2)) {
        design->origin[0] = v[0];
        design->origin[1] = v[1];
      } else {
        return fail("bad design line: " + line);
      }
      continue;
    }
    if (key == "number" && want(1) && v[0] >= 0 && v[0] <= 99 && v[0] == std::floor(v[0])) {
      course->number = static_cast<u32>(v[0]);
    } else if (key == "course" && !rest.empty() && rest.size() <= 39) {
      course->name = rest;
    } else if (key == "title" && !rest.empty() && rest.size() <= 19) {
      course->second_title = rest;
    } else if (key == "tees" && want(8)) {
      for (u32 t = 0; t < CB_TEE_SETS; ++t) {
        course->rating[t] = static_cast<f32>(v[2 * t]);
        course->slope[t] = static_cast<u16>(v[2 * t + 1]);
      }
    } else if (key == "design") {
      std::istringstream d(rest);
      CB_DESIGN made{};
      u32 par = 0;
      if (!(d >> made.name >> par) || par < 3 || par > 6 || CbFindDesign(*course, made.name))
        return fail("bad design: " + line);
      made.par = static_cast<u16>(par);
      made.title = made.name;
      course->designs.push_back(made);
      design = &course->designs.back();
    } else if (key == "hole") {
      std::istringstream h(rest);
      u32 n = 0;
      CB_HOLE_LINE hl{};
      if (!(h >> n >> hl.design) || n != course->holes.size() + 1) return fail("bad hole: " + line);
      for (u16& s : hl.stroke) {
        u32 k = 0;
        if (!(h >> k) || k < 1 || k > CRS_HOLES) return fail("bad stroke index: " + line);
        s = static_cast<u16>(k);
      }
      course->holes.push_back(hl);
    } else if (key == "quick" && !rest.empty()) {
      course->quick = rest;
    } else {
      return fail("bad line: " + line);
    }
  }
  if (design) return fail("a design without end");
  // The lesson course (number 0) builds its first hole alone; the course file's other lines
  // repeat it.
  const bool lesson = course->number == 0 && course->holes.size() == 1;
  if (lesson) course->holes.resize(CRS_HOLES, course->holes[0]);
  if (course->name.empty() || course->second_title.empty() || course->holes.size() != CRS_HOLES)
    return fail("a course needs a name, a second title and 18 holes (course 0 may have one)");
  for (const CB_HOLE_LINE& h : course->holes)
    if (!CbFindDesign(*course, h.design)) return fail("no design " + h.design);
  if (!course->quick.empty() && !CbFindDesign(*course, course->quick))
    return fail("no design " + course->quick);
  for (u32 t = 0; !lesson && t < CB_TEE_SETS; ++t) {
    u32 seen = 0;
    for (const CB_HOLE_LINE& h : course->holes) seen |= 1u << h.stroke[t];
    if (seen != ((1u << (CRS_HOLES + 1)) - 2)) return fail("stroke indexes are not 1 to 18");
  }
  return true;
}

const CB_DESIGN* CbFindDesign(const CB_COURSE& course, const std::string& name) {
  for (const CB_DESIGN& d : course.designs)
    if (d.name == name) return &d;
  return nullptr;
}
