// The club table and the power meter's curves and easing.
#include <cmath>

#include "support.h"
#include "swing/clubs.h"
#include "swing/meter.h"

namespace {
class ClubMeterTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
  }
};

const f64 PI = 3.1415927;

TEST_F(ClubMeterTest, TheTableRunsFromTheLongClubsToThePutter) {
  // The ratios the blends between the two ends of the bag are made of.
  auto reach = [](u8 c) {
    return (PhyGetClub(c).reach - PhyGetClub(CLB_SW).reach) /
           (PhyGetClub(CLB_1W).reach - PhyGetClub(CLB_SW).reach);
  };
  auto loft = [](u8 c) {
    return (PhyGetClub(c).loft - PhyGetClub(CLB_1W).loft) /
           (PhyGetClub(CLB_SW).loft - PhyGetClub(CLB_1W).loft);
  };
  EXPECT_DOUBLE_EQ(reach(CLB_1W), 1);
  EXPECT_DOUBLE_EQ(reach(CLB_SW), 0);
  EXPECT_LT(reach(CLB_PUTT), 0);
  EXPECT_DOUBLE_EQ(loft(CLB_1W), 0);
  EXPECT_DOUBLE_EQ(loft(CLB_SW), 1);
  for (u8 c = CLB_2W; c < TOTAL_CLUBS; ++c)
    EXPECT_LE(PhyGetClub(c).head_speed, PhyGetClub(CLB_1W).head_speed) << int(c);
  EXPECT_EQ(PhyGetClub(CLB_3W).head_speed, 42.0);
  EXPECT_EQ(PhyGetClub(CLB_4W).head_speed, PhyGetClub(CLB_5W).head_speed);
  EXPECT_DOUBLE_EQ(PhyGetClub(CLB_1W).loft, 11 * PI / 180);
  EXPECT_DOUBLE_EQ(PhyGetClub(CLB_6I).plane_angle, 38.5 * PI / 180);
  // Every loft is at least the putter's 10 degrees.
  for (u8 c = 0; c < TOTAL_CLUBS; ++c) EXPECT_GE(PhyGetClub(c).loft, PhyGetClub(CLB_PUTT).loft);
  EXPECT_EQ(&PhyGetClub(200), &PhyGetClub(CLB_PUTT));
  PhyResetModule();
  EXPECT_EQ(PhyGetClub(CLB_1W).reach, 0.0);
}

TEST_F(ClubMeterTest, TheCurvesMeetAt100PercentAndApproach125) {
  EXPECT_DOUBLE_EQ(MouMeterCurveLong(1), 100);
  EXPECT_DOUBLE_EQ(MouMeterCurveLong(-0.25), -50);
  EXPECT_DOUBLE_EQ(MouMeterCurveLong(0), 0);
  EXPECT_NEAR(MouMeterCurveLong(40), 125, 1e-9);
  EXPECT_DOUBLE_EQ(MouMeterCurvePutt(-0.1), -20);
  EXPECT_NEAR(MouMeterCurvePutt(0), 0, 1e-9);
  EXPECT_NEAR(MouMeterCurvePutt(1), 100, 1e-9);
  EXPECT_NEAR(MouMeterCurvePutt(40), 125, 1e-9);
  // The putter's two pieces meet with the same slope.
  const f64 h = 1e-6;
  EXPECT_NEAR((MouMeterCurvePutt(1) - MouMeterCurvePutt(1 - h)) / h,
              (MouMeterCurvePutt(1 + h) - MouMeterCurvePutt(1)) / h, 1e-3);
  for (f64 u = 0; u < 3; u += 0.01) {
    EXPECT_LT(MouMeterCurveLong(u), 125);
    EXPECT_LT(MouMeterCurvePutt(u), 125);
  }
}

TEST_F(ClubMeterTest, EachClubReadsTheCurveOfItsReach) {
  for (f64 u : {0.1, 0.5, 0.9, 1.2}) {
    EXPECT_DOUBLE_EQ(MouMeterCurveForClub(CLB_1W, u), MouMeterCurveLong(u));
    EXPECT_DOUBLE_EQ(MouMeterCurveForClub(CLB_PUTT, u), MouMeterCurvePutt(u));
    // The 7 iron lies between, at (1.39 - 1.56) / (1.25 - 1.56) of the way to the putter's.
    const f64 k = (1.39 - 1.56) / (1.25 - 1.56), l = MouMeterCurveLong(u), p = MouMeterCurvePutt(u);
    EXPECT_NEAR(MouMeterCurveForClub(CLB_7I, u), l + (p - l) * k, 1e-9);
  }
}

TEST_F(ClubMeterTest, TheBackswingIsEasedBetweenAddressAndTheTop) {
  struct Case {
    u8 club;
    f64 u, eased;  // the depth the curve is read at
    bool keeps_ratio;
  } cases[] = {
      {CLB_5I, 0.5, 1 - std::cos(0.5 * PI / 2), false},
      {CLB_PUTT, 0.5, 1 - std::cos(1.5 * PI / 4) / 0.70710678, false},
      {CLB_1W, 0, 0, true},  // at address, and before it, nothing is eased
      {CLB_1W, -0.3, 0, true},
      {CLB_1W, 1, 1, true},  // at the top and beyond: the raw depth
      {CLB_PUTT, 1.2, 1.2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.club) << " at " << c.u);
    f64 ratio = 7;
    EXPECT_DOUBLE_EQ(MouMeterBackswingPercent(c.club, c.u, &ratio),
                     MouMeterCurveForClub(c.club, c.eased));
    EXPECT_DOUBLE_EQ(ratio, c.keeps_ratio ? 7 : c.eased / c.u);
  }
  // The meter rises with the depth and stays below 125 for every club.
  for (u8 club = 0; club < TOTAL_CLUBS; ++club) {
    f64 ratio = 0, last = -1;
    for (f64 u = 0; u <= 2; u += 0.02) {
      const f64 m = MouMeterBackswingPercent(club, u, &ratio);
      ASSERT_GT(m, last) << int(club) << " at " << u;
      ASSERT_LT(m, 125);
      last = m;
    }
  }
}
}  // namespace
