// Data paths with their derived cases, and the game text.
#include <cstring>
#include <filesystem>

#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/dosfs.h"
#include "support.h"

namespace {
class PathsTest : public StartupTest {};

TEST_F(PathsTest, StoredAndDerivedPaths) {
  const std::string long_cd = "E:\\" + std::string(112, 'V') + "\\";  // 116 characters
  struct Case {
    u16 course_switch;
    bool data_installed;
    const char* course_path;
    const char* cd_path;
    u16 index;
    std::string expected;
  } cases[] = {
      {1, true, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_CD, "E:\\VERDANT\\"},
      {0, true, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_CD, "D:\\DATA\\"},
      {0, true, "coursexx\\", "E:\\VERDANT\\", PTH_CD, ""},
      {0, true, "d:\\data\\Course01\\", "E:\\VERDANT\\", PTH_CD, "D:\\DATA\\"},
      {0, true, "D:\\LOOSE\\", "E:\\VERDANT\\", PTH_CD, "D:\\LOOSE\\"},  // no COURSE: all of it
      {1, false, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_DEFAULT, "E:\\VERDANT\\DATA\\"},
      {0, false, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_DEFAULT, "D:\\DATA\\DATA\\"},
      {1, true, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_DEFAULT, "C:\\GAME\\DATA\\"},
      {1, false, "", long_cd.c_str(), PTH_DEFAULT, long_cd + "DATA\\"},
      {0, true, "D:\\DATA\\COURSEXX\\", "E:\\VERDANT\\", PTH_COURSE_DATA, "D:\\DATA\\COURSEXX\\"},
      {0, false, "", "", PTH_SOUND, "SFX\\"},
      {1, true, "", "", 8, ""},
      {0, false, "", "", 65535, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " switch " << c.course_switch
                                    << " data " << c.data_installed << " " << c.course_path);
    // The switch, the data flag and all four paths are set again on each pass, because they are
    // global state and every result depends on several of them.
    SysCourseDataSwitch = c.course_switch;
    c.data_installed ? CfgSetDataInstalled() : CfgClearDataInstalled();
    PthSetPath(PTH_DEFAULT, "C:\\GAME\\DATA\\");
    PthSetPath(PTH_COURSE_DATA, c.course_path);
    PthSetPath(PTH_SOUND, "SFX\\");
    PthSetPath(PTH_CD, c.cd_path);
    // An index outside the table is ignored when set and reads back as an empty text. Doing this
    // on every pass also shows that it disturbs none of the valid paths.
    PthSetPath(8, "ignored");
    EXPECT_EQ(PthGetPath(c.index), c.expected);
  }
}

TEST_F(PathsTest, DefaultPathsLieInTheCurrentFolder) {
  std::filesystem::create_directories(root_ + "/game");
  // The folder is changed before the settings are loaded, since the default paths are built from
  // the current folder. The sound path stays relative.
  ASSERT_TRUE(PltChangeFolder("C:\\game"));
  CfgLoadSettings();
  EXPECT_STREQ(PthGetPath(PTH_DEFAULT), "C:\\game\\DATA\\");
  EXPECT_STREQ(PthGetPath(PTH_PLAYERS), "C:\\game\\DATA\\PLAYERS\\");
  EXPECT_STREQ(PthGetPath(PTH_COURSE_DATA), "C:\\game\\coursexx\\");
  EXPECT_STREQ(PthGetPath(PTH_SOUND), "SFX\\");
  EXPECT_STREQ(PthGetPath(PTH_CD), "");  // no CD-ROM drive
  MapDrive('D', "disc", PLT_DRIVE_CDROM);
  // The drive was mapped after the first load, so the settings are loaded a second time for the CD
  // path to be filled in.
  CfgLoadSettings();
  EXPECT_STREQ(PthGetPath(PTH_CD), "D:\\VERDANT\\");
}

class GameTextTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    CfgLoadSettings();  // the game text lies in C:\DATA\ .
  }
  void TearDown() override {
    // The handles are still 0 when a test ends without a successful load, so only real blocks are
    // freed.
    if (index_) MemFreeMemory(&index_);
    if (text_) MemFreeMemory(&text_);
    StartupTest::TearDown();
  }
  std::string Text(u16 id) { return TxtGetTextByID(text_, index_, count_, id); }
  MEMHANDLE text_ = 0, index_ = 0;
  u16 count_ = 0;
};

TEST_F(GameTextTest, LinesBecomeTextsOfAtMost119Characters) {
  // The lengths sit around the limit of 119: 250 splits into 119 + 119 + 12, while 119 and 238 are
  // exact multiples and must not leave an empty text behind them.
  const std::string a250(250, 'a'), b119(119, 'b'), c238(238, 'c');
  WriteFile("DATA/GOLFTXT.ENG", "first\r\n" + a250 + "\r\nafter long\n" + b119 + "\r\n" + c238 +
                                    "\nafter exact\r\none\xBEtwo\xBEthree\r\n\r\nlast");
  ASSERT_EQ(TxtLoadGameText(&text_, &index_, &count_), 0);
  // Only the first \xBE of a line turns into a line break; the second stays as it is. An empty
  // line still takes an id, and the last line counts without a line end.
  const std::vector<std::string> expected = {
      "first",
      a250.substr(0, 119),
      a250.substr(119, 119),
      a250.substr(238),
      "after long",
      b119,
      c238.substr(0, 119),
      c238.substr(119),
      "after exact",
      "one\ntwo\xBEthree",
      "",
      "last",
  };
  ASSERT_EQ(count_, expected.size());
  for (u16 id = 0; id < count_; ++id) EXPECT_EQ(Text(id), expected[id]) << id;
  // An id at or past the count gives the last text and is no error.
  EXPECT_EQ(Text(count_), "last");
  EXPECT_EQ(Text(65535), "last");

  // The text block holds every text with its NUL, and nothing more.
  size_t bytes = 0;
  for (const std::string& t : expected) bytes += t.size() + 1;
  EXPECT_EQ(MemGetSizeofMemoryBlock(text_), bytes);
  // The index takes four bytes for each text.
  EXPECT_EQ(MemGetSizeofMemoryBlock(index_), 4u * count_);
  u8 id = 0;
  MemGetMemoryID(text_, &id);
  EXPECT_EQ(id, MID_GCONF);
  MemGetMemoryID(index_, &id);
  EXPECT_EQ(id, MID_GCONF);
}

// A NUL byte hides the rest of its own text only: the texts after it keep their ids.
TEST_F(GameTextTest, NulBytesNeverMoveTheTextsThatFollow) {
  // The NUL is built with a length because a plain literal would end at it.
  const std::string nul(1, '\0'), x116(116, 'x');
  // The first line is 1 + 1 + 116 + 1 = 119 characters, so it stays one text, of which only "a"
  // can be read. Two characters more, and "cd" becomes a text of its own. 130 NUL bytes split into
  // 119 and 11, which are two empty texts with two ids.
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> texts;  // of that line
  } cases[] = {
      {"a line of exactly the limit", "a" + nul + x116 + "b", {"a"}},
      {"a longer line", "a" + nul + x116 + "bcd", {"a", "cd"}},
      {"a line of NUL bytes", std::string(130, '\0'), {"", ""}},
      {"a short line", "a" + nul + "b", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("DATA/GOLFTXT.ENG", "first\r\n" + c.line + "\r\nnext\r\n");
    ASSERT_EQ(TxtLoadGameText(&text_, &index_, &count_), 0);
    std::vector<std::string> texts = {"first"};
    texts.insert(texts.end(), c.texts.begin(), c.texts.end());
    texts.push_back("next");
    ASSERT_EQ(count_, texts.size());
    for (u16 id = 0; id < count_; ++id) EXPECT_EQ(Text(id), texts[id]) << id;
    // Both blocks are freed on each pass, since the next load stores new handles over these.
    MemFreeMemory(&index_);
    MemFreeMemory(&text_);
  }
}

TEST_F(GameTextTest, TheLanguageChoosesTheFile) {
  WriteFile("DATA/GOLFTXT.ENG", "English\r\n");
  // The literal is split after \x87 because the "a" that follows is a hexadecimal digit and would
  // be read as part of the escape.
  WriteFile("DATA/golftxt.fre",
            "Fran\x87"
            "ais\r\n");
  LoadSettings({"DefaultPath=C:\\DATA", "Data=1", "Language=Francais"});
  ASSERT_EQ(TxtLoadGameText(&text_, &index_, &count_), 0);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(Text(0),
            "Fran\x87"
            "ais");
}

TEST_F(GameTextTest, MissingOrEmptyFileIsFatal) {
  EXPECT_EQ(FatalText([this] { TxtLoadGameText(&text_, &index_, &count_); }),
            "Failed to open C:\\DATA\\GOLFTXT.ENG (for read access)\r\n");
  // An empty file can be opened, so this run gets past the first error and stops where a block of
  // zero bytes is requested. After both failures the text handle and the count are still 0.
  WriteFile("DATA/GOLFTXT.ENG", "");
  EXPECT_EQ(FatalText([this] { TxtLoadGameText(&text_, &index_, &count_); }),
            "Trying to allocate a zero byte memory block");
  EXPECT_EQ(text_, 0);
  EXPECT_EQ(count_, 0);
}
}  // namespace
