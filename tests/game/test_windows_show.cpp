// The leaderboard's show routine and the main menu's quit buttons, on the pending main menu.
#include <algorithm>
#include <string>
#include <vector>

#include "course/course.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/show.h"
#include "game_classes_fixture.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/mainmenu.h"

namespace {
// The pending main menu built and current.
class ShowTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    ASSERT_EQ(MnuBuildMainMenu(), 0);
    MnuSetCurrentScreen(WID_MAINMENU);
    menu_ = Window(WID_MAINMENU);
  }
  // Course 1 and the installation's first two players after a round played for handicaps on
  // every hole, the first player on his second update.
  void UseTheDemoRound() {
    CopyDemoFolders({"COURSES", "SAVED"});
    CrsSetCourseNumber(1);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, 1);
    for (u16 n = 0; n < 2; ++n) {
      PLAYER_SLOT slot{};
      ASSERT_EQ(PlrLoadFileIntoSlot(&slot, n + 1), 0);
      std::fill(slot.strokes, slot.strokes + 18, 5);
      std::fill(slot.played_out, slot.played_out + 18, 1);
      slot.profile.handicap_rounds = static_cast<u16>(1 - n);
      u16 index = PLR_FIRST_FREE;
      ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    }
    PlrSelect(0, 0);
  }
  // The message box's button of a class.
  static u16 BoxButton(u16 class_id) {
    const u16 box = Window(WID_MSGBOX);
    for (u16 n = 0; n < WinGetChildCount(box); ++n) {
      const u16 child = WinGetChildSlot(box, n);
      if (child && WinGetClassID(child) == class_id) return child;
    }
    ADD_FAILURE() << "no button of class " << class_id;
    return 0;
  }
  u16 menu_ = 0;
};

// The quit button asks over the main menu; the question's class-41 button ends the main loop,
// its other button only closes the question.
TEST_F(ShowTest, OnlyTheQuitQuestionsClass41ButtonEndsTheMainLoop) {
  const u32 style = WinGetStyle(Window(5));
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    WinSendMessageByID(WID_MAINMENUQUIT, MSG_CLICK, 0, 0);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(Text(WinGetChildSlot(Window(WID_MSGBOX), 0)), WinGetTextByID(GAM_TEXT_QUIT_QUESTION));
    EXPECT_EQ(WinGetStyle(Window(5)), style & ~u32{WSTYLE_ENABLED}) << "the menu's buttons wait";
    WinSendMessage(BoxButton(confirm ? u16{GAM_CLASS_CONFIRM_QUIT} : u16{CLS_DLGBUTTON}), MSG_CLICK,
                   0, 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_EQ(WinGetStyle(Window(5)), style) << "the menu's buttons back";
    EXPECT_EQ(WinIsQuitting(), confirm ? 1 : 0);
  }
  EXPECT_EQ(WinRunMainLoop(), 0) << "the loop ends at once";
}

// The pointer over the quit button lights its label, leaving it puts it back.
TEST_F(ShowTest, TheQuitButtonsLabelFollowsThePointer) {
  const u16 quit = Window(WID_MAINMENUQUIT);
  WinSendMessage(quit, MSG_MOUSEENTER, 0, 0);
  EXPECT_EQ(WinGetTextRecord(quit)->text_colour, GAM_MENU_LABEL_HOT);
  WinSendMessage(quit, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(WinGetTextRecord(quit)->text_colour, GAM_MENU_LABEL);
}

// The leaderboard takes the current screen's place, remembering it as the return screen, and
// the handicap updates start once it is shown: a round played for handicaps tells the first
// player whose handicap changed over it.
TEST_F(ShowTest, TheLeaderboardReplacesTheCurrentScreenThenTheHandicapUpdatesStart) {
  UseTheDemoRound();
  GamShowLeaderboard();
  const u16 board = Window(WID_LEADERBOARD);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_LEADERBOARD);
  EXPECT_EQ(MnuGetReturnScreen(), WID_MAINMENU);
  EXPECT_EQ(WinTestStyle(board, WSTYLE_HIDDEN), 0);
  EXPECT_NE(WinTestStyle(menu_, WSTYLE_HIDDEN), 0);
  EXPECT_EQ(WinTestStyle(menu_, WSTYLE_ENABLED), 0);
  EXPECT_TRUE(WinIsWindowIDInUse(WID_LEADERBOARDDONE));
  ASSERT_TRUE(WinIsMessageBoxOpen());
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), board);
  EXPECT_NE(BoxButton(HCP_CLS_NEXT_PLAYER), 0);
}

// A leaderboard that cannot be built ends the program with the build's status before the
// handicap updates start.
TEST_F(ShowTest, ALeaderboardThatCannotBeBuiltIsFatal) {
  UseTheDemoRound();
  u16 holder = 0;
  ASSERT_EQ(WinCreateWindow(&holder, WinAllocWindowID(), CLS_DEFAULT, 0, 0, 0, 1, 1, WIN_ROOT,
                            WIN_MAX_WINDOWS),
            0);
  for (u16 window = 0;
       WinCreateWindow(&window, WinAllocWindowID(), CLS_DEFAULT, 0, 0, 0, 1, 1, holder, 0) == 0;) {
  }
  EXPECT_EQ(FatalText([] { GamShowLeaderboard(); }), "Unable to create any more windows");
  EXPECT_EQ(PlrGetSlot(0)->profile.handicap_rounds, 1) << "no player was updated";
}
}  // namespace
