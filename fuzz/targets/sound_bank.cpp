// Sample banks: the effects bank loaded as the sound library loads it and registered; every
// sample it registers must lie within the file's block, and decodes in full.
#include <vector>

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/datafile.h"
#include "fuzz/harness.h"

namespace {
const u32 FUZZ_PHYSICAL_22K = 1;  // "SFX/PHYSICAL.22C"

void Body(const u8*, size_t) {
  adpcm_build_table();
  sound_cache_init();
  sound_samples_reset();
  const SOUND_BLOCK* block = load_data_file(FUZZ_PHYSICAL_22K);
  if (!block) return;
  dsound_register_bank(0, block);
  std::vector<i16> samples;
  for (u32 n = 0; n < SOUND_SAMPLES; ++n) {
    const SAMPLE_INFO* info = sound_sample(n);
    if (!info || !info->data || info->length == 0) continue;
    const u8* first = reinterpret_cast<const u8*>(info->data);
    if (first < block->data || first + u64{info->length} * 4 > block->data + block->size)
      FuzzFault("a sample lies outside its bank");
    samples.resize(size_t{info->length} * 8);
    const u32* source = info->data;
    adpcm_decode(&source, samples.data(),
                 adpcm_state(info->sample, static_cast<u16>(info->step_index)), info->length);
  }
  sound_cache_init();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SFX/PHYSICAL.22C", data, size, Body);
}
