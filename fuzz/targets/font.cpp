// Fonts: loaded into a font slot of the running screen layer, then every character measured
// and drawn on its own, in capitals, and as one line of them all.
#include <string>

#include "fuzz/harness.h"
#include "gfx/font.h"
#include "gfx/screen.h"

namespace {
void Body(const u8*, size_t) {
  if (FntLoadFont(FNT_FONTS - 1, "FUZZ.ADF") != 0) return;
  FntSelectFont(FNT_FONTS - 1);
  std::string all;
  for (u32 c = 1; c < 256; ++c) {
    const char text[] = {static_cast<char>(c), static_cast<char>(c), 0};
    u16 w = 0, h = 0;
    FntSetCapitals(c & 1);
    FntMeasureText(text, &w, &h);
    FntDrawText(text, static_cast<i16>(c % 64 * 9), static_cast<i16>(c / 64 * 40));
    if (c >= FNT_FIRST_CHAR) all += static_cast<char>(c);
    ScrUpdate();  // a rectangle a pixel row: presented before the list overflows
  }
  u16 w = 0, h = 0;
  FntMeasureText(all.c_str(), &w, &h);
  FntDrawText(all.c_str(), -20, 200);
  FntDrawText(all.c_str() + all.size() / 2, 0, 470);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "DATA/FUZZ.ADF", data, size, Body);
}
