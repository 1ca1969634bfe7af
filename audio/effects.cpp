/*
 * Builds the table of effect rows and hands out pointers into it; only the length of the speech
 * row changes afterwards.
 */
#include "audio/effects.h"

#include <array>

namespace {
typedef std::array<EFFECT_INFO, SFX_COUNT> EFFECT_TABLE;

// Rows 0 to 35 play their own sample of PHYSICAL, several at once.
EFFECT_TABLE EffectsAtStart() {
  EFFECT_TABLE table{};
  for (u32 sfx = 0; sfx < SFX_AMBIENT; ++sfx) table[sfx] = {100, SFX_MANY, GROUP_EFFECTS, {sfx}, 1};
  table[SFX_AMBIENT] = {200, 0x12, GROUP_AMBIENT, {36, 37}, 2};
  table[SFX_SPEECH] = {200, SFX_MANY, GROUP_SPEECH, {}, SFX_MAX_SEGMENTS};
  for (u32 k = 0; k < SFX_MAX_SEGMENTS; ++k)
    table[SFX_SPEECH].samples[k] = SFX_SPEECH_FIRST_SAMPLE + k;
  return table;
}
EFFECT_TABLE sound_effects = EffectsAtStart();
}  // namespace

const EFFECT_INFO* sound_effect(i32 sfx) {
  return sfx >= 0 && sfx < SFX_COUNT ? &sound_effects[static_cast<u32>(sfx)] : nullptr;
}

void sound_set_speech_count(u32 count) {
  // A count of 25 becomes 20, so a player never reads past samples.
  sound_effects[SFX_SPEECH].count = count < SFX_MAX_SEGMENTS ? count : u32{SFX_MAX_SEGMENTS};
}

// Assigning in place keeps pointers from sound_effect valid; speech returns to twenty segments.
void sound_effects_reset() { sound_effects = EffectsAtStart(); }
