// The main and modal loops driven by input scripts: the message traces of presses, drags,
// clicks, both buttons, keys and hover; the hit test's layers, hidden and disabled windows;
// windows freed under the pointer or while pressed; the quit; the redraw locks.
#include "platform/devices.h"
#include "platform/surface.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {
typedef std::vector<std::string> LINES;

// The pointer starts mid-screen at (320, 240); window 10 lies to its right.
class MainLoopTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    a_ = Make(10, 400, 200, 100, 80);
  }
  u16 a_ = 0;
};

TEST_F(MainLoopTest, PressDragOffAndReleaseIsNoClickPressAndReleaseOnTheWindowIs) {
  RunMainLoop(
      "100 move 100 0\n"  // onto 10
      "200 button 1 down\n"
      "300 move 200 0\n"  // off it, held
      "400 button 1 up\n"
      "500 move -200 0\n"  // back on
      "600 button 1 down\n"
      "+50 move 5 5\n"  // held, moving on it
      "700 button 1 up\n"
      "800 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 10", "down 10 at 420,240", "held 10 for 10", "leave 10",
                   "enter 1", "held 1 for 10", "leave 1", "enter 10", "down 10 at 420,240",
                   "held 10 for 10", "click 10 for 10 at 425,245", "quit 1"}));
  EXPECT_EQ(WinGetPressedWindow(), a_);
  EXPECT_EQ(WinIsQuitting(), 1);
}

TEST_F(MainLoopTest, BothButtonsCountAsNone) {
  RunMainLoop(
      "100 move 100 0\n"
      "200 button 1 down\n"
      "300 button 2 down\n"  // both: the left counts as released, over the pressed window
      "400 button 2 up\n"    // the left alone again: a new press
      "500 button 1 up\n"
      "600 button 2 tap\n"  // right press and hold send nothing, the release is sent
      "800 button 1 down\n"
      "900 button 1 up\n"  // left up and right down in one pass: no click
      "900 button 2 down\n"
      "1000 button 2 up\n"
      "1100 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 10", "down 10 at 420,240", "held 10 for 10",
                   "click 10 for 10 at 420,240", "down 10 at 420,240", "held 10 for 10",
                   "click 10 for 10 at 420,240", "right up 10 at 420,240", "down 10 at 420,240",
                   "held 10 for 10", "right up 10 at 420,240", "quit 1"}));
}

TEST_F(MainLoopTest, AKeyWhileAButtonIsDownSwallowsThatPassAndIsNotRead) {
  // On the first held message of the second press, the button comes up and a key goes down
  // together: the next pass sees both.
  static u16 presses;
  presses = 0;
  Action() = [](u16, u16 message, u16, u32) {
    if (message == MSG_LBUTTONDOWN) ++presses;
    if (message == MSG_LBUTTONHELD && presses == 2) {
      presses = 3;
      PltMouseFeedButton(0, false, PltClockMs());
      PltKeyboardFeed(46, true);  // c
    }
  };
  WinRegisterClass(kTraced, 0, ActingProc);
  RunMainLoop(
      "100 move 100 0\n"
      "200 key a tap\n"  // no button: delivered to the window under the pointer
      "400 button 1 down\n"
      "500 key b tap\n"  // held: the key swallows a held message and is lost
      "700 button 1 up\n"
      "800 button 1 down\n"  // the release comes with a key: no click, no key
      "1000 key c up\n"
      "1100 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 10", "key 97 to 10", "key 97 to 1", "down 10 at 420,240",
                   "held 10 for 10", "click 10 for 10 at 420,240", "down 10 at 420,240",
                   "held 10 for 10", "quit 1"}));
}

TEST_F(MainLoopTest, AKeyGoesToTheWindowUnderThePointerAndUpItsAncestors) {
  const u16 eater = Make(20, 0, 0, 200, 200, WIN_ROOT, WSTYLE_ENABLED, kKeyEater);
  const u16 middle = Make(21, 0, 0, 200, 200, eater);
  Make(22, 50, 50, 20, 20, middle);
  RunMainLoop(
      "100 move -260 -180\n"  // onto 22 at (60, 60)
      "200 key enter tap\n"
      "400 quit\n");
  EXPECT_EQ(TakeTrace(), (LINES{"leave 1", "enter 22", "key 13 to 22", "key 13 to 21",
                                "key 13 to 20", "quit 1"}));
}

TEST_F(MainLoopTest, HoverComesOnce500msAfterTheLastMovementOrButton) {
  static std::vector<u32> times;
  times.clear();
  Action() = [](u16, u16 message, u16, u32) {
    if (message == MSG_HOVER) times.push_back(PltClockMs());
  };
  WinRegisterClass(kTraced, 0, ActingProc);
  const u32 start = PltClockMs();
  RunMainLoop(
      "100 move 100 0\n"
      "2000 move 5 0\n"
      "3000 button 1 down\n"  // nothing while it is held
      "4000 button 1 up\n"
      "5000 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 10", "hover 10", "hover 10", "down 10 at 425,240",
                   "held 10 for 10", "click 10 for 10 at 425,240", "hover 10", "quit 1"}));
  ASSERT_EQ(times.size(), 3u);
  // The motion reaches the loop at the end of its 8 ms report, the button at once; the hover
  // comes on the pass after it is due.
  const u32 after[] = {100, 2000, 4000};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(times[i] - start, after[i] + WIN_HOVER_DELAY_MS - 5);
    EXPECT_LE(times[i] - start, after[i] + WIN_HOVER_DELAY_MS + 40);
  }
}

// Nothing happens for 5 s: after each pass the loop waits for the next frame instead of
// running on, about 60 passes a second.
TEST_F(MainLoopTest, AnIdleLoopWaitsForTheNextFrame) {
  const u32 services = ServiceStreamCount();
  RunMainLoop("5000 quit\n");
  const u32 passes = (ServiceStreamCount() - services) / 2;  // the pump's and the pass's
  EXPECT_LE(passes, 5000u / 16);
  EXPECT_GE(passes, 5000u / 32);  // each pass takes a few milliseconds of clock readings too
}

TEST_F(MainLoopTest, HitTestingTakesLayerZeroFirstAndHitsHiddenButNotDisabledWindows) {
  const u16 upper = Make(20, 0, 0, 100, 100);  // first in the list, moved to layer 1
  WinSetLayer(upper, 1);
  const u16 lower = Make(21, 50, 50, 100, 100);
  const u16 hidden = Make(22, 200, 0, 50, 50, WIN_ROOT, WSTYLE_ENABLED | WSTYLE_HIDDEN);
  const u16 disabled = Make(23, 300, 0, 50, 50, WIN_ROOT, 0);
  const u16 inside_disabled = Make(24, 300, 0, 50, 50, disabled);
  const u16 flat = Make(25, 0, 300, 0, 50);  // no width: never hit
  (void)inside_disabled;
  (void)flat;
  const struct {
    i16 x, y;
    u16 hit;
  } cases[] = {
      {10, 10, upper},      {99, 99, lower},     {60, 60, lower},     {149, 149, lower},
      {150, 150, WIN_ROOT}, {220, 20, hidden},   {310, 10, WIN_ROOT}, {0, 310, WIN_ROOT},
      {249, 49, hidden},    {250, 49, WIN_ROOT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    u16 out = 0;
    EXPECT_EQ(WinHitTest(WIN_ROOT, &out, WinPackPoint(c.x, c.y)), c.hit != WIN_ROOT ? 1 : 0);
    EXPECT_EQ(out, c.hit);
  }
  // The hidden window gets the click.
  RunMainLoop(
      "100 move -100 -220\n"  // (220, 20)
      "200 button 1 tap\n"
      "400 quit\n");
  EXPECT_EQ(TakeTrace(), (LINES{"leave 1", "enter 22", "down 22 at 220,20", "held 22 for 22",
                                "click 22 for 22 at 220,20", "quit 1"}));
}

// A window destroyed by its own press, and another created at once in its slot: no click,
// leave or enter may reach the newcomer as if it were the old window.
TEST_F(MainLoopTest, FreeingAWindowForgetsItAsPointerPreviousAndPressedWindow) {
  const u16 doomed = Make(30, 100, 100, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kActing);
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message != MSG_LBUTTONDOWN || WinGetWindowID(window) != 30) return;
    WinDestroyWindow(&window);
    u16 newcomer = 0;
    WinCreateWindow(&newcomer, 31, kTraced, WSTYLE_ENABLED, 100, 100, 100, 100, WIN_ROOT, 0);
  };
  RunMainLoop(
      "100 move -170 -90\n"  // onto 30 at (150, 150)
      "200 button 1 down\n"  // 30 goes, 31 takes its slot
      "300 move 5 5\n"       // held, over 31
      "400 button 1 up\n"
      "500 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 30", "down 30 at 150,150", "destroy 30", "held 1 for none",
                   "leave 1", "enter 31", "held 31 for none", "quit 1"}));
  EXPECT_EQ(WinGetWinHandleFromWindowID(31), doomed);
  EXPECT_EQ(WinGetPressedWindow(), 0);
}

// A click that replaces the screen under the pointer, as a screen change does: the pointer
// does not move, yet a key then reaches the new screen's window under it.
TEST_F(MainLoopTest, AKeyAfterTheScreenChangedUnderAStillPointerGoesToTheWindowUnderIt) {
  Make(30, 100, 100, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kActing);
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message != MSG_CLICK || WinGetWindowID(window) != 30) return;
    WinDestroyWindow(&window);
    u16 screen = 0, child = 0;
    WinCreateWindow(&screen, 31, kKeyEater, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 2);
    WinCreateWindow(&child, 32, kTraced, WSTYLE_ENABLED, 100, 100, 200, 200, screen, 0);
    WinSetPointerWindow(0);
    WinResetPreviousPointerWindow();
  };
  RunMainLoop(
      "100 move -170 -90\n"  // onto 30 at (150, 150)
      "200 button 1 tap\n"   // 30 gives way to the screen 31 and its child 32
      "500 key escape tap\n"
      "700 key escape tap\n"
      "900 quit\n");
  EXPECT_EQ(TakeTrace(),
            (LINES{"leave 1", "enter 30", "down 30 at 150,150", "held 30 for 30",
                   "click 30 for 30 at 150,150", "destroy 30", "key 27 to 32", "key 27 to 31",
                   "key 27 to 32", "key 27 to 31", "quit 1"}));
}

TEST_F(MainLoopTest, QuitSentToAnyWindowEndsTheLoopAfterThatPass) {
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message == MSG_CLICK) WinSendMessage(window, MSG_QUIT, 0, 0);
  };
  Make(40, 0, 0, 100, 100, WIN_ROOT, WSTYLE_ENABLED, kActing);
  RunMainLoop(
      "100 move -270 -190\n"  // (50, 50)
      "200 button 1 tap\n"
      "600 key a tap\n");  // never comes: the loop has ended
  EXPECT_EQ(TakeTrace(), (LINES{"leave 1", "enter 40", "down 40 at 50,50", "held 40 for 40",
                                "click 40 for 40 at 50,50", "quit 40"}));
  EXPECT_EQ(PltScriptPending(), 2u);
}

TEST_F(MainLoopTest, TheLoopShowsTheCursorAndPresentsTheWholeScreenFirst) {
  ScrHideCursor();
  // A pixel drawn without a dirty rectangle reaches the display all the same.
  PltSurfacePixels(DspGetBackSurface())[100 * 640 + 100] = 0x1234;
  RunMainLoop("0 quit\n");
  EXPECT_EQ(ScrIsCursorShown(), 1);
  EXPECT_EQ(ScrGetCursorSlot(CUR_ARROW)->x, 320 - 5);  // the hotspot at the pointer
  EXPECT_EQ(ScrGetCursorSlot(CUR_ARROW)->y, 240 - 1);
  EXPECT_EQ(PltPresentedFrame()[100 * 640 + 100], 0x1234);
}

TEST_F(MainLoopTest, RedrawLocks) {
  static u32 paints;
  paints = 0;
  Action() = [](u16, u16 message, u16, u32) {
    if (message == MSG_PAINT) ++paints;
  };
  WinRegisterClass(CLS_DEFAULT, 0, ActingProc);
  ScrAddDirtyRect(0, 0, 8, 8);
  const u32 presented = PltPresentCount();
  WinLockPaint();
  WinLockPaint();
  WinRedrawAll();  // nothing at all
  WinRedrawWindow(a_);
  EXPECT_EQ(paints, 0u);
  EXPECT_EQ(PltPresentCount(), presented);
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  WinUnlockPaint();  // one unlock clears both locks
  WinLockFlip();
  WinRedrawAll();  // paints without presenting
  EXPECT_EQ(paints, 1u);
  EXPECT_EQ(PltPresentCount(), presented);
  WinUnlockFlip();
  WinRedrawAll();
  EXPECT_EQ(paints, 2u);
  EXPECT_EQ(PltPresentCount(), presented + 1);
  EXPECT_EQ(ScrGetDirtyRectCount(), 0);
  WinLockPaint();
  WinLockFlip();
  WinPaintAndFlip(WIN_ROOT);  // ignores both
  EXPECT_EQ(paints, 3u);
}

TEST_F(MainLoopTest, CentringThePointerOnAWindow) {
  WinCentrePointer(10);  // 400 + 50, 200 + 40
  u16 buttons;
  i16 x, y;
  InpReadMouse(&buttons, &x, &y);
  EXPECT_EQ(x, 450);
  EXPECT_EQ(y, 240);
  EXPECT_EQ(ScrGetCursorSlot(CUR_ARROW)->x, 450 - 5);
  EXPECT_EQ(FatalText([] { WinCentrePointer(99); }),
            "WinGetWinHandleFromWindowID : ERROR. WID = 99");
}

TEST_F(MainLoopTest, ButtonStates) {
  const u16 none = 0, left = 1, right = 2, both = 3;
  const struct {
    u16 state, buttons, next;
  } cases[] = {
      {0, left, 11},  {11, left, 13},  {13, left, 13},  {13, none, 15}, {11, none, 15},
      {15, none, 0},  {15, left, 11},  {13, both, 15},  {15, both, 0},  {13, right, 12},
      {0, right, 12}, {12, right, 14}, {14, right, 14}, {14, none, 16}, {16, none, 0},
      {14, left, 11}, {16, right, 12}, {14, both, 16},  {0, both, 0},   {16, left, 11},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinNextButtonState(c.state, c.buttons), c.next) << c.state << " " << c.buttons;
}

class ModalLoopTest : public MainLoopTest {};

// The answer button sets the modal result on its click. Meanwhile the right button and
// resting give nothing, and a timed message waits for the main loop.
TEST_F(ModalLoopTest, ReturnsTheScriptedAnswerWithoutHoverRightButtonOrTimers) {
  static u16 cursor_seen, shown_seen;
  Action() = [](u16 window, u16 message, u16, u32) {
    if (message == MSG_CLICK && WinGetWindowID(window) == 50) {
      cursor_seen = ScrGetCursor();
      shown_seen = ScrIsCursorShown();
      WinSetModalResult(2);
    }
  };
  Make(50, 400, 300, 80, 30, WIN_ROOT, WSTYLE_ENABLED, kActing);
  WinSetTimer(0, a_, MSG_COMMAND, 77, 0);
  ScrSetCursor(CUR_HOURGLASS);
  ScrHideCursor();
  WinSetModalResult(0);
  LoadScript(
      "100 move 100 0\n"     // onto 10
      "200 button 2 tap\n"   // nothing
      "1000 move 20 80\n"    // onto 50 after a long rest
      "1900 button 1 tap\n"  // the answer
      "2500 quit\n");
  EXPECT_EQ(WinRunModalLoop(), 2);
  EXPECT_EQ(TakeTrace(), (LINES{"leave 1", "enter 10", "leave 10", "enter 50", "down 50 at 440,320",
                                "held 50 for 50", "click 50 for 50 at 440,320"}));
  EXPECT_EQ(cursor_seen, CUR_ARROW);
  EXPECT_EQ(shown_seen, 1);
  EXPECT_EQ(ScrGetCursor(), CUR_HOURGLASS);
  EXPECT_EQ(ScrIsCursorShown(), 0);
  EXPECT_EQ(WinCountTimers(a_, MSG_COMMAND), 1);
  // The main loop delivers the waiting timer, then the script's quit ends it.
  EXPECT_EQ(WinRunMainLoop(), 0);
  EXPECT_EQ(TakeTrace()[0], "command 77 to 10");
}
}  // namespace
}  // namespace toolkit_test
