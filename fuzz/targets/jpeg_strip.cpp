// JPEG photos decoded strip by strip: the file loaded whole into a block as the photo loader
// holds it, decoded into a 640 x 480 picture block, then drawn.
#include "core/files.h"
#include "core/memory.h"
#include "fuzz/harness.h"
#include "gfx/draw.h"
#include "gfx/jpeg.h"
#include "gfx/screen.h"

namespace {
void Body(const u8*, size_t) {
  char name[] = "C:\\DATA\\FUZZ.JPG";
  JPEG_SOURCE source{0, 0, 0};
  if (!FilLoadWhole(name, &source.block, 0)) return;
  source.length = source.read = FilLastLoadSize();
  JPEG_TARGET target{0, 0, 0};
  void* pointer = nullptr;
  if (MemAllocateMemory(JPG_STRIP_WIDTH * JPG_STRIP_HEIGHT * 2, &target.picture, &pointer,
                        MID_RDJPEG, 0) != 0)
    FuzzFault("no memory for the picture");
  if (JpgStripBegin(&source) == 0) {
    u16 state = JPG_STATE_START;
    for (u32 strips = 0; state != JPG_STATE_DONE; ++strips) {
      if (strips > JPG_STRIP_HEIGHT) FuzzFault("the decode does not end");
      if (JpgStripContinue(&target, &source, &state) != 0) break;
    }
    ScrDrawImageHandle(target.picture, 0, 0, JPG_STRIP_WIDTH, JPG_STRIP_HEIGHT);
    ScrUpdate();
  }
  MemFreeMemory(&target.picture);
  MemFreeMemory(&source.block);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_SCREEN, "DATA/FUZZ.JPG", data, size, Body);
}
