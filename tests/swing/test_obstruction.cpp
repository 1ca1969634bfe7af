// The swing obstruction test at a ball on a flat hole seen from a photo looking along -z: the
// ground within the club's reach (skipped on the green), water at the ball and at the outer
// probe, solids at the golfer's place (the flagstick never), silhouette cells in the golfer's
// span with their allowances, flat objects beside the golfer, the sweep's ellipses, and the
// side of the ball the golfer stands on for either hand.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/provider.h"
#include "course/scene/photo.h"
#include "course/solids.h"
#include "course/views.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/obstruction.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;
const u8 DRIVER_FOOT = 140, PUTTER_FOOT = 60;
// The photo's camera: 25 m behind the ball at the origin, looking along -z.
const CAMERA_VIEW CAMERA = {0, 3 * M / 2, 25 * M, 0, 16384, 0, 16384, 600, 600};
const i32 BALL[3] = {0, 0, 0};

u16 left_handed = 0;
u16 Left() { return left_handed; }

// A catalogue swing for one club, with the feet the golfer's place follows.
SWING_INFO TestSwing(char a, char b, u8 foot, u8 index, u16 club) {
  SWING_INFO swing{};
  swing.identity = {{a, b}, 0, 0, 0, foot, -12, 50, index};
  swing.club_mask = 1u << club;
  swing.linkage = DemoOneSwingLinkage();
  return swing;
}

class ObstructionTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    ASSERT_NO_FATAL_FAILURE(UseDiscHoleOne({"TREE", "SIGN"}));
    WriteFile("DISC/course01/GENERAL/HOLE01.DBF", DemoEncodePhotoDatabase({{1, 320, CAMERA}}));
    std::string index, data, error;
    ASSERT_TRUE(DemoPackHolePhotos(1, {{1, CAMERA, "jpeg", "sky", "zb"}}, &index, &data, &error))
        << error;
    WriteFile("DISC/course01/HOLE01/HOLE01.IND", index);
    WriteFile("DISC/course01/HOLE01/HOLE01.CMP", data);
    u16 count = 0;
    ASSERT_EQ(PhoLoadDatabase(1, &database_, &count), 0);
    CrsSetPhotoDatabase(database_, count, count);
    WriteFile("SWINGS/MPLR0001/SWING.BIN",
              DemoEncodeSwingCatalogue(SWG_VERSION, 255,
                                       {TestSwing('D', 'R', DRIVER_FOOT, 0, CLB_1W),
                                        TestSwing('P', 'T', PUTTER_FOOT, 1, CLB_PUTT)}));
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    left_handed = 0;
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.golfer_span = nullptr;
      p.is_left_handed = Left;
      p.ball_position = nullptr;
      p.stance_swing = nullptr;
    });
    TerBuildSplineTable();
    Ground([](i32, i32) { return 0; });
    Install({}, {});
    // The reaches as the test takes them: the foot distances at the golfer's scale there.
    CamSetView(&CAMERA, 6);
    i16 screen[2];
    CamProjectPoint(BALL, screen, 6);
    const i32 raw = CamDepthToScale(CamLastDepth());
    const f64 k = static_cast<f64>(CamGolferScale(static_cast<u16>(raw))) / raw;
    r1_ = static_cast<i32>(DRIVER_FOOT * 655.36 * k);
    rp_ = static_cast<i32>(PUTTER_FOOT * 655.36 * k);
    ASSERT_GT(r1_, 3 * M / 2);  // room between the probes for the banks below
    ASSERT_GT(rp_, M / 4);
  }
  void TearDown() override {
    MemFreeMemory(&ground_);
    StartupTest::TearDown();
  }
  void Ground(const DEMO_HEIGHT& height) {
    MemFreeMemory(&ground_);
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeLnd({{-32 * M, -32 * M, 128, 128, 15, 15}}, height, &bytes, &error))
        << error;
    ground_ = BlockHolding(bytes);
    ASSERT_EQ(TerUseGroundSurface(ground_), 1);
  }
  void WriteMask(u16 number, const DEMO_SILHOUETTE& mask) {
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeSilhouette(mask, &bytes, &error)) << error;
    WriteFile("DISC/course01/hole01/TREE" + std::to_string(number) + ".WTF", bytes);
  }
  // The flagstick (far away unless given), the solids and the bitmap records.
  void Install(const std::vector<DEMO_SHAPE>& solids, const std::vector<DEMO_BITMAP>& bitmaps,
               const i32* pin = nullptr) {
    const i32 far_pin[3] = {500 * M, 0, 500 * M};
    if (!pin) pin = far_pin;
    std::vector<std::string> coll = {DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2]))};
    for (const DEMO_SHAPE& s : solids) coll.push_back(DemoEncodeShapeRecord(s));
    std::vector<std::string> bmap;
    for (const DEMO_BITMAP& b : bitmaps) bmap.push_back(DemoEncodeBitmapRecord(b));
    SolFreeHole();
    SolLoadObjectModels(
        BlockHolding(DemoEncodeCollisionList(coll, {})), BlockHolding(DemoEncodeObjectList(bmap)),
        BlockHolding(DemoEncodeHiddenList({})), BlockHolding(DemoEncodeHiddenList({})));
    SolSelectForPhoto(1);
  }
  // The golfer's place: 0.75 of the driver's reach beside the ball, on the photo's left (-x)
  // for a right-handed player.
  i32 PlaceX() const {
    return static_cast<i32>(-65536.0 * (left_handed ? -1 : 1) * 0.75 * r1_ / 65536);
  }
  // The test with a fairway lie whose high byte holds bit 7; the lie as it comes back.
  u16 Swing(u8 lie[2], u8 material = MAT_FAIRWAY, const i32* ball = BALL) {
    lie[0] = material;
    lie[1] = 0x80 | 3;
    return SolSwingObstructed(ball, 1, lie);
  }
  static DEMO_SHAPE Box(f64 x, f64 y, f64 z, f64 size, u8 material = 16, u16 type = SHP_BOX) {
    const i32 s = static_cast<i32>(size * M);
    return {1,         type,
            {s, s, s}, {0, 0, 0},
            material,  {static_cast<i32>(x * M), static_cast<i32>(y * M), static_cast<i32>(z * M)}};
  }
  // Water: a flat square, turned to lie level at height y, bounding the probe within `half`.
  static DEMO_SHAPE Water(f64 x, f64 y, f64 z, f64 half) {
    const i32 h = static_cast<i32>(half * M);
    return {2,         SHP_SQUARE,
            {h, M, h}, {90, 0, 0},
            SOL_WATER, {static_cast<i32>(x * M), static_cast<i32>(y * M), static_cast<i32>(z * M)}};
  }
  // A flat object of fixed facing 0 (its plane along x) standing at (x, z): a silhouette of
  // columns of 0.1 m (2 m wide) and rows of 0.05 m (2 m tall), the cells given filled.
  DEMO_BITMAP Flat(u16 number, i32 x, i32 z, const std::vector<std::pair<i32, i32>>& cells,
                   bool tree = true) {
    DEMO_SILHOUETTE mask{20, 40, std::vector<u8>(800, 0)};
    for (const auto& cell : cells)
      mask.cells[static_cast<size_t>(cell.second * 20 + cell.first)] = 1;
    WriteMask(number, mask);
    DEMO_BITMAP b{};
    b.number = number;
    b.type = 6;
    b.facing_camera = 0;
    b.materials[0] = tree ? SOL_FOLIAGE : SOL_METAL;
    b.materials[1] = tree ? SOL_WOOD : SOL_METAL;
    b.height = 2 * M;
    b.half_width = M;
    b.facing = 0;
    b.position[0] = x;
    b.position[2] = z;
    return b;
  }
  // The cells of silhouette column `column` (0 at +1 m along the plane, the photo's right
  // end... of 20) from the bottom row up, n of them.
  static std::vector<std::pair<i32, i32>> Column(i32 offset_column, i32 n, i32 from_bottom = 0) {
    std::vector<std::pair<i32, i32>> cells;
    for (i32 k = from_bottom; k < from_bottom + n; ++k) cells.push_back({offset_column, 39 - k});
    return cells;
  }
  MEMHANDLE database_ = 0, ground_ = 0;
  i32 r1_ = 0, rp_ = 0;
};

TEST_F(ObstructionTest, TheGroundWithinReachBlocksOffTheGreenOnly) {
  const f64 tan40 = std::tan(40 * 3.1415927 / 180);
  // On flat ground a ball below it: the nearest probe, at the putter's reach, decides.
  const i32 limit = static_cast<i32>(tan40 * rp_);
  const struct {
    i32 below;
    u8 material;
    u16 result;
  } cases[] = {{limit, MAT_FAIRWAY, 1}, {limit + 1, MAT_FAIRWAY, 0}, {5 * M, MAT_GREEN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.below << " below, material " << int{c.material});
    const i32 ball[3] = {0, -c.below, 0};
    u8 lie[2];
    EXPECT_EQ(Swing(lie, c.material, ball), c.result);
    EXPECT_EQ(lie[1], c.result ? (0x80 | 3) : (0x80 | GND_TOO_CLOSE));
  }
  // On the green an object still blocks.
  Install({Box(PlaceX() / 65536.0, 0.1, 0, 0.2)}, {});
  u8 lie[2];
  EXPECT_EQ(Swing(lie, MAT_GREEN), 0);
  EXPECT_EQ(lie[1], 0x80 | GND_TOO_CLOSE);
}

TEST_F(ObstructionTest, ABankAtTheDriversReachBlocksOnTheGolfersSideOnly) {
  // A bank 3 m high beyond 85 % of the driver's reach on one side of the ball, x < 0 (the
  // photo's left) or x > 0.
  const i32 edge = r1_ * 85 / 100;
  for (i32 side : {-1, 1}) {
    Ground([=](i32 x, i32) { return x * side > edge ? 3 * M : 0; });
    for (u16 left : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "bank on side " << side << ", left-handed " << left);
      left_handed = left;
      // A right-handed player stands on the photo's left.
      const bool golfer_side = (side < 0) == (left == 0);
      u8 lie[2];
      EXPECT_EQ(Swing(lie), golfer_side ? 0 : 1);
      EXPECT_EQ(lie[1], golfer_side ? 0x80 | GND_TOO_CLOSE : 0x80 | 3);
    }
  }
}

TEST_F(ObstructionTest, WaterAtTheBallOrAtTheOuterProbeBlocksWithTheLieUnchanged) {
  const f64 r1 = r1_ / 65536.0;
  const struct {
    const char* what;
    DEMO_SHAPE water;
    u16 result;
  } cases[] = {
      {"at the ball", Water(0, 0.1, 0, 2), 0},
      {"at the driver's reach on the golfer's side", Water(-r1, 0.1, 0, 0.2), 0},
      {"at the driver's reach on the other side", Water(r1, 0.1, 0, 0.2), 1},
      {"under the ground", Water(0, -3, 0, 2), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install({c.water}, {});
    u8 lie[2];
    EXPECT_EQ(Swing(lie), c.result);
    EXPECT_EQ(lie[1], 0x80 | 3);
  }
}

TEST_F(ObstructionTest, SolidsAtTheGolfersPlaceBlockButNeverTheFlagstick) {
  const f64 ax = PlaceX() / 65536.0;
  const i32 pin[3] = {PlaceX(), 0, 0};
  const struct {
    const char* what;
    std::vector<DEMO_SHAPE> solids;
    const i32* pin;
    u16 result;
  } cases[] = {
      {"the flagstick at the golfer's place", {}, pin, 1},
      {"a post at the golfer's place", {Box(ax, 0.1, 0, 0.1)}, nullptr, 0},
      {"a post 0.4 m beside it (its scale 0.1)", {Box(ax, 0.1, 0.4, 0.1)}, nullptr, 1},
      {"a stone whose top is below 0.15 m", {Box(ax, 0, 0, 0.1)}, nullptr, 1},
      {"an inert shape, which the ball passes", {Box(ax, 0.1, 0, 0.1, 16, SHP_INERT)}, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(c.solids, {}, c.pin);
    u8 lie[2];
    EXPECT_EQ(Swing(lie), c.result);
    EXPECT_EQ(lie[1], c.result ? 0x80 | 3 : 0x80 | GND_TOO_CLOSE);
  }
}

// A flat tree standing at the golfer's place: for a right-handed player the span along its
// plane runs from 0.5 m on the far side to 0.7 m toward the ball (+x), that is the columns
// 5..17 of 20 counted from -1 m, and the rows of 1.6 m from the ground (cells 0..32). The
// cases stay clear of the cells on the span's edges that rounding may take in or leave out.
TEST_F(ObstructionTest, TwentySilhouetteCellsInTheGolfersSpanAreAllowed) {
  // The plane's columns from -x: silhouette column 19 - c.
  auto at = [](i32 c) { return 19 - c; };
  std::vector<std::pair<i32, i32>> twenty = Column(at(5), 10);
  const std::vector<std::pair<i32, i32>> more = Column(at(16), 10, 20);
  twenty.insert(twenty.end(), more.begin(), more.end());
  // Cells outside the span: the columns beside it and the row above it.
  std::vector<std::pair<i32, i32>> outside = Column(at(4), 40);
  const std::vector<std::pair<i32, i32>> beyond = Column(at(18), 40);
  outside.insert(outside.end(), beyond.begin(), beyond.end());
  for (i32 c = 0; c < 20; ++c) outside.push_back({c, 39 - 33});
  std::vector<std::pair<i32, i32>> twenty_outside = twenty;
  twenty_outside.insert(twenty_outside.end(), outside.begin(), outside.end());
  std::vector<std::pair<i32, i32>> twenty_one = twenty;
  twenty_one.push_back({at(11), 39 - 31});
  const struct {
    const char* what;
    std::vector<std::pair<i32, i32>> cells;
    i32 beside;  // how far the plane stands from the golfer's place (cm, along z)
    bool tree;
    u16 result;
  } cases[] = {
      {"twenty cells", twenty, 0, true, 1},
      {"twenty and many outside the span", twenty_outside, 0, true, 1},
      {"twenty-one", twenty_one, 0, true, 0},
      {"twenty-one, a flat object of fixed facing", twenty_one, 0, false, 0},
      {"a full silhouette 0.45 m beside", Column(at(11), 40), 45, true, 0},
      {"a full silhouette 0.55 m beside", Column(at(11), 40), 55, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<i32, i32>> cells = c.cells;
    if (c.beside) {
      cells.clear();
      for (i32 col = 0; col < 20; ++col) {
        const auto column = Column(col, 40);
        cells.insert(cells.end(), column.begin(), column.end());
      }
    }
    Install({}, {Flat(1, PlaceX(), c.beside * M / 100, cells, c.tree)});
    u8 lie[2];
    EXPECT_EQ(Swing(lie), c.result);
    EXPECT_EQ(lie[1], c.result ? 0x80 | 3 : 0x80 | GND_OBSTRUCTED);
  }
}

// Cells between 0.6 and 0.7 m from the crossing point block on the ball's side of the golfer
// (+x for a right-handed player, -x for a left-handed one) and not on the other.
TEST_F(ObstructionTest, TheSpansLongerSideLiesTowardTheBall) {
  for (u16 left : {0, 1}) {
    left_handed = left;
    for (i32 side : {-1, 1}) {
      SCOPED_TRACE(testing::Message() << "left-handed " << left << ", cells on side " << side);
      // Column c of the plane (from -x) covers -1 + 0.1 c .. -1 + 0.1 (c + 1) m.
      const i32 c = side > 0 ? 16 : 3;
      Install({}, {Flat(1, PlaceX(), 0, Column(19 - c, 33))});
      const bool ball_side = (side > 0) == (left == 0);
      u8 lie[2];
      EXPECT_EQ(Swing(lie), ball_side ? 0 : 1);
    }
    // Seen from the photo the place projects on the left of the ball for a right-hander.
    i16 ball_screen[2], place_screen[2];
    const i32 place[3] = {PlaceX(), 0, 0};
    CamSetView(&CAMERA, 6);
    CamProjectPoint(BALL, ball_screen, 6);
    CamProjectPoint(place, place_screen, 6);
    EXPECT_EQ(place_screen[0] < ball_screen[0], left == 0);
  }
}

TEST_F(ObstructionTest, AFacingObjectThatIsNoTreeBlocksOnlyWhenItRisesAboveTheBall) {
  // A sign facing the camera at the golfer's place, its top 10000 units above the ball or
  // one more; and the same beside the club's path, seen through the second ellipse.
  for (const i32 top : {10000, 10001}) {
    SCOPED_TRACE(top);
    DEMO_BITMAP sign = Flat(2, PlaceX(), 0, Column(10, 40), false);
    sign.facing_camera = 1;
    sign.height = top;
    sign.half_width = 0;
    Install({}, {sign});
    u8 lie[2];
    EXPECT_EQ(Swing(lie), top > 10000 ? 0 : 1);
  }
}

TEST(SwingEllipseTest, TheNearerEdgeInsideTheEllipseWith64BitProducts) {
  const i32 forward[3] = {0, 0, -65536};
  const struct {
    i32 x, z, radius;
    u16 inside;
  } cases[] = {
      {0, 0, 0, 1},       // no offset
      {0, -M, 2 * M, 1},  // the object reaches over the golfer
      {0, -M, 0, 1},      // 1 m ahead, along 1.5 m
      {0, -2 * M, 0, 0},  // 2 m ahead
      {M / 2, 0, 0, 0},   // 0.5 m across, across 0.4 m
      {M / 4, 0, 0, 1},
      {20000 * M, 0, M, 0},                // far across: the products need 64 bits
      {2000 * M, 0, 2000 * M - M / 8, 1},  // a very wide object far away: its edge is near
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " radius " << c.radius);
    i32 v[3] = {c.x, 0, c.z};
    EXPECT_EQ(SolInsideSwingEllipse(v, forward, 2 * M / 5, 3 * M / 2, c.radius), c.inside);
  }
}
}  // namespace

namespace {
// Without a swing for the driver, the driver's reach is that of the catalogue's first swing
// (here the putter's): the golfer's place follows it.
TEST_F(ObstructionTest, ACatalogueWithoutADriverSwingTakesItsFirstSwingsFeet) {
  WriteFile("SWINGS/MPLR0001/SWING.BIN",
            DemoEncodeSwingCatalogue(SWG_VERSION, 255,
                                     {TestSwing('P', 'T', PUTTER_FOOT, 0, CLB_PUTT),
                                      TestSwing('I', 'R', DRIVER_FOOT, 1, CLB_7I)}));
  SwgFreeSwingInfo();
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  const struct {
    i32 reach;  // whose golfer's place the post stands at
    u16 result;
  } cases[] = {{rp_, 0}, {r1_, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reach);
    Install({Box(-0.75 * c.reach / 65536.0, 0.1, 0, 0.1)}, {});
    u8 lie[2];
    EXPECT_EQ(Swing(lie), c.result);
  }
}
}  // namespace
