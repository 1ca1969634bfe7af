// The data kit's commentary: the first commentary in five languages (its number words where
// the spoken numbers' rules place them, its phrases any ask can say), and the quick
// installation's scripts, indexes and banks, spoken as the quick mode says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support.h"
#include "tools/kit/commentary/commentary.h"

namespace {
class CommentaryKitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CMC_INPUT input;
    std::string error;
    ASSERT_TRUE(DemoFirstCommentary(&input, &error)) << error;
    ASSERT_TRUE(CmcCompile(input, &first_, &error)) << error;
  }
  static CMC_COMMENTARY first_;
};
CMC_COMMENTARY CommentaryKitTest::first_;

// The records of a script: whether each has the default rest and a condition that reads no
// variable but the section.
struct SIMPLE {
  u32 records, simple;
};
SIMPLE Simple(const std::string& script) {
  SIMPLE out{0, 0};
  for (size_t at = script.find("<RS>"); at != std::string::npos; at = script.find("<RS>", at + 4)) {
    const size_t end = std::min(script.find("<RS>", at + 4), script.find("<ER>", at));
    const std::string record = script.substr(at + 4, end - at - 4);
    const size_t line = record.find('\n');
    bool only_section = record.compare(0, 2, "FS") != 0;
    for (size_t i = 0; i < line; ++i) {
      const char c = record[i];
      if (c == '#' || c == '~') i += 2;
      if (c == '@') only_section = false;
      if (c == 'V') {
        only_section &= record.compare(i + 1, 2, std::string("\0\x79", 2)) == 0;
        i += 2;
      }
    }
    // No 'H' after the words (the words of these records hold no 'H').
    const bool default_rest = record.find('H', line) == std::string::npos;
    ++out.records;
    out.simple += only_section && default_rest;
  }
  return out;
}

TEST_F(CommentaryKitTest, EverySectionHasThreePhrasesAnyAskCanSay) {
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k)
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      SCOPED_TRACE(std::string(CmtScriptStem(s)) + demo_language_codes[k]);
      EXPECT_GE(Simple(first_.languages[k].scripts[s]).simple, 3u);
    }
}

// The test phrase is sample 2; every sample a number of each style can say has its word, and
// no phrase is given a number word's sample.
TEST_F(CommentaryKitTest, TheNumberWordsStandWhereTheRulesPlaceThem) {
  std::set<i32> numbers;
  for (i32 code : {10000, 10100, 10200, 10300}) {
    const std::set<i32> style = CmcSpokenSamples(code);
    numbers.insert(style.begin(), style.end());
  }
  const struct {
    i32 first, last;
  } ranges[] = {{3, 77}, {114, 151}, {749, 795}, {846, 851}, {782, 787}, {797, 845}};
  for (i32 s : numbers) {
    bool placed = false;
    for (const auto& r : ranges) placed |= s >= r.first && s <= r.last;
    EXPECT_TRUE(placed) << s;
  }
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    SCOPED_TRACE(demo_language_codes[k]);
    const auto& texts = first_.languages[k].texts;
    ASSERT_TRUE(texts.count(CMT_TEST_SAMPLE));
    for (i32 s : numbers) EXPECT_TRUE(texts.count(s)) << s;
    for (const auto& key : first_.keys) EXPECT_FALSE(numbers.count(key.first)) << key.second;
  }
}

// The quick installation holds what the kit compiles and speaks: English whole, elsewhere the
// test phrase and the phrases before the shot; every other sample one silent word.
TEST_F(CommentaryKitTest, TheQuickInstallationHoldsEveryLanguagesScriptsAndBank) {
  const std::string program = std::string(VERDANT_DEMO_DATA) + "/verdant/";
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string code = demo_language_codes[k];
    SCOPED_TRACE(code);
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      std::string name = std::string(CmtScriptStem(s)) + code, bytes;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_TRUE(DemoReadFile(program + "DATA/" + name, &bytes)) << name;
      EXPECT_EQ(bytes, first_.languages[k].scripts[s]) << name;
    }
    DEMO_SPEECH_BANK bank;
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSIDX" + code + ".22A", &bank.index));
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSFX_" + code + ".22A", &bank.bank));
    ASSERT_EQ(bank.index.size(), CMT_INDEX_BYTES);
    const std::set<i32> spoken = DemoQuickSpokenSamples(first_, k);
    EXPECT_TRUE(spoken.count(CMT_TEST_SAMPLE));
    EXPECT_EQ(k == 0, spoken.size() == first_.languages[k].texts.size());
    u32 words = 0;
    for (i32 s = 1; s <= static_cast<i32>(CMT_SAMPLES); ++s) {
      const std::string segment = DemoBankSample(bank, s);
      if (!spoken.count(s)) {
        EXPECT_EQ(segment, std::string(DEMO_SILENT_WORD_BYTES, '\0')) << s;
        continue;
      }
      ++words;
      // At least a tenth of a second of speech.
      EXPECT_GE(segment.size(), 4 + 2205u / 2) << s;
    }
    EXPECT_EQ(words, spoken.size());
  }
}
}  // namespace
