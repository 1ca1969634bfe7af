// The tour: the real game main from its start to its end on one fresh copy of the quick
// installation, headless on the virtual clock with the virtual sound device playing, driven at
// the input layer by the screen driver, through the screens a player meets in turn. Its steps
// are the table below (each a list of the driver's steps with their deadlines of virtual time);
// a step that fails is named. Every screen a step reaches is left in the frames folder as
// "tour_<language>_<step>_<screen>.png", with an index page "tour_<language>.html" (step,
// screen, file) to look at. It runs in English and in German.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "core/settings.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/playwindow.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "screens/ingameboxes.h"
#include "screens/intro.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"
#include "screens/screen_run_fixture.h"
#include "screens/sysoptions.h"
#include "tools/harness/pointer.h"

namespace {
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000;
const u16 kQuickStartButton = 3, kInfoButton = 6, kOptionsButton = 7, kHallOfFameButton = 8,
          kSavedGamesButton = 9;
const u16 kConfirmQuitClass = 41;
const u16 kHoleIntroBox = 757, kMusicSlider = 780, kMusicTest = 781;
const u16 kSlots = 4, kFirstSlot = 2011;  // the load screen's slot entries
const u16 kViewToggle = 212, kShowStance = 326, kHideStance = 327;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_CONDITION Style(u16 wid, u32 bits) { return {DEMO_WHEN_STYLE, wid, bits}; }
DEMO_STEP Settled() { return DemoWaitStep({DEMO_WHEN_ELAPSED, 500}, kDeadlineMs); }

// The index of the dumps: step, screen, file.
struct TOUR_DUMP {
  std::string step, screen, file;
};
std::vector<TOUR_DUMP> dumps;
std::string language;

std::string DumpName(const std::string& step, const std::string& screen) {
  return "tour_" + language + "_" + step.substr(0, step.find(' ')) + "_" + screen;
}
// A dump of the screen once it has settled, and its line in the index.
std::vector<DEMO_STEP> Dump(const std::string& step, const std::string& screen) {
  dumps.push_back({step, screen, DumpName(step, screen) + ".png"});
  return {Settled(), DemoDumpStep(DumpName(step, screen))};
}

// The intro's moments dumped as the start-up watch sees them: PRESENTS, the title half
// dissolved, the sting, the final dissolve under way.
struct INTRO_DUMPS {
  u32 presented = 0, title_presents = 0, final_presents = 0;
  bool presents = false, sting = false;
};
INTRO_DUMPS intro;
const char kIntroStep[] = "1 start-up";
void IntroDump(const std::string& screen) {
  dumps.push_back({kIntroStep, screen, DumpName(kIntroStep, screen) + ".png"});
  EXPECT_TRUE(DemoDumpFrame(DumpName(kIntroStep, screen)));
}
void IntroWatch() {
  if (!WinIsWindowIDInUse(INT_WID_INTRO) || PltPresentCount() == intro.presented) return;
  intro.presented = PltPresentCount();
  const BITMAP_INFO* b = WinGetBitmapRecord(WinGetWinHandleFromWindowID(INT_WID_INTRO));
  const std::string shown = b ? b->name : "";
  if (!intro.presents && shown == "PRESENTS.TGA") {
    intro.presents = true;
    IntroDump("intro_presents");
  }
  const u32 batch = IntGetDissolveBatch();
  if (batch && batch < 16384 && ++intro.title_presents == 16) IntroDump("intro_title_dissolve");
  if (!intro.sting && IntIsIntroPlaying() && ++intro.title_presents > 60) {
    intro.sting = true;
    IntroDump("intro_sting");
  }
  if (batch >= 16384 && ++intro.final_presents == 10) IntroDump("intro_final_dissolve");
}

struct TOUR_STEP {
  const char* name;
  std::vector<DEMO_STEP> (*steps)(const char* name);
};

std::vector<DEMO_STEP> Join(std::vector<std::vector<DEMO_STEP>> parts) {
  std::vector<DEMO_STEP> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The slot entries of the load screen, counted at each of its marker steps (the main loop
// idle): a saved game's entry holds its lines, an empty slot's the empty text alone.
const char kCountSlots[] = "count the slots";
DEMO_STEP CountSlots() {
  DEMO_STEP s = DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs);
  s.key = kCountSlots;
  return s;
}
std::vector<std::vector<u16>> slot_counts;
size_t counted_at = ~size_t{0};
void CountSlotChildren(size_t step) {
  if (step == counted_at || !WinIsWindowIDInUse(MNU_WID_SAVESCREEN)) return;
  counted_at = step;
  std::vector<u16> children;
  for (u16 s = 0; s < kSlots; ++s) {
    const u16 wid = static_cast<u16>(kFirstSlot + s);
    children.push_back(WinIsWindowIDInUse(wid) ? WinGetChildCount(WinGetWinHandleFromWindowID(wid))
                                               : 0);
  }
  slot_counts.push_back(children);
}

// The game screen ready for the shot.
std::vector<DEMO_STEP> ReadyToPlay(const std::string& step) {
  return Join({{DemoWaitStep(Style(GAM_WID_PLAYWINDOW, WSTYLE_ENABLED), kStartDeadlineMs),
                DemoWaitStep(Style(kViewToggle, WSTYLE_ENABLED), kStartDeadlineMs),
                DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kStartDeadlineMs)},
               Dump(step, "game_screen")});
}
// The aim marker's column read at each of its marker steps (the main loop idle): before and
// after the drag.
const char kMarkAim[] = "read the aim";
DEMO_STEP MarkAim() {
  DEMO_STEP s = DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs);
  s.key = kMarkAim;
  return s;
}
std::vector<u16> aims;
size_t aimed_at = ~size_t{0};
DEMO_SCREEN_DRIVER* driver = nullptr;
bool Marker(size_t step, const char* key) {
  return step < driver->steps.size() && driver->steps[step].key == key;
}

const TOUR_STEP kTour[] = {
    {kIntroStep,
     [](const char* n) {
       return Join({{DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
                     DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)},
                    Dump(n, "main_menu"),
                    {DemoClickStep(kInfoButton), DemoWaitStep(BoxOpen(true), kDeadlineMs)},
                    Dump(n, "information"),
                    {DemoKeyStep("escape"), DemoWaitStep(BoxOpen(false), kDeadlineMs)}});
     }},
    {"2 system-options",
     [](const char* n) {
       return Join(
           {{DemoClickStep(kOptionsButton), DemoWaitStep(Screen(MNU_WID_SYSOPTIONS), kDeadlineMs)},
            Dump(n, "display"),
            {DemoClickStep(kHoleIntroBox), DemoClickStep(MNU_WID_SYSOPTIONS_SECOND_TAB),
             DemoWaitStep({DEMO_WHEN_SHOWN, 737}, kDeadlineMs), DemoDragStep(kMusicSlider, -40, 0),
             DemoClickStep(kMusicTest)},
            Dump(n, "sound"),
            {DemoClickStep(MNU_WID_SYSOPTIONS_DONE),
             DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)}});
     }},
    {"3 hall-of-fame-and-saved-games",
     [](const char* n) {
       return Join(
           {{DemoClickStep(kHallOfFameButton), DemoWaitStep(Screen(HOF_WID_SCREEN), kDeadlineMs)},
            Dump(n, "hall_of_fame"),
            {DemoClickStep(HOF_WID_BACK), DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
             DemoClickStep(kSavedGamesButton),
             DemoWaitStep(Screen(MNU_WID_SAVESCREEN), kDeadlineMs)},
            Dump(n, "load_screen"),
            {CountSlots(), DemoClickStep(MNU_WID_SAVE_BACK),
             DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)}});
     }},
    {"6 quick-start",
     [](const char* n) {
       return Join(
           {{DemoClickStep(kQuickStartButton),
             DemoWaitStep(Screen(WID_GAMESCREEN), kStartDeadlineMs),
             DemoWaitStep(Style(WID_QCB, WSTYLE_ENABLED), kStartDeadlineMs)},
            Dump(n, "hole_presentation"),
            {DemoClickStep(WID_QCB), DemoWaitStep(Style(WID_QCB, WSTYLE_HIDDEN), kDeadlineMs)},
            ReadyToPlay(n),
            {DemoClickStep(WID_OPTIONSBOX),
             DemoWaitStep({DEMO_WHEN_IN_USE, WID_OPTIONSROWS}, kDeadlineMs)},
            Dump(n, "options_box"),
            {DemoClickStep(WID_OPTIONSBOX),
             DemoWaitStep({DEMO_WHEN_GONE, WID_OPTIONSROWS}, kDeadlineMs),
             DemoClickStep(kViewToggle),
             DemoWaitStep(Style(WID_CLUBBAG, WSTYLE_ENABLED), kDeadlineMs)},
            Dump(n, "club_box"),
            {DemoClickStep(kShowStance),
             DemoWaitStep(Style(WID_STANCEBOX, WSTYLE_ENABLED), kDeadlineMs)},
            Dump(n, "stance_box"),
            {DemoClickStep(kHideStance),
             DemoWaitStep(Style(WID_STANCEBOX, WSTYLE_HIDDEN), kDeadlineMs), MarkAim(),
             DemoDragStep(WID_AIMPANEL, -40, 0), MarkAim(), DemoClickStep(kViewToggle),
             DemoWaitStep(Style(WID_CLUBBAG, WSTYLE_HIDDEN), kDeadlineMs),
             // The round quit from the game screen: Escape, yes.
             DemoPointStep(GAM_WID_PLAYWINDOW), DemoKeyStep("escape"),
             DemoWaitStep(BoxOpen(true), kDeadlineMs)},
            Dump(n, "quit_question"),
            {DemoClickChildStep(WID_MSGBOX, PNL_CLS_QUIT_YES),
             DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_GONE, WID_GAMESCREEN}, kDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)}});
     }},
    {"8 quit",
     [](const char*) {
       return std::vector<DEMO_STEP>{DemoClickStep(WID_MAINMENUQUIT),
                                     DemoWaitStep(BoxOpen(true), kDeadlineMs),
                                     DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)};
     }},
};

void WriteIndex(const std::string& path) {
  std::stable_sort(dumps.begin(), dumps.end(),
                   [](const TOUR_DUMP& a, const TOUR_DUMP& b) { return a.step < b.step; });
  std::ofstream out(path);
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>The tour in " << language
      << "</title></head><body>\n<h1>The tour in " << language
      << "</h1>\n<table border=\"1\">\n<tr><th>step</th><th>screen</th><th>file</th></tr>\n";
  for (const TOUR_DUMP& d : dumps)
    out << "<tr><td>" << d.step << "</td><td>" << d.screen << "</td><td><a href=\"" << d.file
        << "\"><img src=\"" << d.file << "\" width=\"320\"></a><br>" << d.file << "</td></tr>\n";
  out << "</table></body></html>\n";
}

class TourTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*> {
 protected:
  u16 Option(const std::string& options, u16 number) {
    std::ofstream(root_ + "/SYSOPTS.CFG", std::ios::binary) << options;
    OptLoadOptions();
    return OptGetOption(number);
  }
};

TEST_P(TourTest, TheProgramIsPlayedFromItsStartToItsEnd) {
  language = GetParam();
  dumps.clear();
  intro = INTRO_DUMPS{};
  DEMO_SCREEN_DRIVER d;
  d.startup_watch = IntroWatch;
  std::vector<size_t> ends;  // each tour step's last driver step + 1
  for (const TOUR_STEP& t : kTour) {
    std::vector<DEMO_STEP> steps = t.steps(t.name);
    d.steps.insert(d.steps.end(), steps.begin(), steps.end());
    ends.push_back(d.steps.size());
  }
  slot_counts.clear();
  counted_at = ~size_t{0};
  aims.clear();
  aimed_at = ~size_t{0};
  driver = &d;
  d.watch = [](size_t step) {
    if (Marker(step, kCountSlots)) CountSlotChildren(step);
    if (Marker(step, kMarkAim) && step != aimed_at) {
      aimed_at = step;
      aims.push_back(GamGetAimMarkerX());
    }
  };
  std::string options_before;
  const int status = RunDriven(&d, [&] {
    SetLanguage(language);
    // The hole's presentation off, for the system options to switch it on.
    OptLoadOptions();
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSaveOptions();
    OptResetModule();
    options_before = ReadFile("SYSOPTS.CFG");
  });
  WriteIndex(DemoFramesFolder() + "/tour_" + language + ".html");
  for (size_t t = 0; t < ends.size(); ++t)
    if (d.done < ends[t]) {
      ADD_FAILURE() << "the tour stopped in step \"" << kTour[t].name << "\"";
      break;
    }
  ExpectCleanEnd(d, status);
  // The intro's four moments.
  EXPECT_TRUE(intro.presents);
  EXPECT_TRUE(intro.sting);
  EXPECT_GE(intro.title_presents, 16u);
  EXPECT_GE(intro.final_presents, 10u);
  // The load screen: the demo's game in slot 1 alone.
  ASSERT_EQ(slot_counts.size(), 1u);
  ASSERT_EQ(slot_counts[0].size(), kSlots);
  for (u16 s = 0; s < kSlots; ++s) EXPECT_EQ(slot_counts[0][s] > 1, s == 0) << "slot " << s + 1;
  // The aim marker moved by the drag.
  ASSERT_EQ(aims.size(), 2u);
  EXPECT_LT(aims[1], aims[0]);
  // What the tour saved, read back through the program's readers: the hole intro switched on and
  // the music's level lowered in "SYSOPTS.CFG", the settings' language as it was.
  const std::string options = ReadFile("SYSOPTS.CFG");
  EXPECT_EQ(Option(options_before, OPT_HOLE_INTRO), 0);
  EXPECT_EQ(Option(options, OPT_HOLE_INTRO), 1);
  EXPECT_LT(Option(options, OPT_MUSIC_VOLUME), Option(options_before, OPT_MUSIC_VOLUME));
  CfgLoadSettings();
  EXPECT_STREQ(CfgGetLanguageCode(), language == "English" ? "ENG" : "GER");
}

INSTANTIATE_TEST_SUITE_P(Languages, TourTest, ::testing::Values("English", "Deutsch"));
}  // namespace
