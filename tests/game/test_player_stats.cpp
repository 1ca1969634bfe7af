// The playing statistics of a shot and of a round, written to the player's own file through the
// edit buffer; the players who write nothing; the saved game's refresh from the player files
// and the resume; the quick start's match from its player files.
#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/quickstart.h"
#include "game/scoring.h"
#include "game/shotfiles.h"
#include "support.h"
#include "swing/catalogue.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;
const u16 kInPlay = 0x8000;
const u16 kTee = kInPlay | PLR_GND_TEE << 8 | PLR_MAT_TEE;
const u16 kFairway = kInPlay | 4 << 8 | 4;
const u16 kGreen = kInPlay | 4 << 8 | PLR_MAT_GREEN;
const u16 kHoled = kInPlay | PLR_GND_HOLED << 8 | PLR_MAT_GREEN;
const i32 kPin[3] = {0, 0, -100 * M};

std::string Bytes(const PLAYER_PROFILE& p) {
  u8 bytes[PLR_PROFILE_BYTES];
  PlrEncodeProfile(&p, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

class PlayerStatsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    // Holes 1 to 4 are a par 3, 4, 5 and 6 from every tee.
    DEMO_COURSE course = DemoCourseOne();
    const u16 pars[4] = {3, 4, 5, 6};
    for (u16 h = 0; h < 4; ++h)
      for (u16& par : course.holes[h].par) par = pars[h];
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(DemoCourseText(course), &scrambled, &error)) << error;
    WriteFile("COURSES/COURSE01.INF", scrambled);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    UseCourse(1, 1);
    CrsSetPinPosition(kPin);
  }
  static void UseCourse(u32 course, u8 hole) {
    CrsSetCourseNumber(course);
    CrsSetCurrentHole(hole);
  }
  // A new player written as the next free file, a woman: its number.
  static u16 WritePlayer(const char* name) {
    PlrResetEditBuffer();
    PlrSetEditName(name);
    PlrSetProfileAttribute(nullptr, 1, 0);
    const u16 number = PlrGetAttribute(12, 1);
    PlrWriteFile(number);
    return number;
  }
  // File n's player added at the first free slot from tee set 1: its slot.
  static u16 AddFromFile(u16 number) {
    PLAYER_SLOT slot;
    PlrLoadFileIntoSlot(&slot, number);
    slot.tee_set = 1;
    u16 index = PLR_FIRST_FREE;
    EXPECT_EQ(PlrAddSlot(&slot, &index), 0);
    return index;
  }
  std::string StoredFile(u16 number) {
    char name[32];
    std::snprintf(name, sizeof name, "SAVED/PLAYERS/%08u.PLR", number);
    return ReadFile(name);
  }
  // What the file of a slot's player holds when it was saved from the slot.
  static std::string Saved(const PLAYER_SLOT* slot) {
    PLAYER_PROFILE p = slot->profile;
    p.golfer &= 127;
    return Bytes(p);
  }
  // The current player's shot on the current hole from a ball there, with that lie, club and
  // shot number; the hole marked finished first when asked, as a hole-out does.
  static void Shot(const i32 from[3], u16 lie, u8 club, u16 shot, const i32 rest[3], u16 rest_lie,
                   bool finished) {
    PlrSetBallPosition(from);
    PlrSetHoleNumber(CrsGetCurrentHole());
    PLAYER_SLOT* s = PlrCurrentSlot();
    s->lie = lie;
    s->club = club;
    s->shot = shot;
    if (finished) PlrSetHoleFinished(1);
    PlrRecordShotStats(rest, rest_lie);
  }
};

// A shot along the line of the pin, 100 m from the tee; distances in metres.
struct SHOT_PLAYED {
  u32 course;
  u8 hole;  // holes 1 to 4 are a par 3, 4, 5 and 6
  i32 from_z;
  u16 lie;
  u8 club;
  u16 shot;
  i32 rest_x, rest_z;
  u16 rest_lie;
  bool finished;
};
struct SHOT_COUNTED {
  u32 holes_in_one, eagles, birdies;
  i16 par_index;  // the by-par entry that counts the hole, -1 none
  u32 putts, holes;
  i16 best_hole;  // of the case's course and hole
  i32 longest_tee, longest_putt, longest_holed;
};
struct SHOT_CASE {
  const char* name;
  SHOT_PLAYED played;
  SHOT_COUNTED counted;
};
const SHOT_CASE kShotCases[] = {
    {"AHoleInOneOnAPar3",
     {1, 1, 0, kTee, 13, 1, 0, -100, kHoled, true},
     {1, 1, 0, 0, 0, 1, 1, 100, 0, 100}},
    {"AHoleInOneOnAPar4IsNoEagle",
     {1, 2, 0, kTee, 13, 1, 0, -100, kHoled, true},
     {1, 0, 0, 1, 0, 1, 1, 100, 0, 100}},
    {"AHoledPuttFrom8mOnCourse2",
     {2, 3, -92, kGreen, 18, 5, 0, -100, kHoled, true},
     {0, 0, 0, 2, 1, 1, 5, 0, 8, 8}},
    {"AChipInForABirdieOnAPar6LeavesTheByParArraysAndThePutts",
     {1, 4, -50, kFairway, 16, 5, 0, -100, kHoled, true},
     {0, 0, 1, -1, 0, 1, 5, 0, 0, 50}},
    {"ADriveToTheFairwayIsTheLongestTeeShotOnly",
     {1, 2, 0, kTee, 0, 1, 48, -36, kFairway, false},
     {0, 0, 0, -1, 0, 0, PLR_NO_SCORE, 60, 0, 0}},
    {"AMissedPuttCountsAPutt",
     {1, 3, -92, kGreen, 18, 4, 0, -99, kGreen, false},
     {0, 0, 0, -1, 1, 0, PLR_NO_SCORE, 0, 0, 0}},
    {"AHoledBallOfAHoleNotMarkedFinishedCountsNoHole",
     {1, 1, -92, kGreen, 18, 3, 0, -100, kHoled, false},
     {0, 0, 0, -1, 1, 0, PLR_NO_SCORE, 0, 0, 0}},
};

class ShotStatsTest : public PlayerStatsTest, public testing::WithParamInterface<SHOT_CASE> {};

// Each case from a new player's profile; a hole that counts writes the slot's profile to its
// file, any other shot leaves the file as it was.
TEST_P(ShotStatsTest, TheShotCountsWhatItDid) {
  const SHOT_PLAYED& in = GetParam().played;
  const SHOT_COUNTED& c = GetParam().counted;
  const u16 number = WritePlayer("Pat Doe");
  const std::string before = StoredFile(number);
  ASSERT_EQ(PlrSelect(AddFromFile(number), 0), 0);
  UseCourse(in.course, in.hole);
  const i32 from[3] = {0, 0, in.from_z * M}, rest[3] = {in.rest_x * M, 0, in.rest_z * M};
  Shot(from, in.lie, in.club, in.shot, rest, in.rest_lie, in.finished);
  const PLAYER_SLOT* s = PlrGetSlot(PlrGetCurrentIndex());
  const PLAYER_PROFILE& p = s->profile;
  EXPECT_EQ(p.holes_in_one, c.holes_in_one);
  EXPECT_EQ(p.eagles, c.eagles);
  EXPECT_EQ(p.birdies, c.birdies);
  for (i16 i = 0; i < 3; ++i) {
    EXPECT_EQ(p.holes_by_par[i], i == c.par_index ? 1u : 0u) << i;
    EXPECT_EQ(p.strokes_by_par[i], i == c.par_index ? in.shot : 0u) << i;
  }
  EXPECT_EQ(p.putts, c.putts);
  EXPECT_EQ(p.holes_played, c.holes);
  EXPECT_EQ(p.strokes, c.holes) << "the holing stroke";
  EXPECT_EQ(p.best_hole[in.course - 1][in.hole - 1], c.best_hole);
  EXPECT_EQ(p.best_hole[2 - in.course][in.hole - 1], PLR_NO_SCORE);
  EXPECT_EQ(p.longest_tee_shot, c.longest_tee * M);
  EXPECT_EQ(p.longest_holed_putt, c.longest_putt * M);
  EXPECT_EQ(p.longest_holed_shot, c.longest_holed * M);
  EXPECT_EQ(StoredFile(number), c.holes ? Saved(s) : before);
  EXPECT_EQ(static_cast<u8>(StoredFile(number)[44]), 2) << "the woman's file keeps the model";
}
INSTANTIATE_TEST_SUITE_P(Cases, ShotStatsTest, testing::ValuesIn(kShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The slot's own profile reaches its own file, whoever the edit buffer held; a later shot of
// the same hole keeps the best score.
TEST_F(PlayerStatsTest, AHoleOutWritesThePlayersOwnFileWhateverTheEditBufferHolds) {
  const u16 a = WritePlayer("Ann Lee"), b = WritePlayer("Bo Hill");
  const u16 slot_a = AddFromFile(a);
  AddFromFile(b);
  ASSERT_EQ(PlrReadFile(b), 0);  // the player menu's last edit
  const std::string b_before = StoredFile(b);
  ASSERT_EQ(PlrSelect(slot_a, 0), 0);
  const i32 green[3] = {0, 0, -95 * M};
  Shot(green, kGreen, 18, 3, kPin, kHoled, true);
  EXPECT_EQ(StoredFile(a), Saved(PlrGetSlot(slot_a)));
  EXPECT_EQ(PlrGetSlot(slot_a)->profile.holes_played, 1u);
  EXPECT_EQ(StoredFile(b), b_before);
  EXPECT_EQ(OptGetIdCounter(), 3u) << "no id given to a profile that has one";
}

// A new player who joined before his file was first written (no id yet): the first hole-out
// gives the file the counter's id and the slot takes it back, so that later writes keep it and
// the file still belongs to the slot.
TEST_F(PlayerStatsTest, ANewPlayersFirstWriteGivesHisSlotTheId) {
  PlrResetEditBuffer();
  PLAYER_SLOT record{};
  record.profile = *PlrEditBuffer();
  record.tee_set = 1;
  u16 index = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&record, &index), 0);
  ASSERT_EQ(PlrSelect(index, 0), 0);
  const i32 green[3] = {0, 0, -95 * M};
  for (u32 holes = 1; holes <= 2; ++holes) {
    SCOPED_TRACE(holes);
    Shot(green, kGreen, 18, 3, kPin, kHoled, true);
    const PLAYER_SLOT* s = PlrGetSlot(index);
    EXPECT_EQ(s->profile.unique_id, 1u);
    EXPECT_EQ(OptGetIdCounter(), 2u);
    EXPECT_EQ(StoredFile(1), Saved(s));
    EXPECT_EQ(s->profile.holes_played, holes);
  }
  PLAYER_PROFILE file;
  ASSERT_EQ(PlrReadFileForSlot(&file), 1);
  PlrRefreshStatsFromFile(&file);
  EXPECT_EQ(PlrGetSlot(index)->detached, 0);
}

// A recorded opponent, a detached player and a player without a file (number 0) write
// nothing; the last keeps its statistics in its slot.
TEST_F(PlayerStatsTest, PlayersWithoutAFileOfTheirOwnWriteNothing) {
  const u16 number = WritePlayer("Ann Lee");
  const std::string stored = StoredFile(number);
  const struct {
    const char* what;
    bool recorded, detached, no_file;
    u32 holes_in_slot;
  } cases[] = {
      {"recorded", true, false, false, 0},
      {"detached", false, true, false, 0},
      {"without a file", false, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlrClearAllSlots(1);
    PLAYER_SLOT record{};
    if (c.no_file)
      PlrInitNewSlot(&record);
    else
      PlrLoadFileIntoSlot(&record, number);
    if (c.recorded) record.profile.options &= ~PLR_OPT_HUMAN;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&record, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    PlrCurrentSlot()->detached = c.detached;
    const i32 green[3] = {0, 0, -95 * M};
    Shot(green, kGreen, 18, 3, kPin, kHoled, true);
    PlrSaveCurrentProfile();
    EXPECT_EQ(PlrCurrentSlot()->profile.holes_played, c.holes_in_slot);
    EXPECT_EQ(StoredFile(number), stored);
    EXPECT_FALSE(FileExists("SAVED/PLAYERS/00000000.PLR"));
    EXPECT_EQ(OptGetIdCounter(), 2u);
  }
}

struct ROUND_CASE {
  const char* name;
  u16 match_type, play_for_handicaps;
  u32 course;
  u16 holes;          // played: 5 strokes on each of the first 13, 4 on the others
  i16 previous_best;  // of the course
  u32 resumed;
  // Expected
  i16 best;
  u32 resumed_after;
  bool written;
};
// 18 holes are 85 strokes.
const ROUND_CASE kRoundCases[] = {
    {"An18HoleStrokeRoundOf85OnCourse2", 0, 0, 2, 18, PLR_NO_SCORE, 0, 85, 0, true},
    {"ABetterRoundStays", 0, 0, 2, 18, 80, 0, 80, 0, true},
    {"A9HoleRoundStoresNothing", 0, 0, 2, 9, PLR_NO_SCORE, 0, PLR_NO_SCORE, 0, false},
    {"AMatchPlayRoundStoresNothing", 1, 0, 1, 18, PLR_NO_SCORE, 2, PLR_NO_SCORE, 2, false},
    {"ARoundForHandicapsTakesOneResumedRound", 0, 1, 1, 18, PLR_NO_SCORE, 2, 85, 1, true},
};

class RoundStatsTest : public PlayerStatsTest, public testing::WithParamInterface<ROUND_CASE> {};

TEST_P(RoundStatsTest, TheRoundCountsInTheSlotAndAnEighteenHoleStrokeRoundInTheFile) {
  const ROUND_CASE& c = GetParam();
  const u16 number = WritePlayer("Ann Lee");
  const std::string before = StoredFile(number);
  const u16 slot = AddFromFile(number);
  PLAYER_SLOT* s = PlrSlotAt(slot);
  s->profile.best_round[c.course - 1] = c.previous_best;
  s->profile.resumed_handicap_rounds = c.resumed;
  for (u16 h = 0; h < c.holes; ++h) s->strokes[h] = static_cast<i8>(h < 13 ? 5 : 4);
  GopSetOption(GOP_MATCH_TYPE, c.match_type);
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, c.play_for_handicaps);
  UseCourse(c.course, 18);
  PlrRecordAllRoundStats();
  EXPECT_EQ(s->profile.rounds_played, 1u);
  EXPECT_EQ(s->profile.best_round[c.course - 1], c.best);
  EXPECT_EQ(s->profile.best_round[2 - c.course], PLR_NO_SCORE);
  EXPECT_EQ(s->profile.resumed_handicap_rounds, c.resumed_after);
  EXPECT_EQ(StoredFile(number), c.written ? Saved(s) : before);
}
INSTANTIATE_TEST_SUITE_P(Cases, RoundStatsTest, testing::ValuesIn(kRoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A saved game's player whose file has the same id takes the file's handicap data and
// statistics and keeps the rest of the saved slot; a handicap earned since the save then
// survives the next write. Another player's file, or a damaged one, detaches the slot.
TEST_F(PlayerStatsTest, ASavedGamesPlayerTakesHisFilesHandicapAndStatisticsOnly) {
  const u16 number = WritePlayer("Ann Lee");
  const u16 slot = AddFromFile(number);
  ASSERT_EQ(PlrSelect(slot, 0), 0);
  // Since the save the player played elsewhere: a new handicap and more statistics; the
  // player creation gave the file another name, hand, golfer and bag too.
  PLAYER_PROFILE since;
  ASSERT_EQ(PlrReadFile(number), 0);
  PlrCopyEditBuffer(&since);
  std::snprintf(since.name, sizeof since.name, "Ann Renamed");
  since.options ^= PLR_OPT_MALE | PLR_OPT_HANDS;
  since.golfer = 5;
  since.bag |= 2;
  since.handicap = 150;
  since.history[0] = 162;
  since.handicap_rounds = 3;
  since.rounds_played = 7;
  since.holes_played = 120;
  since.putts = 300;
  WriteFile("SAVED/PLAYERS/00000001.PLR", Bytes(since));
  const PLAYER_PROFILE saved_slot = PlrGetSlot(slot)->profile;

  PLAYER_PROFILE file;
  ASSERT_EQ(PlrReadFileForSlot(&file), 1);
  PlrRefreshStatsFromFile(&file);
  const PLAYER_SLOT* s = PlrGetSlot(slot);
  EXPECT_EQ(s->detached, 0);
  EXPECT_EQ(s->profile.handicap, 150);
  EXPECT_EQ(s->profile.history[0], 162);
  EXPECT_EQ(s->profile.handicap_rounds, 3);
  EXPECT_EQ(s->profile.rounds_played, 7u);
  EXPECT_EQ(s->profile.holes_played, 120u);
  EXPECT_EQ(s->profile.putts, 300u);
  EXPECT_STREQ(s->profile.name, saved_slot.name);
  EXPECT_EQ(s->profile.golfer, saved_slot.golfer);
  EXPECT_EQ(s->profile.options, saved_slot.options);
  EXPECT_EQ(s->profile.bag, saved_slot.bag);
  // The next hole-out writes the handicap the file had.
  const i32 green[3] = {0, 0, -95 * M};
  Shot(green, kGreen, 18, 3, kPin, kHoled, true);
  PLAYER_PROFILE after;
  ASSERT_EQ(PlrReadFile(number), 0);
  PlrCopyEditBuffer(&after);
  EXPECT_EQ(after.handicap, 150);
  EXPECT_EQ(after.holes_played, 121u);
  EXPECT_STREQ(after.name, "Ann Lee");

  // Another player's file under that number, and a damaged one: detached, nothing written.
  const u16 other = WritePlayer("Cy Other");
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {{"another player's", StoredFile(other)}, {"damaged", StoredFile(other).substr(9)}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    PlrSlotAt(slot)->detached = 0;
    WriteFile("SAVED/PLAYERS/00000001.PLR", f.bytes);
    PLAYER_PROFILE read;
    PlrRefreshStatsFromFile(PlrReadFileForSlot(&read) ? &read : nullptr);
    EXPECT_EQ(s->detached, 1);
    Shot(green, kGreen, 18, 3, kPin, kHoled, true);
    EXPECT_EQ(StoredFile(number), f.bytes);
  }
}

TEST_F(PlayerStatsTest, ResumingASavedGameForHandicapsRaisesAndWritesTheResumedRounds) {
  const u16 a = WritePlayer("Ann Lee"), b = WritePlayer("Bo Hill");
  AddFromFile(a);
  AddFromFile(b);
  ASSERT_EQ(PlrSelect(1, 0), 0);
  for (u16 for_handicaps : {0, 1}) {
    SCOPED_TRACE(for_handicaps);
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, for_handicaps);
    PlrResumeSavedPlayers(static_cast<u16>(3 + for_handicaps));
    for (u16 slot : {0, 1}) {
      const PLAYER_SLOT* s = PlrGetSlot(slot);
      EXPECT_EQ(s->reload_count, 3 + for_handicaps);
      EXPECT_EQ(s->profile.resumed_handicap_rounds, for_handicaps);
      EXPECT_EQ(StoredFile(s->profile.file_number).substr(266, 4),
                std::string(1, static_cast<char>(for_handicaps)) + std::string(3, '\0'));
    }
    EXPECT_EQ(PlrGetCurrentIndex(), 1);
  }
}

// The quick start's players come from their files into slots 0, 1, ... with the current
// course and the match's mulligans and gimmies; the first is selected with its swings.
TEST_F(PlayerStatsTest, TheQuickStartsMatchIsBuiltFromItsPlayerFiles) {
  LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01,M02"});
  for (const char* folder : {"SWINGS/MPLR0001/", "SWINGS/MPLR0002/"})
    WriteFile(std::string(folder) + "SWING.BIN", DemoEncodeOneSwingCatalogue());
  for (u8 golfer : {2, 1, 2}) {
    PlrResetEditBuffer();
    PlrSetProfileAttribute(nullptr, 9, golfer);
    PlrWriteFile(PlrGetAttribute(12, 1));
  }
  // The quick start saved with players 2 and 3, then an earlier match of three players.
  const u16 numbers[2] = {2, 3};
  for (u16 n : numbers) AddFromFile(n);
  ASSERT_EQ(QckSaveQuickstart(), 0);
  PlrClearAllSlots(1);
  for (u16 n : {1, 2, 3}) AddFromFile(n);
  ASSERT_EQ(MemCountBlocks(MID_CMNT_PP), 3);
  GopSetOption(GOP_MULLIGANS, 3);
  GopSetOption(GOP_GIMMIES, 61);
  UseCourse(2, 1);
  ASSERT_EQ(PlrBuildQuickstartMatch(), 0);
  EXPECT_EQ(PlrGetPlayerCount(), 2);
  EXPECT_EQ(MemCountBlocks(MID_CMNT_PP), 2);
  for (u16 slot : {0, 1}) {
    const PLAYER_SLOT* s = PlrGetSlot(slot);
    EXPECT_EQ(Bytes(s->profile), StoredFile(numbers[slot]));
    u8 bytes[PLR_SLOT_BYTES];
    PlrEncodeSlot(s, bytes);
    EXPECT_EQ(bytes[298], 0);
    EXPECT_EQ(s->hole_and_course, 2 << 5);
    EXPECT_EQ(s->mulligans_left, 3);
    EXPECT_EQ(s->gimmie_distance, 61);
  }
  EXPECT_EQ(PlrGetCurrentIndex(), 0);
  EXPECT_EQ(SwgGetLoadedGolfer(), 1);

  // The set-up holds at most four players: a match of five saves its first four.
  PlrClearAllSlots(1);
  for (u16 n : {1, 2, 3, 1, 2}) AddFromFile(n);
  ASSERT_EQ(QckSaveQuickstart(), 0);
  EXPECT_EQ(QckGetPlayerCount(), 4);
  ASSERT_EQ(PlrBuildQuickstartMatch(), 0);
  EXPECT_EQ(PlrGetPlayerCount(), 4);
  for (u16 slot = 0; slot < 4; ++slot)
    EXPECT_EQ(PlrGetSlot(slot)->profile.file_number, (slot % 3) + 1);
}
}  // namespace
