// Lesson mode played as a user would, in the real game main on the quick installation: the
// marker file starts the swing lesson once; the welcome is skipped to the choice of hand; the
// lesson, quit, returns to the main menu; practice at each lesson group of the
// lessons menu, and back.
#include <algorithm>
#include <functional>
#include <map>

#include "core/files.h"
#include "gfx/screen.h"
#include "platform/script.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/scripts.h"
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

// ---- the swing lesson's first section, for each hand ----

bool IsTryRow() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  return row && (row->opcode == LES_OP_TRY || row->opcode == LES_OP_TRY_INTRO);
}
bool IsLineSpoken() {
  const LESSON_SCRIPT_ROW* row = LesGetCurrentRow();
  return row && row->opcode == LES_OP_SAY;
}
DEMO_CONDITION When(bool (*holds)()) {
  DEMO_CONDITION c{DEMO_WHEN_HOLDS};
  c.holds = holds;
  return c;
}

// The rows the lesson made current, in order.
std::vector<const LESSON_SCRIPT_ROW*> g_rows;
const LESSON_SCRIPT_ROW* g_script = nullptr;  // the lesson's script
void WatchRows() {
  const LESSON_SCRIPT_ROW* row = LesIsSwingLessonActive() ? LesGetCurrentRow() : nullptr;
  if (row && (g_rows.empty() || g_rows.back() != row)) g_rows.push_back(row);
}

struct HAND_CASE {
  u16 hand_button;
  const char* name;
  u16 gauge_centre;
  u16 picture_side;  // of the lesson hole's film, by the hand decision
};
class SwingLessonRunTest : public LessonRunTest, public ::testing::WithParamInterface<HAND_CASE> {};

// From the lessons menu to the player's first turn: every spoken line and demonstration of the
// first section runs in order (the demonstrations, whose recordings the installation lacks,
// advance without a click), the gauge centred for the hand; at the turn the panel takes clicks
// and its quit leaves for the lessons menu.
TEST_P(SwingLessonRunTest, TheFirstSectionRunsToThePlayersTurnForEachHand) {
  const HAND_CASE& hand = GetParam();
  g_rows.clear();
  g_seen.clear();
  DEMO_SCREEN_DRIVER d;
  d.watch = [](size_t step) {
    CheckpointWatch(step);
    WatchRows();
  };
  Step(&d, {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, kPracticeButton}, kDeadlineMs),
            DemoClickStep(kPracticeButton), DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_SWING_LESSON}, kDeadlineMs),
            DemoClickStep(LES_WID_SWING_LESSON), DemoWaitStep(Screen(LES_WID_INTRO), kDeadlineMs),
            DemoKeyStep("space"),
            DemoWaitStep({DEMO_WHEN_CLICKABLE, hand.hand_button}, kDeadlineMs),
            DemoClickStep(hand.hand_button), DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs),
            DemoWaitStep(When(IsLineSpoken), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_ELAPSED, 1500}, kDeadlineMs),
            DemoDumpStep(std::string("swing_lesson_line_") + hand.name),
            DemoWaitStep(When(IsTryRow), kStartDeadlineMs)});
  Check(&d, [] {
    g_seen["gauge centre"] = std::to_string(LesGetGaugeCentre());
    g_script = LesGetScriptStart();
  });
  // The player's turn takes clicks: the swing button could be pressed; the quit is.
  Step(&d, {DemoWaitStep({DEMO_WHEN_CLICKABLE, LES_WID_SWING}, kDeadlineMs),
            DemoDumpStep(std::string("swing_lesson_turn_") + hand.name),
            DemoClickStep(LES_WID_QUIT), DemoWaitStep(Screen(LES_WID_MENU), kDeadlineMs)});
  Check(&d, [] {
    g_seen["lesson after the quit"] = std::to_string(LesIsLessonActive());
    std::string error;
    PltScriptLoadText("0 quit\n", PltClockMs(), &error);
  });
  ExpectCleanEnd(d, RunDriven(&d, {}, MakeLessonDisc(root_)));

  EXPECT_EQ(g_seen["gauge centre"], std::to_string(hand.gauge_centre));
  EXPECT_EQ(g_seen["lesson after the quit"], "0");
  // The rows seen are the script's in order, every line and demonstration (the rows that
  // wait) among them, up to the first player's turn.
  ASSERT_EQ(g_script, LesScriptRows(LesSwingLessonScript(hand.picture_side))) << "the hand's script";
  const LESSON_SCRIPT_ROW* turn = g_script;
  while (turn->opcode != LES_OP_TRY_INTRO) ++turn;
  std::vector<const LESSON_SCRIPT_ROW*> seen, waiting;
  for (const LESSON_SCRIPT_ROW* row : g_rows)
    if (row >= g_script && row <= turn) seen.push_back(row);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), turn);
  for (const LESSON_SCRIPT_ROW* row = g_script; row < turn; ++row)
    if (row->opcode == LES_OP_SAY || row->opcode == LES_OP_DEMO_INTRO) waiting.push_back(row);
  std::vector<const LESSON_SCRIPT_ROW*> seen_waiting;
  for (const LESSON_SCRIPT_ROW* row : seen)
    if (row->opcode == LES_OP_SAY || row->opcode == LES_OP_DEMO_INTRO) seen_waiting.push_back(row);
  EXPECT_EQ(seen_waiting, waiting);
}
INSTANTIATE_TEST_SUITE_P(Hands, SwingLessonRunTest,
                         ::testing::Values(HAND_CASE{LES_WID_LEFT_HANDED, "left", 240, 1},
                                           HAND_CASE{LES_WID_RIGHT_HANDED, "right", 392, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
