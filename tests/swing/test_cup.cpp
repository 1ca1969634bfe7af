// The cup: a slow roll at the pin drops, a fast fall rebounds off the floor, fast balls
// off-centre lip out, balls never within 2 m are never taken, and the frames of a normal and of
// the level green give back what they were given.
#include <cmath>

#include "flight_fixture.h"
#include "swing/cup.h"

namespace flight_test {
namespace {

class CupTest : public FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    const i32 pin[3] = {0, 0, 0};
    CrsSetPinPosition(pin);
  }
  // Rolls the ball from (x, z) metres with the velocity until it ends or leaves the circle.
  static BALL_STATE& Roll(f64 x, f64 z, f64 vx, f64 vz) {
    BALL_STATE& b = Place(x, 0, z, vx, 0, vz);
    b.motion = BALL_CONTACT;
    return b;
  }
};

TEST_F(CupTest, ASlowBallRollingAtThePinDropsToTheFloor) {
  const struct { f64 z, vz; } cases[] = {{0.3, -1.5}, {0.5, -2.1}, {0.3, -3.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    BALL_STATE& b = Roll(0, c.z, 0, c.vz);
    bool in_cup = false;
    for (u32 i = 0; i < 400 && b.motion < BALL_AT_REST; ++i) {
      Step();
      in_cup = in_cup || (b.motion & BALL_IN_CUP);
    }
    EXPECT_TRUE(in_cup);
    EXPECT_EQ(b.motion, BALL_HOLED);
    EXPECT_EQ(b.pending_kind, 27);
    EXPECT_EQ(b.pending_value, 127);
    EXPECT_EQ(b.position[0], 0);
    EXPECT_EQ(b.position[2], 0);
    EXPECT_EQ(b.position[1], -9830);  // 0.15 m below the pin
    EXPECT_EQ(b.position[3], -9830);
  }
}

TEST_F(CupTest, AFallOntoTheFloorFasterThanTwoMetresASecondRebounds) {
  const struct {
    f64 vy;
    bool holed;
  } cases[] = {{-3.0, false}, {-2.5, false}, {-1.9, true}, {-0.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vy);
    BALL_STATE& b = Place(0, -0.16, 0, 0, c.vy, 0);
    b.motion = BALL_IN_CUP;
    i32 out[4];
    EXPECT_EQ(PhyCupStep(b.position, out, 0.00001), 1);
    EXPECT_EQ(b.motion == BALL_HOLED, c.holed);
    if (!c.holed) {
      EXPECT_NEAR(b.velocity[1], c.vy * -0.1, 1e-3);
    }
  }
}

TEST_F(CupTest, FastBallsOffCentreLipOutWithTheFlagWhenTheyTurnMoreThanThirtyDegrees) {
  u32 lipped = 0;
  for (f64 offset : {0.02, 0.03, 0.04, 0.05}) {
    for (f64 speed : {1.5, 2.5, 4.0}) {
      SCOPED_TRACE(testing::Message() << offset << " " << speed);
      BALL_STATE& b = Roll(offset, 0.5, 0, -speed);
      bool was_in = false;
      for (u32 i = 0; i < 200 && b.motion < BALL_AT_REST; ++i) {
        Step();
        if (b.motion & BALL_IN_CUP) was_in = true;
        if (was_in && !(b.motion & BALL_IN_CUP)) break;  // left the circle
      }
      if (b.motion == BALL_HOLED || !was_in) continue;
      const f64 turn = std::abs(std::atan2(b.velocity[0], b.velocity[2]) - b.cup_heading);
      EXPECT_EQ(b.lip, turn > 0.5235987833333333 ? 1 : 0);
      lipped += b.lip;
    }
  }
  EXPECT_GT(lipped, 0u);
}

TEST_F(CupTest, ABallNeverWithinTwoMetresIsNeverTaken) {
  for (f64 offset : {2.0, 2.5, -3.0}) {
    BALL_STATE& b = Roll(offset, 5, 0, -4);
    for (u32 i = 0; i < 200 && b.motion < BALL_AT_REST; ++i) {
      i32 out[4] = {1, 2, 3, 4};
      EXPECT_EQ(PhyCupStep(b.position, out, 0.025), 0);
      EXPECT_EQ(out[0], 1);  // untouched
      Step();
      EXPECT_EQ(b.motion & BALL_IN_CUP, 0);
    }
  }
}

TEST_F(CupTest, NormalFramesTurnTheNormalUpAndBackAgain) {
  const f64 normals[][3] = {{0, 1, 0}, {0.3, 1, -0.2}, {-0.7, 0.2, 0.5}, {1, 0, 0}};
  const f64 vectors[][3] = {{1, 2, 3}, {-0.5, 0, 4}};
  for (const auto& n : normals) {
    f64 up[3] = {n[0], n[1], n[2]};
    PhyToNormalFrame(up, n);
    const f64 length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    EXPECT_NEAR(up[0], 0, 1e-6);
    EXPECT_NEAR(up[1], length, 1e-6);
    EXPECT_NEAR(up[2], 0, 1e-6);
    for (const auto& v : vectors) {
      f64 w[3] = {v[0], v[1], v[2]};
      PhyToNormalFrame(w, n);
      PhyFromNormalFrame(w, n);
      for (u16 i = 0; i < 3; ++i) EXPECT_NEAR(w[i], v[i], 1e-6);
    }
  }
}

TEST_F(CupTest, OnASlopingGreenTheLevelFrameGivesBackTheSameHeight) {
  LoadGround([](i32 x, i32 z) { return x / 20 - z / 50; });  // 5 cm and 2 cm a metre
  for (f64 x : {0.01, -0.03}) {
    BALL_STATE& b = Place(x, 0, 0.02, 0, 0, 0);
    b.position[1] = b.position[3];  // on the sloping green
    b.motion = BALL_IN_CUP | BALL_CONTACT;
    i32 out[4];
    ASSERT_EQ(PhyCupStep(b.position, out, 0), 1);  // not moved: no time passes
    EXPECT_NEAR(out[1], b.position[1], 1);
    EXPECT_NEAR(b.velocity[1], 0, 1e-12);
  }
}

}  // namespace
}  // namespace flight_test
