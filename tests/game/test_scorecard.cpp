// The scorecard: its windows against their table, the cells of the two rows in every match
// type, the round state and the buttons it offers, the boxes it raises and what each of its
// buttons does.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/input.h"
#include "game/round_screens_fixture.h"
#include "game/shotfiles.h"
#include "gfx/font.h"
#include "gfx/toolkit/mainloop.h"
#include "screens/courseselect.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "screens/golden_tree.h"
#include "screens/msgbox_probe.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"

namespace {
class ScorecardTest : public RoundScreensTest {
 protected:
  // The sizes the pictures and skins give (the kit's: the emblem, the tee panel, the nine
  // panel, the toggle, the plain skin of type 2 and the picture button of type 2).
  std::map<std::string, std::string> Sizes() {
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(1540), &x, &y, &w, &h);
    return {{"type_x", std::to_string(63 + w + 10)},
            {"logo", "56x40"},
            {"tee_panel", "210x20"},
            {"nine_panel", "89x20"},
            {"toggle", "20x20"},
            {"plain_skin", "100x22"},
            {"nav_skin", "110x21"}};
  }
  // The first-row and second-row texts of player i's nine and totals, "|"-joined.
  static std::string Row(u16 first_wid) {
    std::string row;
    for (u16 column = 0; column < 9; ++column)
      row += TextOf(static_cast<u16>(first_wid + column)) + "|";
    return row + TextOf(static_cast<u16>(first_wid - 1));
  }
  static std::string RowColours(u16 first_wid) {
    std::string row;
    for (u16 column = 0; column < 9; ++column)
      row += ColoursOf(static_cast<u16>(first_wid + column)) + " ";
    return row;
  }
  // The card's quit button (class 202), 0 when it has none.
  static u16 QuitButton(u16 card) {
    for (u16 n = 0, count = WinGetChildCount(card); n < count; ++n)
      if (const u16 child = WinGetChildSlot(card, n); child && WinGetClassID(child) == SCC_CLS_QUIT)
        return child;
    return 0;
  }
  static u16 Strokes(u16 player) { return static_cast<u16>(SCC_WID_FIRST_STROKES + 10 * player); }
  static u16 Results(u16 player) { return static_cast<u16>(SCC_WID_FIRST_RESULTS + 10 * player); }
  // Everything but the current hole played, every player holed on it.
  static void OnlyHoleLeft(u16 hole) {
    for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h + 1 == hole);
    CrsSetCurrentHole(static_cast<u8>(hole));
  }
  u16 RoundFiles() const {
    u16 count = 0;
    const std::filesystem::path rounds = root_ + "/SAVED/ROUNDS";
    if (std::filesystem::exists(rounds))
      for (const auto& f : std::filesystem::directory_iterator(rounds))
        count = static_cast<u16>(count + (f.path().extension() == ".RND"));
    return count;
  }
};

const ROUND_PLAYER kMist = {"Morning Mist", {5, 3, 7}, {}, 0, 280};
const ROUND_PLAYER kWind = {"North Wind", {3, 2, 2}, {}, 0, -20, true};

// The card of three rounds against its table.
TEST_F(ScorecardTest, TheCardFollowsItsTable) {
  struct CASE {
    const char* golden;
    u16 match_type, handicaps, hole;
    std::vector<ROUND_PLAYER> players;
  } cases[] = {
      {"scorecard_two_players.txt", 0, 0, 3, {kMist, kWind}},
      {"scorecard_points_handicaps.txt",
       2,
       1,
       2,
       {{"Morning Mist", {6, 5}, {}, 0, 280},
        {"Silver Birch", {5, 4}, {}, 0, 150},
        {"Copper Kettle", {4, 3}, {}, 0, 90},
        {"North Wind", {4, 2}, {}, 0, -20, true}}},
      {"scorecard_match_play.txt",
       1,
       0,
       3,
       {{"Morning Mist", {4, 3, 6}}, {"Copper Kettle", {5, 3, 5}}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.golden);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    GopSetOption(GOP_HOLES_LEFT, static_cast<u16>(18 - c.hole));
    CrsSetCurrentHole(static_cast<u8>(c.hole));
    AddPlayers(c.players);
    ASSERT_EQ(SccBuildScorecard(), 0);
    std::map<std::string, std::string> values = Sizes();
    values["half"] = "\xAB";
    EXPECT_EQ(GoldenTreeDifference(Window(WID_SCORECARD), c.golden, values), "");
    EXPECT_EQ(FntGetCurrentFont(), 0);
    EXPECT_EQ(PlrGetCurrentIndex(), 0) << "the current player is current again";
  }
}

// The back nine: the hole rows of holes 10-18 and every total the round's.
TEST_F(ScorecardTest, TheBackNineTotalsTheRound) {
  GopSetOption(GOP_USE_HANDICAPS, 1);
  CrsSetCurrentHole(12);
  AddPlayers({{"A", {5, 3, 7, 0, 0, 0, 0, 0, 0, 4, 4, 6}, {}, 0, 180}});
  ASSERT_EQ(SccBuildScorecard(), 0);
  ASSERT_EQ(SccToggleNine(), 0);
  u16 frame = 9;
  WinGetAnimFrameByID(SCC_WID_NINE_TOGGLE, &frame, 0);
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(Text(Window(SCC_WID_NINE_TEXT)), WinGetTextByID(97));
  for (u16 column = 0; column < 9; ++column)
    EXPECT_EQ(TextOf(SCC_WID_FIRST_HOLE + column), std::to_string(10 + column));
  EXPECT_EQ(TextOf(SCC_WID_FIRST_PAR + 2), " 5");
  EXPECT_EQ(TextOf(SCC_WID_FIRST_INDEX + 2), " 2");
  EXPECT_EQ(TextOf(SCC_WID_PAR_TOTAL), "72");
  // Index 18.0: a stroke received on every hole.
  EXPECT_EQ(Row(Strokes(0)), " 4| 4| 6|  |  |  |  |  |  | 29");
  EXPECT_EQ(Row(Results(0)), " 3| 3| 5|  |  |  |  |  |  | 23");
  for (u16 tee = 0; tee < 4; ++tee) {
    u32 metres = 0;
    for (u16 hole = 1; hole <= 18; ++hole) metres += RoundMetres(tee, hole);
    EXPECT_EQ(TextOf(SCC_WID_FIRST_LENGTH + 10 * tee - 1), std::to_string(metres)) << tee;
    EXPECT_EQ(TextOf(SCC_WID_FIRST_LENGTH + 10 * tee + 8), std::to_string(RoundMetres(tee, 18)));
  }
  ASSERT_EQ(SccToggleNine(), 0);
  EXPECT_EQ(Row(Strokes(0)), " 5| 3| 7|  |  |  |  |  |  | 15");
  EXPECT_EQ(TextOf(SCC_WID_PAR_TOTAL), "36");
  EXPECT_EQ(FntGetCurrentFont(), 0);
}

// The demo course's length from each tee set over 18 holes, in metres and in yards: the sum of
// its holes' whole metres, within a metre a hole of the tee set's own length.
TEST_F(ScorecardTest, TheDemoCoursesLengthShowsInYardsAndMetres) {
  std::filesystem::copy_file(std::string(VERDANT_DEMO_DATA) + "/verdant/COURSES/COURSE01.INF",
                             root_ + "/COURSES/COURSE01.INF",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  AddPlayers({kMist});
  for (u16 imperial : {0, 1}) {
    OptSetOption(OPT_IMPERIAL_UNITS, imperial);
    ASSERT_EQ(SccBuildScorecard(), 0);
    ASSERT_EQ(SccToggleNine(), 0);
    for (u16 tee = 0; tee < 4; ++tee) {
      SCOPED_TRACE(testing::Message() << "tee set " << tee << (imperial ? " in yards" : ""));
      u32 metres = 0;
      for (u16 hole = 1; hole <= 18; ++hole) metres += CrsGetInfo(CRSINFO_HOLE_LENGTH, hole, tee);
      EXPECT_NEAR(metres, CrsGetInfo(CRSINFO_LENGTH, 0, tee), 18);
      const u32 shown = std::stoul(TextOf(SCC_WID_FIRST_LENGTH + 10 * tee - 1));
      EXPECT_EQ(shown, imperial ? static_cast<u32>(metres * 1.0936133) : metres);
    }
  }
}

// Rebuilding replaces the card and shows the front nine again; a fifth player shares the first
// one's place on the card.
TEST_F(ScorecardTest, ABuildReplacesTheCardOnTheFrontNine) {
  AddPlayers({kMist, kWind});
  ASSERT_EQ(SccBuildScorecard(), 0);
  ASSERT_EQ(SccToggleNine(), 0);
  const u16 children = WinGetChildCount(Window(WID_SCORECARD));
  ASSERT_EQ(SccBuildScorecard(), 0);
  EXPECT_EQ(WinGetChildCount(Window(WID_SCORECARD)), children);
  EXPECT_EQ(TextOf(SCC_WID_FIRST_HOLE), " 1");
  EXPECT_EQ(Text(Window(SCC_WID_NINE_TEXT)), WinGetTextByID(98));
  EXPECT_FALSE(WinIsWindowIDInUse(410)) << "no handicaps without handicaps in use";
  EXPECT_EQ(WinGetTextRecord(Window(408))->text, 176);
}

// The two rows of a hole by match type, handicaps and the hole's state.
TEST_F(ScorecardTest, TheRowsShowEachHoleByMatchType) {
  struct CASE {
    const char* name;
    u16 match_type, handicaps;
    std::vector<ROUND_PLAYER> players;
    std::string first, first_colours, second, second_colours;
  } cases[] = {
      {"stroke play: a hole not started adds nothing, an unfinished one shows a dash",
       0,
       0,
       {{"A", {4, 5, 6}, {3}}},
       " 4| 5| -|  |  |  |  |  |  | 15",
       "74/78 76/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 ",
       " 4| 5| 6|  |  |  |  |  |  | 15",
       "74/78 76/78 75/78 71/78 71/78 71/78 71/78 71/78 71/78 "},
      {"stroke play with handicaps: the second row nets the strokes received",
       0,
       1,
       {{"A", {8, 1, 2}, {}, 0, 180}},
       " 8| 1| 2|  |  |  |  |  |  | 11",
       "77/78 72/78 71/78 1/78 1/78 1/78 1/78 1/78 1/78 ",
       " 7| 0| 1|  |  |  |  |  |  |  8",
       "77/78 71/78 71/78 71/78 71/78 71/78 71/78 71/78 71/78 "},
      {"points play: at most 10 and at least 0 points, the first row in its classes",
       2,
       0,
       {{"A", {13, 3, 1}}},
       "13| 3| 1|  |  |  |  |  |  | 17",
       "77/78 74/78 71/78 1/78 1/78 1/78 1/78 1/78 1/78 ",
       " 0| 2| 6|  |  |  |  |  |  |  8",
       "1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 "},
      {"points play with handicaps: net strokes, below 0 after a hole in one",
       2,
       1,
       {{"A", {6, 3, 1}, {}, 0, 360}},
       " 4| 1|-1|  |  |  |  |  |  |  4",
       "74/78 72/78 71/78 1/78 1/78 1/78 1/78 1/78 1/78 ",
       " 2| 4| 8|  |  |  |  |  |  | 14",
       "1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 "},
      {"match play: won, halved and lost, no first-row total",
       1,
       0,
       {{"A", {4, 3, 6}}, {"B", {5, 3, 5}}},
       " 4| 3| 6|  |  |  |  |  |  |  ",
       "74/78 74/78 75/78 1/78 1/78 1/78 1/78 1/78 1/78 ",
       " X| \xAB| -|  |  |  |  |  |  |  0",
       "1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 1/78 "},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    CrsSetCurrentHole(3);
    AddPlayers(c.players);
    ASSERT_EQ(SccBuildScorecard(), 0);
    EXPECT_EQ(Row(Strokes(0)), c.first);
    EXPECT_EQ(RowColours(Strokes(0)), c.first_colours);
    EXPECT_EQ(Row(Results(0)), c.second);
    EXPECT_EQ(RowColours(Results(0)), c.second_colours);
    EXPECT_EQ(ColoursOf(Strokes(0) - 1), "9/78");
  }
}

// The row labels and the handicap shown by match type and handicaps (the course handicap: on
// the test course the index, a plus one a tenth nearer to 0).
TEST_F(ScorecardTest, TheLabelsAndHandicapFollowTheMatch) {
  struct CASE {
    u16 match_type, handicaps;
    i16 index;
    u16 first_label, second_label;
    const char* handicap;  // null: none made
  } cases[] = {
      {0, 0, 120, 176, 177, nullptr}, {0, 1, 123, 176, 177, "12.3"}, {1, 1, 0, 177, 178, " 0.0"},
      {2, 1, -12, 177, 178, "+ 1.1"}, {2, 0, 50, 176, 178, nullptr}, {3, 1, 364, 177, 177, "36.4"},
      {4, 0, 0, 176, 176, nullptr},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "match type " << c.match_type << " handicaps " << c.handicaps
                                    << " index " << c.index);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_USE_HANDICAPS, c.handicaps);
    AddPlayers({{"A", {4}, {}, 0, c.index}, {"B", {4}, {}, 0, 0}});
    ASSERT_EQ(SccBuildScorecard(), 0);
    EXPECT_EQ(WinGetTextRecord(Window(408))->text, c.first_label);
    EXPECT_EQ(WinGetTextRecord(Window(409))->text, c.second_label);
    EXPECT_EQ(WinIsWindowIDInUse(SCC_WID_FIRST_HANDICAP), c.handicap != nullptr);
    if (c.handicap) {
      EXPECT_EQ(TextOf(SCC_WID_FIRST_HANDICAP), c.handicap);
    }
  }
}

TEST_F(ScorecardTest, AScoreTakesTheColourOfItsClass) {
  const std::pair<i32, u8> cases[] = {{-6, 71}, {-3, 71}, {-2, 72}, {-1, 73}, {0, 74},
                                      {1, 75},  {2, 76},  {3, 77},  {9, 77}};
  for (const auto& [against_par, colour] : cases)
    EXPECT_EQ(SccScoreColour(4 + against_par, 4), colour) << against_par;
}

// The round state by the hole, the players still on it, the match and the current player,
// with the buttons it offers.
TEST_F(ScorecardTest, TheRoundStateDecidesTheSaveButtons) {
  struct CASE {
    const char* name;
    u16 match_type;
    bool last_hole, someone_left, recorded_current;
    i16 score_total;  // the current player's (holes up in match play)
    u16 holes_left;
    u16 state;
  } cases[] = {
      {"a hole follows", 0, false, false, false, 0, 10, SCC_HOLES_FOLLOW},
      {"the last hole over", 0, true, false, false, 0, 0, SCC_ROUND_SAVABLE},
      {"the last hole, another player still on it", 0, true, true, false, 0, 0, SCC_ROUND_SAVABLE},
      {"the last hole over, a recorded player current", 0, true, false, true, 0, 0, SCC_ROUND_OVER},
      {"points play over", 2, true, false, false, 0, 0, SCC_ROUND_SAVABLE},
      {"match play, not decided", 1, false, false, false, 2, 5, SCC_HOLES_FOLLOW},
      {"match play, decided with holes left", 1, false, false, false, 3, 2, SCC_ROUND_OVER},
      {"match play over", 1, true, false, false, 0, 0, SCC_ROUND_OVER},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    GopSetOption(GOP_HOLES_LEFT, c.holes_left);
    if (c.last_hole)
      OnlyHoleLeft(18);
    else
      for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h >= 6);
    if (!c.last_hole) CrsSetCurrentHole(6);
    AddPlayers({{"A", {4}, {}, c.score_total, 0, c.recorded_current},
                {"B", {4}, {}, static_cast<i16>(-c.score_total)}});
    if (c.someone_left) PlrSlotAt(1)->lie = 0;
    EXPECT_EQ(SccRoundState(), c.state);
    ASSERT_EQ(SccBuildScorecard(), 0);
    EXPECT_EQ(WinIsWindowIDInUse(SCC_WID_SAVE_GAME), c.state == SCC_HOLES_FOLLOW);
    EXPECT_EQ(WinIsWindowIDInUse(SCC_WID_SAVE_ROUND), c.state == SCC_ROUND_SAVABLE);
    EXPECT_TRUE(WinIsWindowIDInUse(WID_SCORECARDCONTINUE));
  }
}

// The save-round question: only for a savable round of 9 holes or more; Enter saves the round,
// Escape closes it without saving, other keys leave it up.
TEST_F(ScorecardTest, TheSaveRoundQuestionAnswersItsKeys) {
  OnlyHoleLeft(18);
  AddPlayers({kMist});
  GopSetOption(GOP_NUMBER_OF_HOLES, 8);
  ASSERT_EQ(SccBuildScorecard(), 0);
  EXPECT_EQ(SccAskSaveRound(), 0);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  GopSetOption(GOP_NUMBER_OF_HOLES, 9);
  const u16 before = RoundFiles();

  ASSERT_EQ(SccAskSaveRound(), 1);
  ASSERT_NE(BoxButton(SCC_CLS_SAVE_ROUND_YES), 0);
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_SCORECARD));
  EXPECT_EQ(BoxText(), WinGetTextByID(417));
  WinSendMessage(BoxButton(SCC_CLS_SAVE_ROUND_YES), MSG_KEY, 'a', 0);
  EXPECT_TRUE(WinIsMessageBoxOpen()) << "another key is swallowed";
  WinSendMessage(BoxButton(SCC_CLS_SAVE_ROUND_YES), MSG_KEY, 27, 0);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  EXPECT_EQ(RoundFiles(), before);
  EXPECT_TRUE(WinIsShownByID(SCC_WID_SAVE_ROUND));

  ASSERT_EQ(SccAskSaveRound(), 1);
  WinSendMessage(BoxButton(SCC_CLS_SAVE_ROUND_YES), MSG_KEY, 13, 0);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  EXPECT_EQ(RoundFiles(), before + 1);
  EXPECT_FALSE(WinIsShownByID(SCC_WID_SAVE_ROUND));
  EXPECT_FALSE(WinTestStyleByID(SCC_WID_SAVE_ROUND, WSTYLE_ENABLED));
  i16 x, y, cx, cy;
  u16 w, h;
  InpGetCursorPosition(&x, &y);
  WinGetRect(Window(WID_SCORECARDCONTINUE), &cx, &cy, &w, &h);
  EXPECT_EQ(x, cx + w / 2) << "the pointer on continue";
  EXPECT_EQ(y, cy + h / 2);
  SVR_ROUND_FILE round{};
  std::vector<u8> bytes;
  SvrReadRoundFile(static_cast<u16>(before + 1), &round, &bytes);
  EXPECT_STREQ(round.header.player_name, "Morning Mist");
  EXPECT_EQ(round.header.holes, 9);
}

// The save-round button writes the round, goes and tells so in a box over the card.
TEST_F(ScorecardTest, TheSaveRoundButtonSavesOnce) {
  OnlyHoleLeft(18);
  AddPlayers({kMist});
  ASSERT_EQ(SccBuildScorecard(), 0);
  const u16 before = RoundFiles();
  WinSendMessageByID(SCC_WID_SAVE_ROUND, MSG_CLICK, 0, 0);
  EXPECT_EQ(RoundFiles(), before + 1);
  EXPECT_FALSE(WinIsShownByID(SCC_WID_SAVE_ROUND));
  ASSERT_TRUE(WinIsMessageBoxOpen());
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_SCORECARD));
  EXPECT_EQ(BoxText(), WinGetTextByID(401));
}

// Continue: with the next hole's disc in, the round goes on (and ends when no hole is left) and
// the card goes; without it the disc prompt comes up over the card, whose button continues
// once the disc is found.
TEST_F(ScorecardTest, ContinueGoesOnOrAsksForTheNextHolesDisc) {
  AddPlayers({kMist});
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h >= 3);
  CrsSetCurrentHole(3);
  ASSERT_EQ(SccBuildScorecard(), 0);
  WinSendMessageByID(WID_SCORECARDCONTINUE, MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls, (std::vector<std::string>{"select course 1 hole 4 over the screen",
                                                   "continue over the screen"}));
  EXPECT_FALSE(WinIsWindowIDInUse(WID_SCORECARD));

  round_calls.clear();
  round_holes_left = 0;
  OnlyHoleLeft(18);
  ASSERT_EQ(SccBuildScorecard(), 0);
  WinSendMessageByID(WID_SCORECARDCONTINUE, MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls,
            (std::vector<std::string>{"continue over the screen", "end round over the screen"}))
      << "no disc asked for after the last hole";
  EXPECT_FALSE(WinIsWindowIDInUse(WID_SCORECARD));

  round_calls.clear();
  round_holes_left = 1;
  round_disc_present = 0;
  for (u16 h = 0; h < GOP_HOLES; ++h) GopSetPlayableHole(h, h >= 3);
  CrsSetCurrentHole(3);
  ASSERT_EQ(SccBuildScorecard(), 0);
  WinSendMessageByID(WID_SCORECARDCONTINUE, MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls, (std::vector<std::string>{"select course 1 hole 4 over the screen"}));
  ASSERT_NE(BoxButton(SCC_CLS_NEXT_HOLE), 0);
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_SCORECARD));
  // A wrong disc: the prompt closes and the card stays.
  round_calls.clear();
  round_disc_identified = 1;
  WinSendMessage(BoxButton(SCC_CLS_NEXT_HOLE), MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls, (std::vector<std::string>{"identify disc over the screen"}));
  EXPECT_FALSE(WinIsMessageBoxOpen());
  EXPECT_TRUE(WinIsWindowIDInUse(WID_SCORECARD));
  // The right one: continue as continue does.
  WinSendMessageByID(WID_SCORECARDCONTINUE, MSG_CLICK, 0, 0);
  round_calls.clear();
  round_disc_identified = 0;
  round_disc_present = 1;
  WinSendMessage(BoxButton(SCC_CLS_NEXT_HOLE), MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls,
            (std::vector<std::string>{
                "identify disc over the screen", "select course 1 hole 4 over the screen",
                "select course 1 hole 4 over the screen", "continue over the screen"}));
  EXPECT_FALSE(WinIsWindowIDInUse(WID_SCORECARD));
}

// Quit asks over the card with the confirming class 203, whose click ends the round and takes
// the card away; save game builds the save screen in save mode over the hidden card.
TEST_F(ScorecardTest, QuitAsksAndItsYesEndsTheRoundAndSaveGameOpensTheSaveScreen) {
  AddPlayers({kMist});
  ASSERT_EQ(SccBuildScorecard(), 0);
  const u16 card = Window(WID_SCORECARD);
  const u16 quit = QuitButton(card);
  ASSERT_NE(quit, 0);
  WinSendMessage(quit, MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls,
            (std::vector<std::string>{"ask quit on 400 with class 203 over the screen"}));

  // The question's yes (a button of class 203 in a box over the card).
  round_calls.clear();
  ASSERT_EQ(WinMessageBox(card, 1, "?", SCC_CLS_QUIT_YES, 0), 0);
  WinSendMessage(BoxButton(SCC_CLS_QUIT_YES), MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls, (std::vector<std::string>{"quit round over the screen"}));
  EXPECT_FALSE(WinIsWindowIDInUse(WID_SCORECARD));

  ASSERT_EQ(SccBuildScorecard(), 0);
  WinSendMessageByID(SCC_WID_SAVE_GAME, MSG_CLICK, 0, 0);
  EXPECT_EQ(WinGetClassID(Window(MNU_WID_SAVE_BACK)), 176) << "the save screen in save mode";
  EXPECT_FALSE(WinIsShownByID(WID_SCORECARD));
  EXPECT_FALSE(WinTestStyleByID(WID_SCORECARD, WSTYLE_ENABLED));
}

// The real quit question over the card: the game's question text in a box whose parent is the
// card, its first button of the card's class 203 (which ends the round), its second only closing
// the box.
TEST_F(ScorecardTest, TheQuitButtonAsksTheGamesQuitQuestionOverTheCard) {
  AddPlayers({kMist});
  char question[PNL_QUIT_TEXT_BYTES];
  PnlFormatQuitQuestion(question, sizeof question);
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "yes" : "no");
    SccSetRoundFlow(nullptr);
    ASSERT_EQ(SccBuildScorecard(), 0);
    const u16 card = Window(WID_SCORECARD);
    const u16 quit = QuitButton(card);
    ASSERT_NE(quit, 0);
    WinSendMessage(quit, MSG_CLICK, 0, 0);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), card);
    EXPECT_EQ(MsgBoxText(), question);
    ASSERT_NE(MsgBoxButton(1), 0);
    EXPECT_EQ(MsgBoxButton(2), 0);
    EXPECT_EQ(WinGetClassID(MsgBoxButton(0)), SCC_CLS_QUIT_YES);
    EXPECT_NE(WinGetClassID(MsgBoxButton(1)), SCC_CLS_QUIT_YES);
    round_calls.clear();
    SccSetRoundFlow(&kRecordingRoundFlow);
    WinSendMessage(MsgBoxButton(confirm ? 0 : 1), MSG_CLICK, 0, 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    if (confirm) {
      EXPECT_EQ(round_calls, (std::vector<std::string>{"quit round over the screen"}));
      EXPECT_FALSE(WinIsWindowIDInUse(WID_SCORECARD));
    } else {
      EXPECT_TRUE(round_calls.empty());
      ASSERT_TRUE(WinIsWindowIDInUse(WID_SCORECARD));
      SccCloseScreen(WID_SCORECARD);
    }
  }
}

// The box of a decided match: the leader, his holes up and the holes left, in three forms.
TEST_F(ScorecardTest, TheMatchResultNamesTheLeader) {
  const std::string wins = WinGetTextByID(418), and_ = WinGetTextByID(421),
                    up = WinGetTextByID(424);
  struct CASE {
    i16 first_total;
    u16 holes_left;
    std::string text;
  } cases[] = {
      {-4, 3, "B " + wins + "\n              4 " + and_ + " 3"},
      {2, 0, "A " + wins + "\n                2 " + up},
      {0, 0, WinGetTextByID(419)},
  };
  GopSetOption(GOP_MATCH_TYPE, 1);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text);
    PlrClearAllSlots(1);
    GopSetOption(GOP_HOLES_LEFT, c.holes_left);
    AddPlayers({{"A", {4}, {}, c.first_total}, {"B", {4}, {}, static_cast<i16>(-c.first_total)}});
    ASSERT_EQ(SccBuildScorecard(), 0);
    SccShowMatchResult();
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_SCORECARD));
    EXPECT_EQ(BoxText(), c.text);
    EXPECT_EQ(PlrGetCurrentIndex(), 0);
    WinCloseMessageBox();
  }
}

// The halved mark of the match-play row is drawn: font 6 has a glyph for it.
TEST_F(ScorecardTest, TheHalvedMarkHasAGlyph) {
  FntSelectFont(6);
  u16 w = 0, h = 0;
  EXPECT_EQ(FntMeasureText("\xAB", &w, &h), 0);
  EXPECT_GT(w, 0);
  FntSelectFont(0);
}
}  // namespace
