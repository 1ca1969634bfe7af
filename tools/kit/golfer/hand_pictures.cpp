// The player creation screen's hand pictures (swing.h): the rendered golfer's still at address,
// shrunk to the click areas and laid on a strip of sky and grass.
#include <algorithm>
#include <cmath>

#include "tools/kit/golfer/render.h"
#include "tools/kit/golfer/swing.h"
#include "tools/kit/pictures/front_end.h"
#include "tools/kit/pictures/house_style.h"

namespace {
// The click areas' size, the still's shrink, where the feet and the grass are; the shirt's tint
// and the strip's colours.
const i32 DEMO_HAND_W = 81, DEMO_HAND_H = 33, DEMO_HAND_SHRINK = 3, DEMO_HAND_FEET_Y = 31,
          DEMO_HAND_GRASS_Y = 20;
const DEMO_RGB demo_hand_shirt = {196, 64, 52}, demo_hand_sky = {150, 186, 214},
               demo_hand_horizon = {206, 222, 228}, demo_hand_grass = {70, 132, 72};

DEMO_RGB DemoFrom565(u16 pixel) {
  return {(pixel >> 11) * 255 / 31.0, ((pixel >> 5) & 63) * 255 / 63.0, (pixel & 31) * 255 / 31.0};
}

// One hand picture at (x0, y0): the still shrunk by averaging DEMO_HAND_SHRINK squared film
// pixels (the key's pixels uncovered), mirrored for a right-hander, its feet on the grass.
void DemoPaintHandPicture(DEMO_PICTURE* p, const DEMO_SWING& still, i32 x0, i32 y0, bool mirrored) {
  for (i32 y = 0; y < DEMO_HAND_H; ++y) {
    const f64 t = std::min(1.0, static_cast<f64>(y) / DEMO_HAND_GRASS_Y);
    const DEMO_RGB sky = {demo_hand_sky.r + (demo_hand_horizon.r - demo_hand_sky.r) * t,
                          demo_hand_sky.g + (demo_hand_horizon.g - demo_hand_sky.g) * t,
                          demo_hand_sky.b + (demo_hand_horizon.b - demo_hand_sky.b) * t};
    for (i32 x = 0; x < DEMO_HAND_W; ++x)
      DemoPut(p, x0 + x, y0 + y, y < DEMO_HAND_GRASS_Y ? sky : demo_hand_grass, 1);
  }
  const DEMO_SWING_FRAME& frame = still.frames.front();
  const i32 w = still.width / DEMO_HAND_SHRINK, h = still.height / DEMO_HAND_SHRINK;
  const i32 left = (DEMO_HAND_W - w) / 2, top = DEMO_HAND_FEET_Y - h;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      f64 sum[3] = {0, 0, 0};
      i32 covered = 0;
      for (i32 dy = 0; dy < DEMO_HAND_SHRINK; ++dy)
        for (i32 dx = 0; dx < DEMO_HAND_SHRINK; ++dx) {
          const size_t at = static_cast<size_t>(y * DEMO_HAND_SHRINK + dy) * still.width +
                            static_cast<size_t>(x * DEMO_HAND_SHRINK + dx);
          const u16 pixel = frame.pixels[at];
          DEMO_RGB c;
          if (frame.shirt[at]) {
            const f64 light = pixel / 255.0;
            c = {demo_hand_shirt.r * light, demo_hand_shirt.g * light, demo_hand_shirt.b * light};
          } else if (DemoIsKeyInEitherLayout(pixel)) {
            continue;
          } else {
            c = DemoFrom565(pixel);
          }
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          ++covered;
        }
      if (covered == 0) continue;
      const i32 px = mirrored ? w - 1 - x : x;
      DemoPut(p, x0 + left + px, y0 + top + y,
              {sum[0] / covered, sum[1] / covered, sum[2] / covered},
              static_cast<f64>(covered) / (DEMO_HAND_SHRINK * DEMO_HAND_SHRINK));
    }
}
}  // namespace

DEMO_PICTURE DemoPlayerCreationWithHands() {
  DEMO_PICTURE p = DemoPlayerCreation();
  const DEMO_SWING still = DemoFilmPose(demo_golfer_models[0], DEMO_IRON, 0, 0);
  DemoPaintHandPicture(&p, still, 367, 143, false);
  DemoPaintHandPicture(&p, still, 448, 143, true);
  return p;
}

bool DemoWritePlayerCreationPicture(const DEMO_TARGET& target) {
  const DEMO_TGA_OPTIONS plain = {false, false, false};
  return DemoWriteFile(target.program + "/DATA/PLRCRT.TGA",
                       DemoEncodeTga(DemoPlayerCreationWithHands(), plain));
}
