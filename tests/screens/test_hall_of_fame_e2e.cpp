// The hall of fame in the real game main on a copy of the quick installation, headless on the
// virtual clock, driven by the screen driver: from the main menu's button to its three pages
// (left in the frames folder), a saved shot picked from a list scrolled past its fifteen rows
// and replayed on the game screen, its result, and the way back to the shots page with the
// match set-up, the commentary's speaking switch, the players and the course as they were; then
// the same shot, damaged after it was listed, refused and the hall of fame back at once.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/system.h"
#include "core/port.h"
#include "course/course.h"
#include "game/aftershot.h"
#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/distance.h"
#include "game/halloffame.h"
#include "game/hofpanels.h"
#include "game/options.h"
#include "game/player.h"
#include "gfx/screen.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/platform.h"
#include "screens/framework.h"
#include "support.h"
#include "swing/shot.h"
#include "tools/harness/screen_driver.h"

namespace {
const u16 kHallOfFameButton = 8;  // the main menu's
const u16 kConfirmQuitClass = 41;
const u16 kSliderArrowClass = 15;
const u16 kShotNumber = 273, kGreenStyle = 4;
const u16 kReplayed = 20;  // the demo's holed putt, copied to the end of a list of twenty
const u32 kStartDeadlineMs = 600000, kReplayDeadlineMs = 600000, kDeadlineMs = 10000;

DEMO_CONDITION Screen(u16 wid) { return {DEMO_WHEN_SCREEN, wid}; }
// A frame dump once the main loop has presented what the last step drew.
DEMO_STEP Settled() { return DemoWaitStep({DEMO_WHEN_ELAPSED, 500}, kDeadlineMs); }

std::string Setup() {
  MATCH_SETUP setup;
  GopCopySetup(&setup);
  u8 bytes[GOP_SETUP_BYTES];
  GopEncodeSetup(&setup, bytes);
  return std::string(reinterpret_cast<char*>(bytes), GOP_SETUP_BYTES);
}
std::string TextOf(u16 wid) {
  if (!WinIsWindowIDInUse(wid)) return "(none)";
  char text[128];
  WinGetText(WinGetWinHandleFromWindowID(wid), text, sizeof text);
  return text;
}
std::string Distance(i32 value) {
  char text[GAM_DISTANCE_TEXT_BYTES + 1];
  GamFormatDistance(text, value, kGreenStyle);
  return std::string(" ") + text;
}

// What the hall of fame and the game stand at, at one moment.
struct STATE {
  bool taken = false;
  u16 screen = 0, hall_of_fame = 0;  // the current screen, whether window 1910 is there
  u16 selected = 0, shots = 0, panel = 0;
  u32 first_row = 0;
  std::string panel_name, setup;
  u16 speaking = 0, active = 0, players = 0, game_screen = 0;
  u32 course = 0, phrases = 0;
};
STATE Take() {
  STATE s;
  s.taken = true;
  s.screen = MnuGetCurrentScreen();
  s.hall_of_fame = WinIsWindowIDInUse(HOF_WID_SCREEN);
  s.selected = HofGetSelectedShot();
  s.shots = HofGetShotCount();
  s.panel = HofIsShotPanelFilled();
  if (WinIsWindowIDInUse(HOF_WID_SHOT_SLIDER))
    s.first_row = WinGetSliderValue(WinGetWinHandleFromWindowID(HOF_WID_SHOT_SLIDER));
  s.panel_name = TextOf(HOF_WID_SHOT_NAME);
  s.setup = Setup();
  s.speaking = CmtGetSpeaking();
  s.active = CmtIsActive();
  s.players = PlrGetPlayerCount();
  s.game_screen = WinIsWindowIDInUse(WID_GAMESCREEN);
  s.course = CrsGetCurrentCourse();
  s.phrases = CmtTrace()->phrase_count;
  return s;
}

// The moments the watch records, by the step about to run.
struct RUN {
  size_t before_replay = 0, result = 0, after_replay = 0, damage = 0, after_refusal = 0;
  STATE before, after, scrolled, refused;
  std::string shot_number, left, length;
  SHOT_RECORD_HEADER header{};
  std::string root;
  bool damaged = false;
};
RUN* run = nullptr;

void Watch(size_t step) {
  RUN& r = *run;
  if (step == r.before_replay && !r.before.taken) r.before = Take();
  if (step == r.result && r.shot_number.empty()) {
    r.shot_number = TextOf(kShotNumber);
    r.left = TextOf(GAM_WID_DISTANCE_LEFT);
    r.length = TextOf(GAM_WID_SHOT_LENGTH);
    HofGetShotSummary(&r.header);
  }
  if (step == r.after_replay && !r.after.taken) r.after = Take();
  if (step == r.damage && !r.damaged) {
    r.scrolled = Take();
    // The listed file keeps its header and loses its swing.
    const std::string path = r.root + "/SAVED/SHOTS/SHOT0020.REC";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 140);
    r.damaged = true;
  }
  if (step == r.after_refusal && !r.refused.taken) r.refused = Take();
}

class HallOfFameRunTest : public StartupTest {
 protected:
  int Run(DEMO_SCREEN_DRIVER* driver) {
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant";
    EXPECT_TRUE(std::filesystem::exists(demo + "/SAVED/SHOTS/SHOT0003.REC")) << demo;
    std::filesystem::copy(demo, root_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // Twenty saved shots: the demo's three, copies of its first, and its holed putt last.
    const std::string shots = root_ + "/SAVED/SHOTS/";
    for (u16 n = 4; n < kReplayed; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "SHOT%04u.REC", n);
      std::filesystem::copy_file(shots + "SHOT0001.REC", shots + name);
    }
    std::filesystem::copy_file(shots + "SHOT0003.REC", shots + "SHOT0020.REC");
    PltMapDrive('D', (std::string(VERDANT_DEMO_DATA) + "/cd").c_str(), PLT_DRIVE_CDROM);
    PltClockSetVirtual(0, 1);
    PltClockSetReadsPerStep(64);
    PhyInitClubTable();
    if (PrtCreateMainWindow(nullptr) != 1u) return -1;
    DemoScreenDriverAttach(driver);
    const int status = SysGameMain();
    DemoScreenDriverDetach();
    return status;
  }
};

TEST_F(HallOfFameRunTest, ASavedShotReplaysAndTheHallOfFameComesBackAsItWas) {
  RUN r;
  r.root = root_;
  run = &r;
  DEMO_SCREEN_DRIVER d;
  auto& s = d.steps;
  s = {DemoWaitStep(Screen(WID_MAINMENU), kStartDeadlineMs),
       DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs), DemoClickStep(kHallOfFameButton),
       DemoWaitStep(Screen(HOF_WID_SCREEN), kDeadlineMs), DemoClickStep(HOF_WID_FIRST_PLAYER_ROW),
       // The statistics laid out: their down arrow offered.
       DemoWaitStep({DEMO_WHEN_CLICKABLE, HOF_WID_DOWN}, kDeadlineMs), Settled(),
       DemoDumpStep("hall_of_fame_players"), DemoClickStep(HOF_WID_CREDITS), Settled(),
       DemoDumpStep("hall_of_fame_credits"), DemoClickStep(HOF_WID_DOWN), Settled(),
       DemoDumpStep("hall_of_fame_credits_scrolled"), DemoClickStep(HOF_WID_SHOTS)};
  // Down the list to its end: its first arrow is the one at the bottom.
  for (int n = 0; n < 5; ++n)
    s.push_back(DemoClickChildStep(HOF_WID_SHOT_SLIDER, kSliderArrowClass));
  s.push_back(DemoClickStep(HOF_WID_FIRST_SHOT_ROW + HOF_ROWS - 1));
  s.push_back(DemoWaitStep({DEMO_WHEN_CLICKABLE, HOF_WID_DELETE}, kDeadlineMs));
  s.push_back(Settled());
  s.push_back(DemoDumpStep("hall_of_fame_shots"));
  r.before_replay = s.size();
  s.push_back(DemoClickStep(HOF_WID_REPLAY));
  s.push_back(DemoWaitStep({DEMO_WHEN_CLICKABLE, GAM_WID_CONTINUE}, kReplayDeadlineMs));
  r.result = s.size();
  s.push_back(Settled());
  s.push_back(DemoDumpStep("hall_of_fame_replay_result"));
  s.push_back(DemoClickStep(GAM_WID_CONTINUE));
  s.push_back(DemoWaitStep(Screen(HOF_WID_SCREEN), kDeadlineMs));
  s.push_back(DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs));
  // A click the main loop takes only once the way back is over (the shots page again).
  s.push_back(DemoClickStep(HOF_WID_SHOTS));
  r.after_replay = s.size();
  s.push_back(Settled());
  s.push_back(DemoDumpStep("hall_of_fame_after_replay"));
  // The list scrolled down again: the way back after the refusal puts it at its top.
  s.push_back(DemoClickChildStep(HOF_WID_SHOT_SLIDER, kSliderArrowClass));
  s.push_back(DemoClickChildStep(HOF_WID_SHOT_SLIDER, kSliderArrowClass));
  r.damage = s.size();
  s.push_back(DemoClickStep(HOF_WID_REPLAY));
  // The busy pointer from the replay's start to the end of the way back.
  s.push_back(DemoWaitStep({DEMO_WHEN_CURSOR, CUR_ARROW}, kDeadlineMs));
  s.push_back(DemoWaitStep({DEMO_WHEN_CLICKABLE, HOF_WID_SHOTS}, kDeadlineMs));
  s.push_back(DemoClickStep(HOF_WID_SHOTS));
  r.after_refusal = s.size();
  s.push_back(Settled());
  s.push_back(DemoDumpStep("hall_of_fame_after_refusal"));
  s.push_back(DemoClickStep(HOF_WID_BACK));
  s.push_back(DemoWaitStep(Screen(WID_MAINMENU), kDeadlineMs));
  s.push_back(DemoKeyStep("escape"));
  s.push_back(DemoWaitStep({DEMO_WHEN_BOX_OPEN, 1}, kDeadlineMs));
  s.push_back(DemoClickChildStep(WID_MSGBOX, kConfirmQuitClass));
  d.watch = Watch;
  const int status = Run(&d);
  run = nullptr;
  EXPECT_EQ(d.failure, "") << d.tree;
  EXPECT_EQ(d.done, d.steps.size());
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(FileExists("error.txt")) << ReadFile("error.txt");

  // Before the replay: the putt picked from the list's last screen.
  ASSERT_TRUE(r.before.taken);
  EXPECT_EQ(r.before.selected, kReplayed);
  EXPECT_EQ(r.before.shots, 20);
  EXPECT_EQ(r.before.first_row, 5u);
  EXPECT_EQ(r.before.panel_name, "SHOT0020.REC");
  EXPECT_EQ(r.before.active, 1);  // the commentary runs: the replay is silent by the switch
  // The result: the shot's number, nothing left, the putt's length the start's distance.
  EXPECT_EQ(r.shot_number,
            std::string(r.header.shot < 10 ? " " : "") + std::to_string(r.header.shot));
  EXPECT_EQ(r.left, Distance(0));
  EXPECT_EQ(r.length, Distance(r.header.start_to_pin));
  EXPECT_GT(r.header.start_to_pin, 0);
  // Back on the shots page at the list's top, the shot still picked, everything as before.
  for (const STATE* back : {&r.after, &r.refused}) {
    SCOPED_TRACE(back == &r.after ? "after the replay" : "after the refusal");
    ASSERT_TRUE(back->taken);
    EXPECT_EQ(back->screen, HOF_WID_SCREEN);
    EXPECT_EQ(back->selected, kReplayed);
    EXPECT_EQ(back->panel, 1);
    EXPECT_EQ(back->panel_name, "SHOT0020.REC");
    EXPECT_EQ(back->first_row, 0u);
    EXPECT_EQ(back->shots, 20);
    EXPECT_EQ(back->setup, r.before.setup);
    EXPECT_EQ(back->speaking, r.before.speaking);
    EXPECT_EQ(back->phrases, r.before.phrases);
    EXPECT_EQ(back->players, 0);
    EXPECT_EQ(back->game_screen, 0);
    EXPECT_EQ(back->course, 0u);
    EXPECT_NE(back->hall_of_fame, 0);
  }
  // The refused replay went through to the way back: the list scrolled before it is at its top.
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(r.scrolled.first_row, 2u);
  EXPECT_EQ(r.scrolled.selected, kReplayed);
}
}  // namespace
