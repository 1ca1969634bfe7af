// The golfer on the lie: the swing chosen for the ground and the aim, the slope class told to
// the commentary, the feet put on tilted ground for both hands; and the ball sprite: its
// reading, the set for the depth, the sampling by size and phase and both pixel layouts.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/ground.h"
#include "course/provider.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "fake_player.h"
#include "gfx/screen.h"
#include "platform/dosfs.h"
#include "support.h"
#include "swing/catalogue.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/ball.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const i32 M = 65536;  // a metre
const f64 PI = 3.14159265358979;

u16 fake_left = 0;
i32 told_id = -1, told_value = -1;
u16 FakeLeft() { return fake_left; }
void FakeFact(i32 id, i32 value) { told_id = id, told_value = value; }

SWING_INFO Swing(u8 id, i16 angle, i8 across, i8 along, u32 clubs = ~0u) {
  SWING_INFO s{};
  s.identity = {{'P', 'T'}, angle, across, along, 40, -12, 50, id};
  s.linkage = DemoOneSwingLinkage();
  s.linkage.animation_tempo = s.linkage.backswing_tempo = 50;
  s.club_mask = clubs;
  return s;
}

// The tilt of the ground that a swing filmed at `across` degrees fits, for a hand: the choice
// weighs the filmed slope by 72 %, twice.
f64 FittingTilt(f64 across, u16 left) {
  const f64 weighed = across * PI / 180 * 2 * TER_SWAP_THRESHOLD / 100;
  return left ? -std::tan(weighed) : std::tan(weighed);
}

class PlacementTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    MapDrive('D', "cd", PLT_DRIVE_CDROM);
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    DEMO_TARGET target{root_, root_ + "/cd", true};
    ASSERT_TRUE(DemoWritePalettes(target));
    ASSERT_EQ(ScrLoadPalettes(), 0);
    FakePlayerInstall();
    TerBuildSplineTable();
    CamSetViewport(640, 480, 0, 0, 0);
    // The eye 10 m behind the ball and 1.7 m up, looking along -z.
    const CAMERA_VIEW camera = {0, static_cast<i32>(1.7 * M), 10 * M, 0, 16384, 0, 16384, 600, 600};
    CamSetView(&camera, 0);
    fake_left = 0;
    told_id = told_value = -1;
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.is_left_handed = FakeLeft;
      p.set_fact = FakeFact;
    });
    Ground(0, 0);
  }
  void TearDown() override {
    MemFreeMemory(&ground_);
    StartupTest::TearDown();
  }
  void Catalogue(const std::vector<SWING_INFO>& swings) {
    WriteFile("SWINGS/MPLR0001/SWING.BIN", DemoEncodeSwingCatalogue(SWG_VERSION, 255, swings));
    SwgFreeSwingInfo();
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  }
  // A plane through the origin rising by dx a metre along x and dz along z.
  void Ground(f64 dx, f64 dz) {
    Surface([=](i32 x, i32 z) { return static_cast<i32>(dx * x + dz * z); });
  }
  void Surface(const DEMO_HEIGHT& height) {
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeLnd({{-64 * M, -64 * M, 32, 32, 18, 18}}, height, &bytes, &error))
        << error;
    MemFreeMemory(&ground_);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &ground_, &p, MID_DATA, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_EQ(TerUseGroundSurface(ground_), 1);
  }
  u8 Choose(i16 aim, u8 club = 3) {
    const i32 ball[3] = {0, 0, 0};
    return TerChooseSwingForLie(ball, club, aim);
  }

  MEMHANDLE ground_ = 0;
};

TEST_F(PlacementTest, TheAimCountsWithinTwentyDegreesAndTheFirstOfEqualScoresWins) {
  struct Case {
    const char* what;
    std::vector<SWING_INFO> swings;
    u16 left;
    i16 aim;
    u8 chosen;
  } cases[] = {
      // Aimed 35 degrees off, the swing filmed at 20 fits exactly; at 35 it would be the other.
      {"aim 35 is 20", {Swing(7, 20, 0, 0), Swing(8, 35, 0, 0)}, 1, 35, 7},
      {"aim -35 is -20", {Swing(7, -35, 0, 0), Swing(8, -20, 0, 0)}, 1, -35, 8},
      {"aim 12 within the limit", {Swing(7, 20, 0, 0), Swing(8, 12, 0, 0)}, 1, 12, 8},
      {"tie: the first listed", {Swing(7, 10, 0, 0), Swing(8, 10, 0, 0)}, 1, 10, 7},
      {"tie: the first listed", {Swing(8, 10, 0, 0), Swing(7, 10, 0, 0)}, 0, -10, 8},
      // A right-handed golfer's stance angle counts negated against the aim.
      {"right-handed, aim -15", {Swing(7, 15, 0, 0), Swing(8, -15, 0, 0)}, 0, -15, 7},
      {"left-handed, aim -15", {Swing(7, 15, 0, 0), Swing(8, -15, 0, 0)}, 1, -15, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue(c.swings);
    fake_left = c.left;
    EXPECT_EQ(Choose(c.aim), c.chosen);
  }
}

TEST_F(PlacementTest, OnlyTheClubsSwingsAreScoredAndAClubWithoutOneIsFatal) {
  Catalogue({Swing(7, 0, 0, 0, 1u << 2), Swing(8, 20, 0, 0, 1u << 3)});
  EXPECT_EQ(Choose(0, 3), 8);  // the better stance, but not for club 3
  EXPECT_EQ(FatalText([&] { Choose(0, 4); }), "No swing is listed for club 4\r\n");
}

TEST_F(PlacementTest, TheChosenStancesSlopeClassIsToldToTheCommentary) {
  struct Case {
    i8 across, along;
    i32 slope_class;
  } cases[] = {
      {15, -12, TER_SLOPE_ALONG_DOWN},  // the slope along is tested first
      {-15, 12, TER_SLOPE_ALONG_UP},   {-12, 0, TER_SLOPE_ACROSS_DOWN},
      {11, 10, TER_SLOPE_ACROSS_UP},   {10, -10, TER_SLOPE_LEVEL},
      {0, 0, TER_SLOPE_LEVEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.across) + " " + std::to_string(c.along));
    Catalogue({Swing(4, 0, c.across, c.along)});
    told_id = told_value = -1;
    EXPECT_EQ(Choose(0), 4);
    EXPECT_EQ(told_id, TER_SLOPE_FACT);
    EXPECT_EQ(told_value, c.slope_class);
  }
}

// On ground tilted across the stance the swing filmed on that tilt wins, on level ground the
// level one; the golfer's side follows the hand, so the same tilt fits the other swing for
// the other hand.
TEST_F(PlacementTest, TheSwingFilmedOnTheTiltOfTheGroundWins) {
  Catalogue({Swing(1, 0, -10, 0), Swing(2, 0, 0, 0), Swing(3, 0, 10, 0)});
  struct Case {
    u16 left;
    f64 tilt;
    u8 chosen;
  } cases[] = {
      {1, 0, 2},
      {0, 0, 2},
      {1, FittingTilt(10, 1), 3},
      {1, FittingTilt(-10, 1), 1},
      {0, FittingTilt(10, 0), 3},
      {0, FittingTilt(-10, 0), 1},
      {0, FittingTilt(10, 1), 1},  // the left-hander's fit is the mirror for a right-hander
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " tilt " + std::to_string(c.tilt));
    Ground(c.tilt, 0);
    fake_left = c.left;
    EXPECT_EQ(Choose(0), c.chosen);
  }
}

// The feet are turned by the record's own stance angle for both hands: on ground rising
// toward the camera, a stance turned by +30 degrees puts a right-hander's feet (left of the
// ball) across the ball's level, which fits better than the -30 stance with both feet above
// the ground; a left-hander stands mirrored and prefers the other.
TEST_F(PlacementTest, TheFootPointsTurnByTheRecordsOwnAngle) {
  Catalogue({Swing(1, 30, 0, 0), Swing(2, -30, 0, 0)});
  Ground(0, 0.2);
  fake_left = 0;
  EXPECT_EQ(Choose(0), 1);
  fake_left = 1;
  EXPECT_EQ(Choose(0), 2);
}

// The feet's slope on the screen, and which side of the ball they stand on.
TEST_F(PlacementTest, TheFeetStandOnTheGroundOnTheGolfersSide) {
  const SWING_IDENTITY level = {{'P', 'T'}, 0, 0, 0, 40, -12, 50, 0};
  const i32 ball[3] = {0, 0, 0};
  i16 screen[2];
  CamProjectPoint(ball, screen, 0);
  for (u16 left = 0; left < 2; ++left) {
    SCOPED_TRACE(left);
    Ground(0, 0);
    i32 depth = 0;
    // Level: only the lean toward the eye's line of sight, a few hundredths.
    EXPECT_NEAR(TerPlaceGolferFeet(ball, &depth, &level, left), 0, 0.06);
    // The first foot on the ground was projected last: its depth, and its side of the ball.
    EXPECT_EQ(depth, CamLastDepth());
    EXPECT_LT(depth, -9 * M);
    EXPECT_EQ(CamLastX() > 0, left == 1);
    Ground(0.2, 0);
    const f64 rising = TerPlaceGolferFeet(ball, &depth, &level, left);
    Ground(-0.2, 0);
    const f64 falling = TerPlaceGolferFeet(ball, &depth, &level, left);
    EXPECT_GT(std::fabs(rising), 0.15);
    EXPECT_LT(rising * falling, 0) << rising << " " << falling;
    // Ground rising to the right lifts a left-hander's feet (right of the ball) and lowers a
    // right-hander's (left of it): either way the golfer stands on a slope rising to the right.
    EXPECT_GT(rising, 0);
  }
}

// Of its two feet the golfer stands at the slope of the one its side takes: the larger for a
// left-hander, the smaller for a right-hander. A record with no spacing puts both feet on one
// spot, so each foot's own slope is that of a record with the foot alone.
TEST_F(PlacementTest, TheSlopeIsThatOfTheFootTheSideTakes) {
  // Rising to the right, more steeply toward the camera.
  Surface([](i32 x, i32 z) { return static_cast<i32>(0.15 * x + 0.3 * x * (z / 65536.0)); });
  const i32 ball[3] = {0, 0, 0};
  const SWING_IDENTITY near = {{'P', 'T'}, 0, 0, 0, 40, -40, 0, 0};
  const SWING_IDENTITY far = {{'P', 'T'}, 0, 0, 0, 40, 40, 0, 0};
  const SWING_IDENTITY both = {{'P', 'T'}, 0, 0, 0, 40, 40, 80, 0};  // the near foot first
  for (u16 left = 0; left < 2; ++left) {
    SCOPED_TRACE(left);
    i32 depth = 0;
    const f64 a = TerPlaceGolferFeet(ball, &depth, &near, left);
    const f64 b = TerPlaceGolferFeet(ball, &depth, &far, left);
    ASSERT_GT(std::fabs(a - b), 0.01) << a << " " << b;
    EXPECT_NEAR(TerPlaceGolferFeet(ball, &depth, &both, left),
                left ? std::max(a, b) : std::min(a, b), 1e-3);
  }
}

// The ball sprite: each pixel's alpha names it (row x 12 + column), its blue the set.
std::string NamedSprite() {
  std::string bytes;
  for (u32 set = 0; set < BSP_SETS; ++set)
    for (u32 r = 0; r < BSP_SIDE; ++r)
      for (u32 c = 0; c < BSP_SIDE; ++c) {
        bytes += static_cast<char>(0xFF);
        bytes += static_cast<char>(r * 20);
        bytes += static_cast<char>(set * 16);
        bytes += static_cast<char>(r * BSP_SIDE + c);
      }
  return bytes;
}

class BallSpriteTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CamSetViewport(640, 480, 0, 0, 0);
    const CAMERA_VIEW camera = {0, 0, 0, 0, 16384, 0, 16384, 600, 600};
    CamSetView(&camera, 0);
  }
  // Leaves a camera depth whose step count is `steps` as the last projected point's.
  static void DepthSteps(i32 steps) {
    const i32 point[3] = {0, 0, -(8847 * 100 + steps)};
    i32 camera[3];
    CamWorldToCamera(camera, point, 0);
  }
};

TEST_F(BallSpriteTest, TheSetFollowsTheDepthAndEachSizeTakesItsSamples) {
  WriteFile("DATA/BALL.B24", NamedSprite());
  ASSERT_EQ(BspLoadBallSprite(), 0);
  DspColourDepth = 16;
  struct Set {
    i32 steps;
    u16 set;
  } sets[] = {{0, 10}, {2, 10}, {3, 9}, {5, 8}, {7, 7}, {8, 6}, {9, 5}, {11, 5}, {12, 10}, {15, 9}};
  for (const Set& s : sets) {
    DepthSteps(s.steps);
    EXPECT_EQ(BspCurrentSet(), s.set) << s.steps;
  }
  struct Case {
    u16 size;
    i16 phase;
    std::vector<u32> samples;  // the source row (and column) of each output pixel
  } cases[] = {
      {2, 3, {2, 10}},
      {2, 0, {3, 11}},
      {3, 3, {0, 4, 10}},
      {4, 0, {1, 3, 9, 11}},
      {5, 3, {0, 2, 4, 8, 10}},
      {6, 3, {0, 2, 4, 6, 8, 10}},
      {6, 0, {1, 3, 5, 7, 9, 11}},
  };
  DepthSteps(9);  // set 5
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " phase " + std::to_string(c.phase));
    u16 pixels[BSP_OUT_CELLS];
    u8 alpha[BSP_OUT_CELLS];
    std::memset(pixels, 0xAB, sizeof pixels);
    std::memset(alpha, 0xAB, sizeof alpha);
    ASSERT_EQ(BspBuildBall(pixels, alpha, c.size, c.phase), 0);
    for (u32 r = 0; r < BSP_OUT_SIDE; ++r)
      for (u32 k = 0; k < BSP_OUT_SIDE; ++k) {
        const u32 at = r * BSP_OUT_SIDE + k;
        if (r >= c.size || k >= c.size) {
          EXPECT_EQ(alpha[at], 0) << r << "," << k;
          EXPECT_EQ(pixels[at], 0) << r << "," << k;
          continue;
        }
        const u32 row = c.samples[r];
        EXPECT_EQ(alpha[at], row * BSP_SIDE + c.samples[k]) << r << "," << k;
        const u16 rgb = static_cast<u16>(31 << 11 | ((row * 20) >> 2) << 5 | (5 * 16) >> 3);
        EXPECT_EQ(pixels[at], rgb) << r << "," << k;
      }
  }
}

TEST_F(BallSpriteTest, PhasesStartOnTheirPixelAndBothLayoutsHoldTheColour) {
  WriteFile("DATA/BALL.B24", NamedSprite());
  ASSERT_EQ(BspLoadBallSprite(), 0);
  DepthSteps(0);  // set 10
  struct Case {
    i16 phase;
    u32 row, column;  // of the first pixel
  } cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}, {3, 0, 0}};
  for (const Case& c : cases) {
    u16 pixels[BSP_OUT_CELLS];
    u8 alpha[BSP_OUT_CELLS];
    for (u32 depth : {15u, 16u}) {
      DspColourDepth = depth;
      BspBuildBall(pixels, alpha, 6, c.phase);
      EXPECT_EQ(alpha[0], c.row * BSP_SIDE + c.column) << c.phase;
      const u32 green = c.row * 20, blue = 10 * 16;
      const u16 expected = depth == 15 ? static_cast<u16>(31 << 10 | (green >> 3) << 5 | blue >> 3)
                                       : static_cast<u16>(31 << 11 | (green >> 2) << 5 | blue >> 3);
      EXPECT_EQ(pixels[0], expected) << c.phase << " " << depth;
      if (depth == 15) {
        for (u32 i = 0; i < BSP_OUT_CELLS; ++i) EXPECT_EQ(pixels[i] & 0x8000, 0) << i;
      }
    }
  }
}

TEST_F(BallSpriteTest, AShortFileIsFatalWithItsName) {
  WriteFile("DATA/BALL.B24", NamedSprite().substr(0, BSP_FILE_BYTES - 1));
  EXPECT_EQ(FatalText([] { BspLoadBallSprite(); }),
            "DATA\\BALL.B24 ball sprite file is the wrong size\r\n");
}

// The installation's ball: at every size and phase, in both layouts, it is round and lit from
// the upper left, every pixel of it showing.
TEST_F(BallSpriteTest, TheInstallationsBallReadsAsABallAtEverySize) {
  WriteFile("DATA/BALL.B24", DemoEncodeBallSprite());
  ASSERT_EQ(BspLoadBallSprite(), 0);
  for (u32 depth : {15u, 16u})
    for (i32 steps = 0; steps < 12; ++steps)
      for (u16 size = BSP_MIN_SIZE; size <= BSP_MAX_SIZE; ++size)
        for (i16 phase = 0; phase < 4; ++phase) {
          SCOPED_TRACE(std::to_string(size) + " phase " + std::to_string(phase));
          DspColourDepth = depth;
          DepthSteps(steps);
          u16 pixels[BSP_OUT_CELLS];
          u8 alpha[BSP_OUT_CELLS];
          BspBuildBall(pixels, alpha, size, phase);
          const u32 last = (size - 1u) * (BSP_OUT_SIDE + 1);
          for (u32 r = 0; r < size; ++r)
            for (u32 c = 0; c < size; ++c) EXPECT_GE(alpha[r * BSP_OUT_SIDE + c], 96);
          const u32 green_mask = depth == 15 ? 31 : 63;
          const u32 lit = pixels[0] >> 5 & green_mask, shaded = pixels[last] >> 5 & green_mask;
          EXPECT_GT(lit, shaded);
          EXPECT_GT(shaded, green_mask / 2);  // a soft grey, not dark
        }
}
}  // namespace
