// The publisher logo: loaded and drawn by the screen's start-up, which must then run on.
#include "fuzz/harness.h"
#include "gfx/screen.h"

namespace {
void Body(const u8*, size_t) {
  ScrShowCursor();
  ScrAddDirtyRect(0, 0, 640, 480);
  ScrUpdate();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "DATA/CORVAN.TGA", data, size, Body);
}
