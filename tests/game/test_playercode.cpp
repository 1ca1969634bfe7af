// Player codes: the fields packed and limited, every code ten of the 34 symbols, a decoder of the
// written-down layout that gives every field back, and the tick count's part in the code.
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/playercode.h"

namespace {
// What a code holds, read back through the inverse of the split and the permutation.
struct DECODED {
  // handicap_field is the raw 10-bit value, the handicap in tenths plus 384 modulo 1024, so 12.5
  // is held as 125 + 384 = 509.
  u32 handicap_field, rounds, resumed, check, tick;
};

// Undoes the code in reverse order: symbols to a number, number to bit pairs, bit pairs to fields.
// On a false return out is left untouched.
bool Decode(const char* code, DECODED* out) {
  u64 parts[2] = {0, 0};
  for (int half = 0; half < 2; ++half)
    for (int i = 4; i >= 0; --i) {
      // Each half is a base-34 number with its first symbol the least significant, hence the loop
      // from 4 down to 0.
      const char* at = std::strchr(PLR_CODE_SYMBOLS, code[half * 5 + i]);
      // strchr also finds the terminating zero of the symbol list, so a zero character in the code
      // needs its own test.
      if (!code[half * 5 + i] || !at) return false;
      parts[half] = parts[half] * 34 + static_cast<u64>(at - PLR_CODE_SYMBOLS);
    }
  const u64 half = 34ull * 34 * 34 * 34 * 34;
  if (parts[1] >= half) return false;
  // The first five symbols are the high part. Ten symbols give 34^10 values, about 2.06e15, which
  // is room for the 48-bit value of about 2.8e14.
  const u64 scrambled = parts[0] * half + parts[1];
  u64 value = 0;
  u32 bit = 0;
  for (u32 group = 0; group < 4; ++group)
    for (u8 byte : PLR_CODE_BYTE_ORDER) {
      // The pairs come out lowest first: group 0 fills bits 0 and 1 of the six bytes in permuted
      // order, group 1 bits 2 and 3, up to bits 6 and 7.
      value |= (scrambled >> bit & 3) << (8 * byte + 2 * group);
      bit += 2;
    }
  out->rounds = value & 0xFFF;
  out->resumed = value >> 12 & 0xFFF;
  // The handicap field crosses a byte boundary: 509 is 0x1FD, so 0xFD lies in bits 24 to 31 and 1
  // in bits 32 and 33.
  out->handicap_field = static_cast<u32>((value >> 24 & 0xFF) | (value >> 32 & 3) << 8);
  out->check = value >> 34 & 0x3F;
  out->tick = value >> 40 & 0xFF;
  return true;
}

std::string Code(i16 handicap, u16 rounds, u16 resumed, u32 ticks) {
  char out[PLR_CODE_LENGTH + 2];
  // The fill makes the last byte a guard and leaves no stray zero that could pass for the
  // terminator.
  std::memset(out, 0x7F, sizeof out);
  PlrMakePlayerCode(handicap, rounds, resumed, ticks, out);
  EXPECT_EQ(out[PLR_CODE_LENGTH + 1], 0x7F) << "written past the code's 11 bytes";
  return std::string(out, strnlen(out, sizeof out));
}

// Ten characters, each a symbol.
void ExpectWellFormed(const std::string& code) {
  ASSERT_EQ(code.size(), 10u) << code;
  for (char c : code) EXPECT_NE(std::strchr(PLR_CODE_SYMBOLS, c), nullptr) << code;
}

TEST(PlayerCodeTest, TheSymbolsAreTheDigitsAndTwentyFourDistinctCapitals) {
  const std::string symbols = PLR_CODE_SYMBOLS;
  ASSERT_EQ(symbols.size(), 34u);
  EXPECT_EQ(std::set<char>(symbols.begin(), symbols.end()).size(), 34u);
  for (char c : symbols) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
  // The permutation reads each byte of the value once.
  EXPECT_EQ(std::set<u8>(PLR_CODE_BYTE_ORDER, PLR_CODE_BYTE_ORDER + 6).size(), 6u);
  // Six distinct values below 6 are exactly 0 to 5, so no byte of the value is lost or written
  // twice.
  for (u8 b : PLR_CODE_BYTE_ORDER) EXPECT_LT(b, 6);
}

TEST(PlayerCodeTest, EachCodeGivesItsFieldsBack) {
  const struct {
    const char* what;
    i16 handicap;
    u16 rounds, resumed;
    u32 ticks;
    u32 field, rounds_coded, resumed_coded;
  } cases[] = {
      {"every input 0", 0, 0, 0, 0, 384, 0, 0},
      {"a handicap of -38.4 packs 0", -384, 12, 3, 0x1234, 0, 12, 3},
      {"a handicap of 12.5", 125, 40, 2, 99, 509, 40, 2},
      {"a plus handicap of 4.0", -40, 7, 7, 1, 344, 7, 7},
      {"the top of the 10-bit field", 1023 - 384, 1, 1, 0, 1023, 1, 1},
      {"a handicap beyond 10 bits loses its high bits", 1024 - 384 + 5, 1, 1, 0, 5, 1, 1},
      {"the most negative handicap", -32768, 0, 0, 0, (65536u - 32768u + 384u) & 1023u, 0, 0},
      {"5000 rounds played are 4095", 36, 5000, 4000, 0, 420, 4095, 4000},
      {"resumed rounds limited too", 36, 4095, 65535, 0, 420, 4095, 4095},
      {"every field at its maximum, tick byte 0xFF", 1023 - 384, 4095, 4095, 0xFF, 1023, 4095,
       4095},
      {"only the tick count's low byte is coded", 0, 0, 0, 0xFFFFFF00u | 0x5A, 384, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string code = Code(c.handicap, c.rounds, c.resumed, c.ticks);
    ExpectWellFormed(code);
    DECODED d{};
    ASSERT_TRUE(Decode(code.c_str(), &d)) << c.what;
    EXPECT_EQ(d.handicap_field, c.field) << c.what;
    EXPECT_EQ(d.rounds, c.rounds_coded) << c.what;
    EXPECT_EQ(d.resumed, c.resumed_coded) << c.what;
    EXPECT_EQ(d.tick, c.ticks & 0xFF) << c.what;
    // A second call with equal inputs shows that nothing carries over between calls.
    EXPECT_EQ(Code(c.handicap, c.rounds, c.resumed, c.ticks), code) << c.what << ": the same";
  }
}

// The check value as written down beside the code: two steps of the generator with the tick
// byte between them, the 9 bits from bit 16, its low 6 kept.
TEST(PlayerCodeTest, TheCheckValueComesFromTheHandicapsTopBitsAndTheTickByte) {
  for (u32 top = 0; top < 4; ++top)
    for (u32 tick = 0; tick < 256; tick += 17) {
      // The u32 arithmetic must wrap modulo 2^32. With top and tick both 0, x goes 12345,
      // 3554416254; shifted right by 16 that is 54236, whose low 6 bits are 28.
      u32 x = top * 1103515245u + 12345u;
      x = (x ^ tick) * 1103515245u + 12345u;
      const u32 expected = (x >> 16 & 0x1FF) & 0x3F;
      // Chosen so that the packed field is top * 256 + 77: for top 2 the handicap is 205 and the
      // field 589.
      const i16 handicap = static_cast<i16>((top << 8) + 77 - 384);
      DECODED d{};
      ASSERT_TRUE(Decode(Code(handicap, 9, 9, tick).c_str(), &d));
      EXPECT_EQ(d.check, expected) << top << " " << tick;
    }
}

TEST(PlayerCodeTest, RandomInputsGiveWellFormedCodesThatDecode) {
  std::mt19937 random(67);
  std::uniform_int_distribution<int> word(0, 65535), count(0, 6000);
  std::map<std::string, std::string> fields_of;  // a code and the coded fields it came from
  for (int i = 0; i < 4000; ++i) {
    const i16 handicap = static_cast<i16>(word(random) - 32768);
    // Every eighth round draws from the full 16-bit range, the others from 0 to 6000, so counts
    // fall on both sides of the 4095 limit.
    const u16 rounds = static_cast<u16>(i % 8 ? count(random) : word(random));
    const u16 resumed = static_cast<u16>(i % 8 ? count(random) : word(random));
    const u32 ticks = static_cast<u32>(word(random)) << 16 | static_cast<u32>(word(random));
    const std::string code = Code(handicap, rounds, resumed, ticks);
    ExpectWellFormed(code);
    DECODED d{};
    ASSERT_TRUE(Decode(code.c_str(), &d)) << code;
    // A negative sum wraps as the 10-bit field does: -400 gives -16, which is 1008.
    EXPECT_EQ(d.handicap_field, static_cast<u32>(handicap + 384) & 1023u) << code;
    EXPECT_EQ(d.rounds, rounds < 4095 ? rounds : 4095u) << code;
    EXPECT_EQ(d.resumed, resumed < 4095 ? resumed : 4095u) << code;
    EXPECT_EQ(d.tick, ticks & 0xFF) << code;
    const std::string fields = std::to_string(d.handicap_field) + " " + std::to_string(d.rounds) +
                               " " + std::to_string(d.resumed) + " " + std::to_string(d.tick);
    // emplace keeps the first entry for a repeated code, so a repeat passes only if its coded
    // fields are equal too.
    EXPECT_EQ(fields_of.emplace(code, fields).first->second, fields) << "two players, one code";
  }
}

TEST(PlayerCodeTest, TwoOpeningsOfTheHallOfFameGiveTwoCodes) {
  const struct {
    u32 first, second;
    bool same;
  } cases[] = {
      {1000, 1001, false},
      {0x00010020, 0x00010021, false},
      {0x12345678, 0x87654378, true},  // the same low byte
  };
  // Only the low bytes count: 1000 and 1001 end in 0xE8 and 0xE9, while the last pair both end in
  // 0x78.
  for (const auto& c : cases)
    EXPECT_EQ(Code(180, 25, 4, c.first) == Code(180, 25, 4, c.second), c.same)
        << c.first << " " << c.second;
}
}  // namespace
