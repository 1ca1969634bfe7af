// The 4-bit adaptive delta code of every sampled sound: one code per 16-bit mono sample, eight
// codes to a 32-bit word (the first sample in bits 0-3). A code is a signed 4-bit number,
// -7..+7, whose delta is code x the current step; the code 8 adds nothing and resets the step
// index to 0.
#pragma once

#include "core/types.h"

enum : u32 {
  ADPCM_STEPS = 61,  // step indices 0..60; the step at 60 is 0
  ADPCM_MAX_INDEX = 60,
};

// The step of each index: (4 + i mod 4) x 2^(i div 4 - 2) rounded down, 1 .. 28672, then 0. The
// trajectory codec uses the first 60 entries.
extern const i16 adpcm_step_table[ADPCM_STEPS];
// The change of the step index by the magnitude of the code, 0..7.
extern const i16 adpcm_index_change[8];

// Decoder state: bits 24-31 the step index, bits 0-15 the last sample value. Sound data stores a
// starting state as a u16 sample value and a u16 step index.
inline u32 adpcm_state(u16 sample, u16 index) { return static_cast<u32>(index) << 24 | sample; }

// Fills the lookup table (61 x 256 entries: the new index in the top byte, the delta in the low
// 16 bits, the same for every high nibble of the byte).
void adpcm_build_table();
// The state after one code (the low nibble of code counts), as the decoder steps it.
u32 adpcm_next_state(u32 state, u32 code);
// Decodes words (at least one) little-endian 32-bit words into 8 x words samples and moves the
// source past them; the state after the last code. A starting index above 60 is taken as 60.
u32 adpcm_decode(const u32** source, i16* destination, u32 state, u32 words);
