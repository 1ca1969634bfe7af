// Sample banks: the effects bank loaded by the sound layer's start with the other two banks
// empty; every sample it registers must lie within the file's block, and every effect is then
// played to its end on the virtual device.
#include "audio/banks.h"
#include "audio/datafile.h"
#include "audio/effects.h"
#include "audio/sound.h"
#include "audio/voices.h"
#include "fuzz/harness.h"

namespace {
const u32 FUZZ_PHYSICAL_22K = 1;  // "SFX/PHYSICAL.22C"

void Body(const u8*, size_t) {
  const SOUND_BLOCK* block = load_data_file(FUZZ_PHYSICAL_22K);  // the one the start loaded
  for (u32 n = 0; n < SOUND_SAMPLES; ++n) {
    const SAMPLE_INFO* info = sound_sample(n);
    if (!info || !info->data || info->length == 0 || info->bank != 0) continue;
    const u8* first = reinterpret_cast<const u8*>(info->data);
    if (first < block->data || first + u64{info->length} * 4 > block->data + block->size)
      FuzzFault("a sample lies outside its bank");
  }
  // The speech effect plays the samples of all twenty slots.
  sound_set_speech_count(SFX_MAX_SEGMENTS);
  for (i32 sfx = 0; sfx <= SFX_SPEECH; ++sfx) {
    SndPlayEffect(static_cast<u32>(sfx), 0, 127, VOICE_NO_HANDLE);
    FuzzPlayOut(2000);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSoundInput("SFX/PHYSICAL.22C", data, size, Body);
}
