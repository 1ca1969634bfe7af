// The lesson's swing meters and the professional's feedback on their own: the gauge columns and
// the curve classes, the first section's samples and deadline, the choice of a remark, the
// analyses of each column family on fixture shots, and the swing controller's tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/maths.h"
#include "course/course.h"
#include "game/player.h"
#include "game/profile.h"
#include "platform/clock.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "screens/lessons/swingmeters.h"
#include "support.h"
#include "swing/faults.h"
#include "swing/shot.h"

namespace {
// Drives the swing and feedback calls directly, under a virtual clock the tests move themselves,
// and reads the results back from module state. Gauge values, samples or a fixture shot go in; an
// analysis or a tip then marks remarks, and a choice turns at most one mark into the pending
// remark and shuts a time gate. Marks are therefore read before a choice that may speak, because
// such a choice clears them. The state outlives a single call, so table tests reset the modules
// before each case, and a test that wants a second remark must first move the clock past the gate.
const LESSON_SCRIPT_ROW TRY_INTRO_ROW = {0, LES_OP_TRY_INTRO, 1, 1, 0, "TRY0"};
const LESSON_SCRIPT_ROW TRY_ROW = {0, LES_OP_TRY, 1, 1, 0, "TRY"};
const LESSON_SCRIPT_ROW DEMO_ROW = {0, LES_OP_DEMO, 0, 0, 1, "DEMO"};
const i32 M = 65536;  // a metre, 16.16
const u32 TICKS_PER_MS = 1193;

class LessonFeedbackTest : public StartupTest {
 protected:
  // The order matters: the clock is set before the tick clock starts, so tick 0 falls at 10000 ms
  // and the wrap tests can place themselves by adding to 10000. The fixed seed makes the drawn
  // remarks repeatable. A player has to be selected before UseSide, which writes to the selected
  // player's attributes.
  void SetUp() override {
    StartupTest::SetUp();
    PltClockSetVirtual(10000, 0);
    TimStartClock();
    LesSeedFeedbackRandom(1996);
    PLAYER_SLOT player{};
    player.in_use = 1;
    u16 slot = 0;
    ASSERT_EQ(PlrAddSlot(&player, &slot), 0);
    ASSERT_EQ(PlrSelect(slot, 0), 0);
    UseSide(1);
  }
  static void UseSide(u16 side) { PlrSetAttribute(6, side); }
  // Takes the first section that maps to the column, since a column is a property of a section and
  // cannot be set by itself. FAIL leaves only this helper, so the test itself runs on after a
  // column without a section.
  static void UseColumn(u8 column) {
    for (u16 s = 0; s < LES_SECTIONS; ++s)
      if (LesSectionColumn(s) == column) return LesSetSection(s);
    FAIL() << "no section of column " << int{column};
  }
  // The name must be in the feedback table. A miss is recorded as a failure without stopping the
  // test, and Row uses the index at once.
  static i16 Entry(const char* name) {
    const i16 e = LesFindFeedbackEntry(name);
    EXPECT_GE(e, 0) << name;
    return e;
  }
  static const LESSON_FEEDBACK_ROW& Row(const char* name) {
    return *LesGetFeedbackRow(Entry(name));
  }
  static void Mark(std::initializer_list<const char*> names) {
    for (const char* n : names) LesMarkFeedback(n);
  }
  // Walks the whole table instead of asking for expected names, so a comparison with it also
  // catches marks that should not be there.
  static std::set<std::string> Marked() {
    std::set<std::string> names;
    for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i)
      if (LesGetFeedbackRow(i)->mark) names.insert(LesGetFeedbackRow(i)->name);
    return names;
  }
  // A negative pending index means that no remark was chosen; it comes back as an empty string so
  // that tests can compare names only.
  static std::string Pending() {
    const i16 p = LesGetFeedbackState()->pending;
    return p < 0 ? "" : LesGetFeedbackRow(static_cast<u16>(p))->name;
  }
  // Past the time gate of the last remark.
  static void PastGate() { PltClockAdvance(1600); }
  // A shot along z towards the pin at the origin: started that far from it, resting at rest_z
  // (negative short of it), with the rest's lie.
  static void Shot(f64 start_m, f64 rest_m, u16 lie = 0x0400) {
    const i32 pin[3] = {0, 0, 0};
    CrsSetPinPosition(pin);
    const i32 start[3] = {0, 0, static_cast<i32>(-start_m * M)};
    const i32 rest[3] = {0, 0, static_cast<i32>(rest_m * M)};
    PlrSetBallPosition(start);
    PhySetRestLie(&lie);
    LesKeepShot(rest);
  }
};

using Names = std::set<std::string>;

// The scale has two slopes around column 240: 204 columns per unit to the right and 52 to the
// left, so 0.5 gives 240 + 102 = 342 and -0.5 gives 240 - 26 = 214. Picture side 0 mirrors a
// column as 632 minus it, which swaps the end columns 188 and 444.
TEST_F(LessonFeedbackTest, TheGaugeColumnOfAValueAndWhereItShowsForEachPictureSide) {
  const struct {
    f32 value;
    i16 column;
  } cases[] = {{0.0f, 240}, {1.0f, 444}, {-1.0f, 188}, {0.5f, 342}, {-0.5f, 214}, {1.3f, 505}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LesGaugeColumn(c.value), c.column);
    for (u16 side : {1, 0}) {
      UseSide(side);
      LesPlotSwingGaugePeak(1, c.value);
      EXPECT_EQ(LesPlayerMarkerX(), side ? c.column : 632 - c.column);
      LesPlotSwingGauge(1, c.value);
      // The demo's marker is held to 188..444, while the player's marker above may overshoot: 1.3
      // gives 505 for the player but 444 here. The clamp comes before the mirroring.
      const i16 kept = std::clamp<i16>(c.column, 188, 444);
      EXPECT_EQ(LesDemoMarkerX(), side ? kept : 632 - kept);
    }
  }
}

// A sideways movement of 13 gives class 1 or 2, and a small one such as -4 gives 0. Reversing the
// forward direction, the sideways sign or the picture side each swaps 1 and 2; reversing two of
// them cancels out, as {-10, -13} matches {10, 13}.
TEST_F(LessonFeedbackTest, TheCurveClassOfASamplesSidewaysMovement) {
  UseColumn(3);
  const struct {
    i16 forward, side;
    u16 side1, side0;  // the class for picture side 1 and 0
  } cases[] = {
      {10, -4, 0, 0},  {10, 13, 2, 1},   {10, -13, 1, 2},
      {-10, 13, 1, 2}, {-10, -13, 2, 1}, {0, 13, 2, 1},  // forward 0 counts as forward
  };
  for (u16 side : {1, 0}) {
    UseSide(side);
    for (const auto& c : cases) {
      LesClassifySwing(1, c.forward, c.side);
      EXPECT_EQ(LesGetSwingMeters()->curve_class, side ? c.side1 : c.side0)
          << c.forward << "," << c.side << " side " << side;
      // 6 to 12 keep the class before.
      const u16 before = LesGetSwingMeters()->curve_class;
      // Both signs of the middle band are tried, because the class must survive whichever way the
      // sample leans. The 0 passed here is also what in_swing is checked against after the loops.
      LesClassifySwing(0, c.forward, 9);
      LesClassifySwing(0, c.forward, -6);
      EXPECT_EQ(LesGetSwingMeters()->curve_class, before);
    }
  }
  EXPECT_EQ(LesGetSwingMeters()->in_swing, 0);
  UseColumn(2);
  LesClassifySwing(1, 10, 40);
  EXPECT_EQ(LesGetSwingMeters()->curve_class, 0);  // the first sections know no curve
}

TEST_F(LessonFeedbackTest, AFirstSectionSwingNotBegunIsGivenUpWithNothingAndStartsAfresh) {
  LesSetCurrentRow(&TRY_INTRO_ROW);
  UseColumn(0);
  LesResetSwingSamples();
  // No gauge value has been plotted, so the swing has not begun: 374 samples are tolerated and the
  // 375th gives it up. None of them is stored, hence the sample count of 0 below.
  for (int i = 0; i < 374; ++i) LesRecordSwingSample(5);
  EXPECT_FALSE(LesIsSwingAborted());
  LesRecordSwingSample(5);
  EXPECT_TRUE(LesIsSwingAborted());
  EXPECT_EQ(LesGetSwingMeters()->sample_count, 0);
  EXPECT_EQ(Pending(), "NOTHING");
  EXPECT_EQ(Row("NOTHING").cooldown, 3u);
  // The controller's restart: the remark given counts as the swing's, the next swing is new.
  PltClockSetVirtual(PltClockMs(), 1);
  LesWaitAfterSwing();
  EXPECT_FALSE(LesIsSwingAborted());
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(LesGetSwingMeters()->sample_count, 0);
}

// Giving up early needs three things at once: the gauge left of the centre, a sample of 0 or less,
// and few enough samples so far. Each case that does not abort breaks just one of them. With 373
// samples before it the tested sample still aborts; with 374 it no longer does.
TEST_F(LessonFeedbackTest, ABackwardSampleLeftOfTheCentreEarlyOnGivesTheSwingUp) {
  const struct {
    int before;  // samples of 5 first
    f32 gauge;
    i16 sample;
    bool aborts;
  } cases[] = {
      {0, -0.5f, 0, true},  {373, -0.5f, -3, true}, {0, 0.0f, 0, false},
      {0, -0.5f, 1, false}, {374, -0.5f, 0, false},  // the 376th sample: past the early rule
  };
  LesSetCurrentRow(&TRY_INTRO_ROW);
  UseColumn(0);
  for (const auto& c : cases) {
    // The reset clears the abort and the sample count of the previous case; without it the first
    // aborting case would decide the later ones.
    LesMetersResetModule();
    LesPlotSwingGaugePeak(0, 0.2f);  // the swing has begun
    for (int i = 0; i < c.before; ++i) LesRecordSwingSample(5);
    LesPlotSwingGaugePeak(0, c.gauge);
    LesRecordSwingSample(c.sample);
    EXPECT_EQ(LesIsSwingAborted() != 0, c.aborts) << c.before << " " << c.gauge << " " << c.sample;
  }
}

TEST_F(LessonFeedbackTest, TheThreeThousandthSampleGivesTheSwingUpAndNothingIsWrittenPastIt) {
  LesSetCurrentRow(&TRY_INTRO_ROW);
  UseColumn(0);
  LesPlotSwingGaugePeak(0, 0.2f);
  // The samples run from 0 to 49 and the gauge stays right of the centre, so the early rule cannot
  // fire and only the full buffer can end the swing.
  for (int i = 0; i < LES_SWING_SAMPLES - 1; ++i) LesRecordSwingSample(static_cast<i16>(i % 50));
  EXPECT_FALSE(LesIsSwingAborted());
  LesRecordSwingSample(77);
  EXPECT_TRUE(LesIsSwingAborted());
  // These 99s must be dropped: the count stays at the buffer's size, and the last slot keeps the
  // 77 that ended the swing.
  for (int i = 0; i < 20; ++i) LesRecordSwingSample(99);
  const LES_SWING_METERS* m = LesGetSwingMeters();
  EXPECT_EQ(m->sample_count, LES_SWING_SAMPLES);
  EXPECT_EQ(m->samples[LES_SWING_SAMPLES - 1], 77);
  EXPECT_EQ(m->samples[LES_SWING_SAMPLES - 2], (LES_SWING_SAMPLES - 2) % 50);
}

TEST_F(LessonFeedbackTest, TheDeadlineEndsAGivenUpSwingAndStartsAgainAlsoAcrossTheClocksWrap) {
  LesSetCurrentRow(&TRY_INTRO_ROW);
  UseColumn(0);
  // 0: the clock near its start; 1: the tick clock a second before it wraps.
  for (u32 start_ms : {0u, 3599000u}) {
    SCOPED_TRACE(start_ms);
    // Ticks are 32 bits wide and run at about 1193 per millisecond, so they wrap after roughly
    // 3600 s. Starting 3599 s in, the deadline some 30 s later is a smaller number than the
    // current tick, and a plain comparison would call it passed at once.
    PltClockSetVirtual(10000 + start_ms, 0);
    LesMetersResetModule();
    LesSetSwingDeadline();
    EXPECT_EQ(LesGetSwingMeters()->deadline, TimGetTicks() + LES_SWING_DEADLINE_TICKS);
    PltClockAdvance(29000);
    // Time alone does not end a swing. The timeout counts only once the swing is given up, and
    // then only after the deadline: 29000 ms is too early, 29000 + 1100 = 30100 ms is late enough.
    EXPECT_EQ(LesCheckSwingTimeout(), 0);  // not given up
    LesPlotSwingGaugePeak(0, -0.5f);
    LesRecordSwingSample(0);
    ASSERT_TRUE(LesIsSwingAborted());
    EXPECT_EQ(LesCheckSwingTimeout(), 0);  // before the deadline
    PltClockAdvance(1100);
    EXPECT_EQ(LesCheckSwingTimeout(), 1);
    LesEndSwingFeedback();
    // Ending the swing's feedback must set a new deadline from the present tick, otherwise the
    // next swing would start already timed out. The equality is exact because the virtual clock
    // stands still between the two readings.
    EXPECT_EQ(LesGetSwingMeters()->deadline, TimGetTicks() + LES_SWING_DEADLINE_TICKS);
    EXPECT_EQ(LesCheckSwingTimeout(), 0);
  }
}

TEST_F(LessonFeedbackTest, TiesAreDrawnEvenlyFromTheFeedbacksOwnGenerator) {
  UseColumn(1);
  // Takes the first number after seed 77 and then seeds again, so the final check can tell whether
  // the 2000 choices drew anything from the shared generator.
  const u32 shared = (MthRandSeed(77), MthRandNext());
  MthRandSeed(77);
  int great = 0, nice = 0;
  for (int i = 0; i < 2000; ++i) {
    // Clears the cooldown of the remark spoken in the round before, so both names compete again.
    // The reset must leave the feedback's generator running, or each round would draw the same
    // winner.
    LesResetFeedback();
    PastGate();
    Mark({"GREAT", "NICE"});
    LesChooseFeedback(1);
    great += Pending() == "GREAT";
    nice += Pending() == "NICE";
  }
  EXPECT_EQ(great + nice, 2000);
  // An even draw gives about 1000 each with a standard deviation near 22, so a margin of 100
  // leaves room for chance but catches a lopsided draw.
  EXPECT_GE(great, 900);
  EXPECT_LE(great, 1100);
  EXPECT_EQ(MthRandNext(), shared);  // the shared generator was not drawn
}

TEST_F(LessonFeedbackTest, AnEntryOfWeightZeroInTheColumnIsNeverSpokenAndItsMarkGoes) {
  UseColumn(0);
  Mark({"EXCELLENT", "TEE2A"});
  // Neither name has any weight in column 0, so the choice ends without a remark yet still clears
  // both marks. Since the gate stays open, the second choice below can speak without the clock
  // being moved.
  LesChooseFeedback(0);
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(Marked(), Names{});
  EXPECT_EQ(LesGetFeedbackState()->may_speak, 1);  // nothing spoken: no gate
  Mark({"EXCELLENT", "NORHYTHM"});
  LesChooseFeedback(0);
  EXPECT_EQ(Pending(), "NORHYTHM");
}

TEST_F(LessonFeedbackTest, AnEntryWithGapThreeSitsOutTheNextThreeChoices) {
  UseColumn(0);
  Mark({"MOREBACKSWING"});
  LesChooseFeedback(0);
  ASSERT_EQ(Pending(), "MOREBACKSWING");
  // A different rival is used each time because a spoken remark may itself have to sit out, as
  // NOTHING does. The choices count the gap down, not the time: after these three, the heavier
  // MOREBACKSWING wins again.
  for (const char* other : {"NOTHING", "BUTTONS1", "MOUSEUPDOWN"}) {
    PastGate();
    Mark({"MOREBACKSWING", other});  // 60 against 50
    LesChooseFeedback(0);
    EXPECT_EQ(Pending(), other);
  }
  PastGate();
  Mark({"MOREBACKSWING", "MOUSEDIR"});
  LesChooseFeedback(0);
  EXPECT_EQ(Pending(), "MOREBACKSWING");
}

TEST_F(LessonFeedbackTest, ACurveRemarkIsSpokenOnceUntilTheFeedbackIsReset) {
  UseColumn(3);
  Mark({"CURVEFADE"});
  LesChooseFeedback(3);
  ASSERT_EQ(Pending(), "CURVEFADE");
  // Sixty rounds are far more than an ordinary cooldown, so silence this long shows a lasting
  // block. The five other marks ensure that some remark is always free while others sit out; the
  // block is lifted only by the reset below.
  for (int i = 0; i < 60; ++i) {
    PastGate();
    Mark({"CURVEFADE", "GREAT", "NICE", "GOOD", "WELLDONE", "BETTER"});
    LesChooseFeedback(3);
    ASSERT_NE(Pending(), "CURVEFADE") << i;
    ASSERT_NE(Pending(), "") << i;
  }
  LesResetFeedback();
  PastGate();
  Mark({"CURVEFADE", "GREAT"});
  LesChooseFeedback(3);
  EXPECT_EQ(Pending(), "CURVEFADE");
}

// The gate lasts about 1.5 s: a choice after 1400 ms is refused, one after 1600 ms speaks. A
// refused choice empties the pending remark but keeps the marks, so NORHYTHM is spoken later
// without being marked again.
TEST_F(LessonFeedbackTest, ASecondRemarkWithinTheGateIsRefusedAndItsMarksWaitAlsoAcrossTheWrap) {
  UseColumn(0);
  for (u32 start_ms : {0u, 3599900u}) {  // the second: the gate ends past the clock's wrap
    SCOPED_TRACE(start_ms);
    // The second start is 100 ms before the tick clock wraps, so the gate's end is numerically
    // below the current tick and must be compared in a way that allows for the wrap.
    PltClockSetVirtual(10000 + start_ms, 0);
    LesFeedbackResetModule();
    Mark({"NOTHING"});
    LesChooseFeedback(0);
    ASSERT_EQ(Pending(), "NOTHING");
    EXPECT_EQ(LesGetFeedbackState()->earliest_next, TimGetTicks() + LES_FEEDBACK_GAP_TICKS);
    PltClockAdvance(1400);
    Mark({"NORHYTHM"});
    LesChooseFeedback(0);
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(Marked(), Names{"NORHYTHM"});
    PltClockAdvance(200);
    LesChooseFeedback(0);
    EXPECT_EQ(Pending(), "NORHYTHM");
  }
}

// The percentage is the distance remaining over the starting distance, cut to a whole number: 420
// / 430 is 97.67, giving 97. In 16.16 units 420 m is 27525120, and 100 times that exceeds 32 bits
// signed, so the multiplication needs a wider type or another order.
TEST_F(LessonFeedbackTest, TheRemainingPercentageKeepsItsDigitsOnTheLongHole) {
  Shot(430, -420);
  const LES_SHOT_DISTANCES d = LesGetShotDistances();
  EXPECT_EQ(d.start, 430 * M);
  EXPECT_EQ(d.remaining, 420 * M);
  EXPECT_EQ(d.length, 10 * M);
  EXPECT_EQ(d.percent, 97);
  // A start at the pin makes the divisor 0; the result is then fixed at 100.
  Shot(0, 3);
  EXPECT_EQ(LesGetShotDistances().percent, 100);  // from the pin itself
}

// One column's analysis of a fixture shot: the marks it leaves and whether the lesson may go on.
struct AnalysisCase {
  const char* what;
  u8 column;
  // The start is given as a positive distance and the rest as a signed position, negative short of
  // the pin. The shot's length follows from both: 215 and -5 make a shot of 210 m.
  f64 start_m, rest_m;  // along the line to the pin at 0
  i16 marker;           // the player's gauge column (computed around 240)
  u16 lie;
  // True sets the fade500 fault to 60, which is enough to withhold the praise that the same shot
  // earns without it.
  bool dirty;
  Names marks;
  bool advance;
};
const Names PRAISE = {"GREAT", "NICE", "GOOD", "EXCELLENT", "NICE1", "LIKESWING", "STRIKEWELL"};
Names With(Names a, const Names& b) {
  a.insert(b.begin(), b.end());
  return a;
}
const u16 FAIRWAY = 0x0400, GREEN = 0x0401, HOLED = 0x0D01;

// Rebuilds everything an analysis reads for each case: modules, picture side, fault, gauge, pin,
// start, lie and rest. The rest comes last, as LesKeepShot takes the shot from the positions and
// lie set before it. The marks are compared as a complete set, so an unexpected remark fails too.
void RunAnalyses(const std::vector<AnalysisCase>& cases, u16 side = 1) {
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.what);
    LesResetModules();
    PlrSetAttribute(6, side);
    MouGetFaults()->fade500 = c.dirty ? 60 : 0;
    // Inverts the gauge scale to reach the wanted column. The half column keeps float rounding
    // from slipping to a neighbour when the fraction is cut: 300 gives 60.5 / 204, which plots as
    // 240 + 60, and 200 gives -40.5 / 52, which plots as 240 - 40.
    const f32 v = c.marker > 240 ? (c.marker - 240 + 0.5f) / 204 : (c.marker - 240 - 0.5f) / 52;
    LesPlotSwingGaugePeak(1, v);
    const i32 pin[3] = {0, 0, 0};
    CrsSetPinPosition(pin);
    const i32 start[3] = {0, 0, static_cast<i32>(-c.start_m * M)};
    const i32 rest[3] = {0, 0, static_cast<i32>(c.rest_m * M)};
    PlrSetBallPosition(start);
    PhySetRestLie(&c.lie);
    LesKeepShot(rest);
    LesAnalyseColumn(c.column);
    Names marked;
    for (u16 i = 0; i < LES_FEEDBACK_ROWS; ++i)
      if (LesGetFeedbackRow(i)->mark) marked.insert(LesGetFeedbackRow(i)->name);
    EXPECT_EQ(marked, c.marks);
    EXPECT_EQ(LesGetMayAdvance() != 0, c.advance);
  }
}

// Column 1 wants more than 200 m, so 210 m passes and 190 m does not. In column 2 the marker is
// judged apart from the length, strictly on either side of 400, so exactly 400 marks nothing; the
// praise needs a stronger backswing still, as 430 earns it and 410 does not.
TEST_F(LessonFeedbackTest, TheSwingLessonsDriveAndPowerAndDistanceColumns) {
  RunAnalyses({
      {"a long clean drive", 1, 215, -5, 300, FAIRWAY, false, With(PRAISE, {"POWERLONG"}), true},
      {"long but pulled", 1, 215, -5, 300, FAIRWAY, true, {}, false},
      {"clean, short of 200 m", 1, 195, -5, 300, FAIRWAY, false, {}, false},
      {"full power, long and clean", 2, 215, -5, 430, FAIRWAY, false,
       With(PRAISE, {"POWERLONG", "POWERGREAT", "TEE3C", "TEE3B"}), true},
      {"power above 400 only", 2, 215, -5, 410, FAIRWAY, false, {"TEE3B"}, false},
      {"too little backswing", 2, 215, -5, 390, FAIRWAY, false, {"POWERBACKSWING"}, false},
      {"exactly 400", 2, 215, -5, 400, FAIRWAY, false, {}, false},
      {"a clean 110 m", 3, 115, -5, 300, FAIRWAY, false, PRAISE, true},
      {"a clean 90 m", 5, 95, -5, 300, FAIRWAY, false, {}, false},
  });
}

TEST_F(LessonFeedbackTest, TheTeeShotByTheMarkerColumnForBothPictureSides) {
  // Picture side 1: the marker as computed; side 0: the same swing shows mirrored and reads
  // the same.
  for (u16 side : {1, 0}) {
    // On side 0 column 410 is kept as 632 - 410 = 222, which read directly would fall among the
    // early swings. The analysis has to undo the mirroring before it applies its limits.
    SCOPED_TRACE(side);
    RunAnalyses(
        {
            {"late: 410", 4, 225, -5, 410, FAIRWAY, false, {"TEE2A", "LOFTEARLY"}, false},
            {"early: 200", 4, 225, -5, 200, FAIRWAY, false, {"TEE2D", "LOFTLATE"}, false},
            {"square: 350", 4, 225, -5, 350, FAIRWAY, false, {"TEE2B", "TEE2C"}, true},
            {"square: 280", 6, 225, -5, 280, FAIRWAY, false, {"TEE2B"}, true},
            {"square but short", 20, 195, -5, 350, FAIRWAY, false, {}, true},
        },
        side);
  }
}

// The stroke's length is weighed against the starting distance with about a metre allowed: 8 m of
// 10 is short, 9.5 m is neither short nor long. A holed ball takes its own remarks, and a ball
// that has not moved marks nothing even with the fault set.
TEST_F(LessonFeedbackTest, ThePuttsLengthAgainstTheStartDistance) {
  MouGetFaults()->strike_speed = 0;
  RunAnalyses({
      {"2 m short of 10 m after 8 m", 11, 10, -2, 300, GREEN, false, {"PUTTING1C"}, false},
      {"9.5 m of 10 m: within a metre", 12, 10, -0.5, 300, GREEN, false, {}, false},
      {"2 m past", 13, 10, 2, 300, GREEN, false, {"PUTTING1B"}, false},
      {"holed", 11, 10, 0, 300, HOLED, false, {"APPROACH1D", "APPROACH1E", "APPROACH1F"}, false},
      {"pulled and short", 11, 10, -2, 300, GREEN, true, {"PUTTING1A", "PUTTING1C"}, false},
      {"not moved", 11, 10, -10, 300, GREEN, true, {}, false},
  });
  // Short with the power well above the stroke's speed.
  LesResetModules();
  // The last table case set this fault to 60; it must go back to 0 or the pulled remark could join
  // the marks expected below.
  MouGetFaults()->fade500 = 0;
  MouGetFaults()->strike_speed = 1.0;
  MouGetFaults()->strike_power = 2.0;
  Shot(10, -2, GREEN);
  LesAnalyseColumn(11);
  EXPECT_EQ(Marked(), (Names{"PUTTING1D", "PUTTING1E"}));
}

// The limits are strict and tried on both sides: above 270 is late, below 230 early, and 270 and
// 230 themselves are neither. In the bunker, a rest within 1 m counts as near, up to 3 m the
// marker picks the remark, and beyond that short or far is told only if the marker is not early.
// Holing out overrides the marker, as at 229.
TEST_F(LessonFeedbackTest, TheApproachAndBunkerRulesAtTheirEdges) {
  RunAnalyses({
      {"chip in", 8, 30, 0, 300, HOLED, false, {"APPROACH1F"}, false},
      {"chip near", 8, 30, -2, 300, GREEN, false, {"APPROACH1D", "APPROACH1E"}, false},
      {"approach short at 271", 14, 30, -10, 271, FAIRWAY, false, {"APPROACH1A"}, false},
      {"approach short at 270", 14, 30, -10, 270, FAIRWAY, false, {}, false},
      {"approach at 229",
       14,
       30,
       10,
       229,
       FAIRWAY,
       false,
       {"APPROACH1C", "TEE2D", "LOFTLATE"},
       false},
      {"approach at 230", 14, 30, 10, 230, FAIRWAY, false, {}, false},
      {"approach near on the green",
       14,
       30,
       -2,
       229,
       GREEN,
       false,
       {"APPROACH1D", "APPROACH1E"},
       false},
      {"pitch close, left",
       15,
       100,
       -2,
       230,
       GREEN,
       false,
       {"APPROACH2A", "APPROACH1D", "APPROACH1E"},
       false},
      {"pitch, right", 15, 100, -20, 250, FAIRWAY, false, {"APPROACH2B"}, false},
      {"lob short at 271", 16, 30, -10, 271, FAIRWAY, false, {"PUTTING2B", "APPROACH1A"}, false},
      {"lob at 229", 16, 30, -10, 229, FAIRWAY, false, {"APPROACH1C"}, false},
      {"bunker 0.9 m", 17, 20, -0.9, 300, GREEN, false, {"APPROACH1D", "APPROACH1E"}, false},
      {"bunker 2.9 m at 271", 18, 20, -2.9, 271, GREEN, false, {"BUNKER1A", "BUNKER3A"}, false},
      {"bunker 2.9 m at 270", 19, 20, -2.9, 270, GREEN, false, {"BUNKER1B", "BUNKER3B"}, false},
      {"bunker 3.1 m short at 271", 17, 20, -3.1, 271, GREEN, false, {"BUNKERSHORT"}, false},
      {"bunker 3.1 m past at 271", 17, 20, 3.1, 271, GREEN, false, {"BUNKERFAR"}, false},
      {"bunker 3.1 m short at 229", 17, 20, -3.1, 229, GREEN, false, {"TEE2D", "BUNKER3D"}, false},
      {"bunker holed", 19, 20, 0, 229, HOLED, false, {"APPROACH1F"}, false},
  });
}

// Result 1 is the good swing, with one change and an end left of the centre; 2 and 3 stand for
// more changes, and 0 for a swing that is not rated. The case names leave out the flip after the
// first sample: 5, -3, 6, -2, 7 flips four times and is called three changes.
TEST_F(LessonFeedbackTest, TheFirstSectionsRhythmBySignChanges) {
  const struct {
    const char* what;
    std::vector<i16> samples;
    f32 end;  // the meter value the swing ends at
    u32 result;
    Names marks;
  } cases[] = {
      {"one change, ending left", {5, -3, -4, 6, 7}, -1.0f, 1, PRAISE},
      {"one change, ending right", {5, -3, 6, 7}, 0.3f, 0, {}},
      {"three changes", {5, -3, 6, -2, 7}, -1.0f, 2, {}},
      {"six changes", {5, -3, 6, -2, 7, -1, 4, -5}, -1.0f, 3, {"NORHYTHM"}},
      {"two samples", {-3, 6}, -1.0f, 0, {}},
  };
  // A swing: begun forward of the centre with a full backswing, these samples, then its end.
  auto swing = [](const std::vector<i16>& samples, f32 end) {
    LesResetSwingSamples();
    // At 0.6 the backswing is long enough to draw no remark on its strength, and the gauge stands
    // right of the centre, so the negative samples that follow cannot give the swing up.
    LesPlotSwingGaugePeak(0, 0.6f);
    for (i16 s : samples) LesRecordSwingSample(s);
    ASSERT_FALSE(LesIsSwingAborted());
    LesPlotSwingGaugePeak(0, end);
    LesAnalyseColumn(0);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LesResetModules();
    LesSetCurrentRow(&TRY_INTRO_ROW);
    UseColumn(0);
    swing(c.samples, c.end);
    EXPECT_EQ(LesGetRhythmResult(0), c.result);
    EXPECT_EQ(Marked(), c.marks);
    EXPECT_EQ(LesGetMayAdvance() != 0, c.result == 1);
    EXPECT_EQ(LesGetFeedbackState()->good_swings, c.result == 1 ? 1 : 0);
  }
  // A good swing after a hurried one is "better".
  LesResetModules();
  LesSetCurrentRow(&TRY_INTRO_ROW);
  UseColumn(0);
  swing({5, -3, 6, -2, 7}, -1.0f);
  ASSERT_EQ(LesGetRhythmResult(0), 2u);
  LesChooseFeedback(0);
  swing({5, -3, 6}, -1.0f);
  // Index 1 is the swing before the last. The earlier result must survive the sample reset at the
  // start of a swing, because the comparison with it replaces the usual praise by BETTER and
  // WELLDONE.
  EXPECT_EQ(LesGetRhythmResult(1), 2u);
  EXPECT_EQ(Marked(), (Names{"BETTER", "WELLDONE"}));
  EXPECT_EQ(LesGetMayAdvance(), 0);
}

// No samples are recorded, so the rhythm adds no marks and only the gauge's movement counts. The
// same 0.9 backswing marks four remarks when it ends at -0.2 and none when it ends at 0.6.
TEST_F(LessonFeedbackTest, TheSwingsStrengthMarks) {
  const struct {
    const char* what;
    f32 first, last;  // two steps of the gauge
    Names marks;
  } cases[] = {
      {"a feeble swing", 0.0f, 0.01f, {"FEEBLE", "SLOW"}},
      {"a short backswing", 0.0f, 0.3f, {"MOREBACKSWING"}},
      {"a full swing stopping just short of the ball",
       0.9f,
       -0.2f,
       {"SWINGTHRU", "HITTHRU", "FOLLOWTHRU1", "FOLLOWTHRU2"}},
      {"a full swing through", 0.9f, 0.6f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LesResetModules();
    LesPlotSwingGaugePeak(0, c.first);
    LesPlotSwingGaugePeak(0, c.last);
    LesAnalyseColumn(0);
    EXPECT_EQ(Marked(), c.marks);
  }
}

TEST_F(LessonFeedbackTest, TheAnalysisOfAShotIsSkippedWhenTheSwingGaveItsRemark) {
  LesSetCurrentRow(&TRY_ROW);
  UseColumn(1);
  Shot(215, -5);
  Mark({"NORHYTHM2"});
  LesChooseFeedback(1);  // given during the swing
  ASSERT_EQ(Pending(), "NORHYTHM2");
  // Opens the gate so that the silence after the next call can only come from the remark already
  // given during the swing. That skip is used up by one call, and the second one analyses the same
  // kept shot.
  PastGate();
  LesAnalyseShot(1);
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(LesGetMayAdvance(), 0);
  LesAnalyseShot(1);  // the next shot is analysed, a remark chosen, the swing's measures gone
  EXPECT_EQ(LesGetMayAdvance(), 1);
  EXPECT_EQ(Marked(), Names{});
  EXPECT_NE(Pending(), "");
  EXPECT_EQ(LesGetSwingMeters()->largest_step, 0);
}

// The swing controller's tips: what each marks (seen with the time gate shut, so that no
// choice takes the marks) and whether it chooses at once (with the gate open and a remark
// already marked: a choice at once speaks, and the hook's own choice that follows is refused).
TEST_F(LessonFeedbackTest, EachSwingTipsMarksAndWhetherItChoosesAtOnce) {
  const Names jerky = {"JERKY1", "JERKY2", "JERKY3", "NORHYTHM"};
  const struct {
    u16 code;
    Names marks;
    bool at_once;
    // Codes 16 and 21 are not kept as the tip and read back as 0, while 20 is kept although it
    // marks nothing.
    u16 tip_kept;
  } cases[] = {
      {1, {"MOUSECLICK", "BUTTONS1"}, true, 1},
      {2, {"MOUSEDIR"}, true, 2},
      {3, {"MOUSEUPDOWN"}, true, 3},
      {4, {"RECAL1", "RECAL2"}, true, 4},
      {5, {"RECAL1", "RECAL2"}, true, 5},
      {6, {"MOREBACKSWING"}, true, 6},
      {7, {"TOHITBALL"}, true, 7},
      {8, {"TOHITBALL", "BUTTONLETGO1"}, true, 8},
      {9, {"TOHITBALL", "BUTTONLETGO2"}, true, 9},
      {10, {"CURVEFADE"}, false, 10},
      {11, {"CURVEDRAW"}, false, 11},
      {12, {"WIDEOPEN", "CLUBOPEN1", "CLUBOPEN"}, false, 12},
      {13, {"VERYCLOSED", "CLUBCLOSED1", "CLUBCLOSED"}, false, 13},
      {14, {"WRISTSLOCKED", "EXPLAINMOVE1", "TEE3A"}, false, 14},
      {15, {"WRISTSLOCKED", "EXPLAINMOVE1", "TEE3A"}, false, 15},
      {16, {}, false, 0},
      {17, jerky, true, 17},
      {18, jerky, true, 18},
      {19, {"TOHITBALL", "BUTTONLETGO2"}, true, 19},
      {20, {}, false, 20},
      {21, {}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    for (const LESSON_SCRIPT_ROW* row : {&TRY_INTRO_ROW, &TRY_ROW}) {
      LesResetModules();
      LesSetCurrentRow(row);
      UseColumn(0);
      // Speaking TIMID first shuts the gate, so the choices made inside the tip call are refused
      // and its marks stay in the table to be read.
      Mark({"TIMID"});
      LesChooseFeedback(0);  // the gate shut
      LesGiveSwingFeedback(c.code);
      EXPECT_EQ(Marked(), c.marks);
      EXPECT_EQ(LesGetFeedbackState()->tip, c.tip_kept);

      LesResetModules();
      LesSetCurrentRow(row);
      UseColumn(0);
      Mark({"TIMID"});
      LesGiveSwingFeedback(c.code);
      // An empty pending remark here means that the tip did choose at once: the first choice spoke
      // and shut the gate, and the refused second choice cleared it. Otherwise the hook's own
      // choice is the first one and its remark is still pending; TIMID guarantees there is one
      // even for codes without marks.
      EXPECT_EQ(Pending().empty(), c.at_once);
    }
  }
  // No tip, or a row that is no player's swing: nothing marked, the tip cleared.
  LesResetModules();
  LesSetCurrentRow(&TRY_ROW);
  Mark({"TIMID"});
  LesChooseFeedback(0);
  LesGiveSwingFeedback(0);
  EXPECT_EQ(Marked(), Names{});
  // Code 20 leaves a tip behind without marking anything, so the rows below have something to
  // clear and any mark found there would come from code 2.
  LesGiveSwingFeedback(20);
  ASSERT_EQ(LesGetFeedbackState()->tip, 20);
  for (const LESSON_SCRIPT_ROW* row : {&DEMO_ROW, &LES_IDLE_ROW}) {
    LesSetCurrentRow(row);
    LesGiveSwingFeedback(2);
    EXPECT_EQ(LesGetFeedbackState()->tip, 0);
    EXPECT_EQ(Marked(), Names{});
  }
}

}  // namespace
