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
void sound_hook_startup();
void sound_hook_shutdown();
