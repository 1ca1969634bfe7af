// The shot harness's checks: full swings against the bands the flight model can meet, putts,
// rough and sand, the holed putt, water and out of bounds, the way a curved swing turns, the
// same shot replayed bit for bit, and drives into a tree and a shot into the flagstick. The full
// table of clubs and hands, with its printed comparison to real golf and the golden summary, runs
// as a CTest entry of its own.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "course/areas.h"
#include "course/materials.h"
#include "course/scene/flag.h"
#include "shot_harness.h"
#include "swing/flight.h"
#include "swing/mouse.h"

namespace swing_test {
namespace {
const f64 kYards = 1.0936133;
const u16 kFairway = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY;
const u16 kGreenLie = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_GREEN;
const u16 kHeavyRoughLie = LIE_IN_PLAY | GND_HEAVY_ROUGH << 8 | 7;
const u16 kSandLie = LIE_IN_PLAY | GND_GOOD_SAND << 8 | 8;
const i32 kTee[3] = {0, 0, 0};
// The built-in full distances of the clubs, metres.
const f64 kClubDistance[19] = {241.30, 229.13, 221.15, 202.25, 195.73, 169.05, 152.10,
                               219.38, 207.51, 194.55, 181.20, 167.79, 151.13, 134.72,
                               118.81, 103.29, 85.76,  56.28,  26.13};
const char* const kClubNames[19] = {"1W", "2W", "3W", "4W", "5W", "6W", "7W", "1I", "2I", "3I",
                                    "4I", "5I", "6I", "7I", "8I", "9I", "PW", "SW", "PT"};

u16 Ground(u16 lie) { return lie >> 8 & 0x7F; }

// The bands of a full swing from the fairway, every club but the putter.
void ExpectFullSwingBands(u8 club, const SHOT_RESULT& r) {
  SCOPED_TRACE(kClubNames[club]);
  EXPECT_EQ(r.motion, BALL_AT_REST);
  EXPECT_LT(r.samples, 600);
  if (club == CLB_1W) {
    EXPECT_GE(r.carry, 183);
    EXPECT_LE(r.carry, 256);
    EXPECT_GE(r.apex, 15);
    EXPECT_LE(r.apex, 33);
  }
  if (club == CLB_7I) {
    EXPECT_GE(r.carry, 100);
    EXPECT_LE(r.carry, 165);
  }
  if (club == CLB_PW) {
    EXPECT_GE(r.carry, 65);
    EXPECT_LE(r.carry, 110);
  }
  EXPECT_GE(r.apex, 14);
  EXPECT_LE(r.apex, 34);
  const f64 built_in = kClubDistance[club];
  EXPECT_GE(r.rest, built_in * 0.95);
  EXPECT_LE(r.rest, built_in * (club == CLB_SW ? 1.20 : 1.05));
  EXPECT_GE(r.carry / r.rest, 0.80);
  EXPECT_LE(r.carry / r.rest, 0.93);
  EXPECT_GE(r.landing_time, 3.5);
  EXPECT_LE(r.landing_time, 7.0);
  EXPECT_GE(r.descent, 28);
  EXPECT_LE(r.descent, 58);
  EXPECT_LE(std::abs(r.landing_side), 0.3);
  EXPECT_LE(std::abs(r.rest_side), 1.5);
  EXPECT_EQ(r.carry_fact, static_cast<i32>(r.carry * 65536 * kYards / 65536));
}

class ShotHarness : public ShotHarnessTest {};

TEST_F(ShotHarness, TheFieldIsInsideTheOutOfBoundsBoxButNotInItsStrip) {
  const u8* list = static_cast<const u8*>(nullptr);
  void* data = nullptr;
  ASSERT_EQ(MemGetPointerFromID(TerAreaList(), &data), 0);
  list = static_cast<const u8*>(data);
  const i16 out = 4;  // the fifth area
  const struct {
    f64 x, z;
    i16 in_area;
    u16 ground;
  } cases[] = {
      {0, 0, 2, GND_FAIRWAY},        {0, -260, 2, GND_FAIRWAY},    {300, -100, 2, 18},
      {-150, -50, 2, GND_GOOD_SAND}, {0, -310, 1, GND_FLIGHT_END}, {0, -500, 1, GND_FLIGHT_END},
      {460, 0, 1, GND_FLIGHT_END},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
    const i32 x = static_cast<i32>(c.x * kMetre), z = static_cast<i32>(c.z * kMetre);
    EXPECT_EQ(TerPointInArea(x, z, list, out), c.in_area);
    const i32 point[3] = {x, 0, z};
    EXPECT_EQ(Ground(TerLieAt(point, 0)), c.ground);
  }
}

TEST_F(ShotHarness, FullSwingsMeetTheBands) {
  for (u8 club : {CLB_1W, CLB_7I, CLB_PW, CLB_SW})
    ExpectFullSwingBands(club, Play(club, kFairway, kTee, {}));
}

TEST_F(ShotHarness, ALeftHandedSwingLandsAsTheMirrorOfTheRightHanded) {
  const SHOT_RESULT right = Play(CLB_1W, kFairway, kTee, {});
  const SHOT_RESULT left = Play(CLB_1W, kFairway, kTee, {}, 1);
  ExpectFullSwingBands(CLB_1W, left);
  EXPECT_NEAR(left.landing_side, -right.landing_side, 0.01);
  EXPECT_NEAR(left.carry, right.carry, 0.01);
}

TEST_F(ShotHarness, TheSameShotFromTheSameSeedsFliesTheSameTrajectory) {
  const SHOT_RESULT a = Play(CLB_5I, kFairway, kTee, {});
  const SHOT_RESULT b = Play(CLB_5I, kFairway, kTee, {});
  EXPECT_EQ(a.track, b.track);
  EXPECT_EQ(a.events, b.events);
  EXPECT_GT(a.events.size(), 0u);
}

TEST_F(ShotHarness, AFullPuttRollsOnTheGreenWithoutBouncing) {
  const i32 start[3] = {150 * kMetre, 0, -5 * kMetre};
  const SHOT_RESULT r = Play(CLB_PUTT, kGreenLie, start, {});
  EXPECT_EQ(r.motion, BALL_AT_REST);
  EXPECT_NEAR(r.rest, 26.13, 26.13 * 0.15);
  EXPECT_LE(r.highest_above_start, 0.01);  // heights above the green
  EXPECT_EQ(r.rest_lie & 0xFF, MAT_GREEN);
}

TEST_F(ShotHarness, AHalfPuttRestsBetweenFourAndThirteenMetres) {
  const i32 start[3] = {150 * kMetre, 0, -5 * kMetre};
  SCRIPTED_SWING half;
  half.target = 50;
  const SHOT_RESULT r = Play(CLB_PUTT, kGreenLie, start, half);
  EXPECT_GE(r.rest, 4);
  EXPECT_LE(r.rest, 13);
}

TEST_F(ShotHarness, RoughAndSandShortenTheSevenIron) {
  const f64 fairway = Play(CLB_7I, kFairway, kTee, {}).rest;
  const i32 rough[3] = {-300 * kMetre, 0, -50 * kMetre};
  const i32 sand[3] = {-150 * kMetre, 0, -50 * kMetre};
  const f64 from_rough = Play(CLB_7I, kHeavyRoughLie, rough, {}).rest;
  const f64 from_sand = Play(CLB_7I, kSandLie, sand, {}).rest;
  EXPECT_GE(from_rough, 0.55 * fairway);
  EXPECT_LE(from_rough, 0.90 * fairway);
  EXPECT_GE(from_sand, 0.45 * fairway);
  EXPECT_LE(from_sand, 0.85 * fairway);
}

TEST_F(ShotHarness, APuttAtTheCupAtAPaceThatReachesItDrops) {
  const i32 start[3] = {150 * kMetre, 0, -5 * kMetre};
  SCRIPTED_SWING half;
  half.target = 50;
  const SHOT_RESULT free_roll = Play(CLB_PUTT, kGreenLie, start, half);
  // The pin on the line, a little short of where the putt would have stopped.
  const i32 pin[3] = {start[0], 0, start[2] - static_cast<i32>((free_roll.rest - 0.4) * kMetre)};
  const SHOT_RESULT r = Play(CLB_PUTT, kGreenLie, start, half, 0, pin);
  EXPECT_EQ(r.motion, BALL_HOLED);
  EXPECT_EQ(Ground(r.rest_lie), 13);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back(), (std::pair<u16, u8>{27, 127}));
  i32 rest[3];
  PhyGetRestPosition(rest);
  EXPECT_NEAR(rest[0], pin[0], 8);  // the last sample, rounded down to a multiple of 8
  EXPECT_NEAR(rest[2], pin[2], 8);
  EXPECT_NEAR(r.track[r.track.size() - 2] / 65536.0, -0.15, 0.001);
}

TEST_F(ShotHarness, AShotLandingInWaterStopsThereWithASplash) {
  const i32 start[3] = {300 * kMetre, 0, 0};
  const SHOT_RESULT r = Play(CLB_7I, kFairway, start, {});
  EXPECT_EQ(r.motion, BALL_AT_REST);
  EXPECT_EQ(r.landings, 1);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().first, 33);
  EXPECT_EQ(Ground(r.rest_lie), 18);
  EXPECT_EQ(r.rest_lie & LIE_IN_PLAY, 0);
}

TEST_F(ShotHarness, ShotsRestingInTheStripOrBeyondTheBoxAreOut) {
  for (f64 z : {-70.0, -250.0}) {
    SCOPED_TRACE(z);
    const i32 start[3] = {0, 0, static_cast<i32>(z * kMetre)};
    const SHOT_RESULT r = Play(CLB_1W, kFairway, start, {});
    EXPECT_EQ(r.motion, BALL_OUT);
    EXPECT_EQ(Ground(r.rest_lie), GND_FLIGHT_END);
    EXPECT_EQ(r.rest_lie & LIE_IN_PLAY, 0);
  }
}

// A side motion through the downswing curves the shot: with the right hand, a swing the
// model calls a slice (positive) ends right of the line of play as seen from behind the
// ball (+x), a hook left; the left-handed player's mirror of each swing ends on the other side
// by the same distance.
TEST_F(ShotHarness, ASliceEndsRightAndAHookLeftForTheRightHand) {
  const struct {
    i16 side;
    f64 sign;  // of the right-handed rest's side
  } cases[] = {{40, 1}, {20, 1}, {-20, -1}, {-40, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    SCRIPTED_SWING swing;
    swing.side = c.side;
    const SHOT_RESULT right = Play(CLB_1W, kFairway, kTee, swing, 0);
    EXPECT_GT(MouHeaderGetF32(MOU_HDR_SLICE) * c.sign, 0);
    const SHOT_RESULT left = Play(CLB_1W, kFairway, kTee, swing, 1);
    EXPECT_GT(right.rest_side * c.sign, 3.0);
    EXPECT_GT(right.landing_side * c.sign, 3.0);
    EXPECT_NEAR(left.landing_side, -right.landing_side, 0.5);
    EXPECT_NEAR(left.rest_side, -right.rest_side, 1.5);
  }
  EXPECT_LE(std::abs(Play(CLB_1W, kFairway, kTee, {}).rest_side), 1.0);
}

// The full table: every club and hand, the putts by meter reading, printed beside the real
// golf figures and compared with the golden summary (VERDANT_UPDATE_GOLDEN=1 writes it).
class ShotHarnessFull : public ShotHarnessTest {};

TEST_F(ShotHarnessFull, EveryClubAndHandMeetsTheBands) {
  std::ostringstream summary;
  char line[256];
  std::printf("%-4s %-5s %14s %14s %12s %6s %6s %8s  %s\n", "club", "hand", "carry m (yd)",
              "rest m (yd)", "apex m (yd)", "time s", "angle", "samples", "real golf");
  for (u8 club = 0; club < CLB_PUTT; ++club) {
    SHOT_RESULT hands[2];
    for (u16 left : {0, 1}) {
      const SHOT_RESULT r = hands[left] = Play(club, kFairway, kTee, {}, left);
      ExpectFullSwingBands(club, r);
      std::string real;
      if (club == CLB_1W) {
        const bool carry = r.carry * kYards >= 200 && r.carry * kYards <= 280;
        const bool apex = r.apex * kYards >= 25 && r.apex * kYards <= 36;
        real = std::string("carry 200-280 yd ") + (carry ? "[in]" : "[out]") + ", apex 25-36 yd " +
               (apex ? "[in]" : "[out]");
      } else if (club == CLB_7I) {
        const bool carry = r.carry * kYards >= 150 && r.carry * kYards <= 180;
        real = std::string("carry 150-180 yd ") + (carry ? "[in]" : "[out]");
      }
      std::printf("%-4s %-5s %6.1f (%5.1f) %6.1f (%5.1f) %5.1f (%4.1f) %6.2f %6.1f %8u  %s\n",
                  kClubNames[club], left ? "left" : "right", r.carry, r.carry * kYards, r.rest,
                  r.rest * kYards, r.apex, r.apex * kYards, r.landing_time, r.descent, r.samples,
                  real.c_str());
      std::snprintf(line, sizeof line,
                    "%s %s carry %.3f rest %.3f apex %.3f time %.3f angle %.2f "
                    "side %.3f %.3f samples %u\n",
                    kClubNames[club], left ? "L" : "R", r.carry, r.rest, r.apex, r.landing_time,
                    r.descent, r.landing_side, r.rest_side, r.samples);
      summary << line;
    }
    EXPECT_NEAR(hands[1].landing_side, -hands[0].landing_side, 0.01) << kClubNames[club];
  }
  // Putts at the meter readings k / 25 rest at strictly increasing distances.
  const i32 start[3] = {150 * kMetre, 0, -5 * kMetre};
  f64 previous = -1;
  for (i32 k = 3; k <= 25; ++k) {  // below 3 / 25 the club's way back starts no swing
    SCRIPTED_SWING swing;
    swing.target = k * 4;
    const SHOT_RESULT r = Play(CLB_PUTT, kGreenLie, start, swing);
    EXPECT_GT(r.rest, previous) << k;
    EXPECT_LE(r.highest_above_start, 0.01) << k;
    previous = r.rest;
    std::snprintf(line, sizeof line, "PT %2d/25 rest %.3f samples %u\n", k, r.rest, r.samples);
    summary << line;
  }
  EXPECT_NEAR(previous, 26.13, 26.13 * 0.15);

  ExpectGolden("swing/golden/shot_harness.txt", summary.str());
}

}  // namespace
}  // namespace swing_test

namespace swing_test {
namespace {
TEST_F(ShotHarness, TheResponseTablesBlendTheMaterialsFileForTheDryness) {
  const i32 start[3] = {0, 0, 0};
  const i32 pin[3] = {0, 0, -100 * kMetre};
  CrsSetPinPosition(pin);
  PhySetBallStart(start);
  const struct {
    u16 dryness;
    u16 material;
    u16 restitution, sliding, rolling;
    f64 hardness;
  } cases[] = {
      {66, MAT_FAIRWAY, 299, 501, 250, 0.762},  // 0.32 x 0.66 + 0.26 x 0.34, ...
      {100, MAT_GREEN, 270, 450, 220, 1.0},
      {0, 8, 50, 1000, 1200, 0.3},
      {33, 15, 0, 999, 999, 0.531},  // 1000 x 0.33 + 1000 x 0.67, truncated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dryness);
    SetHarnessDryness(c.dryness);
    PhyPreShotFacts(320);
    const PHY_RESPONSE_TABLES* t = PhyResponseTables();
    EXPECT_EQ(t->restitution[c.material], c.restitution);
    EXPECT_EQ(t->sliding[c.material], c.sliding);
    EXPECT_EQ(t->rolling[c.material], c.rolling);
    EXPECT_NEAR(PhyGetBallState()->plug_hardness, c.hardness, 1e-9);
  }
}
}  // namespace
}  // namespace swing_test
namespace swing_test {
namespace {
bool HasEvent(const SHOT_RESULT& r, std::initializer_list<u16> kinds) {
  for (const auto& e : r.events)
    for (u16 k : kinds)
      if (e.first == k) return true;
  return false;
}

// A drive into a tree standing on the line of play, the tree written into the test hole by the
// data kit: into the trunk it comes back short of the tree, into the crown it drops near it.
TEST_F(ShotHarness, ADriveIntoATreeStopsShortOrDropsNearIt) {
  const struct {
    const char* where;
    f64 distance, height;  // metres along the line of play, the tree's height
    bool trunk;            // the ball meets the trunk (it flies below the crown there)
  } cases[] = {
      {"trunk at 8 m", 8, 14, true},
      {"trunk at 20 m", 20, 14, true},
      {"crown at 55 m", 55, 14, false},
      {"crown at 90 m", 90, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    char text[160];
    std::snprintf(text, sizeof text, "names tree pine bush\ntree 0 0 %g 10 %g 7 0 0 0 0 tree\n",
                  -c.distance, c.height);
    PlaceObjects(text);
    const SHOT_RESULT r = Play(CLB_1W, kFairway, kTee, {});
    EXPECT_EQ(r.motion, BALL_AT_REST);
    i32 rest[3];
    PhyGetRestPosition(rest);
    const f64 along = -rest[2] / static_cast<f64>(kMetre);
    if (c.trunk) {
      EXPECT_TRUE(HasEvent(r, {35}));
      EXPECT_LT(along, c.distance);
    } else {
      EXPECT_TRUE(HasEvent(r, {31, 32}));
      EXPECT_GT(along, c.distance - 10);
      EXPECT_LT(along, c.distance + 15);
    }
    EXPECT_LT(std::abs(r.rest_side), 5.0);
  }
}

// A 7 iron whose descent meets the flagstick 1.2 m short of its landing: the pole's metal sends
// it back; with the flag not shown the pole is gone and the shot lands past the pin.
TEST_F(ShotHarness, AShotIntoTheFlagstickReboundsOffMetal) {
  const i32 pin[3] = {0, 0, -118 * kMetre};
  for (u16 shown : {1, 0}) {
    SCOPED_TRACE(shown);
    FlgSetShown(shown);
    const SHOT_RESULT r = Play(CLB_7I, kFairway, kTee, {}, 0, pin);
    EXPECT_EQ(r.motion, BALL_AT_REST);
    EXPECT_EQ(HasEvent(r, {28}), shown == 1);
    if (shown) {
      EXPECT_LT(r.rest, 118 - 10);
    } else {
      EXPECT_GT(r.carry, 118);
    }
  }
}
}  // namespace
}  // namespace swing_test
