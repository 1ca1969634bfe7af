// The wind in the ball's flight, through the shot harness: a steady 10 mph wind (speed option
// 33, no variability, the direction held) against, behind and across the line of play (-z).
#include <cmath>
#include <string>

#include "course/materials.h"
#include "shot_harness.h"
#include "swing/wind.h"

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
    MOU_SHOT_HOOKS shot{};
    shot.ball_lie = [] { return kFairway; };
    shot.stance_word = [] {
      u16 stance = 0;
      MouDefaultStance(&stance, MouPlayerClub(), GND_FAIRWAY);
      return stance;
    };
    shot.game_option = WindOption;
    MouSetShotHooks(&shot);
  }
  // A full swing of the club with the wind blowing toward that direction (32768 a turn; -1
  // none).
  SHOT_RESULT Shot(u8 club, i32 direction) {
    WndSetActive(direction >= 0 ? 1 : 0);
    WndApplyOptions();
    WndConfig()->direction_scale = 0;  // held where it is put
    u8 state[WND_STATE_BYTES];
    WndSaveState(state);
    for (u16 i = 0; i < 4; ++i) state[16 + i] = static_cast<u8>(std::max(direction, 0) >> (8 * i));
    WndRestoreState(state);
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
    const SHOT_RESULT head = Shot(c.club, 16384);  // blowing toward +z, at the player
    const SHOT_RESULT tail = Shot(c.club, 0);
    const SHOT_RESULT cross = Shot(c.club, 8192);  // toward +x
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
