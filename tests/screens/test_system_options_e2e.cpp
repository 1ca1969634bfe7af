// The system options in the real game main on a copy of the quick installation, headless on the
// virtual clock, driven by the screen driver: opened from the main menu, both pages shown (left
// in the frames folder), with the sound off at start-up the sound's restart question refused
// with Escape, and done back to a new main menu with its music; then the same question (left in
// the frames folder) accepted: the option saved and the program ended cleanly, and the same for
// the commentary without its speech bank. Opened from the game screen's options box, the
// shadows, divots, splashes and units switched, and left by done or by Escape: the game screen
// current again with the options applied to it, and the next Escape there its quit question.
// The mouse calibration run from the display page and accepted, back on the options.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/scene/divot.h"
#include "course/scene/shadow.h"
#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/music.h"
#include "gfx/screen.h"
#include "platform/audio.h"
#include "platform/script.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/msgbox_probe.h"
#include "screens/questionboxes.h"
#include "screens/screen_run_fixture.h"
#include "screens/sysoptions.h"

namespace {
const u16 kOptionsButton = 7;  // the main menu's
const u16 kConfirmQuitClass = 41;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000;
// Where the sound's switch is in "SYSOPTS.CFG".
const size_t kSoundByte = 5;
const u8 kSoundBit = 0x10;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_STEP Settled() { return DemoWaitStep({DEMO_WHEN_ELAPSED, 500}, kDeadlineMs); }

class SystemOptionsRunTest : public ScreenRunTest {
 protected:
  std::string Options() { return ReadFile("SYSOPTS.CFG"); }
  // No sound at start-up: the sound device absent and the installation's sound switch off.
  void NoSound() {
    PLT_AUDIO_FAULTS faults;
    faults.open = true;
    PltAudioSetFaults(faults);
    std::string options = Options();
    ASSERT_GT(options.size(), kSoundByte);
    options[kSoundByte] = static_cast<char>(options[kSoundByte] & ~kSoundBit);
    std::ofstream(root_ + "/SYSOPTS.CFG", std::ios::binary) << options;
  }
  void TearDown() override {
    PltAudioSetFaults(PLT_AUDIO_FAULTS{});
    ScreenRunTest::TearDown();
  }
  // From the main menu to the sound page.
  static std::vector<DEMO_STEP> ToSoundPage() {
    return {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
            DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
            DemoClickStep(kOptionsButton),
            DemoWaitStep(Screen(MNU_WID_SYSOPTIONS), kDeadlineMs),
            Settled(),
            DemoDumpStep("system_options_display"),
            DemoClickStep(MNU_WID_SYSOPTIONS_SECOND_TAB),
            DemoWaitStep({DEMO_WHEN_SHOWN, 737}, kDeadlineMs),
            Settled(),
            DemoDumpStep("system_options_sound")};
  }
};

// What the watch saw.
struct SEEN {
  std::string question, expected;
  u16 music = 0, sound = 0xFFFF, options_gone = 0;
  bool at_menu = false;
};
SEEN g_seen;
std::string Expected(u16 first) {
  return std::string(WinGetTextByID(first)) + "\n   " + WinGetTextByID(350);
}

TEST_F(SystemOptionsRunTest, ThePagesARefusedRestartAndDoneBackToTheMainMenusMusic) {
  DEMO_SCREEN_DRIVER d;
  d.steps = ToSoundPage();
  const size_t question = d.steps.size() + 2;
  for (const DEMO_STEP& s :
       {DemoClickStep(770), DemoWaitStep(BoxOpen(true), kDeadlineMs), Settled(),
        DemoKeyStep("escape"), DemoWaitStep(BoxOpen(false), kDeadlineMs),
        DemoClickStep(MNU_WID_SYSOPTIONS_DONE), DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
        DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs), DemoKeyStep("escape"),
        DemoWaitStep(BoxOpen(true), kDeadlineMs),
        DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)})
    d.steps.push_back(s);
  static size_t s_question, s_back;
  s_question = question;  // the wait while the question is open
  s_back = question + 8;  // the quit question's answer, the options long gone
  g_seen = SEEN{};
  d.watch = [](size_t step) {
    if (step == s_question && WinIsMessageBoxOpen()) {
      g_seen.question = MsgBoxText();
      g_seen.expected = Expected(408);
    }
    if (step >= s_back && !g_seen.at_menu && MnuGetCurrentScreen() == WID_MAINMENU) {
      g_seen.at_menu = true;
      g_seen.music = GamIsMusicPlaying();
      g_seen.options_gone = !WinIsWindowIDInUse(MNU_WID_SYSOPTIONS);
      g_seen.sound = OptGetOption(OPT_SOUND);
    }
  };
  const int status = RunDriven(&d, [&] { NoSound(); });
  ExpectCleanEnd(d, status);
  EXPECT_NE(g_seen.expected, "\n   ");
  EXPECT_EQ(g_seen.question, g_seen.expected);
  EXPECT_TRUE(g_seen.at_menu);
  EXPECT_EQ(g_seen.music, 1);
  EXPECT_EQ(g_seen.options_gone, 1);
  EXPECT_EQ(g_seen.sound, 0);
  const std::string options = Options();
  ASSERT_GT(options.size(), kSoundByte);
  EXPECT_EQ(options[kSoundByte] & kSoundBit, 0) << "the refusal changed nothing";
}

// The restart question of a switch whose system did not start, accepted: the switch saved on
// and the program ended cleanly. The sound without its device; the commentary without its
// speech bank (the commentary of the demo's machine otherwise starts whatever its switch says,
// and is switched back on without a question).
struct RESTART_CASE {
  const char* name;
  u16 box, text;
  size_t byte;  // the switch's place in "SYSOPTS.CFG"
  u8 bit;
};
const RESTART_CASE kRestartCases[] = {{"sound", 770, 408, kSoundByte, kSoundBit},
                                      {"commentary", 782, 409, 6, 0x01}};
class RestartQuestionTest : public SystemOptionsRunTest,
                            public ::testing::WithParamInterface<RESTART_CASE> {
 protected:
  void NoSpeechBank() {
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/SFX"))
      if (entry.path().filename().string().rfind("DSFX_", 0) == 0)
        std::filesystem::remove(entry.path());
  }
};

TEST_P(RestartQuestionTest, TheQuestionAcceptedSavesTheSwitchOnAndEndsTheProgram) {
  static RESTART_CASE c;
  c = GetParam();
  DEMO_SCREEN_DRIVER d;
  d.steps = ToSoundPage();
  for (const DEMO_STEP& s :
       {DemoClickStep(c.box), DemoWaitStep(BoxOpen(true), kDeadlineMs), Settled(),
        DemoDumpStep(std::string("system_options_restart_question_") + c.name),
        DemoClickChildStep(WID_MSGBOX, CLS_DLGBUTTON)})
    d.steps.push_back(s);
  static size_t s_dump;
  s_dump = d.steps.size() - 3;  // the wait while the question is open
  g_seen = SEEN{};
  d.watch = [](size_t step) {
    if (step == s_dump && WinIsMessageBoxOpen()) {
      g_seen.question = MsgBoxText();
      g_seen.expected = Expected(c.text);
      g_seen.sound = c.box == 770 ? SndIsAvailable() : CmtIsActive();
    }
  };
  // The answer ends the program through the exit path, status 0.
  const int status = ExpectExit([&] {
    RunDriven(&d, [&] {
      if (c.box == 770)
        NoSound();
      else
        NoSpeechBank();
    });
  });
  DemoScreenDriverDetach();
  EXPECT_EQ(d.failure, "") << d.tree;
  EXPECT_EQ(d.done, d.steps.size());
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(FileExists("error.txt")) << ReadFile("error.txt");
  EXPECT_NE(g_seen.expected, "\n   ");
  EXPECT_EQ(g_seen.question, g_seen.expected);
  EXPECT_EQ(g_seen.sound, 0) << "not running since the start-up";
  const std::string options = Options();
  ASSERT_GT(options.size(), c.byte);
  EXPECT_EQ(options[c.byte] & c.bit, c.bit);
}
INSTANTIATE_TEST_SUITE_P(Switches, RestartQuestionTest, ::testing::ValuesIn(kRestartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the game screen showed before the options and after them.
struct GAME_SIDE {
  u16 divots = 0xFFFF, splashes = 0xFFFF, shadow = 0xFFFF;
  std::string distance;
};
std::string DistanceText() {
  const u16 kDistance = 265;
  char text[64] = "";
  if (WinIsWindowIDInUse(kDistance))
    WinGetText(WinGetWinHandleFromWindowID(kDistance), text, sizeof text);
  return text;
}
GAME_SIDE GameSide() {
  return {DivDivotsOn(), DivSplashesOn(), WinIsShownByID(WID_SHADOW), DistanceText()};
}

// From the game screen's options box, the shadows, divots and splashes switched off and the
// units made metric, then left by done or by Escape.
class SystemOptionsFromTheGameTest : public SystemOptionsRunTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(SystemOptionsFromTheGameTest, LeavingAppliesTheOptionsToTheGameScreen) {
  const bool by_escape = GetParam();
  const u16 kQuickStartButton = 3, kPlayWindow = 204;
  const u32 kRoundDeadlineMs = 120000;
  auto ready = [&] {
    return std::vector<DEMO_STEP>{
        DemoWaitStep({DEMO_WHEN_STYLE, kPlayWindow, WSTYLE_ENABLED}, kRoundDeadlineMs),
        DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs)};
  };
  DEMO_SCREEN_DRIVER d;
  d.steps = {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
             DemoClickStep(kQuickStartButton),
             DemoWaitStep(Screen(WID_GAMESCREEN), kStartDeadlineMs),
             // The hole's presentation, then the play screen ready for the shot.
             DemoWaitStep({DEMO_WHEN_STYLE, WID_QCB, WSTYLE_ENABLED}, kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_STYLE, WID_QCB, WSTYLE_HIDDEN}, kStartDeadlineMs)};
  for (const DEMO_STEP& s : ready()) d.steps.push_back(s);
  static size_t s_before, s_after;
  s_before = d.steps.size();
  for (const DEMO_STEP& s :
       {DemoClickStep(WID_OPTIONSBOX),
        DemoWaitStep({DEMO_WHEN_IN_USE, WID_OPTIONSROWS}, kDeadlineMs),
        DemoClickStep(GAM_CMD_SYSTEM_OPTIONS),
        DemoWaitStep(Screen(MNU_WID_SYSOPTIONS), kDeadlineMs), Settled(), DemoClickStep(755),
        DemoClickStep(758), DemoClickStep(759), DemoClickStep(760)})
    d.steps.push_back(s);
  if (by_escape) {
    d.steps.push_back(DemoPointStep(MNU_WID_SYSOPTIONS));  // the page under the pointer
    d.steps.push_back(DemoKeyStep("escape"));
  } else {
    d.steps.push_back(DemoClickStep(MNU_WID_SYSOPTIONS_DONE));
  }
  d.steps.push_back(DemoWaitStep(Screen(WID_GAMESCREEN), kDeadlineMs));
  d.steps.push_back(DemoWaitStep({DEMO_WHEN_GONE, MNU_WID_SYSOPTIONS}, kDeadlineMs));
  for (const DEMO_STEP& s : ready()) d.steps.push_back(s);
  s_after = d.steps.size();
  // The round given up with Escape, the pointer not moved since the options were left (the key
  // reaches the game screen under it), and the program's quit button.
  for (const DEMO_STEP& s :
       {DemoKeyStep("escape"), DemoWaitStep(BoxOpen(true), kDeadlineMs), Settled(),
        DemoClickChildStep(WID_MSGBOX, PNL_CLS_QUIT_YES),
        DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
        DemoWaitStep({DEMO_WHEN_STYLE, WID_MAINMENUQUIT, WSTYLE_ENABLED}, kDeadlineMs),
        DemoClickStep(WID_MAINMENUQUIT), DemoWaitStep(BoxOpen(true), kDeadlineMs),
        DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)})
    d.steps.push_back(s);
  static GAME_SIDE s_seen[2];
  static bool s_taken[2];
  s_seen[0] = s_seen[1] = GAME_SIDE{};
  s_taken[0] = s_taken[1] = false;
  d.watch = [](size_t step) {
    for (int k = 0; k < 2; ++k)
      if (step == (k ? s_after : s_before) && !s_taken[k]) {
        s_seen[k] = GameSide();
        s_taken[k] = true;
      }
  };
  ExpectCleanEnd(d, RunDriven(&d));
  const GAME_SIDE& before = s_seen[0];
  const GAME_SIDE& after = s_seen[1];
  ASSERT_TRUE(s_taken[0] && s_taken[1]);
  EXPECT_EQ(before.divots, 1);
  EXPECT_EQ(before.splashes, 1);
  EXPECT_EQ(before.shadow, 1) << "the golfer's shadow";
  EXPECT_EQ(after.divots, 0);
  EXPECT_EQ(after.splashes, 0);
  EXPECT_EQ(after.shadow, 0);
  EXPECT_NE(after.distance, before.distance) << "the distance rewritten in metres";
  EXPECT_NE(after.distance.find(" m"), std::string::npos) << after.distance;
  const std::string options = Options();
  ASSERT_GT(options.size(), kSoundByte);
  EXPECT_EQ(options[4] & 0x80, 0) << "the shadows saved off";
  EXPECT_EQ(options[5] & 0x04, 0) << "metric saved";
}
INSTANTIATE_TEST_SUITE_P(DoneOrEscape, SystemOptionsFromTheGameTest, ::testing::Bool());
}  // namespace

namespace {
// The calibration from the display page's button: the mouse nudged, pushed far left three times
// and its button pressed twice (the measure ended, then accepted); back on the options with the
// pointer on the button, the extremes taken and saved.
struct CALIBRATION_SEEN {
  bool measured = false;
  i32 min_x = 0;
  u16 pointer = 0;
};
CALIBRATION_SEEN g_calibration;

TEST_F(SystemOptionsRunTest, TheCalibrationRunsFromTheOptionsAndComesBackToThem) {
  const u16 kCalibrate = 766;
  DEMO_SCREEN_DRIVER d;
  d.steps = {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
             DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs),
             DemoClickStep(kOptionsButton),
             DemoWaitStep(Screen(MNU_WID_SYSOPTIONS), kDeadlineMs),
             Settled(),
             DemoClickStep(kCalibrate)};
  // Inside the calibration (the driver runs on its polls): the user's hand, then the screen left.
  static size_t s_inside;
  s_inside = d.steps.size();
  d.steps.push_back(DemoWaitStep({DEMO_WHEN_IDLE}, kDeadlineMs));
  Check(&d, [] {
    g_calibration.measured = true;
    g_calibration.min_x = CfgGetMouseSettings()->min_x;
  }, kDeadlineMs);
  // The next pass takes the centred pointer's place.
  d.steps.push_back(Settled());
  Check(&d, [] { g_calibration.pointer = WinGetWindowID(WinGetPointerWindow()); }, kDeadlineMs);
  for (const DEMO_STEP& s :
       {DemoClickStep(MNU_WID_SYSOPTIONS_DONE), DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
        DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs), DemoKeyStep("escape"),
        DemoWaitStep(BoxOpen(true), kDeadlineMs),
        DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)})
    d.steps.push_back(s);
  static bool s_handed;
  s_handed = false;
  d.watch = [](size_t step) {
    if (step == s_inside && !s_handed) {
      s_handed = true;
      std::string error;
      PltScriptLoadText(
          "+50 move 1 0\n+10 move -60 0\n+10 move -60 0\n+10 move -60 0\n"
          "+50 button 1 tap\n+300 button 1 tap\n",
          PltClockMs(), &error);
    }
    CheckpointWatch(step);
  };
  g_calibration = CALIBRATION_SEEN{};
  std::string before;
  ExpectCleanEnd(d, RunDriven(&d, [&] { before = ReadFile("verdant.ini"); }));
  EXPECT_TRUE(s_handed);
  EXPECT_TRUE(g_calibration.measured);
  EXPECT_EQ(g_calibration.min_x, -60) << "the extremes measured";
  EXPECT_EQ(g_calibration.pointer, kCalibrate);
  EXPECT_NE(ReadFile("verdant.ini"), before) << "the calibration saved";
}
}  // namespace
