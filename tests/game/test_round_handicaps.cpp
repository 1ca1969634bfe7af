// The handicap updates after a round, over the leaderboard: one box per player whose handicap
// changed, recorded players left alone, each profile written to its file, the winner's box
// after the last; none of it in match play or in a round not played for handicaps.
#include <string>
#include <vector>

#include "game/handicap.h"
#include "game/leaderboard.h"
#include "game/round_screens_fixture.h"
#include "game/show.h"

namespace {
class RoundHandicapsTest : public RoundScreensTest {
 protected:
  void SetUp() override {
    RoundScreensTest::SetUp();
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, 1);
  }
  // The installation's player file n (1..) in the next slot, on tee set 3, with these strokes
  // on every hole of the round, his second round for handicaps.
  static void AddFilePlayer(u16 n, i8 strokes, u16 holes = 18, bool recorded = false) {
    PLAYER_SLOT slot{};
    ASSERT_EQ(PlrLoadFileIntoSlot(&slot, n), 0);
    slot.tee_set = 3;
    slot.lie = PLR_GND_HOLED << 8;
    for (u16 h = 0; h < holes; ++h) slot.strokes[h] = strokes, slot.played_out[h] = 1;
    slot.running_score = static_cast<i16>(holes * strokes - 72 * holes / 18);
    slot.profile.handicap_rounds = 1;
    slot.profile.putts = 4321;  // shows whether the profile reached the file
    if (recorded) slot.profile.options &= static_cast<u8>(~PLR_OPT_HUMAN);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
  static PLAYER_PROFILE FileProfile(u16 n) {
    PLAYER_SLOT slot{};
    EXPECT_EQ(PlrLoadFileIntoSlot(&slot, n), 0);
    return slot.profile;
  }
  static void Start() {
    PlrSelect(0, 0);
    ASSERT_EQ(LdbBuildLeaderboard(), 0);
    HcpStartRoundUpdates();
  }
};

// The message: one line, or two when the skill level moved; a plus handicap with its sign.
TEST_F(RoundHandicapsTest, TheMessageTellsTheHandicapAndANewLevel) {
  const std::string now = WinGetTextByID(389);
  struct CASE {
    i16 handicap, level;
    std::string text;
  } cases[] = {
      {-12, -1, "Ann " + now + " + 1.2"},
      {50, -1, "Ann " + now + "  5.0"},
      {283, -1, "Ann " + now + " 28.3"},
      {50, 1, "Ann " + now + "  5.0\n" + WinGetTextByID(390) + " " + WinGetTextByID(35)},
      {-12, 2, "Ann " + now + " + 1.2\n" + WinGetTextByID(390) + " " + WinGetTextByID(36)},
  };
  for (const CASE& c : cases) {
    char text[256];
    HcpNewHandicapText("Ann", c.handicap, c.level, text, sizeof text);
    EXPECT_EQ(text, c.text);
  }
}

// Four players, the second recorded, the fourth on his first round for handicaps: the first's
// box, then (the recorded one passed over) the third's, then (the fourth's first round changing
// nothing) the winner; each human's profile is in his file, the recorded one's untouched.
TEST_F(RoundHandicapsTest, EachChangedHandicapIsToldInTurnThenTheWinner) {
  AddFilePlayer(1, 3);  // Morning Mist, 28.0 at skill level 0: a round of 54 takes him down
  AddFilePlayer(2, 5, 18, true);
  AddFilePlayer(3, 5);  // Copper Kettle, 9.0 at skill level 1: a round of 90 takes him up
  AddFilePlayer(4, 4);
  PlrSlotAt(3)->profile.handicap_rounds = 0;
  const PLAYER_PROFILE recorded_before = FileProfile(2);
  const u16 mist_level = PlrGetAttribute(5, 0);
  Start();

  ASSERT_NE(BoxButton(HCP_CLS_NEXT_PLAYER), 0);
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_LEADERBOARD));
  const PLAYER_PROFILE mist = FileProfile(1);
  EXPECT_EQ(mist.putts, 4321u);
  EXPECT_EQ(mist.handicap, PlrGetSlot(0)->profile.handicap);
  EXPECT_EQ(mist.handicap_rounds, 2);
  char value[16];
  GamFormatHandicap(mist.handicap, value, sizeof value);
  PlrSelect(0, 0);
  ASSERT_NE(PlrGetAttribute(5, 0), mist_level) << "the scenario moves his skill level";
  EXPECT_EQ(BoxText(), std::string("Morning Mist ") + WinGetTextByID(389) + " " + value + "\n" +
                           WinGetTextByID(390) + " " +
                           WinGetTextByID(static_cast<u16>(34 + PlrGetAttribute(5, 0))));

  WinSendMessage(BoxButton(HCP_CLS_NEXT_PLAYER), MSG_CLICK, 0, 0);
  ASSERT_NE(BoxButton(HCP_CLS_NEXT_PLAYER), 0) << "the third player's box";
  const PLAYER_PROFILE kettle = FileProfile(3);
  EXPECT_EQ(kettle.handicap_rounds, 2);
  GamFormatHandicap(kettle.handicap, value, sizeof value);
  EXPECT_EQ(BoxText(), std::string("Copper Kettle ") + WinGetTextByID(389) + " " + value);
  const PLAYER_PROFILE recorded = FileProfile(2);
  EXPECT_EQ(recorded.handicap, recorded_before.handicap);
  EXPECT_EQ(recorded.putts, recorded_before.putts);
  EXPECT_EQ(PlrGetSlot(1)->profile.handicap_rounds, 1);

  WinSendMessage(BoxButton(HCP_CLS_NEXT_PLAYER), MSG_CLICK, 0, 0);
  ASSERT_TRUE(WinIsMessageBoxOpen());
  EXPECT_EQ(BoxButton(HCP_CLS_NEXT_PLAYER), 0);
  EXPECT_EQ(FileProfile(4).handicap_rounds, 1) << "his first round written";
  EXPECT_EQ(BoxText(), std::string("Morning Mist ") + WinGetTextByID(418));
}

// A round too short to count changes nobody's handicap: no box, but every profile is written,
// and with two players the winner comes at once; alone, nothing comes.
TEST_F(RoundHandicapsTest, AShortRoundWritesTheProfilesWithoutABox) {
  GopSetOption(GOP_NUMBER_OF_HOLES, 9);
  AddFilePlayer(1, 4, 9);
  AddFilePlayer(3, 5, 9);
  Start();
  EXPECT_EQ(BoxText(), std::string("Morning Mist ") + WinGetTextByID(418));
  for (u16 n : {1, 3}) {
    EXPECT_EQ(FileProfile(n).putts, 4321u) << n;
    EXPECT_EQ(FileProfile(n).handicap_rounds, 1) << n;
  }
  WinCloseMessageBox();

  PlrClearAllSlots(1);
  AddFilePlayer(1, 4, 9);
  Start();
  EXPECT_FALSE(WinIsMessageBoxOpen());
}

// In match play, or in a round not played for handicaps, nothing is updated or shown.
TEST_F(RoundHandicapsTest, NoUpdatesInMatchPlayOrWithoutPlayingForHandicaps) {
  struct CASE {
    u16 match_type, play_for_handicaps;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "match type " << c.match_type);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, c.play_for_handicaps);
    const PLAYER_PROFILE before = FileProfile(1);
    AddFilePlayer(1, 3);
    AddFilePlayer(3, 5);
    Start();
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_EQ(FileProfile(1).putts, before.putts);
    EXPECT_EQ(PlrGetSlot(0)->profile.handicap_rounds, 1);
  }
}

}  // namespace
