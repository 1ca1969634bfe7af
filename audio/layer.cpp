#include "audio/layer.h"

#include "audio/banks.h"
#include "audio/datafile.h"

void SndResetLayer() {
  sound_cache_init();
  sound_samples_reset();
}
