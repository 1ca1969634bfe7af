// The player code (see playercode.h).
#include "game/playercode.h"

#include <algorithm>

// Packs a handicap, two round counts and a tick byte into a 48-bit value, shuffles its bits two at
// a time and writes the result as ten base-34 symbols. The value is cut into two halves of five
// digits, and nothing is kept between calls.
const u32 PLR_CODE_MULTIPLIER = 1103515245u, PLR_CODE_ADDEND = 12345u;
const u8 PLR_CODE_BYTE_ORDER[6] = {5, 2, 0, 4, 1, 3};
const char PLR_CODE_SYMBOLS[35] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";

namespace {
const u16 PLR_COUNT_LIMIT = 4095;
const i32 PLR_HANDICAP_BIAS = 384;
const u32 PLR_BASE = 34;
const u64 PLR_HALF = PLR_BASE * PLR_BASE * PLR_BASE * PLR_BASE * PLR_BASE;  // 34^5
const u16 PLR_HALF_DIGITS = 5;

u32 PlrCodeStep(u32 x) { return x * PLR_CODE_MULTIPLIER + PLR_CODE_ADDEND; }

// The six bytes read two bits at a time in the fixed byte order.
u64 PlrCodeScramble(u64 value) {
  u64 out = 0;
  u32 bit = 0;
  for (u32 group = 0; group < 4; ++group)
    for (u8 byte : PLR_CODE_BYTE_ORDER) {
      // Example: the first step takes byte 5, so bits 40-41 of the value, the lowest two of the
      // tick byte, land in bits 0-1. The 24 steps move each bit pair exactly once, so no
      // information is lost.
      out |= (value >> (8 * byte + 2 * group) & 3) << bit;
      bit += 2;
    }
  return out;
}

void PlrCodeDigits(u64 part, char* out) {
  for (u16 i = 0; i < PLR_HALF_DIGITS; ++i) {
    out[i] = PLR_CODE_SYMBOLS[part % PLR_BASE];
    part /= PLR_BASE;
  }
}
}  // namespace

void PlrMakePlayerCode(i16 handicap, u16 rounds_played, u16 resumed_rounds, u32 ticks,
                       char out[PLR_CODE_LENGTH + 1]) {
  // Handicaps from -384 to 639 fit the ten bits; others wrap. Handicap 0 gives 384 (0x180): 0x80
  // goes into the first word and 1 into the second.
  const u32 field = static_cast<u32>(handicap + PLR_HANDICAP_BIAS) & 0x3FF;
  const u32 first = std::min(rounds_played, PLR_COUNT_LIMIT) |
                    static_cast<u32>(std::min(resumed_rounds, PLR_COUNT_LIMIT)) << 12 |
                    (field & 0xFF) << 24;
  const u32 second = field >> 8;
  const u32 tick = ticks & 0xFF;
  const u32 check = (PlrCodeStep(PlrCodeStep(second) ^ tick) >> 16 & 0x1FF) & 0x3F;
  const u64 value = first | static_cast<u64>(second) << 32 | static_cast<u64>(check) << 34 |
                    static_cast<u64>(tick) << 40;
  const u64 scrambled = PlrCodeScramble(value);
  PlrCodeDigits(scrambled / PLR_HALF, out);
  PlrCodeDigits(scrambled % PLR_HALF, out + PLR_HALF_DIGITS);
  out[PLR_CODE_LENGTH] = 0;
}
