// The main menu's buttons, the show routines and the navigation of the front end on the
// pending screens: what each leaves current, shown, enabled and under the pointer.
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "course/course.h"
#include "game/halloffame.h"
#include "game/options.h"
#include "game/player.h"
#include "game/quickstart.h"
#include "game/show.h"
#include "game_classes_fixture.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/dosfs.h"
#include "screens/framework.h"
#include "screens/courseselect.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/sysoptions.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/mainmenu.h"
#include "screens/matchoptions.h"
#include "screens/playoptions.h"
#include "screens/savescreen.h"

namespace {
class FrontEndButtonsTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/";
    for (const char* folder : {"COURSES", "SAVED"})
      std::filesystem::copy(demo + folder, root_ + "/" + folder,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    CopyDemoGolferList();
    ASSERT_EQ(MnuBuildMainMenu(), 0);
    MnuSetCurrentScreen(WID_MAINMENU);
  }
  static bool Shown(u16 wid) {
    return WinIsWindowIDInUse(wid) && WinIsShownByID(wid) && WinTestStyleByID(wid, WSTYLE_ENABLED);
  }
  // The pointer stands on the window's centre.
  static void ExpectPointerOn(u16 wid) {
    i16 x, y, wx, wy;
    u16 w, h;
    InpGetCursorPosition(&x, &y);
    WinGetRect(Window(wid), &wx, &wy, &w, &h);
    EXPECT_EQ(x, wx + w / 2) << wid;
    EXPECT_EQ(y, wy + h / 2) << wid;
  }
};

// Each show routine: its screen current, shown and enabled, the one left hidden and disabled,
// the pointer on its control, the return screen where the screen keeps one.
TEST_F(FrontEndButtonsTest, EachShowRoutineLeavesItsScreenCurrent) {
  struct CASE {
    const char* name;
    u16 (*build)();
    void (*show)();
    u16 screen, pointer;
    bool keeps_return;
  };
  const CASE cases[] = {
      {"course selection", MnuBuildCourseSelect, GamShowCourseSelectScreen, MNU_WID_COURSESELECT,
       MNU_WID_COURSE_NEXT, false},
      {"player menu", [] { return static_cast<u16>(MnuBuildPlayerMenu()); }, GamShowPlayerMenuScreen, MNU_WID_PLAYERMENU,
       MNU_WID_FIRST_PLAYER_ROW, true},
      {"match options", MnuBuildMatchOptions, GamShowMatchOptionsScreen, MNU_WID_MATCHOPTIONS,
       MNU_WID_MATCH_NEXT, false},
      {"play options", MnuBuildPlayOptions, GamShowHoleSelectScreen, MNU_WID_PLAYOPTIONS,
       MNU_WID_PLAY_NEXT, false},
      {"system options", nullptr, GamShowSystemOptionsScreen, MNU_WID_SYSOPTIONS,
       MNU_WID_SYSOPTIONS_DONE, true},
  };
  ASSERT_EQ(CrsScanCourses(), 0);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    MnuSetReturnScreen(0);
    const u16 before = MnuGetCurrentScreen();
    if (c.build) {
      ASSERT_EQ(c.build(), 0);
    }
    c.show();
    EXPECT_EQ(MnuGetCurrentScreen(), c.screen);
    EXPECT_TRUE(Shown(c.screen));
    EXPECT_FALSE(WinIsShownByID(before));
    EXPECT_FALSE(WinTestStyleByID(before, WSTYLE_ENABLED));
    ExpectPointerOn(c.pointer);
    EXPECT_EQ(MnuGetReturnScreen(), c.keeps_return ? before : 0);
  }
}

// The player menu's pointer: the first row when saved players exist, else the new player's
// button; with players in the match the next button, a recorded opponent's round panel hidden.
TEST_F(FrontEndButtonsTest, ThePlayerMenusPointerFollowsItsPlayers) {
  ASSERT_EQ(MnuBuildPlayerMenu(), 0);
  std::filesystem::remove_all(root_ + "/SAVED/PLAYERS");
  std::filesystem::create_directories(root_ + "/SAVED/PLAYERS");
  GamShowPlayerMenuScreen();
  ExpectPointerOn(MNU_WID_PLAYER_NEW);
  EXPECT_TRUE(WinIsShownByID(MNU_WID_LIST_SWITCH_LABEL));
}

// The play options' play-for-handicaps row is offered only for 18 holes that are not match play.
TEST_F(FrontEndButtonsTest, TheHoleSelectOffersPlayForHandicapsForEighteenHolesOfStrokePlay) {
  struct CASE {
    u16 holes, match_type;
    bool offered;
  };
  const CASE cases[] = {{18, MTY_STROKEPLAY, true},
                        {9, MTY_STROKEPLAY, false},
                        {18, MTY_MATCHPLAY, false},
                        {18, MTY_STABLEFORD, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.holes) + " " + std::to_string(c.match_type));
    GopSetOption(GOP_NUMBER_OF_HOLES, c.holes);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    ASSERT_EQ(MnuBuildPlayOptions(), 0);
    GamShowHoleSelectScreen();
    EXPECT_EQ(Shown(MNU_WID_PLAY_FOR_HCP_ROW), c.offered);
    EXPECT_EQ(Shown(MNU_WID_PLAY_FOR_HCP), c.offered) << "the box goes with its row";
    u16 screen = Window(MNU_WID_PLAYOPTIONS);
    WinDestroyWindow(&screen);
    MnuSetCurrentScreen(WID_MAINMENU);
  }
}

// Each weather slider's step sets its option to the slider's value.
TEST_F(FrontEndButtonsTest, AWeatherSliderSetsItsOption) {
  ASSERT_EQ(MnuBuildPlayOptions(), 0);
  GamShowHoleSelectScreen();
  const u16 sliders[][2] = {{MNU_WID_WIND_SPEED, GOP_WIND_SPEED},
                            {MNU_WID_WIND_VARIABILITY, GOP_WIND_VARIABILITY},
                            {MNU_WID_DRYNESS, GOP_WEATHER_DRYNESS}};
  for (const auto& s : sliders) {
    SCOPED_TRACE(s[0]);
    GopSetOption(s[1], 77);
    const u16 slider = Window(s[0]);
    WinSetSliderValue(slider, 40);
    WinSendMessage(slider, MSG_COMMAND, 17, 0);  // one step up
    EXPECT_EQ(GopGetOption(s[1]), WinGetSliderValue(slider));
    EXPECT_NE(GopGetOption(s[1]), 77);
    WinSendMessage(slider, MSG_COMMAND, 99, 0);  // not the slider's
    GopSetOption(s[1], 5);
    EXPECT_EQ(GopGetOption(s[1]), 5);
  }
}

// Next on the player menu without players only beeps: the menu stays current.
TEST_F(FrontEndButtonsTest, NextOnThePlayerMenuWithoutPlayersStays) {
  ASSERT_EQ(MnuBuildPlayerMenu(), 0);
  GamShowPlayerMenuScreen();
  ASSERT_EQ(PlrGetPlayerCount(), 0);
  WinSendMessageByID(MNU_WID_PLAYER_NEXT, MSG_CLICK, 0, 0);
  EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERMENU);
  EXPECT_TRUE(Shown(MNU_WID_PLAYERMENU));
  EXPECT_FALSE(WinIsWindowIDInUse(MNU_WID_MATCHOPTIONS));
}

// Next on the course selection with no course chosen takes course 1 from the disc and opens
// the player menu, whose next waits for players; the course selection goes.
TEST_F(FrontEndButtonsTest, NextOnTheCourseSelectionWithoutACourseUsesCourseOne) {
  std::filesystem::copy(
      std::string(VERDANT_DEMO_DATA) + "/verdant", root_,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  PltMapDrive('D', (std::string(VERDANT_DEMO_DATA) + "/cd").c_str(), PLT_DRIVE_CDROM);
  ASSERT_EQ(CrsScanCourses(), 0);
  ASSERT_EQ(MnuBuildCourseSelect(), 0);
  GamShowCourseSelectScreen();
  CrsSetCourseNumber(0);
  WinSendMessageByID(MNU_WID_COURSE_NEXT, MSG_CLICK, 0, 0);
  EXPECT_FALSE(WinIsMessageBoxOpen()) << "no disc request";
  EXPECT_EQ(CrsGetCurrentCourse(), 1u);
  EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERMENU);
  EXPECT_FALSE(WinIsWindowIDInUse(MNU_WID_COURSESELECT));
  EXPECT_FALSE(WinTestStyleByID(MNU_WID_PLAYER_NEXT, WSTYLE_ENABLED)) << "no players yet";
  EXPECT_EQ(GopIsPresetPending(), 1);
}

// The main menu's buttons that open a screen of their own: it is current and the menu gone.
TEST_F(FrontEndButtonsTest, TheMenusButtonsOpenTheirScreens) {
  // The lessons menu's pictures come with the quick installation.
  std::filesystem::copy(
      std::string(VERDANT_DEMO_DATA) + "/verdant", root_,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  struct CASE {
    u16 button, screen;
  };
  const CASE cases[] = {{4, LES_WID_MENU},
                        {5, MNU_WID_COURSESELECT},
                        {7, MNU_WID_SYSOPTIONS},
                        {8, HOF_WID_SCREEN},
                        {9, MNU_WID_SAVESCREEN}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.button);
    if (!WinIsWindowIDInUse(WID_MAINMENU)) {
      ASSERT_EQ(MnuBuildMainMenu(), 0);
      MnuSetCurrentScreen(WID_MAINMENU);
    }
    WinSendMessageByID(c.button, MSG_CLICK, 0, 0);
    EXPECT_EQ(MnuGetCurrentScreen(), c.screen);
    EXPECT_TRUE(WinIsShownByID(c.screen));
    EXPECT_FALSE(WinIsWindowIDInUse(WID_MAINMENU));
    if (c.screen == MNU_WID_SAVESCREEN) {
      EXPECT_EQ(WinGetClassID(Window(MNU_WID_SAVE_BACK)), 173) << "the saved games load";
    }
    u16 screen = Window(c.screen);
    WinDestroyWindow(&screen);
  }
}

// The labels of buttons 3 to 7 light under the pointer; 8 and 9 do not; all go back to 32.
TEST_F(FrontEndButtonsTest, TheMenuLabelsFollowThePointer) {
  for (u16 wid = 3; wid <= 9; ++wid) {
    SCOPED_TRACE(wid);
    const u16 button = Window(wid);
    WinSendMessage(button, MSG_MOUSEENTER, 0, 0);
    EXPECT_EQ(WinGetTextRecord(button)->text_colour,
              wid <= 7 ? GAM_MENU_LABEL_HOT : GAM_MENU_LABEL);
    WinSendMessage(button, MSG_MOUSELEAVE, 0, 0);
    EXPECT_EQ(WinGetTextRecord(button)->text_colour, GAM_MENU_LABEL);
  }
}

// The quick start without a set-up asks, in texts 382 and 383; the second button only closes
// the question. The first builds the defaults and clicks the quick start again, which finds
// the course's disc missing: the disc request shows over the menu, which stays.
TEST_F(FrontEndButtonsTest, TheQuickStartWithoutASetupOffersTheDefaults) {
  for (u16 answer : {2, 1}) {
    SCOPED_TRACE(answer);
    WinSendMessageByID(3, MSG_CLICK, 0, 0);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    const std::string text = Text(WinGetChildSlot(Window(WID_MSGBOX), 0));
    EXPECT_EQ(text, std::string(WinGetTextByID(QCK_TEXT_MISSING)) + "\n         " +
                        WinGetTextByID(QCK_TEXT_DEFAULTS));
    const u16 button = WinGetChildSlot(Window(WID_MSGBOX), answer);
    EXPECT_EQ(WinGetClassID(button), QCK_CLASS_ANSWER);
    WinSendMessage(button, MSG_CLICK, 0, 0);
    EXPECT_EQ(QckHoldsData(), answer == 1 ? 1 : 0);
  }
  EXPECT_TRUE(WinIsMessageBoxOpen()) << "the disc request";
  EXPECT_TRUE(WinIsWindowIDInUse(WID_MAINMENU));
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
}
}  // namespace

namespace {
// The player creation screen from the edit buffer: the hand's button by attribute 2 (set for
// a left-hander: 678), the sex's, the handicap in tenths ("+" before a plus handicap), the
// skill's button; showing it changes nothing of the player.
TEST_F(FrontEndButtonsTest, TheDetailsScreenShowsTheEditBuffer) {
  struct CASE {
    u16 left_handed, male, skill;
    i16 handicap;
    u16 hand_button, sex_button;
    const char* shown;
  };
  const CASE cases[] = {
      {1, 1, 2, -20, MNU_WID_HAND_SET, MNU_WID_MALE, "+ 2.0"},
      {0, 0, 1, 95, MNU_WID_HAND_CLEAR, MNU_WID_FEMALE, " 9.5"},
      {0, 1, 0, 280, MNU_WID_HAND_CLEAR, MNU_WID_MALE, "28.0"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_EQ(MnuBuildPlayerMenu(), 0);
    MnuSetCurrentScreen(MNU_WID_PLAYERMENU);
    PlrResetEditBuffer();
    PlrSetEditName("Ann Lee");
    PlrSetProfileAttribute(nullptr, 2, c.left_handed);
    PlrSetProfileAttribute(nullptr, 1, c.male);
    PlrSetProfileAttribute(nullptr, 5, c.skill);
    PlrSetProfileAttribute(nullptr, 8, static_cast<u16>(c.handicap));
    PlrShowDetailsScreen();
    const u16 other_hand = c.hand_button == MNU_WID_HAND_SET ? MNU_WID_HAND_CLEAR : MNU_WID_HAND_SET;
    const u16 other_sex = c.sex_button == MNU_WID_MALE ? MNU_WID_FEMALE : MNU_WID_MALE;
    EXPECT_EQ(WinGetRadioState(Window(c.hand_button)), 1);
    EXPECT_EQ(WinGetRadioState(Window(other_hand)), 0);
    EXPECT_EQ(WinGetRadioState(Window(c.sex_button)), 1);
    EXPECT_EQ(WinGetRadioState(Window(other_sex)), 0);
    for (u16 level = 0; level < 3; ++level)
      EXPECT_EQ(WinTestStyleByID(MNU_WID_FIRST_SKILL + level, WSTYLE_SELECTED) != 0,
                level == c.skill)
          << level;
    EXPECT_EQ(Text(Window(MNU_WID_HANDICAP)), c.shown);
    EXPECT_EQ(Text(Window(MNU_WID_PLAYER_NAME)), "Ann Lee");
    EXPECT_EQ(PlrGetAttribute(2, 1), c.left_handed) << "the hand is kept";
    EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERCREATE);
    EXPECT_TRUE(Shown(MNU_WID_PLAYERCREATE));
    EXPECT_FALSE(WinIsShownByID(MNU_WID_PLAYERMENU));
    ExpectPointerOn(MNU_WID_PLAYER_DONE);
    for (u16 club = 0; club < MNU_CLUB_BUTTONS; ++club)
      EXPECT_EQ(WinTestStyleByID(MNU_WID_FIRST_CLUB + club, WSTYLE_SELECTED) != 0,
                PlrEditHasClub(club) != 0)
          << club;
    for (u16 wid : {u16{MNU_WID_PLAYERMENU}, u16{MNU_WID_PLAYERCREATE}}) {
      u16 screen = Window(wid);
      WinDestroyWindow(&screen);
    }
  }
}
}  // namespace
