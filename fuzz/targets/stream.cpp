// Music and ambient streams: a stream file opened and played by the sound layer on the
// virtual device (started with its banks), its ring refilled while the clock moves on for a
// few seconds, queued again to play once after the pass and asked whether its end is near at
// every step, then stopped with the sound.
#include "audio/stream.h"
#include "audio/sound.h"
#include "fuzz/harness.h"
#include "platform/clock.h"

namespace {
void Body(const u8*, size_t) {
  SndSetOutputFormat(44100, 6);
  SndPlayStream("sfx\\fuzz.am4", STREAM_MUSIC, 1, 0);
  u32 out = 0;
  bool queued = false;
  for (int step = 0; step < 40; ++step) {
    PltClockAdvance(100);
    SndServiceStreams();
    if (step >= 10 && !queued) queued = SndQueueStream("sfx\\fuzz.am4", 0, &out) == 1;
    SndStreamNearEnd(1.0f, &out);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSoundInput("SFX/FUZZ.AM4", data, size, Body);
}
