// Shade files: read whole and head-only through the shadow's readers with the shadows on, and
// every frame (and one past the last) decoded from the bytes; a damaged file leaves the shadow
// hidden and no run writes past the map.
#include <vector>

#include "core/options.h"
#include "course/scene/shadow.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  OptSetOption(OPT_SHADOWS, 1);
  ShdLoad("C:\\FZ\\SHADE");
  ShdLoadChecked("C:\\FZ\\SHADE");
  ShdFree();
  std::vector<u8> map(SHD_MAP_BYTES);
  const u32 frames =
      size >= SHD_HEAD_BYTES ? data[SHD_AT_FRAMES] | data[SHD_AT_FRAMES + 1] << 8 : 0;
  for (u32 f = 0; f <= frames && f < 64; ++f)
    for (u16 head_only = 0; head_only < 2; ++head_only)
      if (ShdDecodeFrame(data, static_cast<u32>(size), f, head_only, map.data()))
        for (u8 m : map)
          if (m > 63) FuzzFault("a decoded shade above 63");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/SHADE.SHD", data, size, Body);
}
