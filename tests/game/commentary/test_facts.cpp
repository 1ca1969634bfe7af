// The commentary's facts and event hooks over fixture records: the fact table, the round and
// hole starts, strokes, hole ends and their results, match play, the hole-out update, closing
// a hole, the mulligan, the shot class, the lie classes and the flight marks.
#include <functional>
#include <utility>
#include <vector>

#include "facts_fixture.h"
#include "game/handicap.h"
#include "game/scoring.h"

namespace commentary_test {
namespace {
// The tables below use this sentinel as an expected value, so a slot listed with it has to be
// marked, not merely left at zero. CMT_NOT_SET is spelled out separately, and the hole start test
// expects that one in slots 220 and, outside points, 158.
const i32 NA = CMT_NOT_APPLICABLE;

// Every slot of a record and of the shared record.
struct SNAPSHOT {
  std::vector<i32> record, shared;
};
// Copies the values out through the getters, so later calls can't alter a snapshot already taken.
// The shared half doesn't depend on r: two snapshots of different records still read the same
// shared slots.
SNAPSHOT Snap(MEMHANDLE r) {
  SNAPSHOT s;
  for (u16 i = 0; i < CMT_PLAYER_SLOTS; ++i) s.record.push_back(CmtGetSlot(r, i));
  for (u16 i = 0; i < CMT_SHARED_SLOTS; ++i) s.shared.push_back(CmtGetShared(i));
  return s;
}
// A variable: a record slot, or shared slot k as CMT_SHARED_FIRST + k.
i32 Variable(const SNAPSHOT& s, u16 v) {
  // Numbers below CMT_SHARED_FIRST index the record vector directly, so that constant must not
  // exceed CMT_PLAYER_SLOTS, or the read runs past the vector's end.
  return v < CMT_SHARED_FIRST ? s.record[v] : s.shared[v - CMT_SHARED_FIRST];
}
// The variables that differ between two snapshots, with their new values.
std::vector<std::pair<u16, i32>> Changes(const SNAPSHOT& a, const SNAPSHOT& b) {
  std::vector<std::pair<u16, i32>> out;
  // The walk is in ascending order and the result is compared as a whole vector. An expected list
  // must therefore be sorted too, with record slots before shared ones, as in {163, 18}, {167, 1}.
  for (u16 v = 0; v < CMT_SHARED_FIRST + CMT_SHARED_SLOTS; ++v)
    if (Variable(a, v) != Variable(b, v)) out.push_back({v, Variable(b, v)});
  return out;
}
const u16 SH = CMT_SHARED_FIRST;

TEST_F(FactsTest, EachFactReachesItsSlotAndTheIgnoredOnesChangeNothing) {
  // The cases share one record and run in order without a reset, so a slot keeps what an earlier
  // case left in it. A case whose result depends on old values, or could be hidden by them, sets
  // those slots in "before". The three cases for fact 49 each put 207 back to 0, because a 207
  // already at the expected value would not show up as a change.
  const struct {
    const char* name;
    std::vector<std::pair<u16, i32>> before;  // record slots set first
    i32 id, value;
    std::vector<std::pair<u16, i32>> changes;
  } cases[] = {
      {"fact 1 shared", {}, 1, 7, {{SH + 42, 7}}},
      {"fact 2 divided by 33", {}, 2, 100, {{SH + 45, 3}}},
      {"fact 3 shared", {}, 3, -4, {{SH + 43, -4}}},
      {"fact 4 shared", {}, 4, 9, {{SH + 44, 9}}},
      {"fact 6", {}, 6, 2, {{161, 2}}},
      {"fact 26", {}, 26, 250, {{187, 250}}},
      {"fact 54", {}, 54, 11, {{181, 11}}},
      {"the putter on the green", {{165, 1}, {163, 12}, {167, 0}}, 8, 18, {{163, 18}, {167, 1}}},
      {"the putter on the fringe", {{165, 2}, {163, 12}, {167, 0}}, 8, 18, {{163, 18}, {167, 1}}},
      {"the same club again", {{165, 1}, {163, 18}, {167, 0}}, 8, 18, {}},
      {"the putter in the rough", {{165, 5}, {163, 12}, {167, 1}}, 8, 18, {{163, 18}, {167, 0}}},
      {"an iron on the green", {{165, 1}, {163, 18}, {167, 1}}, 8, 12, {{163, 12}, {167, 0}}},
      {"fact 24 marks the impact", {{119, 0}}, 24, 5, {{119, 1}, {183, 5}}},
      {"fact 49 after a flight end of -1", {{199, -1}, {207, 0}}, 49, 12, {{207, NA}}},
      {"fact 49 after -2", {{199, -2}, {207, 0}}, 49, 12, {{207, NA}}},
      {"fact 49 after 0", {{199, 0}, {207, 0}}, 49, 12, {{207, 12}}},
      {"fact 5", {}, 5, 3, {}},
      {"fact 40", {}, 40, 3, {}},
      {"fact 41", {}, 41, 3, {}},
      {"fact 42", {}, 42, 3, {}},
      {"fact 52", {}, 52, 3, {}},
      {"id 0", {}, 0, 3, {}},
      {"id 55", {}, 55, 3, {}},
      {"id -1", {}, -1, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [slot, v] : c.before) SetSlot(slot, v);
    const SNAPSHOT before = Snap(record_);
    CmtSetVariable(c.id, c.value);
    // Both full records are compared, so a stray write to a slot the case doesn't list fails as
    // well. An empty list demands that nothing moves: choosing club 18 again leaves 167 at 0 even
    // on the green, since the putter mark follows a change of club.
    EXPECT_EQ(Changes(before, Snap(record_)), c.changes);
    // The trace keeps facts that reach no slot, such as 0 and 5, so they are checked here too. The
    // range test keeps ids like -1 from indexing outside the array.
    if (c.id >= 0 && c.id < CMT_TRACE_FACTS) {
      EXPECT_EQ(CmtTrace()->facts[c.id], c.value);
    }
  }
  // Not running: told, traced and not stored.
  CmtShutdown();
  const SNAPSHOT before = Snap(record_);
  CmtSetVariable(6, 77);
  EXPECT_EQ(Snap(record_).record, before.record);
  EXPECT_EQ(CmtTrace()->facts[6], 77);
}

TEST_F(FactsTest, ARoundStartFillsTheSharedRecordAndListsOnlyTheRoundsPlayers) {
  for (u16 match : {0, 1, 2}) {
    SCOPED_TRACE(match);
    GopSetOption(GOP_MATCH_TYPE, match);
    GopSetOption(GOP_NUMBER_OF_HOLES, 9);
    PlrClearAllSlots(1);
    AddPlayer();
    // The handle belongs to the current player, so it is fetched before the next AddPlayer makes
    // another player current.
    const MEMHANDLE first = PlrGetCommentaryHandle();
    AddPlayer();
    const MEMHANDLE second = PlrGetCommentaryHandle();
    CmtRoundStart();
    EXPECT_EQ(PlrGetCommentaryHandle(), second) << "the current player selected again";
    const CMT_PLAYER_LIST* list = CmtPlayerList();
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->records[0], first);
    EXPECT_EQ(list->records[1], second);
    // Slot 35 holds the number of players, and 36 and 37 both start at the 9 holes set above.
    // Slots 39 to 41 are one flag per match type, with one of them set: match play gives 0, 1, 0.
    const std::pair<u16, i32> shared[] = {
        {35, 2},          {36, 9},  {37, 9},  {38, 0},  {39, match == 0}, {40, match == 1},
        {41, match == 2}, {42, NA}, {43, NA}, {44, NA}, {45, NA},         {51, NA}};
    for (const auto& [slot, v] : shared) EXPECT_EQ(CmtGetShared(slot), v) << "shared " << slot;
    // Match play keeps no round totals, so 154, 156 and 160 are marked not applicable there and
    // start at 0 in the other two types.
    const i32 totals = match == 1 ? NA : 0;
    const std::pair<u16, i32> slots[] = {{117, 1},  {122, NA},     {148, NA},     {165, NA},
                                         {166, NA}, {154, totals}, {156, totals}, {160, totals},
                                         {129, 0},  {167, 0},      {135, 0},      {139, 0},
                                         {140, 0},  {141, 0},      {147, 0}};
    for (const MEMHANDLE r : {first, second})
      for (const auto& [slot, v] : slots) EXPECT_EQ(Get(r, slot), v) << "slot " << slot;
  }
  // The next round's players replace the last round's, whose records are freed.
  PlrClearAllSlots(1);
  AddPlayer();
  const MEMHANDLE only = PlrGetCommentaryHandle();
  CmtRoundStart();
  ASSERT_EQ(CmtPlayerList()->count, 1);
  EXPECT_EQ(CmtPlayerList()->records[0], only);
  // Slot 35 drops from 2 to 1, which shows that the list is rebuilt at a round start and not added
  // to.
  EXPECT_EQ(CmtGetShared(35), 1);
}

// The hole start copies the hole's values for the tee set and starts the counts at minus the
// par and the handicap strokes received (in match play from the opponent, never below 0).
TEST_F(FactsTest, AHoleStartLoadsTheHolesValuesAndStartsItsCounts) {
  const struct {
    const char* name;
    u16 match, use_handicaps, hole, tee_set;
    i16 mine, theirs;  // handicaps
  } cases[] = {
      {"stroke play, no handicaps", 0, 0, 7, 3, 240, 0},
      {"stroke play, strokes received", 0, 1, 1, 3, 300, 0},
      {"points", 2, 1, 2, 1, 300, 0},
      {"match play, strokes received", 1, 1, 1, 3, 300, 0},
      {"match play, strokes given", 1, 1, 1, 3, 0, 300},
      {"a tee set above 3", 0, 0, 4, 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GopSetOption(GOP_MATCH_TYPE, c.match);
    GopSetOption(GOP_USE_HANDICAPS, c.use_handicaps);
    PlrClearAllSlots(1);
    // The opponent is added first and so takes place 0 in the list. The player under test is
    // second, which is why the list is read at index 1 further down.
    const u16 them = AddPlayer(c.theirs);
    PlrSetHoleNumber(c.hole);
    const u16 me = AddPlayer(c.mine);
    (void)them;
    PlrCurrentSlot()->tee_set = static_cast<u8>(c.tee_set);
    const MEMHANDLE r = PlrGetCommentaryHandle();
    CmtRoundStart();
    ASSERT_EQ(PlrGetCurrentIndex(), me);
    // The expected value is floored at 0 in match play, because there the function returns a
    // negative number for a player who gives strokes. Stroke play and points count the player's
    // own handicap without looking at the opponent.
    const i32 strokes = c.match == 1 ? std::max<i16>(HcpMatchStrokesOnHole(c.hole), 0)
                                     : HcpStrokesOnHole(c.mine, c.hole);
    // Guards the table itself: if the chosen hole gave no stroke, the expected counts would be the
    // same as without handicaps and the case would prove nothing. The check below does the same
    // for the negative value that the floor has to catch.
    if (c.use_handicaps && c.mine > c.theirs) {
      EXPECT_GT(strokes, 0);
    }
    if (c.match == 1 && c.mine < c.theirs) {
      EXPECT_LT(HcpMatchStrokesOnHole(c.hole), 0);
    }
    StartHole(c.hole);
    const DEMO_HOLE_INFO info = Info(c.hole);
    for (u16 i = 0; i < 12; ++i) EXPECT_EQ(Get(r, 1 + i), info.general[i]) << i;
    // The hole info is read up to tee row 3, so tee set 5 must load the values of row 3.
    const u16 tee = std::min<u16>(c.tee_set, 3);
    for (u16 v = 0; v < 7; ++v) EXPECT_EQ(Get(r, 13 + v), info.tees[tee][v]) << v;
    const i32 par = CrsGetInfo(CRSINFO_HOLE_PAR, c.hole, tee);
    // Slot 14 was already matched with the second value of the tee row. Here it must also agree
    // with the par the course reports, so the two sources can't drift apart.
    EXPECT_EQ(Get(r, 14), par);
    // With par 4 and one stroke received, 132 starts at -4, 133 at -1 and 134 at -5. Every stroke
    // adds 1 to them, so after five strokes they read 1 over par, 4 net and 0 net against par.
    const std::pair<u16, i32> slots[] = {
        {217, strokes}, {131, 0},  {132, -par}, {133, -strokes},    {134, -par - strokes},
        {123, 2},       {194, 0},  {159, 0},    {250, 0},           {218, 0},
        {128, NA},      {168, NA}, {172, NA},   {220, CMT_NOT_SET}, {118, 1}};
    for (const auto& [slot, v] : slots) EXPECT_EQ(Get(r, slot), v) << "slot " << slot;
    EXPECT_EQ(CmtGetShared(14), 1);
    const CMT_PLAYER_LIST* list = CmtPlayerList();
    EXPECT_EQ(list->net_strokes[1], -strokes);
    if (c.match == 1) {
      EXPECT_EQ(Get(r, 155), NA);
    } else {
      EXPECT_EQ(list->hole_start_totals[1], 0);
      EXPECT_EQ(Get(r, 155), -par);
      EXPECT_EQ(Get(r, 156), -(par - strokes));
    }
    // In points this is the number of strokes left: par 4 with one stroke received gives 6.
    // Strokes count it down, and the one that takes it to 0 sets slot 159.
    EXPECT_EQ(Get(r, 158), c.match == 2 ? par + strokes + 1 : CMT_NOT_SET);
  }
}

// Hole 7 twice reads its file once; a round start or a state load has it read again.
TEST_F(FactsTest, TheHolesFileIsReadOnlyWhenTheHoleChanges) {
  // The counter runs on across calls, so the test compares differences from this starting value
  // rather than absolute numbers.
  const u32 reads = CmtHoleInfoReads();
  StartHole(7);
  StartHole(7);
  EXPECT_EQ(CmtHoleInfoReads() - reads, 1u);
  CmtLoadHoleInfo(7);
  EXPECT_EQ(CmtHoleInfoReads() - reads, 1u);
  StartHole(8);
  EXPECT_EQ(CmtHoleInfoReads() - reads, 2u);
  CmtRoundStart();
  StartHole(8);
  EXPECT_EQ(CmtHoleInfoReads() - reads, 3u);
  CmtStartAfresh();
  StartHole(8);
  EXPECT_EQ(CmtHoleInfoReads() - reads, 4u);
}

TEST_F(FactsTest, AStrokeCountsByTheMatchType) {
  const struct {
    const char* name;
    u16 match;
    i32 none_left, rest, strokes_left;
    // The entries are amounts added to the starting value, except for slot 159, whose entry is the
    // value itself. A slot that isn't listed must keep its starting value.
    std::vector<std::pair<u16, i32>> changes;  // of the slots 131-134, 154-159
  } cases[] = {
      {"stroke play",
       0,
       0,
       0,
       5,
       {{131, 1}, {132, 1}, {133, 1}, {134, 1}, {154, 1}, {155, 1}, {156, 1}}},
      {"match play", 1, 0, 0, 5, {{131, 1}, {132, 1}, {133, 1}, {134, 1}}},
      {"points",
       2,
       0,
       0,
       5,
       {{131, 1}, {132, 1}, {133, 1}, {134, 1}, {154, 1}, {155, 1}, {156, 1}, {158, -1}}},
      {"points, the last stroke left",
       2,
       0,
       0,
       1,
       {{131, 1}, {132, 1}, {133, 1}, {134, 1}, {154, 1}, {155, 1}, {156, 1}, {158, -1}, {159, 1}}},
      {"points, holed",
       2,
       0,
       CMT_HOLED,
       1,
       {{131, 1}, {132, 1}, {133, 1}, {134, 1}, {154, 1}, {155, 1}, {156, 1}}},
      {"points, none left", 2, 1, 0, 0, {{131, 1}, {132, 1}}},
  };
  const u16 counted[] = {131, 132, 133, 134, 154, 155, 156, 158, 159};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GopSetOption(GOP_MATCH_TYPE, c.match);
    // The loop also clears 158 and 159, so it has to run before the case's own values for them are
    // set.
    for (u16 s : counted) SetSlot(s, 0);
    SetSlot(158, c.strokes_left);
    SetSlot(159, c.none_left);
    SetSlot(194, c.rest);
    SetSlot(211, 3);
    SetSlot(167, 1);
    SetSlot(216, 4);
    SetSlot(123, 0);
    CmtOnStroke(record_);
    for (u16 s : counted) {
      i32 expected = s == 158 ? c.strokes_left : s == 159 ? c.none_left : 0;
      // In the case with the last stroke left, 158 goes from 1 to 0 and 159 becomes 1. If the ball
      // is holed, 158 stays at 1; with none left, just 131 and 132 still count.
      for (const auto& [slot, d] : c.changes)
        if (slot == s) expected = s == 159 ? d : expected + d;
      EXPECT_EQ(Slot(s), expected) << "slot " << s;
    }
    EXPECT_EQ(Slot(173), 3) << "the class of the shot";
    EXPECT_EQ(Slot(174), 0);
    EXPECT_EQ(Slot(216), 5) << "a putt";
    EXPECT_EQ(Slot(123), 1);
  }
}

// A hole two under par to two over counts its result and its run and ends the other runs;
// par + 3 counts as over par only; a hole not holed out counts nothing.
TEST_F(FactsTest, AHolesResultCountsAgainstPar) {
  const u16 hole = 3;
  for (i32 to_par = -2; to_par <= 4; ++to_par) {
    for (bool holed_out : {true, false}) {
      SCOPED_TRACE(::testing::Message() << to_par << (holed_out ? " holed out" : " not"));
      CmtRoundStart();
      // Set after the round start, which clears several of these slots, and before the hole is
      // played. Starting from 5 tells the outcomes apart: 5 is untouched, 6 is counted and 0 is a
      // run that was ended.
      for (u16 s = 135; s <= 145; ++s) SetSlot(s, 5);
      SetSlot(146, 0);
      SetSlot(147, 0);
      StartHole(hole);
      const i32 par = Slot(14);
      ASSERT_GE(par, 3);
      ASSERT_LE(par, 5);
      // The hole end counts the last stroke.
      for (i32 k = 1; k < par + to_par; ++k) CmtOnStroke(record_);
      if (holed_out) CmtOnBallEvent();
      CmtHoleEndEvent(CMT_HOLE_END_EVENT);
      // Maps two under to 0, par to 2 and two over to 4. With three or four over, or a hole not
      // holed out, -1 matches no index, so no result is counted but all five runs are still ended.
      const i32 counted = to_par >= -2 && to_par <= 2 && holed_out ? to_par + 2 : -1;
      for (i32 k = 0; k < 5; ++k) {
        EXPECT_EQ(Slot(static_cast<u16>(135 + k)), k == counted ? 6 : 5) << "result " << k;
        EXPECT_EQ(Slot(static_cast<u16>(141 + k)), k == counted ? 6 : 0) << "run " << k;
      }
      EXPECT_EQ(Slot(140), holed_out && to_par > 0 ? 6 : 5);
      // Slots 146 and 147 add up strokes over and under par, and they do so whether or not the
      // hole was holed out.
      EXPECT_EQ(Slot(146), std::max(0, to_par));
      EXPECT_EQ(Slot(147), std::max(0, -to_par));
      EXPECT_EQ(Slot(148), holed_out ? par + to_par : NA);
      EXPECT_EQ(Slot(149), holed_out ? to_par : NA);
      // Par 3, 4 and 5 map to slots 150, 151 and 152. The asserts on the par above keep the index
      // within these three; a par of 2 would land on 149, which has another use.
      EXPECT_EQ(Slot(static_cast<u16>(147 + par)), holed_out ? to_par : NA)
          << "the last hole of its par";
      EXPECT_EQ(Slot(122), hole);
      EXPECT_EQ(CmtGetShared(37), 17);
      EXPECT_EQ(CmtGetShared(38), 1);
      EXPECT_EQ(CmtGetShared(51), hole);
    }
  }
  // Another event does nothing.
  const SNAPSHOT before = Snap(record_);
  CmtHoleEndEvent(2901);
  EXPECT_EQ(Changes(before, Snap(record_)).size(), 0u);
}

// In match play the single player with the fewest net strokes wins the hole; a tie, or a hole
// closed by the match, changes nothing.
TEST_F(FactsTest, AMatchPlayHoleGoesToTheFewestNetStrokes) {
  const struct {
    const char* name;
    i32 strokes[2];
    bool closed;
    i32 up[2];
  } cases[] = {
      {"the first wins", {3, 5}, false, {1, -1}},
      {"the second wins", {6, 4}, false, {-1, 1}},
      {"a tie", {4, 4}, false, {0, 0}},
      {"closed", {3, 5}, true, {0, 0}},
  };
  GopSetOption(GOP_MATCH_TYPE, 1);
  PlrClearAllSlots(1);
  const u16 slots[2] = {AddPlayer(), AddPlayer()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting a round for each case clears the holes up in slot 129, so one case's win doesn't
    // carry over into the next.
    CmtRoundStart();
    MEMHANDLE records[2];
    for (u16 p = 0; p < 2; ++p) {
      // Both the handle and the hole start work on the current player, so each player is selected
      // before either is used.
      PlrSelect(slots[p], 0);
      records[p] = PlrGetCommentaryHandle();
      StartHole(1);
      for (i32 k = 1; k < c.strokes[p]; ++k) CmtOnStroke(records[p]);
    }
    if (c.closed) CmtOnMatchHoleClosed();
    // One event ends the hole for both players: it adds the last stroke to each count and then
    // settles the winner. A hole closed beforehand still counts the strokes, as the check on 133
    // shows, but leaves 129 alone.
    CmtHoleEndEvent(CMT_HOLE_END_EVENT);
    for (u16 p = 0; p < 2; ++p) {
      EXPECT_EQ(Get(records[p], 129), c.up[p]) << p;
      EXPECT_EQ(Get(records[p], 133), c.strokes[p]) << p;
    }
  }
}

TEST_F(FactsTest, HoleOutClosingAndTheMulliganCountInTheRecord) {
  CmtRoundStart();
  StartHole(1);
  // The hole-out update: the hole's average class, on the last hole the round's.
  SetSlot(34, 7);
  // Two strokes are counted so far and the hole-out stroke is still to come, so the expected
  // average fits 7 / 3 = 2 in whole numbers. The round's sum goes from 10 to 12, and over the 3
  // holes played plus this one that gives 3.
  SetSlot(131, 2);
  SetSlot(40, 0);
  SetSlot(27, 10);
  CmtSetShared(37, 1);
  CmtSetShared(38, 3);
  CmtSetShared(5, 0);
  CmtOnBallEvent();
  const std::pair<u16, i32> out[] = {{35, 2}, {27, 12}, {28, 3}, {218, 1}, {250, 1}};
  for (const auto& [slot, v] : out) EXPECT_EQ(Slot(slot), v) << "slot " << slot;
  EXPECT_EQ(CmtGetShared(5), 1);
  EXPECT_EQ(CmtPlayerList()->hole_averages[0], 2);
  EXPECT_EQ(CmtPlayerList()->holed_out[0], 1);

  // Closing the hole for the first two players of the list: not for one already holed.
  PlrClearAllSlots(1);
  const u16 slots[3] = {AddPlayer(), AddPlayer(), AddPlayer()};
  MEMHANDLE r[3];
  CmtRoundStart();
  for (u16 p = 0; p < 3; ++p) {
    PlrSelect(slots[p], 0);
    r[p] = PlrGetCommentaryHandle();
    StartHole(2);
    Put(r[p], 123, 1);
    Put(r[p], 141, 2);
  }
  Put(r[1], 194, CMT_HOLED);
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  // The list is read through a pointer, so the old value is copied before the call; reading it
  // afterwards would compare the new value with itself.
  const i32 projected = list->projected[0];
  CmtOnScorecardShown();
  EXPECT_EQ(Get(r[0], 194), CMT_HOLED);
  // Closing marks the hole as over in 218, as holing out does, but leaves 250 at 0 where holing
  // out sets it to 1. It also ends the run in 141 and adds no stroke to 131.
  const std::pair<u16, i32> closed[] = {{123, NA}, {128, NA}, {161, NA}, {193, NA}, {204, NA},
                                        {260, NA}, {218, 1},  {250, 0},  {141, 0},  {131, 0}};
  for (const auto& [slot, v] : closed) EXPECT_EQ(Get(r[0], slot), v) << "slot " << slot;
  EXPECT_EQ(list->holed_out[0], 1);
  EXPECT_EQ(list->projected[0], projected + 200);
  EXPECT_EQ(Get(r[1], 123), 1) << "holed already";
  EXPECT_EQ(list->holed_out[1], 0);
  EXPECT_EQ(Get(r[2], 123), 1) << "the third player";
  EXPECT_EQ(Get(r[2], 194), 0);

  // The mulligan: its counts, and no result talk after it.
  for (u16 s : {174, 40, 23}) Put(r[2], s, 1);
  CmtOnMulligan(r[2]);
  for (u16 s : {174, 40, 23}) EXPECT_EQ(Get(r[2], s), 2) << "slot " << s;
  EXPECT_EQ(CmtGetResultCounter(), 9);
}

// The shot class over the rest, the lie played from and the three measures.
TEST_F(FactsTest, TheShotClassFollowsItsRows) {
  // The first six columns go into record slots, while the last three measures are passed as
  // arguments: the distance left before the shot, the distance left after it and the distance
  // covered. A covered distance above the one before means the ball ran past: 295 against 270
  // leaves 25.
  const struct {
    const char* name;
    i32 rest_object, rest_material, from_material, row, flight_end, flag;
    u16 male;
    f32 before, after, distance;
    i8 cls;
  } cases[] = {
      {"holed from under 50 yards", 13, 1, 1, 0, 0, 0, 1, 40, 0, 40, 4},
      {"holed from 50 yards", 13, 1, 1, 0, 0, 0, 1, 50, 0, 50, 5},
      {"object 12", 12, 4, 4, 0, 0, 0, 1, 300, 20, 280, -3},
      {"from the green: row 12", 0, 1, 1, 4, 0, 0, 1, 10, 1, 9, 2},
      {"out of reach, one threshold", 0, 4, 4, 0, 0, 0, 1, 300, 50, 250, 2},
      {"out of reach, three thresholds", 0, 4, 4, 0, 0, 0, 1, 300, 70, 230, 1},
      {"the same for a woman: x 1.1", 0, 4, 4, 0, 0, 0, 0, 300, 70, 230, 2},
      {"past the hole by 25", 0, 4, 4, 0, 0, 0, 1, 270, 25, 295, 2},
      {"past the hole by 45", 0, 4, 4, 0, 0, 0, 1, 260, 45, 305, 1},
      {"within reach, 15 percent left", 0, 4, 4, 9, 0, 0, 1, 80, 12, 68, 3},
      {"the same with the flag at 2", 0, 4, 4, 9, 0, 2, 1, 80, 12, 68, 2},
      {"the fairway from row 4: one more", 0, 4, 4, 4, 0, 2, 1, 100, 15, 85, 3},
      {"rest in sand: capped at 1", 0, 8, 4, 4, 0, 0, 1, 100, 5, 95, 1},
      {"water: every threshold", 0, 6, 4, 4, 0, 0, 1, 100, 100, 50, -3},
      {"water after a flight end of -1", 0, 6, 4, 4, -1, 0, 1, 100, 100, 50, -2},
      {"the fringe from row 3", 0, 2, 4, 3, 0, 0, 1, 100, 30, 70, 2},
      {"the fringe from row 8", 0, 2, 4, 8, 0, 0, 1, 100, 30, 70, 2},
      {"no lie handed over", 0, 4, 4, NA, 0, 0, 1, 100, 15, 85, 0},
      {"a lie row from a loaded game", 0, 4, 4, 13, 0, 0, 1, 100, 15, 85, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(194, c.rest_object);
    SetSlot(193, c.rest_material);
    SetSlot(165, c.from_material);
    SetSlot(166, c.row);
    SetSlot(199, c.flight_end);
    SetSlot(161, c.flag);
    PLAYER_SLOT* s = PlrCurrentSlot();
    // Sets or clears just the one option bit and keeps the others. The assert that follows
    // confirms that the attribute the game reads has changed with it.
    s->profile.options = static_cast<u16>(c.male ? s->profile.options | PLR_OPT_MALE
                                                 : s->profile.options & ~PLR_OPT_MALE);
    ASSERT_EQ(PlrGetAttribute(1, 0), c.male);
    EXPECT_EQ(CmtClassifyShot(c.before, c.after, c.distance), c.cls);
  }
  CmtShutdown();
  SetSlot(194, 13);
  // The same call while running would give 4, a ball holed from under 50 yards, so the 0 comes
  // from the shutdown. A missing or out-of-range lie row gives 0 as well.
  EXPECT_EQ(CmtClassifyShot(10, 0, 10), 0) << "not running";
}

TEST_F(FactsTest, TheLieClassesOfAnEventAndOfATrackedLie) {
  // The low byte of a lie is the material and bits 8 to 14 are the object; 0x8001 and 0x0001 share
  // a class, so bit 15 makes no difference there. The shift binds before the or, so 0x0004 | 16 <<
  // 8 is 0x1004. In these rows the check is 1 exactly where the event class isn't 0.
  const struct {
    u16 lie;
    i32 event;
    u16 check;
  } cases[] = {
      {0x8001, 1, 1},           {0x0001, 1, 1},           {0x8002, 2, 1},
      {0x8008, 3, 1},           {0x0008, 3, 1},           {0x8004, 0, 0},
      {0x0004 | 15 << 8, 4, 1}, {0x0004 | 16 << 8, 4, 1}, {0x0005 | 18 << 8, 4, 1},
      {0x0007 | 21 << 8, 4, 1}, {0x0004 | 14 << 8, 5, 1}, {0x0006 | 22 << 8, 5, 1},
      {0x8506, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lie);
    EXPECT_EQ(CmtClassifyLieForEvent(c.lie), c.event);
    EXPECT_EQ(CmtCheckLie(c.lie), c.check);
  }
}

// The flight marks: the first contact's class reaches slot 204, the green reached becomes -100
// when the ball rests on the green.
TEST_F(FactsTest, TheFlightMarksKeepTheFirstContactAndTheGreenReached) {
  const u16 sand = 0x8008, green = 0x8001, fairway = 0x8004, rough = 0x8005,
            trees = 0x0004 | 16 << 8;
  const struct {
    const char* name;
    std::vector<u16> contacts;
    u16 rest;
    i32 first, ground, green_reached, water, na;
  } cases[] = {
      {"sand, then rolling onto the green", {sand, green}, green, 3, 1, NA, 0, 1},
      {"onto the green and off into the rough", {green, rough}, rough, 0, 1, 1, 1, 0},
      {"on the fairway", {fairway}, fairway, 0, 1, 0, 0, 0},
      {"the trees first, then sand", {trees, sand}, sand, 4, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 199 must not be -1 here, since that alone makes the rest's facts not applicable. The 5s
    // are markers: a 5 still there at the end means the flight left the slot alone.
    SetSlot(199, 0);
    SetSlot(200, 5);
    SetSlot(201, 5);
    SetSlot(203, 0);
    // The second argument is the stage of the flight: 0 starts it, 2 is a contact and 1 is the
    // rest. The start has to come first, so that marks from the previous case don't count as this
    // flight's first contact.
    CmtBallFlightEvent(fairway, 0);
    for (u16 lie : c.contacts) CmtBallFlightEvent(lie, 2);
    CmtBallFlightEvent(c.rest, 1);
    EXPECT_EQ(Slot(204), c.first);
    EXPECT_EQ(Slot(205), c.ground);
    EXPECT_EQ(Slot(206), c.green_reached);
    EXPECT_EQ(Slot(203), c.water);
    EXPECT_EQ(Slot(193), c.rest & 0xFF);
    // Drops bit 15 before comparing: a rest of 0x8008 gives material 8 and object 0.
    EXPECT_EQ(Slot(194), c.rest >> 8 & 0x7F);
    EXPECT_EQ(Slot(200), c.na ? NA : 5);
    EXPECT_EQ(Slot(201), c.na ? NA : 5);
  }
  // A flight end of -1 makes the rest's facts not applicable too.
  SetSlot(199, -1);
  // The last case left this slot not applicable, so without the reset the check below would pass
  // even if the call did nothing.
  SetSlot(200, 5);
  CmtBallFlightEvent(fairway, 0);
  CmtBallFlightEvent(fairway, 1);
  EXPECT_EQ(Slot(200), NA);
}

}  // namespace
}  // namespace commentary_test
