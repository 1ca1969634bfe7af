// The mouse swing controller on the headless mouse: whole swings from address to the release,
// the ways a swing ends, the start point's record header, and the replay of a live swing.
#include <cmath>
#include <cstring>

#include "core/playmode.h"
#include "platform/crandom.h"

#include "audio/effects.h"
#include "core/error.h"
#include "swing_fixture.h"

namespace swing_test {
namespace {

// What the swing model computes at each sample, taken where it reports the backswing class.
struct WATCH {
  std::vector<f64> position, power;
  std::vector<u16> history_count, idle_count, button;
  std::vector<u32> resets;
  u32 ball_resets = 0;
};
const i32 kMoved = 0x7654321;
WATCH& Watch() {
  static WATCH w;
  return w;
}
void WatchFact(i32 id, i32) {
  if (id != 25) return;
  const MOU_SWING* s = MouGetSwing();
  Watch().position.push_back(s->position);
  Watch().power.push_back(s->power);
  Watch().history_count.push_back(s->history_count);
  Watch().idle_count.push_back(s->idle_count);
  Watch().button.push_back(s->previous_button);
  // The swing's resets put the ball back at its start: the playback position, marked here.
  BALL_STATE* b = PhyGetBallState();
  if (b->playback[0] != kMoved) ++Watch().ball_resets;
  b->playback[0] = kMoved;
  Watch().resets.push_back(Watch().ball_resets);
}

// No ball in flight and none recorded, as before the first swing.
void NoBall() {
  PhyImpactResetModule();
  PhyShotResetModule();
}

// The samples after the start point of a live swing (the first beyond -200).
WATCH AfterStartPoint(const WATCH& w) {
  WATCH after;
  size_t i = 0;
  while (i < w.position.size() && w.position[i] >= -200) ++i;
  for (++i; i < w.position.size(); ++i) {
    after.position.push_back(w.position[i]);
    after.power.push_back(w.power[i]);
    after.history_count.push_back(w.history_count[i]);
  }
  return after;
}

u32 launches = 0, strikes = 0;

class MouseSwingTest : public SwingTest {
 protected:
  void SetUp() override {
    SwingTest::SetUp();
    Watch() = WATCH{};
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) { p.set_fact = WatchFact; });
    MouSetScreenHooks(nullptr);
    launches = strikes = 0;
    UseShotPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.add_to_counter = [](u16) { ++launches; };  // once a launch
    });
    MouSetShotHooks(nullptr);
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

TEST_F(MouseSwingTest, AShortBackswingNeverStartsAndStillnessResetsOnThe41stSample) {
  std::vector<STEP> steps;
  Add(&steps, 4, {0, 0, true});
  Add(&steps, 3, {-50, 0, true});  // back to -150: not yet the start point
  Script(steps);                   // then a silent mouse until Escape
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  const WATCH& w = Watch();
  const MOU_SWING* s = MouGetSwing();
  EXPECT_EQ(s->started, 0);
  EXPECT_EQ(launches, 0u);
  // 15 frames and more before the top the limit is 0.25 s / 25 ms = 10 samples: the count
  // must exceed 40.
  const auto top = std::max_element(w.idle_count.begin(), w.idle_count.end());
  ASSERT_NE(top, w.idle_count.end());
  EXPECT_EQ(*top, 40);
  const size_t at = static_cast<size_t>(top - w.idle_count.begin()) + 1;
  ASSERT_LT(at, w.idle_count.size());
  EXPECT_EQ(w.idle_count[at], 0);
  EXPECT_EQ(w.resets[at], w.resets[at - 1] + 1);
  EXPECT_EQ(w.position[at - 1], -150);
  EXPECT_EQ(w.position[at], 0);
}

TEST_F(MouseSwingTest, TheCancelButtonEndsTheSwingOnlyAtAddress) {
  std::vector<STEP> steps;
  Add(&steps, 4, {0, 0, false});
  Add(&steps, 1, {0, 0, false, true});
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  EXPECT_LT(Feed().passes, 8u);  // at once, not by the Escape that ends a stalled script
  PltMouseFeedButton(0, false, PltClockMs());
  // Pressed during the backswing it does nothing: the swing goes on to the release.
  NoBall();
  Feed() = FEED{};
  steps = FullSwing();
  for (size_t i = 20; i < steps.size(); ++i) steps[i].cancel = true;
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_DONE);
  EXPECT_EQ(launches, 1u);
}

u16 Recorded() { return 1; }
void EscapeAfterTheStrike() {
  if (MouGetSwing()->struck && !Feed().steps.empty()) Feed().steps.front().escape = true;
}

TEST_F(MouseSwingTest, EscapeCancelsOnlyBeforeTheStrikeAndNotForARecordedPlayer) {
  std::vector<STEP> steps = FullSwing();
  steps[30].escape = true;
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  EXPECT_EQ(launches, 0u);
  EXPECT_FALSE(InpKeyPressed());  // the key was taken
  // After the strike it is read and ignored.
  NoBall();
  Feed() = FEED{};
  Feed().each_pass = EscapeAfterTheStrike;
  Script(FullSwing());
  EXPECT_EQ(Swing(), MOU_SWING_DONE);
  // A recorded player's swing is not cancelled.
  NoBall();
  Feed() = FEED{};
  launches = 0;
  UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) { p.is_recorded = Recorded; });
  MouSetScreenHooks(nullptr);
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_DONE);
  EXPECT_EQ(launches, 1u);
}

TEST_F(MouseSwingTest, TheSwingTestEndsAboutASecondAfterTheBallAndNeverLaunches) {
  Script(FullSwing());
  EXPECT_EQ(Swing(MOU_MODE_SWING_TEST), MOU_SWING_TEST_DONE);
  const MOU_SWING* s = MouGetSwing();
  EXPECT_EQ(s->armed, 1);
  EXPECT_EQ(s->struck, 0);
  EXPECT_EQ(launches, 0u);
  EXPECT_EQ(strikes, 0u);
  const u32 since = TimGetTicks() - (s->deadline - MOU_IMPACT_TIMEOUT);
  EXPECT_GT(since, static_cast<u32>(MOU_IMPACT_TIMEOUT));
  EXPECT_LT(since, static_cast<u32>(MOU_IMPACT_TIMEOUT) + 4 * 29826u);
}

TEST_F(MouseSwingTest, WithoutTheButtonTheGolferSwingsThroughAndMovingBackResets) {
  std::vector<STEP> steps = FullSwing(4, 250);
  steps.resize(48 + 4 + 9);  // through the ball
  for (size_t i = 30; i < steps.size(); ++i) steps[i].held = false;
  Add(&steps, 40, {-50, 0, false});
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);  // ended by Escape: nothing was struck
  const WATCH& w = Watch();
  EXPECT_EQ(launches, 0u);
  EXPECT_EQ(MouGetSwing()->armed, 0);
  // The club passed the ball, then came back behind it: the swing went back to address, and
  // the next sample took the club back from there.
  const size_t past = static_cast<size_t>(std::max_element(w.position.begin(), w.position.end()) -
                                          w.position.begin());
  ASSERT_GT(w.position[past], 0);
  size_t at = past + 1;
  while (at < w.resets.size() && w.resets[at] == w.resets[at - 1]) ++at;
  ASSERT_LT(at, w.resets.size());
  EXPECT_GE(w.position[at - 1], 0);
  EXPECT_EQ(w.position[at], -50);
}

TEST_F(MouseSwingTest, AFullHistoryResetsTheSwing) {
  std::vector<STEP> steps;
  for (int i = 0; i < 1100; ++i) {
    steps.push_back({-3, 0, false});
    steps.push_back({3, 0, false});
  }
  Script(steps);
  Swing();
  const WATCH& w = Watch();
  const auto full = std::find(w.history_count.begin(), w.history_count.end(), 1999);
  ASSERT_NE(full, w.history_count.end());
  const size_t at = static_cast<size_t>(full - w.history_count.begin()) + 1;
  EXPECT_EQ(w.history_count[at], 0);
  EXPECT_EQ(w.resets[at], w.resets[at - 1] + 1);
  EXPECT_EQ(*std::max_element(w.history_count.begin(), w.history_count.end()), 1999);
}

u32& Polls() {
  static u32 polls = 0;
  return polls;
}

TEST_F(MouseSwingTest, TheWaitsAndTheSmallServicesKeepTheirClocks) {
  // The wait polls the sound while ms x 1193 ticks pass.
  Polls() = 0;
  SetPollHook([] { ++Polls(); });
  u32 before = TimGetTicks();
  MouWaitMilliseconds(30);
  EXPECT_GE(TimGetTicks() - before, 30u * 1193);
  EXPECT_LT(TimGetTicks() - before, 40u * 1193);  // the clock moves 1 ms a read
  EXPECT_GE(Polls(), 5u);
  SetPollHook(nullptr);
  // A reset keeps the disc spinning for 120 ms.
  before = PltClockMs();
  MouResetSwing();
  EXPECT_GE(PltClockMs() - before, 120u);
  EXPECT_LT(PltClockMs() - before, 200u);
  // The frame is the position over 32, shifted arithmetically; the time-out compares signed.
  MOU_SWING* s = MouGetSwing();
  const struct { i16 position, frame; } frames[] = {{1600, 50}, {31, 0}, {-1, -1}, {-33, -2}};
  for (const auto& f : frames) {
    s->frame = f.position;
    EXPECT_EQ(MouGetSwingFrame(), f.frame) << f.position;
  }
  s->deadline = TimGetTicks() + 100000;
  EXPECT_EQ(MouImpactTimeoutPassed(), 0);
  s->deadline = TimGetTicks() - 10;
  EXPECT_EQ(MouImpactTimeoutPassed(), 1);
  s->deadline = TimGetTicks() + 0x90000000u;  // far ahead on the wrapping clock: past
  EXPECT_EQ(MouImpactTimeoutPassed(), 1);
}

TEST_F(MouseSwingTest, AMeasuredReportIntervalBecomesTheSwingsInterval) {
  EXPECT_EQ(MouGetSampleInterval(), u32{MOU_DEFAULT_INTERVAL});
  Script(FullSwing());
  Swing();  // its reports measure the mouse's interval
  ASSERT_GT(InpGetReportIntervalCount(), 10u);
  const u32 mean = static_cast<u32>(InpGetReportIntervalSum()) / InpGetReportIntervalCount();
  EXPECT_NE(mean, u32{MOU_DEFAULT_INTERVAL});
  std::vector<STEP> cancel;
  Add(&cancel, 1, {0, 0, false, true});
  Feed() = FEED{};
  Script(cancel);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  EXPECT_EQ(MouGetSampleInterval(), mean);
  EXPECT_DOUBLE_EQ(MouGetSwing()->interval_seconds, mean / 1193046.47);
}

u32& Plots() {
  static u32 plots = 0;
  return plots;
}

TEST_F(MouseSwingTest, ALessonAtItsDemonstrationStepEndsTheSwingAtTheFinish) {
  // Opcode 0: the lesson holds the button up and plots the gauge; the entries left null
  // answer as no lesson does.
  PmdSetLesson(1);
  MOU_LESSON_HOOKS lesson{};
  lesson.opcode = [] { return u16{0}; };
  lesson.plot_gauge = [](u16 downswing, f32) {
    EXPECT_EQ(downswing, 0);
    ++Plots();
  };
  MouSetLessonHooks(&lesson);
  Plots() = 0;
  Script(FullSwing());
  EXPECT_EQ(Swing(), MOU_SWING_ENDED);
  const MOU_SWING* s = MouGetSwing();
  EXPECT_EQ(s->finish_reached, 1);
  EXPECT_EQ(s->phase, MOU_PHASE_DOWNSWING);  // never valid: the button was held up
  EXPECT_EQ(launches, 0u);
  EXPECT_GT(Plots(), 40u);
  PmdSetLesson(0);
  EXPECT_EQ(MouLessonRuns(), 0);
  EXPECT_EQ(MouLessonOpcode(), 0xFFFF);
}

class ShortFilmTest : public MouseSwingTest {
 protected:
  int FilmFrames() const override { return 118; }
};

TEST_F(ShortFilmTest, AFilmOfAnotherLengthIsFatal) {
  const std::string text = FatalText([this] { Swing(); });
  EXPECT_NE(text.find("Swing #0  has 118 frames, but MOUSE assumes there are 119."),
            std::string::npos)
      << text;
}

TEST_F(MouseSwingTest, TheStartPointRecordsTheSwingAndItsReplayIsTheSame) {
  PltResetRand();
  const u16 seed = PltRand();  // the runtime generator's first value
  PltResetRand();
  std::memset(MouHeaderBytes() + MOU_HDR_WIND, 0xAA, MOU_WIND_STATE_SIZE);
  std::vector<STEP> steps = FullSwing();
  for (size_t i = 61; i < steps.size(); ++i) steps[i].held = false;  // released after the ball
  Script(steps);
  ASSERT_EQ(Swing(), MOU_SWING_DONE);
  // Nothing drew the shared generator after it was seeded at the start point.
  const u32 next = MthRandNext();
  MthRandSeed(seed);
  EXPECT_EQ(next, MthRandNext());
  // The header: the start point's angle and position as f32, the interval, the seed, the
  // sensitivity, the wind; the release index is the history count of the release.
  EXPECT_EQ(MouHeaderGetF32(MOU_HDR_ANGLE), static_cast<f32>(std::asin(-1 + 250 / 2000.0)));
  EXPECT_EQ(MouHeaderGetF32(MOU_HDR_POSITION), -250.0f);
  EXPECT_EQ(MouHeaderGetU32(MOU_HDR_INTERVAL), 29826u);
  EXPECT_EQ(MouHeaderGetU16(MOU_HDR_SEED), seed);
  EXPECT_EQ(MouHeaderGetF32(MOU_HDR_SENSITIVITY), 1.0f);
  for (u32 i = 0; i < MOU_WIND_STATE_SIZE; ++i)
    EXPECT_EQ(MouHeaderBytes()[MOU_HDR_WIND + i], 0) << i;
  const WATCH live = AfterStartPoint(Watch());
  ASSERT_FALSE(live.position.empty());
  EXPECT_EQ(live.history_count.front(), 1);  // the history restarts after the start point
  const WATCH& w = Watch();
  size_t released = 0;
  while (released < w.button.size() && (w.button[released] || w.position[released] < 0)) ++released;
  ASSERT_LT(released, w.button.size());
  EXPECT_EQ(MouHeaderGetU16(MOU_HDR_RELEASE), w.history_count[released]);
  const f64 live_timing = MouGetSwing()->timing;

  // The replay, from the history and the header the live swing left (its flight recorded).
  Watch() = WATCH{};
  Feed() = FEED{};
  launches = strikes = 0;
  MouHeaderSetF32(MOU_HDR_IMPACT_POWER, 0.75f);
  static u32 playbacks;  // each restart of the stored flight sets the shot clock
  playbacks = 0;
  PHY_IMPACT_HOOKS clock{};
  clock.set_shot_clock_offset = [](u32) { ++playbacks; };
  PhySetImpactHooks(&clock);
  ASSERT_EQ(Swing(MOU_MODE_REPLAY), MOU_SWING_DONE);
  // Bit for bit up to the release (a pass may take one more sample after it, by the pacing).
  const size_t n = std::min(Watch().position.size(), live.position.size());
  ASSERT_GE(n, static_cast<size_t>(MouHeaderGetU16(MOU_HDR_RELEASE)));
  auto first = [n](const std::vector<f64>& v) {
    return std::vector<f64>(v.begin(), v.begin() + n);
  };
  EXPECT_EQ(first(Watch().position), first(live.position));
  EXPECT_EQ(first(Watch().power), first(live.power));
  EXPECT_EQ(MouGetSwing()->timing, live_timing);
  EXPECT_EQ(launches, 0u);  // the stored flight plays instead
  EXPECT_EQ(playbacks, 1u);
  EXPECT_EQ(strikes, 1u);
}

TEST_F(MouseSwingTest, ADownswingRightAfterTheStartPointReadsOnlyTheHistory) {
  // Back just past -200, then at once forward: the speed window would start before the
  // history's first sample.
  std::vector<STEP> steps;
  Add(&steps, 8, {0, 0, true});
  Add(&steps, 5, {-50, 0, true});
  Add(&steps, 40, {250, 0, true});
  Script(steps);
  Swing();
  const WATCH live = AfterStartPoint(Watch());
  ASSERT_FALSE(live.position.empty());
  EXPECT_EQ(MouGetSwing()->phase & MOU_PHASE_DOWNSWING, MOU_PHASE_DOWNSWING);
  Watch() = WATCH{};
  NoBall();
  Feed() = FEED{};
  Swing(MOU_MODE_REPLAY);
  const size_t n = std::min(Watch().power.size(), live.power.size());
  ASSERT_GT(n, 3u);
  EXPECT_EQ(std::vector<f64>(Watch().power.begin(), Watch().power.begin() + n),
            std::vector<f64>(live.power.begin(), live.power.begin() + n));
}

}  // namespace
}  // namespace swing_test
