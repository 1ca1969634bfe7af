// The solid objects of a hole: the shape tests, polygon models, bitmap objects and trees,
// the rebound and the facts told, photo selection, silhouettes and damaged object lists; and
// the objects seen from a view, with the flagstick placed at the pin.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/camera.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/provider.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "support.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/objecthits.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/scramble.h"

namespace {
const i32 M = 65536;
const f64 EPS = 1e-9;

std::vector<std::pair<u16, i32>> told;
const SOL_HOOKS facts_hooks = {[](u16 fact, i32 value) { told.push_back({fact, value}); }};

DEMO_SHAPE Shape(u16 number, u16 type, f64 sx, f64 sy, f64 sz, f32 tx, f32 ty, f32 tz, u8 material,
                 f64 x, f64 y, f64 z) {
  return {number,
          type,
          {static_cast<i32>(sx * M), static_cast<i32>(sy * M), static_cast<i32>(sz * M)},
          {tx, ty, tz},
          material,
          {static_cast<i32>(x * M), static_cast<i32>(y * M), static_cast<i32>(z * M)}};
}

// A tree's silhouette 8 x 8: foliage (1) in rows 0-3, a trunk of wood (2) in columns 2-5 of
// rows 4-7.
DEMO_SILHOUETTE TreeMask() {
  DEMO_SILHOUETTE m{8, 8, std::vector<u8>(64, 0)};
  for (i32 r = 0; r < 4; ++r)
    for (i32 c = 0; c < 8; ++c) m.cells[static_cast<size_t>(r * 8 + c)] = 1;
  for (i32 r = 4; r < 8; ++r)
    for (i32 c = 2; c < 6; ++c) m.cells[static_cast<size_t>(r * 8 + c)] = 2;
  return m;
}

class SolidsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(DemoMaterialsText({"TREE", "SIGN"}, DemoGroundMaterialNames(), 0),
                             &scrambled, &error));
    WriteFile("DISC/course01/GENERAL/MATTER.TXT", scrambled);
    AtHoleOne();
    // The bounce's responses of a shot: half the normal speed kept, some friction.
    PHY_RESPONSE_TABLES* t = PhyResponseTables();
    for (u16 m = 0; m < PHY_MATERIALS; ++m) {
      t->restitution[m] = 500;
      t->sliding[m] = 300;
      t->rolling[m] = 300;
    }
  }
  // Course 1's hole 1 from the disc, its materials read (again after a fatal error).
  static void AtHoleOne() {
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(1);
    MatLoadMaterials();
    told.clear();
    PhyGetBallState()->landing_count = 0;
    SolSetHooks(&facts_hooks);
  }
  void WriteMask(const std::string& name, const DEMO_SILHOUETTE& mask) {
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeSilhouette(mask, &bytes, &error)) << error;
    WriteFile("DISC/course01/hole01/" + name, bytes);
  }
  // Installs the flagstick (far away unless given), the solids and the bitmap records.
  void Install(const std::vector<std::string>& solids, const std::vector<DEMO_BITMAP>& bitmaps,
               const std::vector<DEMO_HIDDEN_RUN>& coll_hidden = {},
               const std::vector<DEMO_HIDDEN_RUN>& bmap_hidden = {},
               const std::vector<DEMO_MODEL>& models = {}) {
    const i32 far_pin[3] = {1000 * M, 0, 1000 * M};
    std::vector<std::string> coll = {
        DemoEncodeShapeRecord(DemoFlagstick(far_pin[0], far_pin[1], far_pin[2]))};
    coll.insert(coll.end(), solids.begin(), solids.end());
    std::vector<std::string> bmap;
    for (const DEMO_BITMAP& b : bitmaps) bmap.push_back(DemoEncodeBitmapRecord(b));
    SolFreeHole();
    SolLoadObjectModels(BlockHolding(DemoEncodeCollisionList(coll, models)),
                        BlockHolding(DemoEncodeObjectList(bmap)),
                        BlockHolding(DemoEncodeHiddenList(coll_hidden)),
                        BlockHolding(DemoEncodeHiddenList(bmap_hidden)));
  }
  // A tree 8 m tall and 8 m wide facing along x (its plane z = z0), foot at (x0, 0, z0).
  DEMO_BITMAP Tree(u16 number, f64 x0, f64 z0, u8 first = 13, u8 second = 14, u16 type = 6) {
    const i32 foot[3] = {static_cast<i32>(x0 * M), 0, static_cast<i32>(z0 * M)};
    DEMO_BITMAP b = DemoTreeRecord(number, type, 8.0, 8.0, foot);
    b.facing_camera = 0;
    b.materials[0] = first;
    b.materials[1] = second;
    return b;
  }
  struct SHOT {
    i16 result;
    i32 end[3];
    f64 velocity[3], spin[3];
  };
  static SHOT Fly(const i32 start[3], const i32 end[3], const f64 velocity[3] = nullptr) {
    SHOT s{0, {end[0], end[1], end[2]}, {0, 0, -30}, {1, 2, 3}};
    if (velocity) std::memcpy(s.velocity, velocity, sizeof s.velocity);
    s.result = SolSegmentHitsObjects(start, s.end, s.spin, s.velocity, 0);
    return s;
  }
};

TEST(SolidShapes, UnitFrameHitsAndMisses) {
  typedef u16 (*TEST_FN)(const f64*, const f64*, f64*, f64*);
  const struct {
    const char* what;
    TEST_FN test;
    f64 a[3], b[3];
    u16 hit;
    f64 point[3], normal[3];
  } cases[] = {
      {"box +x", SolHitBox, {8, 1, 2}, {2, 1, 2}, 1, {5, 1, 2}, {1, 0, 0}},
      {"box -x", SolHitBox, {-8, 1, 2}, {-2, 1, 2}, 1, {-5, 1, 2}, {-1, 0, 0}},
      {"box +y", SolHitBox, {1, 9, -1}, {1, 3, -1}, 1, {1, 5, -1}, {0, 1, 0}},
      {"box -y", SolHitBox, {1, -9, -1}, {1, -3, -1}, 1, {1, -5, -1}, {0, -1, 0}},
      {"box +z", SolHitBox, {0, 0, 7}, {0, 0, 0}, 1, {0, 0, 5}, {0, 0, 1}},
      {"box -z", SolHitBox, {0, 0, -7}, {0, 0, 0}, 1, {0, 0, -5}, {0, 0, -1}},
      {"box beside", SolHitBox, {8, 6, 0}, {2, 6, 0}, 0, {}, {}},
      {"box on its edge", SolHitBox, {8, 5, 0}, {2, 5, 0}, 0, {}, {}},
      {"box from inside", SolHitBox, {0, 0, 0}, {8, 0, 0}, 0, {}, {}},
      {"box short of it", SolHitBox, {9, 0, 0}, {6, 0, 0}, 0, {}, {}},
      {"sphere", SolHitSphere, {0, 0, 9}, {0, 0, 0}, 1, {0, 0, 5}, {0, 0, 1}},
      {"sphere off centre", SolHitSphere, {3, 0, 9}, {3, 0, 0}, 1, {3, 0, 4}, {0.6, 0, 0.8}},
      {"sphere missed", SolHitSphere, {6, 0, 9}, {6, 0, -9}, 0, {}, {}},
      {"sphere short of it", SolHitSphere, {0, 0, 9}, {0, 0, 6}, 0, {}, {}},
      {"sphere from inside", SolHitSphere, {0, 0, 0}, {0, 0, 9}, 0, {}, {}},
      {"cylinder top", SolHitCylinder, {0.5, 4, 0}, {0.5, 1, 0}, 1, {0.5, 2.5, 0}, {0, 1, 0}},
      {"cylinder bottom", SolHitCylinder, {0, -4, 0.5}, {0, 0, 0.5}, 1, {0, -2.5, 0.5}, {0, -1, 0}},
      {"cylinder side", SolHitCylinder, {3, 1, 0}, {0, 1, 0}, 1, {1, 1, 0}, {1, 0, 0}},
      {"cylinder side -z", SolHitCylinder, {0, -2, -3}, {0, -2, 0}, 1, {0, -2, -1}, {0, 0, -1}},
      {"cylinder above", SolHitCylinder, {3, 3, 0}, {0, 3, 0}, 0, {}, {}},
      {"cylinder from inside", SolHitCylinder, {0, 0, 0}, {3, 0, 0}, 0, {}, {}},
      {"square front", SolHitSquare, {1, 2, 3}, {1, 2, -3}, 1, {1, 2, 0}, {0, 0, 1}},
      {"square back", SolHitSquare, {1, 2, -3}, {1, 2, 3}, 1, {1, 2, 0}, {0, 0, -1}},
      {"square beside", SolHitSquare, {6, 2, -3}, {6, 2, 3}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    f64 point[3] = {}, normal[3] = {};
    ASSERT_EQ(c.test(c.a, c.b, point, normal), c.hit) << c.what;
    if (!c.hit) continue;
    for (u32 i = 0; i < 3; ++i) {
      EXPECT_NEAR(point[i], c.point[i], 1e-9) << c.what << " " << i;
      EXPECT_NEAR(normal[i], c.normal[i], 1e-9) << c.what << " " << i;
    }
  }
}

TEST(SolidShapes, CrossingFractionAndFrames) {
  f64 t = -1;
  EXPECT_EQ(SolCrossingFraction(6, 4, 5, &t), 1);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_EQ(SolCrossingFraction(4, 6, 5, &t), 0);  // from inside, c >= 0
  EXPECT_EQ(SolCrossingFraction(-6, -4, -5, &t), 1);
  EXPECT_EQ(SolCrossingFraction(-4, -6, -5, &t), 0);
  EXPECT_EQ(SolCrossingFraction(-1, 3, 0, &t), 1);  // both ways at 0
  EXPECT_DOUBLE_EQ(t, 0.25);
  EXPECT_EQ(SolCrossingFraction(1, -3, 0, &t), 1);
  t = -1;
  EXPECT_EQ(SolCrossingFraction(5.00001, 4.99999, 5, &t), 0);  // too short a step
  EXPECT_DOUBLE_EQ(t, 0.5);
  f64 v[3] = {0.00001, 0, 0};
  SolVecNormalise(v);
  EXPECT_EQ(v[0], 1);
  // A frame of scales 2, 3, 4 turned about every axis: the way there and back agree, and the
  // y turn alone turns z toward x.
  u8 fields[32] = {};
  for (u32 i = 0; i < 3; ++i) BytPutU32(fields + 4 + 4 * i, (2 + i) * M);
  BytPutF32(fields + 16, 30.0f);
  BytPutF32(fields + 20, -45.0f);
  BytPutF32(fields + 24, 60.0f);
  f64 p[3] = {1.5, -2.0, 0.75};
  SolPointToObjectFrame(p, fields);
  SolPointFromObjectFrame(p, fields);
  EXPECT_NEAR(p[0], 1.5, EPS);
  EXPECT_NEAR(p[1], -2.0, EPS);
  EXPECT_NEAR(p[2], 0.75, EPS);
  u8 turn_y[32] = {};
  for (u32 i = 0; i < 3; ++i) BytPutU32(turn_y + 4 + 4 * i, M);
  BytPutF32(turn_y + 20, 90.0f);
  f64 q[3] = {0, 0, 1};
  SolPointFromObjectFrame(q, turn_y);
  EXPECT_NEAR(q[0], 1, 1e-6);
  EXPECT_NEAR(q[2], 0, 1e-6);
}

// Shapes placed by scale and turns, hit through the path test.
TEST_F(SolidsTest, PlacedShapesRebound) {
  // A 2 m cube turned 90 degrees about y at (10, 1, 0); a ball flying along -x into it.
  Install({DemoEncodeShapeRecord(Shape(1, SHP_BOX, 0.2, 0.2, 0.2, 0, 90, 0, 17, 10, 1, 0))}, {});
  const i32 start[3] = {15 * M, 1 * M, 0}, end[3] = {10 * M, 1 * M, 0};
  const f64 v[3] = {-20, 0, 0};
  SHOT s = Fly(start, end, v);
  ASSERT_EQ(s.result, 17);
  // Contact at x = 11, the end 5 % of the way back toward the start.
  EXPECT_NEAR(s.end[0], 11 * M + (4 * M) / 20, 1);
  EXPECT_EQ(s.end[1], M);
  EXPECT_GT(s.velocity[0], 0);  // bounced back
  // Level, but for the friction of the bounce on the small slant that the turned face's
  // rounding leaves.
  EXPECT_NEAR(s.velocity[1], 0, 0.05);
  EXPECT_EQ(told, (std::vector<std::pair<u16, i32>>{{36, -2}, {37, -100}}));

  // A path only touching the box from inside, moving outward: no hit, nothing changed.
  const i32 inside[3] = {10 * M, M, 0}, out[3] = {14 * M, M, 0};
  s = Fly(inside, out, v);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.end[0], 14 * M);
  EXPECT_EQ(s.velocity[0], -20);

  // After the first landing no fact is told.
  told.clear();
  PhyGetBallState()->landing_count = 1;
  s = Fly(start, end, v);
  EXPECT_EQ(s.result, 17);
  EXPECT_TRUE(told.empty());
}

TEST_F(SolidsTest, WaterKeepsTheHitPointAndFlatSquaresNeedTheirHeight) {
  // A water surface 20 x 20 m lying flat at y = 0 around (0, 0, -30), and a wall square
  // standing at z = 10 (normal along z).
  Install({DemoEncodeShapeRecord(Shape(1, SHP_SQUARE, 2, 2, 0.1, 90, 0, 0, 15, 0, 0, -30)),
           DemoEncodeShapeRecord(Shape(2, SHP_SQUARE, 1, 1, 1, 0, 0, 0, 17, 0, 2, 10))},
          {});
  const i32 start[3] = {M, M / 2, -30 * M}, end[3] = {M, -M / 2, -30 * M};
  const f64 down[3] = {0, -10, 0};
  SHOT s = Fly(start, end, down);
  ASSERT_EQ(s.result, 15);
  EXPECT_EQ(s.end[0], M);
  EXPECT_EQ(s.end[1], 0);  // exactly at the surface
  EXPECT_EQ(s.end[2], -30 * M);
  EXPECT_EQ(told, (std::vector<std::pair<u16, i32>>{{36, 4}, {37, -100}}));
  // Above the water all along: the flat square is not tested.
  const i32 high_a[3] = {M, 3 * M, -30 * M}, high_b[3] = {M, 2 * M, -31 * M};
  EXPECT_EQ(Fly(high_a, high_b, down).result, 0);
  // Into the wall from its front: 5 % back; within 0.05 m on every axis: at the start.
  const i32 wall_a[3] = {0, 2 * M, 12 * M}, wall_b[3] = {0, 2 * M, 9 * M};
  const f64 along[3] = {0, 0, -30};
  s = Fly(wall_a, wall_b, along);
  ASSERT_EQ(s.result, 17);
  EXPECT_EQ(s.end[2], 10 * M + (2 * M) / 20);
  const i32 near_a[3] = {0, 2 * M, 10 * M + 1000}, near_b[3] = {0, 2 * M, 10 * M - 1000};
  s = Fly(near_a, near_b, along);
  ASSERT_EQ(s.result, 17);
  EXPECT_EQ(std::vector<i32>(s.end, s.end + 3), std::vector<i32>(near_a, near_a + 3));
}

// A closed box of six faces, 2 m on a side, centred 10 m along z.
DEMO_MODEL BoxModel() {
  DEMO_MODEL m{1, 2 * M, 17, {0, 0, -10 * M}, {}, {}};
  for (i32 i = 0; i < 8; ++i)
    m.vertices.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
  // Each face wound so that its normal points outward.
  m.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  return m;
}

TEST_F(SolidsTest, ClosedModelFacesAndTheClosestWins) {
  Install({}, {}, {}, {}, {BoxModel()});
  const struct {
    f64 a[3], b[3];
    i16 result;
    f64 contact[3];
  } cases[] = {
      {{0, 0, -6}, {0, 0, -9.5}, 17, {0, 0, -9}},                 // +z face
      {{0.3, 0.2, -14}, {0.3, 0.2, -10.5}, 17, {0.3, 0.2, -11}},  // -z face
      {{4, 0.5, -10}, {0.5, 0.5, -10}, 17, {1, 0.5, -10}},        // +x face
      {{-4, 0.5, -10}, {-0.5, 0.5, -10}, 17, {-1, 0.5, -10}},     // -x face
      {{0, 4, -10}, {0, 0.5, -10}, 17, {0, 1, -10}},              // +y face
      {{0, -4, -10}, {0, -0.5, -10}, 17, {0, -1, -10}},           // -y face
      {{0, 0, -10}, {0, 0, -6}, 0, {}},                           // from inside outward
      {{3, 0, -10}, {3, 0, -12}, 0, {}},                          // beside it
  };
  for (const auto& c : cases) {
    const i32 a[3] = {static_cast<i32>(c.a[0] * M), static_cast<i32>(c.a[1] * M),
                      static_cast<i32>(c.a[2] * M)};
    const i32 b[3] = {static_cast<i32>(c.b[0] * M), static_cast<i32>(c.b[1] * M),
                      static_cast<i32>(c.b[2] * M)};
    f64 v[3];
    for (u32 i = 0; i < 3; ++i) v[i] = (c.b[i] - c.a[i]) * 10;
    SHOT s = Fly(a, b, v);
    ASSERT_EQ(s.result, c.result) << c.a[0] << "," << c.a[1] << "," << c.a[2];
    if (!c.result) continue;
    for (u32 i = 0; i < 3; ++i) {
      const f64 contact = c.contact[i] * M;
      EXPECT_NEAR(s.end[i], contact - (contact - a[i]) / 20, 2) << i;
    }
    // Bounced: the velocity now points away from the face it met.
    f64 dot = 0;
    for (u32 i = 0; i < 3; ++i) dot += s.velocity[i] * v[i];
    EXPECT_LT(dot, 0);
  }
  // Through the edge between the +x and +z faces, diagonally: a hit, on either face.
  const i32 a[3] = {3 * M, 0, -7 * M}, b[3] = {0, 0, -10 * M};
  const f64 v[3] = {-10, 0, -10};
  EXPECT_EQ(Fly(a, b, v).result, 17);
}

TEST_F(SolidsTest, BitmapObjectsAndTrees) {
  WriteMask("TREE1.WTF", TreeMask());
  WriteMask("SIGN2.WTF", TreeMask());
  // A tree in the plane z = 0 (x from -4 to 4 m) and a sign (stone and plastic, the same
  // outline) at z = -10.
  Install({}, {Tree(1, 0, 0), Tree(2, 0, -10, 17, 18, 7)});
  const f64 v[3] = {0, 0, -30};
  // Foliage (row 1 of 8: y from 5 to 6 m): position and spin kept, velocity x 0.1.
  const i32 a[3] = {M / 2, 5 * M + M / 2, M}, b[3] = {M / 2, 5 * M + M / 2, -M};
  SHOT s = Fly(a, b, v);
  ASSERT_EQ(s.result, 13);
  EXPECT_EQ(std::vector<i32>(s.end, s.end + 3), std::vector<i32>(b, b + 3));
  EXPECT_NEAR(s.velocity[2], -3.0, 1e-12);
  EXPECT_EQ(s.spin[0], 1);
  EXPECT_EQ(told, (std::vector<std::pair<u16, i32>>{{36, -1}, {37, -100}}));
  // The trunk (x 0.5 m, y 1.5 m: column 3, row 6), from either side: wood, the ball back
  // at the start of the step.
  for (f64 side : {1.0, -1.0}) {
    const i32 ta[3] = {M / 2, 3 * M / 2, static_cast<i32>(side * M)};
    const i32 tb[3] = {M / 2, 3 * M / 2, static_cast<i32>(-side * M)};
    const f64 tv[3] = {0, 0, -30 * side};
    s = Fly(ta, tb, tv);
    ASSERT_EQ(s.result, 14) << side;
    EXPECT_EQ(std::vector<i32>(s.end, s.end + 3), std::vector<i32>(ta, ta + 3));
    EXPECT_NE(s.velocity[2], tv[2]);  // rebounded
  }
  // Beside the trunk below the crown: an empty cell, nothing hit.
  const i32 ea[3] = {3 * M, M, M}, eb[3] = {3 * M, M, -M};
  EXPECT_EQ(Fly(ea, eb, v).result, 0);
  // Through both: the one nearer the start wins, whichever way the ball flies.
  const i32 la[3] = {M / 2, M, 2 * M}, lb[3] = {M / 2, M, -10 * M - M / 5};
  s = Fly(la, lb, v);
  EXPECT_EQ(s.result, 14);
  EXPECT_EQ(s.end[2], 2 * M);
  const i32 ra[3] = {M / 2, M, -12 * M}, rb[3] = {M / 2, M, M / 5};
  EXPECT_EQ(Fly(ra, rb, v).result, 18);
  // The sign is no tree: code 1 gives its first material, code 2 its second.
  const i32 sa[3] = {M / 2, 6 * M, -9 * M}, sb[3] = {M / 2, 6 * M, -11 * M};
  EXPECT_EQ(Fly(sa, sb, v).result, 17);
  // A path ending more than 2.5 m outside the box (extent 8 m) of every object meets
  // nothing, though it crosses both.
  const i32 fa[3] = {M / 2, 5 * M, 30 * M}, fb[3] = {M / 2, 5 * M, -25 * M};
  EXPECT_EQ(Fly(fa, fb, v).result, 0);
}

// A trunk's rebound follows the wood around the cell hit: the middle of a straight trunk sends
// the ball straight back, its edge sends it out to that side, never up or down.
TEST_F(SolidsTest, TrunkReboundsPointAwayFromTheWood) {
  WriteMask("TREE1.WTF", TreeMask());
  Install({}, {Tree(1, 0, 0)});  // wood in rows 4 to 7: y up to 3 m, x from -1 to 3 m
  const struct {
    const char* where;
    f64 x, y;
    bool sideways;  // out toward +x, the trunk's outside
  } cases[] = {
      {"middle, row 5", 0.5, 1.5, false},
      {"middle, row 6", 0.5, 0.5, false},
      {"edge, row 5", 2.5, 1.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const i32 a[3] = {static_cast<i32>(c.x * M), static_cast<i32>(c.y * M), M};
    const i32 b[3] = {a[0], a[1], -M};
    const f64 v[3] = {0, 0, -30};
    const SHOT s = Fly(a, b, v);
    ASSERT_EQ(s.result, 14);
    EXPECT_NEAR(s.velocity[1], 0, 0.5);
    if (c.sideways) {
      EXPECT_GT(s.velocity[0], 5);
    } else {
      EXPECT_NEAR(s.velocity[0], 0, 0.5);
      EXPECT_GT(s.velocity[2], 10);
    }
  }
}

TEST_F(SolidsTest, PhotoSelectionHidesRecords) {
  WriteMask("TREE1.WTF", TreeMask());
  WriteMask("TREE2.WTF", TreeMask());
  // Photo 3 hides BMAP record 0 and a record past the list (skipped); photo 7 record 1.
  Install({}, {Tree(1, 0, 0), Tree(2, 0, -10)}, {{5, {0}}}, {{3, {0, 40}}, {7, {1}}});
  auto hidden = [](u16 list, i32 index) {
    i32 count = 0;
    const SOLID_OBJECT* records = SolList(list, &count);
    return (SolId(&records[index]) & SOL_HIDDEN) != 0;
  };
  const struct {
    u16 photo;
    bool coll0, bmap0, bmap1;
  } cases[] = {
      {3, false, true, false},  {7, false, false, true}, {5, true, false, false},
      {2, false, false, false},  // below the first run: the search stops at once
      {4, false, false, false},  // no run for it
      {9, false, false, false},  // past the last run
  };
  for (const auto& c : cases) {
    SolSelectForPhoto(c.photo);
    EXPECT_EQ(hidden(0, 0), c.coll0) << c.photo;
    EXPECT_EQ(hidden(1, 0), c.bmap0) << c.photo;
    EXPECT_EQ(hidden(1, 1), c.bmap1) << c.photo;
  }
  // The current photo is the low 16 bits of the current photo key.
  PhoSetCurrent(7 | 3u << 16);
  SolSelectForCurrentPhoto();
  EXPECT_TRUE(hidden(1, 1));
  EXPECT_FALSE(hidden(1, 0));
  // A hidden tree is passed by the path test.
  const i32 a[3] = {M / 2, M, M}, b[3] = {M / 2, M, -M};
  SolSelectForPhoto(3);
  EXPECT_EQ(Fly(a, b).result, 0);
  SolSelectForPhoto(7);
  EXPECT_EQ(Fly(a, b).result, 14);
}

TEST_F(SolidsTest, SilhouettesLoadOncePerIdAndAreFreed) {
  WriteMask("TREE1.WTF", TreeMask());
  const u16 loaded = MemCountBlocks(MID_FILELOAD);
  Install({}, {Tree(1, 0, 0), Tree(1, 20, 0)});
  EXPECT_EQ(MemCountBlocks(MID_FILELOAD), loaded + 1);
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  ASSERT_EQ(count, 2);
  const u16 handle = BytGetU16(bmap[0].bytes + SOL_AT_HANDLE);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(BytGetU16(bmap[1].bytes + SOL_AT_HANDLE), handle);
  EXPECT_STREQ(SolHoleFolder(), "DISC\\course01\\hole01\\");
  // An empty column reads as empty cells all the way up.
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);
  const u8* mask = static_cast<const u8*>(p);
  for (i16 r = 0; r < 8; ++r) EXPECT_EQ(SolMaskCell(mask, 0, r), r < 4 ? 1 : 0);
  SolFreeHole();
  EXPECT_EQ(SolList(1, &count), nullptr);
  EXPECT_EQ(MemCountBlocks(MID_FILELOAD), loaded);
}

TEST_F(SolidsTest, DamagedListsAreRefusedNamingTheFile) {
  WriteMask("TREE1.WTF", TreeMask());
  const i32 pin[3] = {0, 0, 0};
  const std::string flag = DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2]));
  const std::string good_coll = DemoEncodeObjectList({flag});
  const std::string good_bmap = DemoEncodeObjectList({DemoEncodeBitmapRecord(Tree(1, 0, 0))});
  DEMO_MODEL model = BoxModel();
  const std::string with_model = DemoEncodeCollisionList({flag}, {model});
  auto patch = [](std::string s, size_t at, u32 value) {
    for (u32 i = 0; i < 4; ++i) s[at + i] = static_cast<char>(value >> (8 * i));
    return s;
  };
  const size_t model_at = 12 + 46;
  const size_t vertices_at = BytGetU32(reinterpret_cast<const u8*>(with_model.data()) + 4);
  const size_t faces_at = BytGetU32(reinterpret_cast<const u8*>(with_model.data()) + 8);
  const struct {
    std::string coll, bmap, text;
  } cases[] = {
      {DemoEncodeObjectList({}), good_bmap, "COLL01.LST is damaged: no flagstick"},
      {good_coll.substr(0, 40), good_bmap, "COLL01.LST is damaged: records past the end"},
      {good_coll.substr(0, 8), good_bmap, "COLL01.LST is damaged: no header"},
      {patch(good_coll, 0, 0xFFFFFFFF), good_bmap, "COLL01.LST is damaged: records past"},
      {good_coll, good_bmap.substr(0, 57), "BMAP01.LST is damaged: records past the end"},
      {good_coll, DemoEncodeObjectList({DemoEncodeBitmapRecord(Tree(1, 0, 0, 13, 14, 8))}),
       "BMAP01.LST is damaged: a bitmap type without a bitmap name"},
      {good_coll, DemoEncodeObjectList({DemoEncodeBitmapRecord(Tree(1, 0, 0, 13, 14, 5))}),
       "BMAP01.LST is damaged: a bitmap type without a bitmap name"},
      {patch(with_model, model_at + 6, 7), good_bmap, "COLL01.LST is damaged: faces past"},
      {patch(with_model, model_at + 10, 0x40000000), good_bmap, "faces past the end"},
      {patch(with_model, faces_at, 6), good_bmap, "a face without 3 to 5 vertices"},
      {patch(with_model, faces_at, 2), good_bmap, "a face without 3 to 5 vertices"},
      {patch(with_model, faces_at + 4, 100), good_bmap, "a vertex past the end"},
      {patch(with_model, faces_at + 4, 0xFFFFFFFF), good_bmap, "a vertex past the end"},
      {patch(with_model, 4, 0xFFFFFF00), good_bmap, "a vertex past the end"},
      // The high words of vertex 0's x and of vertex 7's z: NaN, and 8.99e307 m.
      {patch(with_model, vertices_at + 4, 0x7FF80000), good_bmap, "a vertex beyond 65536 m or"},
      {patch(with_model, vertices_at + 7 * 24 + 20, 0x7FE00000), good_bmap,
       "a vertex beyond 65536 m or not a number"},
  };
  for (const auto& c : cases) {
    AtHoleOne();
    const std::string text = FatalText([&] {
      SolLoadObjectModels(BlockHolding(c.coll), BlockHolding(c.bmap),
                          BlockHolding(DemoEncodeHiddenList({})),
                          BlockHolding(DemoEncodeHiddenList({})));
    });
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text << " / " << text;
    SolFreeHole();
  }
  // The same lists undamaged load.
  AtHoleOne();
  SolLoadObjectModels(BlockHolding(with_model), BlockHolding(good_bmap),
                      BlockHolding(DemoEncodeHiddenList({})),
                      BlockHolding(DemoEncodeHiddenList({})));
  i32 count = 0;
  EXPECT_NE(SolList(0, &count), nullptr);
  EXPECT_EQ(count, 2);
}

// The path test divides by a shape's scales and turns by its angles: a scale of 0 or an angle
// that is no finite number is a damaged list (before, a shot through such a sphere, cylinder or
// square came back a hit with a velocity of NaN). An inert shape's fields are never used.
TEST_F(SolidsTest, ShapesThePathTestCannotPlaceAreRefused) {
  const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
  const struct {
    u16 type;
    f64 scale[3];
    f32 turn[3];
    const char* refusal;
  } cases[] = {
      {SHP_SPHERE, {0, 0.2, 0.2}, {0, 0, 0}, "a shape of scale 0"},
      {SHP_SPHERE, {0.2, 0.2, 0}, {0, 0, 0}, "a shape of scale 0"},
      {SHP_CYLINDER, {0.5, 0, 0.5}, {0, 0, 0}, "a shape of scale 0"},
      {SHP_SQUARE, {0.2, 0.2, 0}, {0, 0, 0}, "a shape of scale 0"},
      {SHP_BOX, {0.2, 0, 0.2}, {0, 0, 0}, "a shape of scale 0"},
      {SHP_SPHERE, {0.2, 0.2, 0.2}, {nan, 0, 0}, "a shape turned by no finite angle"},
      {SHP_CYLINDER, {0.5, 0.5, 0.5}, {0, 0, inf}, "a shape turned by no finite angle"},
      {SHP_SQUARE, {0.2, 0.2, 0.2}, {0, -inf, 0}, "a shape turned by no finite angle"},
      {SHP_INERT, {0, 0, 0}, {nan, 0, 0}, nullptr},
      {SHP_SPHERE, {0.2, 0.2, 0.2}, {1e30f, 0, 0}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " scales " << c.scale[0] << " " << c.scale[1] << " "
                 << c.scale[2] << " turns " << c.turn[0] << " " << c.turn[1] << " " << c.turn[2]);
    AtHoleOne();
    const std::string shape =
        DemoEncodeShapeRecord(Shape(1, c.type, c.scale[0], c.scale[1], c.scale[2], c.turn[0],
                                    c.turn[1], c.turn[2], 17, 10, 1, -20));
    if (c.refusal) {
      EXPECT_NE(FatalText([&] {
                  Install({shape}, {});
                }).find(std::string("Object list COLL01.LST is damaged: ") + c.refusal),
                std::string::npos);
    } else {
      Install({shape}, {});
      i32 count = 0;
      SolList(0, &count);
      EXPECT_EQ(count, 2);
    }
    SolFreeHole();
  }
}

// A handle word read from a list names no silhouette: a tree whose record carries the number of
// a block in use still gets its own, and a solid that needs one is still refused.
TEST_F(SolidsTest, HandleWordsReadFromTheListsAreCleared) {
  WriteMask("TREE1.WTF", TreeMask());
  const MEMHANDLE other = BlockHolding(std::string(64, 'x'));
  auto carrying = [](std::string record, MEMHANDLE handle) {
    record[SOL_AT_HANDLE] = static_cast<char>(handle & 0xFF);
    record[SOL_AT_HANDLE + 1] = static_cast<char>(handle >> 8);
    return record;
  };
  const i32 pin[3] = {1000 * M, 0, 1000 * M};
  const std::string flag = DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2]));
  const std::string tree = carrying(DemoEncodeBitmapRecord(Tree(1, 0, 0)), other);
  const u16 loaded = MemCountBlocks(MID_FILELOAD);
  SolFreeHole();
  SolLoadObjectModels(
      BlockHolding(DemoEncodeObjectList({flag})), BlockHolding(DemoEncodeObjectList({tree})),
      BlockHolding(DemoEncodeHiddenList({})), BlockHolding(DemoEncodeHiddenList({})));
  EXPECT_EQ(MemCountBlocks(MID_FILELOAD), loaded + 1);
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  ASSERT_EQ(count, 1);
  const MEMHANDLE handle = BytGetU16(bmap[0].bytes + SOL_AT_HANDLE);
  EXPECT_NE(handle, other);
  // A path through the foliage reads the tree's own cells.
  const i32 a[3] = {M / 2, 5 * M + M / 2, M}, b[3] = {M / 2, 5 * M + M / 2, -M};
  EXPECT_EQ(Fly(a, b).result, 13);
  SolFreeHole();

  AtHoleOne();
  const std::string needing = carrying(DemoEncodeBitmapRecord(Tree(2, 0, 0)), other);
  EXPECT_NE(FatalText([&] {
              SolLoadObjectModels(BlockHolding(DemoEncodeObjectList({flag, needing})),
                                  BlockHolding(DemoEncodeObjectList({})),
                                  BlockHolding(DemoEncodeHiddenList({})),
                                  BlockHolding(DemoEncodeHiddenList({})));
            }).find("Collision solids should not require a WTF!"),
            std::string::npos);
  SolFreeHole();
  MEMHANDLE own = other;
  MemFreeMemory(&own);
}

TEST_F(SolidsTest, DamagedSilhouettesAreRefused) {
  std::string good, error;
  ASSERT_TRUE(DemoEncodeSilhouette(TreeMask(), &good, &error));
  auto patch = [](std::string s, size_t at, u32 value, u32 bytes) {
    for (u32 i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(value >> (8 * i));
    return s;
  };
  const struct {
    std::string bytes, text;
  } cases[] = {
      {patch(good, 0, 7854, 2),
       "Error in 'DISC\\course01\\hole01\\TREE1.WTF' New game with old wtf"},
      {good.substr(0, 1), "New game with old wtf"},
      {good.substr(0, 6), "TREE1.WTF' is cut short"},
      {good.substr(0, 20), "cut short in its column table"},
      {patch(good, 4, 0, 2), "has no cells"},
      {patch(good, 6, 0xFFFF, 2), "has no cells"},
      {patch(good, 8 + 4 * 3, 0x3FFFF, 4), "a column outside the file"},
      {patch(good, 8 + 4 * 8, static_cast<u32>(good.size()) + 1, 4), "a column outside"},
      {patch(good, 8 + 4 * 4, 40, 4), "a column outside the file"},  // before column 3's
  };
  for (const auto& c : cases) {
    AtHoleOne();
    WriteFile("DISC/course01/hole01/TREE1.WTF", c.bytes);
    const std::string text = FatalText([&] { Install({}, {Tree(1, 0, 0)}); });
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text << " / " << text;
    SolFreeHole();
  }
}

TEST_F(SolidsTest, CodeStreamsEndingMidByteReadNothingPastTheBlock) {
  // A column whose stream is the file's last byte, in literal mode: the decoder stops at the
  // column's end, and the block holds one spare byte for the reads that run into the next.
  DEMO_SILHOUETTE m{1, 3, {1, 2, 1}};
  std::string bytes, error;
  ASSERT_TRUE(DemoEncodeSilhouette(m, &bytes, &error));
  bytes.pop_back();  // without the spare byte the writer adds
  WriteFile("DISC/course01/hole01/TREE1.WTF", bytes);
  Install({}, {Tree(1, 0, 0)});
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  const MEMHANDLE handle = BytGetU16(bmap[0].bytes + SOL_AT_HANDLE);
  EXPECT_EQ(MemGetSizeofMemoryBlock(handle), bytes.size() + 1);
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);
  SOL_MASK_READER r;
  SolMaskRowReader(&r, static_cast<const u8*>(p), 0);
  const u8 expected[] = {1, 2, 1, 0, 0, 0, 0, 0};
  for (u8 e : expected) EXPECT_EQ(SolMaskNextCode(&r), e);
}

// A bitmap object 8 m wide and 6 m tall with its foot at (x, 0, z).
DEMO_BITMAP Standing(u16 number, f64 x, f64 z, u16 facing_camera, f32 facing) {
  const i32 foot[3] = {static_cast<i32>(x * M), 0, static_cast<i32>(z * M)};
  DEMO_BITMAP b = DemoTreeRecord(number, 6, 8.0, 6.0, foot);
  b.facing_camera = facing_camera;
  b.facing = facing;
  return b;
}

class ViewTableTest : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
    CamSetViewport(640, 480, 0, 0, 1);
    for (u16 n = 1; n <= 9; ++n) WriteMask("TREE" + std::to_string(n) + ".WTF", TreeMask());
  }
  // The camera 2 m above the origin looking along -z (heading 0) or +z.
  static void Look(i16 view, f64 toward_z) {
    const i32 eye[3] = {0, 2 * M, 0}, target[3] = {0, 2 * M, static_cast<i32>(toward_z * M)};
    CamLookAt(eye, target, 1.0f, view);
  }
  static std::vector<VIEW_OBJECT> Rows(i16 view) {
    std::vector<VIEW_OBJECT> rows(static_cast<size_t>(SolViewObjectCount(view)));
    for (size_t i = 0; i < rows.size(); ++i) SolViewObjectAt(view, static_cast<i16>(i), &rows[i]);
    return rows;
  }
};

TEST_F(ViewTableTest, RowsOfTheObjectsStandingInTheView) {
  Install({}, {Standing(1, 0, -30, 0, 0.0f),          // ahead
               Standing(2, 0, 30, 1, 0.0f),           // behind, facing the camera
               Standing(3, 0, -2.5, 0, 0.0f),         // less than 3 m in front
               Standing(4, 10, -40, 1, 0.0f),         // ahead to the right, facing
               Standing(5, -12, -50, 0, 3.1415927f),  // ahead to the left, turned round
               Standing(6, 0, 28, 0, 0.0f)});         // behind, fixed facing
  Look(0, -100);
  SolBuildViewObjectTable(0);
  const std::vector<VIEW_OBJECT> rows = Rows(0);
  ASSERT_EQ(rows.size(), 3u);
  // Sorted by left bearing: 5 (left), 1 (ahead), 4 (right).
  EXPECT_EQ(rows[0].object, 4);
  EXPECT_EQ(rows[1].object, 0);
  EXPECT_EQ(rows[2].object, 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LT(rows[i].left_bearing, rows[i].right_bearing) << i;
    if (i) {
      EXPECT_LE(rows[i - 1].left_bearing, rows[i].left_bearing);
    }
  }
  const VIEW_OBJECT& ahead = rows[1];
  EXPECT_NEAR(ahead.left_bearing, std::atan2(-4.0, 30.0), 1e-6);
  EXPECT_NEAR(ahead.right_bearing, std::atan2(4.0, 30.0), 1e-6);
  EXPECT_NEAR(ahead.distance, 30.0 * M, 1);
  EXPECT_NEAR(ahead.near_depth, -30 * M, 64);
  EXPECT_NEAR(ahead.far_depth, -30 * M, 64);
  EXPECT_NEAR(ahead.base_elevation, std::atan2(-2.0, std::sqrt(30.0 * 30 + 16)), 1e-6);
  EXPECT_NEAR(ahead.top_elevation, std::atan2(4.0, std::sqrt(30.0 * 30 + 16)), 1e-6);
  EXPECT_NEAR(ahead.facing_sin, 0, 1e-12);
  EXPECT_NEAR(ahead.facing_cos, 1, 1e-12);
  // The object turned round had its ends swapped and its facing negated.
  EXPECT_NEAR(rows[0].facing_cos, 1, 1e-6);
  // The facing-camera object's facing is the bearing from the eye, written into its record.
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  EXPECT_NEAR(SolGetF32(&bmap[3], SOL_AT_FACING), std::atan2(10.0, 40.0), 1e-6);
  EXPECT_NEAR(rows[2].facing_sin, std::sin(std::atan2(10.0, 40.0)), 1e-6);
  // Hidden in the photo: no row.
  Install({}, {Standing(1, 0, -30, 0, 0.0f)}, {}, {{4, {0}}});
  SolSelectForPhoto(4);
  SolBuildViewObjectTable(0);
  EXPECT_TRUE(Rows(0).empty());
}

TEST_F(ViewTableTest, BearingsWrapAndViewsKeepTheirOwnTables) {
  // Looking along +z (heading pi): an object ahead whose left end lies past -pi.
  Install({}, {Standing(1, -3, 30, 0, 0.0f)});
  Look(1, 100);
  SolBuildViewObjectTable(1);
  const std::vector<VIEW_OBJECT> rows = Rows(1);
  ASSERT_EQ(rows.size(), 1u);
  // Its ends (-7, 30) and (1, 30), bearings from the heading: swapped as it faces away.
  EXPECT_NEAR(rows[0].left_bearing, std::atan2(1.0, -30.0) - 3.1415927, 2e-4);
  EXPECT_NEAR(rows[0].right_bearing, std::atan2(-7.0, -30.0) - 3.1415927 + 6.2831854, 2e-4);
  EXPECT_NEAR(rows[0].facing_cos, -1, 1e-12);
  EXPECT_TRUE(Rows(0).empty());  // view 0 not built
  SolBuildViewObjectTable(7);    // any view but 0 is view 1
  EXPECT_EQ(Rows(1).size(), 1u);
}

TEST_F(ViewTableTest, FlagstickAtThePinAndHiddenWithoutTheFlag) {
  Install({}, {});
  const i32 pin[3] = {5 * M, M, -20 * M};
  CrsSetPinPosition(pin);
  Look(0, -100);
  const i32 a[3] = {4 * M, 2 * M, -20 * M}, b[3] = {6 * M, 2 * M, -20 * M};
  const f64 v[3] = {40, 0, 0};
  FlgSetShown(0);
  SolBuildViewObjectTable(0);
  i32 count = 0;
  const SOLID_OBJECT* coll = SolList(0, &count);
  EXPECT_TRUE(SolId(coll) & SOL_HIDDEN);
  EXPECT_EQ(Fly(a, b, v).result, 0);
  FlgSetShown(1);
  SolBuildViewObjectTable(0);
  EXPECT_FALSE(SolId(coll) & SOL_HIDDEN);
  i32 at[3];
  SolGetPosition(coll, at);
  EXPECT_EQ(std::vector<i32>(at, at + 3), (std::vector<i32>{5 * M, M + 75365, -20 * M}));
  const SHOT s = Fly(a, b, v);
  EXPECT_EQ(s.result, SOL_METAL);
  EXPECT_LT(s.velocity[0], 0);
  // Without the scene's flag no flag is shown: the flagstick is hidden.
  PrvSetSceneProvider(nullptr);
  SolBuildViewObjectTable(0);
  EXPECT_TRUE(SolId(coll) & SOL_HIDDEN);
  // No bitmap objects: an empty table, and the two cell tables allocated and empty.
  EXPECT_TRUE(Rows(0).empty());
  const struct {
    u16 kind;
    i16 columns, rows;
  } cells[] = {{SOL_CELL_BALL, 6, 6}, {SOL_CELL_PIXEL, 1, 2}};
  for (const auto& c : cells) {
    const CELL_TABLE* t = SolCellTable(c.kind);
    EXPECT_EQ(t->columns, c.columns);
    EXPECT_EQ(t->rows, c.rows);
    EXPECT_EQ(t->first_column, SOL_CELLS_NONE);
    EXPECT_EQ(t->last_column, SOL_CELLS_NONE);
    EXPECT_EQ(MemGetSizeofMemoryBlock(t->column_records), c.columns * 8u + 1);
    EXPECT_EQ(MemGetSizeofMemoryBlock(t->cells), c.columns * c.rows * 8u + 1);
  }
  // Freeing the hole frees the tables.
  const u16 blocks = MemCountBlocks(MID_KTZ4DATA);
  EXPECT_EQ(blocks, 4);
  SolFreeHole();
  EXPECT_EQ(MemCountBlocks(MID_KTZ4DATA), 0);
  EXPECT_EQ(MemCountBlocks(MID_KTZ2DATA), 0);
}

TEST_F(ViewTableTest, CellTableKeepsItsFieldsWhenMemoryFails) {
  CELL_TABLE table{};
  ASSERT_EQ(SolAllocCellTable(3, 4, &table), 0);
  EXPECT_EQ(MemGetSizeofMemoryBlock(table.cells), 3u * 4 * 8 + 1);
  table.head = 2;
  table.first_column = 10;
  // A heap that refuses everything: the status, and the fields as they were.
  const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; },
                             [](void*, size_t) -> void* { return nullptr; }, [](void*) {}};
  MemSetHeap(&refusing);
  const u16 rc = SolAllocCellTable(6, 6, &table);
  MemSetHeap(nullptr);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(table.columns, 3);
  EXPECT_EQ(table.rows, 4);
  EXPECT_EQ(table.head, 2);
  EXPECT_EQ(table.first_column, 10);
  // Resized again, it is empty.
  ASSERT_EQ(SolAllocCellTable(6, 6, &table), 0);
  EXPECT_EQ(table.head, 0);
  EXPECT_EQ(table.first_column, SOL_CELLS_NONE);
  EXPECT_EQ(MemGetSizeofMemoryBlock(table.column_records), 6u * 8 + 1);
  MemFreeMemory(&table.column_records);
  MemFreeMemory(&table.cells);
}
}  // namespace
