// The main window's procedure, the message pump and the surface locks.
#include "core/display.h"
#include "core/port.h"
#include "gfx/screen.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"

namespace {
// Drives the main window through its message pump, window procedure and surface locks, then checks
// what they leave behind: the active flag, the dirty rectangles, the system cursor and the count
// of presented frames. PortTest creates the window and empties the dirty list before the test
// body, so a rectangle found later comes from the body itself. LockTest builds on it and opens the
// display, which supplies the back and primary surfaces. A focus change is looked for in
// PrtAppActive after PrtPumpMessages has run, so the tests pump first.
class PortTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    // Creating the window marks the whole screen dirty. Left in the list, that rectangle would
    // break checks such as the zero count in QuietNoticesAnswerWithoutEffect.
    ScrFlushDirtyRects();
  }
  // Whether the whole screen, and only it, waits to be drawn again; empties the list.
  bool WholeScreenDirty() {
    const DIRTY_RECT* rects = ScrGetDirtyRects();
    // The count is compared first, so the entry is read only if there is one. The answer is taken
    // before the flush below empties the list.
    bool whole = ScrGetDirtyRectCount() == 1 && rects[0].x == 0 && rects[0].y == 0 &&
                 rects[0].w == 640 && rects[0].h == 480;
    ScrFlushDirtyRects();
    return whole;
  }
};

TEST_F(PortTest, NewWindowIsActiveAndRepaintsWithoutTheSystemCursor) {
  // Created again from scratch, to see what the creation itself does.
  PltResetWindow();
  PrtResetPortModule();
  ScrFlushDirtyRects();
  ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  EXPECT_TRUE(PltIsWindow(PrtMainWindow));
  EXPECT_EQ(PrtAppActive, 1u);
  EXPECT_TRUE(PltIsSystemCursorHidden());
  EXPECT_TRUE(WholeScreenDirty());
  // The creation's paint was answered: the pump finds nothing more to do.
  PLT_MESSAGE message;
  EXPECT_FALSE(PltPeekMessage(&message));
}

TEST_F(PortTest, CloseAndDestroyRequestsAreSwallowed) {
  PltRequestClose();
  PrtPumpMessages();
  EXPECT_TRUE(PltIsWindow(PrtMainWindow));
  for (u32 message : {PLT_WM_CLOSE, PLT_WM_DESTROY, PLT_WM_QUIT})
    EXPECT_EQ(PrtMainWindowProc(PrtMainWindow, message, 0, 0), 0);
  EXPECT_TRUE(PltIsWindow(PrtMainWindow));
  // The default procedure would have closed it.
  PltDefWindowProc(PrtMainWindow, PLT_WM_CLOSE, 0, 0);
  EXPECT_FALSE(PltIsWindow(PrtMainWindow));
}

// The first WholeScreenDirty also empties the list, so the second needs a repaint of its own,
// caused by the return of focus.
TEST_F(PortTest, SwitchingAwayAndBackRepaintsTheWholeScreen) {
  PltSetWindowFocus(false);
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 0u);
  EXPECT_TRUE(WholeScreenDirty());
  PltSetWindowFocus(true);
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 1u);
  EXPECT_TRUE(WholeScreenDirty());
}

TEST_F(PortTest, DiscChangesRepaintAndPutTheHiddenCursorTopLeft) {
  struct Case {
    u32 wparam;
    bool repaint;
  } cases[] = {{PLT_DEVICE_ARRIVAL, true}, {PLT_DEVICE_REMOVE_COMPLETE, true}, {0x0007, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wparam);
    // The cursor is put back for each case, so 0, 0 proves a move in that case and 100, 200 proves
    // there was none.
    PltMoveSystemCursor(100, 200);
    EXPECT_EQ(PrtMainWindowProc(PrtMainWindow, PLT_WM_DEVICECHANGE, c.wparam, 0), 1);
    EXPECT_EQ(WholeScreenDirty(), c.repaint);
    i32 x, y;
    PltGetSystemCursorPosition(&x, &y);
    EXPECT_EQ(x, c.repaint ? 0 : 100);
    EXPECT_EQ(y, c.repaint ? 0 : 200);
  }
  EXPECT_TRUE(PltIsSystemCursorHidden());
}

TEST_F(PortTest, QuietNoticesAnswerWithoutEffect) {
  for (u32 message : {PLT_WM_CREATE, PLT_WM_MOVE, PLT_WM_SIZE, PLT_WM_DISPLAYCHANGE, PLT_WM_TIMER})
    EXPECT_EQ(PrtMainWindowProc(PrtMainWindow, message, 0, 0), 0);
  EXPECT_EQ(PrtMainWindowProc(PrtMainWindow, PLT_WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(ScrGetDirtyRectCount(), 0);
}

TEST_F(PortTest, PumpServicesTheSoundStreamsOnceItsQueueIsEmpty) {
  u32 before = ServiceStreamCount();
  // Servicing is counted per pump call, not per message: the empty queue adds one here, and the
  // notices queued below add one more between them.
  PrtPumpMessages();
  EXPECT_EQ(ServiceStreamCount(), before + 1);
  // Several notices waiting: all are handled, the streams still serviced once.
  PltSetWindowFocus(false);
  PltExposeWindow();
  PltPostMessage(PLT_WM_MOVE, 0, 0);
  PrtPumpMessages();
  EXPECT_EQ(ServiceStreamCount(), before + 2);
  EXPECT_EQ(PrtAppActive, 0u);
  PLT_MESSAGE message;
  EXPECT_FALSE(PltPeekMessage(&message));
}

TEST_F(PortTest, ExitPathStopsTheWindowTimer) {
  // Asserted, because a timer that was never set would let the failing kill below pass for the
  // wrong reason.
  ASSERT_TRUE(PltSetTimer(PrtMainWindow, 0, 1));
  PrtKillMainWindowTimer();
  EXPECT_FALSE(PltKillTimer(PrtMainWindow, 0));  // no longer there
}

class LockTest : public PortTest {
 protected:
  void SetUp() override {
    PortTest::SetUp();
    ASSERT_EQ(DspInit(1, 0), 1u);
  }
  // Whether the surface is free: a lock of our own succeeds.
  bool Unlocked(u32 surface) {
    PLT_SURFACE_LOCK lock;
    if (PltSurfaceLock(surface, &lock) != PLT_SURFACE_OK) return false;
    // The probe gives its own lock back at once; otherwise the next check or lock would find the
    // surface taken.
    PltSurfaceUnlock(surface);
    return true;
  }
};

TEST_F(LockTest, LocksGiveTheSurfacePixelsAndTheUnlockedPrimaryIsShown) {
  PrtLockBackBuffer();
  EXPECT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetBackSurface()));
  EXPECT_FALSE(Unlocked(DspGetBackSurface()));
  PrtFrameBuffer[641] = 0x1234;  // row 1, column 1
  PrtUnlockBackBuffer();
  EXPECT_TRUE(Unlocked(DspGetBackSurface()));

  u32 shown = PltPresentCount();
  PrtLockPrimary();
  EXPECT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetPrimarySurface()));
  PrtFrameBuffer[0] = 0xFFFF;
  // Writing pixels presents nothing. The count rises with the unlock of the primary.
  EXPECT_EQ(PltPresentCount(), shown);
  PrtUnlockPrimary();
  EXPECT_EQ(PltPresentCount(), shown + 1);
  EXPECT_EQ(PltPresentedFrame()[0], 0xFFFF);
  EXPECT_EQ(PltPresentedFrame()[641], 0);  // the back surface is not shown by itself
}

TEST_F(LockTest, LostSurfacesAreRestoredAndLockedOnceMore) {
  PltDisplayLost();
  // A single call has to cope with the loss: the caller gets a usable pointer without locking
  // again itself.
  PrtLockBackBuffer();
  EXPECT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetBackSurface()));
  PrtUnlockBackBuffer();
  EXPECT_TRUE(Unlocked(DspGetBackSurface()));
  EXPECT_TRUE(Unlocked(DspGetPrimarySurface()));  // restored with it
}

TEST_F(LockTest, WhileInactiveNothingIsLockedOrShownButDrawingGoesToTheSurfaceAsked) {
  PltSetWindowFocus(false);
  PrtPumpMessages();
  ASSERT_EQ(PrtAppActive, 0u);
  PrtLockPrimary();
  // Drawing code still gets valid pixels to write to while the window is inactive, though no lock
  // is held. The matching unlock must then present nothing.
  EXPECT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetPrimarySurface()));
  EXPECT_TRUE(Unlocked(DspGetPrimarySurface()));
  u32 shown = PltPresentCount();
  PrtUnlockPrimary();
  EXPECT_EQ(PltPresentCount(), shown);

  PrtLockBackBuffer();
  EXPECT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetBackSurface()));
  EXPECT_TRUE(Unlocked(DspGetBackSurface()));
  PrtUnlockBackBuffer();
}

TEST_F(LockTest, WithoutTheDisplayTheFrameBufferIsNotSet) {
  DspRelease();
  PrtLockBackBuffer();
  EXPECT_EQ(PrtFrameBuffer, nullptr);
  PrtUnlockBackBuffer();
}
}  // namespace
