/*
 * Turns handicap indexes in tenths into strokes on a hole, and finished rounds into new indexes.
 * Stroke allocation goes from index through slope, rating and par of the chosen tees to whole
 * strokes, spread by stroke index. After a round, HcpStartRoundUpdates walks the players; each new
 * index is told in a message box whose button resumes the walk through HcpNextPlayerButtonProc.
 * The counter hcp_updated carries the position across those boxes, and the updates work on the
 * selected player, so selection must come first.
 */
#include "game/handicap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/error.h"
#include "course/course.h"
#include "game/leaderboard.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/scorecard.h"
#include "game/scoring.h"
#include "game/show.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

// Weights by age of round, the newest first and equal to HCP_WEIGHT_ONE, so it counts in full.
const u16 HANDICAP_WEIGHTS[HCP_WEIGHTS] = {32768, 21845, 14564, 9709, 6473, 4315, 2877,
                                           1918,  1279,  852,   568,  379,  253,  168,
                                           122,   75,    50,    33,   22,   15};

namespace {
const f32 HCP_STANDARD_SLOPE = 113.001f;
const i32 HCP_DIFFERENTIAL_FACTOR = 10848;  // 113 x 96: the differential x 113 / slope x 0.96
const i32 HCP_WEIGHT_ONE = 32768;
const u16 HCP_LEAST_ROUNDS = 5;  // the history counts as this many rounds at least
const u16 HCP_ATTR_SKILL = 5, HCP_ATTR_HANDICAP = 8;
const u16 HCP_HOLES = 18;

// The value follows the tees option, so changing tees changes slope, rating and the results built
// on them.
u16 HcpCourseValue(u32 code) { return CrsGetInfo(code, 0, GopGetOption(GOP_TEES)); }
u16 HcpStrokeIndex(u16 hole) {
  return CrsGetInfo(CRSINFO_STROKE_INDEX, hole, GopGetOption(GOP_TEES));
}
bool HcpInUse() { return GopGetOption(GOP_USE_HANDICAPS) == 1; }
i16 HcpCurrentHandicap() { return PlrCurrentSlot()->profile.handicap; }
// An index's course handicap in whole strokes: (tenths + 5) / 10, truncated.
i32 HcpWholeStrokes(i16 index) { return (HcpCourseHandicap(index) + 5) / 10; }
}  // namespace

// Index in tenths to course handicap in tenths: 123 with slope 113, rating 7210 and par 72 gives
// 12.3 + 72.1 - 72, about 12.4, so 124. The result is capped at HCP_MOST but has no lower limit
// here.
i16 HcpCourseHandicap(i16 index) {
  // Each step rounded to single precision in this order.
  f32 x = static_cast<f32>(index) / 10.0f;
  x = x * static_cast<f32>(HcpCourseValue(CRSINFO_SLOPE));
  x = x / HCP_STANDARD_SLOPE;
  const f32 rating = static_cast<f32>(HcpCourseValue(CRSINFO_RATING)) / 100.0f;
  x = x + rating;
  f32 tenths = x - static_cast<f32>(HcpCourseValue(CRSINFO_PAR));
  tenths = tenths * 10.0f;
  tenths = tenths + 0.5f;
  return static_cast<i16>(std::min<i32>(static_cast<i32>(tenths), HCP_MOST));
}

// Whole rounds of 18 give a stroke on each hole and the remainder goes to the lowest stroke
// indexes: 20 strokes give 2 on indexes 1 and 2, and 1 elsewhere. Below zero the same split is
// taken away: -3 gives -1 on indexes 1 to 3.
i16 HcpStrokesOnHole(i16 index, u16 hole) {
  if (!HcpInUse()) return 0;
  const i32 c = HcpWholeStrokes(index), s = HcpStrokeIndex(hole);
  i32 strokes = c / HCP_HOLES;
  if (c > 0 && c % HCP_HOLES >= s) ++strokes;
  if (c <= 0 && -c % HCP_HOLES >= s) --strokes;
  return static_cast<i16>(strokes);
}

// Only the difference of the two handicaps is spread, negative when the current player has the
// lower one: 5 against 25 gives -2 on stroke indexes 1 and 2, and -1 elsewhere.
i16 HcpMatchStrokesOnHole(u16 hole) {
  if (!HcpInUse()) return 0;
  const i32 mine = HcpWholeStrokes(HcpCurrentHandicap());
  const i32 theirs = HcpWholeStrokes(PlrGetSlot(PlrGetMatchOpponent())->profile.handicap);
  const i32 d = std::abs(mine - theirs);
  i32 strokes = d / HCP_HOLES;
  if (d % HCP_HOLES >= HcpStrokeIndex(hole)) ++strokes;
  return static_cast<i16>(mine < theirs ? -strokes : strokes);
}

i16 HcpAdjustedScore() {
  const i16 h = HcpCurrentHandicap();
  // The limits are in tenths: a handicap of 14.5 is 145 and counts at most 7 strokes a hole.
  const u16 cap = h <= 90 ? 6 : h <= 190 ? 7 : h <= 290 ? 8 : h <= 390 ? 9 : h <= 490 ? 10 : 11;
  return HcpSumCappedScores(cap);
}

i16 HcpSumCappedScores(u16 cap) {
  i32 sum = 0;
  // Holes without a positive score add nothing.
  for (i8 strokes : PlrCurrentSlot()->strokes)
    if (strokes > 0) sum += std::min<i32>(strokes, cap);
  return static_cast<i16>(sum);
}

u16 HcpUpdatePlayer() {
  // A shorter round would read as a very good one, and without a slope no round is rated.
  if (!PlrPlayedEveryHole(PlrGetCurrentIndex()) || HcpCourseValue(CRSINFO_SLOPE) == 0) return 0;
  // The shift must come before HcpComputeIndex, which writes entry 0 and would otherwise overwrite
  // the previous round's entry.
  PlrShiftHandicapHistory();
  const i16 adjusted = HcpAdjustedScore();
  const u16 rounds = static_cast<u16>(PlrGetHandicapRounds() + 1);
  // Stored before the index is computed, because HcpComputeIndex reads the count back to tell real
  // entries from missing ones.
  PlrSetHandicapRounds(rounds);
  const i16 index = HcpComputeIndex(adjusted);
  if (rounds < 2) return 0;  // the first round only starts the history
  PlrSetAttribute(HCP_ATTR_HANDICAP, static_cast<u16>(index));
  return 1;
}

i16 HcpComputeIndex(i16 adjusted) {
  const i16 handicap = HcpCurrentHandicap();
  const i32 slope = HcpCourseValue(CRSINFO_SLOPE);
  if (slope == 0) return handicap;
  const i32 rating = HcpCourseValue(CRSINFO_RATING) / 100;
  // Whole-number steps: the quotient by slope is in hundredths, then rounded to tenths. A score of
  // 90 on rating 72 and slope 113 gives 18 x 10848 / 113 = 1728, then 1733 / 10 = 173, or 17.3.
  const i32 differential = ((adjusted - rating) * HCP_DIFFERENTIAL_FACTOR / slope + 5) / 10;
  PlrSetHandicapHistory(0, static_cast<i16>(differential));
  u16 n = PlrGetHandicapRounds();
  if (n == 0) return handicap;
  n = std::min<u16>(n, HCP_WEIGHTS);
  // The missing rounds stand in as the par (whole strokes) plus the handicap (tenths), as the
  // program has always added them; each product is divided before it is added, in 16 bits.
  const i32 missing = HcpCourseValue(CRSINFO_PAR) + handicap;
  f32 weights = 0.0f;
  i16 sum = 0;
  for (u16 i = 0; i < std::max(n, HCP_LEAST_ROUNDS); ++i) {
    weights += static_cast<f32>(HANDICAP_WEIGHTS[i]);
    const i32 entry = i < n ? PlrGetHandicapHistory(i) : missing;
    sum = static_cast<i16>(sum + HANDICAP_WEIGHTS[i] * entry / HCP_WEIGHT_ONE);
  }
  // The n here cancels with the division below, leaving the weighted sum over the total weight, in
  // tenths.
  f32 result = static_cast<f32>(n * HCP_WEIGHT_ONE) / weights;
  result = static_cast<f32>(sum) * result;
  result = result / static_cast<f32>(n);
  result = result + 0.5f;
  const i16 index =
      static_cast<i16>(std::clamp<i32>(static_cast<i32>(result), HCP_LEAST, HCP_MOST));
  PlrSetHandicapHistory(0, index);
  return index;
}

// The bands overlap so that a handicap near a limit doesn't flip the level each round: 210 keeps
// level 0 or 1 as it is, and 60 keeps 1 or 2. A large change can skip level 1. The profile is
// saved here only when the level changes.
u16 HcpUpdateSkillLevel(i16 handicap) {
  const u16 level = PlrGetAttribute(HCP_ATTR_SKILL, 0);
  u16 next = level;
  switch (level) {
    case 0:
      if (handicap < 40)
        next = 2;
      else if (handicap < 200)
        next = 1;
      break;
    case 1:
      if (handicap < 40)
        next = 2;
      else if (handicap > 220)
        next = 0;
      break;
    case 2:
      if (handicap > 220)
        next = 0;
      else if (handicap > 80)
        next = 1;
      break;
    default: break;
  }
  if (next == level) return 0;
  PlrSetAttribute(HCP_ATTR_SKILL, next);
  PlrSaveCurrentProfile();
  return 1;
}

// The ranges match the bands HcpUpdateSkillLevel leaves alone, so a handicap clamped here doesn't
// move its level. An unknown level gives 0.
i16 HcpClampToSkillLevel(u16 level, i16 handicap) {
  switch (level) {
    case 0: return std::clamp<i16>(handicap, 200, 5000);
    case 1: return std::clamp<i16>(handicap, 40, 220);
    case 2: return std::clamp<i16>(handicap, -5000, 80);
    default: return 0;
  }
}

namespace {
enum : u16 { HCP_TEXT_NOW = 389, HCP_TEXT_LEVEL = 390, HCP_BOX_NOTICE = 3, HCP_MATCH_PLAY = 1 };
u16 hcp_updated = 0;  // players the post-round update has visited

bool HcpRoundCounts() { return GopGetOption(GOP_MATCH_TYPE) != HCP_MATCH_PLAY; }

// The current player's new handicap told over the leaderboard, with his skill level when it
// moved with it.
void HcpShowNewHandicap() {
  const i16 handicap = HcpCurrentHandicap();
  char name[PLR_NAME_BYTES], text[PLR_NAME_BYTES + 3 * 128];
  PlrGetNameText(name, 0);
  const i16 level =
      HcpUpdateSkillLevel(handicap) ? static_cast<i16>(PlrGetAttribute(HCP_ATTR_SKILL, 0)) : -1;
  HcpNewHandicapText(name, handicap, level, text, sizeof text);
  if (u16 s = WinMessageBox(WinGetWinHandleFromWindowID(WID_LEADERBOARD), HCP_BOX_NOTICE, text,
                            HCP_CLS_NEXT_PLAYER, 0))
    ErrFatal(s);
}
}  // namespace

// A negative new_level means the level didn't change, and the second line is left out.
void HcpNewHandicapText(const char* name, i16 handicap, i16 new_level, char* out, size_t size) {
  char value[16];
  GamFormatHandicap(handicap, value, sizeof value);
  if (new_level >= 0)
    std::snprintf(out, size, "%s %s %s\n%s %s", name, WinGetTextByID(HCP_TEXT_NOW), value,
                  WinGetTextByID(HCP_TEXT_LEVEL),
                  WinGetTextByID(static_cast<u16>(SCC_TEXT_SKILL_LEVEL + new_level)));
  else
    std::snprintf(out, size, "%s %s %s", name, WinGetTextByID(HCP_TEXT_NOW), value);
}

void HcpStartRoundUpdates() {
  if (GopGetOption(GOP_PLAY_FOR_HANDICAPS) != 1 || !HcpRoundCounts()) return;
  hcp_updated = 0;
  HcpUpdateNextPlayer();
}

// Stops at the first player with a new index to tell, leaving the rest to the box's button. The
// counter rises before the work, so resuming starts with the next player and skipped ones aren't
// revisited. The profile is saved even without a new index, since a first round still changes the
// history and count.
void HcpUpdateNextPlayer() {
  while (hcp_updated < PlrGetPlayerCount()) {
    ++hcp_updated;
    PlrSelect(PlrFindNthUsedSlot(hcp_updated), 0);
    if (PlrIsRecorded()) continue;
    const u16 changed = HcpUpdatePlayer();
    PlrSaveCurrentProfile();
    if (changed) return HcpShowNewHandicap();
  }
  if (PlrGetPlayerCount() >= 2 && HcpRoundCounts()) LdbShowWinner();
}

// The ordinary button handling runs first for every message. On a click the leaderboard is
// restored before the walk resumes, because that may open another box over it or show the winner.
i16 HcpNextPlayerButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  WinRestoreChildren(WinGetWinHandleFromWindowID(WID_LEADERBOARD));
  WinResetPreviousPointerWindow();
  WinRedrawAll();
  HcpUpdateNextPlayer();
  return result;
}

void HcpResetModule() { hcp_updated = 0; }
