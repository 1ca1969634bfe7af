// The wind in the ball's flight, through the shot harness: a steady 10 mph wind (speed option
// 33, no variability, the wind's seed fixed) whose hole bearing lies against, along and across
// the line of play (-z), wandering about it as it does in play.
#include <cmath>
#include <string>

#include "course/course.h"
#include "course/materials.h"
#include "course/provider.h"
#include "gfx/image.h"
#include "gfx/toolkit/textbitmap.h"
#include "shot_harness.h"
#include "swing/wind.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

namespace swing_test {
namespace {
const u16 kFairway = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY;

u16 WindOption(u16 option) {
  return option == GOP_WIND_SPEED ? 33 : option == GOP_WIND_VARIABILITY ? 0 : option == 10 ? 66 : 0;
}

class WindFlight : public ShotHarnessTest {
 protected:
  void SetUp() override {
    ShotHarnessTest::SetUp();
    UseShotPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.ball_lie = [] { return kFairway; };
      p.stance_word = [] {
        u16 stance = 0;
        MouDefaultStance(&stance, PrvClub(), GND_FAIRWAY);
        return stance;
      };
    });
    const MOU_SHOT_HOOKS shot = {WindOption};
    MouSetShotHooks(&shot);
    // The arrow's strip, whose frames the hole's set-up counts.
    u16 arrow = 0;
    ASSERT_EQ(WinCreateWindow(&arrow, WND_WID_ARROW, CLS_BITMAP, 0, 590, 7, 30, 30, WIN_ROOT, 0),
              0);
    BITMAP_INFO strip{};
    strip.width = strip.frame_width = strip.frame_height = 30;
    strip.height = 16 * 30;
    WinSetBitmapInfo(arrow, &strip);
  }
  // A full swing of the club on a hole whose wind bears that way (degrees clockwise from the
  // line of play, seen from above: 0 behind the player, 90 toward +x; negative none).
  SHOT_RESULT Shot(u8 club, f32 degrees) {
    WndSetActive(degrees >= 0 ? 1 : 0);
    if (degrees >= 0) {
      DEMO_HOLE hole = DemoTestHole();
      hole.wind = degrees;
      std::string text, error;
      EXPECT_TRUE(DemoScramble(DemoHoleText(hole), &text, &error)) << error;
      char folder[CFG_PATH_SIZE + 48];
      CrsGeneralFolder(-1, folder, sizeof folder);
      WriteProgramFile(std::string(folder) + "HOLE00.INF", text);
      EXPECT_EQ(CrsLoadHoleInfo(), 0);
      EXPECT_FLOAT_EQ(CrsGetWind(), degrees * 3.14159265f / 180);
    }
    WndSetupHole(1234);
    const i32 tee[3] = {0, 0, 0};
    return Play(club, kFairway, tee, SCRIPTED_SWING{});
  }
};

TEST_F(WindFlight, HeadTailAndCrossWindsMoveTheLanding) {
  const f64 speed = WndOptionToSpeed(33) / 65536.0;
  EXPECT_NEAR(speed, 9.9, 0.01);  // mph
  const struct {
    u8 club;
    f64 head_min, head_max, tail_min, tail_max, cross_min, cross_max;  // %, %, m
  } cases[] = {
      {CLB_1W, 1.5, 8, 0.5, 6, 5, 25},  {CLB_3W, 1.5, 8, 0.5, 6, 5, 25},
      {CLB_3I, 4, 14, 2, 10, 5, 25},    {CLB_5I, 4, 14, 2, 10, 5, 25},
      {CLB_7I, 4, 14, 2, 10, 5, 25},    {CLB_9I, 4, 14, 2, 10, 5, 25},
      {CLB_PW, 0, 100, 0, 100, 3, 100}, {CLB_SW, 0, 100, 0, 100, 3, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.club));
    const SHOT_RESULT still = Shot(c.club, -1);
    const SHOT_RESULT head = Shot(c.club, 180);  // blowing toward +z, at the player
    const SHOT_RESULT tail = Shot(c.club, 0);
    const SHOT_RESULT cross = Shot(c.club, 90);  // toward +x
    const f64 shorter = (still.carry - head.carry) / still.carry * 100;
    const f64 longer = (tail.carry - still.carry) / still.carry * 100;
    const f64 moved = cross.landing_side - still.landing_side;
    EXPECT_GE(shorter, c.head_min);
    EXPECT_LE(shorter, c.head_max);
    EXPECT_GE(longer, c.tail_min);
    EXPECT_LE(longer, c.tail_max);
    EXPECT_GE(moved, c.cross_min);
    EXPECT_LE(moved, c.cross_max);
  }
}
}  // namespace
}  // namespace swing_test
