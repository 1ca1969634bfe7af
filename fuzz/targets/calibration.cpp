// The calibration screen's background: loaded and drawn whole and in the rectangles the
// screen restores, which must refuse any picture but one of the screen's size. The data kit's
// four mouse pictures lie beside it. Escape is held, so a screen that starts ends at its first
// wait.
#include <string>
#include <vector>

#include "core/error.h"
#include "fuzz/harness.h"
#include "platform/script.h"
#include "swing/calibration.h"
#include "tools/kit/pictures/calibration.h"

namespace {
void Body(const u8*, size_t) {
  std::string error;
  PltScriptLoadText("0 key escape down\n", 0, &error);
  if (MouCalibrationScreen(0) != EC_MOUSE_ABORT) FuzzFault("the screen did not end with Escape");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<DEMO_FILE> pictures = DemoCalibrationPictures();
  for (const DEMO_FILE& f : pictures)
    if (f.name != "CALIB_BD.P24")
      FuzzPutFile(("DATA/" + f.name).c_str(), f.bytes.data(), f.bytes.size());
  return FuzzInput(FUZZ_TOOLKIT, "DATA/CALIB_BD.P24", data, size, Body);
}
