// The sound codec: a starting state (the u16 sample value and u16 step index of the first four
// bytes, as the banks store it) and the words after it, decoded; the source must move on by
// exactly the words decoded.
#include <cstring>
#include <vector>

#include "audio/adpcm.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  if (size < 8) return;
  adpcm_build_table();
  u16 sample = 0, index = 0;
  std::memcpy(&sample, data, 2);
  std::memcpy(&index, data + 2, 2);
  const u32 words = static_cast<u32>((size - 4) / 4);
  std::vector<i16> out(size_t{words} * 8);
  const u32* source = reinterpret_cast<const u32*>(data + 4);
  const u32* const start = source;
  adpcm_decode(&source, out.data(), adpcm_state(sample, index), words);
  if (source != start + words) FuzzFault("the decoder did not move past exactly its words");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FUZZ.ADP", data, size, Body);
}
