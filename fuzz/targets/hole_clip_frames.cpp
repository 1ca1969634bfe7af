// A hole clip's frames (".QVF"): read beside the kit's sample list and camera track, against
// which its frame count is checked, then every frame enlarged with its camera.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHoleClipInput("B.QVF", data, size);
}
