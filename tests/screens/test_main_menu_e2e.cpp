// The real game main on a copy of the quick installation, headless on the virtual clock, driven
// by the screen driver: it comes up on the main menu; the information button opens the notice
// and its button closes it; Escape asks to quit and a second Escape takes the question back;
// Escape again and the question's first button end the program cleanly. In each of the five
// languages the main menu is left in the frames folder (main_menu_<language>.png), with the
// notice and the question in English.
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/platform.h"
#include "screens/screen_run_fixture.h"

namespace {
const u16 kConfirmQuitClass = 41;
const u16 kMenuInfoButton = 6;
const u16 kNoticeText = 451, kQuitText = 350;
const u32 kStartDeadlineMs = 600000;
const u32 kDeadlineMs = 10000;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }

class MainMenuRunTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The game main on a copy of the quick installation in that language, driven: its status.
  int Run(const std::string& language, DEMO_SCREEN_DRIVER* driver) {
    return RunDriven(driver, [&] { SetLanguage(language); });
  }
};

// The quit through the question's first button, from the main menu.
std::vector<DEMO_STEP> QuitSteps() {
  return {DemoKeyStep("escape"), DemoWaitStep(BoxOpen(true), kDeadlineMs),
          DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)};
}

TEST_F(MainMenuRunTest, TheMainMenuShowsTheNoticeAsksBeforeQuittingAndQuitsCleanly) {
  DEMO_SCREEN_DRIVER d;
  d.steps = {
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoDumpStep("main_menu_English"),
      DemoClickStep(kMenuInfoButton),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoDumpStep("main_menu_notice"),  // step 5
      DemoClickChildStep(WID_MSGBOX, CLS_DLGBUTTON),
      DemoWaitStep(BoxOpen(false), kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoDumpStep("main_menu_quit_question"),  // step 10
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(false), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_STYLE, WID_MAINMENUQUIT, WSTYLE_ENABLED}, kDeadlineMs),
  };
  for (const DEMO_STEP& s : QuitSteps()) d.steps.push_back(s);
  // The box's text line at the notice's dump (step 5) and the question's (step 10), beside the
  // game text each should show.
  static std::map<size_t, std::pair<std::string, std::string>> shown;
  shown.clear();
  d.watch = [](size_t step) {
    if ((step != 5 && step != 10) || !WinIsMessageBoxOpen()) return;
    const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
    for (u16 n = 0; n < WinGetChildCount(box); ++n)
      if (const u16 child = WinGetChildSlot(box, n))
        if (WinGetClassID(child) == CLS_TEXT) {
          char text[128];
          WinGetText(child, text, sizeof text);
          shown[step] = {text, WinGetTextByID(step == 5 ? kNoticeText : kQuitText)};
        }
  };
  const int status = Run("English", &d);
  ExpectCleanEnd(d, status);
  for (size_t step : {5, 10}) {
    ASSERT_EQ(shown.count(step), 1u) << step;
    EXPECT_NE(shown[step].second, "") << step;
    EXPECT_EQ(shown[step].first, shown[step].second) << step;
  }
}

TEST_P(MainMenuRunTest, TheMainMenuComesUpAndQuitsInEachLanguage) {
  DEMO_SCREEN_DRIVER d;
  d.steps = {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
             DemoDumpStep(std::string("main_menu_") + GetParam())};
  for (const DEMO_STEP& s : QuitSteps()) d.steps.push_back(s);
  const int status = Run(GetParam(), &d);
  ExpectCleanEnd(d, status);
}
INSTANTIATE_TEST_SUITE_P(Languages, MainMenuRunTest,
                         ::testing::Values("Deutsch", "Francais", "Espanol", "Italiano"));
}  // namespace
