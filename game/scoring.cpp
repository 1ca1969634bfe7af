/*
 * Turns strokes into results for stroke play, match play and Stableford, and also chooses the
 * club, swing and aim before a shot. A hole's stored strokes become a net score, the net score or
 * the match comparison becomes points, and the points go into a running total that the standings
 * and the decided-match test read. Nearly everything works on the current player's slot, so the
 * match code selects the opponent to score him and must select the first player again afterwards.
 * Holes are numbered from 1, while the slot's arrays start at 0.
 */
#include "game/scoring.h"

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "core/maths.h"
#include "course/course.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/handicap.h"
#include "game/options.h"
#include "game/player.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/shot.h"

namespace {
const f64 PLR_PI = 3.1415927, PLR_TWO_PI = 6.2831854, PLR_DEGREES_PER_RADIAN = 57.29578;
const u8 PLR_MAT_LIGHT_ROUGH = 5, PLR_MAT_MEDIUM_ROUGH = 6, PLR_MAT_HEAVY_ROUGH = 7;
const u8 PLR_MAT_SAND = 8;
const i32 PLR_SAND_CHIP_BELOW = 50 * 65536;   // 16.16 metres
const i32 PLR_CHIP_CENTIMETRES_BELOW = 6412;  // and below the player's chip distance
const f64 PLR_CLUB_TARGET_FACTOR = 1.05;      // the distance to the pin aimed for
const i16 PLR_STABLEFORD_BASE = 2, PLR_STABLEFORD_MOST = 10;

u16 PlrMatchType() { return GopGetOption(GOP_MATCH_TYPE); }
u16 PlrHolePar(u16 hole) { return CrsGetInfo(CRSINFO_HOLE_PAR, hole, GopGetOption(GOP_TEES)); }
bool PlrValidHole(u16 hole) { return hole >= 1 && hole <= CRS_HOLES; }
u16 PlrCurrentHole() { return PlrGetHoleNumber(); }
bool PlrIsHoled(u16 lie) { return PlrLieGround(lie) == PLR_GND_HOLED; }

void PlrSetChipMode(bool on) {
  u16 stance;
  // The stance word is read, changed in one flag and written back, so its other bits survive.
  PlrGetStanceWord(&stance);
  PlrSetStanceWord(static_cast<u16>(on ? stance | PLR_STANCE_CHIP : stance & ~PLR_STANCE_CHIP));
}

// The longest club a ground allows (-1: none); the 3 wood for the fairway and every other.
i16 PlrClubCap(u8 material) {
  switch (material) {
    case PLR_MAT_TEE: return -1;
    case PLR_MAT_LIGHT_ROUGH: return CLB_5W;
    case PLR_MAT_MEDIUM_ROUGH: return CLB_5I;
    case PLR_MAT_HEAVY_ROUGH: return CLB_7I;
    case PLR_MAT_SAND: return CLB_5W;
    default: return CLB_3W;
  }
}

// The current player's ball in the hole: holed with the material and in-play bit kept, the
// played-out flag cleared (the hole was not played out), at the pin.
void PlrHoleTheBall() {
  PlrSetBallLie(static_cast<u16>((PlrGetBallLie() & 0x80FF) | PLR_GND_HOLED << 8));
  PlrSetHoleFinished(0);
  i32 pin[3];
  CrsGetPinPosition(pin);
  PlrSetBallPosition(pin);
}
// The same with the stroke that holes it.
void PlrPutBallInHole() {
  PlrHoleTheBall();
  PlrAddStroke();
}

// A copy of what the ranking compares, so that sorting leaves the player slots where they are.
struct PLR_STANDING {
  u16 slot;
  i16 score;
  u16 play_order;
};
// The better total first (the lower in stroke play), then the earlier in the order of play
// (and the lower slot): a strict order, never a row "after" itself.
bool PlrStandsBefore(const PLR_STANDING& a, const PLR_STANDING& b, bool lowest_first) {
  if (a.score != b.score) return lowest_first ? a.score < b.score : a.score > b.score;
  if (a.play_order != b.play_order) return a.play_order < b.play_order;
  return a.slot < b.slot;
}
}  // namespace

// The signed angle in whole degrees between the bearing through a screen column and the bearing
// between the eye and the point. The difference is wrapped once into the half turn either side of
// zero: 3.0 less -3.0 radians gives 6.0, which becomes about -0.283 and returns -16.
i32 PlrGetAimAngle(const i32 point[3], u16 column) {
  i32 eye[3];
  CamGetEye(eye, 0);
  f32 from_eye;
  CamBearingBetween(&from_eye, point, eye);
  f64 angle = CamBearingToScreenColumn(point, static_cast<i16>(column), 0) - from_eye;
  if (angle > PLR_PI)
    angle -= PLR_TWO_PI;
  else if (angle < -PLR_PI)
    angle += PLR_TWO_PI;
  return MthTruncToI32(angle * PLR_DEGREES_PER_RADIAN);
}

void PlrUpdateStanceAndAim(u16 club, u16* swing) {
  PLAYER_SLOT* s = PlrCurrentSlot();
  const u16 column = GamGetAimMarkerX();
  const i32 angle = PlrGetAimAngle(s->ball, column);
  // The swing depends on the aim angle relative to the view, so the angle has to be worked out
  // first; the slot and the caller get the same choice.
  s->stance_swing = TerChooseSwingForLie(s->ball, static_cast<u8>(club), static_cast<i16>(angle));
  *swing = s->stance_swing;
  const f64 bearing = CamBearingToScreenColumn(s->ball, static_cast<i16>(column), 0);
  // Unlike the angle above, this is the bearing itself, in whole degrees.
  s->aim_bearing = static_cast<i16>(MthTruncToI32(bearing * 180 / PLR_PI));
}

u8 PlrAutoSelectClub() {
  const u16 lie = PlrGetBallLie();
  const u8 material = PlrLieMaterial(lie);
  // On the green the putter is set even for a player who chooses his own clubs; the apron's putter
  // further down comes after that test and so applies to automatic choice alone.
  if (material == PLR_MAT_GREEN) {
    PlrSetClub(CLB_PUTT);
    return CLB_PUTT;
  }
  if (PlrGetAttribute(4, 0) & 1) return PlrGetClub();  // the player chooses the clubs
  PlrSetChipMode(false);
  i32 distances[CLB_ALL];
  ClbDistancesOnGround(distances, lie);
  // Distances here are 16.16 metres: 100 m to the pin makes a target of 105 m.
  i32 target = static_cast<i32>(PlrGetDistanceToPin() * PLR_CLUB_TARGET_FACTOR);
  if (material == PLR_MAT_APRON) {
    PlrSetClub(CLB_PUTT);
    return CLB_PUTT;
  }
  const i16 cap = PlrClubCap(material);
  // Limiting the target, not the candidates, steers the search to clubs about as long as the cap
  // or shorter. A cap below zero, as on the tee, leaves the target alone.
  if (cap >= 0) target = std::min(target, distances[cap]);
  target = std::max(target, 0);
  if (material == PLR_MAT_SAND && target < PLR_SAND_CHIP_BELOW) {
    PlrSetChipMode(true);
    // Without a sand wedge in the bag the general search below picks the club, with chip mode
    // still on.
    if (PlrHasClub(CLB_SW)) {
      PlrSetClub(CLB_SW);
      return CLB_SW;
    }
  }
  // The 1 wood is the first candidate whether or not it is in the bag.
  u8 club = CLB_1W;
  i64 best = std::llabs(static_cast<i64>(target) - distances[CLB_1W]);
  for (u8 c = CLB_2W; c < CLB_SW; ++c) {
    // Widened to 64 bits so the subtraction cannot overflow. The strict comparison below keeps the
    // earlier club on a tie.
    const i64 off = std::llabs(static_cast<i64>(target) - distances[c]);
    if (PlrHasClub(c) && off < best) {
      club = c;
      best = off;
    }
  }
  // Dividing first drops the fraction of a metre: 64.9 m gives 6400 and passes the limit of 6412,
  // 65 m gives 6500 and does not. It also keeps the product within 32 bits, which multiplying
  // first would exceed from 328 m.
  const i32 centimetres = target / 65536 * 100;
  if (centimetres < PLR_CHIP_CENTIMETRES_BELOW && centimetres < PlrGetAttribute(11, 0))
    PlrSetChipMode(true);
  PlrSetClub(club);
  return club;
}

// The range test comes first, so an unknown club gives 0 without shifting by too much.
u16 PlrHasClub(u16 club) { return club < CLB_ALL && PlrCurrentSlot()->profile.bag >> club & 1; }

// Counts from 1: with bits 0, 2 and 5 set, n = 2 gives club 2. An empty bag gives 0, and an n of
// zero or beyond the last club gives CLB_ALL.
u16 PlrNthClubInBag(u16 n) {
  if (!(PlrCurrentSlot()->profile.bag & ((1u << CLB_ALL) - 1))) return 0;
  for (u16 club = 0, seen = 0; club < CLB_ALL; ++club)
    if (PlrHasClub(club) && ++seen == n) return club;
  return CLB_ALL;
}
// Counts from 0, so PlrNthClubInBag takes this value plus one to get back to the club. A current
// club outside the bag gives 0, the same as the first one.
u16 PlrClubIndexInBag() {
  const u16 current = PlrGetClub();
  if (!PlrHasClub(current)) return 0;
  u16 before = 0;
  for (u16 club = 0; club < current; ++club) before += PlrHasClub(club);
  return before;
}
u16 PlrClubCategory(u16 club) {
  // The putter and sand wedge are picked out before the comparison, which would otherwise give
  // them 0 or 1.
  if (club == CLB_PUTT) return 3;
  if (club == CLB_SW) return 2;
  return club >= CLB_1I ? 1 : 0;
}

// Measures from where the shot came to rest, not from the slot's ball position. The gimmie
// distance is in centimetres: 50 becomes 32768, half a metre in 16.16, and a ball at exactly that
// distance is not within it.
u16 PlrIsWithinGimmie() {
  const u8 gimmie = PlrCurrentSlot()->gimmie_distance;
  if (PlrIsHoled(PhyGetRestLie()) || gimmie == 0) return 0;
  i32 rest[3];
  PhyGetRestPosition(rest);
  return CrsDistanceToPin(rest) < static_cast<i32>(gimmie / 100.0 * 65536);
}

// An invalid hole reads as 0, the value PlrPlayedEveryHole takes for a hole without a score.
i8 PlrGetHoleScore(u16 hole) {
  return PlrValidHole(hole) ? PlrCurrentSlot()->strokes[hole - 1] : 0;
}
void PlrSetHoleScore(i8 strokes) {
  PLAYER_SLOT* s = PlrGuarded();
  const u16 hole = PlrCurrentHole();
  if (PlrValidHole(hole)) s->strokes[hole - 1] = strokes;
}
u8 PlrGetHolePlayedOut(u16 hole) {
  return PlrValidHole(hole) ? PlrCurrentSlot()->played_out[hole - 1] : 0;
}
void PlrSetHoleFinished(u16 flag) {
  const u16 hole = PlrCurrentHole();
  if (PlrValidHole(hole)) PlrCurrentSlot()->played_out[hole - 1] = static_cast<u8>(flag);
}

i16 PlrGetNetHoleScore(u16 hole) {
  const i16 strokes = PlrGetHoleScore(hole);
  if (GopGetOption(GOP_USE_HANDICAPS) != 1) return strokes;
  if (PlrMatchType() == MTY_MATCHPLAY) {
    // Strokes given are not added.
    const i16 received = HcpMatchStrokesOnHole(hole);
    return PlrGetHolePlayedOut(hole) && received > 0 ? static_cast<i16>(strokes - received)
                                                     : strokes;
  }
  // Outside match play the handicap strokes come off whether or not the hole was played out.
  return static_cast<i16>(strokes - HcpStrokesOnHole(PlrCurrentSlot()->profile.handicap, hole));
}

i16 PlrGetHolePoints(u16 hole) {
  switch (PlrMatchType()) {
    case MTY_STROKEPLAY: return PlrGetNetHoleScore(hole);
    case MTY_MATCHPLAY:
      switch (PlrMatchHoleResult(hole, 1)) {
        case PLR_HOLE_WON: return 1;
        case PLR_HOLE_LOST: return -1;
        default: return 0;
      }
    case MTY_STABLEFORD: {
      // Net par is worth 2: on a par 4, net 3 gives 3 points, while net 7 gives -1, raised to 0.
      const i16 points =
          static_cast<i16>(PlrHolePar(hole) - PlrGetNetHoleScore(hole) + PLR_STABLEFORD_BASE);
      return std::clamp<i16>(points, 0, PLR_STABLEFORD_MOST);
    }
    default: return 0;
  }
}

// Adds to the running total, so calling it twice for a hole counts that hole twice. The strokes
// must be stored first because the points are worked out from them. In stroke play the total runs
// against par: 5 on a par 4 without handicap adds 1.
void PlrRecordHoleResult() {
  const u16 hole = PlrCurrentHole();
  PlrSetHoleScore(static_cast<i8>(PlrGetShotNumber()));
  i16 points = PlrGetHolePoints(hole);
  if (PlrMatchType() == MTY_STROKEPLAY) points = static_cast<i16>(points - PlrHolePar(hole));
  PlrAddToScoreTotal(points);
}

u16 PlrPlayedEveryHole(u16 slot) {
  const PLAYER_SLOT* s = PlrGetSlot(slot);
  return s && std::none_of(s->strokes, s->strokes + CRS_HOLES, [](i8 n) { return n == 0; });
}

i16 PlrGetScoreTotal() { return PlrCurrentSlot()->running_score; }
void PlrAddToScoreTotal(i16 points) {
  i16& total = PlrCurrentSlot()->running_score;
  total = static_cast<i16>(total + points);
}

u16 PlrMatchIsDecided() {
  const i32 left = GopGetOption(GOP_HOLES_LEFT);
  // Three up with two to play is decided, two up with two to play is not. The absolute value lets
  // the test work from the leader's or the trailing player's total.
  return left == 0 || left < std::abs(i32{PlrGetScoreTotal()});
}

// Places count from 1; one outside the used slots gives PLR_NO_SLOT. The lowest total leads in
// stroke play, the highest in the other match types.
u16 PlrGetByStanding(u16 place) {
  PLR_STANDING rows[PLR_SLOTS];
  u16 count = 0;
  for (u16 slot; (slot = PlrFindNthUsedSlot(static_cast<u16>(count + 1))) != PLR_NO_SLOT;) {
    const PLAYER_SLOT* s = PlrGetSlot(slot);
    rows[count++] = {slot, s->running_score, s->play_order};
  }
  const bool lowest_first = PlrMatchType() == MTY_STROKEPLAY;
  std::sort(rows, rows + count, [lowest_first](const PLR_STANDING& a, const PLR_STANDING& b) {
    return PlrStandsBefore(a, b, lowest_first);
  });
  if (place < 1 || place > count) return PLR_NO_SLOT;
  return rows[place - 1].slot;
}

u16 PlrGetMatchOpponent() {
  const u16 current = PlrGetCurrentIndex();
  for (u16 n = 1, slot; (slot = PlrFindNthUsedSlot(n)) != PLR_NO_SLOT; ++n)
    if (slot != current) return slot;
  ErrFatalF("In a matchplay situation with only one player.");
  return PLR_NO_SLOT;
}

// Judged from the current player's side, with the strokes he receives added to the opponent's
// count: 4 against 4 with one received is 4 against 5, a win. With final_flag 0 on the current
// hole the answer is either lost or open, and a tie with a finished opponent already counts as
// lost.
u16 PlrMatchHoleResult(u16 hole, u16 final_flag) {
  if (PlrMatchType() != MTY_MATCHPLAY || !PlrValidHole(hole)) return PLR_HOLE_OPEN;
  const PLAYER_SLOT* me = PlrCurrentSlot();
  const PLAYER_SLOT* them = PlrGetSlot(PlrGetMatchOpponent());
  const i32 received = HcpMatchStrokesOnHole(hole);
  i32 mine, theirs;
  bool finished = true;
  if (hole == PlrCurrentHole()) {
    // The hole in progress is compared by the live shot counts; other holes use the stored scores
    // and are treated as final.
    mine = me->shot;
    theirs = them->shot + received;
    finished = them->played_out[hole - 1] || (me->strokes[hole - 1] && them->strokes[hole - 1]);
  } else {
    mine = me->strokes[hole - 1];
    theirs = them->strokes[hole - 1] + received;
    final_flag = 1;
  }
  if (finished && (final_flag ? mine > theirs : mine >= theirs)) return PLR_HOLE_LOST;
  if (final_flag && mine < theirs) return PLR_HOLE_WON;
  if (finished && final_flag && mine == theirs) return PLR_HOLE_HALVED;
  return PLR_HOLE_OPEN;
}

// With 0, holes the current player's ball with one more stroke and records nothing. Otherwise the
// opponent's ball is holed if need be and his result recorded, which requires selecting him, since
// the scoring functions act on the current player.
void PlrMatchHoleOut(u16 which) {
  if (which == 0) {
    PlrPutBallInHole();
    return;
  }
  const u16 current = PlrGetCurrentIndex();
  PlrSelect(PlrGetMatchOpponent(), 0);
  if (!PlrIsHoled(PlrGetBallLie())) PlrPutBallInHole();
  PlrRecordHoleResult();
  PlrSelect(current, 0);
}

void PlrMatchCloseHole() {
  const u16 current = PlrGetCurrentIndex();
  // Read before the opponent is selected, while the player losing the hole is still current.
  const i16 strokes = std::max<i16>(HcpMatchStrokesOnHole(PlrCurrentHole()), 0);
  PlrSelect(PlrGetMatchOpponent(), 0);
  // A ball not yet holed is given, for at least the par.
  if (!PlrIsHoled(PlrGetBallLie())) {
    PlrPutBallInHole();
    // The holing stroke is counted before the comparison: 2 shots on a par 4 become 3, then 4.
    PlrSetShotNumber(std::max(PlrGetShotNumber(), PlrHolePar(PlrCurrentHole())));
  }
  PlrSetHoleScore(static_cast<i8>(PlrGetShotNumber()));
  PlrAddToScoreTotal(1);
  // Has to be read while the opponent is still selected; the loser's count below is built on it.
  const u16 theirs = PlrGetShotNumber();
  PlrSelect(current, 0);
  // Beyond the opponent with the strokes received: the hole is lost.
  PlrHoleTheBall();
  // With 4 for the opponent and 1 stroke received, the loser gets at least 6, which is still 5
  // net. No holing stroke is added, as the count is set outright.
  PlrSetShotNumber(std::max<u16>(PlrGetShotNumber(), static_cast<u16>(theirs + strokes + 1)));
  PlrSetHoleScore(static_cast<i8>(PlrGetShotNumber()));
  PlrAddToScoreTotal(-1);
  CmtOnMatchHoleClosed();
}
