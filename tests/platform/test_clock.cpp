// The platform's millisecond clock: real, stepped and auto-advancing modes, waits, wrapping,
// and the run-wide setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"

namespace {
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("VERDANT_CLOCK");
    PltClockReset();
  }
  void TearDown() override {
    unsetenv("VERDANT_CLOCK");
    PltClockReset();
  }
};

TEST_F(ClockTest, RealClockIsMonotonicAndWaitsReachTheirTarget) {
  EXPECT_FALSE(PltClockIsVirtual());
  u32 start = PltClockMs();
  PltClockWaitUntil(start + 20);
  u32 after = PltClockMs();
  EXPECT_GE(after - start, 20u);
  EXPECT_LT(after - start, 1000u);
  PltClockAdvance(100000);  // no effect on the real clock
  EXPECT_LT(PltClockMs() - start, 1000u);
  PltClockWaitUntil(start);  // already past: returns at once
}

TEST_F(ClockTest, SteppedVirtualClockMovesOnlyWhenTold) {
  PltClockSetVirtual(1000, 0);
  EXPECT_TRUE(PltClockIsVirtual());
  EXPECT_EQ(PltClockMs(), 1000u);
  EXPECT_EQ(PltClockMs(), 1000u);
  PltClockAdvance(250);
  EXPECT_EQ(PltClockMs(), 1250u);
  PltClockWaitUntil(2000);
  EXPECT_EQ(PltClockMs(), 2000u);
  PltClockWaitUntil(1500);  // behind the clock: it stays
  EXPECT_EQ(PltClockMs(), 2000u);
}

TEST_F(ClockTest, AutoAdvancingClockLetsBusyWaitsFinish) {
  PltClockSetVirtual(0, 5);
  EXPECT_EQ(PltClockMs(), 0u);
  EXPECT_EQ(PltClockMs(), 5u);
  int reads = 0;
  while (PltClockMs() < 100) ++reads;
  EXPECT_EQ(reads, 18);  // 10 .. 95
  // A step every 4 reads: the same wait takes four times the reads, and a new virtual clock
  // steps on every read again.
  PltClockSetVirtual(0, 5);
  PltClockSetReadsPerStep(4);
  reads = 0;
  while (PltClockMs() < 100) ++reads;
  EXPECT_EQ(reads, 80);
  PltClockSetVirtual(0, 5);
  PltClockMs();
  EXPECT_EQ(PltClockMs(), 5u);
}

TEST_F(ClockTest, VirtualClockWrapsAt2To32) {
  PltClockSetVirtual(0xFFFFFFFEu, 1);
  EXPECT_EQ(PltClockMs(), 0xFFFFFFFEu);
  EXPECT_EQ(PltClockMs(), 0xFFFFFFFFu);
  EXPECT_EQ(PltClockMs(), 0u);
  PltClockSetVirtual(0xFFFFFFF0u, 0);
  PltClockWaitUntil(0x10);  // ahead across the wrap
  EXPECT_EQ(PltClockMs(), 0x10u);
}

TEST_F(ClockTest, EnvironmentSelectsTheModeForTheRun) {
  const struct {
    const char* setting;
    bool is_virtual;
    u32 second_read;
  } cases[] = {
      {"real", false, 0},     {"virtual", true, 1},   {"virtual:7", true, 7},
      {"virtual:0", true, 0}, {"virtual:x", true, 1}, {"something", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    setenv("VERDANT_CLOCK", c.setting, 1);
    PltClockReset();
    EXPECT_EQ(PltClockIsVirtual(), c.is_virtual);
    if (!c.is_virtual) continue;
    EXPECT_EQ(PltClockMs(), 0u);
    EXPECT_EQ(PltClockMs(), c.second_read);
  }
}
TEST_F(ClockTest, TheWallClockIsTheSystemsSecondsUntilFixedAndBackAfterAReset) {
  const u32 before = static_cast<u32>(std::time(nullptr));
  const u32 real = PltWallClock();
  EXPECT_GE(real, before);
  EXPECT_LE(real, static_cast<u32>(std::time(nullptr)));
  EXPECT_GT(real, 1700000000u);  // after November 2023: seconds since 1970, not a tick count
  const u32 fixed = 851212800u;  // 22 December 1996, 00:00 UTC
  PltClockSetWallClock(&fixed);
  EXPECT_EQ(PltWallClock(), fixed);
  PltClockSetVirtual(0, 1000);  // the millisecond clock does not move it
  PltClockAdvance(5000);
  EXPECT_EQ(PltWallClock(), fixed);
  PltClockSetWallClock(nullptr);
  EXPECT_GE(PltWallClock(), before);
  PltClockSetWallClock(&fixed);
  PltClockReset();
  EXPECT_GE(PltWallClock(), before);
}
// A stored time in local time: a fixed zone moves the hour, and with it the day, the month and
// the year across their ends; the weekday and the day of the year follow.
TEST_F(ClockTest, AStoredTimeIsBrokenDownInTheFixedZone) {
  const struct {
    u32 seconds;
    i32 east;
    PLT_LOCAL_TIME expected;  // second, minute, hour, day, month, weekday, day of year, year
  } cases[] = {
      {851212800u, 0, {0, 0, 0, 22, 11, 0, 356, 1996}},       // a Sunday of a leap year
      {851212800u, -3600, {0, 0, 23, 21, 11, 6, 355, 1996}},  // the Saturday before
      {946684799u, 3600, {59, 59, 0, 1, 0, 6, 0, 2000}},      // into the new year
      {946684799u, 0, {59, 59, 23, 31, 11, 5, 364, 1999}},
      {951782400u, 5 * 3600 + 1800, {0, 30, 5, 29, 1, 2, 59, 2000}},  // 29 February
      {0u, -60, {0, 59, 23, 31, 11, 3, 364, 1969}},
      {4294967295u, 0, {15, 28, 6, 7, 1, 0, 37, 2106}},  // the last second a u32 holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " at " + std::to_string(c.east));
    PltClockSetZone(&c.east);
    PLT_LOCAL_TIME t{};
    PltLocalTimeOf(c.seconds, &t);
    const PLT_LOCAL_TIME& e = c.expected;
    EXPECT_EQ(t.second, e.second);
    EXPECT_EQ(t.minute, e.minute);
    EXPECT_EQ(t.hour, e.hour);
    EXPECT_EQ(t.day_of_month, e.day_of_month);
    EXPECT_EQ(t.month, e.month);
    EXPECT_EQ(t.weekday, e.weekday);
    EXPECT_EQ(t.day_of_year, e.day_of_year);
    EXPECT_EQ(t.year, e.year);
  }
}

// Without a fixed zone the host's is used, as the C library's TZ gives it; a reset forgets a
// fixed zone.
TEST_F(ClockTest, WithoutAFixedZoneAStoredTimeFollowsTheHostsZone) {
  const char* old = std::getenv("TZ");
  const std::string kept = old ? old : "";
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC
  tzset();
  PLT_LOCAL_TIME host{};
  PltLocalTimeOf(851212800u, &host);
  const i32 west = -7200;
  PltClockSetZone(&west);
  PLT_LOCAL_TIME fixed{};
  PltLocalTimeOf(851212800u, &fixed);
  PltClockReset();
  PLT_LOCAL_TIME after_reset{};
  PltLocalTimeOf(851212800u, &after_reset);
  if (old) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(host.hour, 3);
  EXPECT_EQ(host.day_of_month, 22);
  EXPECT_EQ(fixed.hour, 22);
  EXPECT_EQ(fixed.day_of_month, 21);
  EXPECT_EQ(after_reset.hour, 3);
}
}  // namespace
