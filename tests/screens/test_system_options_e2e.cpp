// The system options in the real game main on a copy of the quick installation, headless on the
// virtual clock, driven by the screen driver: opened from the main menu, both pages shown (left
// in the frames folder), the commentary's restart question refused with Escape, and done back
// to a new main menu with its music; then, with the sound off at start-up, the sound's restart
// question (left in the frames folder) accepted: the option saved and the program ended
// cleanly.
#include <fstream>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/soundhook.h"
#include "game/music.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/frontend_pending.h"
#include "screens/msgbox_probe.h"
#include "screens/screen_run_fixture.h"
#include "screens/sysoptions.h"

namespace {
const u16 kOptionsButton = 7;  // the main menu's
const u16 kConfirmQuitClass = 41;
const u32 kStartDeadlineMs = 600000, kDeadlineMs = 10000;
// Where the sound's and the commentary's switches are in "SYSOPTS.CFG".
const size_t kSoundByte = 5, kCommentaryByte = 6;
const u8 kSoundBit = 0x10, kCommentaryBit = 0x01;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
DEMO_CONDITION BoxOpen(bool open) { return {DEMO_WHEN_BOX_OPEN, static_cast<u16>(open)}; }
DEMO_STEP Settled() { return DemoWaitStep({DEMO_WHEN_ELAPSED, 500}, kDeadlineMs); }

class SystemOptionsRunTest : public ScreenRunTest {
 protected:
  std::string Options() { return ReadFile("SYSOPTS.CFG"); }
  // The installation's options with a switch cleared.
  void ClearSwitch(size_t byte, u8 bit) {
    std::string options = Options();
    ASSERT_GT(options.size(), byte);
    options[byte] = static_cast<char>(options[byte] & ~bit);
    std::ofstream(root_ + "/SYSOPTS.CFG", std::ios::binary) << options;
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
  u16 music = 0, sound = 0, options_gone = 0, commentary = 0xFFFF;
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
       {DemoClickStep(782), DemoWaitStep(BoxOpen(true), kDeadlineMs), Settled(),
        DemoKeyStep("escape"), DemoWaitStep(BoxOpen(false), kDeadlineMs),
        DemoClickStep(MNU_WID_SYSOPTIONS_DONE), DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs),
        DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs), DemoKeyStep("escape"),
        DemoWaitStep(BoxOpen(true), kDeadlineMs),
        DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass)})
    d.steps.push_back(s);
  static size_t s_question, s_back;
  s_question = question + 1;  // Escape, while the question is open
  s_back = question + 4;      // from the wait for the main menu on
  g_seen = SEEN{};
  d.watch = [](size_t step) {
    if (step == s_question && WinIsMessageBoxOpen()) {
      g_seen.question = MsgBoxText();
      g_seen.expected = Expected(409);
    }
    if (step >= s_back && !g_seen.at_menu && MnuGetCurrentScreen() == WID_MAINMENU) {
      g_seen.at_menu = true;
      g_seen.music = GamIsMusicPlaying();
      g_seen.options_gone = !WinIsWindowIDInUse(MNU_WID_SYSOPTIONS);
      g_seen.commentary = OptGetOption(OPT_COMMENTARY);
    }
  };
  const int status = RunDriven(&d, [&] { ClearSwitch(kCommentaryByte, kCommentaryBit); });
  ExpectCleanEnd(d, status);
  EXPECT_NE(g_seen.expected, "\n   ");
  EXPECT_EQ(g_seen.question, g_seen.expected);
  EXPECT_TRUE(g_seen.at_menu);
  EXPECT_EQ(g_seen.music, 1);
  EXPECT_EQ(g_seen.options_gone, 1);
  EXPECT_EQ(g_seen.commentary, 0);
  const std::string options = Options();
  ASSERT_GT(options.size(), kCommentaryByte);
  EXPECT_EQ(options[kCommentaryByte] & kCommentaryBit, 0) << "the refusal saved nothing";
}

TEST_F(SystemOptionsRunTest, TheSoundsRestartQuestionAcceptedSavesTheSoundOnAndEndsTheProgram) {
  DEMO_SCREEN_DRIVER d;
  d.steps = ToSoundPage();
  for (const DEMO_STEP& s :
       {DemoClickStep(770), DemoWaitStep(BoxOpen(true), kDeadlineMs), Settled(),
        DemoDumpStep("system_options_restart_question"),
        DemoClickChildStep(WID_MSGBOX, CLS_DLGBUTTON)})
    d.steps.push_back(s);
  static size_t s_dump;
  s_dump = d.steps.size() - 1;
  g_seen = SEEN{};
  d.watch = [](size_t step) {
    if (step == s_dump && WinIsMessageBoxOpen()) {
      g_seen.question = MsgBoxText();
      g_seen.expected = Expected(408);
      g_seen.sound = SndIsAvailable();
    }
  };
  const int status = RunDriven(&d, [&] { ClearSwitch(kSoundByte, kSoundBit); });
  ExpectCleanEnd(d, status);
  EXPECT_NE(g_seen.expected, "\n   ");
  EXPECT_EQ(g_seen.question, g_seen.expected);
  EXPECT_EQ(g_seen.sound, 0) << "no sound at start-up";
  const std::string options = Options();
  ASSERT_GT(options.size(), kSoundByte);
  EXPECT_EQ(options[kSoundByte] & kSoundBit, kSoundBit);
}
}  // namespace
