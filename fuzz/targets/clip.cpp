// Video clips: opened and read in pieces as the intro reads its sting, then the first frames
// and the last drawn into a window's picture, copied and with key pixels over a background
// picture that covers part of it. A clip that is refused must leave no block behind.
#include <algorithm>

#include "core/memory.h"
#include "fuzz/harness.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "video/clip.h"
#include "video/named.h"

namespace {
const u16 FUZZ_FRAMES = 6;  // drawn from the start, then the last

// The intro playing its clip over the background window.
u16 fuzz_background = 0;
const VID_SCREEN_HOOKS fuzz_intro_playing = {nullptr, [] { return u16{1}; },
                                             [] { return fuzz_background; }};

// A window at (x, y) with a picture of w x h pixels of one colour; its pixel block.
MEMHANDLE FuzzPictureWindow(i16 x, i16 y, u16 w, u16 h, u16* window) {
  *window = FuzzWindow(CLS_BITMAP, 0, 0);
  WIN_POINT at = {x, y};
  WinSetPosition(*window, &at);
  BITMAP_INFO record{};
  record.format = 6;
  record.width = w;
  record.height = h;
  void* pixels = nullptr;
  if (MemAllocateMemory(u32{w} * h * 2, &record.pixels, &pixels, MID_BITMAP, 0) != 0)
    FuzzFault("cannot make a picture");
  std::fill_n(static_cast<u16*>(pixels), u32{w} * h, u16{0x1234});
  WinSetBitmapInfo(*window, &record);
  return record.pixels;
}

void Body(const u8*, size_t) {
  if (VidOpenClip("FUZZ.QVF") != 0) {
    if (MemCountBlocks(MID_VID) || MemCountBlocks(MID_HUFF))
      FuzzFault("a refused clip kept blocks");
    return;
  }
  while (VidReadClipChunk() == 0) {
  }
  if (!VidIsOpen() || VidGetFrameCount() == 0) FuzzFault("a clip read whole is not open");
  u16 w = 0, h = 0;
  VidGetFramePixels(&w, &h);
  u16 background = 0, video = 0;
  FuzzPictureWindow(3, 2, static_cast<u16>(w / 2 + 1), h, &background);
  const MEMHANDLE target =
      FuzzPictureWindow(5, 4, static_cast<u16>(w + 1), static_cast<u16>(h / 2 + 1), &video);
  fuzz_background = background;
  VidSetScreenHooks(&fuzz_intro_playing);
  VidLockBuffer();
  VidTouchData();
  const u16 last = static_cast<u16>(VidGetFrameCount() - 1);
  for (u16 on : {1, 0}) {
    VidSetKeyBackground(on);
    for (u16 frame = 0; frame < std::min<u16>(FUZZ_FRAMES, last); ++frame)
      VidDecodeFrameToWindow(target, frame, video);
    VidShowFrame(target, last, video);
  }
  FuzzPaint();
  VidCloseClip();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "FUZZ.QVF", data, size, Body);
}
