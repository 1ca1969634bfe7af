// Timed messages: one delivered a dispatch, the first due in the order they were set, possibly
// a dispatch late; the toolkit clock across the wrap of the platform clock; kills; timers of
// freed windows; one a pass in the main loop.
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;

class TimerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    a_ = Make(10, 0, 0, 10, 10);
    b_ = Make(11, 0, 0, 10, 10);
    PltClockSetVirtual(5000, 0);  // the clock moves only when the test moves it
    TakeTrace();
  }
  // Dispatches n times; the trace of what came.
  LINES Dispatch(int n) {
    for (int i = 0; i < n; ++i) WinDispatchTimers();
    return TakeTrace();
  }
  u16 a_ = 0, b_ = 0;
};

TEST_F(TimerTest, OneADispatchTheFirstDueInTheOrderSet) {
  WinSetTimer(1000, a_, MSG_COMMAND, 1, 0);  // not due: keeps its place
  WinSetTimer(0, b_, MSG_COMMAND, 2, 0);
  WinSetTimer(0, a_, MSG_COMMAND, 3, 0);
  WinSetTimer(0, b_, MSG_COMMAND, 4, 0);
  EXPECT_EQ(Dispatch(1), LINES{"command 2 to 11"});
  EXPECT_EQ(Dispatch(1), LINES{"command 3 to 10"});
  EXPECT_EQ(Dispatch(1), LINES{"command 4 to 11"});
  EXPECT_EQ(Dispatch(5), LINES{});
  EXPECT_EQ(WinCountTimers(a_, MSG_COMMAND), 1);
  PltClockAdvance(1000);
  EXPECT_EQ(Dispatch(2), LINES{"command 1 to 10"});
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 0);
}

TEST_F(TimerTest, ATimerMayComeOneDispatchAfterItsTime) {
  WinSetTimer(10, a_, MSG_COMMAND, 1, 0);
  PltClockAdvance(9);
  EXPECT_EQ(Dispatch(3), LINES{});
  PltClockAdvance(1);
  // The due test uses the clock as the last dispatch left it.
  EXPECT_EQ(Dispatch(1), LINES{});
  EXPECT_EQ(Dispatch(1), LINES{"command 1 to 10"});
  WIN_CLOCK clock;
  WinGetClock(&clock);
  EXPECT_EQ(clock.high, 0u);
  EXPECT_EQ(clock.low, 5010u);
}

TEST_F(TimerTest, TheToolkitClockCountsTheWrapsOfThePlatformClock) {
  PltClockSetVirtual(0xFFFFFFFFu - 9, 0);  // 10 ms before the wrap
  WinSetTimer(500, a_, MSG_COMMAND, 1, 0);
  PltClockAdvance(499);
  EXPECT_EQ(Dispatch(3), LINES{});
  WIN_CLOCK clock;
  WinGetClock(&clock);
  EXPECT_EQ(clock.high, 1u);
  EXPECT_EQ(clock.low, 489u);
  PltClockAdvance(1);
  EXPECT_EQ(Dispatch(2), LINES{"command 1 to 10"});

  // A due time in an earlier wrap period is due whatever the low words.
  PltClockSetVirtual(0xFFFFFF00u, 0);
  WinClearClock();
  WinSetTimer(0x80, a_, MSG_COMMAND, 2, 0);  // due at 0xFFFFFF80 of period 0
  PltClockSetVirtual(3, 0);                  // wrapped: period 1, low 3
  EXPECT_EQ(Dispatch(2), LINES{"command 2 to 10"});
}

TEST_F(TimerTest, KillsByWindowAndMessageWithWildcards) {
  for (u16 w : {a_, b_}) {
    WinSetTimer(0, w, MSG_HOVER, 0, 0);
    WinSetTimer(0, w, MSG_COMMAND, 1, 0);
    WinSetTimer(0, w, MSG_COMMAND, 2, 0);
  }
  WinKillTimers(WIN_ANY, MSG_HOVER);
  EXPECT_EQ(WinCountTimers(WIN_ANY, MSG_HOVER), 0);
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 4);
  WinKillTimers(a_, WIN_ANY);
  EXPECT_EQ(WinCountTimers(a_, WIN_ANY), 0);
  EXPECT_EQ(WinCountTimers(b_, WIN_ANY), 2);
  WinKillTimers(b_, MSG_COMMAND);
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 0);
  EXPECT_EQ(Dispatch(3), LINES{});
}

TEST_F(TimerTest, AHandlerThatSetsItsOwnTimerAgainGetsOneNewEntry) {
  Action() = [](u16 window, u16 message, u16 wparam, u32) {
    if (message == MSG_COMMAND) WinSetTimer(0, window, MSG_COMMAND, wparam + 1, 0);
  };
  const u16 repeater = Make(20, 0, 0, 1, 1, WIN_ROOT, WSTYLE_ENABLED, kActing);
  WinSetTimer(0, repeater, MSG_COMMAND, 1, 0);
  EXPECT_EQ(Dispatch(1), LINES{"command 1 to 20"});
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 1);
  EXPECT_EQ(Dispatch(2), (LINES{"command 2 to 20", "command 3 to 20"}));
}

// Freed with its timers pending, a window's slot is taken by another: the newcomer gets none.
TEST_F(TimerTest, AWindowFreedWithTimersPendingGetsNone) {
  WinSetTimer(0, a_, MSG_COMMAND, 1, 0);
  WinSetTimer(50, a_, 700, 2, 0);
  WinSetTimer(0, b_, MSG_COMMAND, 3, 0);
  const u16 freed = a_;
  WinDestroyWindow(&a_);
  EXPECT_EQ(TakeTrace(), LINES{"destroy 10"});
  EXPECT_EQ(Make(12, 0, 0, 10, 10), freed);
  PltClockAdvance(100);
  EXPECT_EQ(Dispatch(4), LINES{"command 3 to 11"});
  // A timer killed before it is due never comes.
  WinSetTimer(10, b_, MSG_COMMAND, 4, 0);
  WinKillTimers(b_, MSG_COMMAND);
  PltClockAdvance(100);
  EXPECT_EQ(Dispatch(3), LINES{});
}

// The main loop delivers at most one a pass: three due at once come on three passes in a row
// (each pass services the sound streams twice: in the message pump and at its end).
TEST_F(TimerTest, TheMainLoopDeliversOneAPass) {
  static std::vector<u32> passes;
  passes.clear();
  Action() = [](u16, u16 message, u16, u32) {
    if (message == MSG_COMMAND) passes.push_back(ServiceStreamCount());
  };
  const u16 target = Make(20, 600, 0, 10, 10, WIN_ROOT, WSTYLE_ENABLED, kActing);
  for (u16 n = 1; n <= 3; ++n) WinSetTimer(0, target, MSG_COMMAND, n, 0);
  PltClockSetVirtual(PltClockMs(), 1);
  RunMainLoop("200 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"command 1 to 20", "command 2 to 20", "command 3 to 20", "quit 1"}));
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[1] - passes[0], 2u);
  EXPECT_EQ(passes[2] - passes[1], 2u);
}
}  // namespace
}  // namespace toolkit_test
