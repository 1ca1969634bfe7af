// Lesson mode played as a user would, in the real game main on the quick installation: the
// marker file starts the swing lesson once; the welcome is skipped to the choice of hand; the
// lesson returns to the main menu; practice at each lesson group of the lessons menu, and back.
#include <functional>
#include <map>

#include "core/files.h"
#include "gfx/screen.h"
#include "platform/script.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/lesson_fixture.h"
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
            DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs)});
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
      {"game screen after the lesson", "0"},
      {"lesson after the lesson", "0"},
  };
  const u16 groups[LES_SPOTS] = {5, 8, 11, 14, 17, 20, 23, 26};
  for (u16 spot = 0; spot < LES_SPOTS; ++spot)
    expected["practice " + std::to_string(spot)] = "1 " + std::to_string(groups[spot]);
  EXPECT_EQ(g_seen, expected);
}
}  // namespace
