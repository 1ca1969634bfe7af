// The tour: the real game main from its start to its end on one fresh copy of the quick
// installation, headless on the virtual clock with the virtual sound device playing, driven at
// the input layer by the screen driver, through the screens a player meets in turn. Its steps
// are the table below (each a list of the driver's steps with their deadlines of virtual time);
// a step that fails is named. Every screen a step reaches is left in the frames folder as
// "tour_<language>_<step>_<screen>.png", with an index page "tour_<language>.html" (step,
// screen, file) to look at. It runs in English and in German.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "core/settings.h"
#include "game/aftershot.h"
#include "game/halloffame.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scorecard.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "screens/ingameboxes.h"
#include "screens/intro.h"
#include "screens/savescreen.h"
#include "screens/screen_run_fixture.h"
#include "screens/sysoptions.h"
#include "swing/clubs.h"
#include "swing/mouse.h"
#include "tools/harness/pointer.h"
#include "tools/harness/round_driver.h"
#include "tools/harness/scene_swing_feed.h"

namespace {
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000, kShotDeadlineMs = 120000;
const u16 kQuickStartButton = 3, kInfoButton = 6, kOptionsButton = 7, kHallOfFameButton = 8,
          kSavedGamesButton = 9;
const u16 kConfirmQuitClass = 41;
const u16 kHoleIntroBox = 757, kMusicSlider = 780, kMusicTest = 781;
const u16 kSlots = 4, kFirstSlot = 2011;  // the load screen's slot entries
const u16 kLoadButtonClass = 173, kSaveButtonClass = 175;
const u16 kViewToggle = 212, kShowStance = 326, kHideStance = 327;
const u16 kMostStrokes = 20;  // a player's on a hole, else the tour fails
const f64 kMostMeter = 100;   // a full shot's meter target, percent
const f64 kBlockedMetres = 5,
          kAroundTheBlock = 0.5;  // radians  // a player's on a hole, else the tour fails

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

// A hole played out. Its steps are made as it goes: a marker step stands where the next are
// due, and the watch, on reaching it, puts before it what the screen asks for (a shot: the aim
// on the pin, the automatic club, a scripted swing for the distance left; the after-shot bar:
// the pick-up inside the gimme, else on; else a short wait), until the scorecard shows.
const char kPlayHole[] = "play the hole";
DEMO_STEP PlayHole() {
  DEMO_STEP s = DemoWaitStep({DEMO_WHEN_IDLE}, kShotDeadlineMs);
  s.key = kPlayHole;
  return s;
}
struct HOLE_PLAY {
  DEMO_SCREEN_DRIVER* driver = nullptr;
  std::vector<size_t>* ends = nullptr;  // the tour steps' ends, moved on by what is put in
  bool fed = false;
  u16 hole = 0;
  u16 strokes[4] = {};     // on the hole, by player
  std::vector<u16> holes;  // those played out, in turn
  u16 waits = 0;
  // By player and kind (full shot, putt): the share of the distance the next swing plays for,
  // from how far the last one went; and the last one's distance left and distance played for.
  f64 gain[4][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  i32 left[4] = {}, planned[4] = {};
  bool putt[4] = {};
  u16 penalties[4] = {};  // shots out of play in a row
  std::string failure;
};
HOLE_PLAY play;
bool Shown(u16 wid) { return WinIsWindowIDInUse(wid) && WinIsShownByID(wid); }

void PutBefore(size_t at, std::vector<DEMO_STEP> steps) {
  std::vector<DEMO_STEP>& all = play.driver->steps;
  all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), steps.begin(), steps.end());
  for (size_t& end : *play.ends)
    if (end > at) end += steps.size();
}
// The step that fails the tour with its reason (a screen that never comes).
void FailAt(size_t at, const std::string& why) {
  play.failure = why;
  PutBefore(at, {DemoWaitStep(Screen(0xFFFF), 0)});
}
void PlayTheHole(size_t at) {
  if (Shown(WID_SCORECARDCONTINUE)) {
    if (play.hole) play.holes.push_back(play.hole);
    play.hole = 0;
    return;  // the marker's wait ends the hole
  }
  if (MouIsSwingActive() || WinIsMessageBoxOpen()) return;
  if (play.hole != CrsGetCurrentHole()) {
    play.hole = CrsGetCurrentHole();
    std::fill(std::begin(play.strokes), std::end(play.strokes), 0);
  }
  const u16 player = PlrGetCurrentIndex();
  if (Shown(WID_AFTERSHOTBAR)) {
    for (u16 choice : {u16{GAM_WID_PICKUP}, u16{GAM_WID_CONTINUE}, u16{GAM_WID_PENALTY}})
      if (Shown(choice) && WinTestStyleByID(choice, WSTYLE_ENABLED)) {
        if (choice != GAM_WID_CONTINUE) ++play.strokes[player];
        if (choice == GAM_WID_PENALTY) play.left[player] = 0;  // played again from there
        play.penalties[player] = choice == GAM_WID_PENALTY ? play.penalties[player] + 1 : 0;
        return PutBefore(at, {DemoClickStep(choice),
                              DemoWaitStep({DEMO_WHEN_GONE, WID_AFTERSHOTBAR}, kShotDeadlineMs)});
      }
  } else if (Shown(GAM_WID_PLAYWINDOW) && WinTestStyleByID(GAM_WID_PLAYWINDOW, WSTYLE_ENABLED)) {
    if (++play.strokes[player] > kMostStrokes)
      return FailAt(at, "more than " + std::to_string(kMostStrokes) + " strokes on hole " +
                            std::to_string(play.hole));
    const i32 now_left = PlrGetDistanceToPin();
    const bool putt = PlrGetClub() == CLB_PUTT;
    const f64 went = play.left[player] - now_left;
    if (play.planned[player] > 0 && play.putt[player] == putt && play.strokes[player] > 1 &&
        went > 0) {
      // Half of what the last one fell short (or went past) at a time.
      f64& gain = play.gain[player][putt];
      gain =
          std::clamp(gain * std::sqrt(std::clamp(play.planned[player] / went, 0.5, 2.0)), 0.5, 4.0);
    }
    // Out from behind what stopped the last full shot: to one side.
    const bool blocked = !putt && play.strokes[player] > 1 && went < kBlockedMetres * 65536;
    RoundDriverAim(blocked ? kAroundTheBlock : 0);
    SCRIPTED_SWING swing;
    const i32 planned = static_cast<i32>(now_left * play.gain[player][putt]);
    // After shots out of play, a shorter, safer one each time.
    swing.target = std::max(
        20.0, RoundDriverMeterTarget(planned, kMostMeter) * std::pow(0.8, play.penalties[player]));
    play.left[player] = now_left;
    play.putt[player] = putt;
    // A full meter says nothing of the gain.
    play.planned[player] = swing.target < kMostMeter ? now_left : 0;
    GameSwingFeedPlan(swing);
    if (RoundDriverTracing())
      std::printf("hole %u player %u stroke %u: club %u, lie %04x, %.1f m left, meter %.0f %%\n",
                  play.hole, player, play.strokes[player], PlrGetClub(), PlrGetBallLie(),
                  PlrGetDistanceToPin() / 65536.0, swing.target);
    play.waits = 0;
    return PutBefore(at, {DemoClickStep(GAM_WID_PLAYWINDOW),
                          DemoWaitStep({DEMO_WHEN_SHOWN, WID_AFTERSHOTBAR}, kShotDeadlineMs)});
  }
  // Between shots (the camera, the next player's turn): a little later.
  if (++play.waits > 3000) return FailAt(at, "the hole stood still");
  PutBefore(at, {DemoWaitStep({DEMO_WHEN_ELAPSED, 100}, kDeadlineMs)});
}
void WatchTheHole(size_t step) {
  if (!play.fed) {
    GameSwingFeedInstall();  // the game's classes are registered by the main loop's start
    play.fed = true;
  }
  if (step < play.driver->steps.size() && play.driver->steps[step].key == kPlayHole &&
      play.driver->steps[step].kind == DEMO_WAIT)
    PlayTheHole(step);
}

// The scorecard after a hole: its frame, then the round left through it.
std::vector<DEMO_STEP> Scorecard(const std::string& step) {
  return Join({{DemoWaitStep({DEMO_WHEN_SHOWN, WID_SCORECARDCONTINUE}, kShotDeadlineMs)},
               Dump(step, "scorecard")});
}

// The game screen ready for the shot.
std::vector<DEMO_STEP> ReadyToPlay(const std::string& step) {
  return Join({{DemoWaitStep(Style(GAM_WID_PLAYWINDOW, WSTYLE_ENABLED), kStartDeadlineMs),
                DemoWaitStep(Style(kViewToggle, WSTYLE_ENABLED), kStartDeadlineMs),
                DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kStartDeadlineMs)},
               Dump(step, "game_screen")});
}
// The round quit from the scorecard, yes: the main menu.
std::vector<DEMO_STEP> QuitTheRound(const std::string& step) {
  return Join(
      {{DemoClickChildStep(WID_SCORECARD, SCC_CLS_QUIT), DemoWaitStep(BoxOpen(true), kDeadlineMs)},
       Dump(step, "quit_question"),
       {DemoClickChildStep(WID_MSGBOX, SCC_CLS_QUIT_YES),
        DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
        DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs)}});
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
             DemoWaitStep(Style(WID_STANCEBOX, WSTYLE_HIDDEN), kDeadlineMs),
             DemoDragStep(WID_AIMPANEL, -40, 0), DemoClickStep(kViewToggle),
             DemoWaitStep(Style(WID_CLUBBAG, WSTYLE_HIDDEN), kDeadlineMs), PlayHole()},
            Scorecard(n),
            {DemoClickStep(SCC_WID_SAVE_GAME),
             DemoWaitStep({DEMO_WHEN_SHOWN, MNU_WID_SAVESCREEN}, kDeadlineMs),
             DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs), DemoClickStep(kFirstSlot + 1)},
            Dump(n, "save_screen"),
            {
                DemoClickChildStep(MNU_WID_SAVESCREEN, kSaveButtonClass),
                DemoWaitStep({DEMO_WHEN_ELAPSED, 500}, kDeadlineMs),
                DemoClickStep(MNU_WID_SAVE_BACK),
                DemoWaitStep({DEMO_WHEN_GONE, MNU_WID_SAVESCREEN}, kDeadlineMs),
                DemoWaitStep({DEMO_WHEN_SHOWN, WID_SCORECARDCONTINUE}, kDeadlineMs),
            },
            QuitTheRound(n)});
     }},
    {"7 saved-games",
     [](const char* n) {
       return Join({{DemoClickStep(kSavedGamesButton),
                     DemoWaitStep(Screen(MNU_WID_SAVESCREEN), kDeadlineMs), CountSlots(),
                     DemoClickStep(kFirstSlot + 1)},
                    Dump(n, "load_screen"),
                    {DemoClickChildStep(MNU_WID_SAVESCREEN, kLoadButtonClass),
                     DemoWaitStep(Screen(WID_GAMESCREEN), kStartDeadlineMs)},
                    ReadyToPlay(n),
                    {PlayHole()},
                    Scorecard(n),
                    QuitTheRound(n)});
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
  play = HOLE_PLAY{};
  play.driver = &d;
  play.ends = &ends;
  d.watch = [](size_t step) {
    if (step < play.driver->steps.size() && play.driver->steps[step].key == kCountSlots)
      CountSlotChildren(step);
    WatchTheHole(step);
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
  EXPECT_EQ(play.failure, "");
  ExpectCleanEnd(d, status);
  // The intro's four moments.
  EXPECT_TRUE(intro.presents);
  EXPECT_TRUE(intro.sting);
  EXPECT_GE(intro.title_presents, 16u);
  EXPECT_GE(intro.final_presents, 10u);
  // The load screen: the demo's game in slot 1 alone, then the quick start's in slot 2 too.
  ASSERT_EQ(slot_counts.size(), 2u);
  for (size_t visit = 0; visit < 2; ++visit) {
    ASSERT_EQ(slot_counts[visit].size(), kSlots);
    for (u16 s = 0; s < kSlots; ++s)
      EXPECT_EQ(slot_counts[visit][s] > 1, s <= visit) << "visit " << visit << " slot " << s + 1;
  }
  // The quick start's hole 1, then the saved game's hole 2.
  EXPECT_EQ(play.holes, (std::vector<u16>{1, 2}));
  EXPECT_TRUE(FileExists("SAVED/GAMES/GAME02.SAV"));
  // What the tour saved, read back through the program's readers: the hole intro switched and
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
