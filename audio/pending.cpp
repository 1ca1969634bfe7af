// Pending sound services (see pending.h): the sound system never starts, so it installs no
// services and every call that needs it does nothing.
#include "audio/pending.h"

#include "core/error.h"

u16 SndInit(u32 sample_rate) {
  (void)sample_rate;
  return 0;
}
void SndShutdown() {}
void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second) {
  (void)sample_rate;
  (void)updates_per_second;
}
u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag) {
  (void)name;
  (void)kind;
  (void)loop;
  (void)flag;
  return EC_SOUND_NOT_INIT;
}
void SndStopStream() {}
namespace {
u32 snd_speech_count = 0, snd_stop_speech_count = 0;
SPEECH_SEGMENT snd_last_speech = {0, nullptr};
i32 snd_last_speech_caller = 0;
}  // namespace

i32 SndPlaySpeech(const SPEECH_SEGMENT* list, i32 caller) {
  ++snd_speech_count;
  snd_last_speech = list ? list[0] : SPEECH_SEGMENT{0, nullptr};
  snd_last_speech_caller = caller;
  return 0;
}
void SndStopSpeech() { ++snd_stop_speech_count; }
u32 SndPendingSpeechCount() { return snd_speech_count; }
SPEECH_SEGMENT SndPendingLastSpeech() { return snd_last_speech; }
i32 SndPendingLastSpeechCaller() { return snd_last_speech_caller; }
u32 SndPendingStopSpeechCount() { return snd_stop_speech_count; }
void sound_hook_startup() {}
void sound_hook_shutdown() {}
