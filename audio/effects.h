// The sound effects: one row per effect id with its priority, its flags, its volume group and
// the sample numbers it plays one after another (its segments).
#pragma once

#include "core/types.h"

enum : i32 {
  SFX_SWISH_WOOD_1 = 0,  // swishes by swing speed, woods
  SFX_SWISH_WOOD_2,      // also the effects test sound of the system options
  SFX_SWISH_WOOD_3,
  SFX_SWISH_WOOD_4,
  SFX_SWISH_WOOD_5,
  SFX_SWISH_IRON_1,  // the other clubs
  SFX_SWISH_IRON_2,
  SFX_SWISH_IRON_3,
  SFX_SWISH_IRON_4,
  SFX_BOUNCE_HARD,  // landings by impact
  SFX_BOUNCE_MEDIUM,
  SFX_BOUNCE_SOFT,
  SFX_STRIKE_PATH,
  SFX_PUTT_FIRM,
  SFX_PUTT_SOFT,
  SFX_SPARE_15,
  SFX_STRIKE_SAND_LOW,
  SFX_STRIKE_SAND,
  SFX_STRIKE_ROUGH_IRON,
  SFX_STRIKE_LIGHT_IRON,
  SFX_STRIKE_TURF_IRON,
  SFX_STRIKE_ROUGH_WOOD_HARD,
  SFX_STRIKE_ROUGH_WOOD,
  SFX_STRIKE_LIGHT_WOOD_HARD,
  SFX_STRIKE_LIGHT_WOOD,
  SFX_STRIKE_FAIRWAY_WOOD,
  SFX_STRIKE_TEE_WOOD,
  SFX_SPARE_27,  // a holed ball's event kind: the cup sound
  SFX_HIT_METAL,
  SFX_HIT_STONE,
  SFX_HIT_PLASTIC,
  SFX_HIT_FOLIAGE_HARD,
  SFX_HIT_FOLIAGE_SOFT,
  SFX_SPLASH,
  SFX_SPLASH_SMALL,
  SFX_HIT_WOOD,
  SFX_AMBIENT,  // samples 36 and 37 of AMBIENTS
  SFX_SPEECH,   // twenty slots, samples 38 to 57, filled for each phrase
  SFX_COUNT
};

enum : u32 {
  SFX_MANY = 0x01,     // may play on several voices at once
  SFX_RESTART = 0x04,  // a new start of a playing id restarts it on that voice
  SFX_EQUAL = 0x08,    // may take a voice of its own priority
  SFX_REFUSED = 0x40,  // never plays
  SFX_MAX_SEGMENTS = 20,
  SFX_SPEECH_FIRST_SAMPLE = 38,
};

// Volume groups, each with its bank: 0 effects (PHYSICAL), 1 ambient (AMBIENTS), 2 speech
// (COMMENTS).
enum : u32 { GROUP_EFFECTS = 0, GROUP_AMBIENT = 1, GROUP_SPEECH = 2, GROUP_COUNT = 3 };

struct EFFECT_INFO {
  u32 priority;
  u32 flags;
  u32 group;
  u32 samples[SFX_MAX_SEGMENTS];
  u32 count;  // segments in samples
};

// The row of an effect id; null outside 0..SFX_COUNT - 1.
const EFFECT_INFO* sound_effect(i32 sfx);
// The number of segments the speech effect plays (at most SFX_MAX_SEGMENTS).
void sound_set_speech_count(u32 count);
// Back to the table at process start.
void sound_effects_reset();
