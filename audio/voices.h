// The voice manager of the sound library: up to 8 voices, the choice of the voice a new effect
// takes (keeping, reusing or stealing by priority and caller handle), the volume groups, the
// pan law and the sample banks, over the sound driver.
#pragma once

#include "audio/dsound.h"
#include "core/types.h"

enum : u32 {
  VOICE_COUNT = 8,
  SOUND_DRIVER_NONE = 0,
  SOUND_DRIVER_DSOUND = 11,
  SOUND_BAD_DRIVER = 4,
  VOICE_FULL = 127,  // the highest volume
};
// Handles: none, and the wildcard of the stop and volume calls. A pan of -256 is the centre.
enum : i32 { VOICE_NO_HANDLE = -2, VOICE_ANY = -2, VOICE_CENTRE_ALIAS = -256 };

struct VOICE {
  u32 active;    // the driver still plays it (as of the last refresh)
  i32 effect;    // the SFX_* id playing, -1 none
  u32 priority;  // 0 when free
  i32 pan, volume;
  u32 frequency_set;
  u32 frequency;  // 16.16
  i32 handle;     // the caller's; VOICE_NO_HANDLE none. A finished voice keeps it.
  u32 loop;
};

struct VOLUME_GROUP {
  i32 volume;  // 0..127
  u32 rate;    // the rate its bank is loaded for
  u32 packed;  // 1: ADPCM samples
};

// Starts the library: 1, SOUND_BAD_DRIVER for a driver other than 0 and 11, or the driver's
// start error. Driver 0 sets nothing up.
u32 sound_lib_init(const SOUND_START* start);
// Stops every voice and the driver.
void sound_lib_shutdown();
u32 sound_is_started();

// Starts an effect on the voice its rules choose: 1, or 0 when refused. With frequency_set the
// frequency (16.16) is a ratio of its own; without, the group's rate against the output rate
// decides it.
u32 voice_play(i32 sfx, i32 pan, i32 volume, i32 handle, u32 frequency_set, u32 frequency,
               u32 loop);
// The same, unlooped, at the group's rate.
u32 voice_play_effect(i32 sfx, i32 pan, i32 volume, i32 handle);
// Every active voice of the effect and handle (VOICE_ANY matches all) stops, or takes a new
// volume.
void voice_stop(i32 sfx, i32 handle);
void voice_stop_all();
void voice_set_volume(i32 sfx, i32 handle, i32 volume);

void group_set_volume(u32 group, i32 volume);
void group_set_rate(u32 group, u32 rate);
const VOLUME_GROUP* sound_group(u32 group);
// A volume scaled by its group's volume and the library's master volume.
i32 voice_group_scaled(u32 group, i32 volume);
// The pan law's gains (0..128) for a pan, clamped to -128..128 (negative: to the left).
void voice_pan_gains(i32 pan, u32* left, u32* right);

// The output rate and format, through to the driver.
void sound_set_output(u32 rate, u32 stereo, u32 twice_updates);

// Loads a bank (0 PHYSICAL, 1 AMBIENTS, 2 COMMENTS) for its group's rate once and registers
// its samples; a missing or damaged file is fatal. 1, or 0 after a fatal error.
u32 bank_load(u32 bank);
// Its file is in the cache (a bank with no entries counts).
bool bank_is_loaded(u32 bank);

// The sound poll's work: the stream refill in low-latency mode, then the driver.
void sound_lib_service();
void sound_set_low_latency(u32 low);

// The voices, for tests.
const VOICE* voice_get(u32 voice);
// Back to the state at process start.
void sound_lib_reset();
