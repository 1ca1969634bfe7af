/*
 * Decides which of up to eight driver voices a new effect takes, and turns its volume, pan and
 * rates into what the driver is given. The voices, groups and banks share one state, lib, which
 * sound_lib_init fills; until it has started the driver, plays are refused and stops do nothing.
 * Calls that pick or match voices first run VoiceRefresh, because only the driver knows when a
 * sound has ended. A usual order is init, group rates, bank loads, then plays, with
 * sound_lib_service called from the poll.
 */
#include "audio/voices.h"

#include <algorithm>
#include <cmath>

#include "audio/banks.h"
#include "audio/effects.h"
#include "core/error.h"
#include "core/soundhook.h"

namespace {
const i32 voice_master = VOICE_FULL;  // the library's own master volume
const i32 voice_pan_steps = 257;      // pans -128..128

struct SOUND_BANK {
  // Successful bank_load calls; above 0 the block is kept and not loaded again.
  i32 loads;
  SOUND_BLOCK* block;
};

struct SOUND_LIBRARY {
  u32 driver;
  u32 voice_count;
  // Set only once the driver has started, so it stays 0 with SOUND_DRIVER_NONE.
  u32 started;
  u32 output_rate;
  u32 low_latency;
  VOICE voices[VOICE_COUNT];
  VOLUME_GROUP groups[GROUP_COUNT];
  SOUND_BANK banks[SOUND_BANKS];
};
SOUND_LIBRARY lib = {};
// Left and right gains indexed by pan + 128; all zero until VoiceBuildPanLaw runs.
u32 lib_pan[voice_pan_steps][2];

const VOICE voice_free = {0, -1, 0, 0, 0, 0, DS_UNITY, VOICE_NO_HANDLE, 0};

// Equal-power law: the squares of the two gains add up to about 128 squared. Halving the pan keeps
// both sides audible: pan -128 gives x = 0.25 and gains 111 and 64, pan 0 gives 91 and 91.
void VoiceBuildPanLaw() {
  for (i32 p = -128; p <= 128; ++p) {
    const f64 x = (std::trunc(p * 0.5) + 128) / 256;
    lib_pan[p + 128][0] = static_cast<u32>(std::trunc(128 * std::sqrt(1 - x) + 0.5));
    lib_pan[p + 128][1] = static_cast<u32>(std::trunc(128 * std::sqrt(x) + 0.5));
  }
}

// A voice the driver no longer plays is free.
void VoiceRefresh() {
  for (u32 i = 0; i < lib.voice_count; ++i) {
    // The handle is left alone, so VoiceChoose can give a finished voice back to the same caller.
    VOICE& v = lib.voices[i];
    v.active = dsound_is_playing(i);
    if (!v.active) {
      v.priority = 0;
      v.effect = -1;
    }
  }
}

bool VoiceMatches(const VOICE& v, i32 sfx, i32 handle) {
  return v.active && (sfx == VOICE_ANY || v.effect == sfx) &&
         (handle == VOICE_ANY || v.handle == handle);
}

u32 VoiceGroupOf(const VOICE& v) {
  const EFFECT_INFO* effect = sound_effect(v.effect);
  return effect ? effect->group : GROUP_EFFECTS;
}

// The voice an effect takes, or -1 when it is refused.
i32 VoiceChoose(i32 sfx, const EFFECT_INFO& effect, i32 handle) {
  i32 lowest = -1, same_id = -1, same_handle = -1;
  for (u32 i = 0; i < lib.voice_count; ++i) {
    const VOICE& v = lib.voices[i];
    // The strict comparison keeps the first of equals, and free voices, at priority 0, come before
    // busy ones.
    if (lowest < 0 || v.priority < lib.voices[lowest].priority) lowest = static_cast<i32>(i);
    if (v.effect == sfx) same_id = static_cast<i32>(i);
    if (v.handle == handle) same_handle = static_cast<i32>(i);
  }
  // A caller's handle keeps to its own voice even when others are free; an effect of equal
  // priority replaces what plays there.
  if (handle != VOICE_NO_HANDLE && same_handle >= 0)
    return effect.priority < lib.voices[same_handle].priority ? -1 : same_handle;
  // A second copy is allowed only with SFX_MANY; otherwise the playing one is restarted in place
  // or the request refused.
  if (same_id < 0 || (effect.flags & SFX_MANY)) {
    const u32 taken = lib.voices[lowest].priority;
    if (effect.priority < taken || (effect.priority == taken && !(effect.flags & SFX_EQUAL)))
      return -1;
    return lowest;
  }
  return effect.flags & SFX_RESTART ? same_id : -1;
}
}  // namespace

u32 sound_lib_init(const SOUND_START* start) {
  lib.voice_count = 1;
  lib.driver = start->driver;
  if (start->driver == SOUND_DRIVER_NONE) return 1;
  if (start->driver != SOUND_DRIVER_DSOUND) return SOUND_BAD_DRIVER;
  // A request for 0 voices gives 1, and one for 20 gives 8.
  lib.voice_count = std::clamp<u32>(start->voices, 1, VOICE_COUNT);
  const u32 result = dsound_init(start);
  if (result != 1) return result;
  lib.started = 1;
  lib.output_rate = start->rate;
  for (VOICE& v : lib.voices) v = voice_free;
  // Groups start at full volume with rate 0, so their rates have to be set after this and before
  // bank_load.
  for (VOLUME_GROUP& g : lib.groups) g = {VOICE_FULL, 0, 1};
  for (SOUND_BANK& b : lib.banks) b = {0, nullptr};
  VoiceBuildPanLaw();
  return 1;
}

void sound_lib_shutdown() {
  if (!lib.started) return;
  // Must come before started is cleared, since voice_stop does nothing once it is 0.
  voice_stop_all();
  dsound_shutdown();
  lib.started = 0;
}

u32 sound_is_started() { return lib.started; }

u32 voice_play(i32 sfx, i32 pan, i32 volume, i32 handle, u32 frequency_set, u32 frequency,
               u32 loop) {
  const EFFECT_INFO* effect = sound_effect(sfx);
  if (!lib.started || !effect || (effect->flags & SFX_REFUSED) || !dsound_effect_ready(sfx))
    return 0;
  VoiceRefresh();
  const i32 chosen = VoiceChoose(sfx, *effect, handle);
  if (chosen < 0) return 0;
  VOICE& v = lib.voices[chosen];
  if (pan == VOICE_CENTRE_ALIAS) pan = 0;
  v.handle = handle;
  v.pan = pan;
  v.volume = volume;
  const VOLUME_GROUP& group = lib.groups[effect->group];
  v.frequency_set = frequency_set || group.rate != lib.output_rate;
  v.frequency = frequency_set ? frequency : DS_UNITY;
  v.loop = loop;
  // The group's rate against the output rate, times the voice's own ratio.
  u64 ratio = v.frequency;
  // Works in 256ths, rounded down: a 22050 Hz group at 44100 Hz output gives 128, so a frequency
  // of 65536 becomes 32768, half speed. An output rate of 0 skips the division.
  if (lib.output_rate) ratio = u64{group.rate} * 256 / lib.output_rate * v.frequency / 256;
  const u32 driver_ratio = static_cast<u32>(std::min<u64>(ratio, 0xFFFFFFFFu));
  const i32 level = std::abs(voice_group_scaled(effect->group, volume));
  dsound_play(static_cast<u32>(chosen), sfx, loop, pan, level,
              driver_ratio != DS_UNITY || frequency_set, driver_ratio);
  v.active = 1;
  v.priority = effect->priority;
  v.effect = sfx;
  return 1;
}

u32 voice_play_effect(i32 sfx, i32 pan, i32 volume, i32 handle) {
  return voice_play(sfx, pan, volume, handle, 0, 0, 0);
}

void voice_stop(i32 sfx, i32 handle) {
  if (!lib.started) return;
  VoiceRefresh();
  // The record stays active until the next VoiceRefresh asks the driver.
  for (u32 i = 0; i < lib.voice_count; ++i)
    if (VoiceMatches(lib.voices[i], sfx, handle)) dsound_stop(i);
}

void voice_stop_all() { voice_stop(VOICE_ANY, VOICE_ANY); }

void voice_set_volume(i32 sfx, i32 handle, i32 volume) {
  if (!lib.started) return;
  VoiceRefresh();
  for (u32 i = 0; i < lib.voice_count; ++i) {
    VOICE& v = lib.voices[i];
    if (!VoiceMatches(v, sfx, handle)) continue;
    dsound_set_level(i, voice_group_scaled(VoiceGroupOf(v), volume));
    // Kept unscaled, so that group_set_volume can rescale it without rounding losses building up.
    v.volume = volume;
  }
}

void group_set_volume(u32 group, i32 volume) {
  if (group >= GROUP_COUNT) return;
  lib.groups[group].volume = volume;
  if (!lib.started) return;
  VoiceRefresh();
  for (u32 i = 0; i < lib.voice_count; ++i) {
    const VOICE& v = lib.voices[i];
    if (v.active) dsound_set_level(i, voice_group_scaled(VoiceGroupOf(v), v.volume));
  }
}

// A bank already loaded is not reloaded for the new rate.
void group_set_rate(u32 group, u32 rate) {
  if (group < GROUP_COUNT) lib.groups[group].rate = rate;
}

const VOLUME_GROUP* sound_group(u32 group) {
  return group < GROUP_COUNT ? &lib.groups[group] : nullptr;
}

i32 voice_group_scaled(u32 group, i32 volume) {
  const i64 group_volume = group < GROUP_COUNT ? lib.groups[group].volume : voice_master;
  // Volume 100 in a group at 64 gives 6400 / 127 = 50, which the full master leaves at 50.
  const i64 scaled = i64{volume} * group_volume / VOICE_FULL * voice_master / VOICE_FULL;
  // The lower bound stops one above INT32_MIN so that std::abs in voice_play cannot overflow.
  return static_cast<i32>(std::clamp<i64>(scaled, INT32_MIN + 1, INT32_MAX));
}

void voice_pan_gains(i32 pan, u32* left, u32* right) {
  const u32 at = static_cast<u32>(std::clamp(pan, -128, 128) + 128);
  *left = lib_pan[at][0];
  *right = lib_pan[at][1];
}

void sound_set_output(u32 rate, u32 stereo, u32 twice_updates) {
  // Ratios are worked out in voice_play, so this affects later plays; those of playing voices are
  // not recomputed here.
  lib.output_rate = rate;
  dsound_set_output(rate, stereo, twice_updates);
}

u32 bank_load(u32 bank) {
  if (bank >= SOUND_BANKS) return 0;
  SOUND_BANK& b = lib.banks[bank];
  if (b.loads == 0) {
    const VOLUME_GROUP& group = lib.groups[bank];  // bank b belongs to group b
    const i32 file = dsound_bank_file(bank, group.rate, group.packed);
    if (file < 0) {
      ErrFatalF("No sound bank %u for %u Hz", static_cast<unsigned>(bank),
                static_cast<unsigned>(group.rate));
      return 0;
    }
    b.block = load_data_file(static_cast<u32>(file));
    if (!b.block) return 0;
    dsound_register_bank(bank, b.block);
  }
  // Reached only on success, so a failed load leaves the count at 0 and the next call tries again.
  ++b.loads;
  return 1;
}

bool bank_is_loaded(u32 bank) { return bank < SOUND_BANKS && lib.banks[bank].loads > 0; }

void sound_lib_service() {
  if (!lib.started) return;
  if (lib.low_latency) SndServiceStreams();
  if (lib.driver == SOUND_DRIVER_DSOUND) dsound_service();
}

void sound_set_low_latency(u32 low) { lib.low_latency = low; }

const VOICE* voice_get(u32 voice) { return voice < VOICE_COUNT ? &lib.voices[voice] : nullptr; }

void sound_lib_reset() { lib = SOUND_LIBRARY{}; }
