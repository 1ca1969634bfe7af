// The commentary's speech bank: the files chosen by the output rate, the checks of the index at
// the open, the two sample blocks and a phrase's time, the limit of twenty samples, the test
// phrase, and a phrase heard as long as its bytes say.
#include <cstdlib>
#include <filesystem>

#include "commentary_fixture.h"
#include "platform/clock.h"

namespace commentary_test {
namespace {
// A silent segment of exactly this many bytes.
std::string Bytes(u32 n) { return std::string(n, '\0'); }

// A record of section 0 saying these samples.
std::string Saying(const std::vector<i32>& samples, const std::string& flags = "") {
  return Record(flags, Section(0), samples);
}

TEST_F(CommentaryTest, TheOutputRateChoosesTheFiles) {
  const struct {
    u32 rate;
    const char* extension;
  } cases[] = {{11025, ".11A"}, {22050, ".22A"}, {44100, ".44A"}, {16000, ".11A"}, {48000, ".11A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    CmtShutdown();
    for (const char* e : {".11A", ".22A", ".44A"}) {
      std::filesystem::remove(root_ + "/SFX/DSIDXENG" + e);
      std::filesystem::remove(root_ + "/SFX/DSFX_ENG" + e);
    }
    EXPECT_STREQ(CmtSpeechBankExtension(c.rate), c.extension);
    SndSetOutputFormat(c.rate, 6);
    EXPECT_EQ(SndGetOutputRate(), c.rate);
    EXPECT_EQ(Begin({}, c.extension), 1);
  }
}

// At the open the index must hold 1332 offsets that never decrease, the last within the bank,
// and block 1 must be had; else the commentary does not start, and nothing stays allocated.
TEST_F(CommentaryTest, AnIndexThatCannotBeTrustedOrNoBlockOneFailsTheOpen) {
  const DEMO_SPEECH_BANK good = DemoAssembleSpeechBank({{KeySample(1), Tone(1)}});
  auto offset = [](std::string* index, u32 i, u32 value) {
    for (int b = 0; b < 4; ++b) (*index)[2 + 4 * i + b] = static_cast<char>(value >> (8 * b));
  };
  std::string decreasing = good.index, past = good.index;
  offset(&decreasing, 500, 100);
  offset(&past, CMT_INDEX_OFFSETS - 1, static_cast<u32>(good.bank.size()) + 1);
  const struct {
    const char* name;
    std::string index;
    bool refuse_block;
  } cases[] = {{"sound", good.index, false},
               {"a short index", good.index.substr(0, CMT_INDEX_BYTES - 1), false},
               {"a decreasing offset", decreasing, false},
               {"an offset past the bank", past, false},
               {"no block 1", good.index, true}};
  static bool refusing;
  static const MEM_HEAP refusing_heap = {
      [](size_t size) {
        return refusing && size == CMT_BLOCK_BYTES + 4 ? nullptr : std::malloc(size);
      },
      [](void* block, size_t size) { return std::realloc(block, size); },
      [](void* block) { std::free(block); }};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    for (u16 s = 0; s < CMT_SECTIONS; ++s)
      WriteFile(std::string("DATA/") + CmtScriptStem(s) + "ENG", "<ER>");
    WriteFile("SFX/DSIDXENG.22A", c.index);
    WriteFile("SFX/DSFX_ENG.22A", good.bank);
    refusing = c.refuse_block;
    MemSetHeap(&refusing_heap);
    testing::internal::CaptureStdout();
    const u16 started = CmtStartup(0, "ENG");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    MemSetHeap(nullptr);
    EXPECT_EQ(started, c.refuse_block || c.index != good.index ? 0 : 1);
    EXPECT_EQ(CmtIsActive(), started);
    if (!started) {
      for (u8 id : {MID_CMNTRULE, MID_CMNTDSFX1, MID_CMNTDSFX2, MID_FILELOAD})
        EXPECT_EQ(MemCountBlocks(id), 0) << int{id};
    }
  }
  // Without the bank the open fails too; the index alone does not start it.
  CmtShutdown();
  std::filesystem::remove(root_ + "/SFX/DSFX_ENG.22A");
  EXPECT_EQ(CmtStartup(0, "ENG"), 0);
}

// Block 1 takes a phrase up to 65530 bytes; from the sample that passes it, block 2 takes the
// rest, exactly. A phrase of 22050 bytes plays for 2000 ms.
TEST_F(CommentaryTest, ThePhraseFillsBlockOneAndBlockTwoTakesTheRest) {
  const struct {
    const char* name;
    std::vector<u32> bytes;
    u32 block2, ms;
  } cases[] = {{"40000 and 30000", {40000, 30000}, 30000, 6349},
               {"exactly 65530", {40000, 25530}, 0, 5943},
               {"one past", {40000, 25531}, 25531, 5944},
               {"22050", {22050}, 0, 2000},
               {"one longer than block 1", {70000}, 70000, 6349}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    std::map<i32, std::string> segments;
    std::vector<i32> samples;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      segments[static_cast<i32>(500 + i)] = Bytes(c.bytes[i]);
      samples.push_back(static_cast<i32>(500 + i));
    }
    scripts_[0] = Saying(samples) + "<ER>";
    ASSERT_EQ(Begin(segments), 1);
    PltClockAdvance(1000);
    EXPECT_EQ(CmtSpeakSection(0, CMT_NO_LIMIT_MS), c.ms);
    EXPECT_EQ(CmtBlock2Bytes(), c.block2);
    EXPECT_EQ(MemCountBlocks(MID_CMNTDSFX2), c.block2 ? 1 : 0);
    u32 total = 0;
    for (u32 b : c.bytes) total += b;
    EXPECT_EQ(Last().bytes, total);
  }
}

// A phrase longer than the time it is given is not said; the next shorter candidate is.
TEST_F(CommentaryTest, APhraseMustFitTheLongestTime) {
  scripts_[0] =
      Record("", "[" + Const(300) + "]", {500}) + Record("", "[" + Const(20) + "]", {501}) + "<ER>";
  ASSERT_EQ(Begin({{500, Bytes(22050)}, {501, Bytes(11025)}}), 1);
  PltClockAdvance(1000);
  EXPECT_EQ(CmtSpeakSection(0, 1000), 0u);     // 11025 bytes are not below 1000 ms of bytes
  EXPECT_EQ(CmtSpeakSection(0, 1999), 1000u);  // 22050 bytes need 2000 ms
  EXPECT_EQ(Last().records[0], 1);
  // Times whose bytes pass 32 bits set no limit.
  for (u32 longest : {389569913u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(longest);
    CmtShutdown();
    scripts_[0] = Record("", "[" + Const(300) + "]", {500}) + "<ER>";
    ASSERT_EQ(Begin({{500, Bytes(50000)}}), 1);
    PltClockAdvance(1000);
    EXPECT_EQ(CmtSpeakSection(0, longest), 4535u);
  }
}

// Twenty samples with the follow-on and the spoken numbers; past them nothing is said and
// nothing is written past the list.
TEST_F(CommentaryTest, APhraseOfMoreThanTwentySamplesIsNotSaid) {
  const std::vector<i32> twenty(20, KeySample(1)), twenty_one(21, KeySample(1));
  std::vector<i32> eighteen_and_a_number(18, KeySample(1));
  eighteen_and_a_number.insert(eighteen_and_a_number.end(), {-10 - 10000, 124});  // 3 samples
  const std::string follow(std::string("FF\x01\x00", 4)), answer(std::string("FS\x01\x00", 4));
  const struct {
    const char* name;
    std::string script;
    size_t said;  // samples, 0 for nothing
  } cases[] = {
      {"20", Saying(twenty), 20},
      {"21", Saying(twenty_one), 0},
      {"18 and a number of 3", Saying(eighteen_and_a_number), 0},
      {"15 and a follow-on of 5",
       Saying(std::vector<i32>(15, KeySample(1)), follow) +
           Saying(std::vector<i32>(5, KeySample(2)), answer),
       20},
      {"15 and a follow-on of 6",
       Saying(std::vector<i32>(15, KeySample(1)), follow) +
           Saying(std::vector<i32>(6, KeySample(2)), answer),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CmtShutdown();
    scripts_[0] = c.script + "<ER>";
    ASSERT_EQ(Begin(), 1);
    SetSlot(124, 125);  // 125 in style A: 53, 30, 42
    const u32 said = CmtTrace()->phrase_count;
    Ask(0);
    ASSERT_EQ(CmtTrace()->phrase_count - said, c.said ? 1u : 0u);
    if (c.said) {
      EXPECT_EQ(Last().samples.size(), c.said);
    }
    EXPECT_EQ(CmtGetPenalty(0, 0), c.said ? 10000 : 0) << "committed only when said";
  }
  // The list itself keeps to twenty.
  MEMHANDLE a = CmtNewSampleList(), b = CmtNewSampleList();
  SPEECH_SEGMENT* to = CmtSampleListEntries(a);
  SPEECH_SEGMENT* from = CmtSampleListEntries(b);
  for (int i = 0; i < 20; ++i) to[i] = {KeySample(1), nullptr};
  to[20] = {0, nullptr};
  from[0] = {KeySample(2), nullptr};
  from[1] = {0, nullptr};
  EXPECT_EQ(CmtAppendSampleList(a, b), 0);
  EXPECT_EQ(to[20].count, 0);
  to[19] = {0, nullptr};
  EXPECT_EQ(CmtAppendSampleList(a, b), 1);
  EXPECT_EQ(to[19].count, KeySample(2));
  EXPECT_EQ(to[20].count, 0);
  CmtFreeSampleList(&a);
  CmtFreeSampleList(&b);
}

// A sample that cannot be read leaves the phrase unsaid and uncommitted.
TEST_F(CommentaryTest, ABankThatCannotBeReadSaysNothing) {
  scripts_[0] = Saying({KeySample(1)}) + "<ER>";
  ASSERT_EQ(Begin(), 1);
  std::filesystem::remove(root_ + "/SFX/DSFX_ENG.22A");
  EXPECT_EQ(Ask(0), -1);
  EXPECT_EQ(CmtGetPenalty(0, 0), 0);
  EXPECT_EQ(Slot(CMT_VAR_SECTION), 0) << "chosen all the same";
}

// The test phrase plays sample 2 only once the commentary runs; it is heard from its start to
// the end its bytes give.
TEST_F(CommentaryTest, TheTestPhraseIsHeardOnlyOnceTheCommentaryRuns) {
  const std::string test = Segment(Cosine(4410, 500, 8000));  // 200 ms
  CmtPlayTestPhrase();
  Run(400);
  EXPECT_EQ(sound_test::Heard().end, 0u);
  EXPECT_EQ(CmtTrace()->phrase_count, 0u);
  ASSERT_EQ(Begin({{CMT_TEST_SAMPLE, test}}), 1);
  SndPoll();
  const size_t start = sound_test::CapturedFrames();
  CmtPlayTestPhrase();
  Run(400);
  ASSERT_EQ(CmtTrace()->phrase_count, 1u);
  EXPECT_EQ(Last().section, CMT_TRACE_TEST_PHRASE);
  EXPECT_EQ(Last().bytes, test.size());
  const sound_test::RUN heard = sound_test::Heard();
  const f64 per_ms = PltAudioDeviceRate() / 1000.0;
  EXPECT_LE((heard.first - start) / per_ms, 30.0);
  EXPECT_NEAR((heard.end - start) / per_ms, Last().ms, 30.0);
}
}  // namespace
}  // namespace commentary_test
