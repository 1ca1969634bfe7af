// A swing animation's frames: the header read, then each frame the index places inside the
// file decoded whole (at its width and into wider rows) and row by row. A decode that succeeds
// must end at the frame's end code; none may write outside the frame.
#include <algorithm>
#include <vector>

#include "core/files.h"
#include "fuzz/harness.h"
#include "swing/rle.h"

namespace {
const u16 FUZZ_KEY = 0xF81F;

void Frame(const S16_HEADER& h, const u8* code, const u8* end) {
  const i16 w = h.width, rows = h.height;
  for (i16 pitch : {w, static_cast<i16>(w + 3)}) {
    std::vector<u16> pixels(static_cast<size_t>(pitch) * rows, FUZZ_KEY);
    u32 count = 0;
    if (RleDecodeSprite(pixels.data(), w, rows, pitch, code, end, &count) == 0 &&
        (count >= static_cast<u32>(end - code) || code[count] != RLE_FRAME_END))
      FuzzFault("a decoded frame does not end at its end code");
  }
  std::vector<u16> row(static_cast<size_t>(w), FUZZ_KEY);
  const u8* at = code;
  for (i16 r = 0; r < rows; ++r)
    if ((r % 2 ? RleSkipRow(&at, end, w) : RleDecodeRow(row.data(), w, &at, end)) != 0) break;
}

void Body(const u8* data, size_t size) {
  char name[] = "C:\\SWINGS\\MPLR0001\\PT000.S16";
  i16 file = -1;
  if (FilOpen(&file, name, FIL_READ | FIL_FATAL) != 0) return;
  S16_HEADER h;
  RleReadHeader(file, &h);
  FilClose(file);
  if (h.width < 1 || h.width > 640 || h.height < 1 || h.height > 480) return;
  const u64 index = h.index_offset;
  u32 start = S16_HEADER_SIZE;
  for (u32 f = 0; f < h.frame_count && index + u64{f + 1} * S16_FRAME_ENTRY_SIZE <= size; ++f) {
    const u8* entry = data + index + f * S16_FRAME_ENTRY_SIZE;
    const u32 end = entry[0] | entry[1] << 8 | entry[2] << 16 | static_cast<u32>(entry[3]) << 24;
    if (end <= start || end > std::min<u64>(index, size)) break;
    Frame(h, data + start, data + end);
    start = end;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SWINGS/MPLR0001/PT000.S16", data, size, Body);
}
