// The publisher logo "CORVAN.TGA" that the screen layer shows at start-up: 640 x 480, 24 bits,
// in the data folder. Our own design: a flag and the name over a dusk sky and a green (the
// maker's mark, DemoMarkScene, without the name).
#include <cmath>
#include <map>

#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const u16 DEMO_LOGO_WIDTH = 640, DEMO_LOGO_HEIGHT = 480;

// Block letters of 5 x 7 cells.
const std::map<char, std::vector<std::string>> demo_letters = {
    {'A', {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}},
    {'C', {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}},
};

void DemoFillRect(DEMO_PICTURE* p, i32 x, i32 y, i32 w, i32 h, u8 r, u8 g, u8 b) {
  for (i32 j = y; j < y + h; ++j)
    for (i32 i = x; i < x + w; ++i) DemoSetPixel(p, i, j, r, g, b);
}

// A word in block letters of cells scale pixels square, centred on the picture at row y.
void DemoDrawWord(DEMO_PICTURE* p, const std::string& word, i32 y, i32 scale, const u8* colour,
                  i32 shadow) {
  const i32 width = (static_cast<i32>(word.size()) * 6 - 1) * scale;
  const i32 left = (p->width - width) / 2;
  for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
    i32 offset = pass == 0 ? shadow : 0;
    for (size_t k = 0; k < word.size(); ++k) {
      const std::vector<std::string>& rows = demo_letters.at(word[k]);
      for (i32 r = 0; r < 7; ++r)
        for (i32 c = 0; c < 5; ++c)
          if (rows[r][c] == 'X')
            DemoFillRect(p, left + (static_cast<i32>(k) * 6 + c) * scale + offset,
                         y + r * scale + offset, scale, scale, pass ? colour[0] : 10,
                         pass ? colour[1] : 30, pass ? colour[2] : 20);
    }
  }
}
}  // namespace

void DemoMarkScene(f64 x, f64 y, u8* rgb) {
  // Sky from deep blue to a warm horizon, then a rolling green.
  const f64 hill = 392 + 14 * std::sin(x / 90.0) + 10 * std::sin(x / 37.0 + 1.0);
  if (y >= hill) {
    const f64 depth = (y - hill) / 120.0;
    rgb[0] = static_cast<u8>(40 - 20 * depth);
    rgb[1] = static_cast<u8>(150 - 60 * depth);
    rgb[2] = static_cast<u8>(50 - 20 * depth);
  } else {
    const f64 t = y / 400.0;
    rgb[0] = static_cast<u8>(20 + 200 * t * t);
    rgb[1] = static_cast<u8>(40 + 110 * t * t);
    rgb[2] = static_cast<u8>(110 - 40 * t);
  }
  // The flag on its pole.
  if (x >= 318 && x < 322 && y >= 60 && y < 190) {
    rgb[0] = rgb[1] = 235;
    rgb[2] = 225;
  } else if (x >= 322 && y >= 60 && y < 100 && x < 322 + (20 - std::abs(20 - std::floor(y - 60))) * 3) {
    rgb[0] = 215;
    rgb[1] = rgb[2] = 35;
  }
}

bool DemoWriteLogo(const DEMO_TARGET& target) {
  DEMO_PICTURE logo = DemoMakePicture(DEMO_LOGO_WIDTH, DEMO_LOGO_HEIGHT, 0, 0, 0);
  for (i32 y = 0; y < DEMO_LOGO_HEIGHT; ++y)
    for (i32 x = 0; x < DEMO_LOGO_WIDTH; ++x) {
      u8 rgb[3];
      DemoMarkScene(x, y, rgb);
      DemoSetPixel(&logo, x, y, rgb[0], rgb[1], rgb[2]);
    }
  const u8 gold[3] = {250, 200, 60}, pale[3] = {235, 240, 220};
  DemoDrawWord(&logo, "CORVAN", 214, 12, gold, 6);
  DemoDrawWord(&logo, "INTERACTIVE", 318, 4, pale, 0);
  return DemoWriteFile(target.program + "/DATA/CORVAN.TGA",
                       DemoEncodeTga(logo, {false, false, false}));
}
