// TGA and P24 pictures: shown in a bitmap window (converted to the screen layout, keyed or
// blended by their alpha), and read by the picture and 24-bit loaders the cursors and the
// screens use.
#include "core/memory.h"
#include "fuzz/harness.h"
#include "gfx/image.h"

namespace {
void Body(const u8*, size_t) {
  MEMHANDLE pixels = 0;
  u16 header[8] = {};
  if (ImgLoadPicture(FuzzDataPath("FUZZ.TGA"), &pixels, header) == 0 && pixels)
    MemFreeMemory(&pixels);
  if (ImgLoadTga24(FuzzDataPath("FUZZ.TGA"), &pixels, header) == 0 && pixels)
    MemFreeMemory(&pixels);
  FuzzShowPicture("FUZZ.TGA");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.TGA", data, size, Body);
}
