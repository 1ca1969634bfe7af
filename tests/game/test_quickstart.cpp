// The quick start's set-up: the text "QCKSTART.SET" it writes, what it reads back from files
// whole, damaged, foreign or cut short, and the defaults; on the demo installation's course
// and players.
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/quickstart.h"
#include "support.h"
#include "tools/kit/formats/scramble.h"

namespace {
// A set-up passes between a scrambled file in the test's root folder and three pieces of state:
// the quick start's own block, the game options and the current course. The tests write the file
// from plain lines or let QckSaveQuickstart make it from the added players, then load it and
// compare that state. Because the state outlives a load or a save, tests reset the modules or set
// the course to 0 in between, so that a right value can only have come from the load being
// checked.
const char* const kHoles18 =
    "Playable Holes=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18";

class QuickstartTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The folders are copied because tests add and remove player files, which must not touch the
    // demo data. The demo's own set-up file is not copied, so a test starts without one.
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/";
    for (const char* folder : {"COURSES", "SAVED"})
      std::filesystem::copy(demo + folder, root_ + "/" + folder,
                            std::filesystem::copy_options::recursive);
  }
  // The lines of a complete set-up of players 1 and 2, with a line replaced (or, with an empty
  // text, left out) by key.
  static std::vector<std::string> Lines() {
    // The two player lines must stay last: the case that is cut short drops the final two entries,
    // and another inserts a line just before the final one.
    return {"Quickstart Version=0.01",
            "CourseID=1",
            "MatchVersion=0.01",
            "MatchType=0",
            "Tees=3",
            "Mulligans=18",
            "Gimmies=46",
            "Hole Selection=3",
            "Randomise Holes=0",
            "Number Of Holes=18",
            "Wind Speed=8",
            "Wind Variability=8",
            "Weather Dryness=66",
            "Use Handicaps=0",
            "Play For Handicaps=0",
            kHoles18,
            "Number Of Players=2",
            "PlayerFileNr=00000001",
            "PlayerFileNr=00000002"};
  }
  void WriteSetup(const std::vector<std::string>& lines) {
    std::string plain;
    for (const std::string& line : lines) plain += line + "\r\n";
    // The ending zero belongs to the text and is scrambled with it, as in a file that the game
    // saves.
    plain += '\0';
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(plain, &scrambled, &error)) << error;
    WriteFile(QCK_FILE_NAME, scrambled);
  }
  // The saved file's plain text.
  std::string SavedText() {
    char name[] = "QCKSTART.SET";
    MEMHANDLE block = 0;
    EXPECT_EQ(FilLoadWhole(name, &block, 0), 1);
    // Decrypting is given the addresses of both the handle and the size, so the data pointer is
    // fetched only afterwards. The string is built with that size, which keeps the ending zero for
    // the comparison, and copies the text before the block is freed.
    u32 size = FilLastLoadSize();
    EXPECT_EQ(EncDecryptBlock(&block, &size), 0);
    void* data = nullptr;
    MemGetPointerFromID(block, &data);
    std::string text(static_cast<const char*>(data), size);
    MemFreeMemory(&block);
    return text;
  }
  // Players are saved in the order in which they are added here, so the first call decides the
  // first PlayerFileNr line.
  static void AddPlayer(u16 number) {
    PLAYER_SLOT slot{};
    ASSERT_EQ(PlrLoadFileIntoSlot(&slot, number), 0);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
};

// The lines are taken by value, so the caller's base list stays whole for the next case. Only the
// first line that starts with the key changes, and returning at once avoids using the iterator
// after an erase. To reach the second player line the key must hold its value too: "PlayerFileNr="
// alone would match the first. A key that is not found adds the line at the end.
std::vector<std::string> With(std::vector<std::string> lines, const std::string& key,
                              const std::string& line) {
  for (auto it = lines.begin(); it != lines.end(); ++it)
    if (it->rfind(key, 0) == 0) {
      if (line.empty())
        lines.erase(it);
      else
        *it = line;
      return lines;
    }
  lines.push_back(line);
  return lines;
}

// The edge cases of the reader, each from a fresh start: what the load answers, and what a
// usable set-up applied.
TEST_F(QuickstartTest, TheReaderTakesCompleteSetupsAndRefusesTheRest) {
  struct CASE {
    const char* name;
    std::vector<std::string> lines;
    u16 loaded;
    u16 holes, tees, players;  // when loaded
  };
  const std::vector<std::string> base = Lines();
  auto cut = base;
  cut.resize(cut.size() - 2);
  // The list of playable holes decides the number of holes, not the line "Number Of Holes=18": ten
  // listed holes give 10, and "1, 3, 3" gives 2 because a repeated hole counts once. Blanks and
  // commas both separate holes, and a value ends at a semicolon. A PlayerName line is passed over
  // among the players, but in place of the version line it leaves the set-up incomplete.
  const CASE cases[] = {
      {"complete", base, 1, 18, 3, 2},
      {"a remark after the value", With(base, "Tees=", "Tees=2;remark"), 1, 18, 2, 2},
      {"ten holes listed", With(base, "Playable Holes=", "Playable Holes=1 2,3, 4 5 6 7 8 9 10"), 1,
       10, 3, 2},
      {"a hole listed twice", With(base, "Playable Holes=", "Playable Holes=1, 3, 3"), 1, 2, 3, 2},
      {"a player name line", With(base, "Quickstart Version=", "PlayerName=Ann"), 0, 0, 0, 0},
      {"a player name among the players",
       [&] {
         auto l = base;
         l.insert(l.end() - 1, "PlayerName=Ann");
         return l;
       }(),
       1, 18, 3, 2},
      {"no match version", With(base, "MatchVersion=", ""), 0, 0, 0, 0},
      {"hole 19", With(base, "Playable Holes=", "Playable Holes=1, 19"), 0, 0, 0, 0},
      {"hole 0", With(base, "Playable Holes=", "Playable Holes=0, 1"), 0, 0, 0, 0},
      {"no hole", With(base, "Playable Holes=", "Playable Holes="), 0, 0, 0, 0},
      {"five players", With(base, "Number Of Players=", "Number Of Players=5"), 0, 0, 0, 0},
      {"no players", With(base, "Number Of Players=", "Number Of Players=0"), 0, 0, 0, 0},
      {"cut short before its player lines", cut, 0, 0, 0, 0},
      {"a missing player file", With(base, "PlayerFileNr=00000002", "PlayerFileNr=00000042"), 0, 0,
       0, 0},
      {"a course that is not installed", With(base, "CourseID=", "CourseID=7"), 0, 0, 0, 0},
      {"a refused set-up", With(base, "Tees=", "Tees=9"), 0, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Both modules start afresh, so the values checked come from this case's file and not from an
    // earlier one.
    QckResetModule();
    GopResetModule();
    WriteSetup(c.lines);
    EXPECT_EQ(QckLoadQuickstartData(), c.loaded);
    if (!c.loaded) continue;
    EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), c.holes);
    EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), c.holes);
    EXPECT_EQ(GopGetOption(GOP_TEES), c.tees);
    EXPECT_EQ(CrsGetCurrentCourse(), 1u);
    EXPECT_EQ(QckGetPlayerCount(), c.players);
    EXPECT_EQ(QckGetPlayerFileNumber(0), 1);
    EXPECT_EQ(QckGetPlayerFileNumber(1), 2);
    EXPECT_EQ(QckGetPlayerFileNumber(2), 0);
  }
}

// A file that is not a set-up at all: missing, plain text, damaged, empty.
TEST_F(QuickstartTest, AMissingOrDamagedFileOffersTheDefaults) {
  EXPECT_EQ(QckLoadQuickstartData(), 0) << "missing";
  WriteFile(QCK_FILE_NAME, "Quickstart Version=0.01\r\n");
  EXPECT_EQ(QckLoadQuickstartData(), 0) << "not scrambled";
  WriteSetup(Lines());
  std::string bytes = ReadFile(QCK_FILE_NAME);
  // One flipped bit in an otherwise good file is enough for the load to refuse it.
  bytes[20] ^= 4;
  WriteFile(QCK_FILE_NAME, bytes);
  EXPECT_EQ(QckLoadQuickstartData(), 0) << "a changed bit";
  // This file is scrambled correctly, so here it is the missing keys that make the load fail.
  WriteSetup({"no keys at all"});
  EXPECT_EQ(QckLoadQuickstartData(), 0) << "no keys";
}

// The text written: the keys in order, CR LF after each line, the playable holes joined by
// ", ", the player files in eight digits and the ending zero; it loads back equal.
TEST_F(QuickstartTest, ASavedSetupIsTheTextAndLoadsBackEqual) {
  PlrResetEditBuffer();
  ASSERT_EQ(PlrWriteFile(42), 0);
  AddPlayer(2);
  AddPlayer(42);
  CrsSetCourseNumber(1);
  GopSetOption(GOP_TEES, 1);
  GopSetOption(GOP_NUMBER_OF_HOLES, 9);
  // Hole indexes start at 0 while the text counts from 1, so indexes 0 to 8 are written as holes 1
  // to 9.
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h < 9);
  ASSERT_EQ(QckSaveQuickstart(), 0);
  const std::string expected =
      "Quickstart Version=0.01\r\nCourseID=1\r\nMatchVersion=0.01\r\nMatchType=0\r\nTees=1\r\n"
      "Mulligans=18\r\nGimmies=46\r\nHole Selection=3\r\nRandomise Holes=0\r\n"
      "Number Of Holes=9\r\nWind Speed=8\r\nWind Variability=8\r\nWeather Dryness=66\r\n"
      "Use Handicaps=0\r\nPlay For Handicaps=0\r\nPlayable Holes=1, 2, 3, 4, 5, 6, 7, 8, 9\r\n"
      "Number Of Players=2\r\nPlayerFileNr=00000002\r\nPlayerFileNr=00000042\r\n";
  EXPECT_EQ(SavedText(), expected + std::string(1, '\0'));
  EXPECT_EQ(std::string(QckKey(QCK_KEY_PLAYER_FILE)), "PlayerFileNr=");

  // This is a copy, because the reset and the load below change the block that QckGetData points
  // to.
  const QUICKSTART_DATA saved = *QckGetData();
  QckResetModule();
  GopResetModule();
  CrsSetCourseNumber(0);
  ASSERT_EQ(QckLoadQuickstartData(), 1);
  const QUICKSTART_DATA& read = *QckGetData();
  EXPECT_EQ(read.course, saved.course);
  EXPECT_EQ(read.version_minor, saved.version_minor);
  EXPECT_EQ(read.player_count, 2);
  for (u16 p = 0; p < 2; ++p)
    EXPECT_EQ(read.players[p].profile.file_number, saved.players[p].profile.file_number);
  // The holes left are skipped because the load sets them itself, from the nine playable holes, as
  // checked below.
  for (u16 o = 0; o < GOP_OPTION_COUNT; ++o)
    if (o != GOP_HOLES_LEFT) {
      EXPECT_EQ(read.setup.options[o], saved.setup.options[o]) << o;
    }
  for (u16 h = 0; h < GOP_HOLES; ++h) EXPECT_EQ(GopGetPlayableHole(h), h < 9 ? 1 : 0) << h;
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 9);
  EXPECT_EQ(CrsGetCurrentCourse(), 1u);
}

// A write that fails keeps the file there was and returns its status.
TEST_F(QuickstartTest, AFailedSaveKeepsTheOldFile) {
  AddPlayer(1);
  CrsSetCourseNumber(1);
  ASSERT_EQ(QckSaveQuickstart(), 0);
  const std::string before = ReadFile(QCK_FILE_NAME);
  // The second player makes the new text differ from the old one; otherwise an unchanged file
  // would prove nothing.
  AddPlayer(2);
  FilFailNextWrite(10);
  EXPECT_NE(QckSaveQuickstart(), 0);
  EXPECT_EQ(ReadFile(QCK_FILE_NAME), before);
  EXPECT_FALSE(FileExists(std::string(QCK_FILE_NAME) + "~"));
}

// Once the defaults were built or a set-up saved, a load answers from the block without the
// file and makes its course current again.
TEST_F(QuickstartTest, AfterTheDefaultsOrASaveTheBlockAnswers) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    QckResetModule();
    if (save) {
      AddPlayer(2);
      CrsSetCourseNumber(1);
      ASSERT_EQ(QckSaveQuickstart(), 0);
    } else {
      QckBuildDefaults();
    }
    // A load that read this file would be refused, so the answer 1 shows that the block was used.
    // The player number tells which block: 2 from the save, 1 from the defaults.
    WriteFile(QCK_FILE_NAME, "damaged");
    CrsSetCourseNumber(0);
    EXPECT_EQ(QckLoadQuickstartData(), 1);
    EXPECT_EQ(CrsGetCurrentCourse(), 1u);
    EXPECT_EQ(QckGetPlayerFileNumber(0), save ? 2 : 1);
  }
}

// The defaults: course 1 and player file 1, which is written as "Milo Fenwick" when missing.
TEST_F(QuickstartTest, TheDefaultsWritePlayerOneWhenMissing) {
  const std::string first = ReadFile("SAVED/PLAYERS/00000001.PLR");
  QckBuildDefaults();
  EXPECT_EQ(ReadFile("SAVED/PLAYERS/00000001.PLR"), first) << "an existing file is kept";
  std::filesystem::remove(root_ + "/SAVED/PLAYERS/00000001.PLR");
  QckResetModule();
  QckBuildDefaults();
  ASSERT_EQ(PlrFileExists(1), 1);
  char name[PLR_NAME_BYTES];
  PlrReadNameFromFile(1, name);
  EXPECT_STREQ(name, "Milo Fenwick");
  EXPECT_STREQ(QckGetData()->players[0].profile.name, "Milo Fenwick");
  EXPECT_EQ(QckGetPlayerCount(), 1);
  EXPECT_EQ(QckGetCourse(), 1u);
  // No set-up file exists in this test, so the load can only answer from the defaults just built.
  EXPECT_EQ(QckLoadQuickstartData(), 1);
}

// The demo installation's set-up: course 1, stroke play over all 18 holes, two of its players.
TEST_F(QuickstartTest, TheDemoInstallationsSetupNamesTwoOfItsPlayers) {
  const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/" + QCK_FILE_NAME;
  ASSERT_TRUE(std::filesystem::exists(demo));
  std::filesystem::copy_file(demo, root_ + "/" + QCK_FILE_NAME);
  ASSERT_EQ(QckLoadQuickstartData(), 1);
  EXPECT_EQ(QckGetCourse(), 1u);
  EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), MTY_STROKEPLAY);
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 18);
  ASSERT_EQ(QckGetPlayerCount(), 2);
  // The path has seven zeros before the number, so it fits the eight-digit file names only for
  // players 1 to 9.
  for (u16 p = 0; p < 2; ++p) {
    EXPECT_EQ(PlrFileExists(QckGetPlayerFileNumber(p)), 1);
    EXPECT_TRUE(std::filesystem::exists(std::string(VERDANT_DEMO_DATA) + "/verdant/" +
                                        "SAVED/PLAYERS/0000000" +
                                        std::to_string(QckGetPlayerFileNumber(p)) + ".PLR"));
  }
}
}  // namespace
