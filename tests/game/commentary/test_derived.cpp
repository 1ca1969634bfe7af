// What the commentary works out before each choice and at each stroke: the projected scores,
// the codes, the standings in stroke and match play, the pressure value, the round averages,
// the positions and the mulligan's snapshot.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "facts_fixture.h"
#include "game/commentary/derived.h"

namespace commentary_test {
namespace {
const i32 NA = CMT_NOT_APPLICABLE;
using SLOTS = std::vector<std::pair<u16, i32>>;

class DerivedTest : public FactsTest {
 protected:
  // A round of n players (the fixture's first) in a match type on hole 1, every player's
  // hole started; the first player current.
  void StartRound(u16 n, u16 match) {
    GopSetOption(GOP_MATCH_TYPE, match);
    slots_.assign(1, PlrGetCurrentIndex());
    for (u16 p = 1; p < n; ++p) slots_.push_back(AddPlayer());
    CmtRoundStart();
    records_.clear();
    for (u16 slot : slots_) {
      PlrSelect(slot, 0);
      records_.push_back(PlrGetCommentaryHandle());
      StartHole(1);
    }
    Choose(0);
  }
  void Choose(u16 p) { ASSERT_EQ(PlrSelect(slots_[p], 0), 0); }
  // The player's slots (in its record) and the list's entries.
  void Set(u16 p, const SLOTS& slots) {
    for (const auto& [slot, v] : slots) Put(records_[p], slot, v);
  }
  static void SetKey(u16 p, i32 hole_start_total, i32 net) {
    CmtPlayerList()->hole_start_totals[p] = hole_start_total;
    CmtPlayerList()->net_strokes[p] = net;
  }
  // A choice of the section for player p (the section asked before it first, so that the
  // engine does not turn it into the first of the shot's).
  void Derive(u16 p, u16 section) {
    Choose(p);
    Ask(section);
  }
  std::vector<u16> slots_;
  std::vector<MEMHANDLE> records_;
};

TEST_F(DerivedTest, CmpIsOneWhenTheFirstIsLower) {
  const struct {
    i32 x, y, expected;
  } cases[] = {{3, 3, 0}, {4, 3, -1}, {3, 4, 1}, {INT32_MIN, INT32_MAX, 1}, {-1, -2, -1}};
  for (const auto& c : cases) EXPECT_EQ(CmtCompare(c.x, c.y), c.expected) << c.x << " " << c.y;
}

TEST_F(DerivedTest, ASinglePlayerHasNoRivalAndNoField) {
  StartRound(1, 0);
  Derive(0, 0);
  const SLOTS expected = {{129, NA}, {229, NA}, {231, NA}, {236, NA}, {130, NA},
                          {222, 1},  {223, 0},  {224, 0},  {220, 1},  {221, 0}};
  for (const auto& [slot, v] : expected) EXPECT_EQ(Slot(slot), v) << "slot " << slot;
  for (u16 s : {15, 16, 20, 23, 25, 31, 49}) EXPECT_EQ(CmtGetShared(s), NA) << "shared " << s;
  for (u16 s : {18, 19, 34}) EXPECT_EQ(CmtGetShared(s), 0) << "shared " << s;
}

// Stroke play ranks by the round's total at the start of the hole plus the hole's net
// strokes, equal keys in the list's order; the rival is the leader, or the second for the
// leader.
TEST_F(DerivedTest, StrokePlayRanksByKeyKeepingTheListsOrderForEqualKeys) {
  const struct {
    std::vector<i32> keys;
    std::vector<u16> order;
    std::vector<i32> ties;
  } cases[] = {
      {{70, 68, 70}, {1, 0, 2}, {1, 0, 1}},
      {{70, 70, 68}, {2, 0, 1}, {1, 1, 0}},
      {{68, 70, 70}, {0, 1, 2}, {0, 1, 1}},
      {{72, 70, 68, 70}, {2, 1, 3, 0}, {0, 1, 0, 1}},
      {{75, 74, 73, 72}, {3, 2, 1, 0}, {0, 0, 0, 0}},
      {{71, 71}, {0, 1}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    PlrClearAllSlots(1);
    AddPlayer();
    const u16 n = static_cast<u16>(c.keys.size());
    StartRound(n, 0);
    // A key of k: k - 1 - 4 at the hole's start and 4 net strokes; each record's own net
    // strokes tell the rival's values apart.
    for (u16 p = 0; p < n; ++p) {
      SetKey(p, c.keys[p] - 5, 4);
      Set(p, {{133, 10 + p}});
    }
    for (u16 p = 0; p < n; ++p) {
      Derive(p, 1);
      const u16* order = nullptr;
      ASSERT_EQ(CmtRankingOrder(&order), n);
      EXPECT_EQ(std::vector<u16>(order, order + n), c.order);
      const i32 place = static_cast<i32>(
          std::find(c.order.begin(), c.order.end(), p) - c.order.begin());
      EXPECT_EQ(Get(records_[p], 222), place + 1) << p;
      EXPECT_EQ(Get(records_[p], 223), c.ties[p]) << p;
      // The rival's values are the leader's (the second's for the leader).
      const u16 rival = c.order[place == 0 ? 1 : 0];
      EXPECT_EQ(Get(records_[p], 231), 10 + rival) << p;
      EXPECT_EQ(CmtGetShared(49), c.keys[c.order.back()] - c.keys[c.order.front()]);
    }
  }
}

// Positions: in ranking order, groups of equal projected scores share the first place of the
// group.
TEST_F(DerivedTest, PositionsGroupEqualProjectedScores) {
  const struct {
    std::vector<i32> projected;
    std::vector<i32> positions, tied;
  } cases[] = {
      {{5, 4, 5}, {2, 1, 2}, {1, 0, 1}},
      {{5, 4, 6}, {2, 1, 3}, {0, 0, 0}},
      {{4, 4, 4}, {1, 1, 1}, {2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.projected));
    PlrClearAllSlots(1);
    AddPlayer();
    StartRound(3, 0);
    const i32 keys[3] = {70, 68, 70};
    for (u16 p = 0; p < 3; ++p) {
      SetKey(p, keys[p] - 5, 4);
      CmtPlayerList()->projected[p] = c.projected[p];
    }
    Derive(2, 1);
    for (u16 p = 0; p < 3; ++p) {
      EXPECT_EQ(Get(records_[p], 220), c.positions[p]) << p;
      EXPECT_EQ(Get(records_[p], 221), c.tied[p]) << p;
    }
    // Set once a hole: another projection changes nothing until the next hole starts.
    CmtPlayerList()->projected[1] = 9;
    Derive(0, 1);
    EXPECT_EQ(Get(records_[1], 220), c.positions[1]);
  }
}

// Match play: the holes up and who leads on the current hole rank the pair.
TEST_F(DerivedTest, MatchPlayRanksByHolesUpAndTheCurrentHole) {
  const struct {
    const char* name;
    i32 up, mine, theirs;  // holes up, net strokes on the hole
    i32 rank, ties, position, rival_position, tied;
  } cases[] = {
      {"one up, level on the hole", 1, 3, 3, 1, 0, 1, 0, 0},
      {"all square, level", 0, 3, 3, 1, 1, 1, 1, 1},
      {"all square, a stroke behind", 0, 4, 3, 2, 0, 1, 1, 1},
      {"one down, a stroke ahead", -1, 2, 3, 1, 1, 0, 1, 0},
      {"two down, level", -2, 3, 3, 2, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlrClearAllSlots(1);
    AddPlayer();
    StartRound(2, 1);
    Set(0, {{129, c.up}, {133, c.mine}});
    Set(1, {{129, -c.up}, {133, c.theirs}});
    SetKey(0, 0, c.mine);
    SetKey(1, 0, c.theirs);
    Derive(0, 1);
    EXPECT_EQ(Get(records_[0], 222), c.rank);
    EXPECT_EQ(Get(records_[0], 223), c.ties);
    EXPECT_EQ(Get(records_[0], 231), c.theirs);
    EXPECT_EQ(Get(records_[0], 224), c.mine < c.theirs ? 1 : 0);
    EXPECT_EQ(CmtGetShared(49), std::abs(c.up));
    EXPECT_EQ(Get(records_[0], 220), c.position);
    EXPECT_EQ(Get(records_[1], 220), c.rival_position);
    EXPECT_EQ(Get(records_[0], 221), c.tied);
    const u16* order = nullptr;
    ASSERT_EQ(CmtRankingOrder(&order), 2);
    EXPECT_EQ(order[0], c.rank == 1 ? 0 : 1);
  }
}

// The projected scores from the distance: feet to the pin before a shot, at rest at a
// stroke; on the last hole half as far again; from a bad lie one more; capped by the strokes
// left in match type 2; nothing more once holed.
TEST_F(DerivedTest, ProjectedScoresFollowTheDistance) {
  const struct {
    i32 feet;
    u16 mode;
    bool last_hole;
    i32 rest;    // slot 194
    i32 cap;     // slot 158 in match type 2, 0 for another type
    i32 holed;   // slot 218
    i32 low, high;
  } cases[] = {
      {4, 0, false, 0, 0, 0, 1, 1},    {5, 0, false, 0, 0, 0, 2, 1},
      {20, 0, false, 0, 0, 0, 2, 1},   {21, 0, false, 0, 0, 0, 2, 2},
      {40, 0, false, 0, 0, 0, 2, 2},   {41, 0, false, 0, 0, 0, 3, 2},
      {80, 0, false, 0, 0, 0, 3, 2},   {81, 0, false, 0, 0, 0, 3, 3},
      {3, 0, true, 0, 0, 0, 1, 1},     {4, 0, true, 0, 0, 0, 2, 1},
      {13, 0, true, 0, 0, 0, 2, 1},    {14, 0, true, 0, 0, 0, 2, 2},
      {27, 0, true, 0, 0, 0, 2, 2},    {28, 0, true, 0, 0, 0, 3, 2},
      {53, 0, true, 0, 0, 0, 3, 2},    {54, 0, true, 0, 0, 0, 3, 3},
      {4, 0, false, 12, 0, 0, 2, 2},   {81, 0, false, 21, 0, 0, 4, 4},
      {4, 4, false, 12, 0, 0, 1, 1},   {81, 0, false, 0, 2, 0, 2, 2},
      {81, 0, false, 12, 1, 0, 1, 1},  {4, 0, false, 0, 3, 0, 1, 1},
      {81, 0, false, 0, 0, 1, 0, 0},   {81, 4, false, 0, 0, 1, 0, 0},
      {81, 4, false, 0, 0, 0, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.feet << " feet, mode " << c.mode << ", last "
                                      << c.last_hole << ", rest " << c.rest << ", cap " << c.cap
                                      << ", holed " << c.holed);
    CmtRoundStart();
    StartHole(1);
    CmtSetShared(41, c.cap != 0);
    CmtSetShared(37, c.last_hole ? 1 : 5);
    // Mode 4 reads the rest distance; the other distance would give another answer.
    const i32 other = c.feet > 40 ? 1 : 200;
    SetSlot(125, c.mode == 4 ? other : c.feet);
    SetSlot(190, c.mode == 4 ? c.feet : other);
    SetSlot(194, c.rest);
    SetSlot(158, c.cap);
    SetSlot(218, c.holed);
    SetSlot(133, 2);
    CmtProjectScores(record_, c.mode);
    const i32 extra = c.mode == 4 ? 1 : 0;
    EXPECT_EQ(Slot(226), c.low);
    EXPECT_EQ(Slot(225), c.high);
    EXPECT_EQ(Slot(228), 2 + c.low + extra);
    EXPECT_EQ(Slot(227), 2 + c.high + extra);
    EXPECT_EQ(CmtPlayerList()->projected[0], 2 + c.low + extra);
  }
}

// The codes worked out of the record's facts before every choice.
TEST_F(DerivedTest, TheCodesFollowTheirFacts) {
  const struct {
    const char* name;
    SLOTS before;
    u16 code;
    i32 expected;
  } cases[] = {
      {"the easiest hole", {{15, 18}, {16, 1}, {12, 20}}, 247, 0},
      {"the hardest hole", {{15, 1}, {16, 1}, {12, 20}}, 247, 1},
      {"the shortest", {{15, 5}, {16, 18}, {12, 20}}, 247, 2},
      {"the longest", {{15, 5}, {16, 1}, {12, 20}}, 247, 3},
      {"a difficult one", {{15, 5}, {16, 5}, {12, 17}}, 247, 4},
      {"none of those keeps it", {{15, 5}, {16, 5}, {12, 16}, {247, 9}}, 247, 9},
      {"lie 13 on 1", {{166, 13}, {165, 1}}, 248, 2},
      {"lie 2 on 6", {{166, 2}, {165, 6}}, 248, 1},
      {"lie 3 on 7", {{166, 3}, {165, 7}}, 249, 1},
      {"lie 6 on 8", {{166, 6}, {165, 8}}, 248, -1},
      {"lie 7 on 8", {{166, 7}, {165, 8}}, 249, -2},
      {"lie 3 on 6", {{166, 3}, {165, 6}}, 248, 0},
      {"lie by its low word", {{166, 0x10000 + 13}, {165, 0x20000 + 1}}, 248, 2},
      {"rest 7 on 2", {{193, 7}, {194, 2}, {189, 80}}, 251, 1},
      {"rest 8 on 5", {{193, 8}, {194, 5}, {189, 80}}, 251, 0},
      {"rest 7 far out", {{193, 7}, {194, 4}, {189, 51}}, 251, 2},
      {"rest 8 at 50", {{193, 8}, {194, 4}, {189, 50}}, 251, -1},
      {"rest elsewhere", {{193, 3}, {194, 2}, {189, 80}}, 251, -1},
      {"three under", {{132, -3}}, 253, 0},
      {"one under", {{132, -1}}, 253, 2},
      {"level", {{132, 0}}, 253, NA},
      {"four under", {{132, -4}}, 253, NA},
      {"object 3", {{166, 3}}, 254, 2},
      {"object 4", {{166, 4}}, 254, 1},
      {"object 1", {{166, 1}}, 254, 0},
      {"object 2", {{166, 2}}, 254, -1},
      {"material 3", {{165, 3}}, 255, 0},
      {"material 7", {{165, 7}}, 255, 1},
      {"material 8", {{165, 8}}, 255, 2},
      {"material 1", {{165, 1}}, 255, -1},
      {"strike below", {{177, -5}}, 256, -1},
      {"strike above", {{177, 2}}, 256, 1},
      {"strike 0", {{177, 0}}, 256, 0},
      {"side far left", {{179, -7}}, 252, -5},
      {"side far right", {{179, 6}}, 252, 4},
      {"side within 2", {{179, -2}}, 252, 0},
      {"side 3", {{179, 3}}, 252, 1},
      {"slot 3 negative", {{3, -1}}, 257, 0},
      {"slot 3 zero", {{3, 0}}, 257, -1},
      {"slot 3 positive", {{3, 4}}, 257, 1},
      {"slot 4 positive", {{4, 2}}, 258, 0},
      {"slot 4 zero", {{4, 0}}, 258, -1},
      {"slot 4 negative", {{4, -3}}, 258, 1},
      {"hole 1, par 3", {{1, 1}, {14, 3}}, 262, 0},
      {"hole 2, par 4", {{1, 2}, {14, 4}}, 262, 4},
      {"hole 18, par 5", {{1, 18}, {14, 5}}, 262, 53},
      {"hole 17, par 6, the value of hole 18's par 3", {{1, 17}, {14, 6}}, 262, 51},
      {"hole 18, par 6, past the samples", {{1, 18}, {14, 6}}, 262, 54},
  };
  CmtRoundStart();
  StartHole(1);
  Ask(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [slot, v] : c.before) SetSlot(slot, v);
    Ask(1);
    EXPECT_EQ(Slot(c.code), c.expected);
  }
}

// The count of asks of the same section in a row, and the result's bookkeeping at the first
// ask of the result.
TEST_F(DerivedTest, TheSameSectionCountsAndTheResultIsCountedOnce) {
  CmtRoundStart();
  StartHole(1);
  Ask(0);
  const std::pair<u16, i32> asks[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {1, 0}};
  for (const auto& [section, count] : asks) {
    Ask(section);
    EXPECT_EQ(Slot(259), count) << "section " << section;
  }
  const struct {
    const char* name;
    i32 shot_class, rest;
    i32 sum, trouble, last_trouble;
  } results[] = {
      {"a good shot", 2, 4, 2, 0, 0},
      {"into trees", 0, 14, 2, 1, 1},
      {"out of bounds", -3, 21, -1, 2, 1},
      {"no class", NA, 18, -1, 3, 1},
      {"on the green", 1, 1, 0, 3, 0},
  };
  SetSlot(34, 0);
  SetSlot(20, 0);
  for (const auto& r : results) {
    SCOPED_TRACE(r.name);
    SetSlot(211, r.shot_class);
    SetSlot(194, r.rest);
    Ask(4);
    EXPECT_EQ(Slot(34), r.sum);
    EXPECT_EQ(Slot(20), r.trouble);
    EXPECT_EQ(Slot(21), r.last_trouble);
    // Asked again in a row: nothing counted twice.
    Ask(4);
    EXPECT_EQ(Slot(34), r.sum);
    EXPECT_EQ(Slot(20), r.trouble);
    Ask(1);
  }
  // A wild slice in the bounce section becomes class -4.
  const struct {
    i32 side, yards, expected;
  } slices[] = {{-3, 31, -4}, {3, 31, -4}, {2, 31, -3}, {-3, 30, -3}};
  for (const auto& s : slices) {
    SetSlot(211, -3);
    SetSlot(179, s.side);
    SetSlot(187, s.yards);
    Ask(2);
    EXPECT_EQ(Slot(211), s.expected) << s.side << " " << s.yards;
  }
}

// The pressure value: the last holes, a close field and a projected gap that grows.
TEST_F(DerivedTest, ThePressureGrowsOnTheLastHolesOfACloseRound) {
  const struct {
    const char* name;
    i32 holes_left, their_key;
    i32 their_round, their_projected;  // the rival's slots 157 and 228
    i32 expected;
  } cases[] = {
      // Our key 70, our slot 157 1 and slot 227 4.
      {"four left, a stroke apart, the gap growing", 4, 71, 2, 5, 50 + 80 + 100},
      {"four left, level", 4, 70, 1, 4, 50 + 100},
      {"four left, three apart", 4, 73, 1, 4, 50 + 40},
      {"four left, four apart", 4, 74, 1, 4, 50},
      {"one left, a stroke apart: not below the holes left", 1, 71, 1, 4, 200},
      {"one left, level", 1, 70, 1, 4, 200 + 100},
      {"five left", 5, 76, 1, 4, 0},
      {"ten left, the gap growing", 10, 80, 3, 8, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlrClearAllSlots(1);
    AddPlayer();
    StartRound(2, 0);
    CmtSetShared(37, c.holes_left);
    SetKey(0, 65, 4);
    SetKey(1, c.their_key - 5, 4);
    Set(0, {{157, 1}, {227, 4}});
    Set(1, {{157, c.their_round}, {228, c.their_projected}});
    Derive(0, 1);
    EXPECT_EQ(CmtGetShared(50), c.expected);
    EXPECT_EQ(Get(records_[0], 129), c.their_round - 1);
  }
}

// The round averages: once a hole, only when every player has holed out; on the last hole of
// a long round also the round's.
TEST_F(DerivedTest, TheRoundAveragesComeOnceAHoleWhenAllHaveHoledOut) {
  StartRound(2, 0);
  Derive(0, 0);  // the new hole's memories cleared
  CMT_PLAYER_LIST* list = CmtPlayerList();
  list->hole_averages[0] = 2;
  list->hole_averages[1] = 5;
  SetKey(0, 0, 4);
  SetKey(1, 0, 6);
  Set(0, {{132, 0}, {26, 0}});
  CmtSetShared(7, 0);
  CmtSetShared(5, 1);
  Derive(0, 5);
  EXPECT_EQ(CmtGetShared(7), 0) << "one still to hole out";
  EXPECT_EQ(list->round_average_sum, 0);
  CmtSetShared(5, 2);
  Derive(0, 5);
  EXPECT_EQ(CmtGetShared(7), 3);
  EXPECT_EQ(CmtGetShared(6), 2);
  EXPECT_EQ(list->round_average_sum, 3);
  EXPECT_EQ(Get(records_[0], 26), 2) << "raised once per player";
  Derive(0, 5);
  CmtOnStroke(records_[1]);
  EXPECT_EQ(list->round_average_sum, 3) << "once a hole";
  // The next hole, every player holed and one counted twice: lowered to the players.
  CmtSetShared(38, 8);
  CmtSetShared(37, 1);
  CmtSetShared(5, 3);
  list->hole_averages[1] = 7;
  Derive(0, 5);
  EXPECT_EQ(CmtGetShared(5), 2);
  EXPECT_EQ(list->round_average_sum, 3 + 4);
  EXPECT_EQ(CmtGetShared(46), 1);
  EXPECT_EQ(CmtGetShared(47), 7 / 9);
  // Slot 26 went 2 -> 3 -> 4: the running values 3 and 4 over two players.
  EXPECT_EQ(CmtGetShared(48), (3 + 4) / 2);
  // Asked again: shared slot 46 back to 0, nothing added.
  Derive(0, 5);
  EXPECT_EQ(CmtGetShared(46), 0);
  EXPECT_EQ(list->round_average_sum, 7);
}

// A mulligan puts back what the first ask before the shot saw, and keeps the replaced shot's
// class in slot 173.
TEST_F(DerivedTest, AMulliganPutsBackTheSnapshotBeforeTheShot) {
  StartRound(2, 0);
  Set(0, {{190, 30}, {211, 1}, {173, -1}, {174, 0}, {207, 12}, {34, 5}});
  Derive(0, 0);  // the scope marks cleared
  Derive(0, 1);
  // The record as the next ask before the shot sees it.
  Set(0, {{121, 0}});
  const std::vector<i32> before = [&] {
    std::vector<i32> v;
    for (u16 s = 121; s <= 272; ++s) v.push_back(Get(records_[0], s));
    return v;
  }();
  CMT_PLAYER_LIST* list = CmtPlayerList();
  const i32 tables[3] = {list->hole_start_totals[0], list->projected[0], list->net_strokes[0]};
  Derive(0, 0);
  // Section 0 asked again in a row takes no new snapshot.
  Set(0, {{207, 99}});
  Derive(0, 0);
  // The shot: its facts, its result and a stroke.
  Set(0, {{190, 300}, {211, 3}, {194, 4}, {207, 40}, {34, 9}});
  Derive(0, 4);
  CmtOnStroke(records_[0]);
  list->hole_start_totals[0] = 77;
  list->holed_out[0] = 1;
  const i32 replaced = Get(records_[0], 211);
  CmtOnMulligan(records_[0]);
  for (u16 s = 121; s <= 272; ++s) {
    i32 expected = before[s - 121];
    if (s == 173) expected = replaced;
    if (s == 174) expected = before[s - 121] + 1;
    EXPECT_EQ(Get(records_[0], s), expected) << "slot " << s;
  }
  EXPECT_EQ(list->hole_start_totals[0], tables[0]);
  EXPECT_EQ(list->projected[0], tables[1]);
  EXPECT_EQ(list->net_strokes[0], tables[2]);
  EXPECT_EQ(list->holed_out[0], 0);
  EXPECT_EQ(Get(records_[0], 34), 9 + 3) << "the hole's class sum stays";
  // The other player had no snapshot: its record stays as it is.
  Set(1, {{207, 55}});
  CmtOnMulligan(records_[1]);
  EXPECT_EQ(Get(records_[1], 207), 55);
}

// Asked with a follow-on, the result is counted once.
TEST_F(DerivedTest, AFollowOnDoesNotCountTheResultAgain) {
  CmtShutdown();
  Compile({{4,
            "record\n follow 1\n when section = 4\n weight 300\n say k1\n"
            "record\n followon 1\n when section = 4\n weight 300\n say k2\n"}});
  ASSERT_EQ(Begin(), 1);
  CmtRoundStart();
  StartHole(1);
  Ask(0);
  Ask(1);
  SetSlot(34, 0);
  SetSlot(211, 2);
  ASSERT_EQ(Ask(4), 0);
  ASSERT_EQ(Last().records[1], 1) << "said with its follow-on";
  EXPECT_EQ(Slot(34), 2);
}
}  // namespace
}  // namespace commentary_test
