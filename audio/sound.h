// The sound layer: the one sound interface of the program. It starts and stops the sound
// library, loads the three sample banks, plays numbered effects and spoken phrases through the
// library's voices with the levels and switches of the system options (read at every call),
// and installs the sound services of core/soundhook.h while sound runs.
#pragma once

#include "core/soundhook.h"
#include "core/types.h"

// One entry of a spoken phrase: minus the segment's length in bytes and its bytes (a u16
// initial sample value, a u16 initial step index, then the ADPCM words); an entry of length 0
// ends the list. A phrase plays at most its first SFX_MAX_SEGMENTS segments. The caller keeps
// the bytes until the phrase has ended or been stopped.
struct SPEECH_SEGMENT {
  i32 count;
  const u8* data;
};

// Starts the library on the sound device, sets the output format (rate, 10) and loads the banks
// PHYSICAL, COMMENTS and AMBIENTS (a missing or damaged bank is fatal): 1, or 0 when there is
// no device, after which sound stays unavailable.
u16 SndInit(u32 sample_rate);
// Stops the stream, every voice and the library; sound is unavailable from then on.
void SndShutdown();
// The output rate of the voices; a pair that differs from the last one stops every voice.
// A group whose bank is loaded keeps the rate it was loaded for, and its voices play at that
// rate. Nothing while sound is unavailable.
void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second);
// The rate of the last format pair given (as given), 0 while sound is unavailable.
u32 SndGetOutputRate();
// The mixer rate: the one the sound was started at (22050 Hz until it is), which screens
// return to after the music's rate.
u32 SndGetMixerRate();
// Plays an effect (SFX_*) at a pan (-128..128) and volume (0..127) scaled by the effects and
// master levels: 1 when a voice took it, 0 when refused or switched off.
i32 SndPlayEffect(u32 sfx, i32 pan, i32 volume, i32 handle);
// Plays a phrase at the speech level, centred: 0 when sound or speech is switched off, -1 for
// an empty list, else 1 started or 0 refused. A phrase with the handle of one that plays takes
// over its voice.
i32 SndPlaySpeech(const SPEECH_SEGMENT* list, i32 handle);
// Stops every voice started with handle 0, whatever it plays.
void SndStopSpeech();
// Called around the sound's start and shutdown; they do nothing.
u16 sound_hook_startup();
void sound_hook_shutdown();

// Back to the state at process start (the services are core's to unset).
void SndResetModule();
