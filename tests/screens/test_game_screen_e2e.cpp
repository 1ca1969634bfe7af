// The real game main on a copy of the quick installation, headless on the virtual clock, driven
// by the screen driver through the game screen: the main menu's quick start starts the demo's
// round on the game screen; on hole 1 before the first shot the view toggle is clicked both
// ways, and between them a club is chosen in the club box, the stance box opens, turns the
// stance open twice and closes, and the aim marker is dragged across the photograph; Escape asks
// to quit the round and a second Escape takes the question back; the options box opens (its
// green-grid entry clicked), opens and closes again; the first player's tee shot is swung (the
// whole round's scripted swing) with that club, stance and aim, and its after-shot bar goes on;
// then Escape, the pointer on the question's first button and Enter end the round on the main
// menu, and the program quits cleanly. Frames of the screen, the club panel, the stance box, the
// view panel, the question, the options box and the after-shot bar are left in the drivers'
// frames folder ("game_screen_*.png").
#include "core/options.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/player.h"
#include "game/scoring.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/platform.h"
#include "screens/screen_run_fixture.h"
#include "screens/ingameboxes.h"
#include "screens/questionboxes.h"
#include "swing/mouse.h"
#include "tools/harness/scene_swing_feed.h"

namespace {
const u16 kQuickStartButton = 3, kConfirmQuitClass = 41;
const u16 kViewToggle = 212, kClubBag = 214, kPlayWindow = 204;
const u16 kSecondClub = WID_FIRST_CLUB_BUTTON + 1, kShowStance = 326, kHideStance = 327,
          kOpenStance = 329, kGreenGridEntry = 151;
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
  // The club of the second button, the grid before the options box, the aim before and after
  // the drag; at the swing its club, open stance and aim.
  u16 second_club = 0xFFFF, grid_before = 0, aim_before = 0, aim_after = 0;
  size_t club_step = 0, drag_step = 0, options_step = 0;
  u16 swing_club = 0xFFFF, swing_aim = 0, grid_after = 0;
  i16 swing_open = 0;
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
      // A club of the club box, then the stance box opened, two clicks more open, and closed.
      DemoClickStep(kSecondClub),
      DemoWaitStep(Style(kSecondClub, WSTYLE_SELECTED), kDeadlineMs),
      DemoClickStep(kShowStance),
      DemoWaitStep(Style(WID_STANCEBOX, WSTYLE_ENABLED), kDeadlineMs),
      DemoClickStep(kOpenStance),
      DemoClickStep(kOpenStance),
      DemoDumpStep("game_screen_stance_box"),
      DemoClickStep(kHideStance),
      DemoWaitStep(Style(WID_STANCEBOX, WSTYLE_HIDDEN), kDeadlineMs),
      // The aim marker dragged across the photograph (the plan window, which the pointer would
      // meet on the marker's column, is away with the view panel).
      DemoDragStep(WID_AIMPANEL, -40, 0),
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
      // The options box, its green-grid entry, and the box opened and closed again.
      DemoClickStep(WID_OPTIONSBOX),
      DemoWaitStep({DEMO_WHEN_IN_USE, WID_OPTIONSROWS}, kDeadlineMs),
      DemoClickStep(kGreenGridEntry),
      DemoWaitStep({DEMO_WHEN_GONE, WID_OPTIONSROWS}, kDeadlineMs),
      DemoClickStep(WID_OPTIONSBOX),
      DemoWaitStep({DEMO_WHEN_IN_USE, WID_OPTIONSROWS}, kDeadlineMs),
      DemoDumpStep("game_screen_options_box"),
      DemoClickStep(WID_OPTIONSBOX),
      DemoWaitStep({DEMO_WHEN_GONE, WID_OPTIONSROWS}, kDeadlineMs),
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
  seen.club_step = nth(DEMO_CLICK, kSecondClub, 0);
  seen.drag_step = nth(DEMO_DRAG, WID_AIMPANEL, 0);
  seen.options_step = nth(DEMO_CLICK, WID_OPTIONSBOX, 0);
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
      seen.swing_club = PlrGetClub();
      u16 stance = 0;
      PlrGetStanceWord(&stance);
      seen.swing_open = PnlStanceField(stance, PNL_STANCE_OPEN_SHIFT);
      seen.swing_aim = GamGetAimMarkerX();
      seen.grid_after = OptGetOption(OPT_GREEN_GRID);
    }
    // The moments are read at the first poll of their step, before it acts.
    if (step == seen.last_step) return;
    seen.last_step = step;
    if (step == seen.club_step) seen.second_club = PlrNthClubInBag(2);
    if (step == seen.drag_step) seen.aim_before = GamGetAimMarkerX();
    if (step == seen.drag_step + 1) seen.aim_after = GamGetAimMarkerX();
    if (step == seen.options_step) seen.grid_before = OptGetOption(OPT_GREEN_GRID);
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
  // The shot started with the club chosen, the stance opened twice and the dragged aim.
  EXPECT_EQ(seen.swing_club, seen.second_club);
  EXPECT_EQ(seen.swing_open, 8);
  EXPECT_NE(seen.aim_after, seen.aim_before);
  EXPECT_EQ(seen.swing_aim, seen.aim_after);
  EXPECT_EQ(seen.grid_after, seen.grid_before ? 0 : 1);
}
}  // namespace
