#include "audio/adpcm.h"

const i16 adpcm_step_table[ADPCM_STEPS] = {
    1,    1,    1,    1,    2,    2,    3,    3,     4,     5,     6,     7,     8,     10,    12,
    14,   16,   20,   24,   28,   32,   40,   48,    56,    64,    80,    96,    112,   128,   160,
    192,  224,  256,  320,  384,  448,  512,  640,   768,   896,   1024,  1280,  1536,  1792,  2048,
    2560, 3072, 3584, 4096, 5120, 6144, 7168, 8192,  10240, 12288, 14336, 16384, 20480, 24576, 28672,
    0};

const i16 adpcm_index_change[8] = {-1, -1, -1, -1, 1, 2, 3, 4};

namespace {
u32 adpcm_table[ADPCM_STEPS][256];

// One code: the old sample plus the delta modulo 65536, the new index in the top byte.
inline u32 AdpcmStep(u32 state, u32 byte) {
  return (state & 0xFFFF) + adpcm_table[state >> 24][byte & 0xFF];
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

u32 adpcm_next_state(u32 state, u32 code) {
  if ((state >> 24) > ADPCM_MAX_INDEX) state = (state & 0xFFFF) | ADPCM_MAX_INDEX << 24;
  return AdpcmStep(state, code & 15);
}

u32 adpcm_decode(const u32** source, i16* destination, u32 state, u32 words) {
  if ((state >> 24) > ADPCM_MAX_INDEX) state = (state & 0xFFFF) | ADPCM_MAX_INDEX << 24;
  const u8* in = reinterpret_cast<const u8*>(*source);
  for (u32 n = 0; n < words; ++n, in += 4, destination += 8) {
    const u32 w = static_cast<u32>(in[0]) | static_cast<u32>(in[1]) << 8 |
                  static_cast<u32>(in[2]) << 16 | static_cast<u32>(in[3]) << 24;
    state = AdpcmStep(state, w);
    destination[0] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 4);
    destination[1] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 8);
    destination[2] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 12);
    destination[3] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 16);
    destination[4] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 20);
    destination[5] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 24);
    destination[6] = static_cast<i16>(state & 0xFFFF);
    state = AdpcmStep(state, w >> 28);
    destination[7] = static_cast<i16>(state & 0xFFFF);
  }
  *source += words;
  return state;
}
