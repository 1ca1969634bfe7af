#include "game/scoring.h"

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "core/maths.h"
#include "course/course.h"
#include "course/scene/photochoice.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "game/game.h"
#include "game/player.h"
#include "game/scoring_pending.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/shot.h"

u8 PlrAutoSelectClub() {
  const u16 lie = PlrGetBallLie();
  const u8 material = PlrLieMaterial(lie);
  if (material == PLR_MAT_GREEN) {
    PlrSetClub(CLB_PUTT);
    return CLB_PUTT;
  }
  if (PlrGetAttribute(4, 0) & 1) return PlrGetClub();  // the player chooses the clubs
  const auto chip = [](bool on) {
    u16 stance;
    PlrGetStanceWord(&stance);
    PlrSetStanceWord(static_cast<u16>(on ? stance | PLR_STANCE_CHIP : stance & ~PLR_STANCE_CHIP));
  };
  chip(false);
  i32 distances[CLB_ALL];
  ClbDistancesOnGround(distances, lie);
  i32 target = static_cast<i32>(PlrGetDistanceToPin() * 1.05);
  // The longest club each ground allows (-1: none), 3 wood for the fairway and every other.
  i16 cap = CLB_3W;
  switch (material) {
    case PLR_MAT_APRON: PlrSetClub(CLB_PUTT); return CLB_PUTT;
    case PLR_MAT_TEE: cap = -1; break;
    case 5: cap = CLB_5W; break;  // light rough
    case 6: cap = CLB_5I; break;  // medium rough
    case 7: cap = CLB_7I; break;  // heavy rough
    case 8: cap = CLB_5W; break;  // sand
  }
  if (cap >= 0) target = std::min(target, distances[cap]);
  target = std::max(target, 0);
  const u32 bag = PlrCurrentSlot()->profile.bag;
  if (material == 8 && target < 50 * 65536) {
    chip(true);
    if (bag >> CLB_SW & 1) {
      PlrSetClub(CLB_SW);
      return CLB_SW;
    }
  }
  u8 club = CLB_1W;
  i64 best = std::llabs(static_cast<i64>(target) - distances[CLB_1W]);
  for (u8 c = CLB_2W; c < CLB_SW; ++c) {
    const i64 off = std::llabs(static_cast<i64>(target) - distances[c]);
    if (bag >> c & 1 && off < best) {
      club = c;
      best = off;
    }
  }
  const i32 centimetres = target / 65536 * 100;
  if (centimetres < 6412 && centimetres < PlrGetAttribute(11, 0)) chip(true);
  PlrSetClub(club);
  return club;
}

void PlrUpdateStanceAndAim(u16 club, u16* swing) {
  PLAYER_SLOT* s = PlrCurrentSlot();
  const u16 column = GamGetAimMarkerX();
  const i32 angle = PhoViewAimAngle(s->ball, column);
  s->stance_swing = TerChooseSwingForLie(s->ball, static_cast<u8>(club), static_cast<i16>(angle));
  *swing = s->stance_swing;
  const f64 bearing = CamBearingToScreenColumn(s->ball, static_cast<i16>(column), 0);
  s->aim_bearing = static_cast<i16>(MthTruncToI32(bearing * 180 / 3.1415927));
}

u16 PlrNthClubInBag(u16 n) {
  const u32 bag = PlrCurrentSlot()->profile.bag;
  if (!(bag & ((1u << CLB_ALL) - 1))) return 0;
  for (u16 club = 0, seen = 0; club < CLB_ALL; ++club)
    if (bag >> club & 1 && ++seen == n) return club;
  return CLB_ALL;
}
u16 PlrClubIndexInBag() {
  const PLAYER_SLOT* s = PlrCurrentSlot();
  if (s->club >= CLB_ALL || !(s->profile.bag >> s->club & 1)) return 0;
  u16 before = 0;
  for (u16 club = 0; club < s->club; ++club) before += s->profile.bag >> club & 1;
  return before;
}
u16 PlrClubCategory(u16 club) {
  if (club == CLB_PUTT) return 3;
  if (club == CLB_SW) return 2;
  return club >= CLB_1I ? 1 : 0;
}

u16 PlrIsWithinGimmie() {
  const u8 gimmie = PlrCurrentSlot()->gimmie_distance;
  if (PlrLieGround(PhyGetRestLie()) == PLR_GND_HOLED || gimmie == 0) return 0;
  i32 rest[3];
  PhyGetRestPosition(rest);
  return CrsDistanceToPin(rest) < static_cast<i32>(gimmie / 100.0 * 65536);
}
void PlrSetHoleFinished(u16 flag) {
  const u8 hole = CrsGetCurrentHole();
  if (hole >= 1 && hole <= 18) PlrCurrentSlot()->played_out[hole - 1] = static_cast<u8>(flag);
}

namespace {
void PlrPutBallInHole() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  if (PlrLieGround(s->lie) == PLR_GND_HOLED) return;
  PlrSetBallLie(static_cast<u16>((s->lie & 0x80FF) | PLR_GND_HOLED << 8));
  PlrSetHoleFinished(0);
  i32 pin[3];
  CrsGetPinPosition(pin);
  PlrSetBallPosition(pin);
  PlrAddStroke();
}
}  // namespace

void PlrMatchHoleOut(u16 which) {
  if (which == 0) {
    PlrPutBallInHole();
    return;
  }
  const u16 current = PlrGetCurrentIndex();
  const u16 first = PlrFindNthUsedSlot(1), second = PlrFindNthUsedSlot(2);
  if (second == PLR_NO_SLOT) {
    ErrFatalF("In a matchplay situation with only one player.");
    return;
  }
  PlrSelect(current == first ? second : first, 0);
  PlrPutBallInHole();
  PlrRecordHoleResult();
  PlrSelect(current, 0);
}
