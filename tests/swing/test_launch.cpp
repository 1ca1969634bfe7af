// Impact and launch: the timing rules, pitches and duffs, the overswing curves, the clamps and
// the facts of the launch; the follow-through's hold on the ball; the strike's sound, divot and
// splash by ground; and lies off the tables launching with the rows of their ground.
#include <cmath>
#include <vector>

#include "audio/effects.h"
#include "core/maths.h"
#include "course/areas.h"
#include "course/provider.h"
#include "course/scene/divot.h"
#include "shot_fakes.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/launch.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "tools/kit/formats/groundfx.h"

namespace {
const f64 PI = 3.1415927;

struct Played {
  u32 sfx;
  i32 volume;
};
std::vector<Played> played;

class LaunchTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    effects_ = DemoGroundEffects();
    // Spin that changes with the timing on the fairway and in heavy rough, and heavy rough's
    // launch turning down through the follow-through.
    effects_.grounds[GND_FAIRWAY].spin.cells[CLB_ALL][1] = "120";
    effects_.grounds[GND_HEAVY_ROUGH].spin.cells[CLB_ALL][1] = "50";
    effects_.grounds[GND_HEAVY_ROUGH].spin.cells[CLB_ALL][3] = "20";
    WriteGroundEffects(&effects_);
    ClbLoadGroundEffects();
    shot_ = &InstallShotFakes();
    played.clear();
    MouSetEffectPlayer([](u32 sfx, i32, i32 volume, i32) {
      played.push_back({sfx, volume});
      return i32{1};
    });
    MOU_SWING* s = MouGetSwing();
    s->power_ratio = 1;
    s->overswing_gain = std::log(2.0);
  }

  // The lie of the player's club and ball, then the launch.
  static void Launch(f64 power, f64 slice, f64 fade, f64 direction, f64 timing) {
    MouLieAndSlope(0);
    MouImpactLaunch(power, slice, fade, direction, timing);
  }
  static const MOU_LAUNCH& L() { return *MouGetLaunch(); }
  static const BALL_STATE& Ball() { return *PhyGetBallState(); }
  static f64 Elevation() {
    const f64* v = Ball().velocity;
    return std::atan2(v[1], std::hypot(v[0], v[2]));
  }
  static f64 Heading() { return std::atan2(Ball().velocity[0], -Ball().velocity[2]); }
  static f64 BackSpin() {
    const f64 h = Heading();
    return std::cos(h) * Ball().spin[0] + std::sin(h) * Ball().spin[2];
  }

  DEMO_GROUND_EFFECTS effects_;
  SHOT_FAKES* shot_ = nullptr;
};

TEST_F(LaunchTest, TheTimingRulesActOnlyOutsideTheEdges) {
  // Fairway: tc 0.25, edges 0.24 and 0.26; the 7 iron's power 71/72 at full swing.
  const f64 full = 71.0 / 72;
  struct Case {
    f64 timing, power, late_factor;
  } cases[] = {
      {0.25, full, 1},
      {0.24, full, 1},
      {0.26, full, 1},
      {0.30, full + 0.04 * -0.3, 1 + 0.04 * -0.3},  // late: gl of the beginner
      {0.00, full - 0.24 * 0.6 * 1.3, 1},           // early: the factor 60 % at dryness 0
  };
  for (const Case& c : cases) {
    Launch(1.0, 0, 0, 0, c.timing);
    EXPECT_NEAR(L().power, c.power, 1e-9) << c.timing;
    EXPECT_NEAR(L().late_factor, c.late_factor, 1e-9) << c.timing;
    EXPECT_FLOAT_EQ(MouHeaderGetF32(MOU_HDR_IMPACT_POWER), static_cast<f32>(c.power));
    EXPECT_NEAR(L().timing_error, 0.25 - c.timing, 1e-12);
  }
  EXPECT_DOUBLE_EQ(L().early_edge, 0.24);
  EXPECT_DOUBLE_EQ(L().late_edge, 0.26);
}

TEST_F(LaunchTest, AChipReleasedBeforeTheBallIsAPitch) {
  struct Case {
    u16 stance;
    f64 timing;
    u16 pitch;
    f64 angle, spin;
  } cases[] = {
      // Spin change 120: (100 - 20 T) percent, a pitch 5 more; the angle 5 up or 15 down.
      {MOU_STANCE_CHIP, -0.2, 1, 5, 104 + 5},
      {MOU_STANCE_CHIP, 0.1, 0, -15, 98},
      {0, -0.2, 0, 0, 104},
  };
  shot_->club = CLB_9I;
  for (const Case& c : cases) {
    shot_->stance = c.stance;
    Launch(1.0, 0, 0, 0, c.timing);
    EXPECT_EQ(L().pitch, c.pitch) << c.timing;
    EXPECT_NEAR(L().launch_angle, c.angle * PI / 180, 1e-9) << c.timing;
    EXPECT_NEAR(L().spin, c.spin, 1e-9) << c.timing;
    EXPECT_EQ(ShotFact(54), c.stance ? 1 : 0);
  }
}

TEST_F(LaunchTest, AWeakWoodIsADuffInADirectionOfTheSharedGenerator) {
  shot_->club = CLB_3W;
  auto duff = [](u32 seed) {
    MthRandSeed(seed);
    Launch(0.1, 0, 0, 0, 0.25);
    return Heading();
  };
  const f64 first = duff(1234);
  EXPECT_DOUBLE_EQ(L().power, 0.2);
  EXPECT_NEAR(L().launch_angle, 12 * PI / 180, 1e-9);
  const i32 degrees = ShotFact(20);
  EXPECT_GE(degrees, 0);
  EXPECT_LT(degrees, 10);
  MthRandSeed(1234);
  EXPECT_NEAR(first, (MthRandNext() >> 16) * 10 * PI / 180 / 65536, 0.02);
  EXPECT_DOUBLE_EQ(duff(1234), first);
  EXPECT_NE(duff(99), first);
  // An iron of the same power is no duff, and keeps at least 0.05.
  shot_->club = CLB_5I;
  MthRandSeed(1234);
  Launch(0.1, 0, 0, 0, 0.25);
  EXPECT_NEAR(L().power, 0.1 * 71 / 72, 1e-12);
  const u32 next = MthRandNext();
  MthRandSeed(1234);
  EXPECT_EQ(next, MthRandNext());
  Launch(0.01, 0, 0, 0, 0.25);
  EXPECT_DOUBLE_EQ(L().power, 0.05);
}

TEST_F(LaunchTest, OverswingFollowsTheCurveOfTheSkill) {
  struct Case {
    u16 skill;
    i16 x, y;
  } points[] = {
      {0, 12500, 11700}, {1, 12500, 12200}, {2, 12500, 12800}, {2, 11000, 11400},
      {2, 11500, 11950}, {0, 10000, 10000}, {1, 5000, 5000},   {0, 11250, 10850},
  };
  for (const Case& c : points) {
    u16 count;
    const i16(*curve)[2] = MouOverswingCurve(c.skill, &count);
    EXPECT_EQ(MouInterpolatePairs(curve, count, c.x), c.y) << c.skill << " " << c.x;
  }
  // At the launch, scaled by the club weight but for the putter.
  struct Launched {
    u16 skill;
    u8 club;
    f64 power;
  } launches[] = {
      {0, CLB_1W, 1.17 * 71 / 72},    {1, CLB_1W, 1.22 * 71 / 72},
      {2, CLB_1W, 1.28 * 71 / 72},    {0, CLB_SW, (1 + 0.17 * (1 - 0.67 * 0.21 / 0.31)) * 71 / 72},
      {2, CLB_PUTT, 1.25 * 100 / 72},
  };
  for (const Launched& c : launches) {
    MouGetSwing()->skill = c.skill;
    shot_->club = c.club;
    Launch(1.25, 0, 0, 0, 0.25);
    EXPECT_NEAR(L().power, c.power, 1e-9) << c.skill << " " << int(c.club);
  }
}

TEST_F(LaunchTest, CurvesAreClampedAndTheirLossesApply) {
  // Beyond 1.2 a slice launches as 1.2; a curve above 1 loses all but the least power.
  Launch(1.0, 1.2, 0, 0, 0.25);
  const f64 heading = Heading();
  EXPECT_DOUBLE_EQ(L().power, 0.05);
  Launch(1.0, 3.0, 0, 0, 0.25);
  EXPECT_DOUBLE_EQ(Heading(), heading);
  // A slice of 0.9 loses 20 % and curves the power by the column of 90.
  Launch(1.0, 0.9, 0, 0, 0.25);
  EXPECT_NEAR(L().power, 0.8 * 71 / 72 * (0.9 / 0.5235987833 * -10 + 100) / 100, 1e-9);
  // The classes of the curve for the commentary, and the facts of every launch.
  const f64 curves[] = {-0.6, -0.3, -0.15, -0.07, 0, 0.05, 0.07, 0.15, 0.3, 0.6};
  const i32 classes[] = {-4, -3, -2, -1, 0, 0, 1, 2, 3, 4};
  for (int i = 0; i < 10; ++i) {
    Launch(1.0, 0, curves[i], 0.1, 0.21);
    EXPECT_EQ(ShotFact(22), classes[i]) << curves[i];
    EXPECT_EQ(ShotFact(23), 1);  // 0.21 x 5
    EXPECT_EQ(ShotFact(20), 5);  // 0.1 rad
    EXPECT_EQ(ShotFact(24), MthTruncToI32(L().power * 100));
  }
  EXPECT_EQ(shot_->counted, 10u + 3);
}

TEST_F(LaunchTest, HoldingOnInLateLossGroundSlowsTheBallStepByStep) {
  shot_->lie = LIE_IN_PLAY | GND_HEAVY_ROUGH << 8 | 7;
  MOU_SWING* s = MouGetSwing();
  s->delay[1] = 0;
  Launch(1.0, 0, 0, 0, 0.2);  // at the timing point: no late loss yet
  s->struck = s->launched = 1;
  ASSERT_DOUBLE_EQ(L().late_factor, 1);
  // Heavy rough: late edge 0.21, gl -0.5; the spin grows by 0.5^(-1/20) and the launch
  // turns down a degree a step, one step per 200 units of the club's way.
  const f64 speed = Ball().speed, elevation = Elevation(), back = BackSpin();
  s->delay[1] = 4000;  // far past the ball: 0.605 of the launch would remain
  MouFollowThroughEffects();
  EXPECT_NEAR(Ball().speed / speed, 0.7, 1e-9);  // never more than 30 % at once
  EXPECT_NEAR(L().late_factor, 0.7, 1e-9);
  EXPECT_NEAR(Elevation(), elevation - 20 * PI / 180, 1e-9);
  EXPECT_NEAR(BackSpin() / back, 0.7 * 2.0, 1e-9);
  MouFollowThroughEffects();
  EXPECT_NEAR(Ball().speed / speed, 0.605, 1e-9);
  EXPECT_NEAR(L().late_factor, 0.605, 1e-9);
  MouFollowThroughEffects();
  EXPECT_NEAR(Ball().speed / speed, 0.605, 1e-9);
  EXPECT_NEAR(Elevation(), elevation - 20 * PI / 180, 1e-9);

  // Once the ball has touched anything the spin steps stop.
  Launch(1.0, 0, 0, 0, 0.2);
  PhyGetBallState()->landing_count = 1;
  const f64 kept = Elevation();
  s->delay[1] = 800;
  MouFollowThroughEffects();
  EXPECT_DOUBLE_EQ(Elevation(), kept);

  // The putter, an unstruck ball and a ball not launched are left alone.
  for (int k = 0; k < 3; ++k) {
    shot_->club = k == 0 ? CLB_PUTT : CLB_7I;
    PhyGetBallState()->landing_count = 0;
    s->delay[1] = 0;
    Launch(1.0, 0, 0, 0, 0.2);
    s->struck = k != 1;
    s->launched = k != 2;
    const BALL_STATE before = Ball();
    s->delay[1] = 4000;
    MouFollowThroughEffects();
    EXPECT_EQ(Ball().speed, before.speed) << k;
    EXPECT_EQ(Ball().velocity[1], before.velocity[1]) << k;
  }
}

TEST_F(LaunchTest, LiesOffTheTablesLaunchWithTheRowsOfTheirGround) {
  struct Case {
    u16 lie, same_as;
  } cases[] = {
      {17 << 8 | 7, GND_HEAVY_ROUGH << 8 | 7},
      {19 << 8 | 8, GND_GOOD_SAND << 8 | 8},
      {22 << 8 | 0, GND_FAIRWAY << 8 | 4},
      {13 << 8 | 16, GND_FAIRWAY << 8 | 4},
  };
  for (const Case& c : cases) {
    shot_->lie = static_cast<u16>(LIE_IN_PLAY | c.same_as);
    Launch(1.0, 0.1, 0, 0, 0.3);
    const BALL_STATE expected = Ball();
    const f64 power = L().power;
    shot_->lie = static_cast<u16>(LIE_IN_PLAY | c.lie);
    Launch(1.0, 0.1, 0, 0, 0.3);
    EXPECT_EQ(L().power, power) << std::hex << c.lie;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Ball().velocity[i], expected.velocity[i]) << c.lie;
  }
  // Heavy rough's own power for the 7 iron, 75 %, its face closed by 8 degrees (a curve of
  // 8 / 30 of the full effect of the column of 90).
  shot_->lie = LIE_IN_PLAY | 17 << 8 | 7;
  Launch(1.0, 0, 0, 0, 0.2);
  EXPECT_NEAR(L().curve, -8 * PI / 180, 1e-9);
  EXPECT_NEAR(L().power, 0.75 * (1 - 8.0 / 30 * 0.1) * 71 / 72, 1e-6);
}

TEST_F(LaunchTest, TheStrikeSoundsDivotsAndSplashesByGround) {
  const DIV_LAUNCHES* div = DivGetLaunches();
  struct Case {
    u16 ground;
    u8 club;
    f64 power, timing;
    u32 sfx;
    i32 volume;
    u32 divots, splashes;
    i32 kind, strength;
  } cases[] = {
      {GND_TEE, CLB_1W, 0.8, 0, SFX_STRIKE_TEE_WOOD, 82, 1, 0, 0, 0},
      {GND_TEE, CLB_7I, 0.8, 0, SFX_STRIKE_TURF_IRON, 82, 1, 0, 0, 0},
      {GND_FAIRWAY, CLB_3W, 0.5, 0, SFX_STRIKE_FAIRWAY_WOOD, 52, 1, 0, 0, 0},
      {GND_FAIRWAY, CLB_PW, 0.5, 0, SFX_STRIKE_TURF_IRON, 52, 1, 0, 0, 0},
      {GND_LIGHT_ROUGH, CLB_1W, 0.8, 0, SFX_STRIKE_LIGHT_WOOD_HARD, 82, 0, 1, 3, 100},
      {GND_LIGHT_ROUGH, CLB_7I, 0.8, 0, SFX_STRIKE_LIGHT_IRON, 82, 0, 1, 3, 100},
      {GND_MEDIUM_ROUGH, CLB_5W, 0.8, 0, SFX_STRIKE_ROUGH_WOOD_HARD, 82, 0, 1, 3, 100},
      {GND_HEAVY_ROUGH, CLB_5W, 0.6, 0, SFX_STRIKE_ROUGH_WOOD, 62, 0, 1, 3, 100},
      {GND_HEAVY_ROUGH, CLB_SW, 0.6, 0, SFX_STRIKE_ROUGH_IRON, 62, 0, 1, 3, 100},
      // The 7 iron's divot size 64 x 0.5 / 0.75 ... at least 15.
      {GND_GOOD_SAND, CLB_7I, 0.6, -0.5, SFX_STRIKE_SAND_LOW, 62, 0, 1, 2, 53},
      {GND_MEDIUM_SAND, CLB_7I, 0.6, 0, SFX_STRIKE_SAND, 62, 0, 1, 2, 15},
      {GND_PLUGGED_SAND, CLB_SW, 0.6, -0.3, SFX_STRIKE_SAND, 62, 0, 1, 2, 50},
      {GND_WASTE, CLB_7I, 0.6, -0.4, SFX_STRIKE_SAND_LOW, 62, 0, 0, 0, 0},
      {GND_PATH, CLB_1W, 0.6, 0, SFX_STRIKE_PATH, 62, 0, 0, 0, 0},
      {GND_EXTRA1, CLB_1W, 0.6, 0, SFX_STRIKE_LIGHT_WOOD, 62, 0, 0, 0, 0},
      {GND_EXTRA2, CLB_7I, 0.6, 0, SFX_STRIKE_LIGHT_IRON, 62, 0, 0, 0, 0},
      // A blocked swing in heavy rough keeps its own code for the sound.
      {17, CLB_7I, 0.6, 0, SFX_STRIKE_LIGHT_IRON, 62, 0, 0, 0, 0},
      {GND_FAIRWAY, CLB_PUTT, 0.6, 0, SFX_PUTT_FIRM, 94, 0, 0, 0, 0},
      {GND_FAIRWAY, CLB_PUTT, 0.4, 0, SFX_PUTT_SOFT, 84, 0, 0, 0, 0},
  };
  const i32 ball[3] = {3 * 65536, 0, -5 * 65536};
  for (int i = 0; i < 3; ++i) MouGetSwing()->ball[i] = ball[i];
  for (const Case& c : cases) {
    DivResetModule();
    played.clear();
    shot_->club = c.club;
    shot_->lie = static_cast<u16>(LIE_IN_PLAY | c.ground << 8 | 7);
    Launch(c.power, 0, 0, 0.2, c.timing);
    MouImpactEffects(c.power, c.timing);
    ASSERT_EQ(played.size(), 1u) << c.ground;
    EXPECT_EQ(played[0].sfx, c.sfx) << c.ground << " " << int(c.club);
    EXPECT_EQ(played[0].volume, c.volume) << c.ground << " " << int(c.club);
    EXPECT_EQ(div->divots, c.divots) << c.ground;
    EXPECT_EQ(div->splashes, c.splashes) << c.ground;
    if (c.splashes) {
      EXPECT_EQ(div->kind, c.kind) << c.ground;
      EXPECT_EQ(div->strength, c.strength) << c.ground;
    }
    if (c.divots) {
      EXPECT_FLOAT_EQ(div->depth, static_cast<f32>(c.timing * 5 / 3));
      EXPECT_EQ(div->full, c.ground);
      EXPECT_EQ(div->club, c.club);
      EXPECT_FLOAT_EQ(div->power, static_cast<f32>(c.power));
      EXPECT_EQ(div->direction, PhyGetLaunchHeading());
    }
    if (c.divots || c.splashes) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(div->position[i], ball[i]);
    }
  }
  // Without the scene the strike still sounds, but no divot or splash is launched.
  PrvSetSceneProvider(nullptr);
  DivResetModule();
  for (const u16 ground : {GND_FAIRWAY, GND_GOOD_SAND, GND_HEAVY_ROUGH}) {
    played.clear();
    shot_->club = CLB_7I;
    shot_->lie = static_cast<u16>(LIE_IN_PLAY | ground << 8 | 7);
    Launch(0.6, 0, 0, 0.2, -0.3);
    MouImpactEffects(0.6, -0.3);
    EXPECT_EQ(played.size(), 1u) << ground;
  }
  EXPECT_EQ(div->divots + div->splashes, 0u);
}
}  // namespace
