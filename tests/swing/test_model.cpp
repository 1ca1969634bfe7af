// The swing model sample by sample: the linkage look-ups, the two speed limits, the finish,
// the power rules, the backswing class, the overswing wobble and the meter's downswing branch;
// and the power meter drawn on the screen.
#include <cmath>

#include "audio/dsound.h"
#include "audio/effects.h"
#include "audio/voices.h"
#include "core/options.h"
#include "gfx/draw.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "swing_fixture.h"
#include "tools/kit/sound/sound.h"

namespace swing_test {
namespace {

i32& LastClass() {
  static i32 value = 99;
  return value;
}
void KeepClass(i32 id, i32 value) {
  if (id == 25) LastClass() = value;
}

// The model on its own: the test linkage, the 1 Wood, a 25 ms interval, at address.
class SwingModelTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    MouLieAndSlope(0);
    s_ = MouGetSwing();
    s_->linkage = TestLinkage();
    s_->animation_tempo = 50;
    s_->backswing_tempo = 50;
    s_->interval_seconds = MOU_DEFAULT_INTERVAL / 1193046.47;
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) { p.set_fact = KeepClass; });
    MouSetScreenHooks(nullptr);
    LastClass() = 99;
  }
  // At the top of a full backswing, the downswing just started.
  void AtTheTop() {
    s_->position = -2000;
    s_->angle = 0;
    s_->top = -2000;
    s_->frame = 1600;
    s_->backswing_power = s_->capped_power = 1.0;
    s_->phase = MOU_PHASE_DOWNSWING | MOU_PHASE_VALID;
  }
  MOU_SWING* s_ = nullptr;
};

TEST_F(SwingModelTest, LinkageLookUpsInterpolateInSixteenBits) {
  const SWING_LINKAGE_ROW rows[SWG_LINKAGE_ROWS] = {
      {0, 0, 2176, 2176},       {100, 50, 2100, 2300},   {300, 200, 2000, 2500},
      {600, 400, 1900, 2700},   {1000, 700, 1800, 2900}, {1500, 1000, 1700, 3100},
      {2100, 1300, 1650, 3400}, {3200, 1600, 1600, 3776}};
  struct CASE {
    i16 (*lookup)(const SWING_LINKAGE_ROW[], i16);
    i16 value, frame;
  } cases[] = {
      {MouFrameFromMeter, 0, 0},
      {MouFrameFromMeter, 100, 50},
      {MouFrameFromMeter, 200, 125},
      {MouFrameFromMeter, 3200, 1600},
      {MouFrameFromMeter, 3300, 1627},  // beyond the last row: the last pair extended
      {MouDownswingStartFrame, 1000, 1700},
      {MouDownswingStartFrame, 850, 1750},
      {MouDownswingStartFrame, 800, 1767},  // -33.3 toward zero
      {MouFinishFrame, 850, 3000},
      {MouFinishFrame, 1600, 3776},
  };
  for (const CASE& c : cases) EXPECT_EQ(c.lookup(rows, c.value), c.frame) << c.value;
}

TEST_F(SwingModelTest, AFastPullIsHeldToTheTemposLimitsAndTheCutIsCounted) {
  // Half way back the backswing may reach -2000 (1 + sin(theta + step)) in one sample.
  s_->position = -1000;
  s_->angle = std::asin(-0.5);
  MouClubKinematics(-256, 0);
  EXPECT_DOUBLE_EQ(s_->position, -1077.4700655720728);
  EXPECT_EQ(s_->back_excess, 178);
  EXPECT_EQ(s_->down_excess, 0);
  // A slower pull is not cut.
  MouClubKinematics(-60, 0);
  EXPECT_DOUBLE_EQ(s_->position, -1137.4700655720728);
  EXPECT_EQ(s_->back_excess, 178);
  // From the top: the first downswing sample still has the backswing's angle, the second is
  // held to -sin(theta + step) x D.
  AtTheTop();
  s_->back_excess = 0;
  MouClubKinematics(256, 1);
  EXPECT_DOUBLE_EQ(s_->position, -1744);
  EXPECT_EQ(s_->down_excess, 0);
  EXPECT_EQ(s_->top_distance, 2000);
  EXPECT_EQ(s_->start_frame, 1600);
  EXPECT_EQ(s_->finish_frame, 3776);
  MouClubKinematics(256, 1);
  EXPECT_DOUBLE_EQ(s_->position, -1611.0435509807353);
  EXPECT_EQ(s_->down_excess, 123);
  EXPECT_EQ(s_->back_excess, 0);
}

TEST_F(SwingModelTest, TheFinishIsReachedWhenTheFollowThroughPassesOneOver105) {
  const i16 speeds[] = {0, 10};
  for (i16 speed : speeds) {
    AtTheTop();
    s_->top_distance = 2000;
    s_->finish_frame = 3776;
    s_->rate_after = 2.356194525;
    s_->position = 1900;
    s_->angle = std::asin(0.95) + 3.1415927;
    s_->finish_reached = 0;
    MouClubKinematics(speed, 1);
    EXPECT_EQ(s_->position, 1900 + speed);
    EXPECT_EQ(s_->finish_reached, 1.05 * (1900 + speed) > 2000 ? 1 : 0) << speed;
  }
}

TEST_F(SwingModelTest, TheDownswingSpeedCorrectsTheBackswingPower) {
  struct CASE {
    f64 p;
    i16 speed;  // the last four samples of the history
    f64 s, power;
  } cases[] = {
      {1.0, 240, 1.0, 1.0},                       // S = 1: no correction
      {0.8, 240, 1.0, 0.82},                      // c above 0: a tenth of it
      {1.0, 207, 0.8984375, 0.9935266353831341},  // between -0.2 and 0: 0.2 c sqrt|c|
      {1.0, 116, 0.5, 0.8232233047033631},        // below -0.2: c |c| sqrt|c|
      {0.015, 0, 0.0, 0.029265153077165044},      // p + c below 0.02: c + (p + c)
  };
  for (const CASE& c : cases) {
    s_->position = -1000;
    s_->angle = std::asin(-0.5);
    s_->top = -2000;
    s_->backswing_power = c.p;
    s_->capped_power = std::min(c.p, 1.0);
    s_->history_count = 4;
    std::fill_n(s_->history, 4, c.speed);
    MouClubKinematics(0, 0);
    EXPECT_EQ(s_->downswing_speed, c.s) << c.p << " " << c.speed;
    EXPECT_DOUBLE_EQ(s_->power, c.power) << c.p << " " << c.speed;
  }
}

TEST_F(SwingModelTest, TheBackswingClassFollowsTheSevenBands) {
  const struct {
    f64 p;
    i32 band;
  } cases[] = {{0.29, -3}, {0.3, -2}, {0.59, -2}, {0.6, -1},  {0.94, -1}, {0.95, 0}, {1.07, 0},
               {1.08, 1},  {1.17, 1}, {1.18, 2},  {1.243, 2}, {1.244, 3}, {1.25, 3}};
  for (const auto& c : cases) {
    s_->position = -1000;
    s_->angle = std::asin(-0.5);
    s_->top = -2000;
    s_->backswing_power = c.p;
    MouClubKinematics(0, 0);
    EXPECT_EQ(LastClass(), c.band) << c.p;
  }
}

TEST_F(SwingModelTest, FarBeyondTheTopTheGolferSagsBackAndReturns) {
  s_->position = -4000;
  s_->top = -4000;
  s_->angle = 1.57079635;
  std::vector<i16> frames;
  for (int i = 0; i < 60; ++i) frames.push_back(static_cast<i16>(MouClubKinematics(0, 0) >> 5));
  EXPECT_NEAR(s_->position, -4000, 1e-6);
  // The sag w grows with the overswing sum to its limit of 10 frames: then the counter runs
  // 1..11 and back, the golfer 10 x counter / 12 frames short of the top, again and again.
  const std::vector<i16> cycle = {50, 49, 48, 47, 46, 45, 45, 44, 43, 42, 41,
                                  41, 42, 43, 44, 45, 45, 46, 47, 48, 49, 50};
  EXPECT_NE(std::search(frames.begin() + 12, frames.end(), cycle.begin(), cycle.end()),
            frames.end());
  EXPECT_EQ(*std::min_element(frames.begin(), frames.end()), 41);
}

TEST_F(SwingModelTest, TheDownswingMeterScalesByTheEaseRatioDownToMinusHalf) {
  s_->ease_ratio = 0.5;
  EXPECT_DOUBLE_EQ(MouMeterPercent(1.0, 1), MouMeterCurveLong(0.5));
  EXPECT_DOUBLE_EQ(MouMeterPercent(-0.4, 1), -40);
  EXPECT_DOUBLE_EQ(MouMeterPercent(-3.0, 1), -100);  // held at -0.5
  // The backswing keeps the ratio of its easing.
  MouMeterPercent(0.5, 0);
  EXPECT_DOUBLE_EQ(s_->ease_ratio, (1 - std::cos(0.5 * 3.1415927 / 2)) / 0.5);
}

// The effect a voice plays, -1 when none does.
i32 PlayingEffect() {
  for (u32 v = 0; v < VOICE_COUNT; ++v)
    if (dsound_voice(v)->state == DS_PLAYING) return voice_get(v)->effect;
  return -1;
}

class SwishTest : public SwingTest {};

TEST_F(SwishTest, TheSwishFollowsPowerTimesTheClubsWeight) {
  std::vector<DEMO_BANK_ENTRY> tones;
  for (u32 sfx = SFX_SWISH_WOOD_1; sfx <= SFX_SWISH_IRON_4; ++sfx) {
    std::vector<i16> pcm(8 * 400, 4000);
    tones.push_back({sfx, 22050, DemoAdpcmEncode(pcm.data(), static_cast<u32>(pcm.size()))});
  }
  testing::internal::CaptureStdout();
  ASSERT_EQ(StartSound(tones), 1);
  testing::internal::GetCapturedStdout();
  struct CASE {
    u8 club;
    f64 power;
    i32 sfx;
  } cases[] = {
      {CLB_1W, 0.95, SFX_SWISH_WOOD_1},
      {CLB_1W, 0.85, SFX_SWISH_WOOD_2},
      {CLB_3W, 0.7, SFX_SWISH_WOOD_3},
      {CLB_1W, 0.5, SFX_SWISH_WOOD_4},
      {CLB_7W, 0.35, SFX_SWISH_WOOD_5},
      {CLB_1W, 0.2, -1},  // 100 x 0.2 x 1.0 is not above 20
      {CLB_7I, 1.2, SFX_SWISH_IRON_1},
      {CLB_7I, 0.8, SFX_SWISH_IRON_2},  // weight 0.63
      {CLB_7I, 0.5, SFX_SWISH_IRON_3},
      {CLB_7I, 0.1, SFX_SWISH_IRON_4},
      {CLB_7I, 0.05, -1},
      {CLB_PUTT, 1.0, -1},
  };
  MOU_SWING* s = MouGetSwing();
  for (const CASE& c : cases) {
    static u8 club;
    club = c.club;
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) { p.club = [] { return club; }; });
    MouSetScreenHooks(nullptr);
    MouLieAndSlope(0);
    voice_stop_all();
    // One live sample in the downswing, the club just past half the way to the ball.
    *s = MOU_SWING{};
    s->mode = MOU_MODE_LIVE;
    s->interval_ticks = MOU_DEFAULT_INTERVAL;
    s->interval_seconds = MOU_DEFAULT_INTERVAL / 1193046.47;
    s->sensitivity = 1;
    s->linkage = TestLinkage();
    s->animation_tempo = s->backswing_tempo = 50;
    s->phase = MOU_PHASE_DOWNSWING | MOU_PHASE_VALID;
    s->top = -2000;
    s->top_distance = 2000;
    s->backswing_power = s->capped_power = 1.0;
    s->half_top = -1000;
    s->position = -400;
    s->angle = std::asin(-0.2) + 3.1415927;
    s->power = c.power;
    s->side_count = 1;
    PltMouseFeedMotion(10, 0, PltClockMs());
    PltClockAdvance(10);
    PltMouseCloseReports(PltClockMs());
    MouSwingStep();
    EXPECT_EQ(s->history_count, 1);
    EXPECT_EQ(s->swished, c.club == CLB_PUTT ? 0 : 1);
    EXPECT_EQ(PlayingEffect(), c.sfx) << int(c.club) << " " << c.power;
  }
}

}  // namespace
}  // namespace swing_test
