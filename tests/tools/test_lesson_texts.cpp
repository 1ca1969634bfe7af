// The professional's lines: one section for every line the program's scripts name, and the data
// tool's check of every lesson-language folder, each kind of fault reported with its file,
// section and value.
#include <filesystem>
#include <fstream>

#include "gfx/font.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "gfx/toolkit/typewriter.h"
#include "screens/lessons/scripts.h"
#include "tools/kit/sound/typewriter.h"

namespace toolkit_test {
namespace {
class LessonTextsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    lessons_ = root_ + "/cd/VERDANT/LESSONS/";
    std::filesystem::create_directories(lessons_);
    std::filesystem::copy(VERDANT_DEMO_DATA "/cd/VERDANT/LESSONS", lessons_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<std::string> Check() {
    std::vector<std::string> failures;
    DemoCheckLessonFolders(lessons_, &failures);
    return failures;
  }
  std::string English() const { return lessons_ + "English/Ardley.ENG"; }
  // The English file with a section's body replaced.
  void ReplaceBody(const std::string& section, const std::string& body) {
    std::ifstream in(English(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t header = bytes.find("[" + section + "] ");
    ASSERT_NE(header, std::string::npos) << section;
    const size_t start = bytes.find("\r\n", header) + 2;
    const size_t end = bytes.find("\r\n[", start);
    bytes.replace(start, end == std::string::npos ? std::string::npos : end + 2 - start,
                  body + "\r\n");
    std::ofstream(English(), std::ios::binary) << bytes;
  }
  std::string lessons_;
};

// The quick installation: every name has its section in every folder's every file, within the
// limits, with its sample; the names are the scripts' SAY and VIDEO rows'.
TEST_F(LessonTextsTest, EveryScriptedLineHasItsTextInEveryFolder) {
  for (const std::string& f : Check()) ADD_FAILURE() << f;
  const std::vector<DEMO_LESSON_LINE_NAME> names = DemoLessonLineNames();
  auto find = [&](const char* name) {
    for (const DEMO_LESSON_LINE_NAME& n : names)
      if (n.name == name) return n;
    return DEMO_LESSON_LINE_NAME{"", false, false};
  };
  struct {
    const char* name;
    bool video, spoken;
  } const cases[] = {{"NEWINTRO", true, false},   {"DEMOSWING1", false, true},
                     {"NEWOUTTRO", true, false},  {"TEE1D", false, true},
                     {"ROUGH2B", true, false},    {"BUNKER3ALEFT", false, true},
                     {"ROUGH1RIGHT", false, true}, {"intro1", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DEMO_LESSON_LINE_NAME n = find(c.name);
    EXPECT_EQ(n.video, c.video);
    EXPECT_EQ(n.spoken, c.spoken);
  }
  // Every name once, and only the names of SAY and VIDEO rows.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i].name, names[j].name);
  EXPECT_EQ(names.size(), 88u);
}

TEST_F(LessonTextsTest, EachFaultIsNamedWithItsFileSectionAndLimit) {
  // A word the spoken lines' panel cannot hold but the video's text can.
  FntSelectFont(TYP_FONT);
  std::string wide = "W";
  u16 w = 0, h = 0;
  while (FntMeasureText(wide.c_str(), &w, &h) == 0 && w < DEMO_SPOKEN_WORD_LIMIT) wide += "W";
  ASSERT_LT(w, DEMO_VIDEO_WORD_LIMIT);
  std::string many_words;
  for (int i = 0; i < 90; ++i) many_words += "ab ";
  std::string long_section;
  for (int i = 0; i < 12; ++i) long_section += many_words.substr(0, 200) + "\r\n";
  long_section.resize(long_section.size() - 2);

  const struct {
    const char* what;
    const char* section;
    std::string body;  // empty: the section renamed away
    std::string fault;
  } cases[] = {
      {"missing", "CURVATURE3", "", "English/Ardley.ENG [CURVATURE3]: no section"},
      {"long line", "READY1", many_words, "[READY1]: a line of 270 characters"},
      {"wide spoken word", "READY1", "Go " + wide + " go",
       "[READY1]: the word \"" + wide + "\" is " + std::to_string(w) +
           " pixels wide, the limit 143"},
      {"wide video word", "TEE1", "Go " + wide + " go", ""},
      {"due times are not words", "TEE1A", "Go #123456789012345678901234567890# go", ""},
      {"long section", "POWER1", long_section, "[POWER1]: 2424 characters, over 2047"},
  };
  const std::string original = [&] {
    std::ifstream in(English(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(English(), std::ios::binary) << original;
    if (c.body.empty()) {
      std::string bytes = original;
      bytes.replace(bytes.find(std::string("[") + c.section + "]"), 2, "[X");
      std::ofstream(English(), std::ios::binary) << bytes;
    } else {
      ReplaceBody(c.section, c.body);
    }
    const std::vector<std::string> failures = Check();
    if (c.fault.empty()) {
      EXPECT_TRUE(failures.empty()) << failures.front();
      continue;
    }
    ASSERT_EQ(failures.size(), 1u) << failures.front();
    EXPECT_NE(failures[0].find(c.fault), std::string::npos) << failures[0];
  }
  // A sample gone: every text language of its folder names it.
  std::ofstream(English(), std::ios::binary) << original;
  std::filesystem::remove(lessons_ + "English/READY1.RAW");
  const std::vector<std::string> failures = Check();
  ASSERT_EQ(failures.size(), 5u);
  EXPECT_NE(failures[1].find("English/Ardley.GER [READY1]: its sample \"READY1.RAW\" is missing"),
            std::string::npos)
      << failures[1];
}
}  // namespace
}  // namespace toolkit_test
