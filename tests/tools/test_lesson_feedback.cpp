// The lessons' feedback texts of the data kit: on the quick demo's disc every row of the
// program's feedback table has a section in every lesson-language folder and text language,
// naming a sample of its folder (the English folder's spoken in two to five seconds, the
// others silent), and the program's typewriter types it whole into the lesson panel's lower
// channel; the kit's check passes them and names each fault put into a copy.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "gfx/toolkit/toolkit_fixture.h"
#include "gfx/toolkit/typewriter.h"
#include "platform/dosfs.h"
#include "screens/lessons/feedback.h"
#include "tools/kit/sound/feedback.h"
#include "tools/kit/sound/typewriter.h"

namespace {
const std::string demo_disc = std::string(VERDANT_DEMO_DATA) + "/cd";
const u8 lower_channel = 2;
const u16 lower_text_window = 1226;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void Spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FeedbackTextsTest : public toolkit_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    Make(lower_text_window, 24, 418, 143, 52);
    TypInitLessonChannels();
  }
  // The disc's lesson folders seen on drive D.
  void UseDisc(const std::string& disc) { PltMapDrive('D', disc.c_str(), PLT_DRIVE_CDROM); }
  static std::string File(u32 folder, u32 language) {
    return std::string("D:\\VERDANT\\LESSONS\\") + demo_language_folders[folder] +
           "\\feedback." + demo_language_codes[language];
  }
  // The channel's four lines once the loaded section is typed, joined as the text reads.
  static std::string TypeToEnd() {
    for (int step = 0; step < 10000; ++step) {
      const i16 r = TypStepChannel(lower_channel, nullptr);
      if (r == TYP_TEXT_DONE || r == TYP_ALL_DONE) break;
    }
    std::string joined;
    for (const char* line : TypGetChannel(lower_channel)->line) {
      std::string shown = line;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      if (shown.empty()) continue;
      if (!joined.empty() && joined.back() != '-') joined += ' ';
      joined += shown;
    }
    return joined;
  }
};

TEST_F(FeedbackTextsTest, EveryRowIsTypedWholeInEveryFolderAndLanguageOverItsSample) {
  UseDisc(demo_disc);
  for (u32 folder = 0; folder < DEMO_LANGUAGES; ++folder)
    for (u32 language = 0; language < DEMO_LANGUAGES; ++language)
      for (u16 entry = 0; entry < LES_FEEDBACK_ROWS; ++entry) {
        const char* row = LesGetFeedbackRow(entry)->name;
        SCOPED_TRACE(File(folder, language) + " [" + row + "]");
        TypClearChannel(lower_channel);
        TypLoadText(lower_channel, File(folder, language).c_str(), row);
        std::string text = TypGetChannel(lower_channel)->text;
        ASSERT_GT(text.size(), 10u);
        // The English folder speaks each remark in two to five seconds; a quick installation's
        // other folders name the silent sample.
        const std::string sample = TypGetSectionSound();
        const std::string host = demo_disc + "/VERDANT/LESSONS/" +
                                 demo_language_folders[folder] + "/" + sample;
        ASSERT_TRUE(std::filesystem::exists(host)) << sample;
        if (folder == 0) {
          EXPECT_EQ(sample, std::string("FB") + row + ".RAW");
          const f64 seconds = std::filesystem::file_size(host) * 2.0 / 22050;
          EXPECT_GE(seconds, 2.0);
          EXPECT_LE(seconds, 5.0);
        } else {
          EXPECT_EQ(sample, DEMO_LESSON_SILENCE);
        }
        // Every word on the four lines, none split or scrolled away.
        for (char& c : text)
          if (c == '\n') c = ' ';
        EXPECT_EQ(TypeToEnd(), text);
      }
}

// The check on a copy of the disc's lesson folders: none failing as written, then each fault
// named by its file, row and reason.
TEST_F(FeedbackTextsTest, TheCheckNamesARowWithoutTextOrSampleAndASectionPastTheLines) {
  const std::string disc = root_ + "/disc";
  std::filesystem::create_directories(disc + "/VERDANT");
  std::filesystem::copy(demo_disc + "/VERDANT/LESSONS", disc + "/VERDANT/LESSONS",
                        std::filesystem::copy_options::recursive);
  const DEMO_TARGET target{root_ + "/program", disc, true};
  UseDisc(disc);
  std::vector<std::string> failures;
  DemoCheckFeedbackTexts(target, &failures);
  EXPECT_TRUE(failures.empty()) << failures.front();

  const std::string english = disc + "/VERDANT/LESSONS/English/";
  auto replace_section = [&](const char* file, const char* row, const std::string& lines) {
    std::string bytes = Slurp(english + file);
    const size_t at = bytes.find(std::string("[") + row + "]");
    const size_t body = bytes.find("\r\n", at) + 2, next = bytes.find('[', body);
    bytes.replace(body, next - body, lines);
    Spill(english + file, bytes);
  };
  const std::string saved_ger = Slurp(english + "feedback.GER");
  const std::string saved_great = Slurp(english + "FBGREAT.RAW");
  const struct {
    const char* fault;
    std::function<void()> make;
    std::string named;
  } cases[] = {
      {"a section gone",
       [&] {
         std::string bytes = Slurp(english + "feedback.GER");
         bytes.replace(bytes.find("[NOTHING]"), 9, "[NOTHINK]");
         Spill(english + "feedback.GER", bytes);
       },
       "English\\feedback.GER [NOTHING]: no text"},
      {"five lines",
       [&] {
         replace_section("feedback.GER", "NICE",
                         "Ein Schwung, der ruhig beginnt und ruhig endet, bringt den Ball weit, "
                         "gerade und hoch genug, und jeder gute Golfer weiss, dass es auf die "
                         "Ruhe ankommt und nicht auf die Kraft allein.\r\n");
       },
       "English\\feedback.GER [NICE]: takes "},
      {"a word wider than a line",
       [&] {
         replace_section("feedback.GER", "GOOD",
                         "Donaudampfschifffahrtsgesellschaftskapitaen!\r\n");
       },
       "English\\feedback.GER [GOOD]: the word \"Donaudampfschifffahrtsgesellschaftskapitaen!\""},
      {"a sample gone",
       [&] { std::filesystem::remove(english + "FBGREAT.RAW"); },
       "English\\feedback.ENG [GREAT]: no sample \"FBGREAT.RAW\""},
      {"a sample of one second",
       [&] { Spill(english + "FBGREAT.RAW", saved_great.substr(0, 11025)); },
       "English\\feedback.ENG [GREAT]: the sample FBGREAT.RAW lasts 1.0 s, not 2 to 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    c.make();
    failures.clear();
    DemoCheckFeedbackTexts(target, &failures);
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures.front().find(c.named), std::string::npos) << failures.front();
    Spill(english + "feedback.GER", saved_ger);
    Spill(english + "FBGREAT.RAW", saved_great);
  }
}
}  // namespace
