// Saved games: the block's bytes against a layout written down by hand and the file's parts at
// their offsets; the save and load screen's buttons on the slot group; the reload count, the
// players refreshed from their files or detached, the resumed handicap rounds; a round trip
// into a program state dirtied by another round; damaged files refused whole before anything
// changes; saves and marks that fail leaving the old file as it was.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "course/course.h"
#include "game/commentary/commentary.h"
#include "game/commentary/state.h"
#include "game/game_classes_fixture.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/savedgames.h"
#include "game/shotfile_fixture.h"
#include "game/shotfiles.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "platform/clock.h"
#include "screens/savescreen.h"
#include "screens/courseselect.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

namespace {
const u32 kClock = 851212800u;  // 0x32bc7a00

std::string Str(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
const u8* U8(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

// Bytes of these hex digits (blanks ignored) at their offsets in a zeroed block.
struct FIELD {
  u32 offset;
  const char* hex;
};
std::string Filled(u32 size, const std::vector<FIELD>& fields) {
  std::string bytes(size, '\0');
  for (const FIELD& f : fields) {
    std::string digits;
    for (const char* c = f.hex; *c; ++c)
      if (*c != ' ') digits += *c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
      bytes[f.offset + i / 2] = static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string SlotBytes(const PLAYER_SLOT& slot) {
  u8 bytes[PLR_SLOT_BYTES];
  PlrEncodeSlot(&slot, bytes);
  return Str(bytes, sizeof bytes);
}

class SavedGamesTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    DEMO_COURSE course = DemoCourseOne();
    course.second_title = "Demo Links";
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(DemoCourseText(course), &scrambled, &error)) << error;
    WriteFile("COURSES/COURSE01.INF", scrambled);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    CrsSetCourseNumber(1);
    PltClockSetWallClock(&kClock);
  }
  void TearDown() override {
    CdrSetDiscPrompt(nullptr);
    PltClockSetWallClock(nullptr);
    GameClassesTest::TearDown();
  }

  // A new player written as the next free file: its number.
  static u16 WritePlayer(const char* name) {
    PlrResetEditBuffer();
    PlrSetEditName(name);
    const u16 number = PlrGetAttribute(12, 1);
    PlrWriteFile(number);
    return number;
  }
  static void AddFromFile(u16 number) {
    PLAYER_SLOT slot;
    PlrLoadFileIntoSlot(&slot, number);
    slot.in_use = 1;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
  // The round the tests save: Ann Lee and Bob Smith from their files after holes 1 and 2 of
  // a points round, Bob to play, each slot's record and the standings marked, a temporary file
  // of strokes for each (Ann's second hole ending with a penalty and its mark).
  void TwoPlayersAfterHoleTwo() {
    PlrClearAllSlots(1);
    AddFromFile(WritePlayer("Ann Lee"));
    AddFromFile(WritePlayer("Bob Smith"));
    CrsSetCurrentHole(2);
    GopSetOption(GOP_MATCH_TYPE, 2);
    GopSetOption(GOP_TEES, 1);
    GopSetOption(GOP_NUMBER_OF_HOLES, 18);
    for (u16 h = 0; h < 18; ++h) GopSetPlayableHole(h, 1);
    GopApplyPlayableHoles();
    for (u16 h : {0, 1}) {
      GopSetPlayableHole(h, 0);
      GopCountDownHolesLeft();
    }
    const std::vector<SHOT_FILE_ENTRY> strokes[2][2] = {
        {{{SHT_NORMAL, 0}, {SHT_NORMAL, 0}}, {{SHT_NORMAL, 0}, {SHT_PENALTY, 0}}},
        {{{SHT_NORMAL, 0}}, {{SHT_DROPBACK, 3}, {SHT_NORMAL, 0}}}};
    for (u16 slot : {0, 1}) {
      ASSERT_EQ(PlrSelect(slot, 0), 0);
      PLAYER_SLOT* s = PlrSlotAt(slot);
      s->strokes[0] = static_cast<i8>(4 + slot);
      s->strokes[1] = static_cast<i8>(5 - slot);
      s->play_order = static_cast<u16>(2 - slot);
      s->reload_count = 5;
      for (u16 k = 0; k < CMT_PLAYER_SLOTS; ++k) CmtSetSlot(s->commentary, k, 1000 * slot + k);
      for (u16 hole : {1, 2}) {
        PlrSetHoleNumber(hole);
        CrsSetCurrentHole(static_cast<u8>(hole));
        for (const SHOT_FILE_ENTRY& e : strokes[slot][hole - 1]) {
          if (e.kind == SHT_DROPBACK)
            SvrAppendDropBackEntry(slot, hole, e.steps);
          else
            SvrAppendShotEntry(slot, hole, e.kind);
        }
      }
    }
    CmtPlayerList()->round_average_sum = 77;
    ASSERT_EQ(PlrSelect(1, 0), 0);
  }

  // The save screen in a mode: its slot group with the four entries.
  static u16 SaveScreen(u16 mode) {
    EXPECT_EQ(MnuBuildSaveScreen(mode), 0);
    return Window(SVG_WID_GROUP);
  }
  static void Choose(u16 slot) {
    WinSendMessage(Window(SVG_WID_GROUP), MSG_COMMAND, CMD_GROUP_SELECT,
                   Window(SVG_WID_FIRST_ENTRY + slot));
  }
  static SAVED_GAME_BLOCK Details(u16 slot) {
    SAVED_GAME_BLOCK block;
    block.players = 99;
    EXPECT_EQ(SvgLoadGame(slot, &block, 0), 0);
    return block;
  }
  static u16 Save(u16 slot) {
    SAVED_GAME_BLOCK block;
    SvgGatherGame(&block);
    return SvgSaveGame(slot, &block);
  }
  static u16 Load(u16 slot) {
    SAVED_GAME_BLOCK block;
    EXPECT_EQ(SvgLoadGame(slot, &block, 1), 0);
    return block.players;
  }
  std::string Game(u16 slot = 0) {
    return ReadFile("SAVED/GAMES/GAME0" + std::to_string(slot + 1) + ".SAV");
  }
  std::string Temp(u16 slot) {
    const std::string name = "SAVED/TEMP/PLR0000" + std::to_string(slot) + ".TMP";
    return FileExists(name) ? ReadFile(name) : "";
  }

  // What a load restores: the 32 slots as stored (reload counts as they stand), the set-up, the
  // commentary's block, the temporary files and the current player.
  struct STATE {
    std::vector<std::string> slots, temps;
    std::string setup, commentary;
    u16 current = 0, count = 0;
    bool operator==(const STATE& o) const {
      return slots == o.slots && temps == o.temps && setup == o.setup &&
             commentary == o.commentary && current == o.current && count == o.count;
    }
  };
  STATE State() {
    STATE s;
    for (u16 i = 0; i < PLR_SLOTS; ++i) {
      s.slots.push_back(SlotBytes(*PlrGetSlot(i)));
      s.temps.push_back(Temp(i));
    }
    u8 setup[GOP_SETUP_BYTES];
    GopEncodeCurrentSetup(0, setup);
    s.setup = Str(setup, sizeof setup);
    std::vector<u8> block;
    CmtEncodeState(&block);
    s.commentary = Str(block.data(), block.size());
    s.current = PlrGetCurrentIndex();
    s.count = PlrGetPlayerCount();
    return s;
  }
  // The state with each used slot's reload count raised by one, as a load leaves it.
  static STATE Reloaded(STATE s) {
    for (std::string& slot : s.slots)
      if (slot[0] != 0) slot[397] = static_cast<char>(slot[397] + 1);
    return s;
  }
};

// The block of two players against its bytes written down from the layout: the names after each
// player's first blank, the reserved bytes zero; the file's parts at their offsets (the set-up of
// the holes still to play, the head and the slots, the commentary block of 2774 bytes, then each
// player's temporary file), saved from the screen's fourth entry into GAME04.SAV, whose entry is
// built again and stays selected.
TEST_F(SavedGamesTest, TheFileHoldsItsPartsAtTheirOffsets) {
  TwoPlayersAfterHoleTwo();
  SaveScreen(1);
  Choose(3);
  EXPECT_EQ(SvgSaveChosenSlot(), 0);
  ASSERT_TRUE(FileExists("SAVED/GAMES/GAME04.SAV"));
  for (const char* other : {"GAME01.SAV", "GAME02.SAV", "GAME03.SAV"})
    EXPECT_FALSE(FileExists(std::string("SAVED/GAMES/") + other));
  EXPECT_TRUE(WinTestStyleByID(SVG_WID_FIRST_ENTRY + 3, WSTYLE_SELECTED));
  EXPECT_EQ(WinGetParent(Window(SVG_WID_FIRST_ENTRY + 3)), Window(SVG_WID_GROUP));

  const std::string file = Game(3);
  const std::vector<FIELD> fields = {
      {0, "0001"},                     // 256
      {2, "0200"},                     // players
      {4, "4c6565"},                   // "Lee"
      {36, "536d697468"},              // "Smith"
      {1028, "01000000"},              // course
      {1032, "44656d6f204c696e6b73"},  // title
      {1052, "0200"},                  // hole
      {1054, "1000"},                  // 16 left
      {1056, "0100"},                  // tees
      {1058, "0200"},                  // points
      {1060, "0500"},                  // reloads
      {1078, "007abc32"},              // time
  };
  const std::string block = Filled(SVG_BLOCK_BYTES, fields);
  ASSERT_GT(file.size(), SVG_STATE_AT);
  EXPECT_EQ(file.substr(0, SVG_BLOCK_BYTES), block);
  u8 setup[GOP_SETUP_BYTES];
  GopEncodeCurrentSetup(0, setup);
  EXPECT_EQ(file.substr(1082, 128), Str(setup, sizeof setup));
  EXPECT_EQ(BytGetU16(U8(file) + 1082 + 66), 0) << "hole 1 no longer to play";
  EXPECT_EQ(BytGetU16(U8(file) + 1082 + 68), 0) << "nor hole 2";
  EXPECT_EQ(BytGetU16(U8(file) + 1082 + 70), 1) << "hole 3 to play";
  EXPECT_EQ(file.substr(1210, 16), Filled(16, {{0, "0100 0200"}}));
  for (u16 i = 0; i < PLR_SLOTS; ++i)
    EXPECT_EQ(file.substr(1226 + 444 * i, 444), SlotBytes(*PlrGetSlot(i))) << i;
  EXPECT_EQ(file.substr(15434, 4), "CMTS");
  std::vector<u8> state;
  CmtEncodeState(&state);
  ASSERT_EQ(state.size(), 2774u);
  EXPECT_EQ(file.substr(15434, 2774), Str(state.data(), state.size()));
  const std::string first = Temp(0), second = Temp(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(file.substr(15434 + 2774, first.size()), first);
  EXPECT_EQ(file.substr(15434 + 2774 + first.size()), second);
}

// Each full load raises the file's reload count, which the players take into round files; the
// screen's details read the block alone and change nothing.
TEST_F(SavedGamesTest, EachLoadRaisesTheReloadCountThatRoundFilesCarry) {
  TwoPlayersAfterHoleTwo();
  for (u16 slot : {0, 1}) PlrSlotAt(slot)->reload_count = 0;
  ASSERT_EQ(Save(0), 0);
  const std::string saved = Game();
  EXPECT_EQ(Details(0).players, 2);
  EXPECT_EQ(Game(), saved);
  for (u16 n = 1; n <= 2; ++n) {
    ASSERT_EQ(Load(0), 2);
    EXPECT_EQ(BytGetU16(U8(Game()) + 1060), n);
    EXPECT_EQ(Game().substr(1062), saved.substr(1062)) << "only the count changes";
    for (u16 slot : {0, 1}) EXPECT_EQ(PlrGetSlot(slot)->reload_count, n);
  }
  EXPECT_EQ(Details(0).reload_count, 2);
  EXPECT_EQ(SvrWriteRound(), 0);
  ROUND_FILE_HEADER h;
  ASSERT_EQ(SvrReadRoundHeader("SAVED\\ROUNDS\\RND00001.RND", &h), 0);
  EXPECT_EQ(h.reload_count, 2);
}

// Loaded players take the statistics written to their files since the save; a player whose
// file was deleted and whose number went to a new player loads detached, and the round then
// writes nothing into the new player's file. Playing for handicaps, every player's resumed
// handicap rounds are raised and written.
TEST_F(SavedGamesTest, PlayersAreRefreshedFromTheirFilesOrDetached) {
  TwoPlayersAfterHoleTwo();
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, 1);
  ASSERT_EQ(Save(0), 0);
  // Ann played a round since; Bob's file went and a new player took his number.
  PLAYER_PROFILE changed;
  ASSERT_EQ(PlrDecodeProfile(U8(ReadFile("SAVED/PLAYERS/00000001.PLR")), &changed), 0);
  changed.rounds_played = 41;
  u8 bytes[PLR_PROFILE_BYTES];
  PlrEncodeProfile(&changed, bytes);
  WriteFile("SAVED/PLAYERS/00000001.PLR", Str(bytes, sizeof bytes));
  PlrDeleteFile(2);
  ASSERT_EQ(WritePlayer("Cy New"), 2);
  const std::string new_player = ReadFile("SAVED/PLAYERS/00000002.PLR");
  PlrClearAllSlots(1);

  ASSERT_EQ(Load(0), 2);
  const PLAYER_SLOT* a = PlrGetSlot(0);
  const PLAYER_SLOT* b = PlrGetSlot(1);
  EXPECT_EQ(a->detached, 0);
  EXPECT_EQ(a->profile.rounds_played, 41u);
  EXPECT_EQ(a->profile.resumed_handicap_rounds, 1u);
  ASSERT_EQ(PlrDecodeProfile(U8(ReadFile("SAVED/PLAYERS/00000001.PLR")), &changed), 0);
  EXPECT_EQ(changed.resumed_handicap_rounds, 1u) << "written";
  EXPECT_EQ(b->detached, 1);
  EXPECT_STREQ(b->profile.name, "Bob Smith");
  EXPECT_EQ(b->profile.resumed_handicap_rounds, 1u);
  for (u16 slot : {0, 1}) {
    ASSERT_EQ(PlrSelect(slot, 0), 0);
    PlrSaveCurrentProfile();
    PlrRecordRoundStats(slot);
  }
  EXPECT_EQ(ReadFile("SAVED/PLAYERS/00000002.PLR"), new_player);
}

// Saved, then loaded into a state another round dirtied (other players and records, another
// set-up, other temporary files): the slots, the set-up, the commentary and every temporary file
// come back as saved, but the reload count one more; every old commentary record is freed and
// each used slot holds a new one.
TEST_F(SavedGamesTest, ALoadRestoresTheRoundSavedWhateverCameBetween) {
  TwoPlayersAfterHoleTwo();
  ASSERT_EQ(Save(0), 0);
  const STATE saved = State();

  PlrClearAllSlots(1);
  for (const char* name : {"Di Once", "Ed Twice", "Flo Thrice"}) AddFromFile(WritePlayer(name));
  PlrSelect(2, 0);
  GopSetOption(GOP_TEES, 4);
  for (u16 h = 0; h < 18; ++h) GopSetPlayableHole(h, h % 2);
  SvrDeleteTempFiles();
  PlrSetHoleNumber(7);
  SvrAppendShotEntry(2, 7, SHT_NORMAL);
  SvrAppendShotEntry(5, 7, SHT_NO_RECORD);
  ASSERT_EQ(MemCountBlocks(MID_CMNT_PP), 3);

  ASSERT_EQ(Load(0), 2);
  EXPECT_EQ(State(), Reloaded(saved));
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 2) << "the three old records freed, two new ones";
  for (u16 slot : {0, 1}) {
    EXPECT_NE(PlrGetSlot(slot)->commentary, 0);
    EXPECT_EQ(CmtPlayerList()->records[slot], PlrGetSlot(slot)->commentary);
  }
  EXPECT_EQ(CmtPlayerList()->round_average_sum, 77);
}

// A player who has not struck a ball has no temporary file: the saved game holds the empty file,
// and loads, as one whose hole ends with a penalty's mark does.
TEST_F(SavedGamesTest, AGameWithAPlayerWhoHasNotStruckABallLoads) {
  TwoPlayersAfterHoleTwo();
  char path[32];
  SvrTempPath(1, path, sizeof path);
  FilDelete(path);
  ASSERT_EQ(Save(0), 0);
  const STATE saved = State();
  PlrClearAllSlots(1);
  ASSERT_EQ(Load(0), 2);
  STATE loaded = State();
  EXPECT_EQ(loaded.temps[1].size(), SVR_TEMP_HEADER_BYTES) << "the empty file";
  loaded.temps[1].clear();
  EXPECT_EQ(loaded, Reloaded(saved));
}

// Loading an entry without a file does nothing and the screen stays; with the course disc
// missing the disc is asked for over the save screen and the result is 85, the game read from
// the file staying loaded and the screen kept.
TEST_F(SavedGamesTest, AnEmptySlotLoadsNothingAndAMissingDiscIsAskedFor) {
  TwoPlayersAfterHoleTwo();
  ASSERT_EQ(Save(1), 0);
  const STATE saved = State();
  PlrClearAllSlots(1);
  const STATE before = State();
  SaveScreen(0);
  Choose(2);
  EXPECT_EQ(SvgLoadChosenSlot(), 0);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(WinIsWindowIDInUse(SVG_WID_SCREEN));

  static u16 asked_disc, asked_over, asks;
  asks = 0;
  CdrSetDiscPrompt([](u16 disc, u16 parent, u16) -> u16 {
    ++asks;
    asked_disc = disc;
    asked_over = parent;
    return 0;
  });
  ScrSetCursor(CUR_HOURGLASS);
  Choose(1);
  EXPECT_EQ(SvgLoadChosenSlot(), EC_NO_VALID_CD);
  EXPECT_EQ(asks, 1);
  EXPECT_EQ(asked_disc, CrsGetInfo(CRSINFO_DISC, 3, TEE_WOM));
  EXPECT_EQ(asked_over, Window(SVG_WID_SCREEN));
  EXPECT_EQ(ScrGetCursor(), CUR_ARROW);
  EXPECT_EQ(State(), Reloaded(saved));
  EXPECT_EQ(CrsGetCurrentHole(), 3) << "the first hole in play after the saved one";
  EXPECT_EQ(BytGetU16(U8(Game(1)) + 1060), 6) << "the load counts";
}

// A damaged saved game reads as an empty slot, named on standard error; loading it changes no
// file, slot, option or temporary file; a game saved into its slot then loads.
TEST_F(SavedGamesTest, ADamagedGameIsRefusedWholeBeforeAnythingChanges) {
  TwoPlayersAfterHoleTwo();
  ASSERT_EQ(Save(0), 0);
  const std::string good = Game();
  const u32 state_at = SVG_STATE_AT, temp_at = state_at + CmtStateBytes(2);
  const u32 second_at = temp_at + static_cast<u32>(Temp(0).size());
  auto with = [&good](u32 at, const char* hex) {
    std::string b = good;
    const std::string bytes = Filled(static_cast<u32>(std::strlen(hex) / 2), {{0, hex}});
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  SVR_TEMP_HEADER second;
  SvrDecodeTempHeader(U8(good) + second_at, &second);
  u8 longer[SVR_TEMP_HEADER_BYTES];
  second.bytes[1] += 1;  // hole 2, the last played, runs one byte past the end
  SvrEncodeTempHeader(&second, longer);
  std::string past_end = good;
  past_end.replace(second_at, sizeof longer, Str(longer, sizeof longer));
  const struct {
    const char* name;
    std::string file;
  } damaged[] = {
      {"cut inside the block", good.substr(0, 1000)},
      {"cut inside the set-up", good.substr(0, 1100)},
      {"cut inside the head", good.substr(0, 1215)},
      {"cut inside the slots", good.substr(0, 5000)},
      {"cut inside the commentary", good.substr(0, state_at + 100)},
      {"cut inside the first temporary file", good.substr(0, temp_at + 100)},
      {"cut inside the last temporary file", good.substr(0, good.size() - 1)},
      {"a block count of 33", with(2, "2100")},
      {"block and head counts that differ", with(2, "0100")},
      {"head and block counts 3 over two used slots",
       with(2, "0300").replace(1212, 2, "\x03\x00", 2)},
      {"the current index a free slot", with(1210, "0500")},
      {"the current index 32", with(1210, "2000")},
      {"the tag CMTX", with(state_at, "434d5458")},
      {"a temporary file whose hole runs past the end", past_end},
      {"two bytes too many", good + std::string(2, '\0')},
      {"a dryness of 50", with(1082 + 4 + 2 * GOP_WEATHER_DRYNESS, "3200")},
  };
  const STATE before = State();
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    WriteFile("SAVED/GAMES/GAME01.SAV", d.file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Details(0).players, 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("SAVED\\GAMES\\GAME01.SAV"), std::string::npos) << said;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(0), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Game(), d.file);
    EXPECT_EQ(State(), before);
  }
  ASSERT_EQ(Save(0), 0);
  PlrClearAllSlots(1);
  EXPECT_EQ(Load(0), 2);
  EXPECT_EQ(State(), Reloaded(before));
}

// A save that fails over a used slot keeps the old game byte for byte and leaves no temporary
// file beside it, ending with the save's fatal text; a mark that fails leaves the file as it was
// and loads nothing.
TEST_F(SavedGamesTest, FailedWritesKeepTheOldGame) {
  TwoPlayersAfterHoleTwo();
  ASSERT_EQ(Save(0), 0);
  const std::string old = Game();
  PlrSlotAt(0)->strokes[2] = 3;
  SaveScreen(1);
  Choose(0);
  FilFailNextWrite(100);
  EXPECT_NE(
      FatalText([] { SvgSaveChosenSlot(); }).find("Unable to save partially completed round!"),
      std::string::npos);
  EXPECT_EQ(Game(), old);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/SAVED/GAMES"))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"GAME01.SAV"});

  const STATE before = State();
  FilFailNextWrite(100);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load(0), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GAME01.SAV"), std::string::npos);
  EXPECT_EQ(Game(), old);
  EXPECT_EQ(State(), before);
}
}  // namespace
