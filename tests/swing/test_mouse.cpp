// The mouse swing controller on the headless mouse: whole swings from address to the release,
// the ways a swing ends, the start point's record header, and the replay of a live swing.
#include <cmath>

#include "audio/effects.h"
#include "core/error.h"
#include "swing_fixture.h"

namespace swing_test {
namespace {

// What the swing model computes at each sample, taken where it reports the backswing class.
struct WATCH {
  std::vector<f64> position, power;
  std::vector<u16> history_count;
};
WATCH& Watch() {
  static WATCH w;
  return w;
}
void WatchFact(u16 id, i32) {
  if (id != 25) return;
  const MOU_SWING* s = MouGetSwing();
  Watch().position.push_back(s->position);
  Watch().power.push_back(s->power);
  Watch().history_count.push_back(s->history_count);
}

u32 launches = 0, strikes = 0;

class MouseSwingTest : public SwingTest {
 protected:
  void SetUp() override {
    SwingTest::SetUp();
    Watch() = WATCH{};
    MOU_PLAYER_HOOKS hooks{};
    hooks.set_fact = WatchFact;
    MouSetPlayerHooks(&hooks);
    launches = strikes = 0;
    MOU_SHOT_HOOKS shot{};
    shot.add_to_counter = [](u16) { ++launches; };  // once a launch
    MouSetShotHooks(&shot);
    MouSetEffectPlayer([](u32 sfx, i32, i32, i32) {
      if (sfx == SFX_STRIKE_FAIRWAY_WOOD) ++strikes;
      return i32{1};
    });
  }
};

TEST_F(MouseSwingTest, AFullSwingLaunchesOnceAtFullPowerAndEndsAtTheRelease) {
  Script(FullSwing());
  ASSERT_EQ(Swing(), MOU_SWING_DONE);
  const MOU_SWING* s = MouGetSwing();
  EXPECT_EQ(s->phase, MOU_PHASE_DOWNSWING | MOU_PHASE_VALID);
  EXPECT_EQ(s->top, -2000);
  EXPECT_EQ(s->backswing_power, 1.0);
  EXPECT_EQ(s->downswing_speed, 1.0);  // 250 forward: every weighted speed at 256
  EXPECT_EQ(launches, 1u);
  EXPECT_EQ(strikes, 1u);
  EXPECT_EQ(MouHeaderGetF32(MOU_HDR_POWER), 1.0f);  // p + c with c = 0
  EXPECT_EQ(MouGetLaunch()->timing_error, 0);
  EXPECT_FLOAT_EQ(MouHeaderGetF32(MOU_HDR_IMPACT_POWER), 71.0f / 72);  // the 1 Wood, fairway
  EXPECT_EQ(s->armed, 1);
  EXPECT_EQ(s->struck, 1);
  EXPECT_EQ(s->decided, 1);
  EXPECT_EQ(s->timing, MouGetLie()->tc);  // a beginner releases at the ground's timing point
  EXPECT_EQ(MouGetLie()->tc, 0.05);
  EXPECT_EQ(PhyGetBallState()->in_play, 1);
  const i32 left = static_cast<i32>(s->deadline - TimGetTicks());
  EXPECT_GT(left, 0);
  EXPECT_LT(left, static_cast<i32>(MOU_IMPACT_TIMEOUT));
  EXPECT_GT(left, static_cast<i32>(MOU_IMPACT_TIMEOUT) - 30 * 29826);
  // The golfer went through the top frame on the way.
  const std::vector<u32>& painted = Feed().painted;
  EXPECT_NE(std::find(painted.begin(), painted.end(), 50u), painted.end());
}

}  // namespace
}  // namespace swing_test
