// A hole clip's depth matte (".VZB"): loaded into the flight slot as the clip opens beside the
// kit's sample list, camera track and frames; a damaged one is the depth buffer's fatal error.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHoleClipInput("B.VZB", data, size);
}
