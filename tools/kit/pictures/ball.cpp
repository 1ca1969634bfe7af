// The ball sprite "BALL.B24": the same white ball in every set, lit from the upper left with a
// soft grey shade and a soft edge, its faint mark turned a little further from set to set so
// that the sets the program cycles through read as a ball spinning in flight. Beside it the shot
// view's ball marker "GOLFBALL.TGA", the same ball at 6 x 6 on the colour key.
#include "tools/kit/pictures/ball.h"

#include <algorithm>
#include <cmath>

#include "core/settings.h"
#include "course/scene/placement.h"
#include "tools/kit/pictures/pictures.h"

std::string DemoEncodeBallSprite() {
  std::string out;
  out.reserve(BSP_FILE_BYTES);
  const f64 centre = (BSP_SIDE - 1) / 2.0;
  for (u32 set = 0; set < BSP_SETS; ++set) {
    const f64 turn = set * 0.42;  // radians a set
    const f64 mark_x = centre + 2.6 * std::cos(turn), mark_y = centre + 2.6 * std::sin(turn) * 0.6;
    for (u32 y = 0; y < BSP_SIDE; ++y) {
      for (u32 x = 0; x < BSP_SIDE; ++x) {
        const f64 dx = x - centre, dy = y - centre, d = std::sqrt(dx * dx + dy * dy);
        // Full inside 4.6 px, fading toward the square's corners but never gone, so that a
        // two-pixel ball, which takes pixels near the corners, still shows.
        const f64 a = d <= 4.6 ? 1.0 : std::max(0.4, 1.0 - (d - 4.6) / 5.4);
        // Light from the upper left: the lit side white, the far side a soft grey.
        const f64 light = std::clamp(0.5 - (dx + dy) / (4.0 * centre), 0.0, 1.0);
        f64 level = 170 + 85 * light;
        const f64 mx = x - mark_x, my = y - mark_y;
        if (mx * mx + my * my < 2.2) level -= 22;  // the mark
        const u8 v = static_cast<u8>(std::clamp(level, 0.0, 255.0));
        out += static_cast<char>(v);
        out += static_cast<char>(v);
        out += static_cast<char>(std::min(255, v + 6));  // a touch of blue in the white
        out += static_cast<char>(static_cast<u8>(a * 255 + 0.5));
      }
    }
  }
  return out;
}

std::string DemoEncodeGolfBall() {
  const u16 side = 6;
  DEMO_PICTURE ball = DemoMakePicture(side, side, 0, 0, 0, 0);
  const f64 centre = (side - 1) / 2.0;
  for (i32 y = 0; y < side; ++y)
    for (i32 x = 0; x < side; ++x) {
      const f64 dx = x - centre, dy = y - centre;
      if (dx * dx + dy * dy > 9.0) continue;  // the four corners stay keyed
      // White over the upper half, shading to a soft grey at the bottom, a touch darker on the
      // right.
      const f64 shade = std::clamp((dy + 0.5) / centre, 0.0, 1.0) * 0.8 + (dx > 1 ? 0.1 : 0.0);
      const u8 v = static_cast<u8>(std::lround(250 - 80 * shade));
      DemoSetPixel(&ball, x, y, v, v, static_cast<u8>(std::min(255, v + 5)));
    }
  return DemoEncodeTga(ball, {false, false, false});
}

bool DemoWriteBallSprite(const DEMO_TARGET& target) {
  if (!DemoWriteFile(target.program + "/DATA/BALL.B24", DemoEncodeBallSprite()) ||
      !DemoWriteFile(target.program + "/DATA/GOLFBALL.TGA", DemoEncodeGolfBall()))
    return false;
  // Read back through the program's own reader (a fault is fatal).
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  BspLoadBallSprite();
  return true;
}
