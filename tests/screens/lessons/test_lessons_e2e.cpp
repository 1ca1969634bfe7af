// Lesson mode played as a user would, in the real game main on the quick installation: the
// marker file starts the swing lesson once; the welcome is skipped to the choice of hand; the
// lesson, quit, returns to the main menu; practice at each lesson group of the
// lessons menu, and back.
#include <functional>
#include <map>

#include "core/files.h"
#include "gfx/screen.h"
#include "platform/script.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/feedback.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/scripts.h"
#include "swing/mouse.h"
#include "tools/harness/scene_swing_feed.h"
#include "screens/screen_run_fixture.h"

namespace {
const u32 kStartDeadlineMs = 600000;
const u32 kDeadlineMs = 30000;
const u16 kPracticeButton = 4;
const u16 kPlayWindow = 204;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }

std::map<std::string, std::string> g_seen;

class LessonRunTest : public ScreenRunTest {
 protected:
  void Check(DEMO_SCREEN_DRIVER* d, std::function<void()> action) {
    ScreenRunTest::Check(d, std::move(action), kDeadlineMs);
  }
  void Step(DEMO_SCREEN_DRIVER* d, std::initializer_list<DEMO_STEP> steps) {
    for (const DEMO_STEP& s : steps) d->steps.push_back(s);
  }
};

TEST_F(LessonRunTest, TheMarkerStartsTheSwingLessonOnceAndPracticeComesBackToTheMenu) {
  g_seen.clear();
  DEMO_SCREEN_DRIVER d;
  d.watch = CheckpointWatch;
  Step(&d, {DemoWaitStep(Screen(LES_WID_INTRO), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_ELAPSED, 240}, kDeadlineMs), DemoDumpStep("lesson_intro_clip")});
  Check(&d, [] {
    g_seen["marker after the start"] = std::to_string(LesIsLessonMarkerPresent());
    g_seen["hand buttons during the welcome"] = std::to_string(WinIsShownByID(LES_WID_RIGHT_HANDED));
  });
  Step(&d, {DemoKeyStep("space"), DemoWaitStep({DEMO_WHEN_SHOWN, LES_WID_RIGHT_HANDED}, kDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_RIGHT_HANDED}, kDeadlineMs),
            DemoDumpStep("lesson_hand_choice"), DemoClickStep(LES_WID_RIGHT_HANDED),
            DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs)});
  // The scripts are one END row until they are written: nothing of the panel is shown, so the
  // quit button's click is posted to it (the main loop delivers it).
  Check(&d, [] {
    g_seen["swing lesson after the choice"] = std::to_string(LesIsSwingLessonActive());
    WinSetTimer(0, WinGetWinHandleFromWindowID(LES_WID_QUIT), MSG_CLICK, 0, 0);
  });
  Step(&d, {DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs)});
  Check(&d, [] {
    g_seen["game screen after the lesson"] = std::to_string(WinIsWindowIDInUse(WID_GAMESCREEN));
    g_seen["lesson after the lesson"] = std::to_string(LesIsLessonActive());
  });
  // Practice at every lesson group, each left with Escape for the lessons menu.
  Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, kPracticeButton}, kDeadlineMs),
            DemoClickStep(kPracticeButton), DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_PLAYER_BUTTON}, kDeadlineMs),
            DemoClickStep(LES_WID_PLAYER_BUTTON),
            DemoWaitStep({DEMO_WHEN_IN_USE, LES_WID_FIRST_ROW}, kDeadlineMs),
            DemoDumpStep("lessons_menu_list"), DemoClickStep(LES_WID_PLAYER_BUTTON),
            DemoWaitStep({DEMO_WHEN_GONE, LES_WID_FIRST_ROW}, kDeadlineMs)});
  for (u16 spot = 0; spot < LES_SPOTS; ++spot) {
    const u16 wid = static_cast<u16>(LES_WID_FIRST_SPOT + spot);
    Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, wid}, kDeadlineMs), DemoClickStep(wid),
              DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs),
              DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
              // The practice is painted once the lessons menu is gone and the start is over.
              DemoWaitStep({DEMO_WHEN_GONE, LES_WID_MENU}, kDeadlineMs),
              DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs),
              DemoWaitStep({DEMO_WHEN_ELAPSED, 100}, kDeadlineMs),
              DemoDumpStep("practice_" + std::to_string(spot))});
    Check(&d, [spot] {
      g_seen["practice " + std::to_string(spot)] =
          std::to_string(LesIsPracticeActive()) + " " + std::to_string(LesGetLessonNumber());
    });
    // Keys go to the window under the pointer: the hand is on the photograph again first.
    Step(&d, {DemoPointStep(kPlayWindow), DemoKeyStep("escape"),
              DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs)});
  }
  Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_MENU_BACK}, kDeadlineMs),
            DemoClickStep(LES_WID_MENU_BACK), DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs)});
  Check(&d, [] {
    std::string error;
    PltScriptLoadText("0 quit\n", PltClockMs(), &error);
  });

  const int status =
      RunDriven(&d, [this] { WriteFile("lesson.txt", "1\r\n"); }, MakeLessonDisc(root_));
  ExpectCleanEnd(d, status);
  EXPECT_FALSE(FileExists("lesson.txt")) << "the next start would open the lesson again";
  std::map<std::string, std::string> expected = {
      {"marker after the start", "0"},
      {"hand buttons during the welcome", "0"},
      {"swing lesson after the choice", "1"},
      {"game screen after the lesson", "0"},
      {"lesson after the lesson", "0"},
  };
  const u16 groups[LES_SPOTS] = {5, 8, 11, 14, 17, 20, 23, 26};
  for (u16 spot = 0; spot < LES_SPOTS; ++spot)
    expected["practice " + std::to_string(spot)] = "1 " + std::to_string(groups[spot]);
  EXPECT_EQ(g_seen, expected);
}

// ---- the swing lesson from its first row to its end, for each hand ----

bool IsTryRow() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  return row && (row->opcode == LES_OP_TRY || row->opcode == LES_OP_TRY_INTRO);
}
// A player's turn whose swing is over and whose ball has stopped: the swing button is back.
bool IsTurnAgain() { return IsTryRow() && GameSwingFeedPasses() > 0 && !MouIsSwingActive(); }
bool IsLineSpoken() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  return row && row->opcode == LES_OP_SAY;
}
DEMO_CONDITION When(bool (*holds)()) {
  DEMO_CONDITION c{DEMO_WHEN_HOLDS};
  c.holds = holds;
  return c;
}

// What the run saw of the professional's remarks: each remark spoken with its feedback column,
// whether it was the highest-weighted of the marks it was chosen from, and the marks.
struct SPOKEN {
  u8 column;
  std::string name;
  bool highest;
  std::vector<std::string> marks;
};
struct SWING_RUN {
  std::vector<SPOKEN> spoken;
  std::vector<std::string> marks;  // the marked entries at the last poll
  u8 column = 0;
  i16 recent[LES_RECENT_FEEDBACK];
  u16 highest = 0;  // the highest weight among the marks in the column
  std::vector<u16> try_sections;
  u16 next_after_jerky = 0, next_after_smooth = 0;
  u16 rows_run = 0;
  const LESSON_SCRIPT_ROW* last_row = nullptr;
  bool saw_end_row = false;
};
SWING_RUN g_run;

void WatchRemarks(size_t) {
  const LES_FEEDBACK_STATE* f = LesGetFeedbackState();
  if (LesIsSwingLessonActive() && LesGetCurrentRow() != g_run.last_row) {
    g_run.last_row = LesGetCurrentRow();
    if (g_run.last_row) {
      ++g_run.rows_run;
      if (g_run.last_row->opcode == LES_OP_END) g_run.saw_end_row = true;
    }
  }
  for (u16 i = 0; i < LES_RECENT_FEEDBACK; ++i) {
    if (f->recent[i] == g_run.recent[i]) continue;
    g_run.recent[i] = f->recent[i];
    if (f->recent[i] < 0) continue;
    const LESSON_FEEDBACK_ROW* row = LesGetFeedbackRow(static_cast<u16>(f->recent[i]));
    g_run.spoken.push_back({g_run.column, row->name,
                            row->weight[g_run.column] >= g_run.highest, g_run.marks});
  }
  g_run.marks.clear();
  g_run.highest = 0;
  g_run.column = LesGetFeedbackColumn();
  for (u16 e = 0; const LESSON_FEEDBACK_ROW* row = LesGetFeedbackRow(e); ++e) {
    if (!row->mark || row->cooldown || row->weight[g_run.column] == 0) continue;
    g_run.marks.push_back(row->name);
    g_run.highest = std::max<u16>(g_run.highest, row->weight[g_run.column]);
  }
}

struct HAND_CASE {
  u16 hand_button;
  const char* name;
  u16 gauge_centre;
};
class SwingLessonRunTest : public LessonRunTest, public ::testing::WithParamInterface<HAND_CASE> {};

TEST_P(SwingLessonRunTest, FromItsFirstRowToItsEndWithScriptedSwingsAndTheRemarks) {
  const HAND_CASE& hand = GetParam();
  g_run = SWING_RUN{};
  std::fill(std::begin(g_run.recent), std::end(g_run.recent), -1);
  const std::string tag = hand.name;
  DEMO_SCREEN_DRIVER d;
  d.watch = [](size_t step) {
    CheckpointWatch(step);
    WatchRemarks(step);
  };
  Step(&d, {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, kPracticeButton}, kDeadlineMs),
            DemoClickStep(kPracticeButton), DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_SWING_LESSON}, kDeadlineMs),
            DemoClickStep(LES_WID_SWING_LESSON), DemoWaitStep(Screen(LES_WID_INTRO), kDeadlineMs),
            DemoKeyStep("space"),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, hand.hand_button}, kDeadlineMs),
            DemoClickStep(hand.hand_button), DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs)});
  Check(&d, [] { GameSwingFeedInstall(); });  // the game's classes are registered by now
  Step(&d, {DemoWaitStep(When(IsLineSpoken), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_ELAPSED, 1500}, kDeadlineMs),
            DemoDumpStep("swing_lesson_line_" + tag)});
  Check(&d, [] { g_seen["gauge centre"] = std::to_string(LesGetGaugeCentre()); });
  // A swing at the player's turn, with a frame of the gauge mid-swing.
  auto swing = [&](u16 hitches, const std::string& dump) {
    Step(&d, {DemoWaitStep(When(IsTryRow), kStartDeadlineMs),
              DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_SWING}, kStartDeadlineMs)});
    Check(&d, [hitches] {
      SCRIPTED_SWING s;
      s.target = 90;
      s.hitches = hitches;
      GameSwingFeedPlan(s);
      g_run.try_sections.push_back(LesGetSectionNumber());
    });
    Step(&d, {DemoClickStep(LES_WID_SWING)});
    if (!dump.empty())
      Step(&d, {DemoWaitStep({DEMO_WHEN_ELAPSED, 700}, kDeadlineMs), DemoDumpStep(dump)});
    Step(&d, {DemoWaitStep(When(IsTurnAgain), kStartDeadlineMs),
              DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_SWING}, kStartDeadlineMs)});
  };
  // The first section: a swing whose push stops and starts, then a smooth one.
  swing(3, "swing_lesson_gauge_" + tag);
  Check(&d, [] { g_run.next_after_jerky = LesGetMayAdvance(); });
  Step(&d, {DemoWaitStep({DEMO_WHEN_ELAPSED, 300}, kDeadlineMs),
            DemoDumpStep("swing_lesson_remark_" + tag)});
  swing(0, "");
  Check(&d, [] { g_run.next_after_smooth = LesGetMayAdvance(); });
  Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_NEXT}, kDeadlineMs),
            DemoClickStep(LES_WID_NEXT)});
  // Every later turn: one smooth swing, then the next row.
  u16 turns = 0;
  for (const LESSON_SCRIPT_ROW* row = LesScriptRows(LES_SCRIPT_SWING_SIDE1);
       row->opcode != LES_OP_END; ++row)
    turns = static_cast<u16>(turns + (row->opcode == LES_OP_TRY));
  for (u16 i = 0; i < turns; ++i) {
    swing(0, "");
    Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_NEXT}, kDeadlineMs),
              DemoClickStep(LES_WID_NEXT)});
  }
  Step(&d, {DemoWaitStep(Screen(LES_WID_MENU), kStartDeadlineMs)});
  Check(&d, [] {
    g_seen["lesson at the menu"] = std::to_string(LesIsLessonActive());
    std::string error;
    PltScriptLoadText("0 quit\n", PltClockMs(), &error);
  });
  g_seen.clear();
  ExpectCleanEnd(d, RunDriven(&d, {}, MakeLessonDisc(root_)));

  EXPECT_EQ(g_seen["gauge centre"], std::to_string(hand.gauge_centre));
  EXPECT_EQ(g_seen["lesson at the menu"], "0");
  EXPECT_TRUE(g_run.saw_end_row);
  const std::vector<u16> sections = {0, 0, 1, 2, 3, 4, 29};
  EXPECT_EQ(g_run.try_sections, sections);
  EXPECT_EQ(g_run.next_after_jerky, 0u) << "a jerky swing earns no next";
  EXPECT_EQ(g_run.next_after_smooth, 1u) << "a smooth swing's praise enables next";
  // The remarks: each one of its column's entries and the highest-weighted of its marks; the
  // first section's first remark is the jerky swing's "NORHYTHM".
  ASSERT_FALSE(g_run.spoken.empty());
  EXPECT_EQ(g_run.spoken[0].name, "NORHYTHM");
  EXPECT_EQ(g_run.spoken[0].column, 0);
  for (const SPOKEN& s : g_run.spoken) {
    SCOPED_TRACE(s.name + " in column " + std::to_string(s.column));
    const i16 entry = LesFindFeedbackEntry(s.name.c_str());
    ASSERT_GE(entry, 0);
    EXPECT_GT(LesGetFeedbackRow(static_cast<u16>(entry))->weight[s.column], 0);
    EXPECT_TRUE(s.highest);
  }
}
INSTANTIATE_TEST_SUITE_P(Hands, SwingLessonRunTest,
                         ::testing::Values(HAND_CASE{LES_WID_LEFT_HANDED, "left", 240},
                                           HAND_CASE{LES_WID_RIGHT_HANDED, "right", 392}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
