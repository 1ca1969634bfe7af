// Handling faults sample by sample, the tip chosen after a swing, the fault histories, the
// lessons' curve fault and measures, and the codes handed to a running lesson.
#include <vector>

#include "core/playmode.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "support.h"
#include "swing/faults.h"
#include "swing/launch.h"
#include "swing_fixture.h"

namespace swing_test {
namespace {

class FaultsTest : public StartupTest {
 protected:
  MOU_FAULTS& F() { return *MouGetFaults(); }
  MOU_SWING& S() { return *MouGetSwing(); }
  // The code of each sample of a run.
  std::vector<u16> Check(const std::vector<SWING_SAMPLE>& samples) {
    std::vector<u16> codes;
    for (const SWING_SAMPLE& sample : samples) codes.push_back(MouCheckSampleFaults(&sample));
    return codes;
  }
  // A live swing that launched and is ready for its tip selection.
  void Launched() {
    F().live_start = 1;
    F().launch_counter = 1;
  }
};

std::vector<SWING_SAMPLE> Repeat(u32 n, SWING_SAMPLE sample) {
  return std::vector<SWING_SAMPLE>(n, sample);
}

// The index of the first sample whose code is not 0 (the run's length when none), and that code.
std::pair<size_t, u16> FirstCode(const std::vector<u16>& codes) {
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i]) return {i, codes[i]};
  return {codes.size(), 0};
}

TEST_F(FaultsTest, ABackswingPulledSidewaysInTheGuidedPhaseIsAFaultOnceItsMotionPasses1200) {
  struct CASE {
    i16 x, y;
    u32 samples;
    size_t first;  // the sample that gives the code (samples: none)
    u16 code;
  };
  const CASE cases[] = {
      {-100, 0, 30, 30, 0},                       // straight back: no fault however far
      {-100, -100, 30, 30, 0},                    // 45 degrees
      {-50, 100, 30, 10, MOU_FAULT_PULLED_SIDE},  // 63 degrees: 111.8 a sample, past 1200 at 11
      {0, 100, 30, 12, MOU_FAULT_PULLED_SIDE},    // 90 degrees, 1200 at 12 is not beyond it
      {50, 60, 30, 15, MOU_FAULT_PULLED_BACK},    // 130 degrees: 78.1 a sample
      {100, 0, 30, 12, MOU_FAULT_PULLED_BACK},    // straight forward
  };
  for (const CASE& c : cases) {
    MouFaultsResetModule();
    EXPECT_EQ(FirstCode(Check(Repeat(c.samples, {c.x, c.y, 1}))), std::make_pair(c.first, c.code))
        << c.x << "," << c.y;
  }
  // In the downswing, and after the guided phase, the pull is no fault.
  MouFaultsResetModule();
  S().phase = MOU_PHASE_DOWNSWING;
  EXPECT_EQ(FirstCode(Check(Repeat(30, {0, 100, 1}))).second, 0);
  S().phase = 0;
  MouFaultsResetModule();
  F().guided = 0;
  EXPECT_EQ(FirstCode(Check(Repeat(30, {0, 100, 1}))).second, 0);
}

TEST_F(FaultsTest, TheFourthNewPressSinceTheLaunchIsAFaultOnce) {
  // Press and release, with a little motion so the mouse is never still.
  std::vector<SWING_SAMPLE> presses;
  for (int i = 0; i < 7; ++i) {
    presses.push_back({-5, 0, 1});
    presses.push_back({-5, 0, 0});
  }
  std::vector<u16> codes = Check(presses);
  std::vector<u16> expected(14, 0);
  expected[6] = MOU_FAULT_REPRESS_MANY;
  EXPECT_EQ(codes, expected);
  // The launch starts the count again.
  MouFaultsLaunch(100, 0, 0, 0.5, 1.0);
  EXPECT_EQ(Check(presses), expected);
  // Outside the guided phase presses are no fault.
  MouFaultsResetModule();
  F().guided = 0;
  EXPECT_EQ(Check(presses), std::vector<u16>(14, 0));
}

TEST_F(FaultsTest, ANewPressRightAfterADeepBackswingIsGivenEveryThirdTime) {
  S().deeper_600 = 1;
  std::vector<SWING_SAMPLE> presses;
  for (int i = 0; i < 6; ++i) {
    presses.push_back({-5, 0, 1});
    presses.push_back({-5, 0, 0});
  }
  std::vector<u16> codes;
  for (size_t i = 0; i < presses.size(); i += 2)
    codes.push_back(Check({presses[i], presses[i + 1]})[0]);
  // The countdown runs 2, 1, 0 between them; the fourth press is the press fault instead.
  EXPECT_EQ(codes, (std::vector<u16>{7, 0, 0, MOU_FAULT_REPRESS_MANY, 7, 0}));
  // A mouse held still for more than 10 samples before the press: no tip.
  MouFaultsResetModule();
  Check(Repeat(11, {0, 0, 0}));
  EXPECT_EQ(Check({{0, 0, 1}})[0], 0);
}

TEST_F(FaultsTest, FaultRecurrenceLevelsCountTheLast4And15And64Swings) {
  struct CASE {
    u64 before;
    u16 level;
  };
  const CASE cases[] = {
      {0x0, 0},
      {0xE, 3},              // this swing and the three before
      {0xC, 0},              // three of the last four
      {0x7F0, 0},            // 8 of the last 15 with this one
      {0xFF0, 2},            // 9 of them
      {0xFFFFF00000ull, 1},  // 21 of the last 64, beyond the 15
      {0x7FFFF00000ull, 0},  // 20 of them
      {0x8000000000000000ull, 0},
      {0xFFFFFFFFFFFFFFFEull, 3},
  };
  for (const CASE& c : cases) {
    u64 h = c.before;
    EXPECT_EQ(MouFaultRecurrence(&h), c.level) << std::hex << c.before;
    EXPECT_EQ(h, c.before | 1);
  }
}

TEST_F(FaultsTest, TheSwingTipIsTheFaultThatRecursMostTheEarlierOnATie) {
  F().guided = 0;
  struct CASE {
    const char* name;
    i16 fade, slice;
    i16 launch_speed;
    u64 history[MOU_TIP_COUNT];  // before the selection shifts them
    u16 tip;
  };
  const u64 all4 = 0x7, level2 = 0x1FF0, level1 = 0xFFFFF00000ull;
  const CASE cases[] = {
      {"no curve, decelerating", 5, 4, -5, {all4, all4, all4, all4, all4, all4, all4}, 0},
      {"a strong fade not recurring", 60, 0, 100, {}, 0},
      {"a strong fade recurring", 60, 0, 100, {0, 0, all4}, 12},
      {"the mild fade when the strong one is not chosen", 60, 0, 100, {all4}, 10},
      {"a mild fade", 20, 0, 100, {all4, 0, all4}, 10},
      {"a strong draw", -60, 0, 100, {0, all4, 0, all4}, 13},
      {"a mild draw", -20, 0, 100, {0, all4, 0, all4}, 11},
      {"a slice", 0, 20, 100, {0, 0, 0, 0, all4}, 14},
      {"a hook", 0, -20, 100, {0, 0, 0, 0, 0, all4}, 15},
      {"level 3 beats level 2", 60, 0, -5, {0, 0, level2, 0, 0, 0, all4}, 16},
      {"level 2 beats level 1", 60, 0, -5, {0, 0, level1, 0, 0, 0, level2}, 16},
      {"a tie keeps the earlier", 60, 20, 100, {0, 0, level2, 0, level2}, 12},
      {"decelerating into the ball", 20, 0, -1, {0, 0, 0, 0, 0, 0, all4}, 16},
  };
  for (const CASE& c : cases) {
    MOU_FAULTS keep = F();
    std::copy(c.history, c.history + MOU_TIP_COUNT, keep.history);
    keep.fade500 = c.fade;
    keep.slice500 = c.slice;
    keep.launch_speed = c.launch_speed;
    F() = keep;
    S().largest_speed = 150;
    S().follow_max = 1000;
    S().top_distance = 1000;
    Launched();
    EXPECT_EQ(MouChooseSwingTip(0), c.tip) << c.name;
    // Every history moved on by one swing; a candidate's also holds this swing.
    for (u32 i = 0; i < MOU_TIP_COUNT; ++i) EXPECT_EQ(F().history[i] >> 1, c.history[i]) << c.name;
  }
  // The strong fade of level 0 is not chosen, and the mild fade is tested and recorded.
  F().history[0] = F().history[2] = 0;
  F().fade500 = 60;
  F().launch_speed = 100;
  Launched();
  EXPECT_EQ(MouChooseSwingTip(0), 0);
  EXPECT_EQ(F().history[0], 1u);
  EXPECT_EQ(F().history[2], 1u);
}

TEST_F(FaultsTest, TheOtherSwingTipsByTheirMeasures) {
  F().guided = 0;
  struct CASE {
    const char* name;
    void (*set)(MOU_SWING* s, MOU_FAULTS* f);
    u16 tip;
  };
  const CASE cases[] = {
      {"fast flag samples", [](MOU_SWING* s, MOU_FAULTS*) { s->slow_count = 9; }, 16},
      {"slowed from a fast downswing",
       [](MOU_SWING* s, MOU_FAULTS* f) {
         s->largest_speed = 240;
         f->launch_speed = 159;
       },
       16},
      {"a fast downswing kept",
       [](MOU_SWING* s, MOU_FAULTS* f) {
         s->largest_speed = 240;
         f->launch_speed = 160;
       },
       0},
      {"backswing excess", [](MOU_SWING* s, MOU_FAULTS*) { s->back_excess = 501; }, 17},
      {"downswing excess", [](MOU_SWING* s, MOU_FAULTS*) { s->down_excess = 1001; }, 18},
      {"late backswing release",
       [](MOU_SWING* s, MOU_FAULTS*) {
         s->deeper_600 = 1;
         s->release_point = 3;
       },
       19},
      {"short follow-through", [](MOU_SWING* s, MOU_FAULTS*) { s->follow_max = 499; }, 20},
  };
  for (const CASE& c : cases) {
    MouFaultsResetModule();
    F().guided = 0;
    // Curved just enough to have tips; every fault has recurred in the three swings before.
    F().fade500 = 10;
    F().launch_speed = 100;
    for (u64& h : F().history) h = 0x7;
    MouGetSwing()->largest_speed = 150;
    MouGetSwing()->follow_max = 500;
    MouGetSwing()->top_distance = 1000;
    MouGetSwing()->slow_count = 0;
    c.set(MouGetSwing(), &F());
    Launched();
    EXPECT_EQ(MouChooseSwingTip(0), c.tip) << c.name;
    *MouGetSwing() = MOU_SWING{};
  }
}

TEST_F(FaultsTest, OneSelectionPerLaunchedLiveSwingAndAGoodShotWaitsForTheForcedCall) {
  F().fade500 = 60;
  F().history[2] = 0x7;
  F().guided = 0;
  EXPECT_EQ(MouChooseSwingTip(0), 0);  // no live start
  F().live_start = 1;
  EXPECT_EQ(MouChooseSwingTip(0), 0);  // not launched
  EXPECT_EQ(F().history[2], 0x7u);
  Launched();
  F().good_shot = 1;
  EXPECT_EQ(MouChooseSwingTip(0), 0);  // a good shot waits for the shot's end
  EXPECT_EQ(MouChooseSwingTip(1), 12);
  EXPECT_EQ(MouChooseSwingTip(1), 0);  // once
  EXPECT_EQ(F().history[2], 0xFu);
}

TEST_F(FaultsTest, TheSelectionRunsAtTheFortiethSampleAfterTheLaunchAndThenNoMore) {
  F().guided = 0;
  F().fade500 = 60;
  F().history[2] = 0x7;
  MouFaultsLaunch(100, 0, 0.12, 0.5, 1.0);
  F().live_start = 1;
  EXPECT_EQ(Check(Repeat(38, {-5, 0, 1})), std::vector<u16>(38, 0));
  EXPECT_EQ(F().history[2], 0x7u);
  EXPECT_EQ(Check(Repeat(2, {-5, 0, 1})), std::vector<u16>(2, 0));
  EXPECT_EQ(F().launch_counter, 41);
  EXPECT_EQ(F().history[2], 0xFu);  // once, at the 39th sample (the counter's 40th)
  // The later occasions find it done: the end of the swing, a reset, Escape, the shot's end.
  EXPECT_EQ(MouChooseSwingTip(0), 0);
  EXPECT_EQ(MouChooseSwingTip(1), 0);
  EXPECT_EQ(F().history[2], 0xFu);
}

TEST_F(FaultsTest, GuidedTips) {
  // The fifth and tenth good shots without a deep enough backswing.
  std::vector<u16> codes;
  for (int shot = 0; shot < 10; ++shot) {
    Launched();
    F().good_shot = 1;
    codes.push_back(MouChooseSwingTip(1));
  }
  EXPECT_EQ(codes, (std::vector<u16>{0, 0, 0, 0, MOU_TIP_DEEPER, 0, 0, 0, 0, MOU_TIP_DEEPER}));
  EXPECT_EQ(F().guided, 0);  // the guided phase is over
  EXPECT_EQ(MouFaultsGuidedPhase(), 0);

  // A swing past 600 by the fifth shot: no tip 6 then; past 1000 by the tenth: none then.
  MouFaultsResetModule();
  codes.clear();
  for (int shot = 0; shot < 10; ++shot) {
    S().deeper_600 = shot == 2;
    S().deeper_1000 = shot == 7;
    F().still = 20;  // no quick repress
    Launched();
    F().good_shot = 1;
    codes.push_back(MouChooseSwingTip(1));
  }
  EXPECT_EQ(codes, std::vector<u16>(10, 0));

  // Deep swings (no good shot): every third, then every sixth, ninth: tip 8, or 9 when the
  // backswing was released late.
  MouFaultsResetModule();
  codes.clear();
  S().deeper_600 = 1;
  for (int swing = 0; swing < 18; ++swing) {
    S().release_point = swing >= 9 ? 4 : 2;
    F().still = 20;
    Launched();
    codes.push_back(MouChooseSwingTip(0));
  }
  std::vector<u16> expected(18, 0);
  expected[2] = MOU_TIP_RELEASE_EARLY;
  expected[8] = MOU_TIP_RELEASE_EARLY;
  expected[17] = MOU_TIP_RELEASE_LATE;
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(F().period, 12);
}

TEST_F(FaultsTest, TheLastSwingFaultInOrder) {
  struct CASE {
    i16 fade, slice;
    u16 fault;
  };
  const CASE cases[] = {
      {5, 4, 0},    {60, 0, 12}, {20, -5, 10},  {-60, 0, 13}, {-20, 5, 11}, {0, 20, 14},
      {0, -20, 15}, {10, 5, 14}, {-10, -5, 15}, {-8, -2, 0},  {51, 30, 12}, {9, 20, 14},
  };
  for (const CASE& c : cases) {
    F().fade500 = c.fade;
    F().slice500 = c.slice;
    EXPECT_EQ(MouLastSwingFault(), c.fault) << c.fade << "," << c.slice;
  }
}

TEST_F(FaultsTest, TheLaunchKeepsTheMeasuresTheLessonsRead) {
  MouFaultsLaunch(-12, 0.0219, -0.1031, 0.75, 1.125);
  EXPECT_EQ(F().slice500, 10);  // 10.95 truncated
  EXPECT_EQ(F().fade500, -51);
  EXPECT_EQ(F().launch_speed, -12);
  EXPECT_EQ(F().launch_counter, 1);
  S().overswing_sum = 0.625;
  EXPECT_EQ(MouGetSwingMeasure(1), 0.75f);
  EXPECT_EQ(MouGetSwingMeasure(2), 1.125f);
  EXPECT_EQ(MouGetSwingMeasure(3), 0.625f);
  EXPECT_EQ(MouGetSwingMeasure(-1), 0.625f);
  EXPECT_EQ(MouGetSwingMeasure(0), static_cast<f32>(MouGetLaunch()->timing_error));
}

TEST_F(FaultsTest, WithALessonRunningEveryCodeReachesTheLesson) {
  // A player's closing try is current: the lesson keeps the tip it is given.
  static const LESSON_SCRIPT_ROW try_row = {0, LES_OP_TRY, 1, 1, 0, "TRY"};
  LesSetCurrentRow(&try_row);
  EXPECT_EQ(MouGiveFeedback(3), 3);
  EXPECT_EQ(LesGetFeedbackState()->tip, 0);  // no lesson: nobody told
  PmdSetLesson(1);
  // A fault from the sample checks and a tip from the selection.
  const SWING_SAMPLE pulled = {0, 100, 1};
  u16 fault = 0;
  for (int i = 0; i < 13 && !fault; ++i) fault = MouCheckSampleFaults(&pulled);
  ASSERT_EQ(fault, MOU_FAULT_PULLED_SIDE);
  MouGiveFeedback(fault);
  EXPECT_EQ(LesGetFeedbackState()->tip, MOU_FAULT_PULLED_SIDE);
  F().guided = 0;
  F().fade500 = 60;
  F().history[2] = 0x7;
  Launched();
  EXPECT_EQ(MouChooseSwingTip(0), 12);
  EXPECT_EQ(LesGetFeedbackState()->tip, 12);
}

// Whole swings on the headless mouse.
class SwingFaultsTest : public SwingTest {
 protected:
  void SetUp() override {
    SwingTest::SetUp();
    Positions().clear();
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.set_fact = [](i32 id, i32) {
        if (id == 25) Positions().push_back(MouGetSwing()->position);
      };
    });
    MouSetScreenHooks(nullptr);
  }
  static std::vector<f64>& Positions() {
    static std::vector<f64> positions;
    return positions;
  }
  // How often the club went back to address in the middle of the backswing.
  static u32 Restarts() {
    u32 n = 0;
    for (size_t i = 1; i < Positions().size(); ++i)
      if (Positions()[i - 1] < -300 && Positions()[i] > Positions()[i - 1] + 200) ++n;
    return n;
  }
};

TEST_F(SwingFaultsTest, ASidewaysPullInTheGuidedPhaseRestartsTheSwingOutsideLessons) {
  struct CASE {
    i16 guided;
    i16 dy;
    u32 restarts;
  };
  // 67 a sample at 63 degrees: beyond 1200 at the 18th sample.
  const CASE cases[] = {{-10, 60, 1}, {-10, 0, 0}, {0, 60, 0}};
  for (const CASE& c : cases) {
    MouFaultsResetModule();
    MouGetFaults()->guided = c.guided;
    Positions().clear();
    std::vector<STEP> steps;
    Add(&steps, 8, {0, 0, true});
    Add(&steps, 30, {-30, c.dy, true});
    steps.push_back({0, 0, true, false, true});  // then Escape
    Script(steps);
    Feed().passes = 0;
    Swing();
    EXPECT_EQ(Restarts(), c.restarts) << c.guided << " " << c.dy;
  }
}

TEST_F(SwingFaultsTest, OneTipSelectionPerLiveSwingAndNoneInAReplay) {
  for (i16 guided : {-10, 0}) {
    SCOPED_TRACE(guided);
    MouFaultsResetModule();
    MouGetFaults()->guided = guided;
    for (u64& h : MouGetFaults()->history) h = 1;
    Script(FullSwing());
    ASSERT_EQ(Swing(), MOU_SWING_DONE);
    MouChooseSwingTip(1);  // the shot's end
    MouChooseSwingTip(1);
    MouChooseSwingTip(0);
    for (const u64 h : MouGetFaults()->history) EXPECT_EQ(h >> 1, 1u);
    for (u64& h : MouGetFaults()->history) h = 1;
    Feed() = FEED{};
    Swing(MOU_MODE_REPLAY);
    MouChooseSwingTip(1);
    for (const u64 h : MouGetFaults()->history) EXPECT_EQ(h, 1u);
  }
}

}  // namespace
}  // namespace swing_test
