// PCX pictures: the main palette of the screen's start-up taken from the file, then the picture
// read with its palette and drawn through that palette.
#include <vector>

#include "core/memory.h"
#include "fuzz/harness.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/screen.h"

namespace {
void Body(const u8*, size_t) {
  MEMHANDLE indices = 0;
  u16 header[8] = {};
  u8 palette[PCX_PALETTE_SIZE];
  if (ImgLoadPictureEx(FuzzDataPath("VERDANT.PCX"), &indices, header, palette) != 0) return;
  // Words 4 and 5 of the header are used as the width and height, and their product sizes both the
  // pixel buffer and the loop.
  const u32 w = header[4], h = header[5];
  void* pointer = nullptr;
  if (MemGetPointerFromID(indices, &pointer) != 0) FuzzFault("the picture has no block");
  const u8* index = static_cast<const u8*>(pointer);
  std::vector<u16> pixels(w * h);
  for (u32 i = 0; i < w * h; ++i) {
    // Three palette bytes belong to each index, so index 5 reads bytes 15 to 17.
    const u8* rgb = palette + 3 * index[i];
    // The shift scales 6-bit levels to 8 bits, 63 becoming 252; the entry's bytes are passed last
    // first.
    pixels[i] = ImgConvertPixel(static_cast<u8>(rgb[2] << 2), static_cast<u8>(rgb[1] << 2),
                                static_cast<u8>(rgb[0] << 2));
  }
  MEMHANDLE converted = 0;
  // A picture with no pixels skips the drawing, as does a failed allocation; at two bytes a pixel,
  // 640 x 480 needs 614400 bytes.
  if (!pixels.empty() && MemAllocateMemory(static_cast<u32>(pixels.size() * 2), &converted,
                                           &pointer, MID_SCREEN, 0) == 0) {
    std::copy(pixels.begin(), pixels.end(), static_cast<u16*>(pointer));
    ScrDrawImageHandle(converted, 0, 0, static_cast<i16>(w), static_cast<i16>(h));
    ScrUpdate();
    MemFreeMemory(&converted);
  }
  // Reached whether or not the picture was drawn, since the index block is held apart from the
  // converted one.
  MemFreeMemory(&indices);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "DATA/VERDANT.PCX", data, size, Body);
}
