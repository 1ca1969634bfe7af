// Pending services of the sound system, until it exists: sound is unavailable.
#pragma once

#include "core/types.h"

u16 SndInit(u32 sample_rate);
void SndShutdown();
u16 SndIsAvailable();
void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second);
void SndPoll();
// Tests watch the polls: the hook, when set, runs at every SndPoll.
void SndPendingSetPollHook(void (*hook)());
void SndServiceStreams();
u32 SndPendingServiceCount();  // tests: calls of SndServiceStreams so far
u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag);
void SndStopStream();
// Applies the volume levels of the system options to the playing streams.
void SndRefreshStreamVolumes();
u32 SndPendingVolumeRefreshCount();  // tests: calls of SndRefreshStreamVolumes so far
// Speech: a phrase is a list of segments {minus the segment's byte count, its data} ended by
// an all-zero entry. With sound unavailable nothing plays and the result is 0; the calls are
// recorded for tests.
struct SPEECH_SEGMENT {
  i32 count;
  const u8* data;
};
i32 SndPlaySpeech(const SPEECH_SEGMENT* list, i32 caller);
// Stops every voice started with caller handle 0.
void SndStopSpeech();
u32 SndPendingSpeechCount();      // tests: calls of SndPlaySpeech so far
SPEECH_SEGMENT SndPendingLastSpeech();  // tests: the first segment of the last call
i32 SndPendingLastSpeechCaller();
u32 SndPendingStopSpeechCount();  // tests: calls of SndStopSpeech so far
// The per-hole presentation: 1 while it runs. It never runs until it exists; tests set it.
u16 QcbIsRunning();
void QcbPendingSetRunning(u16 running);
void sound_hook_startup();
void sound_hook_shutdown();
