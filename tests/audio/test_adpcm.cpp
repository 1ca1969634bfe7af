// The ADPCM decoder, code by code and word by word: steps, index changes, the wrap of the
// 16-bit sample, the code 8, the nibble order, a starting index above the table.
#include <gtest/gtest.h>

#include <vector>

#include "audio/adpcm.h"

namespace {
// Words of the codes (the first in bits 0-3), padded with codes of 0 to a whole word.
std::vector<u32> Words(const std::vector<u32>& codes) {
  std::vector<u32> words((codes.size() + 7) / 8, 0);
  for (size_t k = 0; k < codes.size(); ++k) words[k / 8] |= (codes[k] & 15) << (4 * (k % 8));
  return words;
}

struct DECODED {
  std::vector<i16> samples;
  u32 state;
};
DECODED Decode(const std::vector<u32>& words, u32 state) {
  DECODED out{std::vector<i16>(words.size() * 8), 0};
  const u32* source = words.data();
  out.state = adpcm_decode(&source, out.samples.data(), state, static_cast<u32>(words.size()));
  EXPECT_EQ(source, words.data() + words.size());
  return out;
}

class AdpcmTest : public ::testing::Test {
 protected:
  void SetUp() override { adpcm_build_table(); }
};

TEST(AdpcmStepTable, FollowsItsRuleAndEndsInZero) {
  // (4 + i mod 4) x 2^(i / 4 - 2) rounded down; the trajectory codec's values.
  const i16 first[] = {1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28};
  for (u32 i = 0; i < 20; ++i) EXPECT_EQ(adpcm_step_table[i], first[i]) << i;
  for (u32 i = 8; i < 60; ++i) EXPECT_EQ(adpcm_step_table[i], (4 + i % 4) << (i / 4 - 2)) << i;
  EXPECT_EQ(adpcm_step_table[59], 28672);
  EXPECT_EQ(adpcm_step_table[60], 0);
}

TEST_F(AdpcmTest, WordsDecodeAsTheCodesSay) {
  struct Case {
    const char* what;
    u32 state;
    std::vector<u32> codes;
    std::vector<i16> samples;  // the first ones decoded
    u32 end_state;  // after the whole word (the codes padded with zeros), carry bits aside
  };
  const Case cases[] = {
      {"the word 0 from state 0", 0, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"a 7 past full scale wraps",
       adpcm_state(32760, 12),
       {7},
       {-32720, -32720},
       adpcm_state(0x8030, 9)},
      {"a negative code past full scale wraps",
       adpcm_state(0x8000, 16),
       {9},
       {32656},
       adpcm_state(0x7F90, 13)},
      {"the first sample comes from bits 0-3", 0, {7, 0}, {7, 7}, adpcm_state(7, 0)},
      {"code 8 adds nothing and resets the index",
       adpcm_state(1000, 20),
       {8, 1},
       {1000, 1001},
       adpcm_state(1001, 0)},
      {"negative codes subtract", adpcm_state(100, 8), {15, 12}, {96, 84}, adpcm_state(84, 2)},
      {"at index 60 nothing is added",
       adpcm_state(5, 60),
       {7, 7, 3},
       {5, 5, 5},
       adpcm_state(5, 54)},
      {"a starting index of 200 decodes as 60",
       adpcm_state(5, 200),
       {7, 7, 3},
       {5, 5, 5},
       adpcm_state(5, 54)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DECODED d = Decode(Words(c.codes), c.state);
    for (size_t k = 0; k < c.samples.size(); ++k) EXPECT_EQ(d.samples[k], c.samples[k]) << k;
    EXPECT_EQ(d.state & 0xFF00FFFF, c.end_state);
  }
}

TEST_F(AdpcmTest, SevensClimbToIndexSixtyWhereTheStepIsZero) {
  // From state 0 each 7 adds 7 x the step and raises the index by 4: 0, 4, ..., 56, then 60.
  std::vector<u32> codes(16, 7);
  codes.push_back(0);
  DECODED d = Decode(Words(codes), 0);
  u32 state = 0;
  i16 previous = 0;
  for (u32 k = 0; k < 15; ++k) {
    EXPECT_EQ(state >> 24, 4 * k);
    state = adpcm_next_state(state, 7);
    EXPECT_EQ(static_cast<u16>(d.samples[k] - previous), static_cast<u16>(7u << k)) << k;
    EXPECT_EQ(static_cast<i16>(state & 0xFFFF), d.samples[k]);
    previous = d.samples[k];
  }
  EXPECT_EQ(state >> 24, 60u);
  EXPECT_EQ(d.samples[15], d.samples[14]);  // a further 7 adds nothing
  EXPECT_EQ(d.samples[16], d.samples[14]);  // nor the 0 that lowers the index to 59
  EXPECT_EQ(d.state >> 24, 52u);            // 59, then the padding zeros: 58 ... 52
}

TEST_F(AdpcmTest, TheHighNibbleOfTheLookupByteChangesNothing) {
  // A word's codes reach the table as bytes (w >> 4k) & 0xFF, so each code but the last comes
  // with the next one in its high nibble.
  for (u32 index : {0u, 13u, 40u, 60u})
    for (u32 code = 0; code < 16; ++code)
      for (u32 high = 0; high < 16; ++high)
        ASSERT_EQ(adpcm_next_state(adpcm_state(300, static_cast<u16>(index)), high << 4 | code),
                  adpcm_next_state(adpcm_state(300, static_cast<u16>(index)), code));
  const DECODED mixed = Decode({0x12345671}, adpcm_state(0, 30));
  const DECODED alone = Decode({0x00000001}, adpcm_state(0, 30));
  EXPECT_EQ(mixed.samples[0], alone.samples[0]);
}

TEST_F(AdpcmTest, DecodingWordByWordContinuesTheState) {
  const std::vector<u32> words = {0x7654321F, 0x9ABCDEF0, 0x13572468, 0xFFFF7777};
  const DECODED whole = Decode(words, adpcm_state(0xFF00, 10));
  u32 state = adpcm_state(0xFF00, 10);
  std::vector<i16> pieces;
  for (u32 w : words) {
    DECODED d = Decode({w}, state);
    pieces.insert(pieces.end(), d.samples.begin(), d.samples.end());
    state = d.state;
  }
  EXPECT_EQ(pieces, whole.samples);
  EXPECT_EQ(state, whole.state);
}
}  // namespace
