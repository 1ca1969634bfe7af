// Pending sound services (see pending.h): the sound system never starts, so it reports
// itself unavailable and every call that needs it does nothing.
#include "audio/pending.h"

#include "core/error.h"

u16 SndInit(u32 sample_rate) {
  (void)sample_rate;
  return 0;
}
void SndShutdown() {}
u16 SndIsAvailable() { return 0; }
void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second) {
  (void)sample_rate;
  (void)updates_per_second;
}
namespace {
u32 snd_service_count = 0;
u32 snd_volume_refresh_count = 0;
void (*snd_poll_hook)() = nullptr;
}  // namespace

void SndPoll() {
  if (snd_poll_hook) snd_poll_hook();
}
void SndPendingSetPollHook(void (*hook)()) { snd_poll_hook = hook; }
void SndServiceStreams() { ++snd_service_count; }
u32 SndPendingServiceCount() { return snd_service_count; }
u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag) {
  (void)name;
  (void)kind;
  (void)loop;
  (void)flag;
  return EC_SOUND_NOT_INIT;
}
void SndStopStream() {}
void SndRefreshStreamVolumes() { ++snd_volume_refresh_count; }
u32 SndPendingVolumeRefreshCount() { return snd_volume_refresh_count; }
namespace {
u32 snd_speech_count = 0, snd_stop_speech_count = 0;
SPEECH_SEGMENT snd_last_speech = {0, nullptr};
i32 snd_last_speech_caller = 0;
u16 qcb_running = 0;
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
u16 QcbIsRunning() { return qcb_running; }
void QcbPendingSetRunning(u16 running) { qcb_running = running; }
void sound_hook_startup() {}
void sound_hook_shutdown() {}
