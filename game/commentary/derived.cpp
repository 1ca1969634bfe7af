/*
 * Turns the facts in a player's slots into projections, standings, codes and a pressure value,
 * written back to player and shared slots for the scripts. CmtComputeDerived is the full pass over
 * the engine's working copy, while CmtProjectScores, CmtUpdateStandings and CmtRoundAverages run
 * single steps on a stored record. Order matters: projections feed the standings, and the
 * standings leave the ranking order that the averages and positions read. That order, the hole
 * last averaged and one snapshot per listed player stay in cmt_derived between calls.
 */
#include "game/commentary/derived.h"

#include <algorithm>
#include <cstdlib>

#include "game/commentary/commentary.h"
#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "game/player.h"

namespace {
// Player slots read or written here.
enum : u16 {
  SLOT_DIFFICULTY = 12,
  SLOT_STROKE_INDEX = 15,
  SLOT_LENGTH_RANK = 16,
  SLOT_TROUBLE_RESTS = 20,
  SLOT_LAST_REST_TROUBLE = 21,
  SLOT_ROUND_RAISE = 26,
  SLOT_CLASS_SUM = 34,
  SLOT_SNAPSHOT_FIRST = 121,
  SLOT_PIN_YARDS = 124,
  SLOT_PIN_FEET = 125,
  SLOT_RIVAL_GAP = 130,
  SLOT_NET_TOTAL = 156,
  SLOT_LAST_NET = 157,
  SLOT_STROKES_LEFT = 158,
  SLOT_REPLACED_CLASS = 173,
  SLOT_STRIKE = 177,
  SLOT_SIDE = 179,
  SLOT_SHOT_YARDS = 187,
  SLOT_HOLE_YARDS_LEFT = 189,
  SLOT_REST_FEET = 190,
  SLOT_CLASS = 211,
  SLOT_HOLED = 218,
  SLOT_POSITION = 220,
  SLOT_TIED = 221,
  SLOT_RANK = 222,
  SLOT_RANK_TIES = 223,
  SLOT_AHEAD_ON_HOLE = 224,
  SLOT_PROJECTED_HIGH = 225,
  SLOT_PROJECTED_LOW = 226,
  SLOT_PROJECTED_NET_HIGH = 227,
  SLOT_PROJECTED_NET = 228,
  SLOT_PROJECTED_GAP = 229,
  SLOT_PROJECTED_GAP_BEFORE = 230,
  SLOT_RIVAL = 231,  // 231-236: the rival's 133, 132, 218, 226, 228, 157
  SLOT_RIVAL_HOLED = 233,
  SLOT_RIVAL_PROJECTED_NET = 235,
  SLOT_RIVAL_ROUND = 236,
  SLOT_HOLE_RATING = 247,
  SLOT_LIE_CODE = 248,
  SLOT_LIE_CODE_B = 249,
  SLOT_REST_CODE = 251,
  SLOT_SIDE_CODE = 252,
  SLOT_UNDER_PAR_CODE = 253,
  SLOT_OBJECT_CODE = 254,
  SLOT_MATERIAL_CODE = 255,
  SLOT_STRIKE_CODE = 256,
  SLOT_BUNKER_CODE = 257,
  SLOT_WATER_CODE = 258,
  SLOT_SAME_SECTION_COUNT = 259,
  SLOT_HOLE_AND_PAR = 262,
  SLOT_SNAPSHOT_LAST = 272,
};
// Shared slots.
enum : u16 {
  SH_HOLED_OUT = 5,
  SH_HOLE_LEAD = 6,
  SH_HOLE_AVERAGE = 7,
  SH_SAME_SECTION = 13,
  SH_GAP_CLOSED = 15,
  SH_GAP_OPENED = 16,
  SH_LATE_UNDER_PAR = 17,
  SH_LATE_IN_REACH = 18,
  SH_RIVAL_IN_REACH = 19,
  SH_RIVAL_AFTER = 20,  // 20-25 against the rival, 26-31 the same with slot 129 added
  SH_RIVAL_AFTER_PLUS = 26,
  SH_PUTT_CLOSE = 32,
  SH_PIN_CLOSE = 33,
  SH_ON_THE_LINE = 34,
  SH_PLAYERS = 35,
  SH_HOLES = 36,
  SH_HOLES_LEFT = 37,
  SH_HOLES_PLAYED = 38,
  SH_MATCH_PLAY = 40,
  SH_POINTS = 41,
  SH_AVERAGES_READY = 46,
  SH_ROUND_AVERAGE = 47,
  SH_ROUND_RAISE = 48,
  SH_SPREAD = 49,
  SH_PRESSURE = 50,
};
const i32 NA = CMT_NOT_APPLICABLE;
// Both ends count: 272 - 121 + 1 = 152 slots.
const u16 SNAPSHOT_SLOTS = SLOT_SNAPSHOT_LAST - SLOT_SNAPSHOT_FIRST + 1;

// A player's slots: the engine's working copy (record 0) or a record; its index in the list.
struct CMT_VIEW {
  MEMHANDLE record;
  // -1 when the record is not in the list; Standings and Positions then do nothing, and
  // ProjectScores leaves the list alone.
  i32 index;
};
i32 Get(const CMT_VIEW& v, u16 slot) {
  return v.record ? CmtGetSlot(v.record, slot) : CmtGetVariable(slot);
}
void Put(const CMT_VIEW& v, u16 slot, i32 value) {
  if (v.record)
    CmtSetSlot(v.record, slot, value);
  else
    CmtPutVariable(slot, value);
}
i32 Sh(u16 slot) { return CmtGetShared(slot); }
void PutSh(u16 slot, i32 value) { CmtSetShared(slot, value); }

// Keeps the low 32 bits, so sums worked out in 64 bits wrap instead of overflowing: 2147483647 + 1
// becomes -2147483648.
i32 Wrap(i64 v) { return static_cast<i32>(static_cast<u32>(static_cast<u64>(v))); }
i32 Plus(i32 a, i32 b) { return Wrap(static_cast<i64>(a) + b); }
i32 Minus(i32 a, i32 b) { return Wrap(static_cast<i64>(a) - b); }
// a / b truncated; 0 for a division by 0, the most negative value by -1 wrapping to itself.
i32 Over(i32 a, i32 b) { return b == 0 ? 0 : Wrap(static_cast<i64>(a) / b); }
// The most negative value has no positive counterpart and comes back unchanged.
i32 Abs(i32 v) { return v < 0 ? Minus(0, v) : v; }

bool MatchPlay() { return Sh(SH_MATCH_PLAY) == 1; }
// The players the standings count: shared slot 35, never past the list.
u16 Players() {
  // A "not set" value clamps to the list's count and a "not applicable" one (-100) to 0.
  const i32 n = Sh(SH_PLAYERS);
  return static_cast<u16>(std::clamp<i32>(n, 0, CmtPlayerList()->count));
}

// The view of player p of the list: the given one for its own index.
CMT_VIEW Player(const CMT_VIEW& self, u16 p) {
  // Returning the given view matters when it is the working copy: going through the list would
  // read and write the stored record instead.
  return static_cast<i32>(p) == self.index ? self : CMT_VIEW{CmtPlayerList()->records[p], p};
}

// The ranking order and the snapshot of each player of the list.
struct CMT_SNAPSHOT {
  MEMHANDLE record;  // 0: none taken
  i32 slots[SNAPSHOT_SLOTS];
  i32 hole_start_total, projected, net_strokes, hole_average;
  u16 holed_out;
};
struct CMT_DERIVED_STATE {
  u16 order[CMT_LIST_PLAYERS];
  // How many players the order was last built for. Readers compare it with the current number
  // before they trust the order.
  u16 ordered;
  i32 averaged_for;  // shared slot 38 when the round averages were last worked out, -1 none
  CMT_SNAPSHOT snapshots[CMT_LIST_PLAYERS];
};
CMT_DERIVED_STATE cmt_derived{};

// The ranking key: total at the start of the hole plus net strokes on it, plus 1. It reads the
// list, not the slots, and the 1 is the same for each player, so it does not affect the order.
i32 Key(u16 p) {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  return Plus(Plus(list->hole_start_totals[p], list->net_strokes[p]), 1);
}

// Estimates the strokes still needed from the distance in feet and adds them to the net strokes.
// "Low" is the cautious estimate and is never the smaller number: 30 feet gives 2 and 2, 45 feet
// gives low 3 and high 2. Modes below 4 measure with slot 125, the others with slot 190, and mode
// 4 adds one more stroke to both totals.
void ProjectScores(const CMT_VIEW& v, u16 mode) {
  const i32 extra = mode == 4 ? 1 : 0;
  i32 d = Get(v, mode < 4 ? SLOT_PIN_FEET : SLOT_REST_FEET);
  if (Get(v, SLOT_HOLED) != 0) {
    Put(v, SLOT_PROJECTED_HIGH, 0);
    Put(v, SLOT_PROJECTED_LOW, 0);
  } else {
    // On the last hole the distance counts half as much again: 30 feet is treated as 45, which
    // raises low from 2 to 3.
    if (Sh(SH_HOLES_LEFT) == 1) d = Wrap(static_cast<i64>(d) * 3 / 2);
    i32 low = d <= 4 ? 1 : d <= 40 ? 2 : 3;
    i32 high = d <= 20 ? 1 : d <= 80 ? 2 : 3;
    if (mode == 0 && Get(v, CMT_SLOT_REST_OBJECT) >= 12) ++low, ++high;
    // When shared slot 41 is 1, neither estimate may exceed the strokes left in slot 158.
    if (Sh(SH_POINTS) == 1) {
      low = std::min(low, Get(v, SLOT_STROKES_LEFT));
      high = std::min(high, Get(v, SLOT_STROKES_LEFT));
    }
    Put(v, SLOT_PROJECTED_LOW, low);
    Put(v, SLOT_PROJECTED_HIGH, high);
  }
  const i32 net = Get(v, CMT_SLOT_NET);
  const i32 projected = Plus(Plus(net, Get(v, SLOT_PROJECTED_LOW)), extra);
  Put(v, SLOT_PROJECTED_NET, projected);
  // The list's copy is what Positions compares and what Standings reads for a rival, so it has to
  // follow the slot.
  if (v.index >= 0) CmtPlayerList()->projected[v.index] = projected;
  Put(v, SLOT_PROJECTED_NET_HIGH, Plus(Plus(net, Get(v, SLOT_PROJECTED_HIGH)), extra));
}

// The ranking by key, lowest first: a bubble sort that swaps neighbours only when the first
// key is strictly greater (equal keys keep the list's order) and stops after a quiet pass.
void RankByKey(u16 n) {
  u16* order = cmt_derived.order;
  for (bool moved = true; moved;) {
    moved = false;
    for (u16 k = 0; k + 1 < n; ++k)
      if (Key(order[k]) > Key(order[k + 1])) {
        std::swap(order[k], order[k + 1]);
        moved = true;
      }
  }
}

// Ranks the players, picks the rival, copies the rival's figures into the player's slots and
// derives the gaps and shared flags from them. It uses the projections already in the slots, so
// ProjectScores has to run first when the distance has changed. A player outside the counted list
// changes nothing.
void Standings(const CMT_VIEW& v, u16 mode) {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  const u16 n = Players();
  const i32 i = v.index;
  if (i < 0 || i >= n) return;
  u16* order = cmt_derived.order;
  // Starting again from the list's order makes equal keys rank by list position, whatever the
  // previous ranking was.
  for (u16 k = 0; k < n; ++k) order[k] = k;
  cmt_derived.ordered = n;
  const bool match = MatchPlay();
  const i32 net = Get(v, CMT_SLOT_NET);
  // The rival: in match play the other of the pair, in stroke play the leader, or the second
  // when the player leads; none past the list.
  i32 r = -1;
  if (match) {
    // Flipping the lowest bit pairs 0 with 1, 2 with 3 and so on. The result stays inside the
    // 32-entry arrays, but can equal n when n is odd, hence the check below.
    r = i ^ 1;
    const i32 rival_net = list->net_strokes[r];
    // The match score as if the hole ended with the strokes played so far. One up with net 4
    // against 3 gives 1 - 1 = 0, so rank 1 with one tie.
    const i32 u = Plus(Get(v, CMT_SLOT_HOLES_UP), CmtCompare(Plus(net, 1), Plus(rival_net, 1)));
    Put(v, SLOT_RANK_TIES, 0);
    Put(v, SLOT_RANK, u < 0 ? 2 : 1);
    if (u == 0) Put(v, SLOT_RANK_TIES, 1);
    if (r < n) {
      order[0] = static_cast<u16>(u < 0 ? r : i);
      order[1] = static_cast<u16>(u < 0 ? i : r);
    }
  } else {
    RankByKey(n);
    const u16 place = static_cast<u16>(std::find(order, order + n, i) - order);
    i32 ties = 0;
    for (u16 p = 0; p < n; ++p) ties += p != i && Key(p) == Key(static_cast<u16>(i));
    Put(v, SLOT_RANK, place + 1);
    Put(v, SLOT_RANK_TIES, ties);
    // The leader is compared with second place, anyone else with the leader; a lone player keeps r
    // at -1.
    if (n >= 2) r = order[place == 0 ? 1 : 0];
  }
  const i32 putt_stage = Get(v, 172);
  // NA is -100 and would pass the "below 5" test, so it is ruled out first.
  PutSh(SH_PUTT_CLOSE, putt_stage != NA && putt_stage < 5 ? 1 : 0);
  PutSh(SH_PIN_CLOSE, Get(v, SLOT_PIN_YARDS) < 41 ? 1 : 0);
  const bool field = n >= 2 && r >= 0 && r < n;
  // Without a rival, comparison slots get NA rather than values left from an earlier call.
  if (!field) {
    for (u16 s : {u16{CMT_SLOT_HOLES_UP}, u16{SLOT_PROJECTED_GAP}}) Put(v, s, NA);
    for (u16 s = SLOT_RIVAL; s <= SLOT_RIVAL_ROUND; ++s) Put(v, s, NA);
    for (u16 s : {15, 16, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 49}) PutSh(s, NA);
    PutSh(SH_ON_THE_LINE, 0);
  } else {
    const CMT_VIEW rival = Player(v, static_cast<u16>(r));
    // The order here is the layout of slots 231 to 236; the SLOT_RIVAL_ names used below depend on
    // it.
    const u16 rival_slots[] = {CMT_SLOT_NET, CMT_SLOT_TO_PAR,    SLOT_HOLED,
                               SLOT_PROJECTED_LOW, SLOT_PROJECTED_NET, SLOT_LAST_NET};
    for (u16 k = 0; k < 6; ++k) Put(v, static_cast<u16>(SLOT_RIVAL + k), Get(rival, rival_slots[k]));
    i32 gap = 0;
    if (match) {
      PutSh(SH_SPREAD, Abs(Get(v, CMT_SLOT_HOLES_UP)));
      gap = Plus(Get(v, CMT_SLOT_HOLES_UP),
                 CmtCompare(Get(v, SLOT_PROJECTED_NET_HIGH), Get(v, SLOT_RIVAL_PROJECTED_NET)));
    } else {
      // In stroke play this slot holds the lead in strokes instead of holes: a rival's 70 against
      // 68 gives 2, positive when the player is ahead.
      Put(v, CMT_SLOT_HOLES_UP, Minus(Get(v, SLOT_RIVAL_ROUND), Get(v, SLOT_LAST_NET)));
      PutSh(SH_SPREAD, Minus(Key(order[n - 1]), Key(order[0])));
      const i32 par = Get(v, CMT_SLOT_PAR);
      // Par is taken from both sides and cancels out. A rival at 30 + 5 against 31 + 3 gives 35 -
      // 34 = 1.
      gap = Minus(Minus(Plus(Get(v, SLOT_RIVAL_ROUND), Get(v, SLOT_RIVAL_PROJECTED_NET)), par),
                  Minus(Plus(Get(v, SLOT_LAST_NET), Get(v, SLOT_PROJECTED_NET_HIGH)), par));
    }
    const i32 up = Get(v, CMT_SLOT_HOLES_UP);
    if (mode >= 4) {
      Put(v, SLOT_PROJECTED_GAP, gap);
      const bool rival_holed = Get(v, SLOT_RIVAL_HOLED) != 0;
      // Once the rival has holed out, the actual difference replaces the projected one.
      if (rival_holed) Put(v, SLOT_PROJECTED_GAP, up);
      const i32 now = Get(v, SLOT_PROJECTED_GAP);
      PutSh(SH_GAP_CLOSED, rival_holed && now != 0 && Get(v, SLOT_PROJECTED_GAP_BEFORE) > up);
      bool opened = false;
      if (rival_holed && now < up) {
        Put(v, SLOT_PROJECTED_GAP_BEFORE, up);
        opened = Get(v, SLOT_PROJECTED_GAP_BEFORE) != 0;
      }
      PutSh(SH_GAP_OPENED, opened);
    } else {
      Put(v, SLOT_PROJECTED_GAP, gap);
      // Modes below 4 set both slots alike, which gives the baseline that a later call with mode 4
      // or more compares against.
      Put(v, SLOT_PROJECTED_GAP_BEFORE, gap);
    }
    const i32 rival_projected = list->projected[r], rival_net = list->net_strokes[r];
    // Outcomes if the player finishes in one, two or three more strokes. With net 2 and a rival
    // projected at 6, stroke play stores 3, 2, 1 and match play 1, 1, 1.
    for (u16 k = 0; k < 3; ++k) {
      const i32 after = Plus(net, k + 1);
      PutSh(static_cast<u16>(SH_RIVAL_AFTER + k), match ? CmtCompare(after, rival_projected)
                                                         : Minus(rival_projected, after));
    }
    const i32 now_net = Get(v, SLOT_RIVAL);
    if (match) {
      PutSh(23, CmtCompare(Plus(net, 1), Plus(rival_projected, 1)));
      PutSh(24, CmtCompare(Plus(net, 1), Plus(now_net, 1)));
      PutSh(25, CmtCompare(Plus(net, 2), Plus(now_net, 1)));
    } else {
      PutSh(23, Minus(Plus(rival_projected, 1), Plus(net, 1)));
      PutSh(24, Minus(Plus(rival_net, 1), Plus(net, 1)));
      PutSh(25, Minus(Plus(rival_net, 1), Plus(net, 2)));
    }
    for (u16 k = 0; k < 3; ++k)
      PutSh(static_cast<u16>(SH_RIVAL_AFTER_PLUS + k),
            Plus(up, Sh(static_cast<u16>(SH_RIVAL_AFTER + k))));
    // These three are not in step with their sources: 23 feeds 31, 24 feeds 29 and 25 feeds 30, so
    // the loop above cannot simply be extended.
    PutSh(31, Plus(up, Sh(23)));
    PutSh(29, Plus(up, Sh(24)));
    PutSh(30, Plus(up, Sh(25)));
    // Set when the match margin equals the holes that remain, such as 2 up with 2 left. From mode
    // 4 on, the margin after the hole is compared with one hole fewer; stroke play leaves it 0.
    i32 on_the_line = 0;
    if (match && mode >= 4)
      on_the_line = Abs(Sh(Get(v, CMT_SLOT_HOLED_OUT) == 0 ? 27 : 26)) ==
                    Minus(Sh(SH_HOLES_LEFT), 1);
    else if (match)
      on_the_line = Abs(up) == Sh(SH_HOLES_LEFT);
    PutSh(SH_ON_THE_LINE, on_the_line);
  }
  // Without a rival slot 231 holds -100, so ordinary net strokes give 0.
  Put(v, SLOT_AHEAD_ON_HOLE, net < Get(v, SLOT_RIVAL) ? 1 : 0);
  const i32 left = Sh(SH_HOLES_LEFT), up = Get(v, CMT_SLOT_HOLES_UP);
  // Of 18 holes, the last 6 count as late in match play and the last 9 in stroke play. A match is
  // also late when the player is far behind: with 4 left, 3 down is below -4 / 2 = -2.
  const bool late = match ? left <= Over(Sh(SH_HOLES), 3) || up < Over(Minus(0, left), 2)
                          : left <= Over(Sh(SH_HOLES), 2);
  PutSh(SH_LATE_UNDER_PAR, late && Get(v, CMT_SLOT_TO_PAR) < 1 &&
                               Get(v, SLOT_NET_TOTAL) < Plus(Over(Sh(SH_HOLES_PLAYED), 2), 1));
  if (!field) {
    PutSh(SH_LATE_IN_REACH, 0);
    PutSh(SH_RIVAL_IN_REACH, 0);
    Put(v, SLOT_RIVAL_GAP, NA);
  } else {
    // With 6 holes left the margin must lie from 1 to 4; with 2 left, from -1 to 2.
    PutSh(SH_LATE_IN_REACH, late && up <= std::max(Minus(left, 2), 2) &&
                                up >= Minus(Over(left, 2), 2));
    const i32 gap = Minus(Get(v, SLOT_RIVAL_PROJECTED_NET), Get(v, SLOT_PROJECTED_NET_HIGH));
    Put(v, SLOT_RIVAL_GAP, gap);
    // A projected gap of -1, 0 or 1 counts as in reach, but -1 no longer does once a match rival
    // has holed out.
    const i32 threshold = match && Get(v, SLOT_RIVAL_HOLED) != 0 ? 0 : -1;
    PutSh(SH_RIVAL_IN_REACH, gap < 2 && gap >= threshold);
  }
  if (mode >= 4 && match) {
    const bool holed = Get(v, CMT_SLOT_HOLED_OUT) != 0;
    if ((!holed && Sh(SH_GAP_OPENED) != 0) || (holed && Get(v, SLOT_AHEAD_ON_HOLE) != 0))
      PutSh(SH_HOLED_OUT, 2);
  }
}

// Closes a hole once the holed-out count reaches the number of players. The value of shared slot
// 38 is remembered, so further calls for the same hole add nothing to the running sum.
void RoundAverages(const CMT_VIEW& v) {
  CMT_PLAYER_LIST* list = CmtPlayerList();
  const u16 n = Players();
  if (n == 0) return;
  if (Sh(SH_HOLED_OUT) > n) PutSh(SH_HOLED_OUT, n);
  if (Sh(SH_HOLED_OUT) < n || Sh(SH_HOLES_PLAYED) == cmt_derived.averaged_for) return;
  cmt_derived.averaged_for = Sh(SH_HOLES_PLAYED);
  i32 averages = 0, raises = 0;
  for (u16 p = 0; p < n; ++p) {
    averages = Plus(averages, list->hole_averages[p]);
    if (Get(v, CMT_SLOT_TO_PAR) < 1) Put(v, SLOT_ROUND_RAISE, Plus(Get(v, SLOT_ROUND_RAISE), 1));
    raises = Plus(raises, Get(v, SLOT_ROUND_RAISE));
  }
  const u16* order = cmt_derived.order;
  // The order is used only if Standings built it for this same number of players; otherwise the
  // lead is NA.
  const bool ranked = cmt_derived.ordered == n;
  PutSh(SH_HOLE_LEAD, n >= 2 && ranked ? Minus(Plus(list->net_strokes[order[1]], 1),
                                               Plus(list->net_strokes[order[0]], 1))
                                       : NA);
  const i32 average = Over(averages, n);
  PutSh(SH_HOLE_AVERAGE, average);
  list->round_average_sum = Plus(list->round_average_sum, average);
  // Slot 38 does not yet include the hole being closed, hence the 1 added to the divisor: at 17
  // the sum is divided by 18. Rounds with fewer than 8 in slot 38 at the last hole get no round
  // averages.
  if (Sh(SH_HOLES_LEFT) == 1 && Sh(SH_HOLES_PLAYED) >= 8) {
    PutSh(SH_AVERAGES_READY, 1);
    PutSh(SH_ROUND_AVERAGE, Over(list->round_average_sum, Plus(Sh(SH_HOLES_PLAYED), 1)));
    PutSh(SH_ROUND_RAISE, Over(raises, n));
  }
}

// Writes the position and tie slots of other players as well as the given one. Stroke play needs
// the order left by Standings and does nothing if it was built for another number of players.
void Positions(const CMT_VIEW& v) {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  const u16 n = Players();
  if (v.index < 0 || v.index >= n) return;
  if (MatchPlay()) {
    const i32 r = v.index ^ 1;
    if (r >= n) return;
    const CMT_VIEW rival = Player(v, static_cast<u16>(r));
    // The rival's margin decides both sides: at -1 the player gets position 1 and the rival 0, at
    // 0 both get 1 and are marked tied.
    const i32 up = Get(rival, CMT_SLOT_HOLES_UP);
    Put(v, SLOT_POSITION, up <= 0 ? 1 : 0);
    Put(rival, SLOT_POSITION, up >= 0 ? 1 : 0);
    Put(v, SLOT_TIED, up == 0 ? 1 : 0);
    Put(rival, SLOT_TIED, up == 0 ? 1 : 0);
    return;
  }
  const u16* order = cmt_derived.order;
  if (cmt_derived.ordered != n) return;
  // Neighbours in the order with equal projections share a position: 3, 3, 5 gives positions 1, 1,
  // 3 and tie counts 1, 1, 0.
  for (u16 first = 0; first < n;) {
    u16 end = first + 1;
    while (end < n && list->projected[order[end]] == list->projected[order[first]]) ++end;
    for (u16 k = first; k < end; ++k) {
      const CMT_VIEW p = Player(v, order[k]);
      Put(p, SLOT_POSITION, first + 1);
      Put(p, SLOT_TIED, end - first - 1);
    }
    first = end;
  }
}

// Steps 2 to 11 of the codes, from the record's facts.
void Codes(const CMT_VIEW& v) {
  const i32 stroke_index = Get(v, SLOT_STROKE_INDEX), rank = Get(v, SLOT_LENGTH_RANK);
  // The first match wins, so stroke index 18 gives 0 even when the length rank is 1. With no match
  // the slot keeps its previous value.
  if (stroke_index == 18)
    Put(v, SLOT_HOLE_RATING, 0);
  else if (stroke_index == 1)
    Put(v, SLOT_HOLE_RATING, 1);
  else if (rank == 18)
    Put(v, SLOT_HOLE_RATING, 2);
  else if (rank == 1)
    Put(v, SLOT_HOLE_RATING, 3);
  else if (Get(v, SLOT_DIFFICULTY) > 16)
    Put(v, SLOT_HOLE_RATING, 4);
  // Narrowing to 16 bits turns "not set" into 722 and NA into 65436, which match none of the pairs
  // below.
  const u16 object = static_cast<u16>(Get(v, CMT_SLOT_LIE_ROW)),
            material = static_cast<u16>(Get(v, CMT_SLOT_MATERIAL));
  i32 lie = 0;
  if (object == 13 && material == 1) lie = 2;
  if ((object == 2 && material == 6) || (object == 3 && material == 7)) lie = 1;
  if (object == 6 && material == 8) lie = -1;
  if (object == 7 && material == 8) lie = -2;
  Put(v, SLOT_LIE_CODE, lie);
  Put(v, SLOT_LIE_CODE_B, lie);
  const i32 rest_material = Get(v, CMT_SLOT_REST_MATERIAL), rest = Get(v, CMT_SLOT_REST_OBJECT);
  i32 rest_code = -1;
  // The exact pairs are tested first, so material 7 with object 2 gives 1 even with more than 50
  // yards left.
  if (rest_material == 7 && rest == 2)
    rest_code = 1;
  else if (rest_material == 8 && rest == 5)
    rest_code = 0;
  else if ((rest_material == 7 || rest_material == 8) && Get(v, SLOT_HOLE_YARDS_LEFT) > 50)
    rest_code = 2;
  Put(v, SLOT_REST_CODE, rest_code);
  const i32 to_par = Get(v, CMT_SLOT_TO_PAR);
  // Maps -3, -2, -1 to 0, 1, 2.
  Put(v, SLOT_UNDER_PAR_CODE, to_par >= -3 && to_par <= -1 ? to_par + 3 : NA);
  const i32 lie_object = Get(v, CMT_SLOT_LIE_ROW), lie_material = Get(v, CMT_SLOT_MATERIAL);
  Put(v, SLOT_OBJECT_CODE,
      lie_object == 3 ? 2 : lie_object == 4 ? 1 : lie_object == 1 ? 0 : -1);
  Put(v, SLOT_MATERIAL_CODE,
      lie_material == 3 ? 0 : lie_material == 7 ? 1 : lie_material == 8 ? 2 : -1);
  const i32 strike = Get(v, SLOT_STRIKE);
  Put(v, SLOT_STRIKE_CODE, strike < 0 ? -1 : strike != 0 ? 1 : 0);
  const i32 side = Get(v, SLOT_SIDE);
  // Values within 2 of zero become 0 and the rest move 2 towards it: 5 gives 3, -5 gives -3.
  Put(v, SLOT_SIDE_CODE, side < -2 ? Plus(side, 2) : side > 2 ? Minus(side, 2) : 0);
  // The two codes treat the sign in opposite ways: 2 gives 1 for slot 3 but 0 for slot 4.
  const i32 bunkers = Get(v, 3), water = Get(v, 4);
  Put(v, SLOT_BUNKER_CODE, bunkers < 0 ? 0 : bunkers == 0 ? -1 : 1);
  Put(v, SLOT_WATER_CODE, water >= 1 ? 0 : water == 0 ? -1 : 1);
}

// Reads through the view but files the copy under the record's handle, which CmtRestoreSnapshot
// checks. The index is used unchecked, so the caller must have found the player in the list.
void TakeSnapshot(const CMT_VIEW& v, MEMHANDLE record) {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  CMT_SNAPSHOT& s = cmt_derived.snapshots[v.index];
  s.record = record;
  for (u16 k = 0; k < SNAPSHOT_SLOTS; ++k)
    s.slots[k] = Get(v, static_cast<u16>(SLOT_SNAPSHOT_FIRST + k));
  s.hole_start_total = list->hole_start_totals[v.index];
  s.projected = list->projected[v.index];
  s.net_strokes = list->net_strokes[v.index];
  s.hole_average = list->hole_averages[v.index];
  s.holed_out = list->holed_out[v.index];
}
}  // namespace

// Fewer strokes win: 1 when x is lower, -1 when it is higher, 0 when equal.
i32 CmtCompare(i32 x, i32 y) { return x == y ? 0 : x > y ? -1 : 1; }

void CmtComputeDerived(u16 section, u16 follow_on) {
  const MEMHANDLE record = PlrGetCommentaryHandle();
  // Record 0 selects the engine's working copy; the handle serves only to find the list index and
  // label the snapshot.
  const CMT_VIEW v{0, CmtFindPlayer(record)};
  const bool repeated = Sh(SH_SAME_SECTION) == 1;
  // Taken before Codes, which overwrites slots inside the saved range.
  if (section == 0 && !repeated && !follow_on && v.index >= 0) TakeSnapshot(v, record);
  Codes(v);
  if (!follow_on)
    Put(v, SLOT_SAME_SECTION_COUNT, repeated ? Plus(Get(v, SLOT_SAME_SECTION_COUNT), 1) : 0);
  // Gives each hole and par from 3 to 5 its own number: slot 1 at 1 with par 3 gives 0, at 2 with
  // par 5 gives 5, at 18 with par 5 gives 53.
  Put(v, SLOT_HOLE_AND_PAR,
      Minus(Plus(Get(v, CMT_SLOT_PAR), Wrap(static_cast<i64>(Minus(Get(v, 1), 1)) * 3)), 3));
  if (section == 4 && !repeated && !follow_on) {
    // A class not handed over (a closed hole's) adds nothing.
    const i32 shot_class = Get(v, SLOT_CLASS);
    if (shot_class != CMT_NOT_SET && shot_class != NA)
      Put(v, SLOT_CLASS_SUM, Plus(Get(v, SLOT_CLASS_SUM), shot_class));
    // The rival's slots here are those of an earlier Standings call, since this pass refreshes
    // them only further down.
    if (MatchPlay() && Get(v, CMT_SLOT_HOLED_OUT) == 0 && Get(v, CMT_SLOT_NET) > Get(v, SLOT_RIVAL) &&
        Get(v, SLOT_RIVAL_HOLED) != 0)
      for (u16 s : {108, 109, 59, 101}) Put(v, s, NA);
    const i32 rest = Get(v, CMT_SLOT_REST_OBJECT);
    const bool trouble = rest == 14 || rest == 18 || rest == 21;
    if (trouble) Put(v, SLOT_TROUBLE_RESTS, Plus(Get(v, SLOT_TROUBLE_RESTS), 1));
    Put(v, SLOT_LAST_REST_TROUBLE, trouble ? 1 : 0);
    // Has to precede Standings, which builds its gaps from these projections.
    ProjectScores(v, 4);
  }
  // Cleared on each pass, so it ends as 1 only if RoundAverages sets it below.
  PutSh(SH_AVERAGES_READY, 0);
  if (section == 2 && Get(v, SLOT_CLASS) == -3 && Abs(Get(v, SLOT_SIDE)) > 2 &&
      Get(v, SLOT_SHOT_YARDS) > 30)
    Put(v, SLOT_CLASS, -4);
  Standings(v, section);
  // Follows Standings because the hole lead is read from the fresh order.
  if (section == 5) RoundAverages(v);
  // The round's start leaves the positions not applicable: worked out then as well.
  const i32 position = Get(v, SLOT_POSITION);
  if (position == CMT_NOT_SET || position == NA) Positions(v);
  const i32 left = Sh(SH_HOLES_LEFT), spread = Sh(SH_SPREAD), gap = Get(v, SLOT_PROJECTED_GAP);
  // Grows by 50 for each hole fewer than 5 left, then by 100 less 20 per unit of spread if the
  // spread is below the holes left. With 2 left and a spread of 1 that is 150 + 80 = 230. A spread
  // above 5 lowers the sum.
  i32 pressure = left < 5 ? Wrap(static_cast<i64>(Minus(5, left)) * 50) : 0;
  if (Sh(SH_PLAYERS) > 1 && spread < left)
    pressure = Plus(pressure, Minus(100, Wrap(static_cast<i64>(spread) * 20)));
  if (gap > Get(v, CMT_SLOT_HOLES_UP)) pressure = Plus(pressure, 100);
  if (gap > Get(v, SLOT_PROJECTED_GAP_BEFORE)) pressure = Plus(pressure, 100);
  PutSh(SH_PRESSURE, pressure);
}

// Works on the stored record, not the working copy. A record outside the list still gets its slots
// written.
void CmtProjectScores(MEMHANDLE record, u16 mode) {
  if (CmtIsActive() && record) ProjectScores({record, CmtFindPlayer(record)}, mode);
}

void CmtUpdateStandings(MEMHANDLE record, u16 mode) {
  if (CmtIsActive() && record) Standings({record, CmtFindPlayer(record)}, mode);
}

void CmtRoundAverages(MEMHANDLE record) {
  if (CmtIsActive() && record) RoundAverages({record, CmtFindPlayer(record)});
}

void CmtRestoreSnapshot(MEMHANDLE record) {
  const i32 i = CmtFindPlayer(record);
  // A snapshot counts only if it was taken for this same record, so an entry left by another
  // player at this index is ignored.
  if (!record || i < 0 || cmt_derived.snapshots[i].record != record) return;
  const CMT_SNAPSHOT& s = cmt_derived.snapshots[i];
  // Slot 211 lies in the restored range, so the class is read before the loop; slot 173 does too,
  // so it is written after it.
  const i32 replaced = CmtGetSlot(record, SLOT_CLASS);
  for (u16 k = 0; k < SNAPSHOT_SLOTS; ++k)
    CmtSetSlot(record, static_cast<u16>(SLOT_SNAPSHOT_FIRST + k), s.slots[k]);
  CmtSetSlot(record, SLOT_REPLACED_CLASS, replaced);
  CMT_PLAYER_LIST* list = CmtPlayerList();
  list->hole_start_totals[i] = s.hole_start_total;
  list->projected[i] = s.projected;
  list->net_strokes[i] = s.net_strokes;
  list->hole_averages[i] = s.hole_average;
  list->holed_out[i] = s.holed_out;
}

// Hands out the module's own array, which the next Standings call rewrites; only the returned
// number of entries is meaningful.
u16 CmtRankingOrder(const u16** order) {
  *order = cmt_derived.order;
  return cmt_derived.ordered;
}

void CmtDerivedStartRound() {
  // -1 rather than 0, so that a hole closed with shared slot 38 at 0 is still averaged.
  cmt_derived.averaged_for = -1;
  for (CMT_SNAPSHOT& s : cmt_derived.snapshots) s.record = 0;
}

void CmtDerivedResetModule() {
  cmt_derived = CMT_DERIVED_STATE{};
  // Needed after the zeroing, which leaves averaged_for at 0 instead of -1.
  CmtDerivedStartRound();
}
