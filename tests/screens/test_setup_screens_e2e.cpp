// The real game main on a copy of the quick installation, headless on the virtual clock, driven
// by the screen driver through the set-up screens: play opens the course selection, its row and
// next the player menu, the new-player button the creation screen, where a name is typed, the
// female golfer, the left hand, a skill level (asked about, and accepted) and a shirt colour
// chosen and the player kept; the menu lists the new player, whose file reads back as made; a
// click puts it in the match and another takes it out; Escape goes back to the course
// selection and to the main menu, and the program quits cleanly. In English and in German the
// course selection, the player menu and the creation screen with its swatches open are left in
// the frames folder (setup_<screen>_<language>.png).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/profile.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/courseselect.h"
#include "screens/framework.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/screen_run_fixture.h"

namespace {
const u32 kStartDeadlineMs = 600000;
const u32 kDeadlineMs = 10000;
const u16 kPlayButton = 5, kConfirmQuitClass = 41, kSkillYesClass = 223, kSwatchClass = 68;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }

class SetUpScreensRunTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*> {
 protected:
  int Run(const std::string& language, DEMO_SCREEN_DRIVER* driver) {
    return RunDriven(driver, [&] { SetLanguage(language); });
  }
};

TEST_P(SetUpScreensRunTest, APlayerIsMadeAndPlaysInTheMatch) {
  const std::string language = GetParam();
  DEMO_SCREEN_DRIVER d;
  d.steps = {
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoClickStep(kPlayButton),
      DemoWaitStep(Screen(MNU_WID_COURSESELECT), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoDumpStep("setup_course_selection_" + language),
      DemoClickStep(MNU_WID_FIRST_COURSE_ROW),
      DemoClickStep(MNU_WID_COURSE_NEXT),
      DemoWaitStep(Screen(MNU_WID_PLAYERMENU), kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_NEW),
      DemoWaitStep(Screen(MNU_WID_PLAYERCREATE), kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_NAME),
  };
  // The new player's name cleared, and another typed.
  for (int n = 0; n < 10; ++n) d.steps.push_back(DemoKeyStep("backspace"));
  for (const DEMO_STEP& s : std::vector<DEMO_STEP>{
      DemoKeyStep("k"),
      DemoKeyStep("a"),
      DemoKeyStep("t"),
      DemoKeyStep("e"),
      DemoKeyStep("enter"),
      DemoClickStep(MNU_WID_FEMALE),
      DemoClickStep(MNU_WID_SWING_HAND_SET),
      DemoClickStep(MNU_WID_FIRST_SKILL + 1),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoClickChildStep(WID_MSGBOX, kSkillYesClass),
      DemoWaitStep(BoxOpen(false), kDeadlineMs),
      DemoClickStep(MNU_WID_SHIRT),
      DemoWaitStep({DEMO_WHEN_IN_USE, WID_SWATCHES}, kDeadlineMs),
      DemoDumpStep("setup_player_creation_" + language),
      DemoClickChildStep(WID_SWATCHES, kSwatchClass),
      DemoWaitStep({DEMO_WHEN_GONE, WID_SWATCHES}, kDeadlineMs),
      DemoClickStep(MNU_WID_PLAYER_DONE),
      DemoWaitStep(Screen(MNU_WID_PLAYERMENU), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_SHOWN, MNU_WID_FIRST_PLAYER_ROW + 4}, kDeadlineMs),
      DemoClickStep(MNU_WID_FIRST_PLAYER_ROW + 4),
      DemoWaitStep({DEMO_WHEN_SHOWN, MNU_WID_FIRST_MATCH_ROW}, kDeadlineMs),
      DemoClickStep(MNU_WID_FIRST_PLAYER_ROW),
      DemoWaitStep({DEMO_WHEN_SHOWN, MNU_WID_FIRST_MATCH_ROW + 1}, kDeadlineMs),
      DemoDumpStep("setup_player_menu_" + language),
      DemoClickStep(MNU_WID_FIRST_MATCH_ROW),
      DemoWaitStep({DEMO_WHEN_STYLE, MNU_WID_FIRST_PLAYER_ROW + 4, WSTYLE_ENABLED}, kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(Screen(MNU_WID_COURSESELECT), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_STYLE, WID_MAINMENUQUIT, WSTYLE_ENABLED}, kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)})
    d.steps.push_back(s);
  // The row of the new player, the fifth, names it while the menu shows.
  static std::string fifth_row;
  fifth_row.clear();
  d.watch = [](size_t) {
    if (MnuGetCurrentScreen() == MNU_WID_PLAYERMENU && WinIsWindowIDInUse(MNU_WID_FIRST_PLAYER_ROW + 4)) {
      char text[64];
      WinGetText(WinGetWinHandleFromWindowID(MNU_WID_FIRST_PLAYER_ROW + 4), text, sizeof text);
      fifth_row = text;
    }
  };
  const int status = Run(language, &d);
  ExpectCleanEnd(d, status);
  EXPECT_EQ(fifth_row, "kate");
  const std::string file = ReadFile("SAVED/PLAYERS/00000005.PLR");
  ASSERT_EQ(file.size(), size_t{PLR_PROFILE_BYTES});
  PLAYER_PROFILE profile{};
  ASSERT_EQ(PlrDecodeProfile(reinterpret_cast<const u8*>(file.data()), &profile), 0);
  EXPECT_EQ(std::string(profile.name), "kate");
  EXPECT_EQ(profile.options & PLR_OPT_MALE, 0) << "female";
  EXPECT_EQ(profile.options & PLR_OPT_HANDS, PLR_OPT_HANDS) << "left-handed, both bits";
  EXPECT_EQ((profile.options & PLR_OPT_SKILL) >> 4, 1);
  EXPECT_EQ(profile.shirt, 0) << "the first swatch";
}
INSTANTIATE_TEST_SUITE_P(Languages, SetUpScreensRunTest, ::testing::Values("English", "Deutsch"));
}  // namespace
