// The real game main on a copy of the quick installation, headless on the virtual clock, driven
// by the screen driver through the game screen: the main menu's quick start starts the demo's
// round on the game screen; on hole 1 before the first shot the view toggle is clicked both
// ways; Escape asks to quit the round and a second Escape takes the question back; the first
// player's tee shot is swung (the whole round's scripted swing) and its after-shot bar goes on;
// then Escape, the pointer on the question's first button and Enter end the round on the main
// menu, and the program quits cleanly. Frames of the screen, the club panel, the view panel, the
// question and the after-shot bar are left in the drivers' frames folder ("game_screen_*.png").
#include "game/aftershot.h"
#include "game/player.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/platform.h"
#include "screens/screen_run_fixture.h"
#include "screens/questionboxes.h"
#include "swing/mouse.h"
#include "tools/harness/scene_swing_feed.h"

namespace {
const u16 kQuickStartButton = 3, kConfirmQuitClass = 41;
const u16 kViewToggle = 212, kClubBag = 214, kPlayWindow = 204;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000, kShotDeadlineMs = 120000;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_CONDITION Style(u16 wid, u32 bits) { return {DEMO_WHEN_STYLE, wid, bits}; }

// What the run saw at its moments.
struct SEEN {
  bool fed = false;  // the swing feed installed
  // The steps read: the play window's click, the view toggle's second click and Enter on the
  // quit question.
  size_t swing_step = 0, second_toggle = 0, enter_step = 0;
  bool swung = false;
  bool bag_shown_after_first_click = false, bag_hidden_after_second = false;
  u16 box_yes_class = 0;  // the quit question's first button
  u16 players = 0;
  size_t last_step = ~size_t{0};  // the step of the last poll
};
SEEN seen;

class GameScreenRunTest : public ScreenRunTest {};

// The quick start's round on the game screen, driven as a user plays it.
TEST_F(GameScreenRunTest, TheQuickStartsRoundPlaysOnTheGameScreenAndQuitsToTheMainMenu) {
  seen = SEEN{};
  DEMO_SCREEN_DRIVER d;
  d.steps = {
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoClickStep(kQuickStartButton),
      DemoWaitStep(Screen(WID_GAMESCREEN), kStartDeadlineMs),
      // The hole's presentation in its box, then the play screen ready for the shot.
      DemoWaitStep(Style(WID_QCB, WSTYLE_ENABLED), kStartDeadlineMs),
      DemoDumpStep("game_screen_hole_presentation"),
      DemoWaitStep(Style(WID_QCB, WSTYLE_HIDDEN), kStartDeadlineMs),
      DemoWaitStep(Style(kPlayWindow, WSTYLE_ENABLED), kStartDeadlineMs),
      DemoWaitStep(Style(kViewToggle, WSTYLE_ENABLED), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kStartDeadlineMs),
      DemoDumpStep("game_screen"),
      // The view toggle both ways: the club panel, then the view panel again.
      DemoClickStep(kViewToggle),
      DemoWaitStep(Style(kClubBag, WSTYLE_ENABLED), kDeadlineMs),
      DemoDumpStep("game_screen_club_panel"),
      DemoClickStep(kViewToggle),
      DemoWaitStep(Style(kClubBag, WSTYLE_HIDDEN), kDeadlineMs),
      DemoDumpStep("game_screen_view_panel"),
      // The quit question, taken back.
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoDumpStep("game_screen_quit_question"),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(false), kDeadlineMs),
      DemoWaitStep(Style(kPlayWindow, WSTYLE_ENABLED), kDeadlineMs),
      // The tee shot, and on from its bar.
      DemoClickStep(kPlayWindow),
      DemoWaitStep(Style(GAM_WID_CONTINUE, WSTYLE_ENABLED), kShotDeadlineMs),
      DemoWaitStep({DEMO_WHEN_SHOWN, WID_AFTERSHOTBAR}, kShotDeadlineMs),  // built whole
      DemoDumpStep("game_screen_after_shot_bar"),
      DemoClickStep(GAM_WID_CONTINUE),
      DemoWaitStep({DEMO_WHEN_GONE, WID_AFTERSHOTBAR}, kShotDeadlineMs),
      DemoWaitStep(Style(kPlayWindow, WSTYLE_ENABLED), kShotDeadlineMs),
      // Escape (the pointer moved onto the screen: the continue button under it went), the
      // pointer on the first button, Enter: the main menu.
      DemoPointStep(kPlayWindow),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoPointChildStep(WID_MSGBOX, PNL_CLS_QUIT_YES),
      DemoKeyStep("enter"),
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_GONE, WID_GAMESCREEN}, kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      // And the program's own quit.
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass),
  };
  // The steps the watch reads, found by what they do.
  auto nth = [&d](DEMO_STEP_KIND kind, u16 wid, int n) {
    for (size_t i = 0; i < d.steps.size(); ++i)
      if (d.steps[i].kind == kind && (kind == DEMO_KEY || d.steps[i].wid == wid) && n-- == 0)
        return i;
    return d.steps.size();
  };
  seen.swing_step = nth(DEMO_CLICK, kPlayWindow, 0);
  seen.second_toggle = nth(DEMO_CLICK, kViewToggle, 1);
  seen.enter_step = nth(DEMO_KEY, 0, 3);  // after three Escapes
  ASSERT_EQ(d.steps[seen.enter_step].key, "enter");
  d.watch = [](size_t step) {
    if (!seen.fed) {
      GameSwingFeedInstall();  // the game's classes are registered by the main loop's start
      seen.fed = true;
    }
    if (step == seen.swing_step && !seen.swung) {
      // The first player's tee shot: a scripted backswing to 70 % of the meter.
      SCRIPTED_SWING swing;
      swing.target = 70;
      GameSwingFeedPlan(swing);
      seen.swung = true;
      seen.players = PlrGetPlayerCount();
    }
    // The moments are read at the first poll of their step, before it acts.
    if (step == seen.last_step) return;
    seen.last_step = step;
    if (step == seen.second_toggle)
      seen.bag_shown_after_first_click = !WinTestStyleByID(kClubBag, WSTYLE_HIDDEN);
    if (step == seen.second_toggle + 2)  // its wait done
      seen.bag_hidden_after_second = WinTestStyleByID(kClubBag, WSTYLE_HIDDEN) != 0;
    if (step == seen.enter_step && WinIsMessageBoxOpen()) {
      const u16 pointer = WinGetPointerWindow();
      seen.box_yes_class = pointer ? WinGetClassID(pointer) : 0;
    }
  };
  ExpectCleanEnd(d, RunDriven(&d));
  EXPECT_TRUE(seen.swung);
  EXPECT_EQ(seen.players, 2) << "the installation's quick start has two players";
  EXPECT_TRUE(seen.bag_shown_after_first_click);
  EXPECT_TRUE(seen.bag_hidden_after_second);
  EXPECT_EQ(seen.box_yes_class, PNL_CLS_QUIT_YES) << "the pointer was on the first button";
}
}  // namespace
