/*
 * Turns what the physics, the swing and the round flow report into numbered slots of the player
 * records and the shared record, and picks the moments at which a section is spoken. CmtRoundStart
 * builds the player list that the later calls index and CmtHoleEndEvent walks; CmtHoleStart then
 * primes the current player's counts, so it has to follow. Contacts during a flight gather as
 * marks in cmt_facts and reach the record only when the ball rests. Flagged sections are spoken in
 * ascending order, each waiting for a gap after earlier speech.
 */
#include "game/commentary/facts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/ground.h"
#include "game/commentary/commentary.h"
#include "game/commentary/derived.h"
#include "game/commentary/engine.h"
#include "game/commentary/state.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/mouse.h"
#include "swing/shot.h"

namespace {
// Shared slots with a fixed use.
enum : u16 {
  SHARED_HOLED_OUT = 5,
  SHARED_HOLE_STARTED = 14,
  SHARED_PLAYERS = 35,
  SHARED_HOLES = 36,
  SHARED_HOLES_LEFT = 37,
  SHARED_HOLES_PLAYED = 38,
  SHARED_STROKE_PLAY = 39,  // the three match type flags, 39-41
  SHARED_FACT_1 = 42,       // facts 1, 3, 4 and 2 in 42-45
  SHARED_FACT_2 = 45,
  SHARED_LAST_HOLE = 51,
};
// Player slots of this module's own.
enum : u16 {
  SLOT_ROUND_AVERAGE_SUM = 27,
  SLOT_ROUND_AVERAGE = 28,
  SLOT_CLASS_SUM = 34,
  SLOT_NEW_ROUND = 117,
  SLOT_NEW_HOLE = 118,
  SLOT_IMPACT = 119,
  SLOT_PRE_SHOT = 120,
  SLOT_LAST_HOLE = 122,
  SLOT_PIN_YARDS = 124,     // yards, feet, inches; 127 yards to the green's edge
  SLOT_PIN_METRES = 128,
  SLOT_STROKE_TOTAL = 154,  // 154-156: the round's totals outside match play
  SLOT_PAR_TOTAL = 155,
  SLOT_NET_TOTAL = 156,
  SLOT_LAST_NET = 157,
  SLOT_STROKES_LEFT = 158,  // match type 2
  SLOT_NONE_LEFT = 159,
  SLOT_POINTS = 160,
  SLOT_FLAG = 161,
  SLOT_REPLACED_CLASS = 173,
  SLOT_MULLIGAN = 174,
  SLOT_SHOT_DISTANCE = 187,
  SLOT_WATER_CONTACT = 203,
  SLOT_REST_DISTANCE = 207,
  SLOT_CLASS = 211,
  SLOT_PUTTS = 216,
  SLOT_TALKED = 218,
  SLOT_STANDING = 220,
};
const i32 NA = CMT_NOT_APPLICABLE;
const u16 MATCH_PLAY = 1, POINTS = 2;
const i32 PUTTER = 18;
const u16 CMT_LAST_SECTION = 5;

// The player slot of each fact id, 0 for the ids ignored or of the shared record.
const u16 cmt_fact_slots[CMT_FACTS] = {
    0,   0,   0,   0,   0,   0,   161, 162, 163, 164,  // 0-9
    165, 166, 167, 168, 169, 170, 171, 172, 175, 176,  // 10-19
    177, 178, 179, 180, 183, 184, 187, 188, 189, 190,  // 20-29
    191, 192, 193, 194, 195, 196, 199, 200, 201, 202,  // 30-39
    0,   0,   0,   209, 210, 211, 260, 215, 186, 207,  // 40-49
    212, 218, 0,   198, 181,                           // 50-54
};
// Indexed by fact id. Fact 2 goes to slot 45, after facts 3 and 4, so the slot cannot be computed
// from the id.
const u16 cmt_shared_facts[5] = {0, SHARED_FACT_1, SHARED_FACT_2, 43, 44};

// The shot class's rows: the limit of reach, the distance and the percentage thresholds.
struct CMT_CLASS_ROW {
  i32 limit;
  i32 distances[6], percentages[6];
};
// The row is the object code of the lie played from, or CMT_GREEN_ROW from material 1.
// CmtClassifyShot stops at the first threshold that is not missed, so the order within each list
// matters.
const CMT_CLASS_ROW cmt_class_rows[13] = {
    {260, {290, 240, 200, 140, 80, 30}, {3, 10, 15, 20, 35, 50}},
    {260, {280, 230, 195, 140, 80, 20}, {3, 10, 15, 20, 40, 60}},
    {200, {250, 200, 130, 100, 50, 10}, {5, 10, 18, 27, 40, 60}},
    {160, {220, 175, 115, 75, 40, 5}, {7, 15, 20, 35, 55, 70}},
    {130, {200, 150, 100, 50, 20, 2}, {10, 20, 30, 40, 60, 85}},
    {210, {240, 190, 140, 100, 40, 10}, {5, 10, 20, 40, 50, 70}},
    {130, {240, 140, 80, 50, 20, 5}, {7, 15, 25, 45, 60, 75}},
    {40, {180, 90, 30, 1, 0, 0}, {8, 18, 30, 50, 70, 90}},
    {200, {250, 180, 100, 50, 10, 0}, {5, 15, 30, 40, 60, 80}},
    {100, {250, 180, 100, 50, 10, 0}, {10, 20, 30, 40, 50, 80}},
    {100, {250, 180, 100, 50, 10, 0}, {10, 20, 30, 40, 50, 80}},
    {100, {250, 180, 100, 50, 10, 0}, {10, 20, 30, 40, 50, 80}},
    {999, {3, 10, 15, 20, 35, 50}, {0, 4, 10, 20, 30, 50}},
};
const u16 CMT_GREEN_ROW = 12;

// The flight marks, the pending sections and the hole closed in match play.
struct CMT_FACTS_STATE {
  // Cleared at phase 0, gathered at each contact and written to the record at rest. green_reached
  // can also become not applicable at that point.
  i32 first_contact, green_reached, ground_reached;
  u16 pending[CMT_SECTIONS];
  i16 last_pending;  // the last pending section spoken, -1 for none
  u16 hole_closed;
  MEMHANDLE closer;  // the current player's record when the hole was closed
};
const CMT_FACTS_STATE cmt_facts_start = {0, 0, 0, {}, -1, 0, 0};
CMT_FACTS_STATE cmt_facts = cmt_facts_start;

i32 Get(MEMHANDLE r, u16 slot) { return CmtGetSlot(r, slot); }
void Put(MEMHANDLE r, u16 slot, i32 v) { CmtSetSlot(r, slot, v); }
// Slot arithmetic wraps in 32 bits, as the scripts' does.
void Add(MEMHANDLE r, u16 slot, i32 n) {
  Put(r, slot, static_cast<i32>(static_cast<u32>(Get(r, slot)) + static_cast<u32>(n)));
}
void Fill(MEMHANDLE r, u16 first, u16 last, i32 v) {
  for (u16 s = first; s <= last; ++s) Put(r, s, v);
}
void AddShared(u16 slot, i32 n) {
  CmtSetShared(slot, static_cast<i32>(static_cast<u32>(CmtGetShared(slot)) + static_cast<u32>(n)));
}
// a / b truncated, 0 for a division by 0.
i32 Divide(i32 a, i32 b) { return b == 0 ? 0 : static_cast<i32>(static_cast<i64>(a) / b); }

u16 MatchType() { return GopGetOption(GOP_MATCH_TYPE); }
bool MatchPlay() { return MatchType() == MATCH_PLAY; }

// The slot of the last result of a hole of this par (150-152), 0 for another par.
u16 ParSlot(i32 par) { return par >= 3 && par <= 5 ? static_cast<u16>(147 + par) : 0; }

u16 GameScreen() {
  return WinIsWindowIDInUse(WID_GAMESCREEN) ? WinGetWinHandleFromWindowID(WID_GAMESCREEN) : 0;
}
// Callers pass milliseconds divided by ten, so speech of 3500 ms with the 2000 ms gap arrives here
// as 550. Without a game screen no timer is set and the section is not repeated.
void PostSection(u32 delay_ms, u16 section) {
  if (const u16 screen = GameScreen()) WinSetTimer(delay_ms, screen, MSG_GS_COMMENTARY, section, 0);
}

// The hole-out update of a record.
void HoleOut(MEMHANDLE r) {
  CMT_PLAYER_LIST* list = CmtPlayerList();
  const i32 i = CmtFindPlayer(r);
  // The final stroke is not in the stroke slot yet, since EndHole adds it later; the 1 stands for
  // it. A class sum of 7 after 3 counted strokes and no mulligan gives 7 / 4 = 1.
  const i32 average = Divide(Get(r, SLOT_CLASS_SUM),
                             Get(r, CMT_SLOT_STROKES) + Get(r, CMT_SLOT_HOLE_MULLIGANS) + 1);
  Put(r, CMT_SLOT_HOLE_AVERAGE, average);
  Add(r, SLOT_ROUND_AVERAGE_SUM, average);
  // The holes left and played change only in CmtHoleEndEvent, so during the last hole one is still
  // left and the played count lacks this hole.
  if (CmtGetShared(SHARED_HOLES_LEFT) == 1)
    Put(r, SLOT_ROUND_AVERAGE,
        Divide(Get(r, SLOT_ROUND_AVERAGE_SUM), CmtGetShared(SHARED_HOLES_PLAYED) + 1));
  AddShared(SHARED_HOLED_OUT, 1);
  Put(r, SLOT_TALKED, 1);
  Put(r, CMT_SLOT_HOLED_OUT, 1);
  if (i >= 0) {
    list->hole_averages[i] = average;
    list->holed_out[i] = 1;
  }
}

// The hole closed for a record not holed yet: its shot facts not applicable, holed out.
void CloseHole(MEMHANDLE r) {
  // A holed record keeps its shot facts. As the next line sets the same code, a second close of
  // the hole, by the scorecard after the match event, does not add to the projected score again.
  if (Get(r, CMT_SLOT_REST_OBJECT) == CMT_HOLED) return;
  Put(r, CMT_SLOT_REST_OBJECT, CMT_HOLED);
  static const u16 spans[][2] = {{123, 128}, {161, 172}, {175, 193}, {195, 202}, {204, 216},
                                 {224, 224}, {248, 249}, {251, 258}, {260, 260}};
  // The spans step over 194, which holds the rest object just set.
  for (const auto& span : spans) Fill(r, span[0], span[1], NA);
  CMT_PLAYER_LIST* list = CmtPlayerList();
  const i32 i = CmtFindPlayer(r);
  if (i >= 0) list->holed_out[i] = 1;
  Put(r, SLOT_TALKED, 1);
  // The list marks the player as done with the hole, but the record's own slot stays 0. EndHole
  // takes that 0 to mean there is no score to count.
  Put(r, CMT_SLOT_HOLED_OUT, 0);
  Fill(r, CMT_SLOT_RUNS, CMT_SLOT_RUNS + 4, 0);
  if (i >= 0 && (MatchType() == POINTS || Get(r, SLOT_NONE_LEFT) == 0)) list->projected[i] += 200;
}
void CloseHoleForTheFirstTwo() {
  const CMT_PLAYER_LIST* list = CmtPlayerList();
  for (u16 i = 0; i < std::min<u16>(list->count, 2); ++i) CloseHole(list->records[i]);
}

// A stroke counted in a record.
void CountStroke(MEMHANDLE r) {
  // These three run before the counts below change, so they work from the record as it stood
  // before this stroke.
  CmtProjectScores(r, 4);
  CmtUpdateStandings(r, 5);
  CmtRoundAverages(r);
  Add(r, CMT_SLOT_STROKES, 1);
  Add(r, CMT_SLOT_TO_PAR, 1);
  if (Get(r, CMT_SLOT_PUTT) == 1) Add(r, SLOT_PUTTS, 1);
  const bool points = MatchType() == POINTS;
  // With points, the net counts and totals freeze once no strokes are left, while strokes and to
  // par go on. A par 4 without handicap strokes starts with 5 left; the fifth stroke not holed
  // sets SLOT_NONE_LEFT and a sixth changes only the gross counts of the hole.
  if (!(points && Get(r, SLOT_NONE_LEFT) != 0)) {
    Add(r, CMT_SLOT_NET, 1);
    const i32 i = CmtFindPlayer(r);
    if (i >= 0) CmtPlayerList()->net_strokes[i] = Get(r, CMT_SLOT_NET);
    Add(r, CMT_SLOT_NET_TO_PAR, 1);
    if (!MatchPlay()) {
      for (u16 s = SLOT_STROKE_TOTAL; s <= SLOT_NET_TOTAL; ++s) Add(r, s, 1);
      if (points) {
        if (Get(r, CMT_SLOT_REST_OBJECT) != CMT_HOLED) Add(r, SLOT_STROKES_LEFT, -1);
        if (Get(r, SLOT_STROKES_LEFT) == 0) Put(r, SLOT_NONE_LEFT, 1);
      }
    }
  }
  Put(r, SLOT_MULLIGAN, 0);
  // Keeps this stroke's class before fact 45 of the next shot overwrites it.
  Put(r, SLOT_REPLACED_CLASS, Get(r, SLOT_CLASS));
  Put(r, CMT_SLOT_TALK, 1);
}

// A record's statistics at the end of the hole.
void EndHole(MEMHANDLE r) {
  // Cleared first, or CountStroke would leave the final stroke out of the net counts and totals in
  // a points round.
  Put(r, SLOT_NONE_LEFT, 0);
  CountStroke(r);
  const i32 to_par = Get(r, CMT_SLOT_TO_PAR);
  if (MatchType() != POINTS) {
    // 146 holds the highest result over par and 147 the lowest under par as a positive number: a
    // to par of -2 raises 147 to at least 2. Both start the round at 0.
    Put(r, 146, std::max(Get(r, 146), to_par));
    Put(r, 147, std::max(Get(r, 147), -to_par));
  } else {
    // CountStroke takes nothing off for a holed ball, so the strokes left are the points. On a par
    // 4 without handicap strokes, 5 at the start less 3 counted strokes leaves 2, which is the
    // score for holing the fourth.
    Add(r, SLOT_POINTS, Get(r, SLOT_STROKES_LEFT));
  }
  if (Get(r, CMT_SLOT_HOLED_OUT) != 0) {
    // The index of the result's slot: one under par gives 1, so 136 and the run in 142 go up and
    // the other four runs end. A result outside -2 to +2 ends all five runs and counts in none of
    // them; 140 still counts it when over par. The sum is taken in 64 bits so that an extreme
    // value cannot overflow.
    const i64 k = static_cast<i64>(to_par) + 2;
    for (u16 run = 0; run < 5; ++run)
      if (run != k) Put(r, static_cast<u16>(CMT_SLOT_RUNS + run), 0);
    if (k >= 0 && k <= 4) {
      Add(r, static_cast<u16>(CMT_SLOT_RESULTS + k), 1);
      Add(r, static_cast<u16>(CMT_SLOT_RUNS + k), 1);
    }
    if (to_par > 0) Add(r, 140, 1);
  } else {
    // A hole closed before the ball was holed has no score, so its counts become not applicable
    // and the runs end.
    for (u16 s : {u16{CMT_SLOT_STROKES}, u16{CMT_SLOT_TO_PAR}, u16{SLOT_STROKE_TOTAL},
                  u16{SLOT_PAR_TOTAL}, u16{SLOT_NET_TOTAL}})
      Put(r, s, NA);
    Fill(r, CMT_SLOT_RUNS, CMT_SLOT_RUNS + 4, 0);
  }
  // Read again because the branch above may have made it not applicable, in which case the last
  // results must say so too.
  const i32 result = Get(r, CMT_SLOT_TO_PAR);
  if (const u16 par_slot = ParSlot(Get(r, CMT_SLOT_PAR))) Put(r, par_slot, result);
  Put(r, CMT_SLOT_LAST_TO_PAR, result);
  Put(r, SLOT_LAST_HOLE, Get(r, CMT_SLOT_GENERAL));
  Put(r, CMT_SLOT_LAST_STROKES, Get(r, CMT_SLOT_STROKES));
  Add(r, CMT_SLOT_HANDICAP_STROKES_DONE, Get(r, CMT_SLOT_HANDICAP_STROKES));
  Put(r, SLOT_LAST_NET,
      static_cast<i32>(static_cast<u32>(Get(r, SLOT_PAR_TOTAL)) -
                       static_cast<u32>(Get(r, CMT_SLOT_HANDICAP_STROKES_DONE))));
}

// The class of a contact: 3 in sand, 4 or 5 out of play, else 0.
i32 ContactClass(u16 lie) {
  // Material 8 wins over the object code, even in play. Otherwise bit 15 of the lie, here bit 7 of
  // the object byte, gives 0. For material 5, object byte 0x8F gives 0, 0x0F gives 4 and 0x11
  // gives 5.
  const u8 material = static_cast<u8>(lie & 0xFF), object = static_cast<u8>(lie >> 8);
  if (material == 8) return 3;
  if (object & 0x80) return 0;
  const u8 code = object & 0x7F;
  return code == 15 || code == 16 || code == 18 || code == 21 ? 4 : 5;
}
}  // namespace

void CmtSetVariable(i32 id, i32 value) {
  CmtTraceFact(id, value);
  if (!CmtIsActive() || id < 1 || id >= CMT_FACTS) return;
  if (id <= 4) {
    // Fact 2 is stored as a truncated quotient: 100 becomes 3.
    CmtSetShared(cmt_shared_facts[id], id == 2 ? value / 33 : value);
    return;
  }
  const u16 slot = cmt_fact_slots[id];
  if (slot == 0) return;
  const MEMHANDLE r = PlrGetCommentaryHandle();
  // The putt flag is worked out only when the club changes, from the material already in the
  // record. Fact 10, the material, therefore has to arrive before fact 8.
  if (id == 8 && Get(r, CMT_SLOT_CLUB) != value) {
    const i32 material = Get(r, CMT_SLOT_MATERIAL);
    Put(r, CMT_SLOT_PUTT,
        value == PUTTER && (material == 1 || material == 2 || material == 4) ? 1 : 0);
  }
  if (id == 24) Put(r, SLOT_IMPACT, 1);
  // A rest distance has no meaning for these two flight ends. The end is read from the record, so
  // fact 36 must be handed over before fact 49.
  if (id == 49) {
    const i32 end = Get(r, CMT_SLOT_FLIGHT_END);
    if (end == -1 || end == -2) value = NA;
  }
  Put(r, slot, value);
}

u16 CmtFactSlot(i32 id) { return id >= 0 && id < CMT_FACTS ? cmt_fact_slots[id] : 0; }

void CmtAddToCounter(u16 n) {
  CmtTraceCounter(n);
  CmtAddAgingSteps(n);
}

void CmtRoundStart() {
  CmtTraceCall(CMT_CALL_ROUND_START);
  if (!CmtIsActive()) return;
  const u16 match = MatchType();
  CmtSetShared(SHARED_HOLES, GopGetOption(GOP_NUMBER_OF_HOLES));
  CmtSetShared(SHARED_HOLES_LEFT, CmtGetShared(SHARED_HOLES));
  for (u16 t = 0; t < 3; ++t) CmtSetShared(static_cast<u16>(SHARED_STROKE_PLAY + t), match == t);
  for (u16 s = 42; s <= 45; ++s) CmtSetShared(s, NA);
  CmtSetShared(SHARED_LAST_HOLE, NA);
  CmtSetShared(SHARED_HOLES_PLAYED, 0);
  // The list holds this round's players only.
  std::vector<MEMHANDLE> records;
  // The loop selects each slot in turn, so the current player is remembered here and selected
  // again at the end.
  const u16 current = PlrGetCurrentIndex();
  for (u16 slot = 0; slot < PLR_SLOTS && records.size() < CMT_LIST_PLAYERS; ++slot) {
    if (PlrSelect(slot, 0) != 0) continue;
    const MEMHANDLE r = PlrGetCommentaryHandle();
    if (r == 0) continue;
    records.push_back(r);
    Put(r, SLOT_NEW_ROUND, 1);
    for (u16 s : {122, 157, 195, 196, 197, 213, 214, 208, 185, 182, 173, 149, 153, 152, 151, 150,
                  148, 165, 166})
      Put(r, s, NA);
    // Match play keeps no round totals. The later code that adds to these slots skips them in
    // match play, so they stay not applicable.
    for (u16 s : {SLOT_STROKE_TOTAL, SLOT_PAR_TOTAL, SLOT_NET_TOTAL, SLOT_POINTS})
      Put(r, s, match == MATCH_PLAY ? NA : 0);
    for (u16 s : {u16{CMT_SLOT_HOLES_UP}, u16{SLOT_MULLIGAN}, u16{SLOT_PUTTS}, u16{CMT_SLOT_PUTT}})
      Put(r, s, 0);
    // The holes over par (140) count from 0 as well.
    Fill(r, CMT_SLOT_RESULTS, 147, 0);
  }
  CmtSetPlayerList(records.data(), static_cast<u16>(records.size()));
  CmtDerivedStartRound();
  CmtSetShared(SHARED_PLAYERS, static_cast<i32>(records.size()));
  CmtForgetHoleInfo();
  PlrSelect(current, 0);
}

void CmtHoleStart() {
  CmtTraceCall(CMT_CALL_HOLE_START);
  if (!CmtIsActive()) return;
  const MEMHANDLE r = PlrGetCommentaryHandle();
  const u16 hole = PlrGetHoleNumber();
  CmtLoadHoleInfo(hole);
  const CMT_HOLE_INFO* info = CmtHoleInfo();
  for (u16 v = 0; v < CMT_GENERAL_VALUES; ++v)
    Put(r, static_cast<u16>(CMT_SLOT_GENERAL + v), info->general[v]);
  // Tee sets above the file's last read its values.
  const u16 tee = std::min<u16>(PlrGetTeeSet(), CMT_INFO_TEE_SETS - 1);
  for (u16 v = 0; v < CMT_TEE_VALUES; ++v)
    Put(r, static_cast<u16>(CMT_SLOT_TEE_SET + v), info->tees[tee][v]);
  const i32 par = Get(r, CMT_SLOT_PAR);
  // In match play a negative stroke count is taken as 0, so the net counts below are never primed
  // in the wrong direction.
  const i32 strokes = MatchPlay() ? std::max<i16>(HcpMatchStrokesOnHole(hole), 0)
                                  : HcpStrokesOnHole(PlrCurrentSlot()->profile.handicap, hole);
  Put(r, CMT_SLOT_HANDICAP_STROKES, strokes);
  CMT_PLAYER_LIST* list = CmtPlayerList();
  const i32 i = CmtFindPlayer(r);
  if (!MatchPlay()) {
    // Taken before this hole's par is subtracted, so it is the total up to the previous hole.
    if (i >= 0) list->hole_start_totals[i] = Get(r, SLOT_NET_TOTAL);
    Add(r, SLOT_PAR_TOTAL, -par);
    Add(r, SLOT_NET_TOTAL, -(par - strokes));
    if (MatchType() == POINTS) Put(r, SLOT_STROKES_LEFT, par + strokes + 1);
  }
  Put(r, SLOT_TALKED, 0);
  // EndHole leaves the last result for each par in 150 to 152; a par 4 copies 151. Another par
  // leaves 153 as it was.
  if (const u16 par_slot = ParSlot(par)) Put(r, 153, Get(r, par_slot));
  Put(r, CMT_SLOT_REST_OBJECT, 0);
  Put(r, CMT_SLOT_STROKES, 0);
  Put(r, CMT_SLOT_NET, -strokes);
  if (i >= 0) list->net_strokes[i] = -strokes;
  // The counts start below zero and each stroke adds one. A par 4 with one handicap stroke starts
  // at net -1, net to par -5 and to par -4; four strokes bring them to 3, -1 and 0.
  Put(r, CMT_SLOT_NET_TO_PAR, -par - strokes);
  Put(r, CMT_SLOT_TO_PAR, -par);
  Put(r, SLOT_NONE_LEFT, 0);
  Put(r, CMT_SLOT_TALK, 2);
  Put(r, CMT_SLOT_HOLED_OUT, 0);
  Put(r, 128, NA);
  Fill(r, 168, 172, NA);
  Put(r, SLOT_STANDING, CMT_NOT_SET);
  Put(r, SLOT_NEW_HOLE, 1);
  CmtSetShared(SHARED_HOLE_STARTED, 1);
  CmtProjectScores(r, 0);
}

void CmtPreShotComment(u32 longest_ms) {
  CmtTraceCall(CMT_CALL_PRE_SHOT);
  if (!CmtIsActive() || GamIsNextShotMode()) return;
  const MEMHANDLE r = PlrGetCommentaryHandle();
  // The distance is 16.16 fixed-point metres. 110 metres give 4330 inches, and from those 360 feet
  // and 120 yards, each truncated.
  const i32 inches = MthTruncToI32(PlrGetDistanceToPin() * 39.37 / 65536);
  const i32 yards = inches / 36;
  Put(r, SLOT_PIN_YARDS, yards);
  Put(r, SLOT_PIN_YARDS + 1, inches / 12);
  Put(r, SLOT_PIN_YARDS + 2, inches);
  i32 ball[3];
  PlrGetBallPositionOrZero(ball);
  // Without a hole's areas (none loaded yet) there is no green's edge.
  Put(r, SLOT_PIN_YARDS + 3,
      TerAreaList() ? MthTruncToI32(TerDistanceToGreenEdge(ball) / 0.9144) : NA);
  // Metres for the scripts of a metric round; not applicable in yards.
  Put(r, SLOT_PIN_METRES,
      OptGetOption(OPT_IMPERIAL_UNITS) ? NA : MthTruncToI32(PlrGetDistanceToPin() / 65536));
  Put(r, SLOT_PRE_SHOT, 1);
  Put(r, SLOT_WATER_CONTACT, 0);
  CmtProjectScores(r, 0);
  // Drops the marks of the previous shot. The call also tries to speak a pending section, but with
  // every mark cleared it finds none.
  CmtFlagSection(CMT_CLEAR_SECTIONS);
  // The hole-start value 2 stays until a stroke replaces it. The value 1 also stays when a shot of
  // 30 or less leaves at least 250 yards: 20 with 260 to go keeps it, 20 with 240 to go clears it.
  if (Get(r, CMT_SLOT_TALK) != 2 && !(yards >= 250 && Get(r, SLOT_SHOT_DISTANCE) <= 30))
    Put(r, CMT_SLOT_TALK, 0);
  const u32 ms = CmtSpeakSection(0, longest_ms);
  PostSection((ms + CMT_PENDING_GAP_MS) / 10, 0);
  CmtAgePhrases();
}

void CmtOnStroke(MEMHANDLE record) {
  CmtTraceCall(CMT_CALL_STROKE);
  if (CmtIsActive() && record) CountStroke(record);
}

void CmtOnMulligan(MEMHANDLE record) {
  CmtTraceCall(CMT_CALL_MULLIGAN);
  if (!CmtIsActive() || !record) return;
  // Back to before the shot first, so that the mulligan's counts stay.
  CmtRestoreSnapshot(record);
  for (u16 s : {u16{SLOT_MULLIGAN}, u16{CMT_SLOT_HOLE_MULLIGANS}, u16{CMT_SLOT_ROUND_MULLIGANS}})
    Add(record, s, 1);
  CmtSetResultCounter(9);
}

void CmtOnPickUp() {
  CmtTraceCall(CMT_CALL_PICK_UP);
  if (!CmtIsActive()) return;
  PhyPreShotFacts(320);
  // Lets the current phrase finish, then removes the timers so that no section queued for the
  // abandoned shot comes up afterwards.
  CmtWaitForSpeech();
  if (const u16 screen = GameScreen()) WinKillTimers(screen, MSG_GS_COMMENTARY);
  const MEMHANDLE r = PlrGetCommentaryHandle();
  // A pick-up is treated as holed: CloseHole passes over the record, and EndHole counts the final
  // stroke without taking one off the strokes left.
  Put(r, CMT_SLOT_REST_OBJECT, CMT_HOLED);
  HoleOut(r);
}

void CmtOnScorecardShown() {
  CmtTraceCall(CMT_CALL_SCORECARD);
  if (CmtIsActive()) CloseHoleForTheFirstTwo();
}

void CmtOnMatchHoleClosed() {
  CmtTraceCall(CMT_CALL_MATCH_HOLE_CLOSED);
  if (!CmtIsActive()) return;
  // Kept until CmtHoleEndEvent, which then leaves the holes up alone and the closer out of the net
  // comparison.
  cmt_facts.hole_closed = 1;
  cmt_facts.closer = PlrGetCommentaryHandle();
  CloseHoleForTheFirstTwo();
}

void CmtOnBallEvent() {
  CmtTraceCall(CMT_CALL_BALL_EVENT);
  if (CmtIsActive()) HoleOut(PlrGetCommentaryHandle());
}

void CmtHoleEndEvent(u16 event) {
  CmtTraceCall(CMT_CALL_HOLE_END);
  if (!CmtIsActive() || event != CMT_HOLE_END_EVENT) return;
  // The holes left fall before the records are counted and the holes played rise after, so
  // whatever EndHole calls sees the first already changed and the second not.
  AddShared(SHARED_HOLES_LEFT, -1);
  CMT_PLAYER_LIST* list = CmtPlayerList();
  i32 fewest = 30000, winner = -1;
  bool tie = false;
  for (u16 i = 0; i < list->count; ++i) {
    const MEMHANDLE r = list->records[i];
    EndHole(r);
    // Finds a sole lowest net score. Nets of 4, 3, 3 end as a tie and nobody goes up; 3, 3, 2
    // clears the tie and the third record wins.
    if (MatchPlay() && r != cmt_facts.closer) {
      const i32 net = Get(r, CMT_SLOT_NET);
      if (net < fewest) {
        fewest = net;
        winner = i;
        tie = false;
      } else if (net == fewest) {
        tie = true;
      }
    }
  }
  AddShared(SHARED_HOLES_PLAYED, 1);
  if (list->count)
    CmtSetShared(SHARED_LAST_HOLE, Get(list->records[list->count - 1], CMT_SLOT_GENERAL));
  // A hole closed in match play went to the match's own count.
  if (MatchPlay() && !cmt_facts.hole_closed && !tie && winner >= 0)
    for (u16 i = 0; i < list->count; ++i)
      Add(list->records[i], CMT_SLOT_HOLES_UP, i == winner ? 1 : -1);
  // Cleared only after the loop and the holes up have used them, so that the next hole is compared
  // normally.
  cmt_facts.hole_closed = 0;
  cmt_facts.closer = 0;
}

void CmtBallFlightEvent(u16 lie, u16 phase) {
  if (!CmtIsActive()) return;
  CMT_FACTS_STATE& f = cmt_facts;
  const u8 material = static_cast<u8>(lie & 0xFF);
  if (phase == 0) {
    f.first_contact = f.green_reached = f.ground_reached = 0;
    return;
  }
  const MEMHANDLE r = PlrGetCommentaryHandle();
  if (phase == 2) {
    if (material == 1) f.green_reached = 1;
    if (material >= 1 && material <= 4) f.ground_reached = 1;
    if (material >= 5 && material <= 7) Put(r, SLOT_WATER_CONTACT, 1);
    // The first contact's class is kept.
    if (f.first_contact == 0) f.first_contact = ContactClass(lie);
    return;
  }
  if (phase != 1) return;
  Put(r, CMT_SLOT_REST_MATERIAL, material);
  Put(r, CMT_SLOT_REST_OBJECT, lie >> 8 & 0x7F);
  // The mark stays 1 only if the ball touched material 1 and came to rest elsewhere. Rest on
  // material 3 keeps it, rest on 1 or 2 makes it not applicable.
  if (f.green_reached && (material == 1 || material == 2)) f.green_reached = NA;
  Put(r, CMT_SLOT_GREEN_REACHED, f.green_reached);
  Put(r, CMT_SLOT_GROUND_REACHED, f.ground_reached);
  Put(r, CMT_SLOT_FIRST_CONTACT, f.first_contact);
  const i32 end = Get(r, CMT_SLOT_FLIGHT_END);
  // Slots 200 and 201 are facts 37 and 38. They have to be handed over before the rest event, or
  // they would overwrite what is cleared here.
  if (end == -2 || end == -1 || end == 8 || f.first_contact != 0) {
    Put(r, 200, NA);
    Put(r, 201, NA);
  }
}

i32 CmtClassifyLieForEvent(u16 lie) {
  const u8 material = static_cast<u8>(lie & 0xFF);
  if (material == 1 || material == 2) return material;
  return ContactClass(lie);
}

// Materials 1, 2 and 8 pass whatever the object code. Any other passes only with bit 15 clear:
// 0x0003 gives 1 and 0x8003 gives 0.
u16 CmtCheckLie(u16 lie) {
  const u8 material = static_cast<u8>(lie & 0xFF);
  if (material == 1 || material == 2 || material == 8) return 1;
  return (lie & 0x8000) ? 0 : 1;
}

// Starts from 3 plus a bonus or malus for where the ball rests, then loses one for each threshold
// missed. On row 0, 250 yards from 400 out, resting on material 3, misses only the 290 and ends at
// 2, with or without the 1.1 factor.
i8 CmtClassifyShot(f32 before, f32 after, f32 distance) {
  if (!CmtIsActive()) return 0;
  const MEMHANDLE r = PlrGetCommentaryHandle();
  const i32 rest = Get(r, CMT_SLOT_REST_OBJECT);
  if (rest == CMT_HOLED) return before < 50.0f ? 4 : 5;
  if (rest >= 12) return -3;
  i32 v = 0, cap = 3;
  const i32 material = Get(r, CMT_SLOT_REST_MATERIAL), row_slot = Get(r, CMT_SLOT_LIE_ROW);
  // v shifts the starting value and cap bounds the final one. Rest on material 6 starts at 1 and
  // cannot end above 0, however good the distance.
  switch (material) {
    case 1: v = 1; break;
    case 2:
    case 3:
    case 4: v = row_slot >= 3 && row_slot <= 7 ? 1 : 0; break;
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: v = -1, cap = 1; break;
    case 6:
    case 7: v = -2, cap = 0; break;
    default: break;
  }
  i32 row = row_slot;
  // From material 1, coming to rest on it again is no gain: the bonus of 1 is taken back and v is
  // 0.
  if (Get(r, CMT_SLOT_MATERIAL) == 1) {
    v -= material == 4 ? 2 : 1;
    row = CMT_GREEN_ROW;
  }
  // No lie handed over (or one from a loaded game): no class.
  if (row < 0 || row > CMT_GREEN_ROW) return 0;
  const CMT_CLASS_ROW& t = cmt_class_rows[row];
  i32 k = v + 3;
  // At or beyond the row's limit the length of the shot counts; nearer, the share of the distance
  // still left does.
  if (t.limit <= before) {
    const f64 reach = PlrGetAttribute(1, 0) == 0 ? distance * 1.1 : distance;
    for (i32 d : t.distances) {
      if (!(d > reach)) break;
      --k;
    }
    // A shot longer than the distance to the hole loses one more beyond 20 yards over and another
    // beyond 40.
    if (distance - before > 20) --k;
    if (distance - before > 40) --k;
  } else {
    // From 100 yards to 12 on row 0 the share is 12, which passes 3 and 10 and takes 3 down to 1;
    // the step after the loop may give one back. A distance of 0 before the shot counts as missing
    // every threshold, which avoids the division.
    const f64 share = before > 0 ? std::floor(static_cast<f64>(after) * 100 / before) : 1e9;
    for (i32 p : t.percentages) {
      if (!(share > p)) break;
      --k;
    }
    if (Get(r, SLOT_FLAG) != 2) ++k;
  }
  const i32 end = Get(r, CMT_SLOT_FLIGHT_END);
  // For these flight ends the worst class is -2, not -3.
  if (end == -1 || end == -2) k = std::clamp(k, -2, 3);
  return static_cast<i8>(std::clamp(k, -3, cap));
}

void CmtFlagSection(u16 section) {
  if (!CmtIsActive()) return;
  if (section == CMT_CLEAR_SECTIONS) {
    std::fill(std::begin(cmt_facts.pending), std::end(cmt_facts.pending), 0);
    cmt_facts.last_pending = -1;
  } else if (section < CMT_SECTIONS) {
    cmt_facts.pending[section] = 1;
  }
  // Each new mark is tried at once. A negative remaining time becomes 0, at which nothing is
  // spoken; cast unclamped it would be a huge limit.
  CmtSpeakPending(static_cast<u32>(std::max(PhyGetRemainingMs(), 0)));
}

i32 CmtSpeakPending(u32 longest_ms) {
  CmtTracePending(longest_ms);
  if (!CmtIsActive() || longest_ms == 0 || GamIsNextShotMode()) return 2000;
  // Sections go strictly in order from 1, and one without a mark holds back those after it: with
  // only 3 flagged, nothing is said until 1 and 2 have been flagged and had their turn.
  const i32 next = std::max<i32>(cmt_facts.last_pending + 1, 1);
  if (next > CMT_LAST_SECTION || !cmt_facts.pending[next]) return 0;
  // The time left is negative once speech has ended, so -1500 is still too soon and -2000 is
  // enough.
  if (CmtSpeechTimeLeft() > -static_cast<i32>(CMT_PENDING_GAP_MS)) return 0;
  // Set before speaking, so a section that finds nothing to say has still had its turn and does
  // not block the next.
  cmt_facts.last_pending = static_cast<i16>(next);
  return static_cast<i32>(CmtSpeakSection(static_cast<u16>(next), longest_ms) + CMT_PENDING_GAP_MS);
}

void CmtSayOrQueue(u16 section) {
  CmtTraceCall(CMT_CALL_SAY_OR_QUEUE);
  if (!CmtIsActive() || GamIsNextShotMode()) return;
  u32 ms = 0;
  // While speech is running, or ended less than the gap ago, nothing is said and only the timer is
  // set, which brings the section up again later. After section 4 speaks for 3000 ms the timer
  // gets 400.
  if (CmtSpeechTimeLeft() + static_cast<i32>(CMT_PENDING_GAP_MS) <= 0)
    ms = CmtSpeakSection(section, CMT_NO_LIMIT_MS);
  ms += section == 4 ? 1000 : 2000;
  PostSection(ms / 10, section);
}

void CmtWaitForSpeech() {
  const i32 left = CmtSpeechTimeLeft();
  // The wait takes 16 bits, so a longer time is cut to 65535 ms; without the bound 70000 would
  // wrap to 4464.
  if (left > 0) MouWaitMilliseconds(static_cast<u16>(std::min(left, 65535)));
}

void CmtStartAfresh() {
  CmtEndSpeech();
  CmtDerivedStartRound();
  CmtForgetHoleInfo();
  // The marks themselves stay, so a flagged section 1 can be spoken again.
  cmt_facts.last_pending = -1;
}

void CmtFactsResetModule() { cmt_facts = cmt_facts_start; }
