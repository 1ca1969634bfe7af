// The commentary of the quick demo installation, heard on the virtual device in each language:
// the start loads its scripts and bank, the test phrase and the announcement at the first tee
// play from their start to the end their bytes give; without a bank the start fails quietly,
// without a script it ends with the file layer's text naming it.
#include <filesystem>

#include "commentary_fixture.h"
#include "platform/clock.h"

namespace commentary_test {
namespace {
class InstalledCommentaryTest : public CommentaryTest {
 protected:
  // The installation's commentary of a language in drive C:.
  void CopyCommentary(const std::string& code) {
    const std::string from = std::string(VERDANT_DEMO_DATA) + "/verdant/";
    std::vector<std::string> files = {"SFX/DSIDX" + code + ".22A", "SFX/DSFX_" + code + ".22A"};
    for (u16 s = 0; s < CMT_SECTIONS; ++s) {
      std::string name = std::string(CmtScriptStem(s)) + code;
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      files.push_back("DATA/" + name);
    }
    for (const std::string& f : files) {
      std::string bytes;
      ASSERT_TRUE(DemoReadFile(from + f, &bytes)) << from + f;
      WriteFile(f, bytes);
    }
  }
  // The capture's frame now.
  static size_t Now() {
    SndPoll();
    return sound_test::CapturedFrames();
  }
  // Plays on for a while after the last phrase, started at frame start: how long after its
  // start the capture was first and last heard (ms), and how long it plays by its bytes.
  struct HEARD {
    f64 first_ms, end_ms, length_ms;
  };
  HEARD Listen(size_t start) {
    Run(Last().ms + 500);
    const std::vector<i16>& c = PltAudioCaptured();
    size_t first = 0, end = 0;
    for (size_t f = start; 2 * f + 1 < c.size(); ++f)
      if (c[2 * f] != 0 || c[2 * f + 1] != 0) {
        if (end == 0) first = f;
        end = f + 1;
      }
    const f64 per_ms = PltAudioDeviceRate() / 1000.0;
    return {(static_cast<f64>(first) - start) / per_ms, (static_cast<f64>(end) - start) / per_ms,
            Last().bytes / CMT_BYTES_PER_MS};
  }
};

TEST_F(InstalledCommentaryTest, EachLanguageSpeaksItsTestPhraseAndAPhraseBeforeTheShot) {
  for (u32 k = 0; k < DEMO_LANGUAGES; ++k) {
    const std::string code = demo_language_codes[k];
    SCOPED_TRACE(code);
    CmtShutdown();
    ASSERT_NO_FATAL_FAILURE(CopyCommentary(code));
    ASSERT_EQ(CmtStartup(0, code.c_str()), 1);
    CmtSetPlayerList(&record_, 1);

    size_t start = Now();
    CmtPlayTestPhrase();
    ASSERT_EQ(Last().section, CMT_TRACE_TEST_PHRASE);
    HEARD heard = Listen(start);
    EXPECT_GT(heard.length_ms, 500.0) << "a sentence";
    EXPECT_LE(heard.first_ms, 30.0);
    EXPECT_NEAR(heard.end_ms, heard.length_ms, 30.0);

    // The first shot of a round on hole 1, a par 3 of 300 yards: its announcement, with one
    // of the remarks that follow it (records 4 to 6 for a hole neither long nor short).
    CmtInitPlayerRecord(record_);
    const std::pair<u16, i32> tee[] = {{117, 1}, {118, 1}, {120, 1}, {123, 2}, {1, 1},
                                       {14, 3},  {13, 300}, {167, 0}, {124, 300}};
    for (const auto& [slot, v] : tee) SetSlot(slot, v);
    CmtSetShared(14, 1);  // nothing said yet on the hole
    start = Now();
    const u32 phrases = CmtTrace()->phrase_count;
    ASSERT_GT(CmtSpeakSection(0, CMT_NO_LIMIT_MS), 0u);
    ASSERT_EQ(CmtTrace()->phrase_count, phrases + 1);
    EXPECT_EQ(Last().section, 0);
    EXPECT_EQ(Last().records[0], 0);
    EXPECT_TRUE(Last().records[1] >= 4 && Last().records[1] <= 6) << Last().records[1];
    EXPECT_EQ(Last().samples.front(), 1000) << "the first, a par three";
    heard = Listen(start);
    EXPECT_GT(heard.length_ms, 300.0);
    EXPECT_LE(heard.first_ms, 30.0);
    EXPECT_NEAR(heard.end_ms, heard.length_ms, 30.0);
  }
}

TEST_F(InstalledCommentaryTest, WithoutABankTheStartFailsQuietlyWithoutAScriptItIsFatal) {
  ASSERT_NO_FATAL_FAILURE(CopyCommentary("GER"));
  std::filesystem::remove(root_ + "/SFX/DSFX_GER.22A");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(CmtStartup(0, "GER"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(MemCountBlocks(MID_CMNTRULE), 0);

  ASSERT_NO_FATAL_FAILURE(CopyCommentary("GER"));
  std::filesystem::remove(root_ + "/DATA/BNCEROLL.GER");
  const std::string text = FatalText([] { CmtStartup(0, "GER"); });
  EXPECT_NE(text.find("Failed to open "), std::string::npos) << text;
  EXPECT_NE(text.find("bnceroll.GER (for read access)"), std::string::npos) << text;
}
}  // namespace
}  // namespace commentary_test
