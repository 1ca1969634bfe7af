// Text files in windows: a whole file as a text window's text, sized to it and painted.
#include "core/paths.h"
#include "fuzz/harness.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
void Body(const u8*, size_t) {
  const u16 window = FuzzWindow(CLS_TEXT, 0, 0);
  if (WinLoadTextFile(window, PTH_DEFAULT, "FUZZ.TXT") != 0) return;
  u16 w = 0, h = 0;
  WinGetTextSize(window, &w, &h);
  char copy[64];
  WinGetText(window, copy, sizeof copy);
  FuzzPaint();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.TXT", data, size, Body);
}
