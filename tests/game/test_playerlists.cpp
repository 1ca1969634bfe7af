// The player menu's lists and match rows, and the set-up panels' buttons, on the pending player
// menu with the windows they work on: what each row shows, greys and hides, the match player
// table kept in step with the slots, the list mode, the club bag's limit under the virtual
// clock, and what the creation screen's done and cancel write.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "core/options.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "platform/clock.h"
#include "playermenu_fixture.h"

namespace {
std::vector<std::string> tone;
const PLR_MENU_SERVICES kToneRecorder = {
    [](u16 hz) { tone.push_back("sound " + std::to_string(hz)); },
    [](u16 ms) { tone.push_back("wait " + std::to_string(ms)); },
    [] { tone.push_back("no sound"); },
};

class PlayerListsTest : public PlayerMenuTest {
 protected:
  void SetUp() override {
    PlayerMenuTest::SetUp();
    tone.clear();
    PlrSetMenuServices(&kToneRecorder);
  }
  // Saved player n (from 1, with the slider at 0) joins the match from the list as the menu
  // shows it.
  static void AddFile(u16 n) {
    ASSERT_EQ(PlrFillPlayerFileList(), 0);
    ASSERT_EQ(PlrAddFromList(static_cast<u16>(PLR_WID_FILE_ROW + n - 1), PLR_SOURCE_FILES), 0);
  }
};

// Nine saved players hide and disable the slider, ten show it; the rows show the names from
// the slider's entry on, rows past the list are hidden and disabled, and a player already in
// the match has its row greyed.
TEST_F(PlayerListsTest, TheSavedPlayersFillTheRowsAndScrollFromTenOn) {
  struct CASE {
    u16 files, first;
    bool scrolls;
  };
  for (const CASE& c : {CASE{3, 0, false}, CASE{9, 0, false}, CASE{10, 0, true}, CASE{12, 3, true}}) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(root_ + "/SAVED/PLAYERS");
    std::filesystem::create_directories(root_ + "/SAVED/PLAYERS");
    WritePlayers(c.files);
    ListSlider(PLR_WID_FILE_LIST, c.files, c.first);
    ASSERT_EQ(PlrFillPlayerFileList(), 0);
    EXPECT_EQ(Shown(PLR_WID_FILE_LIST), c.scrolls);
    EXPECT_EQ(Enabled(PLR_WID_FILE_LIST), c.scrolls);
    for (u16 r = 0; r < PLR_LIST_ROWS; ++r) {
      SCOPED_TRACE(r);
      const u16 row = static_cast<u16>(PLR_WID_FILE_ROW + r);
      const bool filled = c.first + r < c.files;
      EXPECT_EQ(Shown(row), filled);
      EXPECT_EQ(Enabled(row), filled);
      if (filled) {
        EXPECT_EQ(Text(row), "Player " + std::to_string(c.first + r + 1));
      }
    }
  }
  ListSlider(PLR_WID_FILE_LIST, 12, 0);
  AddFile(2);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  EXPECT_FALSE(Enabled(PLR_WID_FILE_ROW + 1));
  EXPECT_TRUE(Shown(PLR_WID_FILE_ROW + 1));
  EXPECT_TRUE(Enabled(PLR_WID_FILE_ROW));
  EXPECT_EQ(WinGetTextRecord(Window(PLR_WID_FILE_ROW))->text_colour, 46);
}

// A fifth player is refused with the short tone alone; the first four each took the next match
// row, and next is enabled.
TEST_F(PlayerListsTest, AFifthPlayerOnlySoundsTheTone) {
  WritePlayers(5);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  WinSendMessageByID(PLR_WID_MENU_NEXT, MSG_DISABLE, 0, 0);  // as an empty match leaves it
  for (u16 n = 1; n <= 4; ++n) AddFile(n);
  EXPECT_TRUE(tone.empty());
  EXPECT_TRUE(Enabled(PLR_WID_MENU_NEXT));
  AddFile(5);
  EXPECT_EQ(tone, (std::vector<std::string>{"sound 100", "wait 150", "no sound"}));
  EXPECT_EQ(PlrGetPlayerCount(), 4);
  EXPECT_TRUE(Enabled(PLR_WID_FILE_ROW + 4)) << "the fifth row stays as it was";
  for (u16 i = 0; i < 4; ++i) {
    EXPECT_EQ(GamGetMatchPlayerKind(i), GAM_PLAYER_HUMAN);
    EXPECT_EQ(GamGetMatchPlayerRound(i), i + 1);
    EXPECT_EQ(Text(PLR_WID_MATCH_ROW + i), "Player " + std::to_string(i + 1));
    EXPECT_TRUE(Shown(PLR_WID_MATCH_ROW + i));
  }
}

// File 12, on a row once the list is scrolled, is greyed while its player is in the match and
// enabled again after he leaves and the list is refilled.
TEST_F(PlayerListsTest, AnAddedFileIsGreyedUntilItsPlayerLeaves) {
  WritePlayers(12);
  ListSlider(PLR_WID_FILE_LIST, 12, 3);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  const u16 row = PLR_WID_FILE_ROW + 8;  // entry 11: file 12
  ASSERT_EQ(Text(row), "Player 12");
  ASSERT_EQ(PlrAddFromList(row, PLR_SOURCE_FILES), 0);
  EXPECT_EQ(GamGetMatchPlayerRound(0), 12);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  EXPECT_FALSE(Enabled(row));
  ASSERT_EQ(PlrRemoveFromMatch(0), 0);
  EXPECT_TRUE(Enabled(row));
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  EXPECT_FALSE(Enabled(PLR_WID_MENU_NEXT));
  EXPECT_FALSE(Shown(PLR_WID_MATCH_ROW));
}

// Removing the second of three players leaves the first and third in slots 0 and 1, the table
// entries and the match rows in that order, and the entry after them zeroed.
TEST_F(PlayerListsTest, RemovingTheSecondOfThreeKeepsTheOthersInOrder) {
  WritePlayers(3);
  for (u16 n = 1; n <= 3; ++n) AddFile(n);
  ASSERT_EQ(PlrRemoveFromMatch(1), 0);
  ASSERT_EQ(PlrGetPlayerCount(), 2);
  EXPECT_EQ(SlotName(0), "Player 1");
  EXPECT_EQ(SlotName(1), "Player 3");
  EXPECT_EQ(GamGetMatchPlayerRound(0), 1);
  EXPECT_EQ(GamGetMatchPlayerRound(1), 3);
  EXPECT_EQ(GamGetMatchPlayerKind(2), 0);
  EXPECT_EQ(GamGetMatchPlayerRound(2), 0);
  EXPECT_EQ(Text(PLR_WID_MATCH_ROW), "Player 1");
  EXPECT_EQ(Text(PLR_WID_MATCH_ROW + 1), "Player 3");
  EXPECT_FALSE(Shown(PLR_WID_MATCH_ROW + 2));
  EXPECT_FALSE(Enabled(PLR_WID_MATCH_ROW + 2));
  EXPECT_EQ(Text(PLR_WID_MATCH_ROW + 2), "");
  EXPECT_TRUE(Enabled(PLR_WID_MENU_NEXT)) << "players remain";
  EXPECT_EQ(FatalText([] { PlrRemoveFromMatch(2); }),
            "Trying to access a player which doesn't exist");
}

// A saved round joins as a recorded opponent: the list-mode switch is clicked back to the
// players and put away, the match row takes the recorded colour; when that player leaves the
// switch is back, enabled, and the saved-round panel hidden.
TEST_F(PlayerListsTest, ASavedRoundJoinsAsTheOnlyRecordedOpponent) {
  WritePlayers(1);
  WriteRound("Rob Recorded", 150);
  AddFile(1);
  ASSERT_EQ(SvrFillSavedRoundList(), 0);
  ASSERT_EQ(Text(PLR_WID_ROUND_ROW), "Rob Recorded");
  EXPECT_EQ(WinGetTextRecord(Window(PLR_WID_ROUND_ROW))->text_colour, 14);
  ASSERT_EQ(PlrAddFromList(PLR_WID_ROUND_ROW, 0), 0);
  for (u16 wid = PLR_WID_SWITCH_LABEL; wid <= PLR_WID_LIST_SWITCH; ++wid) EXPECT_FALSE(Shown(wid));
  EXPECT_EQ(switch_clicks_, 1);
  EXPECT_FALSE(Enabled(PLR_WID_LIST_SWITCH));
  EXPECT_FALSE(Enabled(PLR_WID_ROUND_ROW));
  EXPECT_EQ(GamGetMatchPlayerKind(1), GAM_PLAYER_RECORDED);
  EXPECT_EQ(GamGetMatchPlayerRound(1), 1);
  EXPECT_EQ(Text(PLR_WID_MATCH_ROW + 1), "Rob Recorded");
  EXPECT_EQ(WinGetTextRecord(Window(PLR_WID_MATCH_ROW + 1))->text_colour, 14);
  ASSERT_EQ(PlrGetPlayerCount(), 2);
  EXPECT_EQ(PlrSlotIsRecorded(1), 1);
  WinSendMessageByID(PLR_WID_ROUND_INFO, MSG_SHOW, 0, 0);
  ASSERT_EQ(PlrRemoveFromMatch(1), 0);
  for (u16 wid = PLR_WID_SWITCH_LABEL; wid <= PLR_WID_LIST_SWITCH; ++wid) EXPECT_TRUE(Shown(wid));
  EXPECT_TRUE(Enabled(PLR_WID_LIST_SWITCH));
  EXPECT_FALSE(Shown(PLR_WID_ROUND_INFO));
  EXPECT_TRUE(Enabled(PLR_WID_ROUND_ROW));
  EXPECT_TRUE(Enabled(PLR_WID_MENU_NEXT));
  EXPECT_EQ(PlrAnyRecordedPlayer(), 0);
}

// ---- the set-up panels ----

class PlayerPanelsTest : public PlayerListsTest {
 protected:
  void SetUp() override {
    PlayerListsTest::SetUp();
    PltClockSetVirtual(1000, 0);
    WinAdvanceClock();
  }
  // The club buttons as the creation screen shows the edit buffer.
  static void ShowBag() {
    for (u16 c = 0; c < PLR_CLUB_BUTTONS; ++c)
      WinSendMessageByID(PLR_WID_FIRST_CLUB + c, PlrEditHasClub(c) ? MSG_SELECT : MSG_DESELECT, 1,
                         0);
  }
  static void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
  static void RunClock(u32 ms) {
    for (u32 t = 0; t < ms; ++t) {
      PltClockAdvance(1);
      WinAdvanceClock();
      while (WinDispatchTimers()) {
      }
    }
  }
  // Every file of the player folder with its bytes.
  std::map<std::string, std::string> PlayerFolder() {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/SAVED/PLAYERS")) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
};

// A new player's bag holds 14 clubs: a fifteenth shows the bag-full text for one second and
// changes nothing; once a club is taken out, the fifteenth goes in.
TEST_F(PlayerPanelsTest, TheBagTakesFourteenClubs) {
  PlrStartNewPlayer();
  ShowBag();
  ASSERT_EQ(PlrClubBagCount(), 14);
  ASSERT_EQ(PlrCountClubsInBag(1), 14);
  u16 out = 0;
  while (PlrEditHasClub(out)) ++out;
  const u16 fifteenth = static_cast<u16>(PLR_WID_FIRST_CLUB + out);
  Click(fifteenth);
  EXPECT_TRUE(Shown(PLR_WID_BAG_FULL));
  EXPECT_FALSE(Shown(PLR_WID_BAG_TEXT));
  EXPECT_EQ(PlrClubBagCount(), 14);
  EXPECT_EQ(PlrEditHasClub(out), 0);
  RunClock(999);
  EXPECT_TRUE(Shown(PLR_WID_BAG_FULL)) << "a second is not over yet";
  RunClock(1);
  EXPECT_FALSE(Shown(PLR_WID_BAG_FULL));
  EXPECT_TRUE(Shown(PLR_WID_BAG_TEXT));

  u16 in = 0;
  while (!PlrEditHasClub(in)) ++in;
  Click(static_cast<u16>(PLR_WID_FIRST_CLUB + in));
  EXPECT_EQ(PlrEditHasClub(in), 0);
  EXPECT_FALSE(WinTestStyleByID(PLR_WID_FIRST_CLUB + in, WSTYLE_SELECTED));
  Click(fifteenth);
  EXPECT_EQ(PlrEditHasClub(out), 1);
  EXPECT_TRUE(WinTestStyleByID(fifteenth, WSTYLE_SELECTED));
  EXPECT_EQ(PlrClubBagCount(), 14);
  EXPECT_FALSE(Shown(PLR_WID_BAG_FULL));
}

// The edit-mode button twice: modes 0, 1, 0, the add-player animation hidden and shown again;
// the delete-mode button while edit mode is on takes its place, and only one is ever selected.
TEST_F(PlayerPanelsTest, TheListModeButtonsSwitchOneModeAtATime) {
  const auto selected = [](u16 wid) { return WinTestStyleByID(wid, WSTYLE_SELECTED) != 0; };
  EXPECT_EQ(PlrGetListSelection(), PLR_LIST_ADD);
  Click(PLR_WID_EDIT_MODE);
  EXPECT_EQ(PlrGetListSelection(), PLR_LIST_EDIT);
  EXPECT_TRUE(selected(PLR_WID_EDIT_MODE));
  EXPECT_FALSE(Shown(PLR_WID_ADD_ANIMATION));
  EXPECT_EQ(WinGetRectColour(Window(PLR_WID_EDIT_MODE)), 52);
  Click(PLR_WID_EDIT_MODE);
  EXPECT_EQ(PlrGetListSelection(), PLR_LIST_ADD);
  EXPECT_FALSE(selected(PLR_WID_EDIT_MODE));
  EXPECT_TRUE(Shown(PLR_WID_ADD_ANIMATION));

  Click(PLR_WID_EDIT_MODE);
  Click(PLR_WID_DELETE_MODE);
  EXPECT_EQ(PlrGetListSelection(), PLR_LIST_DELETE);
  EXPECT_TRUE(selected(PLR_WID_DELETE_MODE));
  EXPECT_FALSE(selected(PLR_WID_EDIT_MODE));
  EXPECT_FALSE(Shown(PLR_WID_ADD_ANIMATION));
  Click(PLR_WID_DELETE_MODE);
  EXPECT_EQ(PlrGetListSelection(), PLR_LIST_ADD);
  EXPECT_FALSE(selected(PLR_WID_DELETE_MODE));
  EXPECT_TRUE(Shown(PLR_WID_ADD_ANIMATION));
  // The buttons take enabling themselves.
  WinSendMessageByID(PLR_WID_EDIT_MODE, MSG_DISABLE, 0, 0);
  EXPECT_FALSE(Enabled(PLR_WID_EDIT_MODE));
}

// Cancel on the creation screen writes nothing and drops the edit; done writes the edit buffer
// to its file and refills the saved list unless the mode is edit. Both go back to the menu.
TEST_F(PlayerPanelsTest, CancelWritesNothingAndDoneWritesTheEditBuffer) {
  WritePlayers(2);
  const u16 done = Window(MNU_WID_PLAYER_DONE), cancel = Window(MNU_WID_PLAYER_CANCEL);
  ASSERT_EQ(PlrReadFile(2), 0);
  PlrSetEditName("Renamed");
  const auto before = PlayerFolder();
  WinSendMessage(cancel, MSG_CLICK, 0, 0);
  EXPECT_EQ(PlayerFolder(), before);
  EXPECT_EQ(PlrGetAttribute(12, 1), 3) << "the edit buffer is a new player's";
  EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERMENU);

  for (u32 mode : {PLR_LIST_ADD, PLR_LIST_EDIT}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(PlrReadFile(2), 0);
    const std::string name = "Edited " + std::to_string(mode);
    PlrSetEditName(name.c_str());
    PlrSetListSelection(mode);
    WinSendMessage(done, MSG_CLICK, 0, 0);
    char stored[PLR_NAME_BYTES];
    PlrReadNameFromFile(2, stored);
    EXPECT_EQ(std::string(stored), name);
    EXPECT_EQ(PlayerFolder().size(), 2u);
    EXPECT_EQ(Text(PLR_WID_FILE_ROW + 1), mode == PLR_LIST_EDIT ? "Edited 0" : name);
    EXPECT_EQ(MnuGetCurrentScreen(), MNU_WID_PLAYERMENU);
  }
}

// The chip slider's steps write attribute 11 of the edit buffer and show the distance in yards.
TEST_F(PlayerPanelsTest, TheChipSliderWritesAttributeElevenAndShowsIt) {
  OptSetOption(OPT_IMPERIAL_UNITS, 1);
  PlrStartNewPlayer();
  std::vector<u32> values;
  for (u32 i = 0; i < 7; ++i) values.push_back(916 * i);  // 0 to 5496 cm
  SteppedSlider(MNU_WID_CHIP_DISTANCE, 179, Window(MNU_WID_PLAYERCREATE), values, 5);
  struct CASE {
    u16 command, centimetres;
    const char* shown;
  };
  for (const CASE& c : {CASE{CMD_SLIDER_INC, 5496, " 60"}, CASE{CMD_SLIDER_DEC, 4580, " 50"},
                        CASE{CMD_SLIDER_DEC, 3664, " 40"}}) {
    SCOPED_TRACE(c.centimetres);
    WinSendMessageByID(MNU_WID_CHIP_DISTANCE, MSG_COMMAND, c.command, 0);
    EXPECT_EQ(PlrGetAttribute(11, 1), c.centimetres);
    EXPECT_EQ(Text(PLR_WID_DISTANCE_TEXT), c.shown);
  }
}
}  // namespace
