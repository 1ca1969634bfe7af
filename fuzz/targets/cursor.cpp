// Cursors: the arrow's picture loaded by the screen's start-up, then the cursor shown and
// moved to the corners and the middle of the screen, each position presented.
#include "fuzz/harness.h"
#include "gfx/screen.h"

namespace {
void Body(const u8*, size_t) {
  ScrSetCursor(CUR_ARROW);
  ScrShowCursor();
  const i16 places[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}, {-50, 600}};
  for (const auto& p : places) {
    ScrSetCursorPosition(p[0], p[1]);
    ScrAddDirtyRect(0, 0, 640, 480);
    ScrUpdate();
  }
  ScrHideCursor();
  ScrUpdate();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "DATA/CURSOR1.P24", data, size, Body);
}
