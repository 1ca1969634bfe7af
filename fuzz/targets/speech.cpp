// Speech samples: a file played through the sound layer as a phrase, whole, and cut into
// segments of the sizes its first bytes give (up to 25, some shorter than their starting
// state), each phrase played to its end on the virtual device.
#include <vector>

#include "audio/sound.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  const SPEECH_SEGMENT whole[] = {{-static_cast<i32>(size), data}, {0, nullptr}};
  SndPlaySpeech(whole, 0);
  FuzzPlayOut(60000);
  // Segment k is (data[k] & 15) words and data[k] >> 4 bytes long.
  std::vector<SPEECH_SEGMENT> cut;
  size_t at = size < 25 ? size : 25;
  for (size_t k = 0; k < 25 && k < size && at < size; ++k) {
    const size_t length = 4 * (data[k] & 15) + (data[k] >> 4);
    const size_t taken = length < size - at ? length : size - at;
    if (taken == 0) break;
    cut.push_back({-static_cast<i32>(taken), data + at});
    at += taken;
  }
  cut.push_back({0, nullptr});
  SndPlaySpeech(cut.data(), 0);
  FuzzPlayOut(60000);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSoundInput("DATA/FUZZ.RAW", data, size, Body);
}
