// The aim panel and the aim marker on the play screen of hole 1: the press, the drag within the
// panel, the release that stores the aim, the leave that drops it, the right-click mode, the
// options box and the plan window; the marker's timed messages.
#include <algorithm>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/options.h"
#include "course/course.h"
#include "course/scene/plan.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/playwindow_fixture.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/aimpanel.h"
#include "screens/ingameboxes.h"
#include "tools/harness/pointer.h"
#include "swing/distances.h"

namespace {
u16 Handle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
WINDOW_RECORD Marker() { return *WinGetWindowRecord(Handle(WID_AIMMARKER)); }
std::pair<i16, i16> Pointer() {
  u16 buttons = 0;
  i16 x = 0, y = 0;
  InpReadMouse(&buttons, &x, &y);
  return {x, y};
}
u16 SwingFor(u16 column) {
  const u16 before = GamGetAimMarkerX();
  GamSetAimMarkerX(column);
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  GamSetAimMarkerX(before);
  return swing;
}

class AimPanelTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSetOption(OPT_VIDEO, 0);
    OptSetOption(OPT_PLAN_VIEW, 0);
    GopSetOption(GOP_MATCH_TYPE, 0);
    ClbLoadDistances();
    AddPlayer("Ann Lee", 200);
    BuildScreen();
    ASSERT_EQ(GamSetCurrentHole(1), 0);
    ASSERT_EQ(GamStartHole(), 0);
    CrsPinScreenPoint(pin_);
    row_ = GamAimMarkerTop(pin_[1]);
    GamSetAimMarkerX(300);
    panel_ = Handle(WID_AIMPANEL);
  }
  void Send(u16 message, i16 x, i16 y) { WinSendMessage(panel_, message, 0, WinPackPoint(x, y)); }
  void Press(i16 x, i16 y) {
    InpSetMousePosition(x, y);
    Send(MSG_LBUTTONDOWN, x, y);
  }
  i16 pin_[2] = {0, 0};
  i16 row_ = 0;
  u16 panel_ = 0;
};

TEST_F(AimPanelTest, APressShowsTheMarkerOnItsColumnAndConfinesThePointerToThePanel) {
  WinSetTimer(1800, Handle(WID_AIMMARKER), MSG_GS_SENDSELF, MSG_HIDE, 0);
  Press(100, 200);
  EXPECT_EQ(GamIsAimDragging(), 1);
  EXPECT_EQ(PlnAimDragActive(), 1);
  EXPECT_EQ(WinCountTimers(Handle(WID_AIMMARKER), MSG_GS_SENDSELF), 0);  // its self-hide gone
  EXPECT_FALSE(WinTestStyle(Handle(WID_AIMMARKER), WSTYLE_HIDDEN));
  EXPECT_EQ(Marker().x, 300 - 12);
  EXPECT_EQ(Marker().y, row_);
  EXPECT_EQ(ScrIsCursorShown(), 0);
  EXPECT_EQ(Pointer(), (std::pair<i16, i16>{300, 200}));  // onto the marker's column
  const struct {
    i16 x, y, held_x, held_y;
  } corners[] = {{-50, 600, 0, 419}, {900, 10, 639, 60}, {320, 240, 320, 240}};
  for (const auto& c : corners) {
    InpSetMousePosition(c.x, c.y);
    EXPECT_EQ(Pointer(), (std::pair<i16, i16>{c.held_x, c.held_y})) << c.x << "," << c.y;
  }
}

// Held messages move the marker by the pointer's motion, its column within 12..628; a pointer
// left of the press never wraps the column round; the stored aim stays until the release.
TEST_F(AimPanelTest, TheDragMovesTheMarkerWithinTheColumnRangeWithoutStoringIt) {
  Press(300, 200);
  const struct {
    i16 x;
    i16 column;
  } drags[] = {{340, 340}, {700, 628}, {629, 628}, {12, 12}, {5, 12}, {-30, 12}, {250, 250}};
  for (const auto& d : drags) {
    Send(MSG_LBUTTONHELD, d.x, 200);
    EXPECT_EQ(Marker().x, d.column - 12) << d.x;
    EXPECT_EQ(Marker().y, row_);
    EXPECT_EQ(GamGetAimMarkerX(), 300);
  }
}

// The release stores the clamped column, hides the marker, puts the pointer back under it at
// the release's x and reloads the golfer's swing only when the stance swing changed.
TEST_F(AimPanelTest, TheReleaseStoresTheAimAndReloadsTheSwingOnlyWhenItChanged) {
  const u16 screen = Handle(WID_GAMESCREEN);
  const u16 at_press = SwingFor(300);
  for (i16 x : {300, 12, 628, -40}) {
    SCOPED_TRACE(x);
    GamSetAimMarkerX(300);
    Press(300, 200);
    WinKillTimers(screen, MSG_GS_GOLFERSWING);
    Send(MSG_LBUTTONHELD, x, 200);
    Send(MSG_CLICK, x, 200);
    const u16 column = static_cast<u16>(std::clamp<i16>(x, 12, 628));
    EXPECT_EQ(GamGetAimMarkerX(), column);
    EXPECT_EQ(GamIsAimDragging(), 0);
    EXPECT_EQ(PlnAimDragActive(), 0);
    EXPECT_TRUE(WinTestStyle(Handle(WID_AIMMARKER), WSTYLE_HIDDEN));
    EXPECT_EQ(ScrIsCursorShown(), 1);
    EXPECT_EQ(ScrGetCursor(), 0);
    const bool changed = SwingFor(column) != at_press;
    EXPECT_EQ(WinCountTimers(screen, MSG_GS_GOLFERSWING) != 0, changed);
    if (x == 300) {
      EXPECT_FALSE(changed);
    }
    // The pointer at the release's x and the marker's row + 12, free to leave the panel again.
    const std::pair<i16, i16> back = Pointer();
    EXPECT_EQ(back.second, row_ + 12);
    if (x >= 0) {
      EXPECT_EQ(back.first, x);
    }
    InpSetMousePosition(0, 479);
    EXPECT_GT(Pointer().second, 419);
  }
}

// Leaving the panel drops the drag; the right-click mode makes a click flip its toggle only; an
// open options box makes a press do nothing; over the plan window the plan window takes it.
TEST_F(AimPanelTest, TheDragIsRefusedOrDroppedWhereItMustBe) {
  Press(300, 200);
  Send(MSG_LBUTTONHELD, 400, 200);
  WinSendMessage(panel_, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(GamIsAimDragging(), 0);
  EXPECT_TRUE(WinTestStyle(Handle(WID_AIMMARKER), WSTYLE_HIDDEN));
  Send(MSG_CLICK, 400, 200);
  EXPECT_EQ(GamGetAimMarkerX(), 300);

  GamSetRightClickMode(1);
  const u16 toggle = GamGetRightClickToggle();
  Press(300, 200);
  EXPECT_EQ(GamIsAimDragging(), 0);
  Send(MSG_CLICK, 400, 200);
  EXPECT_EQ(GamGetRightClickToggle(), toggle ? 0 : 1);
  EXPECT_EQ(GamGetAimMarkerX(), 300);
  GamSetRightClickMode(0);

  GamSetOptionsBoxOpen(1);
  Press(300, 200);
  EXPECT_EQ(GamIsAimDragging(), 0);
  EXPECT_TRUE(WinTestStyle(Handle(WID_AIMMARKER), WSTYLE_HIDDEN));
  GamSetOptionsBoxOpen(0);

  WinSendMessageByID(WID_PLANVIEW, MSG_SHOW, 0, 0);
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  WinGetRectFromWindowID(WID_PLANVIEW, &x, &y, &w, &h);
  ASSERT_GT(w, 0);
  Press(static_cast<i16>(x + w / 2), static_cast<i16>(y + h / 2));
  EXPECT_EQ(PlnIsPressed(), 1);  // the plan window's own drag
  EXPECT_TRUE(WinTestStyle(Handle(WID_AIMMARKER), WSTYLE_HIDDEN) == 0);
}

// A golfer-swing message to the marker during a drag comes back to the game screen 2 s later,
// for as long as the drag lasts; the play screen's self-hide of the marker hides it, and a press
// cancels it first.
TEST_F(AimPanelTest, TheMarkersTimedMessagesWaitForTheDragAndItsSelfHideIsCancelledByAPress) {
  const u16 marker = Handle(WID_AIMMARKER), screen = Handle(WID_GAMESCREEN);
  WinKillTimers(WIN_ANY, MSG_GS_GOLFERSWING);
  Press(300, 200);
  WinSendMessage(marker, MSG_GS_GOLFERSWING, 1, 0);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(WinCountTimers(screen, MSG_GS_GOLFERSWING), 1) << round;
    RunFor(2001);
  }
  Send(MSG_CLICK, 300, 200);
  RunFor(2001);
  EXPECT_EQ(WinCountTimers(screen, MSG_GS_GOLFERSWING), 0);

  WinSendMessage(marker, MSG_SHOW, 0, 0);
  WinSetTimer(GAM_AIM_MARKER_HIDE_MS, marker, MSG_GS_SENDSELF, MSG_HIDE, 0);
  RunFor(GAM_AIM_MARKER_HIDE_MS + 1);
  EXPECT_TRUE(WinTestStyle(marker, WSTYLE_HIDDEN));
  WinSendMessage(marker, MSG_SHOW, 0, 0);
  WinSetTimer(GAM_AIM_MARKER_HIDE_MS, marker, MSG_GS_SENDSELF, MSG_HIDE, 0);
  Press(300, 200);
  RunFor(GAM_AIM_MARKER_HIDE_MS + 1);
  EXPECT_FALSE(WinTestStyle(marker, WSTYLE_HIDDEN));
  // The cursor message sets the pointer's shape.
  WinSendMessage(marker, MSG_GS_CURSOR, 4, 0);
  EXPECT_EQ(ScrGetCursor(), 4);
}

// Frames to look at: the club panel with the club box after a club's click, the stance box open
// at an open stance and a high tee, the options box with eight rows, the marker mid-drag.
TEST_F(AimPanelTest, FramesOfTheBoxesAndTheDragToLookAt) {
  WinSendMessageByID(WID_VIEWTOGGLE, MSG_CLICK, 0, 0);
  ASSERT_FALSE(WinTestStyleByID(WID_CLUBBAG, WSTYLE_HIDDEN));
  WinSendMessageByID(WID_FIRST_CLUB_BUTTON + 2, MSG_CLICK, 0, 0);
  WinRedrawAll();
  EXPECT_TRUE(DemoDumpFrame("boxes_club_box"));
  WinSendMessageByID(326, MSG_CLICK, 0, 0);
  for (int click = 0; click < 2; ++click) WinSendMessageByID(329, MSG_CLICK, 0, 0);
  WinSendMessageByID(336, MSG_COMMAND, CMD_SLIDER_INC, 0);
  WinSendMessageByID(336, MSG_COMMAND, CMD_SLIDER_INC, 0);
  WinRedrawAll();
  EXPECT_TRUE(DemoDumpFrame("boxes_stance_box"));
  WinSendMessageByID(327, MSG_CLICK, 0, 0);
  for (u16 wid : {346, 347}) {  // the fixture's stand-ins for two of the entries
    u16 stand_in = Handle(wid);
    WinDestroyWindow(&stand_in);
  }
  ASSERT_EQ(PnlBuildOptionsBox(Handle(WID_GAMESCREEN), 8, 0x3FA), 0);
  WinRedrawAll();
  EXPECT_TRUE(DemoDumpFrame("boxes_options_box"));
  u16 box = Handle(WID_OPTIONSROWS);
  WinDestroyWindow(&box);
  Press(300, 200);
  Send(MSG_LBUTTONHELD, 420, 200);
  WinRedrawAll();
  Send(MSG_LBUTTONHELD, 420, 200);
  EXPECT_TRUE(DemoDumpFrame("boxes_aim_drag"));
}

}  // namespace
