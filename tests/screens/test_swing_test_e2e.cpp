// The swing-test view in the real game main on a copy of the quick installation, headless on the
// virtual clock, driven by the screen driver: play, the course, the player menu's new player,
// and the creation screen's swing-test button open the view; its swing button runs a scripted
// swing (fed closed-loop through the golfer window) whose player lets go of the button late;
// back returns to the creation screen, and the program is left through the menus. The view
// before, during and just after the swing is left in the frames folder
// ("swing_test_view_*.png").
#include <algorithm>

#include "core/input.h"
#include "game/player.h"
#include "game/playerpanels.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "screens/courseselect.h"
#include "screens/framework.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/screen_run_fixture.h"
#include "screens/swingtest.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "tools/harness/scene_swing_feed.h"

namespace {
const u16 kPlayButton = 5, kConfirmQuitClass = 41;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000, kSwingDeadlineMs = 60000;
// How long the player keeps the button down once the swing is over.
const u32 kLateMs = 1500;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_CONDITION Style(u16 wid, u32 bits) { return {DEMO_WHEN_STYLE, wid, bits}; }
bool PanelShown() { return WinIsShownByID(PNL_WID_SWING_TEST_PANEL) != 0; }

// What the run saw.
struct SEEN {
  size_t swing_step = 0, back_step = 0;
  bool fed = false, planned = false;
  u16 players_before = 0, players_after = 0;
  i32 ball[3] = {}, ball_after[3] = {};
  // During the swing: its mode, the deepest backswing, whether the club reached the ball,
  // whether the ball was struck or moved, and whether the panel showed.
  bool active = false, armed = false, struck = false, ball_moved = false;
  bool panel_during_swing = false;
  i16 mode = -1;
  f64 deepest = 0;
  // After it: the button still down, the panel while it was, and when the player let go and
  // when the panel came back.
  u32 over_at = 0, let_go_at = 0, panel_back_at = 0;
  bool held_after = false, panel_while_held = false;
};
SEEN seen;

void Watch(size_t step) {
  if (!seen.fed) {
    GameSwingFeedInstall();  // the game's classes are registered by the main loop's start
    seen.fed = true;
  }
  if (step == seen.swing_step && !seen.planned) {
    SCRIPTED_SWING swing;
    swing.target = 70;
    GameSwingFeedPlan(swing);
    seen.planned = true;
    seen.players_before = PlrGetPlayerCount();
    PlrGetBallPosition(seen.ball);
  }
  if (step == seen.back_step && seen.players_after == 0) {
    seen.players_after = PlrGetPlayerCount();
    PlrGetBallPosition(seen.ball_after);
  }
  if (!seen.planned) return;
  const MOU_SWING* s = MouGetSwing();
  if (MouIsSwingActive()) {
    seen.active = true;
    seen.mode = s->mode;
    seen.deepest = std::min(seen.deepest, s->position);
    seen.armed = seen.armed || s->armed;
    seen.struck = seen.struck || s->struck;
    seen.ball_moved = seen.ball_moved || PhyIsBallMoving();
    seen.panel_during_swing = seen.panel_during_swing || PanelShown();
    return;
  }
  if (!seen.active) return;
  const u32 now = PltClockMs();
  if (!seen.let_go_at) {
    if (!seen.over_at) {
      seen.over_at = now;
      u16 buttons = 0;
      InpGetMouseButtons(&buttons);
      seen.held_after = buttons != 0;
    }
    seen.panel_while_held = seen.panel_while_held || PanelShown();
    if (now - seen.over_at >= kLateMs) {
      GameSwingFeedLetGo();
      seen.let_go_at = now;
    }
  } else if (!seen.panel_back_at && PanelShown()) {
    seen.panel_back_at = now;
  }
}

class SwingTestRunTest : public ScreenRunTest {};

TEST_F(SwingTestRunTest, ATestSwingNeverStrikesTheBallAndThePanelWaitsForTheButtonsRelease) {
  seen = SEEN{};
  DEMO_SCREEN_DRIVER d;
  d.steps = {
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoClickStep(kPlayButton),
      DemoWaitStep(Screen(MNU_WID_COURSESELECT), kDeadlineMs),
      DemoClickStep(MNU_WID_FIRST_COURSE_ROW),
      DemoClickStep(MNU_WID_COURSE_NEXT),
      DemoWaitStep(Screen(MNU_WID_PLAYERMENU), kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_NEW),
      DemoWaitStep(Screen(MNU_WID_PLAYERCREATE), kDeadlineMs),
      DemoClickStep(PLR_WID_SWING_TEST),
      DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs),
      DemoDumpStep("swing_test_view_before_swing"),
      DemoClickStep(PNL_WID_SWING_TEST_SWING),
      DemoWaitStep(Style(PNL_WID_SWING_TEST_PANEL, WSTYLE_HIDDEN), kDeadlineMs),
      DemoDumpStep("swing_test_view_during_swing"),
      DemoWaitStep({DEMO_WHEN_SHOWN, PNL_WID_SWING_TEST_PANEL}, kSwingDeadlineMs),
      DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs),
      DemoDumpStep("swing_test_view_after_swing"),
      DemoClickStep(PNL_WID_SWING_TEST_BACK),
      DemoWaitStep(Screen(MNU_WID_PLAYERCREATE), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_GONE, WID_GAMESCREEN}, kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_CANCEL),
      DemoWaitStep(Screen(MNU_WID_PLAYERMENU), kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_BACK),
      DemoWaitStep(Screen(MNU_WID_COURSESELECT), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoPointStep(MNU_WID_COURSE_PICTURE),  // the keys go to the window under the pointer
      DemoKeyStep("escape"),
      DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_STYLE, WID_MAINMENUQUIT, WSTYLE_ENABLED}, kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass),
  };
  for (size_t i = 0; i < d.steps.size(); ++i) {
    if (d.steps[i].kind != DEMO_CLICK) continue;
    if (d.steps[i].wid == PNL_WID_SWING_TEST_SWING) seen.swing_step = i;
    if (d.steps[i].wid == PNL_WID_SWING_TEST_BACK) seen.back_step = i;
  }
  d.watch = Watch;
  ExpectCleanEnd(d, RunDriven(&d));
  // The swing ran in the test mode, through the ball, and struck nothing.
  EXPECT_TRUE(seen.active);
  EXPECT_EQ(seen.mode, MOU_MODE_SWING_TEST);
  EXPECT_LT(seen.deepest, -1000) << "a backswing to 70 % of the meter";
  EXPECT_TRUE(seen.armed) << "the club came through the ball";
  EXPECT_FALSE(seen.struck);
  EXPECT_FALSE(seen.ball_moved);
  EXPECT_EQ(seen.ball_after[0], seen.ball[0]);
  EXPECT_EQ(seen.ball_after[1], seen.ball[1]);
  EXPECT_EQ(seen.ball_after[2], seen.ball[2]);
  EXPECT_EQ(seen.ball[0], 1769472) << "the practice scene's ball";
  // The panel stayed away while the player held the button and came back once it was up.
  EXPECT_FALSE(seen.panel_during_swing);
  EXPECT_TRUE(seen.held_after);
  EXPECT_FALSE(seen.panel_while_held);
  EXPECT_NE(seen.let_go_at, 0u);
  EXPECT_GE(seen.panel_back_at, seen.let_go_at);
  EXPECT_EQ(seen.players_after, seen.players_before) << "the swing added or took no player";
}
}  // namespace
