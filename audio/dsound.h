// The sound driver: the voices' way to the platform's sound device (the stream, audio/stream,
// keeps a buffer of its own there). It owns one
// buffer per playing voice, turns the voice manager's start, stop, level, pan and frequency
// requests into buffer calls, decodes each segment into its buffer when it starts and chains
// the segments of an effect (a spoken phrase) one after another.
//
// Requests are queued and carried out in the same call; everything else happens in
// dsound_service, the driver's part of the sound poll. A short segment (at most 22050 bytes)
// plays from the end of the voice's own buffer, so that the buffer stops by itself where the
// segment ends; a longer one, or a looping single segment, gets a buffer of its own size.
#pragma once

#include "core/types.h"

enum : u32 {
  DS_VOICES = 16,
  DS_BUFFER_BYTES = 22050,  // each voice's own buffer
  DS_QUEUE = 10,
  DS_MIN_HERTZ = 100,
  DS_MAX_HERTZ = 100000,
  DS_UNITY = 0x10000,  // a frequency ratio of 1 in 16.16
};

// Driver start results (besides 1).
enum : u32 { DS_NO_DEVICE = 11, DS_NO_COOPERATION = 12 };

enum : u32 { DS_IDLE = 0, DS_START = 1, DS_PLAYING = 2, DS_STOP = 3 };

struct DS_VOICE {
  u32 state;       // DS_*
  i32 pan, level;  // pan -127..127, level 0..127
  i32 wanted_pan, wanted_level;
  const u32* segments;  // the effect's sample numbers
  u32 segment_count, next_segment;
  u32 end_time;  // milliseconds of the platform clock; 0 = none
  u32 loop;
  u32 frequency, wanted_frequency;  // 16.16 ratios to the output rate
  u32 packed;                       // 1: the samples are ADPCM
  u32 buffer;                       // the buffer playing (0 none)
  u32 own_buffer;                   // the voice's own buffer of DS_BUFFER_BYTES (0 none)
};

// The start record of the sound library.
struct SOUND_START {
  u32 driver;  // 0 none, 11 this driver
  u32 voices;  // driver voices wanted
  u32 rate;    // the first output rate (0: set later)
};

// Opens the device (DS_NO_DEVICE when it cannot be), takes it for the program
// (DS_NO_COOPERATION when refused), builds the decoder's table and the attenuation table and
// gives each voice its own buffer when the rate is not 0; 1.
u32 dsound_init(const SOUND_START* start);
// Releases every buffer and closes the device.
void dsound_shutdown();
// Every voice stops; the output rate becomes `rate` and the device's primary format is set to
// it at 16 bits, else 8, else at the fallback rates 11025, 22050, 44100 and 5512 (16 bits,
// then 8) until one is taken; each voice gets a new buffer of its own at the new rate.
void dsound_set_output(u32 rate, u32 stereo, u32 twice_updates);
// A 16-bit mono buffer of `bytes` at the output rate; 0 when none can be made. A failure
// with the frequency switch on turns it off and tries once more.
u32 dsound_create_buffer(u32 bytes);
// The same at a rate of its own (0: the output rate).
u32 dsound_create_buffer_at(u32 bytes, u32 rate);

// Queues the start of an effect on a voice and services the queue: pan clamped to
// -127..127, |level| clamped to 127, the frequency ratio when frequency_set, else 1.
void dsound_play(u32 voice, i32 sfx, u32 loop, i32 pan, i32 level, u32 frequency_set,
                 u32 frequency);
void dsound_stop(u32 voice);
// The level taken over at the next service.
void dsound_set_level(u32 voice, i32 level);
// 1 while a request for the voice is queued, or it is not idle and its end time has not come.
u32 dsound_is_playing(u32 voice);
// Carries out the queued requests, starts and chains segments, applies changed pans, levels
// and frequencies, and runs the device's pump (at most once a millisecond).
void dsound_service();
// 1 unless a sample of the effect belongs to a bank that is not loaded.
u32 dsound_effect_ready(i32 sfx);

// Level 0..128 as hundredths of a decibel: 0 silence (-10000), 127 and 128 full level (0).
i32 dsound_attenuation(u32 level);
// The buffer volume and pan (hundredths of a decibel) of a pan (-128..128) and level
// (0..127) through the pan law.
void dsound_volume_and_pan(i32 pan, i32 level, i32* volume, i32* buffer_pan);

// The driver's state, for tests.
const DS_VOICE* dsound_voice(u32 voice);
u32 dsound_output_rate();
u32 dsound_update_rate();
bool dsound_frequency_switch();
// Back to the state at process start (the device is the platform's to reset).
void dsound_reset();
