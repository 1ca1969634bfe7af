// A hole clip's camera track: read beside the kit's sample list and frames, the clip then
// opened and played, every frame camera read, the choice and the frame search run.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHoleClipInput("B.VID", data, size);
}
