// The saved-round index and its filter over round files the program's own writer makes, the
// details panel and the deletion, and a recorded opponent from joining to the start of the
// round: names the index takes and leaves, a folder that grows while it is read, the handicap
// limit the HUMAN players set, and files damaged after the scan.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files.h"
#include "game/roundflow.h"
#include "playermenu_fixture.h"
#include "screens/descpanels.h"

namespace {
class SavedRoundsTest : public PlayerMenuTest {
 protected:
  std::string RoundFile(u16 n) {
    char name[32];
    std::snprintf(name, sizeof name, "SAVED/ROUNDS/RND%05u.RND", n);
    return ReadFile(name);
  }
  static std::vector<u16> Listed() {
    std::vector<u16> rounds;
    for (u16 i = 0; i < SvrCountListedRounds(); ++i) rounds.push_back(SvrGetListedRoundNumber(i));
    return rounds;
  }
  // A HUMAN player of that handicap joins from the saved-player list (file n, row n).
  void AddHuman(u16 n, i16 handicap) {
    WritePlayer(n, "Human " + std::to_string(n), handicap);
    ListSlider(PLR_WID_FILE_LIST, PlrGetFileCount(), 0);
    ASSERT_EQ(PlrFillPlayerFileList(), 0);
    ASSERT_EQ(PlrAddFromList(static_cast<u16>(PLR_WID_FILE_ROW + n - 1), PLR_SOURCE_FILES), 0);
  }
  // The round listed at the entry joins as the recorded opponent.
  static void AddRound(u16 entry) {
    ASSERT_EQ(SvrFillSavedRoundList(), 0);
    ASSERT_EQ(PlrAddFromList(static_cast<u16>(PLR_WID_ROUND_ROW + entry), 0), 0);
  }
};

TEST_F(SavedRoundsTest, WithoutRoundFilesTheListIsEmpty) {
  EXPECT_EQ(SvrScanRounds(), 0);
  EXPECT_EQ(SvrCountListedRounds(), 0);
  EXPECT_EQ(SvrGetListedRoundNumber(0), 0);
  ASSERT_EQ(SvrFillSavedRoundList(), 0);
  for (u16 r = 0; r < PLR_LIST_ROWS; ++r) EXPECT_FALSE(Shown(PLR_WID_ROUND_ROW + r)) << r;
  EXPECT_FALSE(Shown(PLR_WID_ROUND_LIST));
}

// The list offers rounds of the filter's course by golfers worse than the best HUMAN player, or
// than 12.0 when every HUMAN player is 12.0 or worse.
TEST_F(SavedRoundsTest, TheFilterTakesTheCourseAndTheBestHumansHandicap) {
  WriteRound("Ten On Two", 100, 2);
  WriteRound("Fifteen On Two", 150, 2);
  WriteRound("Ten On One", 100, 1);
  SvrSetRoundFilterCourse(2);
  EXPECT_EQ(SvrScanRounds(), 3);
  AddHuman(1, 120);
  AddHuman(2, 200);
  EXPECT_EQ(SvrGetRoundFilterLimit(), 120);
  EXPECT_EQ(Listed(), std::vector<u16>{2});
  AddHuman(3, 80);
  EXPECT_EQ(SvrGetRoundFilterLimit(), 80);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 2}));
  ASSERT_EQ(SvrFillSavedRoundList(), 0);
  EXPECT_EQ(Text(PLR_WID_ROUND_ROW), "Ten On Two");
  EXPECT_EQ(Text(PLR_WID_ROUND_ROW + 1), "Fifteen On Two");
  EXPECT_FALSE(Shown(PLR_WID_ROUND_ROW + 2));
  // The 8.0 player leaves: back to 12.0.
  ASSERT_EQ(PlrRemoveFromMatch(2), 0);
  EXPECT_EQ(SvrGetRoundFilterLimit(), 120);
  EXPECT_EQ(Listed(), std::vector<u16>{2});
}

// A HUMAN player of 5.0 lowers the limit to 50 and drops the recorded opponent of 4.0, whose
// row and list-mode switch come back; a table entry of another kind is fatal.
TEST_F(SavedRoundsTest, ABetterHumanDropsARecordedOpponentBelowTheLimit) {
  WriteRound("Four", 40);
  AddHuman(1, 200);
  // The list never offers a round better than the limit: the opponent joins as the player
  // menu's add would have it.
  EXPECT_TRUE(Listed().empty());
  SvrLoadRecordedPlayer(1);
  GamSetMatchPlayer(1, GAM_PLAYER_RECORDED, 1);
  ASSERT_EQ(PlrGetPlayerCount(), 2);
  AddHuman(2, 50);
  EXPECT_EQ(SvrGetRoundFilterLimit(), 50);
  EXPECT_EQ(PlrGetPlayerCount(), 2);
  EXPECT_EQ(PlrAnyRecordedPlayer(), 0);
  EXPECT_EQ(GamGetMatchPlayerKind(1), GAM_PLAYER_HUMAN);
  EXPECT_EQ(GamGetMatchPlayerRound(1), 2);
  EXPECT_EQ(Text(PLR_WID_MATCH_ROW + 1), "Human 2");
  EXPECT_TRUE(Shown(PLR_WID_LIST_SWITCH));
  EXPECT_TRUE(Listed().empty());

  GamSetMatchPlayer(1, 2, 2);
  EXPECT_EQ(FatalText([] { SvrUpdateRoundFilter(); }),
            "ALIEN WARNING : There is a game player who is neither HUMAN or RECORDED.");
}

// Only "RND%05u.RND" of 1..65535, in any case, of a whole round file is indexed, in number
// order; a damaged file is named once.
TEST_F(SavedRoundsTest, TheIndexTakesWholeRoundFilesByTheirNames) {
  for (int i = 0; i < 4; ++i) WriteRound("Round " + std::to_string(i + 1), 200);
  const std::string good = RoundFile(1);
  WriteFile("SAVED/ROUNDS/RND00000.RND", good);
  WriteFile("SAVED/ROUNDS/RND7.RND", good);
  WriteFile("SAVED/ROUNDS/RND000003.RND", good);
  WriteFile("SAVED/ROUNDS/RND00004.RND", good.substr(0, good.size() - 5));
  std::filesystem::rename(root_ + "/SAVED/ROUNDS/RND00002.RND", root_ + "/SAVED/ROUNDS/rnd00005.rnd");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SvrCountRoundFiles(), 3);
  EXPECT_EQ(SvrScanRounds(), 3);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 3, 5}));
  for (const char* name : {"RND00000.RND", "RND7.RND", "RND000003.RND", "RND00004.RND"})
    EXPECT_NE(said.find(name), std::string::npos) << name;
  EXPECT_EQ(said.find("RND00004.RND"), said.rfind("RND00004.RND")) << "named once";
  EXPECT_EQ(said.find("rnd00005"), std::string::npos);
  char name[PLR_NAME_BYTES];
  SvrGetRoundPlayerName(5, name);
  EXPECT_STREQ(name, "Round 2");
}

// Files that arrive between the count and the walk are left out of the index, never written
// past its end.
TEST_F(SavedRoundsTest, AFolderThatGrowsWhileItIsReadIsNeverWrittenPast) {
  WriteRound("First", 200);
  WriteRound("Second", 200);
  static std::string copy;
  static std::string folder;
  copy = RoundFile(1);
  folder = root_ + "/SAVED/ROUNDS/";
  SvrSetScanWalkHook([] {
    for (int n = 3; n <= 9; ++n) std::ofstream(folder + "RND0000" + std::to_string(n) + ".RND") << copy;
  });
  EXPECT_EQ(SvrScanRounds(), 2);
  SvrSetScanWalkHook(nullptr);
  EXPECT_EQ(Listed(), (std::vector<u16>{1, 2}));
  SvrSetRescanNeeded();
  EXPECT_EQ(SvrCountListedRounds(), 9);
}

// Yes deletes the pending round and scans again, no keeps it; either forgets the number.
TEST_F(SavedRoundsTest, DeletingARoundAsksFirst) {
  WriteRound("Kept", 200);
  WriteRound("Gone", 200);
  EXPECT_EQ(SvrScanRounds(), 2);
  SvrSetDeletePending(2);
  SvrConfirmDelete(0);
  EXPECT_TRUE(FileExists("SAVED/ROUNDS/RND00002.RND"));
  SvrConfirmDelete(1);  // nothing pending any more
  EXPECT_TRUE(FileExists("SAVED/ROUNDS/RND00002.RND"));
  SvrSetDeletePending(2);
  SvrConfirmDelete(1);
  EXPECT_FALSE(FileExists("SAVED/ROUNDS/RND00002.RND"));
  EXPECT_EQ(Listed(), std::vector<u16>{1});
}

// A round's details are shown once; again only after they were forgotten.
TEST_F(SavedRoundsTest, ARoundIsDescribedOnceUntilForgotten) {
  WriteRound("Ann Lee", 200);
  WriteRound("Bob Ray", 200);
  EXPECT_EQ(SvrShowRoundInfo(1), 1);
  EXPECT_EQ(SvrShowRoundInfo(1), 0);
  EXPECT_EQ(SvrShowRoundInfo(2), 1);
  EXPECT_EQ(SvrShowRoundInfo(2), 0);
  SvrForgetShownRound();
  EXPECT_EQ(SvrShowRoundInfo(2), 1);
  EXPECT_EQ(Text(MNU_WID_ROUND_NAME), "Bob Ray  (20.0)");
}

// A round file damaged after the scan ends the program naming it when its player is added,
// before anything joins.
TEST_F(SavedRoundsTest, ARoundDamagedAfterTheScanIsFatalWhenAdded) {
  WriteRound("Rob Recorded", 200);
  AddHuman(1, 200);
  ASSERT_EQ(SvrFillSavedRoundList(), 0);
  const std::string whole = RoundFile(1);
  WriteFile("SAVED/ROUNDS/RND00001.RND", whole.substr(0, whole.size() - 1));
  EXPECT_EQ(FatalText([] { PlrAddFromList(PLR_WID_ROUND_ROW, 0); })
                .find("Error reading file (SAVED\\ROUNDS\\RND00001.RND)"),
            0u);
  EXPECT_EQ(PlrGetPlayerCount(), 1);
}

// A round whose set-up was damaged after its player joined (a match type out of range) ends
// the program at the start naming it: the set-up in force stays and no shot file is made.
TEST_F(SavedRoundsTest, ARoundWhoseSetUpIsRefusedEndsTheStartChangingNothing) {
  GopSetOption(GOP_MULLIGANS, 3);
  WriteRound("Rob Recorded", 200);
  GopResetModule();
  AddHuman(1, 200);
  AddRound(0);
  std::string round = RoundFile(1);
  MATCH_SETUP setup;
  u8* at = reinterpret_cast<u8*>(&round[SVR_ROUND_SETUP_AT]);
  GopDecodeSetup(at, &setup);
  setup.options[GOP_MATCH_TYPE] = 99;
  GopEncodeSetup(&setup, at);
  WriteFile("SAVED/ROUNDS/RND00001.RND", round);
  const u16 mulligans = GopGetOption(GOP_MULLIGANS), holes = GopGetOption(GOP_NUMBER_OF_HOLES);
  ASSERT_NE(mulligans, 3);
  EXPECT_EQ(FatalText([] { GamRecreateRecordedRound(); })
                .find("Error reading file (SAVED\\ROUNDS\\RND00001.RND)"),
            0u);
  EXPECT_EQ(GopGetOption(GOP_MULLIGANS), mulligans);
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), holes);
  EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), 0);
  char temp[32];
  SvrTempPath(PlrFirstRecordedSlot(), temp, sizeof temp);
  EXPECT_NE(FilAccess(temp, 4), 0);
}

// A recorded opponent joins with its profile alone, without the HUMAN bit and without a shot
// file; the round's start recreates the file from the round's copy, puts the round's set-up in
// force and leaves as many holes as it had.
TEST_F(SavedRoundsTest, ARecordedOpponentIsRecreatedAtTheStart) {
  GopSetOption(GOP_MULLIGANS, 3);
  GopSetOption(GOP_NUMBER_OF_HOLES, 9);
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h < 9);
  GopApplyPlayableHoles();
  WriteRound("Rob Recorded", 200);
  const std::string round = RoundFile(1);
  SVR_ROUND_FILE parts;
  ASSERT_EQ(SvrCheckRoundFile(reinterpret_cast<const u8*>(round.data()),
                              static_cast<u32>(round.size()), &parts),
            0);

  GopResetModule();
  AddHuman(1, 200);
  AddRound(0);
  const u16 slot = PlrFirstRecordedSlot();
  ASSERT_EQ(slot, 1);
  const PLAYER_SLOT* s = PlrGetSlot(slot);
  EXPECT_EQ(s->profile.options & PLR_OPT_HUMAN, 0);
  EXPECT_STREQ(s->profile.name, "Rob Recorded");
  EXPECT_EQ(s->profile.handicap, 200);
  EXPECT_EQ(s->shot, 0);
  EXPECT_EQ(s->running_score, 0);
  for (i8 strokes : s->strokes) EXPECT_EQ(strokes, 0);
  char temp[32];
  SvrTempPath(slot, temp, sizeof temp);
  EXPECT_NE(FilAccess(temp, 4), 0) << "no shot file before the start";
  EXPECT_NE(GopGetOption(GOP_MULLIGANS), 3);

  GamRecreateRecordedRound();
  EXPECT_EQ(ReadFile("SAVED/TEMP/PLR00001.TMP"), round.substr(parts.temp_at));
  EXPECT_EQ(GopGetOption(GOP_MULLIGANS), 3);
  EXPECT_EQ(GopGetOption(GOP_NUMBER_OF_HOLES), 9);
  EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), 9);
  for (u16 h = 0; h < GOP_HOLES; ++h) EXPECT_EQ(GopGetPlayableHole(h), h < 9 ? 1 : 0) << h;
  // An entry beyond the hole's count is the file's fault, never a read past its table.
  u16 kind = 0;
  EXPECT_EQ(FatalText([slot, &kind] { SvrReadShotEntry(slot, 1, 2, &kind); })
                .find("Error reading file (SAVED\\TEMP\\PLR00001.TMP)"),
            0u);
}
}  // namespace
