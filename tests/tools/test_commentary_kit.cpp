// The data kit's commentary: its number words where the spoken numbers' rules place them, the
// length checks of what the records say, and the quick installation's scripts, indexes and
// banks, spoken as the quick mode says.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support.h"
#include "tools/kit/commentary/commentary.h"

namespace {
const char* const demo_sources[CMT_SECTIONS] = {"shotprep.txt", "intheair.txt", "bnceroll.txt",
                                                "passhole.txt", "result.txt",   "summary.txt"};

class CommentaryKitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CMC_INPUT input;
    std::string error;
    ASSERT_TRUE(DemoCommentarySources(&input, &error)) << error;
    ASSERT_TRUE(CmcCompile(input, &content_, &error)) << error;
  }
  static CMC_COMMENTARY content_;
};
CMC_COMMENTARY CommentaryKitTest::content_;

// The data tool's length checks over a small commentary whose samples have the lengths given
// (ms): each fault found, with the record or sample it names.
TEST_F(CommentaryKitTest, TheLengthChecksFindEachFault) {
  auto input = [](const std::string& section, u16 s) {
    CMC_INPUT in;
    for (u16 k = 0; k < CMT_SECTIONS; ++k) in.sections[k].name = demo_sources[k];
    in.sections[s].text = section;
    std::string table = "@2 The test.\n";
    for (int k = 1; k <= 4; ++k) table += "k" + std::to_string(k) + " Key.\n";
    for (i32 n = 1000; n <= 1002; ++n) table += "@" + std::to_string(n) + " Block.\n";
    for (CMC_SOURCE& t : in.tables) t = {"table", table};
    return in;
  };
  // k1 600 ms, k2 50 ms, k3 3000 ms, k4 1000 ms, the block 2000 ms.
  const std::map<i32, u32> ms = {{78, 600}, {79, 50}, {80, 3000}, {81, 1000},
                                 {1000, 2000}, {1001, 2000}, {1002, 2000}};
  std::map<i32, std::string> segments;
  for (const auto& [sample, length] : ms)
    segments[sample] = std::string(4 + static_cast<size_t>(length * CMT_BYTES_PER_MS), '\1');
  const DEMO_SPEECH_BANK bank = DemoAssembleSpeechBank(segments);
  const struct {
    const char* name;
    u16 section;
    std::string source, fault;
  } cases[] = {
      {"within the limits", 0, "record\n  say k1 k3\n", ""},
      {"a sample too short", 0, "record\n  say k1\nrecord\n  say k2\n",
       "shotprep.txt (ENG): sample 79 holds less than 100 ms of speech"},
      {"a phrase too long", 4, "record\n  say k3 k3\n",
       "result.txt (ENG) line 1: 6000 ms, more than 5900"},
      {"too long with its follow-on", 0,
       "record\n  follow 1\n  say k3\nrecord\n  followon 1\n  say k1\nrecord\n  followon 1\n"
       "  say k3\n",
       "shotprep.txt (ENG) line 1: 6000 ms, more than 5900"},
      {"a flight phrase too long", 2, "record\n  say k1 k4\n",
       "bnceroll.txt (ENG) line 1: 1600 ms, more than 1500"},
      {"a flight phrase just within", 3, "record\n  say k1 k1\n", ""},
      {"a ranged sum at its longest", 5, "record\n  say k4 @1000+strokes:0..2 k4\n", ""},
      {"a ranged sum too long", 5, "record\n  say k3 @1000+strokes:1..2 k4\n",
       "summary.txt (ENG) line 1: 6001 ms, more than 5900"},
      {"a sum without a range", 5, "record\n  say k4 @1000+strokes\n",
       "summary.txt (ENG) line 1: a sum without a range cannot be measured"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMC_COMMENTARY commentary;
    std::string error;
    ASSERT_TRUE(CmcCompile(input(c.source, c.section), &commentary, &error)) << error;
    error.clear();
    EXPECT_EQ(DemoCheckCommentary(commentary, 0, bank, nullptr, &error), c.fault.empty());
    EXPECT_EQ(error, c.fault);
  }
  // A sample left silent is not measured: only what is spoken counts.
  CMC_COMMENTARY commentary;
  std::string error;
  ASSERT_TRUE(CmcCompile(input("record\n  say k2\nrecord\n  say k3 k3\n", 0), &commentary, &error));
  const std::set<i32> spoken = {78};
  EXPECT_TRUE(DemoCheckCommentary(commentary, 0, bank, &spoken, &error)) << error;
}

// The installation's commentary in every language: each record's longest saying, the flight's
// under a second and a half, every reachable sample spoken, in the quick installation's banks
// of the languages it speaks whole.
TEST_F(CommentaryKitTest, TheInstalledCommentaryFitsItsLengths) {
  const std::string program = std::string(VERDANT_DEMO_DATA) + "/verdant/";
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    SCOPED_TRACE(demo_language_codes[k]);
    DEMO_SPEECH_BANK bank;
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSIDX" + demo_language_codes[k] + ".22A", &bank.index));
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSFX_" + demo_language_codes[k] + ".22A", &bank.bank));
    const std::set<i32> spoken = DemoQuickSpokenSamples(content_, k);
    std::string error;
    EXPECT_TRUE(DemoCheckCommentary(content_, k, bank, &spoken, &error)) << error;
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      EXPECT_GE(content_.languages[k].phrases[s].size(), 3u) << s;
      for (i32 sample : content_.languages[k].section_samples[s])
        EXPECT_TRUE(content_.languages[k].texts.count(sample)) << s << " " << sample;
    }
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
    const auto& texts = content_.languages[k].texts;
    ASSERT_TRUE(texts.count(CMT_TEST_SAMPLE));
    for (i32 s : numbers) EXPECT_TRUE(texts.count(s)) << s;
    for (const auto& key : content_.keys) EXPECT_FALSE(numbers.count(key.first)) << key.second;
  }
}

// The quick installation holds what the kit compiles and speaks: English whole, German but
// its feet and yards, elsewhere the test phrase and the first hole's announcements; every
// other sample one silent word.
TEST_F(CommentaryKitTest, TheQuickInstallationHoldsEveryLanguagesScriptsAndBank) {
  const std::string program = std::string(VERDANT_DEMO_DATA) + "/verdant/";
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string code = demo_language_codes[k];
    SCOPED_TRACE(code);
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      std::string name = std::string(CmtScriptStem(s)) + code, bytes;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      ASSERT_TRUE(DemoReadFile(program + "DATA/" + name, &bytes)) << name;
      EXPECT_EQ(bytes, content_.languages[k].scripts[s]) << name;
    }
    DEMO_SPEECH_BANK bank;
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSIDX" + code + ".22A", &bank.index));
    ASSERT_TRUE(DemoReadFile(program + "SFX/DSFX_" + code + ".22A", &bank.bank));
    ASSERT_EQ(bank.index.size(), CMT_INDEX_BYTES);
    const std::set<i32> spoken = DemoQuickSpokenSamples(content_, k);
    EXPECT_TRUE(spoken.count(CMT_TEST_SAMPLE));
    EXPECT_EQ(k == 0, spoken.size() == content_.languages[k].texts.size());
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
