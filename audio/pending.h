// Pending services of the sound system, until it exists: sound is unavailable. The services
// the lower layers call are in core/soundhook.h.
#pragma once

#include "core/soundhook.h"
#include "core/types.h"

u16 SndInit(u32 sample_rate);
void SndShutdown();
void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second);
u16 SndPlayStream(const char* name, u16 kind, u16 loop, u16 flag);
void SndStopStream();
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
void sound_hook_startup();
void sound_hook_shutdown();
