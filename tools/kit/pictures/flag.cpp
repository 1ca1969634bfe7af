// The pin flag's pictures: the pole, the waving flag top (strip and still) and the two arrows
// for a pin outside the picture.
#include <cmath>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const f64 DEMO_PI = 3.14159265358979;
// The pole picture's full height stands for the pin's 2.3 m.
const u16 DEMO_POLE_WIDTH = 4, DEMO_POLE_HEIGHT = 184;
const f64 DEMO_POLE_PIXELS_PER_METRE = DEMO_POLE_HEIGHT / 2.3;
// The flag top is drawn at twice the pole's factor: half as many pixels a metre.
const f64 DEMO_TOP_PIXELS_PER_METRE = DEMO_POLE_PIXELS_PER_METRE / 2;
const f64 DEMO_CLOTH_LENGTH = 0.5, DEMO_CLOTH_DROP = 0.35;  // metres
const u16 DEMO_TOP_MARGIN = 3;                              // room for the ripple above and below
const u8 DEMO_CLOTH[3] = {226, 28, 36};
const u8 DEMO_POLE_LIGHT[3] = {246, 246, 240}, DEMO_POLE_SHADE[3] = {196, 196, 190};

u8 DemoShade(u8 value, f64 light) {
  const f64 v = value * light;
  return static_cast<u8>(v > 255 ? 255 : v < 0 ? 0 : v);
}

// The cloth at a phase of its ripple (0 to 1): the hoist at x = 0, the wave running to the
// free edge with its amplitude growing toward it, lit on the slopes that face up.
DEMO_PICTURE DemoFlagFrame(f64 phase) {
  const i32 length = static_cast<i32>(std::lround(DEMO_CLOTH_LENGTH * DEMO_TOP_PIXELS_PER_METRE));
  const i32 drop = static_cast<i32>(std::lround(DEMO_CLOTH_DROP * DEMO_TOP_PIXELS_PER_METRE));
  DEMO_PICTURE p = DemoMakePicture(static_cast<u16>(length),
                                   static_cast<u16>(drop + 2 * DEMO_TOP_MARGIN), 0, 0, 0, 0);
  const f64 wavelength = length * 0.6;
  for (i32 x = 0; x < length; ++x) {
    const f64 reach = static_cast<f64>(x) / length;
    const f64 angle = 2 * DEMO_PI * (x / wavelength - phase);
    const f64 lift = DEMO_TOP_MARGIN * reach * std::sin(angle);
    const f64 light = 0.95 + 0.3 * std::cos(angle) * (0.3 + reach);
    const i32 top = DEMO_TOP_MARGIN + static_cast<i32>(std::lround(lift));
    for (i32 y = top; y < top + drop; ++y) {
      // The lower part of each fold a little darker, as cloth hangs.
      const f64 fall = 1.0 - 0.12 * (y - top) / drop;
      DemoSetPixel(&p, x, y, DemoShade(DEMO_CLOTH[0], light * fall),
                   DemoShade(DEMO_CLOTH[1], light * fall), DemoShade(DEMO_CLOTH[2], light * fall));
    }
  }
  return p;
}

// A small flag with an arrow under it pointing to the side where the pin lies.
DEMO_PICTURE DemoFlagArrow(bool right) {
  const i32 w = 30, h = 26;
  DEMO_PICTURE p = DemoMakePicture(w, h, 0, 0, 0, 0);
  const i32 pole = right ? w - 8 : 7;
  for (i32 y = 1; y < 15; ++y) DemoSetPixel(&p, pole, y, 250, 250, 245);
  for (i32 y = 1; y < 7; ++y)
    for (i32 x = 1; x <= 9; ++x) DemoSetPixel(&p, right ? pole - x : pole + x, y, 226, 28, 36);
  // The arrow: a shaft and a head, white on a dark rim.
  for (i32 pass = 0; pass < 2; ++pass)
    for (i32 y = 15; y < h; ++y)
      for (i32 x = 0; x < w; ++x) {
        const i32 u = right ? w - 1 - x : x, v = std::abs(y - 20);
        const bool inside =
            (u >= 2 && u < 10 && v <= 4 - (u - 2) / 2) || (u >= 6 && u < w - 2 && v <= 1);
        const bool rim =
            (u >= 1 && u < 11 && v <= 5 - (u - 1) / 2) || (u >= 5 && u < w - 1 && v <= 2);
        if (pass == 0 && rim) DemoSetPixel(&p, x, y, 24, 32, 28);
        if (pass == 1 && inside) DemoSetPixel(&p, x, y, 250, 250, 245);
      }
  return p;
}
}  // namespace

DEMO_PICTURE DemoFlagPole() {
  DEMO_PICTURE p = DemoMakePicture(DEMO_POLE_WIDTH, DEMO_POLE_HEIGHT, 0, 0, 0, 0);
  for (i32 y = 0; y < DEMO_POLE_HEIGHT; ++y)
    for (i32 x = 0; x < DEMO_POLE_WIDTH; ++x) {
      const u8* c = x == DEMO_POLE_WIDTH - 1 ? DEMO_POLE_SHADE : DEMO_POLE_LIGHT;
      DemoSetPixel(&p, x, y, c[0], c[1], c[2]);
    }
  return p;
}

std::vector<DEMO_PICTURE> DemoFlagTopFrames() {
  std::vector<DEMO_PICTURE> frames;
  for (u16 k = 0; k < DEMO_FLAG_FRAMES; ++k)
    frames.push_back(DemoFlagFrame(static_cast<f64>(k) / DEMO_FLAG_FRAMES));
  return frames;
}

bool DemoWriteFlagPictures(const DEMO_TARGET& target) {
  const std::string data = target.program + "/DATA/";
  const DEMO_TGA_OPTIONS plain{false, false, false};
  const std::vector<DEMO_PICTURE> frames = DemoFlagTopFrames();
  std::string strip;
  return DemoEncodeQgbStrip(frames, &strip) && DemoWriteFile(data + "FLAGTOP.QGB", strip) &&
         DemoWriteFile(data + "FLAGTOP.P24", DemoEncodeTga(frames[0], plain)) &&
         DemoWriteFile(data + "FLAGPOLE.TGA", DemoEncodeTga(DemoFlagPole(), plain)) &&
         DemoWriteFile(data + "FLAGLEFT.P24", DemoEncodeTga(DemoFlagArrow(false), plain)) &&
         DemoWriteFile(data + "FLAGRGHT.P24", DemoEncodeTga(DemoFlagArrow(true), plain));
}
