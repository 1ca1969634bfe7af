#include "tools/kit/pictures/wind.h"

#include <cmath>

#include "swing/wind.h"
#include "tools/kit/pictures/house_style.h"

namespace {
const f64 DEMO_PI = 3.14159265358979;
const u16 DEMO_PANEL_WIDTH = 112, DEMO_PANEL_HEIGHT = 32;
const u8 DEMO_WIND_BAND_COLOUR = 28;
const u8 DEMO_ARROW_RIM[3] = {14, 44, 24}, DEMO_ARROW_FILL[3] = {242, 234, 204};

// Inside test of the arrow pointing up (-y) from the centre, in pixels from the centre.
bool InArrow(f64 u, f64 v) {  // u along the arrow, v across it
  if (u >= -8 && u <= 2 && std::fabs(v) <= 1.6) return true;
  return u > 2 && u <= 11 && std::fabs(v) <= (11 - u) * 0.72;
}

// The share of a pixel inside the arrow at an angle (radians, clockwise from up), by 4 x 4
// samples.
f64 Coverage(f64 angle, i32 x, i32 y) {
  const f64 c = DEMO_WIND_ARROW_SIZE / 2.0, s = std::sin(angle), k = std::cos(angle);
  u16 inside = 0;
  for (u16 j = 0; j < 4; ++j)
    for (u16 i = 0; i < 4; ++i) {
      const f64 px = x + (i + 0.5) / 4 - c, py = y + (j + 0.5) / 4 - c;
      const f64 u = px * s - py * k, v = px * k + py * s;
      inside += InArrow(u, v);
    }
  return inside / 16.0;
}
}  // namespace

f64 DemoWindFrameDirection(u16 frame) {
  // The mean direction of every relative direction the indicator's formula gives this frame.
  f64 sx = 0, sy = 0;
  for (i32 r = 0; r < 32768; ++r)
    if (WndArrowFrame(r, DEMO_WIND_FRAMES) == frame) {
      sx += std::sin(r * 2 * DEMO_PI / 32768);
      sy += std::cos(r * 2 * DEMO_PI / 32768);
    }
  f64 a = std::atan2(sx, sy) * 32768 / (2 * DEMO_PI);
  return a < 0 ? a + 32768 : a;
}

std::vector<DEMO_PICTURE> DemoWindArrows() {
  std::vector<DEMO_PICTURE> frames;
  for (u16 k = 0; k < DEMO_WIND_FRAMES; ++k) {
    // Direction 0 blows into the picture (up the screen); directions grow clockwise.
    const f64 angle = DemoWindFrameDirection(k) * 2 * DEMO_PI / 32768;
    const i32 n = DEMO_WIND_ARROW_SIZE;
    std::vector<bool> fill(n * n);
    for (i32 y = 0; y < n; ++y)
      for (i32 x = 0; x < n; ++x) fill[y * n + x] = Coverage(angle, x, y) >= 0.5;
    // The outline: every pixel beside the fill, diagonals included, so the arrow reads on
    // any photo.
    DEMO_PICTURE p = DemoMakePicture(n, n, 0, 0, 0, 0);
    for (i32 y = 0; y < n; ++y)
      for (i32 x = 0; x < n; ++x) {
        bool beside = false;
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx) {
            const i32 nx = x + dx, ny = y + dy;
            beside = beside || (nx >= 0 && ny >= 0 && nx < n && ny < n && fill[ny * n + nx]);
          }
        if (fill[y * n + x])
          DemoSetPixel(&p, x, y, DEMO_ARROW_FILL[0], DEMO_ARROW_FILL[1], DEMO_ARROW_FILL[2]);
        else if (beside)
          DemoSetPixel(&p, x, y, DEMO_ARROW_RIM[0], DEMO_ARROW_RIM[1], DEMO_ARROW_RIM[2]);
      }
    frames.push_back(p);
  }
  return frames;
}

DEMO_PICTURE DemoWindPanel() {
  const i32 w = DEMO_PANEL_WIDTH, h = DEMO_PANEL_HEIGHT, r = 6;
  DEMO_PICTURE p = DemoMakePicture(DEMO_PANEL_WIDTH, DEMO_PANEL_HEIGHT, 0, 0, 0, 0);
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) {
      // Rounded corners stay transparent.
      const f64 cx = x < r ? r - 0.5 : x >= w - r ? w - r - 0.5 : x + 0.5;
      const f64 cy = y < r ? r - 0.5 : y >= h - r ? h - r - 0.5 : y + 0.5;
      const f64 d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d > r) continue;
      // Flat in colour 28, where the speed and its unit stand, under a lit top row.
      const DEMO_RGB face = DemoPaletteRgb(DEMO_WIND_BAND_COLOUR);
      u8 c[3] = {static_cast<u8>(face.r), static_cast<u8>(face.g), static_cast<u8>(face.b)};
      if (d > r - 1.2 || x == 0 || y == 0 || x == w - 1 || y == h - 1) {
        c[0] = DEMO_ARROW_RIM[0], c[1] = DEMO_ARROW_RIM[1], c[2] = DEMO_ARROW_RIM[2];
      } else if (y == 1 || (d > r - 2.2 && y < 3)) {
        c[0] = 90, c[1] = 140, c[2] = 100;
      }
      DemoSetPixel(&p, x, y, c[0], c[1], c[2]);
    }
  return p;
}
