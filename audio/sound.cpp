#include "audio/sound.h"

#include "audio/adpcm.h"
#include "audio/banks.h"
#include "audio/datafile.h"
#include "audio/effects.h"
#include "audio/stream.h"
#include "audio/voices.h"
#include "core/bytes.h"
#include "core/options.h"

namespace {
const u32 snd_driver_voices = 16;
const u32 snd_init_updates = 10;
const i32 snd_speech_handle = 0;

u16 snd_started = 0;
u32 snd_unavailable = 1;
u32 snd_last_rate = 0, snd_last_updates = 0;
const u32 snd_default_mixer_rate = 22050;
u32 snd_mixer_rate = snd_default_mixer_rate;
bool snd_services_installed = false;

void SndLayerPoll() {
  if (snd_started) sound_lib_service();
}

u16 SndLayerIsAvailable() { return snd_unavailable ? 0 : 1; }

const SND_SERVICES snd_services = {SndLayerPoll, SndStreamService, SndLayerIsAvailable,
                                   SndStreamRefreshVolumes};

// Fills the speech effect's sample slot from a phrase entry. A segment too short for its
// starting state (or with a length that is not negative) has no words.
void SndLoadSegment(u32 slot, const SPEECH_SEGMENT& segment) {
  SAMPLE_INFO* sample = sound_sample(SFX_SPEECH_FIRST_SAMPLE + slot);
  const u32 bytes = segment.count < 0 ? 0u - static_cast<u32>(segment.count) : 0;
  if (bytes < 4 || !segment.data) {
    sample->data = nullptr;
    sample->length = 0;
    return;
  }
  const u16 index = BytGetU16(segment.data + 2);
  sample->sample = BytGetU16(segment.data);
  sample->step_index = static_cast<i16>(index > ADPCM_MAX_INDEX ? u16{ADPCM_MAX_INDEX} : index);
  sample->data = reinterpret_cast<const u32*>(segment.data + 4);
  sample->length = (bytes - 4) / 4;
}
}  // namespace

u16 SndInit(u32 sample_rate) {
  if (snd_started) return 1;
  snd_mixer_rate = sample_rate;
  sound_cache_init();
  sound_samples_reset();  // their data lay in the blocks just freed
  const SOUND_START start = {SOUND_DRIVER_DSOUND, snd_driver_voices, 0};
  snd_unavailable = 0;
  if (sound_lib_init(&start) != 1) {
    snd_unavailable = 1;
    return 0;
  }
  SndInstallServices(&snd_services);
  snd_services_installed = true;
  snd_last_rate = snd_last_updates = 0;  // the library starts without a format
  SndSetOutputFormat(sample_rate, snd_init_updates);
  SndRefreshStreamVolumes();
  for (u32 bank : {0u, 2u, 1u}) bank_load(bank);
  snd_started = 1;
  return 1;
}

void SndShutdown() {
  SndStopStream();
  voice_stop_all();
  sound_lib_shutdown();
  snd_unavailable = 1;
  snd_started = 0;
  if (snd_services_installed) SndInstallServices(nullptr);
  snd_services_installed = false;
}

void SndSetOutputFormat(u32 sample_rate, u32 updates_per_second) {
  if (snd_unavailable) return;
  // A group whose bank is loaded keeps the rate it was loaded for: the voices' frequency
  // ratio then plays it at its own speed at any output rate.
  for (u32 group : {GROUP_EFFECTS, GROUP_SPEECH, GROUP_AMBIENT})
    if (!bank_is_loaded(group)) group_set_rate(group, sample_rate);
  if (sample_rate == snd_last_rate && updates_per_second == snd_last_updates) return;
  snd_last_rate = sample_rate;
  snd_last_updates = updates_per_second;
  if (sample_rate == 60) {
    const f64 f = OptGetOption(OPT_RATE_LEVEL) / 100.0;
    sample_rate = static_cast<u32>(6.0 * (1 - f) + 600.0 * f);
  }
  sound_set_output(sample_rate, 0, updates_per_second);
}

u32 SndGetOutputRate() { return snd_unavailable ? 0 : snd_last_rate; }
u32 SndGetMixerRate() { return snd_mixer_rate; }

i32 SndPlayEffect(u32 sfx, i32 pan, i32 volume, i32 handle) {
  const f64 master = OptGetOption(OPT_MASTER_VOLUME), effects = OptGetOption(OPT_EFFECTS_VOLUME);
  const i32 level = static_cast<i32>(effects * (master / 127.0) / 127.0 * volume);
  if (!OptGetOption(OPT_SOUND) || !OptGetOption(OPT_SOUND_EFFECTS)) return 0;
  return static_cast<i32>(voice_play_effect(static_cast<i32>(sfx), pan, level, handle));
}

i32 SndPlaySpeech(const SPEECH_SEGMENT* list, i32 handle) {
  if (!OptGetOption(OPT_SOUND) || !OptGetOption(OPT_COMMENTARY)) return 0;
  const f32 factor = static_cast<f32>(OptGetOption(OPT_MASTER_VOLUME) / 127.0);
  const i32 level = static_cast<i32>(static_cast<f32>(OptGetOption(OPT_SPEECH_VOLUME)) * factor);
  if (!list || list[0].count == 0) return -1;
  // The speech effect has twenty slots: the segments past them are not played.
  u32 count = 0;
  for (; count < SFX_MAX_SEGMENTS && list[count].count != 0; ++count)
    SndLoadSegment(count, list[count]);
  sound_set_speech_count(count);
  return static_cast<i32>(voice_play_effect(SFX_SPEECH, 0, level, handle));
}

void SndStopSpeech() { voice_stop(VOICE_ANY, snd_speech_handle); }

u16 sound_hook_startup() { return 0; }
void sound_hook_shutdown() {}

void SndResetModule() {
  snd_started = 0;
  snd_unavailable = 1;
  snd_last_rate = snd_last_updates = 0;
  snd_mixer_rate = snd_default_mixer_rate;
  snd_services_installed = false;
}
