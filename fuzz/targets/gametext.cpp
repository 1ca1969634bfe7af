// The game text: loaded by the toolkit's start, then every text measured and drawn in each
// font, and shown in a text window.
#include "core/paths.h"
#include "fuzz/harness.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
void Body(const u8*, size_t) {
  MEMHANDLE text = 0, index = 0;
  u16 count = 0;
  WinGetGameText(&text, &index, &count);
  for (u16 font = 0; font < FNT_FONTS; ++font) {
    FntSelectFont(font);
    for (u32 id = 0; id <= count; ++id) {
      u16 w = 0, h = 0;
      const char* line = WinGetTextByID(static_cast<u16>(id));
      FntMeasureText(line, &w, &h);
      FntDrawText(line, 0, static_cast<i16>(id % 400));
      ScrUpdate();  // a rectangle a pixel row: presented before the list overflows
    }
  }
  const u16 window = FuzzWindow(CLS_TEXT, 0, 0);
  WinSetText(window, static_cast<u16>(count / 2), TXT_BY_ID | TXT_CENTRED | TXT_FILLED);
  FuzzPaint();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/GOLFTXT.ENG", data, size, Body);
}
