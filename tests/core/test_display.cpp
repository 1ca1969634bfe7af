// The display set-up: pixel layouts, failing steps, release, presentation and the frame dump.
#include <vector>

#include "core/display.h"
#include "core/maths.h"
#include "core/port.h"
#include "platform/clock.h"
#include "platform/png.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"

namespace {
class DisplayTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  }
};

TEST_F(DisplayTest, LayoutOfTheDisplayGivesDepthAndColourKey) {
  struct Case {
    u32 layout, depth;
    u16 key;
  } cases[] = {{16, 16, 0xF81F}, {15, 15, 0x7C1F}};
  EXPECT_EQ(DspColourDepth, 16u);  // before the set-up
  EXPECT_EQ(DspColourKey, 0xF81F);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    DspRelease();
    PltSetPixelLayout(c.layout);
    ASSERT_EQ(DspInit(1, 0), 1u);
    EXPECT_EQ(DspIsReady(), 1u);
    EXPECT_EQ(DspColourDepth, c.depth);
    EXPECT_EQ(DspColourKey, c.key);
  }
}

TEST_F(DisplayTest, AnyFailingStepFailsTheSetUp) {
  for (u32 fault : {PLT_DISPLAY_FAULT_CREATE, PLT_DISPLAY_FAULT_COOPERATION, PLT_DISPLAY_FAULT_MODE,
                    PLT_DISPLAY_FAULT_PRIMARY, PLT_DISPLAY_FAULT_BACK, PLT_DISPLAY_FAULT_FORMAT}) {
    SCOPED_TRACE(fault);
    DspResetModule();
    PltResetDisplay();
    PltDisplaySetFault(fault);
    EXPECT_EQ(DspInit(1, 0), 0u);
    EXPECT_EQ(DspIsReady(), 0u);
  }
  // Without the main window the exclusive use of the display is refused.
  DspResetModule();
  PltResetDisplay();
  PrtDestroyMainWindow();
  EXPECT_EQ(DspInit(1, 0), 0u);
}

TEST_F(DisplayTest, ReleaseTwiceReleasesOnce) {
  ASSERT_EQ(DspInit(1, 0), 1u);
  DspRelease();
  EXPECT_EQ(DspIsReady(), 0u);
  EXPECT_FALSE(PltDisplayExists());
  EXPECT_EQ(DspGetPrimarySurface(), 0u);
  // A display made by someone else afterwards is not released by a second call.
  ASSERT_EQ(PltDisplayCreate(), PLT_SURFACE_OK);
  DspRelease();
  EXPECT_TRUE(PltDisplayExists());
}

// A pattern of every channel value through the frame buffer, blitted, presented, dumped and
// read back from the PNG file.
TEST_F(DisplayTest, PatternComesBackFromTheFrameDumpInBothLayouts) {
  for (u32 layout : {16u, 15u}) {
    SCOPED_TRACE(layout);
    DspRelease();
    PltSetPixelLayout(layout);
    ASSERT_EQ(DspInit(1, 0), 1u);
    const u16 mask = layout == 16 ? 0xFFFF : 0x7FFF;
    auto pattern = [mask](i32 x, i32 y) { return static_cast<u16>((x * 7 + y * 641) & mask); };
    PrtLockBackBuffer();
    for (i32 y = 0; y < 480; ++y)
      for (i32 x = 0; x < 640; ++x) PrtFrameBuffer[y * 640 + x] = pattern(x, y);
    PrtFrameBuffer[0] = DspColourKey;
    PrtUnlockBackBuffer();
    ASSERT_EQ(DspBlitToPrimary(0, 0, 640, 480), 1u);
    DspPresent();
    std::string path = root_ + "/frame.png";
    ASSERT_TRUE(PltDumpFrame(path.c_str()));

    i32 w = 0, h = 0;
    std::vector<u8> rgb;
    ASSERT_TRUE(PltReadPng(path.c_str(), &w, &h, &rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    i32 wrong = 0;
    for (i32 i = 0; i < 640 * 480; ++i) {
      const u8* p = &rgb[static_cast<size_t>(i) * 3];
      u16 back = layout == 16 ? static_cast<u16>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3)
                              : static_cast<u16>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3);
      if (back != (i == 0 ? DspColourKey : pattern(i % 640, i / 640))) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The colour key is full magenta in either layout.
    EXPECT_EQ(std::vector<u8>(rgb.begin(), rgb.begin() + 3), (std::vector<u8>{255, 0, 255}));
  }
}

TEST_F(DisplayTest, BlitCopiesTheClippedRectangleAndFailsOnALostDisplay) {
  ASSERT_EQ(DspInit(1, 0), 1u);
  u16* back = PltSurfacePixels(DspGetBackSurface());
  u16* primary = PltSurfacePixels(DspGetPrimarySurface());
  for (i32 i = 0; i < 640 * 480; ++i) back[i] = 0xAAAA;
  ASSERT_EQ(DspBlitToPrimary(630, 470, 700, 500), 1u);
  EXPECT_EQ(primary[470 * 640 + 630], 0xAAAA);
  EXPECT_EQ(primary[479 * 640 + 639], 0xAAAA);
  EXPECT_EQ(primary[469 * 640 + 639], 0);
  EXPECT_EQ(primary[479 * 640 + 629], 0);

  PltDisplayLost();
  EXPECT_EQ(DspBlitToPrimary(0, 0, 10, 10), 0u);
  DspRestoreSurfaces();
  EXPECT_EQ(DspBlitToPrimary(0, 0, 10, 10), 1u);
  EXPECT_EQ(primary[0], 0xAAAA);
}

// A present shows what blits and unlocks changed since the last one, and nothing when there
// is no change.
TEST_F(DisplayTest, PresentShowsOnlyWhatChanged) {
  ASSERT_EQ(DspInit(1, 0), 1u);
  u16* back = PltSurfacePixels(DspGetBackSurface());
  u16* primary = PltSurfacePixels(DspGetPrimarySurface());
  for (i32 i = 0; i < 640 * 480; ++i) back[i] = 0x1111;
  DspPresent();
  const u32 shown = PltPresentCount();
  DspPresent();
  EXPECT_EQ(PltPresentCount(), shown);
  ASSERT_EQ(DspBlitToPrimary(10, 20, 30, 40), 1u);
  primary[0] = 0x2222;  // written behind the display's back: not a change it knows of
  DspPresent();
  EXPECT_EQ(PltPresentCount(), shown + 1);
  EXPECT_EQ(PltPresentedFrame()[20 * 640 + 10], 0x1111);
  EXPECT_EQ(PltPresentedFrame()[39 * 640 + 29], 0x1111);
  EXPECT_EQ(PltPresentedFrame()[40 * 640 + 29], 0);
  EXPECT_EQ(PltPresentedFrame()[0], 0);
  DspPresent();
  EXPECT_EQ(PltPresentCount(), shown + 1);
  PrtLockPrimary();  // an unlocked primary may have changed anywhere
  PrtUnlockPrimary();
  EXPECT_EQ(PltPresentCount(), shown + 2);
  EXPECT_EQ(PltPresentedFrame()[0], 0x2222);
}

TEST_F(DisplayTest, HeadlessThereIsNoRetraceToWaitFor) {
  EXPECT_EQ(DspWaitVerticalBlank(), 0u);  // no display yet
  ASSERT_EQ(DspInit(1, 0), 1u);
  PltClockSetVirtual(100, 0);
  EXPECT_EQ(PltRetraceRate(), 0u);
  EXPECT_EQ(DspWaitVerticalBlank(), 0u);
  EXPECT_EQ(PltClockMs(), 100u);
  EXPECT_EQ(PltVerticalBlankWaits(), 0u);
}

TEST_F(DisplayTest, VerticalBlankMovesAVirtualClockSixtyTimesASecond) {
  PltSetRetraceRate(60);
  ASSERT_EQ(DspInit(1, 0), 1u);
  PltClockSetVirtual(0, 0);
  std::vector<u32> times;
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(DspWaitVerticalBlank(), 1u);
    times.push_back(PltClockMs());
  }
  EXPECT_EQ(times[0], 17u);
  EXPECT_EQ(times[1], 34u);
  EXPECT_EQ(times[2], 50u);
  EXPECT_EQ(times.back(), 1000u);
  EXPECT_EQ(PltVerticalBlankWaits(), 60u);
}

// A caller that asks up to a tenth of a period after a blank gets the next one on the beat; a
// later one (its machine was busy) waits a whole period from its call.
TEST_F(DisplayTest, ALateCallerWaitsAWholePeriodForItsBlank) {
  PltSetRetraceRate(60);
  ASSERT_EQ(DspInit(1, 0), 1u);
  PltClockSetVirtual(0, 0);
  const struct {
    u32 late, blank;
  } steps[] = {{0, 17}, {1, 34}, {10, 61}, {0, 78}, {2, 97}, {40, 154}, {0, 171}, {1, 187}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.blank);
    PltClockAdvance(step.late);
    ASSERT_EQ(DspWaitVerticalBlank(), 1u);
    EXPECT_EQ(PltClockMs(), step.blank);
  }
}

// A busy machine: every fifth clock reading after a blank comes 10 ms late. The first late
// reading used to make a short interval the reference, and the measurement then refused every
// normal interval until it gave up.
TEST_F(DisplayTest, RefreshMeasurementSettlesOnABusyMachine) {
  PltSetRetraceRate(60);
  ASSERT_EQ(DspInit(1, 0), 1u);
  PltClockSetVirtual(0, 0);
  TimStartClock();
  static u32 waits;
  waits = 0;
  TimSetRetraceWait([]() -> u32 {
    const u32 blank = DspWaitVerticalBlank();
    if (++waits % 5 == 0) PltClockAdvance(10);
    return blank;
  });
  EXPECT_EQ(TimCalibrateRetrace(), 60u);
  TimSetRetraceWait(nullptr);
  EXPECT_LE(waits, 45u);  // 33 blanks and one late one in five
  EXPECT_NEAR(TimGetRetracePeriod(), 19884, 200);
}
}  // namespace
