// The spline ground: the inverse table, heights and slopes against the surfaces they were
// sampled from, region precedence and the map's edges, damaged ground files, the segment
// walk, the random lie offset and the practice ground of the demo installation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/solids.h"
#include "course/views.h"
#include "support.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const i32 M = 65536;  // a metre

class GroundTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    TerBuildSplineTable();
    CamSetViewport(640, 480, 0, 0, 0);
  }
  // The six files of a hole in a folder ("DATA/" for hole 0), the ground given.
  void WriteHole(const std::string& folder, u32 hole, const std::string& ground) {
    char number[8];
    std::snprintf(number, sizeof number, "%02u", hole);
    WriteFile(folder + "HOLE" + number + ".LND", ground);
    WriteFile(folder + "HOLE" + number + ".BRD", std::string("\0\0\0\0\0\0\4\x8C", 8));
    WriteFile(folder + "COLL" + number + ".LST",
              DemoEncodeObjectList({DemoEncodeShapeRecord(DemoFlagstick(0, 0, 0))}));
    WriteFile(folder + "BMAP" + number + ".LST", DemoEncodeObjectList({}) + "B");
    WriteFile(folder + "COLL" + number + ".HDN", DemoEncodeHiddenList({{3, {0}}}));
    WriteFile(folder + "BMAP" + number + ".HDN", DemoEncodeHiddenList({}));
  }
  static std::string Ground(const std::vector<DEMO_LND_REGION>& regions,
                            const DEMO_HEIGHT& height) {
    std::string bytes, error;
    EXPECT_TRUE(DemoEncodeLnd(regions, height, &bytes, &error)) << error;
    return bytes;
  }
  // Loads a ground as the practice hole's.
  void Load(const std::vector<DEMO_LND_REGION>& regions, const DEMO_HEIGHT& height) {
    WriteHole("DATA/", 0, Ground(regions, height));
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  static i32 Height(i32 x, i32 z) {
    const i32 p[3] = {x, 12345, z};
    return TerGroundHeight(p);
  }
  // A camera at a point, looking along -z.
  static void EyeAt(i32 x, i32 y, i32 z, i16 view = 0) {
    const CAMERA_VIEW camera = {x, y, z, 0, 16384, 0, 16384, 600, 600};
    CamSetView(&camera, view);
  }

  HOLE_INFO hole_{};
};

// A tilted plane: 5 cm a metre along x, -2 cm along z, 3 m at the origin.
i32 Plane(i32 x, i32 z) { return static_cast<i32>(3.0 * M + 0.05 * x - 0.02 * z); }
// 64 units, or 96 a metre of cell on cells under 1.5 m.
f64 SlopeTolerance(i16 shift) { return std::max(64.0, 96.0 * 65536 / (1 << shift)); }
const DEMO_LND_REGION plane_regions[] = {
    {-100 * M, -80 * M, 50, 40, 18, 18},  // 4 m cells
    {-10 * M, -10 * M, 40, 36, 15, 15},   // 0.5 m cells: a fraction shifted left
    {-3 * M, 2 * M, 6, 6, 16, 17},        // 1 m by 2 m
};

TEST_F(GroundTest, SplineTableInvertsThePositionAlongACell) {
  const i32* table = TerGetSplineTable();
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[64], 65536);
  EXPECT_NEAR(table[32], 32768, 1);  // f(0.5) = 0.5
  for (u32 i = 1; i < TER_SPLINE_TABLE_SIZE; ++i) {
    EXPECT_GT(table[i], table[i - 1]) << i;
    const f64 s = table[i] / 65536.0;
    EXPECT_NEAR(-s * s * s + 1.5 * s * s + 0.5 * s, i / 64.0, 2e-5) << i;
  }
}

TEST_F(GroundTest, ControlHeightsComeBackAtTheCellCorners) {
  std::mt19937 random(5);
  std::vector<i32> heights(13 * 11);
  for (i32& h : heights) h = static_cast<i32>(random() % (20u * M)) - 10 * M;
  const DEMO_LND_REGION region = {-20 * M, 30 * M, 10, 8, 18, 18};
  // Control point (i, j) stands at (min x + (i - 1) 4 m, min z + (j - 1) 4 m).
  auto control = [&](i32 x, i32 z) {
    const i32 i = (x - region.min_x) / (4 * M) + 1, j = (z - region.min_z) / (4 * M) + 1;
    return heights[static_cast<size_t>(j * 13 + i)];
  };
  Load({region}, control);
  for (i32 j = 1; j <= 9; ++j)
    for (i32 i = 1; i <= 11; ++i) {
      const i32 x = region.min_x + (i - 1) * 4 * M, z = region.min_z + (j - 1) * 4 * M;
      // A corner reached from the cell before it is that cell's far corner: up to the
      // rounding of the patch.
      EXPECT_NEAR(Height(x, z), control(x, z), 32) << i << "," << j;
    }
}

TEST_F(GroundTest, APointHasOneHeightWhicheverCellWasUsedLast) {
  std::mt19937 random(9);
  std::vector<i32> heights(13 * 11);
  for (i32& h : heights) h = static_cast<i32>(random() % (20u * M)) - 10 * M;
  const DEMO_LND_REGION region = {-20 * M, 30 * M, 10, 8, 18, 18};
  Load({region}, [&](i32 x, i32 z) {
    return heights[static_cast<size_t>(((z - region.min_z) / (4 * M) + 1) * 13 +
                                       (x - region.min_x) / (4 * M) + 1)];
  });
  // Corners, edges and the inside of cells, each reached from the four cells around it.
  const i32 max_x = region.min_x + 40 * M, max_z = region.min_z + 32 * M;
  const struct {
    i32 x, z;
  } points[] = {{-12 * M, 38 * M}, {-12 * M, 39 * M}, {-11 * M, 38 * M},
                {-11 * M, 39 * M}, {0, 50 * M},       {max_x, 42 * M},
                {-8 * M, max_z},   {max_x, max_z},    {region.min_x, 46 * M}};
  for (const auto& p : points) {
    const i32 first = Height(p.x, p.z);
    for (i32 dx : {-2 * M, 2 * M})
      for (i32 dz : {-2 * M, 2 * M}) {
        Height(p.x + dx, p.z + dz);
        EXPECT_EQ(Height(p.x, p.z), first)
            << p.x / M << "," << p.z / M << " after " << dx / M << "," << dz / M;
      }
  }
}

TEST_F(GroundTest, TiltedPlanesComeBackAsThePlane) {
  for (const DEMO_LND_REGION& region : plane_regions) {
    SCOPED_TRACE(region.x_shift);
    Load({region}, Plane);
    std::mt19937 random(region.x_shift);
    const i32 width = region.columns << region.x_shift, depth = region.rows << region.z_shift;
    for (int k = 0; k < 400; ++k) {
      const i32 x = region.min_x + static_cast<i32>(random() % static_cast<u32>(width + 1));
      const i32 z = region.min_z + static_cast<i32>(random() % static_cast<u32>(depth + 1));
      const i32 point[3] = {x, 0, z};
      ASSERT_NEAR(TerGroundHeight(point), Plane(x, z), M / 1000) << x << "," << z;
      i32 dx, dz;
      TerGroundSlope(point, &dx, &dz);
      // The 16.16 patch arithmetic leaves errors of about 20 units on 4 m cells; they grow
      // as the cell shrinks (the slope along the cell is scaled up to the metre).
      ASSERT_NEAR(dx, 0.05 * M, SlopeTolerance(region.x_shift)) << x << "," << z;
      ASSERT_NEAR(dz, -0.02 * M, SlopeTolerance(region.z_shift)) << x << "," << z;
      i32 again_dx, again_dz;
      TerGroundHeight(point);
      TerGroundGradient(point, &again_dx, &again_dz);  // from the height's evaluation
      EXPECT_EQ(again_dx, dx);
      EXPECT_EQ(again_dz, dz);
    }
  }
}

TEST_F(GroundTest, RegionsEdgesAndTheOutside) {
  // Region 0 level at 0 over 64 m; region 1 inside it at 5 m, its last column a rise.
  const DEMO_LND_REGION outer = {-32 * M, -32 * M, 16, 16, 18, 18};
  const DEMO_LND_REGION inner = {0, 0, 4, 4, 18, 18};
  Load({outer, inner}, [](i32 x, i32 z) {
    if (x < 0 || z < 0 || x > 16 * M || z > 16 * M) return 0;
    return x >= 16 * M ? 9 * M : 5 * M;
  });
  EXPECT_EQ(Height(-20 * M, -20 * M), 0);
  EXPECT_EQ(Height(8 * M, 8 * M), 5 * M);  // the inner region wins
  EXPECT_EQ(Height(20 * M, 8 * M), 0);
  // A point on the inner region's max x edge is in its last column, at that cell's far side
  // (the control column of 9 m).
  EXPECT_NEAR(Height(16 * M, 8 * M), 9 * M, 8);
  EXPECT_NEAR(Height(32 * M, 32 * M), 0, 8);  // the map's far corner
  const i32 outside[] = {-32 * M - 1, 32 * M + 1};
  for (i32 x : outside) {
    EXPECT_EQ(Height(x, 0), TER_OUTSIDE_HEIGHT);
    EXPECT_EQ(Height(0, x), TER_OUTSIDE_HEIGHT);
    const i32 point[3] = {x, 0, 0};
    i32 dx = 1, dz = 1;
    TerGroundSlope(point, &dx, &dz);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dz, 0);
  }
}

TEST_F(GroundTest, LoadingHandsTheObjectListsOverAndReadsTheCourseFolder) {
  CrsSetCourseNumber(7);
  PthSetPath(PTH_CD, "DISC\\");
  PthSetPath(PTH_COURSE_DATA, "HD\\coursexx\\");
  CfgClearCourseInstalled(7);  // on the disc
  const std::string ground = Ground({plane_regions[0]}, Plane);
  WriteHole("DISC/course07/GENERAL/", 3, ground);
  ASSERT_EQ(TerLoadGroundData(3, &hole_), 1);
  auto bytes = [](MEMHANDLE block) {
    void* p = nullptr;
    MemGetPointerFromID(block, &p);
    return std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(block));
  };
  EXPECT_EQ(bytes(hole_.ground_surface), ground);
  EXPECT_EQ(TerAreaList(), hole_.area_list);
  EXPECT_EQ(bytes(hole_.area_list), std::string("\0\0\0\0\0\0\4\x8C", 8));
  EXPECT_EQ(bytes(SolListBlock(0)),
            DemoEncodeObjectList({DemoEncodeShapeRecord(DemoFlagstick(0, 0, 0))}));
  EXPECT_EQ(bytes(SolListBlock(1)), DemoEncodeObjectList({}) + "B");
  EXPECT_EQ(bytes(SolListBlock(2)), DemoEncodeHiddenList({{3, {0}}}));
  EXPECT_EQ(bytes(SolListBlock(3)), DemoEncodeHiddenList({}));
  EXPECT_EQ(Height(0, 0), Plane(0, 0));

  // An installed course reads the course data path.
  CfgSetCourseInstalled(7);
  char folder[64];
  CrsGeneralFolder(-1, folder, sizeof folder);
  EXPECT_STREQ(folder, "HD\\course07\\GENERAL\\");
  CrsGeneralFolder(12, folder, sizeof folder);
  EXPECT_STREQ(folder, "DISC\\course12\\GENERAL\\");

  // A missing file is fatal.
  std::remove((root_ + "/DISC/course07/GENERAL/BMAP03.HDN").c_str());
  CfgClearCourseInstalled(7);
  SolFreeHole();
  HOLE_INFO again{};
  EXPECT_NE(FatalText([&] { TerLoadGroundData(3, &again); }).find("BMAP03.HDN"), std::string::npos);
}

TEST_F(GroundTest, DamagedGroundFilesAreRefused) {
  const std::string valid = Ground({{-32 * M, -32 * M, 16, 16, 18, 18}}, Plane);
  auto put32 = [](std::string* s, size_t at, u32 v) {
    BytPutU32(reinterpret_cast<u8*>(&(*s)[at]), v);
  };
  auto put16 = [](std::string* s, size_t at, u16 v) {
    BytPutU16(reinterpret_cast<u8*>(&(*s)[at]), v);
  };
  const size_t region = TER_REGIONS_OFFSET;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a region wider than its columns",
       [&] {
         std::string s = valid;
         put32(&s, region + 4, 32 * M + 1);
         return s;
       }()},
      {"heights past the file",
       [&] {
         std::string s = valid;
         put32(&s, region + 34, static_cast<u32>(valid.size()) - 40);
         return s;
       }()},
      {"an offset far past the file",
       [&] {
         std::string s = valid;
         put32(&s, region + 34, 0xFFFFFFF0u);
         return s;
       }()},
      {"no rows",
       [&] {
         std::string s = valid;
         put16(&s, region + 26, 0);
         return s;
       }()},
      {"a shift of 40",
       [&] {
         std::string s = valid;
         put16(&s, region + 28, 40);
         return s;
       }()},
      {"a negative shift",
       [&] {
         std::string s = valid;
         put16(&s, region + 30, 0xFFFF);
         return s;
       }()},
      {"a cell width not of its shift",
       [&] {
         std::string s = valid;
         put32(&s, region + 16, 3 * M);
         return s;
       }()},
      {"min above max",
       [&] {
         std::string s = valid;
         put32(&s, region + 8, 40 * M);
         return s;
       }()},
      {"no regions",
       [&] {
         std::string s = valid;
         put16(&s, 4, 0);
         return s;
       }()},
      {"records past the file",
       [&] {
         std::string s = valid;
         put16(&s, 4, 30000);
         return s;
       }()},
      {"shorter than its head", valid.substr(0, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerCheckGroundData(reinterpret_cast<const u8*>(c.bytes.data()),
                                 static_cast<u32>(c.bytes.size())),
              0);
    WriteHole("DATA/", 0, c.bytes);
    HOLE_INFO info{};
    EXPECT_EQ(TerLoadGroundData(0, &info), 0);
    EXPECT_EQ(info.ground_surface, 0);  // freed
    EXPECT_EQ(Height(0, 0), TER_OUTSIDE_HEIGHT);
  }
  WriteHole("DATA/", 0, valid);
  EXPECT_EQ(TerLoadGroundData(0, &hole_), 1);
}

TEST_F(GroundTest, SegmentsMeetTheGround) {
  Load({plane_regions[0]}, Plane);  // x -100 to 100, z -80 to 80 m
  // From 20 m above the plane toward a point well below it: the hit lies on both.
  const struct {
    i32 eye[3], target[3];
  } hits[] = {
      {{-60 * M, 25 * M, 50 * M}, {70 * M, -40 * M, -60 * M}},
      {{10 * M, 8 * M, 10 * M}, {10 * M, -5 * M, 10 * M}},  // straight down
      {{90 * M, 30 * M, -70 * M}, {-90 * M, -10 * M, 70 * M}},
      {{0, 5 * M, 0}, {3 * M, 0, 0}},  // within one cell
  };
  for (const auto& c : hits) {
    SCOPED_TRACE(testing::Message() << c.eye[0] / M << "," << c.eye[2] / M);
    EyeAt(c.eye[0], c.eye[1], c.eye[2]);
    i32 point[3] = {c.target[0], c.target[1], c.target[2]};
    ASSERT_EQ(TerRayHitsGround(0, point), 1);
    EXPECT_EQ(point[1], Height(point[0], point[2]));
    // On the plane and on the segment: solve along x and z for the parameter of the hit.
    const f64 a[3] = {c.eye[0] / 65536.0, c.eye[1] / 65536.0, c.eye[2] / 65536.0};
    const f64 d[3] = {(c.target[0] - c.eye[0]) / 65536.0, (c.target[1] - c.eye[1]) / 65536.0,
                      (c.target[2] - c.eye[2]) / 65536.0};
    const f64 t = (3.0 + 0.05 * a[0] - 0.02 * a[2] - a[1]) / (d[1] - 0.05 * d[0] + 0.02 * d[2]);
    EXPECT_NEAR(point[0] / 65536.0, a[0] + t * d[0], 0.03);
    EXPECT_NEAR(point[1] / 65536.0, a[1] + t * d[1], 0.03);
    EXPECT_NEAR(point[2] / 65536.0, a[2] + t * d[2], 0.03);
  }
  const struct {
    const char* what;
    i32 eye[3], target[3];
  } misses[] = {
      {"the eye below the ground", {0, 2 * M, 0}, {50 * M, -20 * M, 0}},
      {"the eye off the map", {120 * M, 50 * M, 0}, {0, -50 * M, 0}},
      {"the segment ends above the ground", {0, 20 * M, 0}, {60 * M, 10 * M, -30 * M}},
      {"the ground met only beyond the map", {0, 20 * M, 0}, {1000 * M, -80 * M, 0}},
  };
  for (const auto& c : misses) {
    SCOPED_TRACE(c.what);
    EyeAt(c.eye[0], c.eye[1], c.eye[2]);
    i32 point[3] = {c.target[0], c.target[1], c.target[2]};
    EXPECT_EQ(TerRayHitsGround(0, point), 0);
    EXPECT_EQ(std::vector<i32>(point, point + 3), std::vector<i32>(c.target, c.target + 3));
  }
}

TEST_F(GroundTest, SegmentsMeetAnInnerRegionThatStandsHigher) {
  // Level at 0, with a 5 m table from x 0 to 40 m, z -20 to 20 m (regions 1).
  const DEMO_LND_REGION outer = {-128 * M, -64 * M, 64, 32, 18, 18};
  const DEMO_LND_REGION table = {0, -20 * M, 10, 20, 18, 17};
  Load({outer, table}, [](i32 x, i32 z) {
    return x >= 0 && x <= 40 * M && z >= -20 * M && z <= 20 * M ? 5 * M : 0;
  });
  ASSERT_EQ(Height(20 * M, 0), 5 * M);
  // Descending from 12 m at x -90 to 0 at x 90: above region 0 all the way, 5 m at x 15.
  EyeAt(-90 * M, 12 * M, 0);
  i32 point[3] = {90 * M, 0, 0};
  ASSERT_EQ(TerRayHitsGround(0, point), 1);
  EXPECT_NEAR(point[0] / 65536.0, 15.0, 0.05);
  EXPECT_EQ(point[1], 5 * M);
  // The same from the other side, moving toward -x.
  EyeAt(120 * M, 12 * M, 5 * M);
  i32 back[3] = {-60 * M, 0, 5 * M};
  ASSERT_EQ(TerRayHitsGround(0, back), 1);
  EXPECT_NEAR(back[0] / 65536.0, 15.0, 0.05);
  EXPECT_EQ(back[1], 5 * M);
}

TEST_F(GroundTest, SegmentsFromTheEdgeOfAnInnerRegionGoOnInEveryDirection) {
  // Level at 0; an inner region of 1 m cells from x 0 (z -16 to 16 m) inside 4 m cells.
  const DEMO_LND_REGION outer = {-64 * M, -64 * M, 32, 32, 18, 18};
  const DEMO_LND_REGION inner = {0, -16 * M, 16, 32, 16, 16};
  Load({outer, inner}, [](i32, i32) { return 0; });
  // The eye on the inner region's edge at a corner of cells of both, 2 m up, toward ground 10 m
  // off in each quadrant and along each axis: a walk that steps back into the cell behind an
  // edge it stands on never gets away.
  const i32 targets[][2] = {{-10, -10}, {-10, 10}, {10, -10}, {10, 10},
                            {-10, 0},   {10, 0},   {0, -10},  {0, 10}};
  for (const auto& t : targets) {
    SCOPED_TRACE(testing::Message() << t[0] << "," << t[1]);
    EyeAt(0, 2 * M, 0);
    i32 point[3] = {t[0] * M, -2 * M, t[1] * M};
    ASSERT_EQ(TerRayHitsGround(0, point), 1);
    EXPECT_NEAR(point[0] / 65536.0, t[0] / 2.0, 0.02);
    EXPECT_NEAR(point[2] / 65536.0, t[1] / 2.0, 0.02);
  }
}

TEST_F(GroundTest, PixelsFindTheirGroundWithin800Metres) {
  // Level ground of 4 km; the eye 2 m up: at 600 pixels a unit a pixel row below the centre
  // meets the ground 1200 m away, two rows 600 m.
  Load({{-2048 * M, -2048 * M, 64, 64, 22, 22}}, [](i32, i32) { return 0; });
  EyeAt(0, 2 * M, 0);
  i32 point[3];
  const i16 one_row[2] = {320, 241};
  EXPECT_EQ(CamScreenToGround(one_row, point, 0), 0);
  const i16 two_rows[2] = {320, 242};
  ASSERT_EQ(CamScreenToGround(two_rows, point, 0), 1);
  EXPECT_NEAR(point[2] / 65536.0, -600.0, 1.0);
  EXPECT_EQ(point[1], 0);
}

TEST_F(GroundTest, RandomLieOffsetDrawsTwiceForEveryMaterial) {
  const struct {
    u16 material;
    u32 mask;
  } cases[] = {{0, 0},    {1, 511},  {2, 1022}, {3, 8191},  {4, 8191}, {5, 2047},
               {6, 4095}, {7, 8191}, {8, 2047}, {12, 2047}, {13, 0},   {400, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material);
    MthRandSeed(99);
    const u32 first = MthRandNext(), second = MthRandNext(), third = MthRandNext();
    MthRandSeed(99);
    i32 x = 1000 * M, z = -5 * M;
    TerRandomLieOffset(c.material, &x, &z);
    EXPECT_EQ(x, 1000 * M + static_cast<i32>(first & c.mask) - static_cast<i32>(c.mask / 2));
    EXPECT_EQ(z, -5 * M + static_cast<i32>(second & c.mask) - static_cast<i32>(c.mask / 2));
    EXPECT_EQ(MthRandNext(), third);
  }
}

TEST_F(GroundTest, PracticeGroundOfTheDemoInstallation) {
  // The six files as the data tool writes them into the demo installation.
  for (const char* name :
       {"HOLE00.LND", "HOLE00.BRD", "COLL00.LST", "BMAP00.LST", "COLL00.HDN", "BMAP00.HDN"}) {
    const std::string from = std::string(VERDANT_DEMO_DATA) + "/verdant/DATA/" + name;
    ASSERT_TRUE(std::filesystem::exists(from)) << from;
    std::filesystem::create_directories(root_ + "/DATA");
    std::filesystem::copy_file(from, root_ + "/DATA/" + name);
  }
  ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  // Level at 0 over the driving range, higher beyond it.
  for (i32 x = -150; x <= 150; x += 10)
    for (i32 z = -400; z <= 60; z += 10) ASSERT_EQ(Height(x * M, z * M), 0) << x << "," << z;
  EXPECT_GT(Height(0, -500 * M), 2 * M);
  EXPECT_GT(Height(240 * M, 0), 2 * M);
  EXPECT_EQ(Height(0, -225 * M), 0);                 // the forced pin
  EXPECT_EQ(Height(1769472, -1245184), 0);           // the swing-test ball
  const i32 eye[3] = {1886493, 125211, -719021};     // the swing test's camera
  EXPECT_EQ(eye[1] - TerGroundHeight(eye), 125211);  // 1.91 m above the ground
  // The flagstick is the one solid: type 2, number 0; 1 cm by 2.3 m, metal.
  const MEMHANDLE lists[4] = {SolListBlock(0), SolListBlock(1), SolListBlock(2), SolListBlock(3)};
  void* p = nullptr;
  MemGetPointerFromID(lists[0], &p);
  const u8* coll = static_cast<const u8*>(p);
  ASSERT_EQ(MemGetSizeofMemoryBlock(lists[0]), 12u + 46);
  EXPECT_EQ(BytGetI32(coll), 1);
  EXPECT_EQ(BytGetU16(coll + 12), 2 << 10);
  EXPECT_EQ(BytGetI32(coll + 12 + 6), 655);
  EXPECT_EQ(BytGetI32(coll + 12 + 10), 30146);
  EXPECT_EQ(BytGetI32(coll + 12 + 14), 655);
  EXPECT_EQ(coll[12 + 30], 16);
  for (u32 i : {1u, 2u, 3u}) {
    MemGetPointerFromID(lists[i], &p);
    const u8* bytes = static_cast<const u8*>(p);
    if (i == 1)
      EXPECT_EQ(BytGetI32(bytes), 0);
    else
      EXPECT_EQ(BytGetU16(bytes), 0xFFFF);
  }
  // The areas: a tee under the swing-test ball, the range, a green about the pin, rough
  // beyond and out of bounds past the banks.
  const struct {
    i32 x, z;
    u16 lie;
  } lies[] = {
      {1769472, -1245184, 3 | 1 << 8 | LIE_IN_PLAY},   // TEE
      {0, -225 * M, 1 | 1 << 8 | LIE_IN_PLAY},         // GREEN
      {-100 * M, -300 * M, 4 | 1 << 8 | LIE_IN_PLAY},  // FAIRWAY
      {160 * M, 0, 5 | 2 << 8 | LIE_IN_PLAY},          // LGT_ROUGH
      {0, -460 * M, 6 | 14 << 8},                      // beyond the box: out of bounds
      {-199 * M, 0, 5 | 14 << 8},                      // its outline
  };
  for (const auto& l : lies) {
    const i32 point[3] = {l.x, 0, l.z};
    EXPECT_EQ(TerLieAt(point, 0), l.lie) << l.x / M << "," << l.z / M;
  }
}
}  // namespace

namespace {
// An area list: head of `count` areas, then the records and their vertex lists.
std::string AreaList(i16 count, const std::vector<std::pair<u16, u32>>& areas, u32 extra) {
  std::string bytes(4, '\0');
  DemoPut16(&bytes, static_cast<u16>(count));
  bytes += std::string("\x04\x8C", 2);
  for (const auto& a : areas) {
    std::string record;
    DemoPut16(&record, a.first);
    record += std::string(16, '\0');
    record += std::string("\x04\x0C", 2);
    DemoPut32(&record, a.second);
    bytes += record;
  }
  return bytes + std::string(extra, '\0');
}

TEST_F(GroundTest, DamagedAreaListsMakeTheLoaderFail) {
  const u32 lists = 8 + 2 * 24;  // where two areas' vertices may start
  const struct {
    std::string bytes;
    u16 loaded;
  } cases[] = {
      {AreaList(2, {{3, lists}, {1, lists + 24}}, 32), 1},
      {AreaList(2, {{3, lists}, {1, lists + 24}}, 31), 0},   // the last vertex cut
      {AreaList(2, {{3, lists}, {0, lists}}, 32), 0},        // no vertex
      {AreaList(2, {{3, lists}, {0x8000, lists}}, 32), 0},   // a negative count
      {AreaList(2, {{3, lists}, {1, 0xFFFFFFF8u}}, 32), 0},  // far past the block
      {AreaList(3, {{3, lists}, {1, lists + 24}}, 0), 0},    // records past the block
      {AreaList(-1, {}, 0), 0},
      {std::string(7, '\0'), 0},  // no head
  };
  for (const auto& c : cases) {
    WriteHole("DATA/", 0, Ground({plane_regions[0]}, Plane));
    WriteFile("DATA/HOLE00.BRD", c.bytes);
    HOLE_INFO hole{};
    EXPECT_EQ(TerLoadGroundData(0, &hole), c.loaded) << c.bytes.size();
    EXPECT_EQ(hole.area_list != 0, c.loaded == 1);
    MemFreeMemory(&hole.ground_surface);
    MemFreeMemory(&hole.area_list);
    SolFreeHole();
  }
}
}  // namespace
