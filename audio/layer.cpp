/*
 * Returns the sound modules to their starting state through their own resets, freeing cached
 * blocks before clearing the sample records.
 */
#include "audio/layer.h"

#include "audio/banks.h"
#include "audio/datafile.h"
#include "audio/dsound.h"
#include "audio/effects.h"
#include "audio/sound.h"
#include "audio/stream.h"
#include "audio/voices.h"

void SndResetLayer() {
  sound_cache_init();
  sound_samples_reset();
  sound_effects_reset();
  sound_lib_reset();
  dsound_reset();
  SndStreamResetModule();
  SndResetModule();
}
