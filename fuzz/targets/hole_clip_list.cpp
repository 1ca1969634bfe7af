// A hole's clip list: loaded beside the kit's sample clip, which is then opened and played,
// its cameras read and the choice run for a few shots over every record.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzHoleClipInput(".LST", data, size);
}
