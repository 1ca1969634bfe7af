// The main menu's background "MENUBACK.TGA" and the menu bar's band "MENUSBAR.TGA", in "DATA".
#include <algorithm>
#include <cmath>

#include "tools/kit/pictures/pictures.h"

namespace {
// The plaques behind the main menu's text buttons (105 x 16 each): their places and the
// palette colour the button's text stands on.
struct DEMO_PLAQUE {
  i32 x, y;
  u8 colour;
};
const DEMO_PLAQUE demo_plaques[] = {
    {124, 156, 31}, {112, 176, 31}, {103, 196, 31}, {98, 216, 31},
    {91, 253, 31},  {101, 325, 47}, {111, 345, 47},
};
const i32 DEMO_BUTTON_W = 105, DEMO_BUTTON_H = 16, DEMO_PLAQUE_MARGIN = 3;
const u8 DEMO_BAR_COLOUR = 28;

void DemoPaletteColour(u8 index, u8* rgb) {
  u8 palette[768];
  DemoMainPalette(palette);
  std::copy(palette + index * 3, palette + index * 3 + 3, rgb);
}

// A quiet evening green, lighter towards the horizon, with faint mown stripes below it.
void DemoPaintLawn(DEMO_PICTURE* p) {
  for (i32 y = 0; y < p->height; ++y)
    for (i32 x = 0; x < p->width; ++x) {
      const f64 t = static_cast<f64>(y) / p->height;
      f64 r = 26 + 30 * t, g = 58 + 46 * t, b = 44 + 18 * t;
      if (y > 120 && (x / 40) % 2) r += 3, g += 5, b += 3;
      DemoSetPixel(p, x, y, static_cast<u8>(r), static_cast<u8>(g), static_cast<u8>(b));
    }
}

// A plaque of the button's colour with rounded corners, a soft shadow to its lower right and a
// thin gold rule under it; flat where the text stands.
void DemoPaintPlaque(DEMO_PICTURE* p, const DEMO_PLAQUE& plaque) {
  u8 fill[3];
  DemoPaletteColour(plaque.colour, fill);
  const i32 left = plaque.x - DEMO_PLAQUE_MARGIN, top = plaque.y - DEMO_PLAQUE_MARGIN;
  const i32 right = plaque.x + DEMO_BUTTON_W + DEMO_PLAQUE_MARGIN,
            bottom = plaque.y + DEMO_BUTTON_H + DEMO_PLAQUE_MARGIN;
  const size_t stride = static_cast<size_t>(p->width) * 4;
  for (i32 y = top + 2; y < bottom + 2; ++y)
    for (i32 x = left + 2; x < right + 2; ++x) {
      u8* px = &p->rgba[y * stride + x * 4];
      for (int c = 0; c < 3; ++c) px[c] = static_cast<u8>(px[c] * 3 / 4);
    }
  for (i32 y = top; y < bottom; ++y)
    for (i32 x = left; x < right; ++x) {
      const i32 dx = std::min(x - left, right - 1 - x), dy = std::min(y - top, bottom - 1 - y);
      if (dx + dy < 2) continue;  // the rounded corner
      DemoSetPixel(p, x, y, fill[0], fill[1], fill[2]);
    }
  for (i32 x = left + 2; x < right - 2; ++x) DemoSetPixel(p, x, bottom, 196, 164, 84);
}
}  // namespace

bool DemoWriteMenuPictures(const DEMO_TARGET& target) {
  DEMO_PICTURE back = DemoMakePicture(640, 480, 0, 0, 0);
  DemoPaintLawn(&back);
  for (const DEMO_PLAQUE& plaque : demo_plaques) DemoPaintPlaque(&back, plaque);
  // The heading band: colour 28 under the heading and subheading, rounded at its ends, on
  // the key elsewhere; a gold rule along its foot.
  DEMO_PICTURE bar = DemoMakePicture(580, 30, 255, 0, 255, 0);
  u8 band[3];
  DemoPaletteColour(DEMO_BAR_COLOUR, band);
  for (i32 y = 0; y < 28; ++y)
    for (i32 x = 0; x < bar.width; ++x) {
      const i32 dx = std::min(x, bar.width - 1 - x), dy = std::min(y, 27 - y);
      if (dx + dy >= 3) DemoSetPixel(&bar, x, y, band[0], band[1], band[2]);
    }
  for (i32 x = 4; x < bar.width - 4; ++x) DemoSetPixel(&bar, x, 28, 196, 164, 84);
  return DemoWriteFile(target.program + "/DATA/MENUBACK.TGA",
                       DemoEncodeTga(back, {false, false, false})) &&
         DemoWriteFile(target.program + "/DATA/MENUSBAR.TGA",
                       DemoEncodeTga(bar, {false, false, false}));
}
