#include "audio/adpcm.h"

const i16 adpcm_step_table[ADPCM_STEPS] = {
    1,    1,     1,     1,     2,     2,     3,     3,     4,    5,    6,    7,    8,
    10,   12,    14,    16,    20,    24,    28,    32,    40,   48,   56,   64,   80,
    96,   112,   128,   160,   192,   224,   256,   320,   384,  448,  512,  640,  768,
    896,  1024,  1280,  1536,  1792,  2048,  2560,  3072,  3584, 4096, 5120, 6144, 7168,
    8192, 10240, 12288, 14336, 16384, 20480, 24576, 28672, 0};

const i16 adpcm_index_change[8] = {-1, -1, -1, -1, 1, 2, 3, 4};

namespace {
u32 adpcm_table[ADPCM_STEPS][256];

// One code: the old sample plus the delta modulo 65536, the new index in the top byte.
inline u32 AdpcmStep(u32 state, u32 byte) {
  return (state & 0xFFFF) + adpcm_table[state >> 24][byte & 0xFF];
}

// A starting state whose index is above the table starts at index 60; the indices the table
// yields never are.
u32 AdpcmStart(u32 state) {
  return (state >> 24) > ADPCM_MAX_INDEX ? (state & 0xFFFF) | ADPCM_MAX_INDEX << 24 : state;
}
}  // namespace

void adpcm_build_table() {
  for (i32 index = 0; index < static_cast<i32>(ADPCM_STEPS); ++index)
    for (i32 code = -7; code <= 7; ++code) {
      const i32 top = ADPCM_MAX_INDEX;
      i32 next = index + adpcm_index_change[code < 0 ? -code : code];
      next = next < 0 ? 0 : next > top ? top : next;
      const u32 delta = static_cast<u32>(code * adpcm_step_table[index]) & 0xFFFF;
      for (u32 high = 0; high < 16; ++high)
        adpcm_table[index][high << 4 | (code & 15)] = static_cast<u32>(next) << 24 | delta;
    }
  // The code 8 adds nothing and goes back to index 0.
  for (u32 index = 0; index < ADPCM_STEPS; ++index)
    for (u32 high = 0; high < 16; ++high) adpcm_table[index][high << 4 | 8] = 0;
}

u32 adpcm_next_state(u32 state, u32 code) { return AdpcmStep(AdpcmStart(state), code & 15); }

u32 adpcm_decode(const u32** source, i16* destination, u32 state, u32 words) {
  state = AdpcmStart(state);
  const u8* in = reinterpret_cast<const u8*>(*source);
  for (u32 n = 0; n < words; ++n, in += 4, destination += 8) {
    const u32 w = static_cast<u32>(in[0]) | static_cast<u32>(in[1]) << 8 |
                  static_cast<u32>(in[2]) << 16 | static_cast<u32>(in[3]) << 24;
    // The first sample from bits 0-3, the last from bits 28-31.
#pragma GCC unroll 8
    for (u32 k = 0; k < 8; ++k) {
      state = AdpcmStep(state, w >> (4 * k));
      destination[k] = static_cast<i16>(state & 0xFFFF);
    }
  }
  *source += words;
  return state;
}
