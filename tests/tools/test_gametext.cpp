// The data kit's game text: code page 850 texts of at most 119 bytes, and five files that the
// program loads with the same number of lines.
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support.h"
#include "tools/kit/formats/demo.h"

namespace {
class GameTextKitTest : public StartupTest {};

const char* const kLanguages[DEMO_LANGUAGES] = {"English", "Deutsch", "Francais", "Espanol",
                                                "Italiano"};

TEST_F(GameTextKitTest, TextsAreEncodedInCodePage850) {
  struct Case {
    std::string utf8;
    bool ok;
    std::string stored;
  } cases[] = {
      {"Disc", true, "Disc"},
      {"\u00A3"
       "5 \u00E9t\u00E9 \u00FC\u00DF \u00F1 \u00BF",
       true,
       "\x9C"
       "5 \x82t\x82 \x81\xE1 \xA4 \xA8"},
      {"two\nlines", true, "two\xBElines"},
      {"a\nb\nc", false, ""},  // only the first line break would be one
      {"\u00A5", false, ""},   // its byte, 0xBE, is the line break
      {"\u20AC", false, ""},   // not in the code page
      {"tab\there", false, ""},
      {"cr\r", false, ""},
      {"\xC3", false, ""},  // malformed
      {std::string(119, 'x'), true, std::string(119, 'x')},
      {std::string(120, 'x'), false, ""},
      {std::string(118, 'x') + "\u00E9", true, std::string(118, 'x') + "\x82"},
      {std::string(119, 'x') + "\u00E9", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string stored, error;
    EXPECT_EQ(DemoEncodeGameText(c.utf8.c_str(), &stored, &error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(stored, c.stored);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST_F(GameTextKitTest, TheFiveFilesLoadWithTheSameNumberOfLines) {
  DEMO_TARGET target{root_, root_ + "/cd", true};
  ASSERT_TRUE(DemoWriteGameText(target));
  CfgLoadSettings();
  u16 counts[DEMO_LANGUAGES];
  for (u16 language = 0; language < DEMO_LANGUAGES; ++language) {
    SCOPED_TRACE(demo_language_codes[language]);
    std::string bytes = ReadFile(std::string("DATA/GOLFTXT.") + demo_language_codes[language]);
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r');  // DOS line ends only

    LoadSettings(
        {"DefaultPath=C:\\DATA", "Data=1", std::string("Language=") + kLanguages[language]});
    MEMHANDLE text, index;
    ASSERT_EQ(TxtLoadGameText(&text, &index, &counts[language]), 0);
    EXPECT_GE(counts[language], DEMO_GAME_TEXT_LINES);
    EXPECT_EQ(counts[language], counts[0]);
    // The disc request's texts and the message box's captions are there in every language,
    // the others still empty.
    for (u16 id : {0, 1, 4, 5, 6, 348, 349})
      EXPECT_STRNE(TxtGetTextByID(text, index, counts[language], id), "") << id;
    EXPECT_STREQ(TxtGetTextByID(text, index, counts[language], 2), "");
    MemFreeMemory(&text);
    MemFreeMemory(&index);
  }
  LoadSettings({"DefaultPath=C:\\DATA", "Data=1", "Language=Francais"});
  MEMHANDLE text, index;
  u16 count;
  TxtLoadGameText(&text, &index, &count);
  EXPECT_STREQ(TxtGetTextByID(text, index, count, 348),
               "Veuillez ins\x82rer le disque du parcours :");
  MemFreeMemory(&text);
  MemFreeMemory(&index);
}
}  // namespace
