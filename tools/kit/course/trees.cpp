// Procedural trees: one outline in continuous coordinates (u across, +1 at column 0, -1 at the
// last column; v up from the foot, 0 to 1) sampled at the silhouette's cells and, finer, at
// the picture's pixels, so both show the same tree.
#include <cmath>

#include "tools/kit/course/objects.h"

namespace {
// Builds a tree in two stages: DemoMakeTreeSized fills a DEMO_SHAPE_OF_TREE from the kind and
// seed, then samples it through DemoSample for the mask and again for the picture, where DemoPaint
// colours what is not empty. The variation comes from hashes of the seed and lattice coordinates,
// with no stored random state, so equal arguments give an equal tree whatever the sampling order.
// The size limits must be applied to the shape before the first sample, or mask and picture would
// disagree.
const f64 DEMO_TAU = 6.283185307179586;
enum : u8 { DEMO_EMPTY = 0, DEMO_LEAVES = 1, DEMO_BARK = 2 };

u32 DemoHash(u32 seed, i32 x, i32 y) {
  u32 h =
      seed * 0x9E3779B1u ^ static_cast<u32>(x) * 0x85EBCA6Bu ^ static_cast<u32>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ h >> 15;
}
// Keeps 24 bits and divides by 2^24, so the result reaches 0 but never 1; scaled draws such as the
// branch count rely on that.
f64 DemoUnit(u32 seed, i32 x, i32 y) { return (DemoHash(seed, x, y) & 0xFFFFFF) / 16777216.0; }

// Smooth value noise, 0 to 1, one unit per lattice step.
f64 DemoNoise(u32 seed, f64 x, f64 y) {
  // Floor, not a plain cast, keeps the fraction in 0 to 1 for negative coordinates too: -0.3 lies
  // in cell -1 at 0.7.
  const f64 fx = std::floor(x), fy = std::floor(y);
  const i32 ix = static_cast<i32>(fx), iy = static_cast<i32>(fy);
  const f64 tx = x - fx, ty = y - fy;
  // The weights flatten out at both ends of a cell, so neighbouring cells join without a crease;
  // 0.25 becomes 0.15625.
  const f64 sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const f64 a = DemoUnit(seed, ix, iy), b = DemoUnit(seed, ix + 1, iy);
  const f64 c = DemoUnit(seed, ix, iy + 1), d = DemoUnit(seed, ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

struct DEMO_BRANCH {
  f64 v0, u1, v1;  // from the trunk at v0 to (u1, v1)
};

// One tree's outline.
struct DEMO_SHAPE_OF_TREE {
  u16 kind;  // 0 tree, 1 pine, 2 bush
  u32 seed;
  f64 centre, radius_u, radius_v;  // the crown (tree, bush)
  f64 crown_foot;                  // pine: where the cone starts
  // Trunk widths are half-widths in u, at the foot and at trunk_height; heights are in v.
  f64 trunk_base, trunk_top, trunk_height;
  f64 lean;
  std::vector<DEMO_BRANCH> branches;
};

f64 DemoEdge(const DEMO_SHAPE_OF_TREE& t, f64 angle) {
  // An irregular rim: a few lobes and a finer ruffle, phases from the seed.
  f64 r = 1.0;
  // The whole frequencies 3, 5 and 7 let these lobes close where the angle jumps from pi to -pi.
  for (i32 k = 0; k < 3; ++k)
    r += 0.07 * std::sin((3 + 2 * k) * angle + DEMO_TAU * DemoUnit(t.seed, k, 7));
  return r + 0.14 * (DemoNoise(t.seed + 11, angle * 2.2, 0.5) - 0.5);
}

bool DemoInLeaves(const DEMO_SHAPE_OF_TREE& t, f64 u, f64 v) {
  if (t.kind == 1) {
    if (v < t.crown_foot || v > 1) return false;
    // Runs from 0 at the cone's foot to 1 at the tip, while the half-width shrinks from about 0.95
    // to 0.05 before tiers and ruffle.
    const f64 up = (v - t.crown_foot) / (1 - t.crown_foot);
    const f64 tiers = 0.12 * std::fabs(std::sin(up * 5.5 * 3.14159 + t.seed % 7));
    const f64 half =
        (0.95 - 0.9 * up) * (0.88 + tiers) + 0.08 * (DemoNoise(t.seed, u * 6, v * 14) - 0.5);
    return std::fabs(u - t.lean * up) < half;
  }
  // Shears the ellipse by the lean around its centre and scales it to a unit circle, so d can be
  // compared with the rim in that direction.
  const f64 du = (u - t.lean * (v - t.centre)) / t.radius_u, dv = (v - t.centre) / t.radius_v;
  const f64 d = std::sqrt(du * du + dv * dv);
  return d < DemoEdge(t, std::atan2(dv, du)) * 0.92 && v > 0.01;
}

bool DemoInWood(const DEMO_SHAPE_OF_TREE& t, f64 u, f64 v) {
  // A bush's trunk_height of -1 fails here for every v, before the division below.
  if (v < 0 || v > t.trunk_height) return false;
  const f64 up = v / t.trunk_height;
  const f64 half = t.trunk_base + (t.trunk_top - t.trunk_base) * up;
  if (std::fabs(u - t.lean * v * 0.3) < half) return true;
  for (const DEMO_BRANCH& b : t.branches) {
    const f64 du = b.u1, dv = b.v1 - b.v0, pu = u, pv = v - b.v0;
    // The nearest point on the branch, clamped to its ends. Branches rise by at least 0.12, so the
    // divisor is not zero; the branch radius tapers from 0.035 to 0.014.
    const f64 s = std::fmax(0.0, std::fmin(1.0, (pu * du + pv * dv) / (du * du + dv * dv)));
    const f64 eu = pu - s * du, ev = pv - s * dv;
    if (std::sqrt(eu * eu + ev * ev) < 0.035 * (1 - 0.6 * s)) return true;
  }
  return false;
}

// Gaps in the crown where the wood shows through.
bool DemoLeafGap(const DEMO_SHAPE_OF_TREE& t, f64 u, f64 v) {
  return t.kind == 0 && DemoNoise(t.seed + 5, u * 7, v * 9) < 0.22;
}

u8 DemoSample(const DEMO_SHAPE_OF_TREE& t, f64 u, f64 v) {
  const bool leaves = DemoInLeaves(t, u, v), wood = DemoInWood(t, u, v);
  // Leaves hide wood except in a gap, and a gap without wood behind it stays leaves, so the crown
  // gets no holes.
  if (leaves && !(wood && DemoLeafGap(t, u, v))) return DEMO_LEAVES;
  return wood ? DEMO_BARK : DEMO_EMPTY;
}

void DemoPaint(const DEMO_SHAPE_OF_TREE& t, u8 what, f64 u, f64 v, u8* rgba) {
  f64 r, g, b;
  if (what == DEMO_LEAVES) {
    // Lit from the upper left (u > 0 is the picture's left), clumps lit and shaded.
    const f64 hue = DemoUnit(t.seed, 3, 3);
    const f64 clump = DemoNoise(t.seed + 21, u * 9, v * 11);
    const f64 light = 0.55 + 0.25 * u + 0.3 * (v - 0.4) + 0.45 * (clump - 0.5) +
                      0.12 * (DemoNoise(t.seed + 33, u * 30, v * 34) - 0.5);
    // The clamp keeps deep shade from going black and bounds the highlights.
    const f64 l = std::fmax(0.25, std::fmin(1.2, light));
    r = (40 + 35 * hue) * l;
    g = (95 + 50 * (1 - hue)) * l;
    b = (30 + 15 * hue) * l;
    if (t.kind == 1) r *= 0.7, b *= 1.2;
  } else {
    const f64 streak = DemoNoise(t.seed + 41, u * 60, v * 6);
    const f64 l = 0.65 + 0.25 * u + 0.3 * streak;
    r = 92 * l;
    g = 64 * l;
    b = 40 * l;
  }
  rgba[0] = static_cast<u8>(std::fmin(255.0, r));
  rgba[1] = static_cast<u8>(std::fmin(255.0, g));
  rgba[2] = static_cast<u8>(std::fmin(255.0, b));
  rgba[3] = 255;
}
}  // namespace

bool DemoMakeTree(const std::string& kind, u32 seed, DEMO_TREE* tree, std::string* error) {
  // Zero sizes keep the kind's own grid and leave the trunk unlimited.
  return DemoMakeTreeSized(kind, seed, 0, 0, 0, 0, tree, error);
}

bool DemoMakeTreeSized(const std::string& kind, u32 seed, f64 width, f64 height, f64 cell,
                       f64 trunk, DEMO_TREE* tree, std::string* error) {
  DEMO_SHAPE_OF_TREE t{};
  t.seed = seed;
  const f64 vary = DemoUnit(seed, 1, 1), vary2 = DemoUnit(seed, 2, 1);
  // Between -0.06 and 0.06 in u.
  t.lean = 0.12 * (DemoUnit(seed, 9, 9) - 0.5);
  i16 columns, rows;
  if (kind == "tree") {
    t.kind = 0;
    columns = 40, rows = 56;
    t.centre = 0.6 + 0.06 * vary;
    t.radius_u = 0.82 + 0.14 * vary2;
    t.radius_v = 0.36 + 0.04 * vary;
    t.trunk_base = 0.13, t.trunk_top = 0.05, t.trunk_height = 0.75;
    // Three to five branches, on alternating sides; a draw of 0.5 gives 3 + 1 = 4.
    const i32 count = 3 + static_cast<i32>(DemoUnit(seed, 4, 4) * 3);
    for (i32 k = 0; k < count; ++k) {
      const f64 side = k % 2 ? 1 : -1;
      const f64 v0 = 0.3 + 0.3 * DemoUnit(seed, k, 5);
      t.branches.push_back(
          {v0, side * (0.3 + 0.3 * DemoUnit(seed, k, 6)), v0 + 0.12 + 0.15 * DemoUnit(seed, k, 8)});
    }
  } else if (kind == "pine") {
    t.kind = 1;
    columns = 28, rows = 64;
    t.crown_foot = 0.14 + 0.06 * vary;
    t.trunk_base = 0.17, t.trunk_top = 0.08, t.trunk_height = 0.5;
  } else if (kind == "bush") {
    t.kind = 2;
    columns = 40, rows = 24;
    t.centre = 0.5;
    t.radius_u = 0.9 + 0.08 * vary;
    t.radius_v = 0.5;
    t.trunk_height = -1;  // none
  } else {
    *error = "no tree of the kind \"" + kind + "\" (tree, pine or bush)";
    return false;
  }
  u16 scale = DEMO_TREE_PICTURE_SCALE;
  // A trunk no thicker than asked (a wide crown would make it as thick as a quarter of its width).
  if (trunk > 0 && width > 0 && t.trunk_base * width / 2 > trunk) {
    const f64 thinner = trunk / (t.trunk_base * width / 2);
    t.trunk_base *= thinner;
    t.trunk_top *= thinner;
  }
  if (cell > 0) {
    auto cells = [cell](f64 metres) {
      // At least 8 cells, so the divisions by columns and rows hold, and at most 2000, which fits
      // i16. 12 m at 0.25 m a cell gives 48.
      return static_cast<i16>(std::fmin(2000.0, std::fmax(8.0, std::round(metres / cell))));
    };
    columns = cells(width);
    rows = cells(height);
    scale = 1;
  }
  tree->mask.columns = columns;
  tree->mask.rows = rows;
  tree->mask.cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  // Samples cell centres: with 40 columns, column 0 is at u = 0.975 and column 39 at -0.975; row 0
  // is the top.
  for (i32 r = 0; r < rows; ++r)
    for (i32 c = 0; c < columns; ++c)
      tree->mask.cells[static_cast<size_t>(r * columns + c)] =
          DemoSample(t, 1 - (c + 0.5) / columns * 2, 1 - (r + 0.5) / rows);
  tree->picture_width = static_cast<u16>(columns * scale);
  tree->picture_height = static_cast<u16>(rows * scale);
  // Pixels left unpainted keep alpha 0.
  tree->rgba.assign(static_cast<size_t>(tree->picture_width) * tree->picture_height * 4, 0);
  for (i32 y = 0; y < tree->picture_height; ++y)
    for (i32 x = 0; x < tree->picture_width; ++x) {
      const f64 u = 1 - (x + 0.5) / tree->picture_width * 2,
                v = 1 - (y + 0.5) / tree->picture_height;
      const u8 what = DemoSample(t, u, v);
      if (what != DEMO_EMPTY)
        DemoPaint(t, what, u, v,
                  &tree->rgba[(static_cast<size_t>(y) * tree->picture_width + x) * 4]);
    }
  return true;
}

DEMO_BITMAP DemoTreeRecord(u16 number, u16 type, f64 width, f64 height, const i32 foot[3]) {
  DEMO_BITMAP b{};
  b.number = number;
  b.type = type;
  b.facing_camera = 1;
  b.materials[0] = 13;  // foliage
  b.materials[1] = 14;  // wood
  // 16.16 fixed point: 7.5 becomes 491520. The foot is copied as given, so it must already be in
  // the record's units.
  b.height = static_cast<i32>(height * 65536);
  b.half_width = static_cast<i32>(width / 2 * 65536);
  for (u32 i = 0; i < 3; ++i) b.position[i] = foot[i];
  return b;
}
