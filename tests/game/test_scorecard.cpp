// The pending scorecard and leaderboard: their screens with the buttons that leave them, and
// the round flow those buttons run, in order, with the screen destroyed afterwards.
#include <string>
#include <vector>

#include "game/game_classes_fixture.h"
#include "game/scorecard_pending.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/pending.h"

namespace {
std::vector<std::string> calls;
u16 holes_left = 0;

// Each call with whether the screen it was made from still stood.
void Note(const char* call) {
  const bool up = WinIsWindowIDInUse(WID_SCORECARD) || WinIsWindowIDInUse(WID_LEADERBOARD);
  calls.push_back(std::string(call) + (up ? " over the screen" : " without it"));
}
const SCC_ROUND_FLOW kRecordingFlow = {[] {
                                         Note("continue");
                                         return holes_left;
                                       },
                                       [] { Note("end round"); }, [] { Note("quit round"); }};

class ScorecardTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    calls.clear();
    SccSetRoundFlow(&kRecordingFlow);
  }
};

struct SCREEN_CASE {
  const char* name;
  u16 (*build)();
  u16 screen, class_id, button, button_class;
  u16 holes_left;
  std::vector<std::string> calls;
};
const SCREEN_CASE kScreenCases[] = {
    {"ScorecardWithAHoleLeft",
     SccBuildScorecard,
     400,
     192,
     402,
     172,
     1,
     {"continue over the screen"}},
    {"ScorecardAfterTheLastHole",
     SccBuildScorecard,
     400,
     192,
     402,
     172,
     0,
     {"continue over the screen", "end round over the screen"}},
    {"Leaderboard", LdbBuildLeaderboard, 3000, 193, 3002, 206, 0, {"quit round over the screen"}},
};

TEST_F(ScorecardTest, TheButtonRunsTheRoundFlowAndThenDestroysItsScreen) {
  for (const SCREEN_CASE& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    holes_left = c.holes_left;
    ASSERT_EQ(c.build(), 0);
    ASSERT_EQ(c.build(), 0);  // a screen left from before is replaced
    const u16 screen = Window(c.screen);
    EXPECT_EQ(WinGetClassID(screen), c.class_id);
    EXPECT_EQ(WinGetParent(screen), WIN_ROOT);
    ASSERT_EQ(WinGetChildCount(screen), 1);
    const u16 button = WinGetChildSlot(screen, 0);
    EXPECT_EQ(WinGetWindowID(button), c.button);
    EXPECT_EQ(WinGetClassID(button), c.button_class);
    EXPECT_EQ(Text(button), WinGetTextByID(186));
    EXPECT_NE(Text(button), "");
    // Wholly on the screen, and its top within reach of a pointer whose 32-pixel picture stays
    // on the screen.
    i16 x, y;
    u16 w, h;
    WinGetRect(button, &x, &y, &w, &h);
    EXPECT_GE(x, 0);
    EXPECT_LE(x + w, 640);
    EXPECT_LE(y + h, 480);
    EXPECT_LE(y, 480 - 32);
    WinSendMessage(screen, MSG_PAINT, 0, 0);
    EXPECT_TRUE(calls.empty());

    WinSendMessage(button, MSG_CLICK, 0, 0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(WinIsWindowIDInUse(c.screen));
  }
}

TEST_F(ScorecardTest, WithTheRoundFlowTheLeaderboardsDoneEndsTheRoundOnTheMainMenu) {
  SccSetRoundFlow(nullptr);
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  MnuSetCurrentScreen(WID_LEADERBOARD);
  WinSendMessage(Window(WID_LEADERBOARDDONE), MSG_CLICK, 0, 0);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_LEADERBOARD));
}
}  // namespace
