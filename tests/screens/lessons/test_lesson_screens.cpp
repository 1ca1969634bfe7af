// The lesson screens: their trees against the golden files, the lessons menu's controls, the
// intro screen's keys and quit, and the hand chosen there.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "core/settings.h"
#include "game/player.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/windowids.h"
#include "screens/golden_tree.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/scripts.h"

namespace {
// Adds to the lesson fixture the two sources the golden comparisons fill in from: picture sizes
// measured at run time, and a golden fragment read as text. A test puts both into a map of values,
// then changes single entries when the same golden file has to describe another state of the
// screen.
class LessonScreensTest : public LessonTest {
 protected:
  // The sizes of the pictures the trees show, by file name.
  std::map<std::string, std::string> Sizes() {
    std::map<std::string, std::string> sizes;
    // The probe window starts hidden and 0 by 0, so the size read after the load comes from the
    // picture and not from the window's creation.
    auto measure = [&](u16 path, const std::string& file, const std::string& name) {
      u16 probe = 0;
      EXPECT_EQ(WinCreateWindow(&probe, WinAllocWindowID(), 28, WSTYLE_HIDDEN, 0, 0, 0, 0,
                                WIN_ROOT, 0),
                0);
      // A failed load is reported with the file's name but does not stop the measuring, so one run
      // lists every picture that would not load.
      EXPECT_EQ(WinSetBitmapFromFile(probe, path, file.c_str(), 1), 0) << file;
      u16 w = 0, h = 0;
      WinGetSize(probe, &w, &h);
      sizes[name] = std::to_string(w) + "x" + std::to_string(h);
      WinDestroyWindow(&probe);
    };
    for (const std::string& name : LessonPictures()) measure(PTH_DEFAULT, name, name);
    for (const char* name : {"HOLENR.TGA", "NAME_SM.TGA", "BLUEPAN.TGA"})
      measure(PTH_DEFAULT, name, name);
    // Loaded with its folder from the CD path but stored under the bare file name, because the
    // keys of this map are the names the trees use.
    measure(PTH_CD, "LESSONS\\VIDBACK.P24", "VIDBACK.P24");
    return sizes;
  }
  static std::string Golden(const std::string& name) {
    // The stream is not checked, so a file that cannot be opened gives an empty string here and no
    // failure of its own.
    std::ifstream in(std::string(VERDANT_TEST_SOURCE) + "/screens/golden/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(LessonScreensTest, TheLessonsMenuWithAndWithoutItsPlayerList) {
  UsePlayers({});
  OpenLessonsMenu();
  // One map serves both comparisons below. Only player_button and list change between them, so a
  // single golden file describes the menu with the list closed and with it open.
  auto values = Sizes();
  values["player_button"] = "0";  // without a player file the list cannot open
  values["list"] = "";
  EXPECT_EQ(GoldenTreeDifference(WinGetWinHandleFromWindowID(LES_WID_MENU), "lessons_menu.txt",
                                 values),
            "");
  // The first menu has to go before the next is opened, so that the lookups by window ID further
  // down find the new one.
  u16 menu = WinGetWinHandleFromWindowID(LES_WID_MENU);
  WinDestroyWindow(&menu);

  UsePlayers({"Ann", "Bea", "Cy", "Dee", "Eve", "Flo", "Gus"});
  OpenLessonsMenu();
  Click(LES_WID_PLAYER_BUTTON);
  ASSERT_TRUE(LesIsPlayerListOpen());
  values["player_button"] = "2";
  values["list"] = Golden("lessons_menu_list.txt");
  EXPECT_EQ(GoldenTreeDifference(WinGetWinHandleFromWindowID(LES_WID_MENU), "lessons_menu.txt",
                                 values),
            "");
  // Seven files: two steps, and the second shows the list from its second file.
  u16 steps = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(WinGetWinHandleFromWindowID(LES_WID_SCROLL), &steps, &table);
  EXPECT_EQ(steps, 2);
  WinSetSliderValue(WinGetWinHandleFromWindowID(LES_WID_SCROLL), 1);
  // The test refills the rows itself after moving the slider, so the names read next belong to the
  // new position.
  LesFillPlayerList();
  char name[32];
  WinGetText(WinGetWinHandleFromWindowID(LES_WID_FIRST_ROW), name, sizeof name);
  EXPECT_STREQ(name, "Bea");
  // A row's click chooses the file it shows and closes the list.
  Click(LES_WID_FIRST_ROW + 2);
  // With the slider at 1, row 0 shows file 1 (Bea), so row 2 shows file 3 (Dee), counting files
  // from 0. A click that ignored the slider would choose file 2 (Cy).
  EXPECT_EQ(LesGetChosenPlayerFile(), PlrGetListedFileNumber(3));
  EXPECT_FALSE(LesIsPlayerListOpen());
  // Closing destroys the scroll bar and the rows and does not just hide them, which is why the
  // test asks whether their IDs are in use.
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_SCROLL));
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_FIRST_ROW));
  // The button opens and closes it.
  Click(LES_WID_PLAYER_BUTTON);
  EXPECT_TRUE(WinIsWindowIDInUse(LES_WID_SCROLL));
  Click(LES_WID_PLAYER_BUTTON);
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_SCROLL));
}

TEST_F(LessonScreensTest, AHotSpotHighlightsOnlyWhileThePointerIsOverIt) {
  OpenLessonsMenu();
  // Reads the fill colour of every spot in ID order, since the spots' window IDs run on from
  // LES_WID_FIRST_SPOT.
  auto fills = [] {
    std::vector<u8> out;
    for (u16 n = 0; n < LES_SPOTS; ++n)
      out.push_back(WinGetRectColour(WinGetWinHandleFromWindowID(LES_WID_FIRST_SPOT + n)));
    return out;
  };
  EXPECT_EQ(fills(), std::vector<u8>(LES_SPOTS, 18));
  WinSendMessageByID(LES_WID_FIRST_SPOT + 2, MSG_MOUSEENTER, 0, 0);
  // Colour 18 is a spot at rest and 20 a highlighted one. Comparing the whole row of colours also
  // catches a neighbour that lights up along with spot 2.
  std::vector<u8> want(LES_SPOTS, 18);
  want[2] = 20;
  EXPECT_EQ(fills(), want);
  WinSendMessageByID(LES_WID_FIRST_SPOT + 2, MSG_MOUSELEAVE, 0, 0);
  EXPECT_EQ(fills(), std::vector<u8>(LES_SPOTS, 18));
}

TEST_F(LessonScreensTest, BackLeavesTheLessonsMenuForTheMainMenu) {
  OpenLessonsMenu();
  Click(LES_WID_MENU_BACK);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_TRUE(Shown(WID_MAINMENU));
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_MENU));
  // The way back of the game's Escape does the same while the menu is up, and nothing else.
  OpenLessonsMenu();
  EXPECT_EQ(LesBackFromLessonsMenu(), 1);
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_MENU));
  // The call before has already taken the menu down, so this one finds nothing to leave and
  // returns 0.
  EXPECT_EQ(LesBackFromLessonsMenu(), 0);
}

TEST_F(LessonScreensTest, TheIntroScreenAndTheLessonPanel) {
  auto values = Sizes();
  ASSERT_EQ(LesBuildLessonIntroScreen(), 0);
  u16 w = 0, h = 0;
  WinGetSize(WinGetWinHandleFromWindowID(LES_WID_HEADING), &w, &h);
  values["heading_height"] = std::to_string(h);  // the toolkit's, for the heading's text
  EXPECT_EQ(GoldenTreeDifference(WinGetWinHandleFromWindowID(LES_WID_INTRO), "lesson_intro.txt",
                                 values),
            "");
  u16 intro = WinGetWinHandleFromWindowID(LES_WID_INTRO);
  WinDestroyWindow(&intro);

  BuildScreen();
  ASSERT_EQ(PlrSelect(AddPlayer("Ann Lee", 100), 0), 0);
  // Each pass builds the panel and the buttons from nothing and destroys them again, with the hand
  // set before the build because the layout depends on it.
  for (u16 handed : {0, 1}) {
    SCOPED_TRACE(handed);
    LesSetLessonHand(handed);
    ASSERT_EQ(LesBuildLessonPanel(), 0);
    ASSERT_EQ(LesBuildLessonChoiceButtons(), 0);
    // The centre moves with the hand: 392 for a right-handed player and 240 for a left-handed one,
    // the same figures the next test expects from LesGetGaugeCentre.
    values["centre"] = handed ? "240" : "392";
    EXPECT_EQ(GoldenTreeDifference({WinGetWinHandleFromWindowID(LES_WID_PANEL),
                                    WinGetWinHandleFromWindowID(LES_WID_SMALL_PANEL),
                                    WinGetWinHandleFromWindowID(LES_WID_VIDEO_TEXT)},
                                   "lesson_panel.txt", values),
              "");
    values["mode"] = "264";
    // The expected number is worked out from attribute 5 of the player selected above, so it
    // follows the player's skill and is not fixed in the golden file.
    values["skill"] = std::to_string(34 + PlrGetAttribute(5, 0));
    EXPECT_EQ(GoldenTreeDifference(
                  {WinGetWinHandleFromWindowID(LES_WID_HOLE_NUMBER),
                   WinGetWinHandleFromWindowID(LES_WID_NAME_PLATE),
                   WinGetWinHandleFromWindowID(LES_WID_DISTANCE_PLATE),
                   WinGetWinHandleFromWindowID(1287), WinGetWinHandleFromWindowID(1288),
                   WinGetWinHandleFromWindowID(1289)},
                  "course_lesson_header.txt", values),
              "");
    LesDestroyLessonPanel();
    LesDestroyLessonChoiceButtons();
    // A window left over from the right-handed pass would still hold its ID when the left-handed
    // pass builds the same windows.
    for (u16 wid : {LES_WID_PANEL, LES_WID_HOLE_NUMBER, LES_WID_NAME_PLATE,
                    LES_WID_DISTANCE_PLATE, LES_WID_SMALL_PANEL, LES_WID_VIDEO_TEXT, LES_WID_FIRST_CHOICE})
      EXPECT_FALSE(WinIsWindowIDInUse(wid)) << wid;
  }
}

// The hand chosen on the intro screen: who the lesson's player is, which side of the film, and
// where the lesson goes back to when it is quit.
TEST_F(LessonScreensTest, TheHandChosenAndWhereTheSwingLessonReturns) {
  // The two cases cross hand with origin: right-handed takes the side 0 script and returns to the
  // main menu, left-handed takes side 1 and returns to the lessons menu.
  const struct {
    const char* what;
    bool from_menu;
    u16 button;
    u16 left_handed, gauge_centre;
    LES_SCRIPT script;
    u16 back_to;
  } cases[] = {
      {"right-handed, from the main menu", false, LES_WID_RIGHT_HANDED, 0, 392,
       LES_SCRIPT_SWING_SIDE0, WID_MAINMENU},
      {"left-handed, from the lessons menu", true, LES_WID_LEFT_HANDED, 1, 240,
       LES_SCRIPT_SWING_SIDE1, LES_WID_MENU},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.from_menu) {
      OpenLessonsMenu();
      Click(LES_WID_SWING_LESSON);
      EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_MENU));
      EXPECT_EQ(LesGetOrigin(), LES_ORIGIN_MENU);
    } else {
      // Started directly, with no lessons menu behind it, the lesson has origin 0, and quitting
      // must then lead to the main menu.
      ASSERT_EQ(LesStartLessonMode(), 1);
      EXPECT_EQ(LesGetOrigin(), 0);
    }
    ASSERT_EQ(MnuGetCurrentScreen(), LES_WID_INTRO);
    Click(c.button);
    EXPECT_TRUE(LesIsSwingLessonActive());
    EXPECT_EQ(LesGetGaugeCentre(), c.gauge_centre);
    EXPECT_EQ(LesGetScriptStart(), LesScriptRows(c.script));
    Click(LES_WID_QUIT);
    EXPECT_EQ(MnuGetCurrentScreen(), c.back_to);
    EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
    EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_INTRO));
    EXPECT_FALSE(LesIsLessonActive());
    EXPECT_EQ(PlrGetPlayerCount(), 0);
    // Only this case leaves a lessons menu standing, and it must not outlive the case.
    if (c.back_to == LES_WID_MENU) {
      u16 menu = WinGetWinHandleFromWindowID(LES_WID_MENU);
      WinDestroyWindow(&menu);
    }
    // The hand as the lesson's player has it.
    PlrClearAllSlots(1);
    // Quitting has emptied the player slots, so the hand is set again on a fresh player in slot 0.
    // PlrIsLeftHanded and attribute 6 must then agree.
    ASSERT_EQ(PlrSelect(AddPlayer("Ardley", 0), 0), 0);
    LesSetLessonHand(c.button == LES_WID_LEFT_HANDED ? 1 : 0);
    EXPECT_EQ(PlrIsLeftHanded(), c.left_handed);
    EXPECT_EQ(PlrGetAttribute(6, 0), c.left_handed);
    PlrClearAllSlots(1);
  }
}

TEST_F(LessonScreensTest, AKeySkipsTheWelcomeOnceAndQuitLeavesToWhereTheLessonCameFrom) {
  OpenLessonsMenu();
  Click(LES_WID_SWING_LESSON);
  ASSERT_EQ(MnuGetCurrentScreen(), LES_WID_INTRO);
  // Compares addresses, so it must be this very row that is current and not merely one with equal
  // contents.
  EXPECT_EQ(LesGetCurrentRow(), &LES_INTRO_ROW);
  EXPECT_TRUE(Shown(LES_WID_HEADING));
  EXPECT_FALSE(Shown(LES_WID_RIGHT_HANDED));
  EXPECT_FALSE(LesIsIntroLocked());

  WinSendMessageByID(LES_WID_INTRO, MSG_KEY, 'a', 0);
  EXPECT_TRUE(LesIsIntroLocked());
  EXPECT_EQ(LesGetCurrentRow(), &LES_HANDED_ROW);
  for (u16 wid : {LES_WID_RIGHT_HANDED, LES_WID_LEFT_HANDED, LES_WID_SMALL_PANEL})
    EXPECT_TRUE(Shown(wid)) << wid;
  for (u16 wid : {LES_WID_HEADING, LES_WID_INTRO_QUIT, LES_WID_INTRO_VIDEO, LES_WID_INTRO_TEXT})
    EXPECT_FALSE(Shown(wid)) << wid;
  // Skipping the welcome also changes the screen's background. The std::string on the right makes
  // this a comparison of text and not of pointers.
  EXPECT_EQ(WinGetBitmapRecord(WinGetWinHandleFromWindowID(LES_WID_INTRO))->name,
            std::string("course00\\HOLE01\\TEEPOS.JPG"));
  EXPECT_EQ(LesGetPanelMode(), LES_PANEL_LESSON);
  // Later keys change nothing: no clip restarts.
  WinSendMessageByID(LES_WID_INTRO, MSG_KEY, 'b', 0);
  // A clip started again would leave a MSG_COMMAND timer on the video window, so a count of 0
  // shows that the second key started none.
  EXPECT_EQ(WinCountTimers(WinGetWinHandleFromWindowID(LES_WID_INTRO_VIDEO), MSG_COMMAND), 0);
  EXPECT_TRUE(Shown(LES_WID_RIGHT_HANDED));
  EXPECT_EQ(LesGetCurrentRow(), &LES_HANDED_ROW);

  // Quit: back to the lessons menu it came from, nothing of the lesson left.
  WinSendMessageByID(LES_WID_INTRO_QUIT, MSG_CLICK, 0, 0);
  EXPECT_EQ(MnuGetCurrentScreen(), LES_WID_MENU);
  EXPECT_FALSE(WinIsWindowIDInUse(LES_WID_INTRO));
  EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
}
}  // namespace
