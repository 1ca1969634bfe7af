// The lie of a shot: the slopes along and across the aim on test planes, the stance and its
// effects, the default stances, and the ground whose effects a lie takes.
#include <cmath>

#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "shot_fakes.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "tools/kit/course/files.h"

namespace {
const i32 M = 65536;
const f64 PI = 3.1415927;

class LieTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    TerBuildSplineTable();
    WriteGroundEffects();
    ClbLoadGroundEffects();
    shot_ = &InstallShotFakes();
    shot_->club = CLB_1W;
  }
  // The practice hole's ground as a plane of that height.
  void LoadPlane(const DEMO_HEIGHT& height) {
    std::string land, error;
    ASSERT_TRUE(DemoEncodeLnd({{-100 * M, -80 * M, 50, 40, 18, 18}}, height, &land, &error))
        << error;
    for (const DEMO_FILE& f : DemoPracticeGroundFiles())
      WriteFile("DATA/" + f.name, f.name.find(".LND") != std::string::npos ? land : f.bytes);
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  static const MOU_LIE& Lie(f64 aim = 0) {
    MouLieAndSlope(aim);
    return *MouGetLie();
  }
  HOLE_INFO hole_{};
  SHOT_FAKES* shot_ = nullptr;
};

TEST_F(LieTest, FlatGroundHasNoSlopeAndKeepsThePower) {
  LoadPlane([](i32, i32) { return 3 * M; });
  for (f64 aim : {0.0, 1.0, -2.5}) {
    const MOU_LIE& l = Lie(aim);
    EXPECT_EQ(l.slope_along, 0);
    EXPECT_EQ(l.slope_across, 0);
    EXPECT_EQ(l.slope_power, 1);
    EXPECT_EQ(ShotFact(18), 0);
    EXPECT_EQ(ShotFact(19), 0);
  }
}

TEST_F(LieTest, ACrossSlopeOfFortyFiveDegreesTakesPowerByClub) {
  LoadPlane([](i32 x, i32) { return 3 * M + x; });  // rising 1 m a metre toward +x
  struct Case {
    u8 club;
    f64 aim, along, across, power;
  } cases[] = {
      {CLB_1W, 0, 0, -45, 0.70},  // aiming along -z: the ground rises to the right
      {CLB_PUTT, 0, 0, -45, 0.80},    {CLB_SW, PI, 0, 45, 1 - (0.2 + 0.1 * 0.10 / 0.31)},
      {CLB_1W, PI / 2, 45, 0, 1.0},  // aiming along +x: straight uphill
      {CLB_7I, -PI / 2, -45, 0, 1.0},
  };
  for (const Case& c : cases) {
    shot_->club = c.club;
    const MOU_LIE& l = Lie(c.aim);
    EXPECT_NEAR(l.slope_along * 180 / PI, c.along, 0.01) << int(c.club) << " " << c.aim;
    EXPECT_NEAR(l.slope_across * 180 / PI, c.across, 0.01) << int(c.club) << " " << c.aim;
    EXPECT_NEAR(l.slope_power, c.power, 1e-3) << int(c.club) << " " << c.aim;
    EXPECT_EQ(ShotFact(8), c.club);
    EXPECT_EQ(ShotFact(18), c.along > 0 ? 3 : c.along < 0 ? -3 : 0);
  }
  // The left/right class for the commentary turns with the player's hand.
  shot_->club = CLB_5I;
  Lie(0);
  EXPECT_EQ(ShotFact(19), -3);
  MouGetSwing()->left_handed = 1;
  Lie(0);
  EXPECT_EQ(ShotFact(19), 3);
}

TEST_F(LieTest, DefaultStancesByClubAndGround) {
  auto word = [](i32 open, i32 ball, i32 tee, u16 chip) {
    return static_cast<u16>(chip | (open & 0x3F) | (ball & 0x3F) << 6 | tee << 12);
  };
  struct Case {
    u8 club, ground;
    u16 before, after;
  } cases[] = {
      {CLB_1W, GND_TEE, 0x7FFF, word(0, 12, 3, 0)},
      {CLB_3W, GND_TEE, 0, word(0, 10, 3, 0)},
      {CLB_7I, GND_TEE, 0, word(0, 5, 3, 0)},
      {CLB_SW, GND_TEE, 0, word(0, 3, 3, 0)},
      {CLB_PUTT, GND_TEE, 0x7FFF, 0},
      {CLB_PUTT, GND_FAIRWAY, 0xFFFF, MOU_STANCE_CHIP},
      {CLB_SW, GND_GOOD_SAND, 0, word(12, -8, 0, 0)},
      {CLB_SW, GND_MEDIUM_SAND, 0, word(12, -8, 0, 0)},
      {CLB_SW, GND_PLUGGED_SAND, 0x3000, word(12, -8, 0, 0)},
      {CLB_PW, GND_GOOD_SAND, 0x0FFF, 0},
      {CLB_7I, GND_FAIRWAY, MOU_STANCE_CHIP, word(12, -8, 0, MOU_STANCE_CHIP)},
      {CLB_SW, GND_HEAVY_ROUGH, 0, 0},
  };
  for (const Case& c : cases) {
    u16 stance = c.before;
    MouDefaultStance(&stance, c.club, c.ground);
    EXPECT_EQ(stance, c.after) << int(c.club) << " on " << int(c.ground);
  }
}

TEST_F(LieTest, TheStanceActsOnTiltPowerSliceDirectionAndTee) {
  const f64 degree = PI / 180;
  // Ball at the default: no stance direction, whatever the club and ground.
  for (u16 ground : {GND_TEE, GND_FAIRWAY, GND_GOOD_SAND})
    for (u8 club = 0; club < TOTAL_CLUBS; ++club) {
      shot_->club = club;
      shot_->lie = static_cast<u16>(LIE_IN_PLAY | ground << 8);
      EXPECT_EQ(Lie().stance_direction, 0) << int(club) << " on " << ground;
    }
  // The 1 Wood on the tee, from its default (ball 12, tee 3).
  shot_->club = CLB_1W;
  shot_->lie = LIE_IN_PLAY | GND_TEE << 8;
  shot_->stance_given = true;
  struct Case {
    i32 open, ball, tee;
    f64 tilt, power, slice, direction, tee_term;
  } cases[] = {
      {0, 12, 3, 12 * 10.0 / 17, (1 - 24.0 / 1700), 0, 0, 3 * 2.0 / 5},
      {17, 12, 0, 5 + 12 * 10.0 / 17, (1 - 0.04) * (1 - 24.0 / 1700), 3, 0, 0},
      {-17, 0, 5, -5, 1 - 0.04, -3, 12 * 2.0 / 17, 2},
  };
  for (const Case& c : cases) {
    shot_->stance = static_cast<u16>((c.open & 0x3F) | (c.ball & 0x3F) << 6 | c.tee << 12);
    const MOU_LIE& l = Lie();
    EXPECT_NEAR(l.stance_tilt, c.tilt * degree, 1e-9) << c.open;
    EXPECT_NEAR(l.stance_power, c.power, 1e-9) << c.open;
    EXPECT_NEAR(l.stance_slice, c.slice * degree, 1e-9) << c.open;
    EXPECT_NEAR(l.stance_direction, c.direction * degree, 1e-9) << c.open;
    EXPECT_NEAR(l.stance_tee, c.tee_term * degree, 1e-9) << c.open;
    EXPECT_EQ(l.chip_mode, 0);
  }
  shot_->stance = MOU_STANCE_CHIP;
  EXPECT_EQ(Lie().chip_mode, 1);
}

TEST_F(LieTest, EveryLieTakesTheEffectsOfAGroundOfTheTables) {
  // Codes above the tables' take the ground of their material (the fairway when it has
  // none); the lie's own code is kept beside it.
  struct Case {
    u16 code, material, ground;
  } cases[] = {
      {GND_HEAVY_ROUGH, 1, GND_HEAVY_ROUGH},
      {GND_EXTRA2, 4, GND_EXTRA2},
      {17, 7, GND_HEAVY_ROUGH},  // blocked swing on heavy rough material
      {19, 8, GND_GOOD_SAND},    // blocked swing in a bunker
      {22, 0, GND_FAIRWAY},      // no material
      {13, 16, GND_FAIRWAY},     // an object's material
      {18, 9, GND_PATH},
      {21, 12, GND_EXTRA2},
  };
  shot_->club = CLB_1W;
  const CLB_GROUND_TABLES* t = ClbGroundTables();
  for (const Case& c : cases) {
    shot_->lie = static_cast<u16>(LIE_IN_PLAY | c.code << 8 | c.material);
    const MOU_LIE& l = Lie();
    EXPECT_EQ(l.ground, c.ground) << c.code;
    EXPECT_EQ(l.lie_ground, c.code);
    EXPECT_EQ(l.tc, t->tc[c.ground]) << c.code;
    EXPECT_EQ(l.gl, t->gl[c.ground][0]) << c.code;
    EXPECT_EQ(l.power_row[0], t->power[c.ground][CLB_1W][0]) << c.code;
    EXPECT_EQ(l.spin_row[0], t->spin[c.ground][CLB_1W][0]) << c.code;
  }
  // Heavy rough's own rows for the amateur.
  MouGetSwing()->skill = 1;
  shot_->lie = LIE_IN_PLAY | 17 << 8 | 7;
  EXPECT_EQ(Lie().power_row[0], 60);
  EXPECT_DOUBLE_EQ(MouGetLie()->gl, -0.4);
  EXPECT_DOUBLE_EQ(MouGetLie()->tc, 0.2);
}
}  // namespace
