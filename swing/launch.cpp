/*
 * Corrects a swing's power, curve, direction and timing for overswing, club, slope, stance and
 * ground, launches the ball with them, and gives the strike its sound and turf. MouImpactLaunch
 * reads the shared swing and lie, calls PhyClubBallImpact and then PhyAdjustLaunch, and leaves the
 * late edge, the late factor and the step count in mou_launch. MouFollowThroughEffects picks these
 * up on later samples and changes the launched ball further, so it depends on that call.
 * MouImpactEffects leaves the launch alone and reads its heading for the divot.
 */
#include "swing/launch.h"

#include <algorithm>
#include <cmath>

#include "audio/effects.h"
#include "audio/sound.h"
#include "core/maths.h"
#include "course/areas.h"
#include "course/provider.h"
#include "swing/clubs.h"
#include "swing/faults.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/record.h"

namespace {
const f64 MOU_PI = 3.1415927;
const f64 MOU_CURVE_UNIT = 0.5235987833;  // 30 degrees: a curve's full effect
// Slice, fade and direction factors are applied with the path; the speed factors here.
const f64 SpeedFactor = 71, Pich_SpeedFactor = 71, Chip_SpeedFactor = 85, Putt_SpeedFactor = 100;
const f64 PitchBackspin = 25, PitchFudge = 5, ChipFudge = -15;
const f64 tl_minus_te = 1, geFactor = 100, glFactor = 100, limit_gl_fx = 70;
const f64 LRSlope_Slice = 300, UpSlope_Angle = 100;
const u16 MOU_FACT_TIMING = 23, MOU_FACT_CHIP = 54, MOU_FACT_POWER = 24, MOU_FACT_DIRECTION = 20,
          MOU_FACT_CURVE = 22;
const u16 GOP_WEATHER_DRYNESS = 10;

const i16 mou_curve_beginner[][2] = {{0, 0}, {10000, 10000}, {12500, 11700}};
const i16 mou_curve_amateur[][2] = {{0, 0}, {10000, 10000}, {11500, 11200}, {12500, 12200}};
const i16 mou_curve_professional[][2] = {
    {0, 0}, {10000, 10000}, {11000, 11400}, {12000, 12500}, {12500, 12800}};

MOU_LAUNCH mou_launch;
i32 (*mou_play)(u32, i32, i32, i32) = nullptr;

bool MouIsWood(u16 club) { return club <= CLB_7W; }

// A factor changed by a curve (or tilt): by `effect` percent at a full curve of 30 degrees.
f64 MouCurveEffect(f64 factor, f64 curve, f64 effect) {
  // A factor of 0.9 with a curve of 15 degrees and an effect of 20 gives 0.9 * 110 / 100 = 0.99. A
  // negative curve reverses the effect, and beyond 30 degrees the change goes on growing.
  return factor * (curve / MOU_CURVE_UNIT * effect + 100) / 100;
}

// Classes run from -4 to 4, with 0 for -0.05 to 0.05. Below zero the outermost limit is tested
// first, so -0.15 gives -2 as 0.15 gives 2.
i32 MouCurveClass(f64 curve) {
  static const f64 below[] = {-0.5, -0.2, -0.1, -0.05};
  static const f64 up_to[] = {0.05, 0.1, 0.2, 0.5};
  for (i32 i = 0; i < 4; ++i)
    if (curve < below[i]) return i - 4;
  for (i32 i = 0; i < 4; ++i)
    if (curve <= up_to[i]) return i;
  return 4;
}

void MouPlayEffect(u32 sfx, u8 volume) {
  if (mou_play)
    mou_play(sfx, 0, volume, -2);
  else
    SndPlayEffect(sfx, 0, volume, -2);
}

// The early release's factor of the lie's power row (curve and tilt effects included).
f64 MouEarlyFactor(const MOU_LIE& l, u16 skill, f64 curve) {
  const i16* row = l.power_row;
  // The dryness term falls from 1.3 at option 0 to 1.0 at 100, so the same early release weighs
  // more on wet ground.
  f64 g = row[4 + skill] / 100.0 * (1.3 - 0.3 * MouShotGameOption(GOP_WEATHER_DRYNESS) / 100.0);
  auto effect = [&g](f64 amount, i16 positive, i16 negative) {
    if (amount == 0 || positive == CLB_NO_VALUE) return;
    // Either column reads as a percentage of g at 30 degrees to its side: a negative column of 80
    // gives c = 120, and an amount of -30 degrees turns the effect of 20 into 80 percent.
    const f64 c = amount >= 0 ? positive : static_cast<u16>(200 - negative);
    g = MouCurveEffect(g, amount, c - 100);
  };
  effect(curve, row[12], row[11]);
  effect(l.stance_tilt, row[14], row[13]);
  return g;
}
}  // namespace

const MOU_LAUNCH* MouGetLaunch() { return &mou_launch; }

// Needs at least two pairs with rising inputs, as their difference is the divisor. On the
// beginner's curve 11250 falls in the second segment: 10000 + 1700 * 1250 / 2500 = 10850.
i16 MouInterpolatePairs(const i16 pairs[][2], u16 count, i16 x) {
  u16 i = 0;
  while (i + 2 < count && pairs[i + 1][0] < x) ++i;
  return MthMulDiv16(static_cast<i16>(pairs[i + 1][1] - pairs[i][1]),
                     static_cast<i16>(x - pairs[i][0]),
                     static_cast<i16>(pairs[i + 1][0] - pairs[i][0]), pairs[i][1]);
}

const i16 (*MouOverswingCurve(u16 skill, u16* count))[2] {
  if (skill == 0) {
    *count = sizeof mou_curve_beginner / sizeof mou_curve_beginner[0];
    return mou_curve_beginner;
  }
  if (skill == 1) {
    *count = sizeof mou_curve_amateur / sizeof mou_curve_amateur[0];
    return mou_curve_amateur;
  }
  *count = sizeof mou_curve_professional / sizeof mou_curve_professional[0];
  return mou_curve_professional;
}

void MouImpactLaunch(f64 power, f64 slice, f64 fade, f64 direction, f64 timing) {
  const MOU_SWING* s = MouGetSwing();
  const MOU_LIE& l = *MouGetLie();
  const CLB_GROUND_TABLES* tables = ClbGroundTables();
  const u16 club = l.club, skill = std::min<u16>(s->skill, CLB_SKILLS - 1);
  const bool putter = club == CLB_PUTT;
  const f64 t = timing;
  MOU_LAUNCH& m = mou_launch;
  m = MOU_LAUNCH{};
  m.late_factor = 1.0;
  PrvSetFact(MOU_FACT_TIMING, MthTruncToI32(t * 5));
  PrvSetFact(MOU_FACT_CHIP, l.chip_mode);

  fade = std::clamp(fade, -1.2, 1.2);
  slice = std::clamp(slice, -1.2, 1.2);
  // A slice of 1.0 with a fade of 0.1 gives a = 0.6 and b = 0.5, which leave 0.3 of the power at
  // the end. Both are fixed here, before overswing, slope and ground change the angles.
  const f64 a = 1 - 2 * std::max(std::abs(slice) - 0.8, 0.0);
  const f64 b = 1 - 5 * std::max(std::abs(fade + slice) - 1.0, 0.0);

  if (power > 1.0) {  // overswing
    // Taken before the curve replaces power. A beginner's 1.125 becomes 1.085 at a club_weight of
    // 1; the putter keeps its power, but its direction and slice are still multiplied by e.
    const f64 e = MthExp((power - 1) * 4 * s->overswing_gain);
    u16 count;
    const i16(*curve)[2] = MouOverswingCurve(skill, &count);
    const f64 q =
        MouInterpolatePairs(curve, count, static_cast<i16>(MthTruncToI32(10000 * power))) * 0.0001;
    if (!putter) power = (q - 1) * l.club_weight + 1;
    direction *= e;
    slice *= e;
  }

  if (putter) {
    power = power * Putt_SpeedFactor / 72;
  } else if (l.chip_mode) {
    m.pitch = t < 0 ? 1 : 0;
    power = power * (m.pitch ? Pich_SpeedFactor : Chip_SpeedFactor) / 72;
  } else {
    power = power * SpeedFactor / 72;
  }

  power *= l.slope_power * l.stance_power;
  slice += l.stance_slice;
  const f64 side = l.slope_across / 8 * LRSlope_Slice / 100;
  if (s->left_handed) {
    slice += side;
    direction += l.stance_direction;
  } else {
    slice -= side;
    direction -= l.stance_direction;
  }

  const f64 light = tables->single[CLB_LIGHT_ROUGH_CLOSEDNESS];
  const f64 heavy = tables->single[CLB_HEAVY_ROUGH_CLOSEDNESS];
  // Closedness counts in hundredths of a degree, and medium rough takes the mean of the two: heavy
  // 300 and light 100 take 2 degrees off the fade.
  if (l.ground == GND_HEAVY_ROUGH) fade -= heavy * MOU_PI / 18000;
  if (l.ground == GND_MEDIUM_ROUGH) fade -= (heavy + light) * MOU_PI / 36000;
  if (l.ground == GND_LIGHT_ROUGH) fade -= light * MOU_PI / 18000;

  const i16* row = l.power_row;
  const i16* spin_row = l.spin_row;
  const f64 curve = fade + slice;
  m.curve = curve;
  // Half the width of the timing window around l.tc, 0.01 or nothing on a path. A release inside
  // the window gets no early or late correction.
  const f64 te = l.ground == GND_PATH ? 0 : tl_minus_te / 100;
  m.early_edge = l.tc - te;
  m.late_edge = l.tc + te;
  f64 pw = row[0] / 100.0;
  const f64 pmin = row[1 + skill] / 100.0;
  m.timing_error = l.tc - t;
  // The effect changes sign with the curve, so a column of 90 lowers pw by 10 percent at 30
  // degrees to either side.
  if (curve != 0 && row[8] != CLB_NO_VALUE)
    pw = MouCurveEffect(pw, curve, curve > 0 ? row[8] - 100 : 100 - row[8]);
  if (l.stance_tilt != 0 && row[10] != CLB_NO_VALUE)
    pw = MouCurveEffect(pw, l.stance_tilt, l.stance_tilt > 0 ? row[10] - 100 : 100 - row[10]);
  // Rescales so that pmin gives 0 and full power gives pw: 0.6 with pmin 0.2 and pw 0.8 becomes
  // 0.4. Power under pmin goes negative here and meets the floor of 0.05 further down.
  power = (power - pmin) * pw / (1 - pmin);

  if (t < m.early_edge) {
    power += (t - m.early_edge) * MouEarlyFactor(l, skill, curve) * geFactor / 100;
  } else if (t > m.late_edge) {
    const f64 late = (t - m.late_edge) * l.gl * glFactor / 100;
    power += late;
    m.late_factor = late + 1;
  }

  f64 angle = spin_row[2] - t * spin_row[3];
  if (l.chip_mode) angle += m.pitch ? PitchFudge : ChipFudge;
  angle *= MOU_PI / 180;
  f64 spin = spin_row[0];
  if (spin_row[1] != CLB_NO_VALUE) {
    // With 100 and 120 in the row, a timing of 0.5 gives 90 percent and -0.5 gives 110; a pitch
    // then adds 5.
    spin = (100 - (spin_row[1] - 100) * t) / 100 * spin_row[0];
    if (m.pitch) spin += PitchBackspin * (spin_row[1] - 100) / 100;
  }
  spin *= s->power_ratio;
  angle = angle * s->power_ratio + l.stance_tee;

  power = std::max(a * b * power, 0.05);
  const f64 duff_power = tables->single[CLB_DUFF_SHOT_POWER];
  // Only a wood is lifted to the duff power; a weak shot with another club takes the other branch.
  if (power < duff_power && MouIsWood(club)) {
    power = duff_power;
    angle += tables->single[CLB_DUFF_SHOT_LOFT] * MOU_PI / 180;
    direction +=
        (MthRandNext() >> 16) * tables->single[CLB_DUFF_SHOT_DIRECTION] * MOU_PI / 180 / 65536;
  } else {
    MouFaultsGoodShot();
  }

  PrvSetFact(MOU_FACT_POWER, MthTruncToI32(power * 100));
  PrvSetFact(MOU_FACT_DIRECTION, MthTruncToI32(direction * 180 / MOU_PI));
  PrvSetFact(MOU_FACT_CURVE, MouCurveClass(curve));
  PrvAddToCounter(1);
  MouHeaderSetF32(MOU_HDR_IMPACT_POWER, static_cast<f32>(power));
  m.power = power;

  PhyClubBallImpact(static_cast<i16>(club), power, slice, fade, direction + s->aim_bearing,
                    s->left_handed);
  angle += l.slope_along / 4 * UpSlope_Angle / 100;
  if (putter && power < 1) angle -= (1 - power) * MOU_PI / 18;
  m.launch_angle = angle;
  m.spin = spin;
  // Has to follow PhyClubBallImpact, which writes velocity and spin anew.
  PhyAdjustLaunch(spin / 100, angle);
  // Same scale as n in MouFollowThroughEffects, 200 delay units to a step, so that the steps up to
  // the impact are not applied: a delay of 1000 starts at 5.
  m.steps = s->delay[1] * 20 / 4000;
}

void MouImpactEffects(f64 power, f64 timing) {
  const MOU_LIE& l = *MouGetLie();
  const MOU_SWING* s = MouGetSwing();
  const u16 club = l.club;
  const bool wood = MouIsWood(club);
  const f32 depth = static_cast<f32>(timing * 5 / 3);
  if (club == CLB_PUTT) {
    MouPlayEffect(power > 0.5 ? SFX_PUTT_FIRM : SFX_PUTT_SOFT,
                  static_cast<u8>(MthTruncToI32(power * 50 + 64)));
    return;
  }
  const u8 volume = static_cast<u8>(MthTruncToI32(power * 100 + 2));
  const u16 ground = l.lie_ground;
  const u32 light = wood ? (power > 0.7 ? SFX_STRIKE_LIGHT_WOOD_HARD : SFX_STRIKE_LIGHT_WOOD)
                         : SFX_STRIKE_LIGHT_IRON;
  const u32 sand = timing < -0.35 ? SFX_STRIKE_SAND_LOW : SFX_STRIKE_SAND;
  // Light rough and the grounds without a case of their own keep this sound.
  u32 sound = light;
  switch (ground) {
    case GND_TEE:
    case GND_FAIRWAY:
      PrvLaunchDivot(depth, ground, 0, club, static_cast<f32>(power), PhyGetLaunchHeading(),
                     s->ball);
      sound = !wood               ? SFX_STRIKE_TURF_IRON
              : ground == GND_TEE ? SFX_STRIKE_TEE_WOOD
                                  : SFX_STRIKE_FAIRWAY_WOOD;
      break;
    case GND_LIGHT_ROUGH: PrvLaunchSplash(3, 100, s->ball); break;
    case GND_MEDIUM_ROUGH:
    case GND_HEAVY_ROUGH:
      PrvLaunchSplash(3, 100, s->ball);
      sound = !wood         ? SFX_STRIKE_ROUGH_IRON
              : power > 0.7 ? SFX_STRIKE_ROUGH_WOOD_HARD
                            : SFX_STRIKE_ROUGH_WOOD;
      break;
    case GND_GOOD_SAND:
    case GND_MEDIUM_SAND:
    case GND_PLUGGED_SAND:
      PrvLaunchSplash(2, std::max(PrvDivotSize(club, depth, ground), 15), s->ball);
      sound = sand;
      break;
    case GND_WASTE: sound = sand; break;
    case GND_PATH: sound = SFX_STRIKE_PATH; break;
    default: break;
  }
  MouPlayEffect(sound, volume);
}

void MouFollowThroughEffects() {
  const MOU_SWING* s = MouGetSwing();
  const MOU_LIE& l = *MouGetLie();
  MOU_LAUNCH& m = mou_launch;
  if (!s->struck || !s->launched || l.club == CLB_PUTT) return;
  f64 fa = 1.0, fb = 0.0;
  const i32 n = s->delay[1] * 20 / 4000;
  if (n > 20 * m.late_edge) {
    f64 t = 1 + (s->delay[1] / 4000.0 - m.late_edge) * l.gl * glFactor / 100;
    if (t < m.late_factor) {
      // The ball already carries late_factor, so only the ratio is applied: going from 0.9 to 0.81
      // scales the launch by 0.9. One call takes it down to 70 percent at the lowest, and later
      // samples go on from there.
      f64 r = t / m.late_factor;
      if (r < limit_gl_fx / 100) {
        r = limit_gl_fx / 100;
        t = m.late_factor * limit_gl_fx / 100;
      }
      // Keeps late_factor above 0, since the next call divides by it.
      t = std::max(t, 0.01);
      PhyScaleLaunch(r);
      m.late_factor = t;
    }
  }
  // With steps at 5 and n at 8 the back spin takes spin_step three times and the angle three
  // turn_steps; m.steps remembers them, so none is applied twice. Once the ball has landed the
  // loop does not run, and the adjustment below gets the neutral 1 and 0.
  while (PhyGetBallState()->landing_count == 0 && m.steps < n) {
    fa *= l.spin_step;
    fb += l.turn_step;
    ++m.steps;
  }
  PhyAdjustLaunch(fa, fb * MOU_PI / 180);
}

void MouSetEffectPlayer(i32 (*play)(u32 sfx, i32 pan, i32 volume, i32 handle)) { mou_play = play; }

void MouLaunchResetModule() { mou_launch = MOU_LAUNCH{}; }
