// The area list's look-ups: the in-area wedge test against an exact polygon test, and the
// lie and material look-ups over overlapping regions and special areas.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/solids.h"
#include "support.h"
#include "tools/kit/course/files.h"

namespace {
const i32 M = 65536;
typedef std::vector<std::pair<i32, i32>> OUTLINE;

OUTLINE Square(i32 x0, i32 z0, i32 x1, i32 z1) {  // counter-clockwise
  return {{x0 * M, z0 * M}, {x1 * M, z0 * M}, {x1 * M, z1 * M}, {x0 * M, z1 * M}};
}

// Corners in metres, each edge cut into pieces of at most `step` metres.
OUTLINE Subdivide(const std::vector<std::pair<f64, f64>>& corners, f64 step) {
  OUTLINE out;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % corners.size()];
    const int pieces =
        static_cast<int>(std::ceil(std::hypot(b.first - a.first, b.second - a.second) / step));
    for (int k = 0; k < pieces; ++k) {
      const f64 t = static_cast<f64>(k) / pieces;
      out.push_back({static_cast<i32>((a.first + (b.first - a.first) * t) * M),
                     static_cast<i32>((a.second + (b.second - a.second) * t) * M)});
    }
  }
  return out;
}

bool ExactInside(const OUTLINE& o, f64 x, f64 z) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    const f64 xi = o[i].first, zi = o[i].second, xj = o[j].first, zj = o[j].second;
    if ((zi > z) != (zj > z) && x < (xj - xi) * (z - zi) / (zj - zi) + xi) in = !in;
  }
  return in;
}

f64 DistanceToOutline(const OUTLINE& o, f64 x, f64 z) {
  f64 best = 1e300;
  for (size_t i = 0; i < o.size(); ++i) {
    const f64 ax = o[i].first, az = o[i].second;
    const f64 bx = o[(i + 1) % o.size()].first, bz = o[(i + 1) % o.size()].second;
    const f64 l = (bx - ax) * (bx - ax) + (bz - az) * (bz - az);
    const f64 t = std::clamp(((x - ax) * (bx - ax) + (z - az) * (bz - az)) / l, 0.0, 1.0);
    best = std::min(best, std::hypot(x - (ax + t * (bx - ax)), z - (az + t * (bz - az))));
  }
  return best;
}

class AreaTest : public StartupTest {
 protected:
  void Load(const std::string& list) {
    for (const DEMO_FILE& f : DemoPracticeGroundFiles())
      WriteFile("DATA/" + f.name, f.name == "HOLE00.BRD" ? list : f.bytes);
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  void TearDown() override {
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
    StartupTest::TearDown();
  }
  static const u8* List() {
    void* p = nullptr;
    MemGetPointerFromID(TerAreaList(), &p);
    return static_cast<const u8*>(p);
  }
  HOLE_INFO hole_{};
};

TEST_F(AreaTest, WedgeTestAgreesWithTheExactTestAwayFromTheOutline) {
  const std::vector<std::vector<std::pair<f64, f64>>> shapes = {
      {{0, 0}, {30, 0}, {40, 15}, {25, 30}, {0, 25}},            // convex
      {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}},  // L-shaped
      {{15, 0},
       {20, 10},
       {30, 12},
       {22, 18},
       {25, 30},
       {15, 22},
       {5, 30},  // star
       {8, 18},
       {0, 12},
       {10, 10}},
  };
  for (f64 step : {1.0, 2.0, 3.0}) {
    for (const auto& corners : shapes) {
      OUTLINE outline = Subdivide(corners, step);
      for (bool reversed : {false, true}) {
        OUTLINE o = outline;
        if (reversed) std::reverse(o.begin(), o.end());
        Load(DemoEncodeAreaList(0, 12, {{4, 12, o, {}}}));
        for (f64 x = -1; x <= 41; x += 0.7)
          for (f64 z = -1; z <= 31; z += 0.7) {
            const f64 px = x * M, pz = z * M;
            if (DistanceToOutline(o, px, pz) <= step * M * 1.01) continue;
            const i16 got = TerPointInArea(static_cast<i32>(px), static_cast<i32>(pz), List(), 0);
            if (got == 3) continue;
            const bool inside = ExactInside(o, px, pz) != reversed;
            EXPECT_EQ(got, inside ? 1 : 2)
                << x << "," << z << " step " << step << " reversed " << reversed;
          }
        MemFreeMemory(&hole_.ground_surface);
        MemFreeMemory(&hole_.area_list);
        SolFreeHole();
      }
    }
  }
}

// Near the outline the answer is the wedge's at the nearest vertex: beside the long edge of a
// flat triangle the apex is nearest, and its wedge holds points on both sides of that edge.
TEST_F(AreaTest, PointsNearTheOutlineTakeTheNearestVertexsWedge) {
  const OUTLINE triangle = {{0, 0}, {100 * M, 0}, {50 * M, 10 * M}};  // counter-clockwise
  const struct {
    f64 x, z;
    i16 counter_clockwise, clockwise;
  } cases[] = {
      {50, 5, 1, 2},     // inside
      {50, -0.1, 1, 2},  // outside, below the long edge: the apex's wedge
      {50, 10, 1, 2},    // the apex itself
      {50, 10.5, 2, 1},  // beyond the apex
      {60, 9, 2, 1},     // just outside the short edge
      {60, 7.5, 1, 2},   // just inside it
      {1, 0.1, 1, 2},    // by the first vertex
      {1, -0.1, 2, 1},   // below it
      {200, 5, 3, 3},    // outside the box
  };
  for (bool reversed : {false, true}) {
    OUTLINE o = triangle;
    if (reversed) std::reverse(o.begin(), o.end());
    Load(DemoEncodeAreaList(0, 12, {{4, 12, o, {-10 * M, -10 * M, 110 * M, 20 * M}}}));
    for (const auto& c : cases)
      EXPECT_EQ(TerPointInArea(static_cast<i32>(c.x * M), static_cast<i32>(c.z * M), List(), 0),
                reversed ? c.clockwise : c.counter_clockwise)
          << c.x << "," << c.z << " reversed " << reversed;
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
  }
}

TEST_F(AreaTest, LieLookUpsOverOverlappingAreas) {
  // 0, 1: overlapping special areas (water, out of play; a stop area in play); 2: a fairway
  // region whose outline reaches 10 m beyond its box; 3: a green over the fairway.
  Load(DemoEncodeAreaList(
      5, 12 | 0x80,
      {{0, 18, Square(0, 0, 20, 20), {}},
       {0, 21 | 0x80, Square(10, 0, 30, 20), {}},
       {4, 12 | 0x80, Square(-60, -60, 60, 60), {-50 * M, -50 * M, 50 * M, 50 * M}},
       {1, 12 | 0x80, Square(-20, -20, -10, -10), {}}}));
  const struct {
    f64 x, z;
    u16 lie, tracked;
  } cases[] = {
      {25, 10, 4 | 21 << 8 | 0x8000, 4 | 21 << 8 | 0x8000},  // stop area and fairway
      {15, 10, 4 | 18 << 8, 4 | 18 << 8},                    // the earlier special area
      {-15, -15, 1 | 1 << 8 | 0x8000, 1 | 1 << 8 | 0x8000},  // the later region
      {-10, -10, 1 | 1 << 8 | 0x8000, 1 | 1 << 8 | 0x8000},  // the green's box corner
      {50.5, 0, 5 | 2 << 8 | 0x8000, 4 | 1 << 8 | 0x8000},   // 0.5 m outside the box
      {70, 70, 5 | 2 << 8 | 0x8000, 5 | 2 << 8 | 0x8000},    // outside every area
  };
  for (const auto& c : cases) {
    const i32 p[3] = {static_cast<i32>(c.x * M), 12345, static_cast<i32>(c.z * M)};
    u16 current = 0xABCD;
    EXPECT_EQ(TerLieAt(p, 0), c.lie) << c.x << "," << c.z;
    EXPECT_EQ(TerLieAtTracked(p, &current, 0), c.tracked) << c.x << "," << c.z;
    EXPECT_EQ(current, 0xABCD);
    EXPECT_EQ(TerMaterialAt(p, 0),
              c.lie == (4 | 18 << 8) || c.lie == (4 | 21 << 8 | 0x8000) ? 4 : c.lie & 0xFF);
  }
  EXPECT_NE(TerPointInArea(50 * M, 0, List(), 2), 3);  // on the box edge
  EXPECT_EQ(TerPointInArea(50 * M + 1, 0, List(), 2), 3);
}

TEST_F(AreaTest, DefaultsAndTheOutsideOfAFlightEndArea) {
  Load(DemoEncodeAreaList(0, 12, {{0, 14, Square(0, 0, 10, 10), {}}}));
  EXPECT_EQ(TerPointInArea(1000 * M, -1000 * M, List(), 0), 1);
  const i32 far[3] = {1000 * M, 0, -1000 * M};
  EXPECT_EQ(TerLieAt(far, 0), 14 << 8);
  EXPECT_EQ(TerMaterialAt(far, 0), 0);
  MemFreeMemory(&hole_.ground_surface);
  MemFreeMemory(&hole_.area_list);
  SolFreeHole();
  Load(DemoEncodeAreaList(0, 12, {}));
  EXPECT_EQ(TerLieAt(far, 0), 22 << 8);  // material 0: no ground
}
}  // namespace

namespace {
typedef std::vector<std::pair<f64, f64>> CORNERS;

// The circle's first two crossings of a corner outline in the order the walk meets them (the
// closing edge first), as bearings from the centre measured from the ball's bearing.
std::vector<f64> CrossingBearings(const CORNERS& c, f64 cx, f64 cz, f64 r, f64 bx, f64 bz) {
  std::vector<f64> out;
  for (size_t k = 0; k < c.size() && out.size() < 2; ++k) {
    const auto& a = c[(k + c.size() - 1) % c.size()];
    const auto& b = c[k];
    const f64 ex = b.first - a.first, ez = b.second - a.second;
    const f64 fx = a.first - cx, fz = a.second - cz;
    const f64 qa = ex * ex + ez * ez, qb = 2 * (fx * ex + fz * ez), qc = fx * fx + fz * fz - r * r;
    const f64 disc = qb * qb - 4 * qa * qc;
    if (disc < 0) continue;
    std::vector<f64> ts = {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)};
    for (f64 t : ts) {
      if (t < 0 || t >= 1 || out.size() == 2) continue;
      const f64 px = fx + t * ex, pz = fz + t * ez, ux = bx - cx, uz = bz - cz;
      out.push_back(std::atan2(ux * pz - uz * px, ux * px + uz * pz) * -1);
    }
  }
  return out;
}
}  // namespace

TEST_F(AreaTest, DistanceToTheFirstGreenOutline) {
  const OUTLINE green = Subdivide({{-10, 40}, {12, 40}, {12, 60}, {-10, 60}}, 2.5);
  Load(DemoEncodeAreaList(5, 12,
                          {{4, 12, Square(-30, -30, 30, 100), {}},
                           {1, 12, green, {}},
                           {1, 12, Square(-2, -2, 2, 2), {}}}));  // a later green: not used
  for (const auto& p : std::vector<std::pair<f64, f64>>{{0, 0}, {1, 50}, {20, 70}, {12, 40}}) {
    f64 nearest = 1e300;
    for (const auto& v : green)
      nearest = std::min(nearest, std::hypot(p.first * M - v.first, p.second * M - v.second));
    const i32 at[3] = {static_cast<i32>(p.first * M), -77 * M, static_cast<i32>(p.second * M)};
    EXPECT_NEAR(TerDistanceToGreenEdge(at), nearest / M, 1e-9) << p.first << "," << p.second;
  }
  MemFreeMemory(&hole_.ground_surface);
  MemFreeMemory(&hole_.area_list);
  SolFreeHole();
  Load(DemoEncodeAreaList(5, 12, {{4, 12, Square(-30, -30, 30, 100), {}}}));
  const i32 origin[3] = {0, 0, 0};
  EXPECT_EQ(TerDistanceToGreenEdge(origin), -1.0);
}

TEST_F(AreaTest, PlaceAcrossTheFairway) {
  const CORNERS straight = {{-20, 0}, {30, 0}, {30, 200}, {-20, 200}};
  // A U whose walk starts outside the circle on the left prong: cut four times.
  const CORNERS u = {{-40, 200}, {-40, 0}, {80, 0},   {80, 200},
                     {50, 200},  {50, 20}, {-10, 20}, {-10, 200}};
  const CORNERS beyond = {{-50, 150}, {50, 150}, {50, 170}, {-50, 170}};  // wholly outside
  const CORNERS behind = {{-20, 0}, {30, 0}, {30, -200}, {-20, -200}};
  const CORNERS tilted = {{0, -20}, {200, -20}, {200, 45}, {0, 45}};
  const struct {
    const char* name;
    std::vector<std::pair<u8, CORNERS>> areas;  // material, outline
    f64 start_x, start_z, ball_x, ball_z;
    u16 result;
  } cases[] = {
      {"straight", {{4, straight}}, 0, 0, 0, 100, 1},
      {"four cuts", {{4, u}}, 0, 0, 0, 100, 1},
      {"uncut fairway then a green", {{4, straight}, {4, beyond}, {1, u}}, 0, 0, 0, 100, 1},
      {"two cut fairways: the later", {{4, u}, {4, straight}}, 0, 0, 0, 100, 1},
      {"toward -z, across the wrap", {{4, behind}}, 0, 0, 0, -100, 1},
      {"toward +x from a start off the origin", {{4, tilted}}, 10, 5, 110, 5, 1},
      {"ball beyond both edges", {{4, straight}}, 0, 0, 60, 100, 1},
      {"no fairway cut", {{4, beyond}, {1, straight}}, 0, 0, 0, 50, 0},
  };
  for (const auto& c : cases) {
    std::vector<DEMO_AREA> areas;
    for (const auto& a : c.areas) areas.push_back({a.first, 12, Subdivide(a.second, 2.0), {}});
    Load(DemoEncodeAreaList(5, 12, areas));
    const i32 start[3] = {static_cast<i32>(c.start_x * M), 0, static_cast<i32>(c.start_z * M)};
    const i32 ball[3] = {static_cast<i32>(c.ball_x * M), 3 * M, static_cast<i32>(c.ball_z * M)};
    f64 fraction = -7.0;
    EXPECT_EQ(TerFairwayCrossing(ball, start, &fraction), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(fraction, -7.0) << c.name;
    } else {
      // The same crossings found exactly on the corner outline that the walk uses.
      const f64 dx = c.ball_x - c.start_x, dz = c.ball_z - c.start_z, len = std::hypot(dx, dz);
      const f64 cx = c.start_x - 200 * dx / len, cz = c.start_z - 200 * dz / len;
      const CORNERS* used = nullptr;
      for (auto it = c.areas.rbegin(); it != c.areas.rend() && !used; ++it)
        if (it->first == 4 &&
            CrossingBearings(it->second, cx, cz, len + 200, c.ball_x, c.ball_z).size() == 2)
          used = &it->second;
      ASSERT_NE(used, nullptr) << c.name;
      const std::vector<f64> a = CrossingBearings(*used, cx, cz, len + 200, c.ball_x, c.ball_z);
      const f64 lo = std::min(a[0], a[1]), hi = std::max(a[0], a[1]);
      EXPECT_NEAR(fraction, hi / (hi - lo), 0.01) << c.name;
      if (lo < 0 && hi > 0) {
        EXPECT_GT(fraction, 0.0) << c.name;
        EXPECT_LT(fraction, 1.0) << c.name;
      }
    }
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
  }
}
