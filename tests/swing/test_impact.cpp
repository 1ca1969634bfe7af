// The club-ball impact: the launch of square hits of each end of the bag, the mirror of the
// left-handed flag, the clamp of the face, the two adjustments and the per-shot resets.
#include <cmath>
#include <vector>

#include "course/areas.h"
#include "course/ground.h"
#include "gfx/screen.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/shot.h"

namespace {
// Checks how a club strike sets the ball in motion. PhyClubBallImpact() writes speed, velocity and
// spin into the one ball state that PhyGetBallState() returns, and PhyAdjustLaunch() and
// PhyScaleLaunch() then change that launch in place. The fixture places the ball and turns the raw
// vectors into elevation, heading and back spin, which the tests compare. As each call overwrites
// the shared state, values needed later are copied first. The last test fills the state with
// leftovers and checks that an impact clears them and calls the hooks.
const f64 PI = 3.1415927;

class ImpactTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    // Three different values, so that a mixed-up axis would show when the impact copies the start
    // elsewhere.
    const i32 start[3] = {65536, 0, -131072};
    for (int i = 0; i < 3; ++i) PhyGetBallState()->start[i] = start[i];
  }
  // A reference to the live state: it shows the newest launch, so earlier results have to be
  // copied.
  static const BALL_STATE& Ball() { return *PhyGetBallState(); }
  static f64 Elevation() {
    const f64* v = Ball().velocity;
    // In degrees, from the upward component 1 against the horizontal length of components 0 and 2.
    return std::atan2(v[1], std::hypot(v[0], v[2])) * 180 / PI;
  }
  // In radians, unlike Elevation(). Zero points along negative component 2, and positive headings
  // turn towards positive component 0.
  static f64 Heading() { return std::atan2(Ball().velocity[0], -Ball().velocity[2]); }
  // Turns radians per second into turns per minute: about 349.7 rad/s is 3339 rpm.
  static f64 Rpm() { return Ball().spin_rate * 60 / (2 * PI); }
  static f64 Length(const f64 v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
  // The spin about the horizontal axis across the flight line.
  static f64 BackSpin() {
    const f64 h = Heading();
    // Projects the spin on the axis (cos h, 0, sin h), which is at right angles to the flight line
    // (sin h, 0, -cos h). At heading 0 this is just spin[0].
    return std::cos(h) * Ball().spin[0] + std::sin(h) * Ball().spin[2];
  }
};

TEST_F(ImpactTest, SquareHitsLaunchAsTheClubsShould) {
  struct Case {
    u8 club;
    f64 power, speed, elevation, rpm;
  } cases[] = {
      {CLB_1W, 71.0 / 72, 66.16, 8.42, 3339},
      {CLB_7I, 71.0 / 72, 44.08, 27.34, 7437},
      {CLB_SW, 71.0 / 72, 27.54, 40.11, 7925},
      {CLB_PUTT, 100.0 / 72, 18.69, 7.65, 858},
  };
  for (const Case& c : cases) {
    PhyClubBallImpact(c.club, c.power, 0, 0, 0, 1);
    EXPECT_NEAR(Ball().speed, c.speed, c.speed * 0.001) << int(c.club);
    // The speed is stored beside the velocity, and the two must agree.
    EXPECT_NEAR(Length(Ball().velocity), Ball().speed, 1e-9) << int(c.club);
    EXPECT_NEAR(Elevation(), c.elevation, c.elevation * 0.001) << int(c.club);
    EXPECT_NEAR(Rpm(), c.rpm, c.rpm * 0.001) << int(c.club);
    EXPECT_NEAR(Heading(), 0, 1e-4) << int(c.club);
    EXPECT_FLOAT_EQ(PhyGetLaunchHeading(), static_cast<f32>(Heading())) << int(c.club);
  }
  // Every club's square hit spins backward, the face leaning back by its loft.
  for (u8 club = 0; club < TOTAL_CLUBS; ++club) {
    PhyClubBallImpact(club, 1.0, 0, 0, 0, 1);
    EXPECT_GT(Ball().spin_rate, 0) << int(club);
    // More than 90 % of the spin must lie about the cross axis; the sign does not count here.
    EXPECT_GT(std::abs(BackSpin()), 0.9 * Ball().spin_rate) << int(club);
  }
}

TEST_F(ImpactTest, TheLeftHandedFlagMirrorsTheLaunchAboutTheDirection) {
  // Not zero, so that mirroring about the direction differs from mirroring about heading 0.
  const f64 direction = 0.3;
  PhyClubBallImpact(CLB_7I, 0.9, 0.2, -0.1, direction, 1);
  const BALL_STATE kept = Ball();
  const f64 heading = Heading(), back = BackSpin();
  PhyClubBallImpact(CLB_7I, 0.9, 0.2, -0.1, direction, 0);
  // Exact but for the program's value of pi in the turn.
  EXPECT_NEAR(Heading() - direction, -(heading - direction), 1e-6);
  // Without a real deviation from the direction the mirror check above would pass for any flag.
  EXPECT_GT(std::abs(heading - direction), 0.05);
  EXPECT_DOUBLE_EQ(Ball().speed, kept.speed);
  EXPECT_DOUBLE_EQ(Ball().spin_rate, kept.spin_rate);
  EXPECT_NEAR(BackSpin(), back, 1e-9);
  EXPECT_NEAR(Ball().spin[1], -kept.spin[1], 1e-9);
  // Likewise, a side spin of zero would equal its own negative.
  EXPECT_GT(std::abs(kept.spin[1]), 1);
  EXPECT_NEAR(Ball().velocity[1], kept.velocity[1], 1e-9);
}

TEST_F(ImpactTest, AFaceTurnedTooFarIsClampedBeforeTheSpin) {
  // A face turn of 1.8 rad points the face beyond 85.7 degrees; the clamped face launches
  // the ball slowly across the line (about 30 m/s and a steeper heading if it were not).
  PhyClubBallImpact(CLB_7I, 1.0, 0, 1.8, 0, 0);
  EXPECT_NEAR(Ball().speed, 9.1988, 0.01);
  EXPECT_NEAR(Rpm(), 9938.9, 1);
  // About 37 degrees to the side, far short of the 103 degrees that the face was turned.
  EXPECT_NEAR(Heading(), 0.64701, 1e-4);
}

TEST_F(ImpactTest, TheAdjustmentsKeepWhatTheyPromise) {
  PhyClubBallImpact(CLB_5I, 0.95, 0.1, 0.05, 1.0, 1);
  const BALL_STATE launched = Ball();
  const f64 elevation = Elevation(), heading = Heading(), back = BackSpin();
  // A spin factor of 1 and an angle of 0 must give back the same launch, which tests that the
  // vectors are taken apart and rebuilt without loss.
  PhyAdjustLaunch(1, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Ball().velocity[i], launched.velocity[i], 1e-9);
    EXPECT_NEAR(Ball().spin[i], launched.spin[i], 1e-9);
  }
  EXPECT_NEAR(Ball().spin_rate, launched.spin_rate, 1e-9);

  // Adjustments build on the current launch. The step before changed nothing, so the elevation is
  // the launched one plus 5 degrees, with heading and speed kept.
  PhyAdjustLaunch(1, 5 * PI / 180);
  EXPECT_NEAR(Elevation(), elevation + 5, 1e-9);
  EXPECT_NEAR(Heading(), heading, 1e-9);
  EXPECT_NEAR(Length(Ball().velocity), launched.speed, 1e-9);
  EXPECT_DOUBLE_EQ(Ball().speed, launched.speed);

  // Only the back spin is halved; the spin rate then has to follow from the new vector.
  PhyAdjustLaunch(0.5, 0);
  EXPECT_NEAR(BackSpin(), back / 2, 1e-9);
  EXPECT_NEAR(Ball().spin[1], launched.spin[1], 1e-9);  // the side spin stays
  EXPECT_NEAR(Ball().spin_rate, Length(Ball().spin), 1e-9);

  PhyScaleLaunch(0.5);
  EXPECT_NEAR(Length(Ball().velocity), launched.speed / 2, 1e-9);
  EXPECT_NEAR(Ball().speed, launched.speed / 2, 1e-9);
  // Scaling to nothing must give plain zeros; a NaN from a division by the vanished speed would
  // fail these comparisons.
  PhyScaleLaunch(0);
  EXPECT_EQ(Ball().speed, 0);
  EXPECT_EQ(Ball().spin_rate, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Ball().velocity[i], 0);
    EXPECT_EQ(Ball().spin[i], 0);
  }
}

// Kept at file scope so that the hooks can reach them without capturing anything.
std::vector<std::pair<u16, u16>> flight_events;
std::vector<u32> clock_offsets;

TEST_F(ImpactTest, EachImpactResetsTheFlightAndTellsTheGame) {
  flight_events.clear();
  clock_offsets.clear();
  const PHY_IMPACT_HOOKS hooks{[](u16 lie, u16 event) {
                                 flight_events.push_back({lie, event});
                               },
                               [](u32 time) { clock_offsets.push_back(time); }};
  PhySetImpactHooks(&hooks);
  BALL_STATE* b = PhyGetBallState();
  // From here to the impact the state gets leftover values that differ from the expected ones, so
  // a field the impact forgets to reset is noticed.
  b->closest_pin_squared = 4;
  b->near_pin_sample = b->event_count = b->fired_event = b->sample_count = 7;
  b->played_sample = b->first_contact_sample = 7;
  PhyTrajectoryToRestore()->events[0] = {3, 27, 127};  // the last shot's first event
  b->first_landing_sample = b->motion = b->landing_count = b->slow_steps = b->lip = 7;
  b->carry = 12;
  b->position[0] = b->playback[2] = b->last_sample[1] = 99;
  PhyClubBallImpact(CLB_9I, 1.0, 0, 0, 0, 1);
  EXPECT_EQ(b->closest_pin_squared, 1.0e10);
  EXPECT_EQ(b->near_pin_sample, 0xFFFF);
  EXPECT_EQ(b->lie, LIE_IN_PLAY | GND_REGION << 8);
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(flight_events.size(), 1u);
  EXPECT_EQ(flight_events[0], std::make_pair(b->lie, u16{0}));
  // The clock hook is called exactly once, with the same time that is stored as launch_time.
  EXPECT_EQ(clock_offsets, std::vector<u32>{ScrGetLastUpdateTime()});
  EXPECT_EQ(b->launch_time, ScrGetLastUpdateTime());
  EXPECT_EQ(b->lip, 0);
  for (u16 v : {b->event_count, b->fired_event, b->sample_count, b->played_sample, b->motion,
                b->landing_count, b->slow_steps})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(PhyTrajectory()->events[0].sample, PHY_NO_SAMPLE);  // the event list empty
  // Both contact samples start at 32767, the largest signed 16-bit value, while near_pin_sample
  // above starts at 0xFFFF.
  EXPECT_EQ(b->first_contact_sample, 32767);
  EXPECT_EQ(b->first_landing_sample, 32767);
  EXPECT_EQ(b->carry, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b->position[i], b->start[i]);
    EXPECT_EQ(b->playback[i], b->start[i]);
    EXPECT_EQ(b->last_sample[i], b->start[i]);
    EXPECT_EQ(b->first_contact[i], b->start[i]);
  }
  // The ground height under the start goes into the fourth element of the position and of the last
  // sample.
  const i32 ground = TerGroundHeight(b->start);
  EXPECT_EQ(b->start_ground, ground);
  EXPECT_EQ(b->position[3], ground);
  EXPECT_EQ(b->last_sample[3], ground);
}
}  // namespace
