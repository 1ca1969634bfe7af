// Player files: their numbers and unique ids, the whole-file save that keeps the old file on
// every failure, the reads by number of missing and damaged files, the player-file list with
// the names and files it leaves out, the deletion and its question, the shutdown, and the save
// folders the start-up makes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/shotfiles.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "support.h"

namespace {
std::string Bytes(const PLAYER_PROFILE& p) {
  u8 bytes[PLR_PROFILE_BYTES];
  PlrEncodeProfile(&p, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

class PlayerFilesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
  }
  static std::string Path(const std::string& name) { return "SAVED/PLAYERS/" + name; }
  // A new player in the edit buffer, named, written as the next free number: that number.
  static u16 WriteNewPlayer(const char* name) {
    PlrResetEditBuffer();
    PlrSetEditName(name);
    const u16 number = PlrGetAttribute(12, 1);
    PlrWriteFile(number);
    return number;
  }
  std::string StoredFile(u16 number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08u.PLR", number);
    return ReadFile(Path(name));
  }
  u32 StoredCounter() {
    return BytGetU32(reinterpret_cast<const u8*>(ReadFile("SYSOPTS.CFG").data()) + 15);
  }
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/SAVED/PLAYERS"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<u16> Listed() {
    std::vector<u16> numbers;
    for (u16 i = 0; i < PlrGetFileCount(); ++i) numbers.push_back(PlrGetListedFileNumber(i));
    return numbers;
  }
};

TEST_F(PlayerFilesTest, ANewPlayerTakesTheFirstFreeNumberAndTheCountersIdOnce) {
  for (const char* name : {"One", "Two"}) WriteNewPlayer(name);
  PlrResetEditBuffer();
  PlrWriteFile(4);
  EXPECT_EQ(WriteNewPlayer("Ann Lee"), 3);
  EXPECT_TRUE(FileExists("SAVED/PLAYERS/00000003.PLR"));
  PLAYER_PROFILE written;
  PlrCopyEditBuffer(&written);
  EXPECT_EQ(StoredFile(3), Bytes(written));
  EXPECT_EQ(StoredFile(3).size(), 286u);

  // The counter held 0, which is never an id: it advances first. Each first write takes the
  // counter's value and advances it, saving the system options.
  EXPECT_EQ(written.unique_id, 4u);
  EXPECT_EQ(written.file_number, 3);
  EXPECT_EQ(OptGetIdCounter(), 5u);
  EXPECT_EQ(StoredCounter(), 5u);
  PlrResetEditBuffer();
  ASSERT_EQ(PlrReadFile(1), 0);
  EXPECT_EQ(PlrEditBuffer()->unique_id, 1u);
  ASSERT_EQ(PlrReadFile(3), 0);
  EXPECT_EQ(Bytes(*PlrEditBuffer()), Bytes(written));
  // A later write keeps the id.
  PlrSetEditName("Ann Lee Two");
  PlrWriteFile(3);
  EXPECT_EQ(PlrEditBuffer()->unique_id, 4u);
  EXPECT_EQ(OptGetIdCounter(), 5u);

  // A counter that holds a number gives it.
  WriteFile("SYSOPTS.CFG", ReadFile("SYSOPTS.CFG").replace(15, 4, std::string("\x29\0\0\0", 4)));
  OptLoadOptions();
  EXPECT_EQ(WriteNewPlayer("Bo"), 5);
  EXPECT_EQ(PlrEditBuffer()->unique_id, 41u);
  EXPECT_EQ(StoredCounter(), 42u);

  // A deleted number is given again.
  PlrDeleteFile(1);
  EXPECT_EQ(WriteNewPlayer("Cy"), 1);
  EXPECT_EQ(PlrEditBuffer()->unique_id, 42u);
}

// Every failure of a write is fatal and names the file: a write stopped half way, a temporary
// that cannot be made, a rename that is refused. The old file stays byte for byte and no
// temporary is left.
TEST_F(PlayerFilesTest, AFailedWriteKeepsTheOldFileAndEndsTheProgramNamingIt) {
  WriteNewPlayer("Old Name");
  const std::string old = StoredFile(1);
  PlrSetEditName("New Name");
  struct Case {
    const char* what;
    u32 stored;             // by the failing write; -1: no write fails
    const char* folder_at;  // a folder in this place
    const char* reason;
  } cases[] = {
      {"the write stops after 100 bytes", 100, nullptr, "ERR_FWRITE"},
      {"the temporary cannot be made", ~0u, "00000001.PLR~", "ERR_FOPEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folder_at) std::filesystem::create_directory(root_ + "/" + Path(c.folder_at));
    if (c.stored != ~0u) FilFailNextWrite(c.stored);
    EXPECT_EQ(FatalText([] { PlrWriteFile(1); }),
              std::string("ERROR: ") + c.reason + " in file \"SAVED\\PLAYERS\\00000001.PLR\"");
    EXPECT_EQ(StoredFile(1), old);
    if (c.folder_at) std::filesystem::remove(root_ + "/" + Path(c.folder_at));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"00000001.PLR"});
  }
  // A folder in the file's place: the rename is refused.
  std::filesystem::create_directory(root_ + "/" + Path("00000002.PLR"));
  EXPECT_EQ(FatalText([] { PlrWriteFile(2); }),
            "ERROR: ERR_FRENAME in file \"SAVED\\PLAYERS\\00000002.PLR\"");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"00000001.PLR", "00000002.PLR"}));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/" + Path("00000002.PLR")));

  // A file stored under another case is replaced, not doubled.
  std::filesystem::remove(root_ + "/" + Path("00000002.PLR"));
  WriteFile(Path("00000003.plr"), old);
  PlrWriteFile(3);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"00000001.PLR", "00000003.plr"}));
  EXPECT_EQ(ReadFile(Path("00000003.plr")), Bytes(*PlrEditBuffer()));
}

// A read by number of a missing or damaged file ends the program naming the file, before the
// edit buffer or the slot record changes.
TEST_F(PlayerFilesTest, AMissingOrDamagedFileReadByNumberEndsTheProgramAndChangesNothing) {
  WriteNewPlayer("Kept Player");
  PLAYER_PROFILE nameless = *PlrEditBuffer();
  WriteFile(Path("00000009.PLR"), StoredFile(1).substr(0, 285));
  std::string bytes = Bytes(nameless);
  bytes.replace(8, 32, std::string(32, 'x'));
  WriteFile(Path("00000011.PLR"), bytes);
  WriteFile(Path("00000012.PLR"), StoredFile(1) + "x");
  const std::string edit_before = Bytes(*PlrEditBuffer());
  PLAYER_SLOT slot{};
  slot.shot = 7;
  char name[PLR_NAME_BYTES] = "unchanged";
  const struct {
    u16 number;
    const char* text;
  } files[] = {
      {9, "Error reading file (SAVED\\PLAYERS\\00000009.PLR)"},
      {11, "Error reading file (SAVED\\PLAYERS\\00000011.PLR)"},
      {12, "Error reading file (SAVED\\PLAYERS\\00000012.PLR)"},
      {5, "Failed to open SAVED\\PLAYERS\\00000005.PLR"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.number);
    const u16 n = f.number;
    for (auto read : std::vector<std::function<void()>>{
             [n] { PlrReadFile(n); }, [&, n] { PlrLoadFileIntoSlot(&slot, n); },
             [&, n] { PlrReadNameFromFile(n, name); }, [n] { PlrReadHandicapFromFile(n); }})
      EXPECT_EQ(FatalText(read).find(f.text), 0u);
    EXPECT_EQ(Bytes(*PlrEditBuffer()), edit_before);
    EXPECT_EQ(slot.shot, 7);
    EXPECT_STREQ(name, "unchanged");
  }
  // A sound file reads whole.
  PlrReadNameFromFile(1, name);
  EXPECT_STREQ(name, "Kept Player");
  EXPECT_EQ(PlrReadHandicapFromFile(1), 280);
  ASSERT_EQ(PlrLoadFileIntoSlot(&slot, 1), 0);
  EXPECT_EQ(slot.shot, 0);
  EXPECT_EQ(Bytes(slot.profile), StoredFile(1));
}

u32 walks = 0;
// Written by the hook between the count and the walk, when named.
std::string added_path, added_bytes;
void CountWalk() {
  ++walks;
  if (added_path.empty()) return;
  std::FILE* f = std::fopen(added_path.c_str(), "wb");
  std::fwrite(added_bytes.data(), 1, added_bytes.size(), f);
  std::fclose(f);
}

// The list holds, in the folder search's order, only the files named "%08u.PLR" of 1..65535 in
// any case that hold a profile; each file left out is named once on standard error. The search
// never finds a write's temporary.
TEST_F(PlayerFilesTest, TheListHoldsOnlyWellNamedPlayerFiles) {
  WriteNewPlayer("First");
  const std::string good = StoredFile(1);
  std::string nameless = good;
  nameless.replace(8, 32, std::string(32, 'n'));
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"00000002.plr", good},     {"7.PLR", good},         {"00000000.PLR", good},
      {"ABC.PLR", good},          {"00070000.PLR", good},  {"00000009.PLR", good.substr(1)},
      {"00000011.PLR", nameless}, {"00000005.PLR~", good}, {"2.PLR", good}};
  for (const auto& f : files) WriteFile(Path(f.name), f.bytes);
  std::filesystem::create_directory(root_ + "/" + Path("00000010.PLR"));
  walks = 0;
  added_path.clear();
  PlrSetListWalkHook(CountWalk);

  testing::internal::CaptureStderr();
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 2}));
  const std::string told = testing::internal::GetCapturedStderr();
  // "2.PLR" would name player 2 a second time.
  for (const char* left_out : {"7.PLR", "00000000.PLR", "ABC.PLR", "00070000.PLR", "00000009.PLR",
                               "00000011.PLR", "2.PLR"}) {
    const std::string line = std::string("SAVED\\PLAYERS\\") + left_out + " left out";
    EXPECT_NE(told.find(line), std::string::npos) << left_out;
    EXPECT_EQ(told.find(line), told.rfind(line)) << left_out << " once";
  }
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 7) << told;
  EXPECT_EQ(PlrGetListedFileNumber(2), 0);
  EXPECT_EQ(PlrGetListedFileNumber(0xFFFF), 0);

  // Counts without a change list once; a write or a delete lists again.
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlrGetFileCount(), 2);
  EXPECT_EQ(walks, 1u);
  PlrResetEditBuffer();
  PlrWriteFile(20);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 2, 20}));
  EXPECT_EQ(walks, 2u);
  PlrDeleteFile(2);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 20}));
  EXPECT_EQ(walks, 3u);

  // A file that comes between the count and the walk is not stored: the block holds the count.
  added_path = root_ + "/" + Path("00000030.PLR");
  added_bytes = good;
  PlrWriteFile(20);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 20}));
  EXPECT_EQ(walks, 4u);
  added_path.clear();
  PlrDeleteFile(20);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 30}));
  testing::internal::GetCapturedStderr();

  // The shutdown frees the block; the next count lists again.
  EXPECT_EQ(MemCountBlocks(MID_PLYR), 1);
  PlrShutdown();
  EXPECT_EQ(MemCountBlocks(MID_PLYR), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(PlrGetFileCount(), 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(walks, 6u);
  // A block that cannot be had ends the program.
  PlrShutdown();
  const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; }, realloc, free};
  testing::internal::CaptureStderr();
  EXPECT_NE(FatalText([&] {
              MemSetHeap(&refusing);
              PlrGetFileCount();
            }),
            "");
  MemSetHeap(nullptr);
  testing::internal::GetCapturedStderr();
  // An empty folder lists nothing and keeps no block.
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/SAVED/PLAYERS"))
    std::filesystem::remove_all(e.path());
  EXPECT_EQ(PlrEnumerateFiles(), 0);
  EXPECT_EQ(MemCountBlocks(MID_PLYR), 0);
}

// A deletion asked on a list screen: yes deletes the file, tells the lessons and lists again;
// no keeps it; either answer forgets the number.
TEST_F(PlayerFilesTest, AConfirmedDeletionDeletesTellsTheLessonsAndListsAgain) {
  for (const char* name : {"One", "Two"}) WriteNewPlayer(name);
  LesChoosePlayer(1);  // the lessons' chosen player: file 2
  ASSERT_EQ(LesGetChosenPlayerFile(), 2);
  PlrDeleteFile(0);
  EXPECT_EQ(LesGetChosenPlayerFile(), 2);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 2}));
  walks = 0;
  PlrSetListWalkHook(CountWalk);

  PlrSetDeletePending(1);
  PlrConfirmDelete(0);
  EXPECT_TRUE(FileExists(Path("00000001.PLR")));
  PlrConfirmDelete(1);  // nothing waits any more
  EXPECT_TRUE(FileExists(Path("00000001.PLR")));
  EXPECT_EQ(LesGetChosenPlayerFile(), 2);

  PlrSetDeletePending(2);
  PlrConfirmDelete(1);
  EXPECT_FALSE(FileExists(Path("00000002.PLR")));
  EXPECT_EQ(LesGetChosenPlayerFile(), 0) << "the deleted file is still the lessons' player";
  const u32 walks_after_delete = walks;
  EXPECT_EQ(Listed(), std::vector<u16>{1});
  EXPECT_EQ(walks, walks_after_delete) << "listed again by the deletion itself";
  PlrConfirmDelete(1);
  EXPECT_TRUE(FileExists(Path("00000001.PLR")));
}

// The folders under "SAVED" appear on a fresh program folder, existing ones are kept, and a
// folder that cannot be made gives EC_SAVE_DIRS; a folder is never made outside its drive.
TEST_F(PlayerFilesTest, TheSaveFoldersAreMadeWhenMissing) {
  const std::vector<std::string> folders = {"SAVED/SHOTS", "SAVED/GAMES", "SAVED/ROUNDS",
                                            "SAVED/TEMP", "SAVED/PLAYERS"};
  for (const std::string& f : folders) EXPECT_TRUE(std::filesystem::is_directory(root_ + "/" + f));
  WriteFile("SAVED/GAMES/GAME01.SAV", "kept");
  std::filesystem::remove_all(root_ + "/SAVED/TEMP");
  EXPECT_EQ(SvrCreateSaveFolders(), 0);
  EXPECT_EQ(ReadFile("SAVED/GAMES/GAME01.SAV"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/SAVED/TEMP"));

  // A file where "SAVED" should be: its folders cannot be made.
  std::filesystem::remove_all(root_ + "/SAVED");
  WriteFile("SAVED", "a file");
  EXPECT_EQ(SvrCreateSaveFolders(), EC_SAVE_DIRS);
  EXPECT_EQ(FilMakeDirectory("..\\OUTSIDE"), EC_SAVE_DIRS);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/../OUTSIDE"));
}
}  // namespace
