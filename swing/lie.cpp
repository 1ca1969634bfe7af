/*
 * Builds the single lie record that the rest of the swing code reads through MouGetLie.
 * MouLieAndSlope clears and refills it: first the slope turned into the aim's frame, then the
 * blend weights by club reach, then the ground, the stance effects, and copies of the table rows
 * for that ground and club. The club and ground-effect tables must be filled before it runs.
 * Absent player callbacks fall back to defaults.
 */
#include "swing/lie.h"

#include <algorithm>
#include <cstdlib>

#include "core/maths.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/provider.h"
#include "swing/mouse.h"

namespace {
const f64 MOU_PI = 3.1415927;
const f64 LRSlope_Power1W = 70, LRSlope_PowerSW = 80;
const f64 STA_Open_AAtk = 5, STA_Open_Powr = 4, STA_Open_Slice_1W = 3, STA_Open_Slice_SW = 8;
const f64 STA_Ball_AAtk_1W = 10, STA_Ball_AAtk_SW = 5, STA_Ball_Dirn_1W = -2, STA_Ball_Dirn_SW = -3,
          STA_Ball_Powr = 2;
const f64 STA_T_Offset_1W = 2, STA_T_Offset_PW = 4;
const u16 MOU_FACT_CLUB = 8, MOU_FACT_UP_DOWN = 18, MOU_FACT_LEFT_RIGHT = 19;

MOU_LIE mou_lie;
MOU_SHOT_HOOKS mou_shot;

// Linear in reach, so the two end clubs must have different reaches or this divides by zero.
f64 MouReachWeight(u8 club) {
  const f64 wood = PhyGetClub(CLB_1W).reach, putter = PhyGetClub(CLB_PUTT).reach;
  return (PhyGetClub(club).reach - putter) / (wood - putter);
}

// A signed 6-bit field of the stance word.
i32 MouStanceField(u16 stance, u16 shift) {
  // Two's complement in six bits, range -32..31: a stored 56 is 56 - 64 = -8.
  const i32 v = (stance >> shift) & 0x3F;
  return v >= 32 ? v - 64 : v;
}

// Of the old word only the chip bit survives; the masks fold negative values into their fields.
u16 MouStanceWord(u16 stance, i32 open, i32 ball, i32 tee) {
  return static_cast<u16>((stance & MOU_STANCE_CHIP) | (open & 0x3F) | (ball & 0x3F) << 6 |
                          (tee & 7) << 12);
}

// The commentary's class of a slope angle: -3..3.
i32 MouSlopeClass(f64 angle) { return MthTruncToI32(std::clamp(angle * 8.2, -3.0, 3.0)); }
}  // namespace

// The struct is copied, so the caller's need not outlive the call.
void MouSetShotHooks(const MOU_SHOT_HOOKS* hooks) { mou_shot = hooks ? *hooks : MOU_SHOT_HOOKS{}; }

u16 MouShotBallLie() {
  return PrvPlayer()->ball_lie ? PrvPlayer()->ball_lie()
                               : static_cast<u16>(LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY);
}

u16 MouShotGameOption(u16 option) {
  return mou_shot.game_option ? mou_shot.game_option(option) : 0;
}

u16 MouEffectGround(u16 lie) {
  const u16 code = (lie >> 8) & 0x7F;
  if (code < CLB_GROUNDS) return code;
  const u8 ground = TerGroundOfMaterial(static_cast<u8>(lie));
  return ground < CLB_GROUNDS ? ground : u16{GND_FAIRWAY};
}

// The chip bit is read from *stance, so the caller must initialise the word.
void MouDefaultStance(u16* stance, u8 club, u8 ground) {
  if (club == CLB_PUTT) {
    *stance = MouStanceWord(*stance, 0, 0, 0);
  } else if (ground == GND_TEE) {
    *stance = MouStanceWord(*stance, 0, MthTruncToI32(12 * MouReachWeight(club)), 3);
  } else {
    const bool sand =
        ground == GND_GOOD_SAND || ground == GND_MEDIUM_SAND || ground == GND_PLUGGED_SAND;
    const bool open = (club == CLB_SW && sand) || (*stance & MOU_STANCE_CHIP);
    *stance = MouStanceWord(*stance, open ? 12 : 0, open ? -8 : 0, 0);
  }
}

void MouLieAndSlope(f64 aim_bearing) {
  const MOU_SWING* swing = MouGetSwing();
  MOU_LIE& l = mou_lie;
  l = MOU_LIE{};
  l.club = PrvClub();
  // The clamped copy indexes the tables; l.club keeps the unclamped value.
  const u8 club = static_cast<u8>(std::min<u16>(l.club, CLB_PUTT));

  i32 dx = 0, dz = 0;
  TerGroundSlope(swing->ball, &dx, &dz);
  const f64 gx = dx / 65536.0, gz = dz / 65536.0;
  const f64 s = MthSin(aim_bearing), c = MthCos(aim_bearing);
  // The aim is the vector (s, -c) and its right-hand side is (c, s); these are the gradient's
  // components along the two, the second negated.
  l.slope_along = MthAtan(gx * s - gz * c);
  l.slope_across = MthAtan(-(gx * c + gz * s));
  l.cw = MouReachWeight(club);
  l.cw2 = 1 - l.cw;
  l.club_weight = 1 - 0.67 * (1 - l.cw);
  // 1.2732395 is 4 / pi, so 45 degrees counts as 1: there the 1 Wood keeps 1 - (0.2 + 0.1) = 0.7
  // and the putter end 0.8.
  l.slope_power =
      1 - std::abs(l.slope_across) * 1.2732395 *
              ((100 - LRSlope_PowerSW) / 100 + l.cw * (LRSlope_PowerSW - LRSlope_Power1W) / 100);
  PrvSetFact(MOU_FACT_CLUB, club);
  PrvSetFact(MOU_FACT_UP_DOWN, MouSlopeClass(l.slope_along));
  PrvSetFact(MOU_FACT_LEFT_RIGHT,
             MouSlopeClass(swing->left_handed ? -l.slope_across : l.slope_across));

  const u16 lie = MouShotBallLie();
  l.lie_ground = (lie >> 8) & 0x7F;
  l.ground = MouEffectGround(lie);

  u16 stance = 0;
  MouDefaultStance(&stance, club, static_cast<u8>(l.ground));
  if (PrvPlayer()->stance_word) stance = PrvPlayer()->stance_word();
  // Starts from the player's word so that a chip is measured against the chip's own default ball
  // position.
  u16 standard = stance;
  MouDefaultStance(&standard, club, static_cast<u8>(l.ground));
  l.chip_mode = stance & MOU_STANCE_CHIP ? 1 : 0;
  const i32 open = MouStanceField(stance, 0), ball = MouStanceField(stance, 6);
  const i32 tee = (stance >> 12) & 7, standard_ball = MouStanceField(standard, 6);
  const f64 degree = MOU_PI / 180;
  l.stance_tilt = open * STA_Open_AAtk * degree / 17 +
                  ball * degree / 17 * (STA_Ball_AAtk_1W * l.cw + STA_Ball_AAtk_SW * l.cw2);
  // Full effect of both, 17 and 17, gives 0.96 * 0.98 = 0.94.
  l.stance_power = (1 - std::abs(open * STA_Open_Powr / 100 / 17)) *
                   (1 - std::abs(ball * STA_Ball_Powr / 100 / 17));
  l.stance_slice = open * degree / 17 * (STA_Open_Slice_1W * l.cw + STA_Open_Slice_SW * l.cw2);
  // Only the departure from the default ball position turns the shot, so a default stance adds no
  // direction.
  l.stance_direction =
      (ball - standard_ball) * degree / 17 * (STA_Ball_Dirn_1W * l.cw + STA_Ball_Dirn_SW * l.cw2);
  l.stance_tee = tee * degree / 5 * (STA_T_Offset_1W * l.cw + STA_T_Offset_PW * l.cw2);

  const CLB_GROUND_TABLES* t = ClbGroundTables();
  const u16 g = l.ground, skill = std::min<u16>(swing->skill, CLB_SKILLS - 1);
  l.tc = t->tc[g];
  l.gl = t->gl[g][skill];
  std::copy(t->power[g][club], t->power[g][club] + CLB_POWER_COLUMNS, l.power_row);
  std::copy(t->spin[g][club], t->spin[g][club] + CLB_SPIN_COLUMNS, l.spin_row);
  l.spin_step = t->spin_step[g][club];
  l.turn_step = t->turn_step[g][club];
}

MOU_LIE* MouGetLie() { return &mou_lie; }

void MouLieResetModule() { mou_lie = MOU_LIE{}; }
