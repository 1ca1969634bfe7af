// The game started over the screen in one pixel layout, for the shot view's and the shot's
// tests: the ball drawing blocks allocated (pages flipped while ShotPageFlipping() is 1), view
// 0 in pixels and view 1 in half pixels, both looking along -z from the origin, and a back
// buffer of varied pixels.
#pragma once

#include "core/camera.h"
#include "core/memory.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "game/game.h"
#include "game/startup_seam.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/window.h"

inline u16& ShotPageFlipping() {
  static u16 flipping = 0;
  return flipping;
}

// The real start-up services but for the page flipping, the save folders and the flag.
inline const GAM_STARTUP_SERVICES* GameViewServices() {
  static const GAM_STARTUP_SERVICES services = {
      WinRegisterClass,      [] { return ShotPageFlipping(); },
      [] { return u16{0}; }, [] { return u16{0}; },
      BspLoadBallSprite,     MemAllocateMemory,
      MemFreeMemory,         PhoForgetImage,
      PhoFreeCache};
  return &services;
}

class GameViewTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    ShotPageFlipping() = 0;
    WriteToolkitData();
    GamSetStartupServices(GameViewServices());
    ASSERT_EQ(GamInit(), 0);
    CamSetViewport(640, 480, 0, 0, 0);
    CamSetViewport(1280, 960, 0, 0, 1);
    CamSetView(&kPixels, 0);
    CamSetView(&kHalves, 1);
    for (i32 i = 0; i < 640 * 480; ++i) Back()[i] = static_cast<u16>(0x0841 + i % 977);
  }
  void TearDown() override {
    GamShutdown();
    LayoutTest::TearDown();
  }

 public:
  static constexpr CAMERA_VIEW kPixels{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
  static constexpr CAMERA_VIEW kHalves{0, 0, 0, 0, 16384, 0, 16384, 1280, 1280};
};
