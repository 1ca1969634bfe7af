// The calibration screen's background: loaded and drawn whole and in the rectangles the
// screen restores, which must refuse any picture but one of the screen's size. Escape is held,
// so the screen ends at its first wait.
#include <string>

#include "fuzz/harness.h"
#include "platform/script.h"
#include "swing/calibration.h"

namespace {
void Body(const u8*, size_t) {
  std::string error;
  PltScriptLoadText("0 key escape down\n", 0, &error);
  MouCalibrationScreen(0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/CALIB_BD.P24", data, size, Body);
}
