// The SDL side of the window, display and devices, on SDL's dummy video driver: SDL events
// reach the window procedure and the devices, and a frame goes through the renderer.
#include <SDL.h>
#include <time.h>

#include <cstdlib>

#include "core/display.h"
#include "core/input.h"
#include "core/port.h"
#include "gfx/screen.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"

namespace {
class SdlWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    PltSetHeadless(false);
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_NE(PltGetSdlWindow(), nullptr);
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(InpInitDirectInput(), 1u);
  }
  void TearDown() override {
    PltResetWindow();
    PltResetDisplay();
    PltSetHeadless(true);
    unsetenv("SDL_VIDEODRIVER");
    StartupTest::TearDown();
  }
  void PushWindowEvent(u8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(PltGetSdlWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushKey(SDL_Scancode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(SdlWindowTest, KeysArriveAsScanCodesWithoutRepeats) {
  PushKey(SDL_SCANCODE_UP, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 200);
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_UP, true, true);  // a repeat of a released key changes nothing
  EXPECT_EQ(InpKeyPressed(), 0);
  PushKey(SDL_SCANCODE_KP_8, true);
  EXPECT_EQ(InpKeyPressed(), 1);
  EXPECT_EQ(InpReadKey(), 200);
}

TEST_F(SdlWindowTest, MouseEventsFillTheBufferAndTheImmediateState) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = -3;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  u16 buttons;
  InpGetMouseButtons(&buttons);
  EXPECT_EQ(buttons, 2);
  // Read in one pump, motion and button share a report: one sample.
  MOUSE_SAMPLE s;
  EXPECT_EQ(InpReadMouseBuffered(&s), 1);
  EXPECT_EQ(s.x, 5);
  EXPECT_EQ(s.y, -3);
  EXPECT_EQ(s.buttons, 2);
}

TEST_F(SdlWindowTest, WindowEventsBecomeNoticesAndCloseIsSwallowed) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 0u);
  EXPECT_EQ(InpKeyPressed(), 0);
  EXPECT_EQ(InpIsKeyboardInstalled(), 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  ScrFlushDirtyRects();
  PrtPumpMessages();
  EXPECT_EQ(PrtAppActive, 1u);
  EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  EXPECT_TRUE(PltIsWindow(PrtMainWindow));
}

TEST_F(SdlWindowTest, FramesGoThroughTheRendererAndSurviveADeviceReset) {
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  PrtPumpMessages();
  PrtLockBackBuffer();  // restores the lost surfaces and the texture
  ASSERT_EQ(PrtFrameBuffer, PltSurfacePixels(DspGetBackSurface()));
  for (i32 i = 0; i < 640 * 480; ++i) PrtFrameBuffer[i] = 0x07E0;
  PrtUnlockBackBuffer();
  ASSERT_EQ(DspBlitToPrimary(0, 0, 640, 480), 1u);
  u32 shown = PltPresentCount();
  DspPresent();
  EXPECT_EQ(PltPresentCount(), shown + 1);
  EXPECT_EQ(PltPresentedFrame()[12345], 0x07E0);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PrtPumpMessages();  // shown again, then painted
  PLT_MESSAGE m;
  EXPECT_FALSE(PltPeekMessage(&m));
}
}  // namespace
