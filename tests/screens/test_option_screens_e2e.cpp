// The real game main on a copy of the quick installation, headless on the virtual clock, driven
// by the screen driver through the match set-up: Play, the course selection's next, the demo's
// first two saved players in the match, the player menu's next; on the match options the custom
// row, a hole button, the count slider's arrow, the random-holes button, match play and next; on
// the play options a weather arrow, a tee row, the mulligans' arrow, the quick-start button and
// next, which starts the round on the game screen; the round is quit to the main menu, whose
// saved games open the load screen, and back; the program quits cleanly. Frames of the three
// screens and of the custom-holes panel are left in the frames folder in English and Italian
// ("setup_<language>_*.png").
#include <fstream>
#include <sstream>
#include <string>

#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/platform.h"
#include "screens/framework.h"
#include "screens/matchoptions.h"
#include "screens/playoptions.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"
#include "screens/screen_run_fixture.h"

namespace {
const u16 kPlayButton = 5, kSavedGamesButton = 9, kConfirmQuitClass = 41;
const u16 kCourseNext = 1012, kPlayerMenu = 500, kPlayerNext = 508, kPlayWindow = 204;
const u16 kSliderArrowClass = 15;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_CONDITION Style(u16 wid, u32 bits) { return {DEMO_WHEN_STYLE, wid, bits}; }

// What the run saw: the match when the round started.
struct SEEN {
  bool players_added = false;
  u16 players = 0, match_type = 0, holes = 0, mulligans = 0, mulligans_option = 0, tees = 0,
      first_hole = 0;
};
SEEN seen;

class OptionScreensRunTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionScreensRunTest, TheMatchIsSetUpOnTheThreeScreensAndItsRoundStarts) {
  seen = SEEN{};
  const std::string language = GetParam(), frame = std::string("setup_") + GetParam() + "_";
  DEMO_SCREEN_DRIVER d;
  d.steps = {
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoClickStep(kPlayButton),
      DemoWaitStep(Screen(1000), kDeadlineMs),
      DemoClickStep(kCourseNext),
      DemoWaitStep(Screen(kPlayerMenu), kStartDeadlineMs),
      // The watch puts the demo's first two players in the match here.
      DemoWaitStep(Style(kPlayerNext, WSTYLE_ENABLED), kDeadlineMs),
      DemoClickStep(kPlayerNext),
      DemoWaitStep(Screen(MNU_WID_MATCHOPTIONS), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoDumpStep(frame + "match_options"),
      DemoClickStep(MNU_WID_FIRST_HOLE_ROW + MNU_CUSTOM_HOLES),
      DemoWaitStep({DEMO_WHEN_SHOWN, MNU_WID_HOLE_COUNT_PANEL}, kDeadlineMs),
      DemoDumpStep(frame + "match_options_custom"),
      DemoClickStep(MNU_WID_FIRST_HOLE + 4),  // hole 5 out
      DemoClickChildStep(MNU_WID_HOLE_COUNT_SLIDER, kSliderArrowClass),  // hole 18 out
      DemoClickStep(MNU_WID_RANDOM_HOLES),
      DemoClickStep(MNU_WID_FIRST_MATCH_TYPE + MTY_MATCHPLAY),
      DemoClickStep(MNU_WID_MATCH_NEXT),
      DemoWaitStep(Screen(MNU_WID_PLAYOPTIONS), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoDumpStep(frame + "play_options"),
      DemoClickChildStep(MNU_WID_WIND_SPEED, kSliderArrowClass),
      DemoClickStep(MNU_WID_FIRST_TEE_ROW + 2),
      DemoClickChildStep(MNU_WID_MULLIGANS_SPIN, kSliderArrowClass),
      DemoClickStep(MNU_WID_SAVE_QUICKSTART),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoClickStep(MNU_WID_PLAY_NEXT),
      DemoWaitStep(Screen(WID_GAMESCREEN), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_GONE, MNU_WID_PLAYOPTIONS}, kDeadlineMs),
      DemoWaitStep(Style(WID_QCB, WSTYLE_HIDDEN), kStartDeadlineMs),
      DemoWaitStep(Style(kPlayWindow, WSTYLE_ENABLED), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kStartDeadlineMs),
      // The round quit to the main menu.
      DemoPointStep(kPlayWindow),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoPointChildStep(WID_MSGBOX, PNL_CLS_QUIT_YES),
      DemoKeyStep("enter"),
      DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      // The saved games' load screen, and back.
      DemoClickStep(kSavedGamesButton),
      DemoWaitStep(Screen(MNU_WID_SAVESCREEN), kDeadlineMs),
      DemoDumpStep(frame + "save_screen"),
      DemoClickStep(MNU_WID_SAVE_BACK),
      DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
      DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
      DemoKeyStep("escape"),
      DemoWaitStep(BoxOpen(true), kDeadlineMs),
      DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass),
  };
  d.watch = [](size_t) {
    // The player menu's rows are not built yet: its first two saved players join the match
    // as its add would make them.
    if (!seen.players_added && MnuGetCurrentScreen() == kPlayerMenu &&
        WinIsWindowIDInUse(kPlayerNext)) {
      for (u16 file : {1, 2}) {
        PLAYER_SLOT slot{};
        u16 index = PLR_FIRST_FREE;
        if (PlrLoadFileIntoSlot(&slot, file) == 0) PlrAddSlot(&slot, &index);
      }
      WinSendMessageByID(kPlayerNext, MSG_ENABLE, 0, 0);
      seen.players_added = true;
    }
    if (MnuGetCurrentScreen() == WID_GAMESCREEN && seen.players == 0) {
      seen.players = PlrGetPlayerCount();
      seen.match_type = GopGetOption(GOP_MATCH_TYPE);
      seen.holes = GopGetOption(GOP_NUMBER_OF_HOLES);
      seen.mulligans = PlrGetMulligansLeft();
      seen.mulligans_option = GopGetOption(GOP_MULLIGANS);
      seen.tees = GopGetOption(GOP_TEES);
      seen.first_hole = CrsGetCurrentHole();
    }
  };
  const int status = RunDriven(&d, [&] {
    std::ifstream in(root_ + "/verdant.ini");
    std::stringstream settings;
    for (std::string line; std::getline(in, line);)
      settings << (line.rfind("Language=", 0) == 0 ? "Language=" + language + "\r" : line) << "\n";
    in.close();
    std::ofstream(root_ + "/verdant.ini", std::ios::binary) << settings.str();
  });
  ExpectCleanEnd(d, status);
  EXPECT_TRUE(FileExists("QCKSTART.SET"));
  EXPECT_EQ(seen.players, 2);
  EXPECT_EQ(seen.match_type, MTY_MATCHPLAY);
  EXPECT_EQ(seen.holes, 16) << "the custom set less two holes";
  EXPECT_EQ(seen.tees, 2);
  EXPECT_EQ(seen.mulligans, seen.mulligans_option) << "the match's mulligans";
  EXPECT_NE(seen.first_hole, 0);
}
INSTANTIATE_TEST_SUITE_P(Languages, OptionScreensRunTest, ::testing::Values("English", "Italiano"));
}  // namespace
