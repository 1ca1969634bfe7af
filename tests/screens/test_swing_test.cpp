// The swing-test view on the quick installation, entered through the player creation screen's
// entry (GamEnterSwingTest): its tree against the golden file, the swing speed steps and where a
// profile's setting starts them, back and accept with the edit buffer, the match and the hole
// as they were afterwards and no depth-buffer file left, and Escape and the back action as back.
// The view is left in the frames folder (swing_test_view.png).
#include <cmath>
#include <string>

#include "core/memory.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/photo_fixture.h"
#include "course/zbuffer.h"
#include "core/display.h"
#include "game/game.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/golden_tree.h"
#include "screens/swingtest.h"
#include "support.h"
#include "swing/shot.h"
#include "tools/harness/pointer.h"

namespace {
const u16 kSpeed = 7;  // the profile's swing speed setting
const u32 kSteps[PNL_SWING_SPEED_STEPS] = {125, 145, 170, 198, 231, 270, 314, 367, 428, 500,
                                           583, 680, 793, 925, 1080, 1259, 1469, 1714, 1999};

u16 Handle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }

class SwingTestViewTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();  // as the program's entry does
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(MemInit(17301504, 33554432), 0);
    ASSERT_EQ(ScrInit(), 0);
    ASSERT_EQ(GamInit(), 0);
    PreInit();
    TerBuildSplineTable();
    CrsSetCurrentCourse(1);
    CrsSetCurrentHole(3);
    PlrStartNewPlayer();
    PlrSetProfileAttribute(nullptr, 9, 1);  // the installation's first golfer
    ASSERT_EQ(MnuBuildPlayerMenu(), 0);
    PlrShowDetailsScreen();
    ASSERT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERCREATE);
  }
  void TearDown() override {
    GamShutdown();
    PreShutdown();
    StartupTest::TearDown();
  }
  // The player creation screen's swing test, with the edit buffer's setting given.
  void Enter(u16 setting) {
    PlrSetProfileAttribute(nullptr, kSpeed, setting);
    players_ = PlrGetPlayerCount();
    file_blocks_ = MemCountBlocks(MID_FILELOAD);
    GamEnterSwingTest();
    ASSERT_TRUE(PnlIsSwingTestUp());
    ASSERT_EQ(MnuGetCurrentScreen(), WID_GAMESCREEN);
  }
  // Back at the player creation screen with the match, the hole and the memory as before.
  void ExpectLeft() {
    EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
    EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERCREATE);
    EXPECT_TRUE(WinIsShownByID(MNU_WID_PLAYERCREATE));
    EXPECT_EQ(PlrGetPlayerCount(), players_);
    EXPECT_EQ(CrsGetCurrentHole(), 3);
    EXPECT_EQ(MemCountBlocks(MID_FILELOAD), file_blocks_);
    EXPECT_EQ(MemCountBlocks(MID_ZB1) + MemCountBlocks(MID_ZB2), 0);
  }
  static u32 Slider() { return WinGetSliderValue(Handle(PNL_WID_SWING_TEST_SPEED)); }
  u16 players_ = 0, file_blocks_ = 0;
};

TEST(SwingTestSteps, TheSwingSpeedStepsGrowBySixteenOverEighteenSteps) {
  for (u16 i = 0; i < PNL_SWING_SPEED_STEPS; ++i) EXPECT_EQ(PnlSwingSpeedStep(i), kSteps[i]) << i;
}

TEST_F(SwingTestViewTest, TheEntryBuildsTheViewAsItsTableSaysOverTheHiddenCreationScreen) {
  PlrSetProfileAttribute(nullptr, 2, 0);  // right-handed: the golfer stands left of the ball
  ASSERT_NO_FATAL_FAILURE(Enter(793));
  WinRedrawAll();
  ScrUpdate();
  EXPECT_TRUE(DemoDumpFrame("swing_test_view"));
  EXPECT_EQ(MnuGetReturnScreen(), MNU_WID_PLAYERCREATE);
  EXPECT_FALSE(WinIsShownByID(MNU_WID_PLAYERCREATE));
  EXPECT_EQ(PlrGetPlayerCount(), players_ + 1);
  EXPECT_EQ(PlrGetAttribute(kSpeed, 0), 793);
  EXPECT_EQ(PlrGetClub(), 0);
  i32 ball[3];
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[0], 1769472);
  EXPECT_EQ(ball[1], 0);
  EXPECT_EQ(ball[2], -1245184);
  EXPECT_NE(*ZbfSlot(0), 0u) << "the practice scene's depth buffer";
  const u16 slider = Handle(PNL_WID_SWING_TEST_SPEED);
  u16 count = 0;
  MEMHANDLE table = 0;
  ASSERT_EQ(WinGetSliderSteps(slider, &count, &table), 0);
  ASSERT_EQ(count, PNL_SWING_SPEED_STEPS);
  const u8* values = WinBlockPointer(table, 4u * count);
  ASSERT_NE(values, nullptr);
  for (u16 k = 0; k < count; ++k)
    EXPECT_EQ(values[4 * k] | values[4 * k + 1] << 8, kSteps[k]) << k;
  for (u16 n = 0, count_parts = WinGetChildCount(slider); n < count_parts; ++n)
    if (u16 part = WinGetChildSlot(slider, n)) WinDestroyWindow(&part);
  u16 gw = 0, gh = 0, sw = 0, sh = 0;
  WinGetSize(Handle(WID_GOLFERSPRITE), &gw, &gh);
  WinGetSize(Handle(PNL_WID_SWING_TEST_SWING), &sw, &sh);
  const IMAGE_DESC* skin = WinGetSkin(WIN_SKIN_EXTRA_UP, 6);
  const IMAGE_DESC* back = WinGetSkin(WIN_SKIN_NAV_NORMAL, 0);
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(sw, skin->width);
  auto size = [](u16 w, u16 h) { return std::to_string(w) + "x" + std::to_string(h); };
  EXPECT_EQ(GoldenTreeDifference(Handle(WID_GAMESCREEN), "swing_test_view.txt",
                                 {{"golfer", size(gw, gh)},
                                  {"nav_skin", "110x21"},
                                  {"back_skin", size(back->width, back->height)},
                                  {"swing_skin", size(skin->width, skin->height)},
                                  {"292", WinGetTextByID(292)}}),
            "");
}

// The panel's controls as the installation's skins size them: each within the panel and on the
// screen, none over another.
TEST_F(SwingTestViewTest, ThePanelsControlsStandApartInsideThePanel) {
  ASSERT_NO_FATAL_FAILURE(Enter(793));
  struct BOX {
    u16 wid;
    i16 x, y;
    u16 w, h;
  };
  auto box = [](u16 wid) {
    BOX b{wid, 0, 0, 0, 0};
    WinGetRect(Handle(wid), &b.x, &b.y, &b.w, &b.h);
    return b;
  };
  const BOX panel = box(PNL_WID_SWING_TEST_PANEL);
  const BOX controls[] = {box(PNL_WID_SWING_TEST_BACK), box(PNL_WID_SWING_TEST_SWING),
                          box(PNL_WID_SWING_TEST_ACCEPT), box(PNL_WID_SWING_TEST_SPEED)};
  EXPECT_LE(panel.x + panel.w, 640);
  EXPECT_LE(panel.y + panel.h, 480);
  for (const BOX& c : controls) {
    SCOPED_TRACE(c.wid);
    EXPECT_GT(c.w, 0);
    EXPECT_GE(c.x, panel.x);
    EXPECT_GE(c.y, panel.y);
    EXPECT_LE(c.x + c.w, panel.x + panel.w);
    EXPECT_LE(c.y + c.h, panel.y + panel.h);
    for (const BOX& o : controls) {
      if (o.wid == c.wid) continue;
      EXPECT_TRUE(c.x + c.w <= o.x || o.x + o.w <= c.x || c.y + c.h <= o.y || o.y + o.h <= c.y)
          << "over " << o.wid;
    }
  }
}

// Where a setting starts the slider: the first step at or past it, the top step above them all;
// the test player swings with that step's value.
TEST_F(SwingTestViewTest, ASettingStartsTheSliderOnTheFirstStepAtOrPastIt) {
  const u16 cases[][2] = {{793, 793}, {600, 680}, {125, 125}, {100, 125}, {1999, 1999},
                          {2000, 1999}, {4000, 1999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    ASSERT_NO_FATAL_FAILURE(Enter(c[0]));
    EXPECT_EQ(Slider(), c[1]);
    EXPECT_EQ(PlrGetAttribute(kSpeed, 0), c[1]);
    WinSendMessageByID(PNL_WID_SWING_TEST_BACK, MSG_CLICK, 0, 0);
    ExpectLeft();
    EXPECT_EQ(PlrGetAttribute(kSpeed, 1), c[0]) << "back stores nothing";
  }
}

// The slider moved, then left by accept, back, Escape on the view or on the golfer, or the back
// action: only accept stores the slider's value in the edit buffer.
TEST_F(SwingTestViewTest, AcceptStoresTheMovedSliderAndEveryOtherWayOutLeavesTheSetting) {
  struct CASE {
    const char* name;
    void (*leave)();
    bool stores;
  };
  const CASE cases[] = {
      {"accept", [] { WinSendMessageByID(PNL_WID_SWING_TEST_ACCEPT, MSG_CLICK, 0, 0); }, true},
      {"back", [] { WinSendMessageByID(PNL_WID_SWING_TEST_BACK, MSG_CLICK, 0, 0); }, false},
      {"Escape on the view", [] { WinSendMessageByID(WID_GAMESCREEN, MSG_KEY, 27, 0); }, false},
      {"Escape on the golfer", [] { WinSendMessageByID(WID_GOLFERSPRITE, MSG_KEY, 27, 0); },
       false},
      {"the back action", [] { GamGoBack(); }, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Enter(793));
    WinSendMessageByID(PNL_WID_SWING_TEST_SPEED, MSG_COMMAND, CMD_SLIDER_INC, 0);
    EXPECT_EQ(Slider(), 925);
    EXPECT_EQ(PlrGetAttribute(kSpeed, 0), 925) << "the next test swing's setting";
    EXPECT_EQ(PlrGetAttribute(kSpeed, 1), 793);
    c.leave();
    EXPECT_FALSE(WinIsMessageBoxOpen()) << "no quit-round question";
    ExpectLeft();
    EXPECT_EQ(PlrGetAttribute(kSpeed, 1), c.stores ? 925 : 793);
  }
}
}  // namespace
