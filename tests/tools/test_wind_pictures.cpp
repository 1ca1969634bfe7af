// The wind indicator's arrows: sixteen frames, each pointing (its tip, the filled pixel
// furthest from the centre) within half a frame's range of the directions the indicator maps
// to it, with a dark outline around every filled pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "swing/wind.h"
#include "tools/kit/pictures/wind.h"

namespace {
const f64 kPi = 3.14159265358979;

f64 AngleOff(f64 a, f64 b) {  // degrees
  f64 d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

TEST(WindPictures, EveryArrowPointsWhereItsFrameIsShown) {
  const std::vector<DEMO_PICTURE> frames = DemoWindArrows();
  ASSERT_EQ(frames.size(), 16u);
  for (u16 k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    const f64 direction = DemoWindFrameDirection(k) * 360 / 32768;
    // Every direction the formula maps to frame k lies within 11.25 degrees of its centre.
    for (i32 r = 0; r < 32768; r += 16)
      if (WndArrowFrame(r, 16) == k) {
        ASSERT_LE(AngleOff(r * 360.0 / 32768, direction), 11.26);
      }
    const DEMO_PICTURE& p = frames[k];
    const f64 c = p.width / 2.0;
    f64 far = 0, tip = 0;
    u32 filled = 0;
    for (u32 y = 0; y < p.height; ++y)
      for (u32 x = 0; x < p.width; ++x) {
        const u8* px = &p.rgba[(y * p.width + x) * 4];
        if (px[3] == 0 || px[0] < 128) continue;  // transparent or outline
        ++filled;
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx) {
            const u32 nx = x + dx, ny = y + dy;
            ASSERT_LT(nx, p.width);
            ASSERT_LT(ny, p.height);
            EXPECT_NE(p.rgba[(ny * p.width + nx) * 4 + 3], 0) << x << "," << y;
          }
        const f64 u = x + 0.5 - c, v = y + 0.5 - c, d = std::hypot(u, v);
        if (d > far) far = d, tip = std::atan2(u, -v) * 180 / kPi;
      }
    EXPECT_GT(filled, 30u);
    EXPECT_LE(AngleOff(tip, direction), 11.25);
  }
}
}  // namespace
