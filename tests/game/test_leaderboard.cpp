// The leaderboard: its windows against their table, the standing and the texts of its rows,
// the two views, the course's text, the winner's box and the done button.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "course/course.h"
#include "game/leaderboard.h"
#include "game/round_screens_fixture.h"
#include "gfx/font.h"
#include "screens/framework.h"
#include "screens/golden_tree.h"
#include "screens/mainmenu.h"

namespace {
class LeaderboardTest : public RoundScreensTest {
 protected:
  static u16 Row(u16 place) { return Window(static_cast<u16>(LDB_WID_FIRST_ROW + place - 1)); }
  static std::string Child(u16 place, u16 child) {
    return Text(WinGetChildSlot(Row(place), child));
  }
  static bool ChildShown(u16 place, u16 child) {
    return !WinTestStyle(WinGetChildSlot(Row(place), child), WSTYLE_HIDDEN);
  }
  static i16 Top(u16 window) {
    i16 x, y;
    u16 w, h;
    WinGetRect(window, &x, &y, &w, &h);
    return y;
  }
  // The hole panel's texts of a place, "|"-joined: holes 1-9, the subtotal, holes 10-18, the
  // subtotal.
  static std::string Holes(u16 place) {
    const u16 panel = WinGetChildSlot(Row(place), LDB_ROW_HOLES);
    std::string holes;
    for (u16 n = 0, count = WinGetChildCount(panel); n < count; ++n)
      holes += (n ? "|" : "") + Text(WinGetChildSlot(panel, n));
    return holes;
  }
};

const ROUND_PLAYER kBirch = {"Silver Birch", {4, 3, 3}, {}, -2, 150, true};
const ROUND_PLAYER kKettle = {"Copper Kettle", {4, 3, 5}, {3}, 0, 90};
const ROUND_PLAYER kMist = {"Morning Mist", {5, 4, 6}, {}, 3, 280};

TEST_F(LeaderboardTest, TheBoardFollowsItsTable) {
  CrsSetCurrentHole(3);
  AddPlayers({kMist, kBirch, kKettle});
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  EXPECT_EQ(FntGetCurrentFont(), 0);
  EXPECT_EQ(PlrGetCurrentIndex(), 0);
  // The course's own text, then a line in its place for the tree.
  const u16 text = Window(LDB_WID_TEXT);
  char shown[1024];
  WinGetText(text, shown, sizeof shown);
  EXPECT_EQ(shown, ReadFile("COURSES/CRSLDR01.ENG"));
  ASSERT_EQ(WinSetTextString(text, "(the course's text)", 0x800), 0);
  i16 x, y;
  u16 w, h;
  const u16 title = WinGetChildSlot(Window(WID_LEADERBOARD), 0);
  WinGetRect(title, &x, &y, &w, &h);
  const std::map<std::string, std::string> sizes = {{"type_x", std::to_string(63 + w + 10)},
                                                    {"logo", "56x40"},
                                                    {"tee_panel", "210x20"},
                                                    {"radio", "16x16"},
                                                    {"curve", "12x20"},
                                                    {"hole_panel", "300x36"},
                                                    {"nav_skin", "110x21"}};
  EXPECT_EQ(GoldenTreeDifference(Window(WID_LEADERBOARD), "leaderboard.txt", sizes), "");
}

// The standing and the score's text by match type; ties go by the play order.
TEST_F(LeaderboardTest, TheRowsStandByTheMatchType) {
  struct CASE {
    u16 match_type;
    std::vector<i16> totals;  // of slots 0, 1, 2
    std::vector<u16> play_order;
    std::vector<std::string> standing;  // name and score, first place first
  } cases[] = {
      {0, {3, -2, 0}, {0, 1, 2}, {"B -2", "C 0", "A +3"}},
      {1, {-1, 2, -1}, {0, 1, 2}, {"B 2", "A -1", "C -1"}},
      {1, {-1, 2, -1}, {2, 1, 0}, {"B 2", "C -1", "A -1"}},
      {2, {7, 12, 3}, {0, 1, 2}, {"B 12", "A 7", "C 3"}},
      {0, {1, 1, -4}, {1, 0, 2}, {"C -4", "B +1", "A +1"}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "match type " << c.match_type << ", " << c.standing[0]);
    PlrClearAllSlots(1);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    const char* names[] = {"A", "B", "C"};
    for (u16 n = 0; n < 3; ++n) {
      const u16 slot = AddPlayer({names[n], {4}, {}, c.totals[n]});
      PlrSlotAt(slot)->play_order = c.play_order[n];
    }
    PlrSelect(0, 0);
    ASSERT_EQ(LdbBuildLeaderboard(), 0);
    for (u16 place = 1; place <= 3; ++place)
      EXPECT_EQ(Child(place, LDB_ROW_NAME) + " " + Child(place, LDB_ROW_SCORE),
                c.standing[place - 1])
          << place;
    EXPECT_FALSE(WinIsWindowIDInUse(LDB_WID_FIRST_ROW + 3));
  }
}

// Total strokes and the hole panel: an unfinished hole shows a dash, withholds the total and
// its nine's subtotal; a nine without strokes has a blank subtotal.
TEST_F(LeaderboardTest, AnUnfinishedHoleWithholdsItsTotals) {
  std::vector<i8> strokes(18, 4);
  std::vector<i8> front(9, 5);
  struct CASE {
    const char* name;
    ROUND_PLAYER player;
    std::string total, holes;
  } cases[] = {
      {"every hole finished", {"A", strokes}, "72", "4|4|4|4|4|4|4|4|4|36|4|4|4|4|4|4|4|4|4|36"},
      {"the front nine only", {"A", front}, "45", "5|5|5|5|5|5|5|5|5|45| | | | | | | | | | "},
      {"hole 12 unfinished",
       {"A", strokes, {12}},
       " -",
       "4|4|4|4|4|4|4|4|4|36|4|4| -|4|4|4|4|4|4| "},
      {"hole 2 unfinished, hole 3 not started",
       {"A", {4, 6, 0, 4}, {2}},
       " -",
       "4| -| |4| | | | | | | | | | | | | | | | "},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    PlrClearAllSlots(1);
    AddPlayers({c.player});
    ASSERT_EQ(LdbBuildLeaderboard(), 0);
    EXPECT_EQ(Child(1, LDB_ROW_STROKES), c.total);
    EXPECT_EQ(Holes(1), c.holes);
  }
}

// The view toggle: compact rows 24 apart with the hole shown, detailed 44 apart with the total
// strokes and the hole panel; the hole panel stays where it was made.
TEST_F(LeaderboardTest, TheToggleSwitchesTheViews) {
  AddPlayers({kMist, kBirch, kKettle});
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  const u16 board = Window(WID_LEADERBOARD);
  u16 toggle = 0;
  for (u16 n = 0, count = WinGetChildCount(board); n < count; ++n)
    if (WinGetClassID(WinGetChildSlot(board, n)) == LDB_CLS_VIEW)
      toggle = WinGetChildSlot(board, n);
  ASSERT_NE(toggle, 0);
  struct VIEW {
    u16 view, step;
    bool hole, strokes, panel;
  } views[] = {{LDB_COMPACT, 24, true, false, false}, {LDB_DETAILED, 44, false, true, true}};
  for (int round = 0; round < 2; ++round)
    for (const VIEW& v : views) {
      WinSendMessage(toggle, MSG_CLICK, 0, 0);
      SCOPED_TRACE(v.view);
      EXPECT_EQ(LdbGetView(), v.view);
      EXPECT_EQ(WinIsShownByID(LDB_WID_COMPACT_HEADING), v.view == LDB_COMPACT);
      EXPECT_EQ(WinIsShownByID(LDB_WID_DETAILED_HEADING), v.view == LDB_DETAILED);
      for (u16 place = 1; place <= 3; ++place) {
        const i16 y = static_cast<i16>(123 + v.step * (place - 1));
        EXPECT_EQ(Top(Row(place)), y);
        for (u16 child = LDB_ROW_CURVE; child <= LDB_ROW_STROKES; ++child)
          EXPECT_EQ(Top(WinGetChildSlot(Row(place), child)), y) << child;
        EXPECT_EQ(Top(WinGetChildSlot(Row(place), LDB_ROW_HOLES)), 123 + 44 * (place - 1));
        EXPECT_EQ(ChildShown(place, LDB_ROW_HOLE), v.hole);
        EXPECT_EQ(ChildShown(place, LDB_ROW_STROKES), v.strokes);
        EXPECT_EQ(ChildShown(place, LDB_ROW_HOLES), v.panel);
      }
    }
}

// The winner's box: none for one player, the first-placed player's name, or a tie.
TEST_F(LeaderboardTest, TheWinnerIsNamedUnlessTied) {
  struct CASE {
    std::vector<ROUND_PLAYER> players;
    std::string text;  // empty: no box
  } cases[] = {
      {{{"A", {4}, {}, -1}}, ""},
      {{{"A", {4}, {}, 2}, {"B", {4}, {}, -1}}, std::string("B ") + WinGetTextByID(418)},
      {{{"A", {4}, {}, 1}, {"B", {4}, {}, 1}}, WinGetTextByID(420)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.text);
    PlrClearAllSlots(1);
    AddPlayers(c.players);
    ASSERT_EQ(LdbBuildLeaderboard(), 0);
    LdbShowWinner();
    EXPECT_EQ(WinIsMessageBoxOpen() != 0, !c.text.empty());
    if (!c.text.empty()) {
      EXPECT_EQ(BoxText(), c.text);
      EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(WID_LEADERBOARD));
      WinCloseMessageBox();
    }
    EXPECT_EQ(PlrGetCurrentIndex(), 0);
  }
}

// A course without its leaderboard text ends the program.
TEST_F(LeaderboardTest, ACourseWithoutItsTextIsFatal) {
  AddPlayers({kMist});
  std::filesystem::remove(root_ + "/COURSES/CRSLDR01.ENG");
  EXPECT_EQ(FatalText([] { LdbBuildLeaderboard(); }), "Problems using Course description file\r\n");
}

// Done: the round ends through the round flow and the board goes; with the real flow the main
// menu is current.
TEST_F(LeaderboardTest, DoneEndsTheRound) {
  AddPlayers({kMist});
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  WinSendMessageByID(WID_LEADERBOARDDONE, MSG_CLICK, 0, 0);
  EXPECT_EQ(round_calls, (std::vector<std::string>{"quit round over the screen"}));
  EXPECT_FALSE(WinIsWindowIDInUse(WID_LEADERBOARD));

  SccSetRoundFlow(nullptr);
  ASSERT_EQ(LdbBuildLeaderboard(), 0);
  MnuSetCurrentScreen(WID_LEADERBOARD);
  WinSendMessageByID(WID_LEADERBOARDDONE, MSG_CLICK, 0, 0);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_LEADERBOARD));
}
}  // namespace
