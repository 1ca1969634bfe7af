// Sound effects: the effects bank loaded and registered by the sound layer's start, then every
// effect played from it on the virtual device to its end.
#include "audio/effects.h"
#include "audio/sound.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) {
  for (u32 sfx = 0; sfx < SFX_AMBIENT; ++sfx) {
    SndPlayEffect(sfx, 0, 127, -2);
    if (sfx % 8 == 7) FuzzPlayOut(60000);
  }
  FuzzPlayOut(60000);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSoundInput("SFX/PHYSICAL.22C", data, size, Body);
}
