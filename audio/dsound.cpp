/*
 * Plays sound effects on a fixed set of voices over the platform's audio buffers. dsound_play puts
 * a request into a ring queue, and dsound_service copies the requests into the voices and moves
 * each voice from DS_START through DS_PLAYING, segment by segment, back to DS_IDLE. All of it
 * works on the one record ds, which dsound_init sets up and dsound_shutdown winds down. The next
 * segment starts, and a changed level is applied, inside dsound_service, so it has to be called
 * regularly while something plays.
 */
#include "audio/dsound.h"

#include <algorithm>
#include <cmath>

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/effects.h"
#include "audio/voices.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

namespace {
// Tried in this order when the device refuses the rate asked for.
const u32 ds_fallback_rates[] = {11025, 22050, 44100, 5512};
// In hundredths of a decibel, as DirectSound counts volume: -100 dB.
const i32 ds_silent = -10000;
const u32 ds_levels = 129;
// The platform's largest buffer: a longer segment cannot play.
const u64 ds_max_segment_bytes = 16u << 20;

struct DS_REQUEST {
  u32 voice;
  DS_VOICE record;  // all but the buffers
};

struct DS_DRIVER {
  bool open;
  u32 output_rate;
  u32 update_rate;
  bool frequency_switch;
  DS_VOICE voices[DS_VOICES];
  DS_REQUEST queue[DS_QUEUE];
  // Both run modulo DS_QUEUE, and the queue is empty when they are equal.
  u32 read, write;
  bool busy;  // some voice is not idle
  u32 last_pump;
};
DS_DRIVER ds = {};
i32 ds_attenuation[ds_levels];

// The program has no trace output: the driver's trace texts go nowhere.
void DsTrace(const char* text) { (void)text; }

void DsBuildAttenuation() {
  ds_attenuation[0] = ds_silent;
  // Attenuation relative to level 127: entry 64 is -2000 x log10(127 / 64), cut to -595, and entry
  // 127 is 0. Entry 0 is set apart because the ratio would divide by zero.
  for (u32 i = 1; i < 128; ++i)
    ds_attenuation[i] = static_cast<i32>(std::trunc(-2000.0 * std::log10(127.0 / i)));
  ds_attenuation[128] = ds_attenuation[127];
}

// Stops the voice's buffer and releases it unless it is the voice's own.
void DsReleaseBuffer(DS_VOICE* v) {
  if (!v->buffer) return;
  PltAudioStop(v->buffer);
  if (v->buffer != v->own_buffer) PltAudioRelease(v->buffer);
  v->buffer = 0;
}

// Every voice idle, every buffer released (their own too), the queue empty.
void DsReleaseAll() {
  for (DS_VOICE& v : ds.voices) {
    // Comes before the own buffer is released: DsReleaseBuffer compares against own_buffer, and
    // with that already 0 it would release the same buffer a second time.
    DsReleaseBuffer(&v);
    if (v.own_buffer) PltAudioRelease(v.own_buffer);
    v.own_buffer = 0;
    v.state = DS_IDLE;
  }
  ds.read = ds.write = 0;
  ds.busy = false;
}

void DsMakeOwnBuffers() {
  // The buffers are made at the output rate, so there are none while that is 0.
  if (ds.output_rate == 0) return;
  for (DS_VOICE& v : ds.voices) v.own_buffer = dsound_create_buffer(DS_BUFFER_BYTES);
}

// The rate the buffer plays at: the ratio applied to the output rate while the frequency
// switch is on (64-bit, clamped), else the output rate.
u32 DsHertz(u32 frequency) {
  if (!ds.frequency_switch) return ds.output_rate;
  // The ratio has 16 fraction bits: 0x8000 at an output rate of 22050 gives 11025 before the
  // clamp.
  const u64 hertz = static_cast<u64>(ds.output_rate) * frequency >> 16;
  return static_cast<u32>(std::clamp<u64>(hertz, DS_MIN_HERTZ, DS_MAX_HERTZ));
}

void DsApplyPanAndLevel(const DS_VOICE& v) {
  i32 volume = 0, pan = 0;
  dsound_volume_and_pan(v.pan, v.level, &volume, &pan);
  PltAudioSetPan(v.buffer, pan);
  PltAudioSetVolume(v.buffer, volume);
}

void DsApplyFrequency(const DS_VOICE& v) {
  if (ds.frequency_switch) PltAudioSetFrequency(v.buffer, DsHertz(v.frequency));
}

// The text of the warning box for a failed play.
const char* DsErrorText(u32 error) {
  static const struct {
    u32 error;
    const char* text;
  } texts[] = {
      {0x8878000A, "Requested resources already in use"},
      {0x8878001E, "Control requested not available"},
      {0x88780032, "Invalid call for object's current state"},
      {0x88780046, "Caller does not have required priority level"},
      {0x88780064, "Wave format not supported"},
      {0x88780078, "No sound driver available"},
      {0x88780082, "Object already initialized"},
      {0x88780096, "Buffer lost and must be restored"},
      {0x80070057, "Invalid parameters passed to object"},
      {0x8007000E, "Out of memory"},
      {0x80040110, "Object does not support aggregation"},
      {0x80004001, "Unsupported function called"},
  };
  for (const auto& t : texts)
    if (t.error == error) return t.text;
  return "Undetermined error";
}

void DsWarn(u32 error) {
  PltMessageBox(DsErrorText(error), "DS3D Warning", MBX_OK | MBX_ICONEXCLAMATION);
}

// Decodes the sample into the buffer at offset; false when the buffer cannot be locked.
bool DsFill(u32 buffer, u32 offset, u32 bytes, const SAMPLE_INFO& sample, u32 packed) {
  PLT_AUDIO_LOCK lock;
  if (PltAudioLock(buffer, offset, bytes, &lock) != PLT_AUDIO_OK) return false;
  // The range lies inside the buffer, so the lock is one region.
  i16* out = reinterpret_cast<i16*>(lock.first);
  if (packed) {
    // A copy of the pointer, since adpcm_decode moves it past the words and the record has to keep
    // its start.
    const u32* source = sample.data;
    adpcm_decode(&source, out, adpcm_state(sample.sample, static_cast<u16>(sample.step_index)),
                 sample.length);
  } else {
    const u8* source = reinterpret_cast<const u8*>(sample.data);
    std::copy(source, source + bytes, lock.first);
  }
  PltAudioUnlock(buffer, &lock);
  return true;
}

// Starts the voice's next segment with data (skipping those of 0 bytes); after the last the
// voice is idle.
void DsStartSegment(DS_VOICE* v) {
  for (;;) {
    DsReleaseBuffer(v);
    if (v->next_segment >= v->segment_count) {
      v->state = DS_IDLE;
      return;
    }
    const bool last = v->next_segment + 1 == v->segment_count;
    const SAMPLE_INFO* sample = sound_sample(v->segments[v->next_segment++]);
    // A packed word holds eight samples of two bytes, hence 16: 20 words fill 320 bytes. An
    // unknown sample counts as empty and is skipped.
    const u64 bytes = sample ? u64{sample->length} * (v->packed ? 16 : 2) : 0;
    if (bytes == 0) continue;
    // The platform loops a single segment by itself; a longer list is started over by
    // DsServicePlaying.
    const bool looping = v->loop && v->segment_count == 1;
    u32 offset = 0;
    // Data too long for the voice's own buffer gets a new one of its exact size. So does a looping
    // segment, because the loop runs over the whole buffer.
    if (bytes > DS_BUFFER_BYTES || looping) {
      v->buffer = bytes <= ds_max_segment_bytes ? dsound_create_buffer(static_cast<u32>(bytes)) : 0;
    } else {
      v->buffer = v->own_buffer;
      // Short data goes at the end of the own buffer and playing starts at its first byte, so the
      // sound stops where the buffer ends and nothing left over from an earlier sound is heard.
      offset = DS_BUFFER_BYTES - static_cast<u32>(bytes);
      if (v->buffer) PltAudioSetPosition(v->buffer, offset);
    }
    if (!v->buffer || !DsFill(v->buffer, offset, static_cast<u32>(bytes), *sample, v->packed)) {
      DsReleaseBuffer(v);
      v->state = DS_IDLE;
      return;
    }
    DsApplyPanAndLevel(*v);
    DsApplyFrequency(*v);
    if (const u32 error = PltAudioPlay(v->buffer, looping)) DsWarn(error);
    v->state = DS_PLAYING;
    v->end_time = 0;
    // The expected end on the millisecond clock: 44100 bytes at 22050 Hz last 44100 x 1000 / 44100
    // = 1000 ms. With it dsound_is_playing can report the end before a service call has made the
    // voice idle.
    if (last && !v->loop) {
      v->end_time =
          PltClockMs() + static_cast<u32>(bytes * 1000 / (2 * u64{DsHertz(v->frequency)}));
      if (v->end_time == 0) v->end_time = 1;  // 0 means none
    }
    return;
  }
}

void DsServicePlaying(DS_VOICE* v) {
  // Starts at 0, so a status call that stores nothing counts as stopped.
  u32 status = 0;
  PltAudioGetStatus(v->buffer, &status);
  if (status & (PLT_AUDIO_STATUS_PLAYING | PLT_AUDIO_STATUS_LOOPING)) {
    // Compared first, so that an unchanged voice costs no further platform calls.
    if (v->wanted_pan != v->pan || v->wanted_level != v->level) {
      v->pan = v->wanted_pan;
      v->level = v->wanted_level;
      DsApplyPanAndLevel(*v);
    }
    if (v->wanted_frequency != v->frequency) {
      v->frequency = v->wanted_frequency;
      DsApplyFrequency(*v);
    }
    return;
  }
  DsReleaseBuffer(v);
  // A looping list starts over once its last segment has stopped.
  if (v->next_segment >= v->segment_count && v->loop) v->next_segment = 0;
  DsStartSegment(v);
}

void DsPump() {
  const u32 now = PltClockMs();
  // Pumps at most once per clock millisecond, however often the service is called.
  if (now == ds.last_pump) return;
  ds.last_pump = now;
  PltAudioPump();
}

// Drops the sign and caps the level. The value is widened because the absolute value of the
// smallest i32 does not fit an i32.
i32 DsLevel(i32 level) { return static_cast<i32>(std::min<i64>(std::abs(i64{level}), VOICE_FULL)); }
}  // namespace

// Returns 1 on success. The driver record is cleared after the device has accepted both calls, so
// a refused start leaves it as it was.
u32 dsound_init(const SOUND_START* start) {
  DsTrace("dsound_init()\n");
  if (PltAudioOpen() != PLT_AUDIO_OK) return DS_NO_DEVICE;
  if (PltAudioSetCooperation(0) != PLT_AUDIO_OK) {
    PltAudioClose();
    return DS_NO_COOPERATION;
  }
  adpcm_build_table();
  ds = DS_DRIVER{};
  ds.open = true;
  ds.frequency_switch = true;
  ds.output_rate = start->rate;
  DsMakeOwnBuffers();
  DsBuildAttenuation();
  return 1;
}

void dsound_shutdown() {
  if (!ds.open) return;
  DsReleaseAll();
  DsTrace("dsound_shutdown()\n");
  PltAudioClose();
  ds.open = false;
}

// Silences every voice and drops waiting requests, because the voices' own buffers were made at
// the old rate and have to be made anew.
void dsound_set_output(u32 rate, u32 stereo, u32 twice_updates) {
  if (!ds.open) return;
  DsReleaseAll();
  ds.output_rate = rate;
  const u32 channels = stereo ? 2 : 1;
  // Tries 16 bits before 8 at the given rate.
  auto take = [channels](u32 at) {
    return PltAudioSetPrimaryFormat(at, channels, 16) == PLT_AUDIO_OK ||
           PltAudioSetPrimaryFormat(at, channels, 8) == PLT_AUDIO_OK;
  };
  // The output rate stays the one asked for, whichever format the device took.
  if (!take(rate))
    for (u32 fallback : ds_fallback_rates)
      if (take(fallback)) break;
  ds.update_rate = twice_updates / 2;
  DsMakeOwnBuffers();
  PltAudioPlayPrimary();
}

u32 dsound_create_buffer(u32 bytes) { return dsound_create_buffer_at(bytes, 0); }

u32 dsound_create_buffer_at(u32 bytes, u32 rate) {
  u32 buffer = 0;
  if (rate == 0) rate = ds.output_rate;
  // The first failure turns the frequency switch off and tries once more. From then until the next
  // dsound_init, DsHertz gives the plain output rate.
  if (PltAudioCreateBuffer(bytes, rate, &buffer) != PLT_AUDIO_OK && ds.frequency_switch) {
    ds.frequency_switch = false;
    PltAudioCreateBuffer(bytes, rate, &buffer);
  }
  return buffer;
}

void dsound_play(u32 voice, i32 sfx, u32 loop, i32 pan, i32 level, u32 frequency_set,
                 u32 frequency) {
  const EFFECT_INFO* effect = sound_effect(sfx);
  if (!ds.open || voice >= DS_VOICES || !effect) return;
  DS_REQUEST& r = ds.queue[ds.write];
  r.voice = voice;
  // Clearing the record puts next_segment and end_time at 0, so the voice begins with its first
  // segment.
  r.record = DS_VOICE{};
  r.record.state = DS_START;
  r.record.pan = r.record.wanted_pan = std::clamp(pan, -127, 127);
  r.record.level = r.record.wanted_level = DsLevel(level);
  // Points at the effect's own list, which has to stay in place while the voice plays.
  r.record.segments = effect->samples;
  r.record.segment_count = effect->count;
  r.record.loop = loop;
  r.record.packed = sound_group(effect->group)->packed;
  r.record.frequency = r.record.wanted_frequency = frequency_set ? frequency : DS_UNITY;
  ds.write = (ds.write + 1) % DS_QUEUE;
  // Served at once, so the sound need not wait for the next regular call.
  dsound_service();
}

void dsound_stop(u32 voice) {
  if (!ds.open || voice >= DS_VOICES) return;
  // Requests still waiting for this voice are turned into stops too; otherwise copying them would
  // start it again.
  for (u32 i = ds.read; i != ds.write; i = (i + 1) % DS_QUEUE)
    if (ds.queue[i].voice == voice) ds.queue[i].record.state = DS_STOP;
  ds.voices[voice].state = DS_STOP;
  ds.busy = true;
  dsound_service();
}

void dsound_set_level(u32 voice, i32 level) {
  // Kept as a wish: the next service that finds the voice playing sends it to the buffer.
  if (voice < DS_VOICES) ds.voices[voice].wanted_level = DsLevel(level);
}

u32 dsound_is_playing(u32 voice) {
  if (!ds.open || voice >= DS_VOICES) return 0;
  // A request still in the queue counts as playing.
  for (u32 i = ds.read; i != ds.write; i = (i + 1) % DS_QUEUE)
    if (ds.queue[i].voice == voice) return 1;
  const DS_VOICE& v = ds.voices[voice];
  if (v.state == DS_IDLE) return 0;
  // The signed difference holds when the clock wraps: with the end at 5 and the clock at
  // 0xFFFFFFFE it is -7, so the voice still plays.
  return v.end_time && static_cast<i32>(PltClockMs() - v.end_time) >= 0 ? 0 : 1;
}

void dsound_service() {
  if (!ds.open) return;
  if (ds.read == ds.write && !ds.busy) {
    DsPump();
    return;
  }
  for (; ds.read != ds.write; ds.read = (ds.read + 1) % DS_QUEUE) {
    const DS_REQUEST& r = ds.queue[ds.read];
    DS_VOICE& v = ds.voices[r.voice];
    // The buffers are carried over the copy, so that the step below can release the one the old
    // sound was using. With several requests for one voice, the last one counts.
    const u32 buffer = v.buffer, own = v.own_buffer;
    v = r.record;
    v.buffer = buffer;
    v.own_buffer = own;
  }
  // Worked out afresh from the voices' states after each has had its step.
  ds.busy = false;
  for (DS_VOICE& v : ds.voices) {
    switch (v.state) {
      case DS_STOP:
        DsReleaseBuffer(&v);
        v.state = DS_IDLE;
        break;
      case DS_PLAYING: DsServicePlaying(&v); break;
      case DS_START: DsStartSegment(&v); break;
    }
    ds.busy = ds.busy || v.state != DS_IDLE;
  }
  DsPump();
}

u32 dsound_effect_ready(i32 sfx) {
  const EFFECT_INFO* effect = sound_effect(sfx);
  if (!effect) return 0;
  // Every sample's bank has to be loaded; an effect without samples counts as ready.
  for (u32 k = 0; k < effect->count; ++k) {
    const SAMPLE_INFO* sample = sound_sample(effect->samples[k]);
    if (!sample || !bank_is_loaded(sample->bank)) return 0;
  }
  return 1;
}

i32 dsound_attenuation(u32 level) { return ds_attenuation[std::min(level, ds_levels - 1)]; }

void dsound_volume_and_pan(i32 pan, i32 level, i32* volume, i32* buffer_pan) {
  u32 left = 0, right = 0;
  voice_pan_gains(pan, &left, &right);
  const u32 scale = static_cast<u32>(std::clamp(level, 0, i32{VOICE_FULL}));
  left = std::min(left * 127 / 128 * scale / 127, u32{VOICE_FULL});
  right = std::min(right * 127 / 128 * scale / 127, u32{VOICE_FULL});
  // The louder side sets the volume and the quieter one, relative to it, the pan: 100 on the left
  // and 50 on the right give 50 x 127 / 100 = 63, whose attenuation is -608. The pan is negative
  // towards the left and positive towards the right.
  const u32 louder = std::max(left, right), quieter = std::min(left, right);
  *volume = dsound_attenuation(louder);
  const i32 side = dsound_attenuation(louder ? quieter * 127 / louder : 0);
  *buffer_pan = left == right ? 0 : left > right ? side : -side;
}

const DS_VOICE* dsound_voice(u32 voice) { return voice < DS_VOICES ? &ds.voices[voice] : nullptr; }
u32 dsound_output_rate() { return ds.output_rate; }
u32 dsound_update_rate() { return ds.update_rate; }
bool dsound_frequency_switch() { return ds.frequency_switch; }

// Clears the record without any platform call; releasing the buffers and closing the device is
// done by dsound_shutdown.
void dsound_reset() { ds = DS_DRIVER{}; }
