// Sky blocks: the run code decoded into a mask of exactly its 38,400 bytes, whose rows may hold
// sky only up to the row count the block gives (at most 480).
#include <vector>

#include "core/files.h"
#include "course/sky.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  std::vector<u8> mask(CLD_MASK_BYTES);
  const i32 rows = CldDecodeMask(data, static_cast<u32>(size), mask.data());
  if (rows < 0 || rows > 480) FuzzFault("a row count outside the picture");
  for (u32 i = static_cast<u32>(rows) * 80; i < CLD_MASK_BYTES; ++i)
    if (mask[i]) FuzzFault("sky below the block's last row");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/FUZZ.SKY", data, size, Body);
}
