// The flight step and the bounce: restitution and the stopping rule of a dropped ball, the
// launch plane without spin, the rest of a step after a landing, sand plugging, water, the
// run-away clamp and the segment's meeting with the ground.
#include <algorithm>
#include <cmath>

#include "flight_fixture.h"

namespace flight_test {
namespace {

i16 deepest = 0;

TEST_F(FlightTest, ABounceKeepsTheNormalSpeedTimesTheRestitution) {
  const struct {
    u8 material;
    u16 restitution;
    f64 v[3];
    u16 object;
  } cases[] = {
      {MAT_FAIRWAY, 320, {0, -10, 0}, 0}, {MAT_GREEN, 270, {3, -6, -20}, 0},
      {kSand, 80, {0, -2.5, 1}, 0},       {14, 500, {-4, -12, 8}, 1},
      {kPath, 550, {1, -0.5, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.material));
    PhyResponseTables()->restitution[c.material] = c.restitution;
    BALL_STATE& b = Place(0, 0, 0, 0, 0, 0);
    f64 v[3] = {c.v[0], c.v[1], c.v[2]}, w[3] = {0, 0, 0};
    PhyBounce(v, w, c.material, c.object, 0.025);
    EXPECT_NEAR(v[1], -c.v[1] * c.restitution / 1000.0, 1e-12);
    EXPECT_EQ(b.bounce_result, BALL_BOUNCED | (c.object ? BALL_ON_OBJECT : 0));
    // The tangential speed never grows and keeps its direction (no spin to turn it).
    const f64 before = std::hypot(c.v[0], c.v[2]), after = std::hypot(v[0], v[2]);
    EXPECT_LE(after, before + 1e-12);
    if (after > 1e-9) {
      EXPECT_NEAR(v[0] * c.v[2] - v[2] * c.v[0], 0, 1e-9);
    }
    const i32 strength = std::min(static_cast<i32>(std::abs(c.v[1] - v[1]) * 10), 127);
    EXPECT_EQ(b.pending_value, strength);
    const u8 kind = c.material == kPath ? 29
                    : strength > 100    ? 9
                    : strength > 60     ? 10
                    : strength > 9      ? 11
                                        : PHY_NO_EVENT;
    EXPECT_EQ(b.pending_kind, kind);
  }
}

TEST_F(FlightTest, ADroppedBallBouncesLowerEachTimeAndRestsAfterTwelveSlowSteps) {
  BALL_STATE& b = Place(10, 3, 10, 0, 0, 0);
  std::vector<f64> peaks;
  f64 high = 3, previous_y = 3;
  bool rising = false;
  u16 slow_before_rest = 0;
  for (u32 i = 0; i < 1000 && b.motion < BALL_AT_REST; ++i) {
    slow_before_rest = b.slow_steps;
    Step();
    const f64 y = b.position[1] / 65536.0;
    if (y > previous_y) rising = true;
    if (rising && y < previous_y) {
      peaks.push_back(high);
      rising = false;
    }
    high = y;
    previous_y = y;
  }
  EXPECT_EQ(b.motion, BALL_AT_REST);
  EXPECT_EQ(slow_before_rest, 11);  // the 12th slow step in a row rests the ball
  ASSERT_GE(peaks.size(), 2u);
  // The first rebound reaches e^2 of the drop at most, and no less than the rebound speed
  // less one step's gravity (the landing step's gravity is its whole length) gives; each later
  // one less than the one before.
  const f64 vn = std::sqrt(2 * 9.80665 * 3), g_step = 9.80665 * 0.025;
  EXPECT_LE(peaks[0] / 3, 0.32 * 0.32);
  EXPECT_GE(peaks[0], (0.32 * vn - g_step) * (0.32 * vn - g_step) / (2 * 9.80665) * 0.97);
  for (size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
}

TEST_F(FlightTest, WithoutSpinOrWindTheBallStaysInItsLaunchPlane) {
  const struct { f64 vx, vz; } cases[] = {{3, -30}, {-12, -12}, {20, 5}};
  for (const auto& c : cases) {
    BALL_STATE& b = Place(0, 0.5, 0, c.vx, 25, c.vz);
    while (b.landing_count == 0 && b.motion < BALL_AT_REST) Step();
    // The landing point on the line of the launch (to the truncations of the steps).
    const f64 x = b.landing[0] / 65536.0, z = b.landing[2] / 65536.0;
    EXPECT_NEAR((x * c.vz - z * c.vx) / std::hypot(c.vx, c.vz), 0, 0.01);
    EXPECT_GT(std::hypot(x, z), 20);
  }
}

TEST_F(FlightTest, ALandingAtTheStartOfAStepRunsItAgainOnceAndTheDepthStaysBelowTen) {
  PHY_IMPACT_HOOKS hooks{};
  hooks.ball_flight_event = [](u16, u16) { deepest = std::max(deepest, PhyGetBallState()->depth); };
  PhySetImpactHooks(&hooks);
  deepest = 0;
  // No rebound: the rest of the step rolls, and the roll's lie look-up tells its depth.
  PhyResponseTables()->restitution[MAT_FAIRWAY] = 0;
  BALL_STATE& b = Place(0, 0, 0, 4, -10, 0);  // on the ground, falling
  Step();
  EXPECT_EQ(b.landing_count, 1);
  EXPECT_NEAR(b.landing[0], 0, 32);  // the landing at t = 0, where the step began
  EXPECT_EQ(deepest, 1);             // the whole step again at depth one
  EXPECT_EQ(b.depth, 0);
  EXPECT_GT(b.position[0], b.landing[0] + M / 100);  // and the rest of it rolled
  while (b.motion < BALL_AT_REST) Step();
  EXPECT_LT(deepest, 10);
  EXPECT_EQ(b.depth, 0);
}

TEST_F(FlightTest, ASteepLandingInSandAboveThreeMetresASecondPlugs) {
  const struct {
    f64 vy, vz;
    u16 result;
  } cases[] = {
      {-10, 0, BALL_AT_REST | BALL_PLUGGED},      // straight down, fast
      {-5, 0, BALL_AT_REST | BALL_HALF_PLUGGED},  // straight down, slower
      {-10, 30, BALL_BOUNCED},                    // shallow
      {-2.9, 0, BALL_BOUNCED},                    // too slow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vy << " " << c.vz);
    BALL_STATE& b = Place(0, 0, 0, 0, 0, 0);
    f64 v[3] = {0, c.vy, c.vz}, w[3] = {0, 0, 0};
    PhyBounce(v, w, kSand, 0, 0.025);
    EXPECT_EQ(b.bounce_result, c.result);
    // The same landing on an object of sand's number never plugs.
    f64 v2[3] = {0, c.vy, c.vz}, w2[3] = {0, 0, 0};
    PhyBounceOffObject(v2, w2, kSand);
    EXPECT_EQ(b.bounce_result & BALL_AT_REST, 0);
  }
  // A flight into the bunker: at rest at once, plugged.
  BALL_STATE& b = Place(-75, 0.2, -75, 0, -12, 0);
  for (u32 i = 0; i < 10 && b.motion < BALL_AT_REST; ++i) Step();
  EXPECT_EQ(b.motion, BALL_AT_REST | BALL_PLUGGED);
}

TEST_F(FlightTest, WaterStopsTheBallWithASplashByItsSpeed) {
  const struct {
    f64 y, vx, vy;
    u8 kind;
  } cases[] = {
      {0.2, 0, -8, 33},   // landing fast
      {0.05, 0, -2, 34},  // landing at 3 m/s or less
  };
  for (const auto& c : cases) {
    BALL_STATE& b = Place(75, c.y, -75, c.vx, c.vy, 0);
    i32 before[4];
    for (u32 i = 0; i < 10 && b.motion < BALL_AT_REST; ++i) {
      std::memcpy(before, b.position, sizeof before);
      Step();
    }
    EXPECT_EQ(b.motion, BALL_AT_REST);
    EXPECT_EQ(b.pending_kind, c.kind);
    EXPECT_EQ(b.pending_value, std::clamp(static_cast<i32>(b.speed * 10), 20, 127));
    EXPECT_EQ(std::memcmp(before, b.position, sizeof before), 0);  // where the step began
  }
  // Rolling in at any speed: 34.
  BALL_STATE& b = Place(45, 0, -75, 8, 0, 0);
  b.motion = BALL_CONTACT;
  for (u32 i = 0; i < 200 && b.motion < BALL_AT_REST; ++i) Step();
  EXPECT_EQ(b.motion, BALL_AT_REST);
  EXPECT_EQ(b.pending_kind, 34);
  EXPECT_GE(b.position[0], 49 * M);
}

TEST_F(FlightTest, RunAwayNumbersStopTheBallDead) {
  const struct {
    u16 index;  // 0-2 velocity, 3-5 spin, 6 speed, 7 spin rate
    f64 value;
    bool clamped;
  } cases[] = {{0, 999.0, true},   {1, 998.99, false}, {2, 1500, true},  {3, 9999, true},
               {5, 9998.9, false}, {6, 999, true},     {7, 10000, true}, {1, -5000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    BALL_STATE& b = Place(0, 1, 0, 1, 2, 3);
    f64* fields[8] = {&b.velocity[0], &b.velocity[1], &b.velocity[2], &b.spin[0],
                      &b.spin[1],     &b.spin[2],     &b.speed,       &b.spin_rate};
    *fields[c.index] = c.value;
    PhyClampRunaway();
    EXPECT_EQ(b.velocity[0] == 0 && b.speed == 0 && b.spin_rate == 0 && b.spin[2] == 0, c.clamped);
  }
}

TEST_F(FlightTest, TheSegmentMeetsTheGroundWhereItCrossesIt) {
  const struct {
    i32 start[4], end[4];
    f64 fraction;
    i32 hit_y;
  } cases[] = {
      {{0, M, 0, 0}, {0, -M, 0, 0}, 0.5, 0},                          // straight down
      {{0, 3 * M, 0, 0}, {4 * M, -M, 8 * M, 0}, 0.75, 0},             // slanting
      {{0, -M, 0, 0}, {M, -2 * M, 0, 0}, 0.0, 0},                     // starting below
      {{0, M, 0, 0}, {600 * M, -M, 0, TER_OUTSIDE_HEIGHT}, 1.0, -M},  // the end off the map
  };
  for (const auto& c : cases) {
    i32 hit[4];
    EXPECT_NEAR(PhySegmentGroundHit(c.start, hit, c.end), c.fraction, 1e-3);
    EXPECT_EQ(hit[1], c.hit_y);
    if (c.end[3] == TER_OUTSIDE_HEIGHT) {
      EXPECT_EQ(std::memcmp(hit, c.end, sizeof hit), 0);
    }
  }
}

}  // namespace
}  // namespace flight_test
