// Fixed point, projections, patches, distances, the random generator, the guarded math
// functions, the tick clock and frame timing, lists and Huffman decoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "platform/clock.h"

namespace {
class MathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MthResetModule();
    PltClockSetVirtual(0, 0);
  }
  void TearDown() override {
    MthResetModule();
    PltClockReset();
  }
};

const f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

TEST_F(MathsTest, FixedPointConversionsAndProducts) {
  const struct {
    f32 value;
    i32 fixed;
  } to_fixed[] = {
      {1.5f, 98304},      {-1.5f, -98304},
      {0.00001f, 1},      {-0.00001f, -1},
      {0.0f, 0},          {0x1p-17f, 1},                     // half a unit rounds away
      {-0x1p-17f, -1},    {8388609.0f / 65536.0f, 8388609},  // no double rounding
      {1e10f, INT32_MAX}, {-1e10f, INT32_MIN},
      {kNaN, 0},
  };
  for (const auto& c : to_fixed) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(MthFloatToFixed(&c.value), c.fixed);
  }

  const struct {
    i32 a, b, product;
  } products[] = {
      {-1, 1, -1},  // the shift rounds toward minus infinity
      {131072, 196608, 393216},
      {-98304, 98304, -147456},
      {1, 32767, 0},
      {-65536 * 100, 65536 * 50, -65536 * 5000},
  };
  for (const auto& c : products) EXPECT_EQ(MthFixedMul(c.a, c.b), c.product) << c.a << " " << c.b;

  const struct {
    i32 value, shift, result;
  } shifts[] = {
      {-5, 1, -3},  // toward minus infinity
      {-1, 31, -1},        {-1, 40, -1},        {INT32_MAX, 40, 0},
      {-3, -2, -12},       {0x40000001, -2, 4},  // left: the low 32 bits
      {1, -31, INT32_MIN}, {7, -32, 0},         {7, 0, 7},
  };
  for (const auto& c : shifts)
    EXPECT_EQ(MthShiftRight(c.value, c.shift), c.result) << c.value << " by " << c.shift;

  i32 fixed = -98304;
  EXPECT_EQ(MthFixedToFloat(&fixed), -1.5f);
  const u8 big_endian[4] = {0x3F, 0xC0, 0x00, 0x00};
  EXPECT_EQ(MthReadBEFloat(big_endian), 1.5f);
  EXPECT_EQ(MthBEFloatToFixed(big_endian), 98304);

  EXPECT_EQ(MthTruncToI32(-2.9), -2);
  EXPECT_EQ(MthTruncToI32(2147483647.9), INT32_MAX);
  EXPECT_EQ(MthTruncToI32(-2147483648.9), INT32_MIN);
  EXPECT_EQ(MthTruncToI32(std::numeric_limits<f64>::infinity()), INT32_MAX);
}

TEST_F(MathsTest, MatrixProductShiftsEachTermOnItsOwn) {
  i32 identity[16] = {65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536, 0, 0, 0, 0, 65536};
  i32 m[16];
  for (int i = 0; i < 16; ++i) m[i] = (i - 7) * 40000 + 1;
  i32 out[16];
  MthMatrixMul4x4(out, identity, m);
  EXPECT_EQ(std::vector<i32>(out, out + 16), std::vector<i32>(m, m + 16));

  // Four products of 0.5 units each: 0 apiece, where a sum shifted once would give 2.
  i32 ones[16], halves[16];
  for (int i = 0; i < 16; ++i) ones[i] = 1, halves[i] = 32768;
  MthMatrixMul4x4(ones, ones, halves);  // the output may be an input
  EXPECT_EQ(ones[0], 0);
  EXPECT_EQ(ones[15], 0);
}

TEST_F(MathsTest, MulDiv16) {
  const struct {
    i16 a, b, c, d, result;
  } cases[] = {
      {100, 200, 7, 5, 2862},  {-7, 3, 2, 0, -10},  // truncated toward zero
      {300, 300, 1, 0, 24464},                      // 90000 kept to 16 bits
      {5, 6, 0, 9, INT16_MAX}, {-5, 6, 0, 9, INT16_MIN}, {0, 6, 0, 9, 9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MthMulDiv16(c.a, c.b, c.c, c.d), c.result) << c.a << " " << c.b << " " << c.c;
}

TEST_F(MathsTest, Rotations) {
  i32 x = 65536, y = 0;
  MthRotatePoint14(16384, 0, &x, &y);  // a quarter turn
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 65536);
  MthRotatePoint14(0, -16384, &x, &y);  // a half turn
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, -65536);
  x = -1, y = 0;
  MthRotatePoint14(0, 16383, &x, &y);  // the shift rounds down
  EXPECT_EQ(x, -1);

  f64 dx = 2.0, dy = 1.0;
  MthRotateDouble(1.0, 0.0, &dx, &dy);
  EXPECT_EQ(dx, -1.0);
  EXPECT_EQ(dy, 2.0);
  f64 px[2] = {2.0, 3.0}, py[2] = {1.0, -1.0};
  MthLoadRotation(1.0, 0.0);
  MthRotateKeep(&px[0], &py[0]);
  MthRotatePop(&px[1], &py[1]);
  EXPECT_EQ(px[0], -1.0);
  EXPECT_EQ(py[0], 2.0);
  EXPECT_EQ(px[1], 1.0);
  EXPECT_EQ(py[1], 3.0);
  f64 qx = 2.0, qy = 1.0;
  MthRotateKeep(&qx, &qy);  // dropped: no rotation left
  EXPECT_EQ(qx, 2.0);

  f64 s = 0, c = 0;
  MthSinCos(&s, &c, M_PI / 2);
  EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_NEAR(c, 0.0, 1e-15);
}

TEST_F(MathsTest, ProjectionAndItsInverse) {
  CAMERA_VIEW view{};
  view.scale_x = 320;
  view.scale_y = 240;
  const i16 centre[2] = {320, 240};
  const struct {
    i32 p[3];
    i16 x, y;
  } cases[] = {
      {{65536, -32768, -131072}, 480, 300},
      {{1, 1, -131072}, 320, 240},                          // divisions truncate toward zero
      {{65536 * 1000, 0, -65536}, -7360, 240},              // 320320 kept to 16 bits
      {{65536, 65536, 0}, MTH_OFF_SCREEN, MTH_OFF_SCREEN},  // depth 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p[0] << " " << c.p[1] << " " << c.p[2]);
    i16 out[2];
    MthProjectPoint(c.p, out, &view, centre);
    EXPECT_EQ(out[0], c.x);
    EXPECT_EQ(out[1], c.y);
    EXPECT_EQ(MthProjectY(c.p, &view, centre), c.y);
  }

  const i16 screen[2] = {480, 300};
  i32 p[3] = {0, 0, -131072};
  MthUnprojectPoint(screen, p, &view, centre);
  EXPECT_EQ(p[0], 65536);
  EXPECT_EQ(p[1], -32768);
  CAMERA_VIEW flat{};  // scales of 0, as a damaged file could hold
  MthUnprojectPoint(screen, p, &flat, centre);
  EXPECT_EQ(p[0], INT32_MAX);  // (-160) x (-131072) / 0
  EXPECT_EQ(p[1], INT32_MIN);  // 60 x (-131072) / 0
}

// Worked through the rule's steps in order, each 16.16 product truncated toward minus
// infinity. Row 0 at u = 32769: (65536u >> 16) - 32768 = 1; (1u >> 16) + 3 = 3;
// (3u >> 16) - 5 = -4; then the accumulator (-4v >> 16) = -1 carries into row 1, and so on.
TEST_F(MathsTest, BicubicPatchValueAndSlopes) {
  const i32 patch[16] = {65536, -32768, 3,      -5, -98305, 7,     -65536, 100,
                         1,     -1,     131071, -3, -7,     40000, -12345, 65536};
  const i32 u = 0x8001, v = 0x3FFD;
  EXPECT_EQ(MthBicubicValue(u, v, patch), 82933);
  // Columns in v: C = -5126, 39488, 16322; a = (3C0 u) = -7690, b = ((2C1 + a) u) = 35644.
  EXPECT_EQ(MthBicubicSlopeU(u, v, patch), 51966);
  // Rows in u: R = -4, -44957, 65533; a = (3R0 v) = -3, b = ((2R1 + a) v) = -22476.
  EXPECT_EQ(MthBicubicSlopeV(u, v, patch), 43057);

  const i32 flat[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5 * 65536};
  EXPECT_EQ(MthBicubicValue(65536, 65536, flat), 5 * 65536);
  EXPECT_EQ(MthBicubicSlopeU(65536, 65536, flat), 0);
  EXPECT_EQ(MthBicubicSlopeV(65536, 65536, flat), 0);
}

TEST_F(MathsTest, DistancesAndSmallRoutines) {
  const struct {
    i32 dx, dy, oct, approx;
  } cases[] = {
      {3, -4, 5, 5},
      {0, 0, 0, 0},
      {-10, 1, 10, 10},
      {INT32_MAX, 0, INT32_MAX, INT32_MAX},
      // The most negative value is its own absolute value: negative as a signed number,
      // the largest as an unsigned one.
      {INT32_MIN, 0, -1073741824, INT32_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    EXPECT_EQ(MthOctDistance(c.dx, c.dy), c.oct);
    EXPECT_EQ(MthApproxDistance(c.dx, c.dy), c.approx);
  }

  const i32 origin[3] = {0, 0, 0}, far[3] = {3 * 65536, -4 * 65536, 12 * 65536};
  EXPECT_EQ(MthDistance3D(origin, far), 13 * 65536);
  const i32 high[3] = {INT32_MAX, 0, 0}, low[3] = {INT32_MIN, 0, 0};
  EXPECT_EQ(MthDistance3D(high, low), 1);  // the difference wraps
  const i32 corner[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
  EXPECT_EQ(MthDistance3D(origin, corner), INT32_MAX);  // 2^31 sqrt 3 saturates

  EXPECT_EQ(MthAbs16(-32768), -32768);
  EXPECT_EQ(MthAbs16(-5), 5);
  EXPECT_EQ(MthAbs32(INT32_MIN), INT32_MIN);
  EXPECT_EQ(MthAbs32(-5), 5);
  EXPECT_EQ(MthSign(-9), -1);
  EXPECT_EQ(MthSign(0), 0);
  EXPECT_EQ(MthSign(INT32_MAX), 1);
  EXPECT_EQ(MthSquare(3), 9u);
  EXPECT_EQ(MthSquare(65536), 0u);
  EXPECT_EQ(MthSquare(0xFFFFFFFFu), 1u);
  EXPECT_EQ(MthSquareDouble(-1.5), 2.25);
  u64 big = 0x8000000000000001ull;
  EXPECT_EQ(MthDouble64Ret(&big), &big);
  EXPECT_EQ(big, 2u);
}

TEST_F(MathsTest, SharedRandomGenerator) {
  MthRandSeed(0);
  EXPECT_EQ(MthRandNext(), 1013904223u);
  EXPECT_EQ(MthRandNext(), 1196435762u);

  // The range steps the same generator: 10 x 1013904223 / 2^32 = 2.36.
  MthRandSeed(0);
  EXPECT_EQ(MthRandRange(10), 2);
  EXPECT_EQ(MthRandNext(), 1196435762u);

  bool seen[10] = {};
  for (int i = 0; i < 2000; ++i) {
    i32 r = MthRandRange(10);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    seen[r] = true;
    ASSERT_EQ(MthRandRange(1), 0);
    i32 negative = MthRandRange(-10);
    ASSERT_LE(negative, 0);
    ASSERT_GT(negative, -10);
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

// A generator of its own steps as the shared one does, and neither moves the other.
TEST_F(MathsTest, GeneratorInstancesAreIndependent) {
  MTH_RANDOM own;
  MthRandomSeed(&own, 0);
  MthRandSeed(0);
  EXPECT_EQ(MthRandomNext(&own), 1013904223u);
  EXPECT_EQ(MthRandomRange(&own, 10), 2);  // 10 x 1196435762 / 2^32 = 2.79
  EXPECT_EQ(own.state, 1196435762u);
  EXPECT_EQ(MthRandNext(), 1013904223u);
  MTH_RANDOM other{7};
  MthRandomNext(&other);
  EXPECT_EQ(own.state, 1196435762u);
  EXPECT_EQ(MthRandNext(), 1196435762u);
}

TEST_F(MathsTest, MathErrorsGiveOneButUnderflowsKeepTheirValue) {
  const f64 inf = std::numeric_limits<f64>::infinity();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const struct {
    const char* call;
    f64 result, expected;
  } cases[] = {
      {"sqrt(-1)", MthSqrt(-1.0), 1.0},
      {"asin(2)", MthAsin(2.0), 1.0},
      {"log(-1)", MthLog(-1.0), 1.0},
      {"log(0)", MthLog(0.0), 1.0},
      {"exp(1000)", MthExp(1000.0), 1.0},
      {"sin(inf)", MthSin(inf), 1.0},
      {"cos(-inf)", MthCos(-inf), 1.0},
      {"tan(inf)", MthTan(inf), 1.0},
      {"tan(1)", MthTan(1.0), std::tan(1.0)},
      {"exp(-1000)", MthExp(-1000.0), 0.0},
      {"exp(-745)", MthExp(-745.0), std::exp(-745.0)},
      {"sqrt(2.25)", MthSqrt(2.25), 1.5},
      {"atan(1)", MthAtan(1.0), M_PI / 4},
      {"atan2(1,-1)", MthAtan2(1.0, -1.0), 3 * M_PI / 4},
      {"exp(1)", MthExp(1.0), M_E},
      {"log(e)", MthLog(M_E), 1.0},
      {"exp(inf)", MthExp(inf), inf},  // exact, not an error
  };
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.result, c.expected) << c.call;
  EXPECT_GT(MthExp(-745.0), 0.0);
  EXPECT_TRUE(std::isnan(MthSqrt(std::nan(""))));  // a NaN argument is passed on
}

TEST_F(MathsTest, TickClockFromThePlatformClock) {
  PltClockSetVirtual(5000, 0);
  EXPECT_EQ(TimStartClock(), 0);
  u32 lower, upper;
  i32 p1, p2;
  InpGetReportIntervalBounds(&lower, &upper, &p1, &p2);
  EXPECT_EQ(lower, 0x10000000u);
  EXPECT_EQ(upper, 0x10000000u);
  EXPECT_EQ(p1, 65536);
  EXPECT_EQ(p2, 65536);

  const struct {
    u32 ms;
    u32 ticks;
  } cases[] = {
      {0, 0}, {1, 1193}, {1000, 1193046}, {3600001, 4294966793u}, {3600002, 690},  // wraps
  };
  for (const auto& c : cases) {
    PltClockSetVirtual(5000 + c.ms, 0);
    EXPECT_EQ(TimGetTicks(), c.ticks) << c.ms;
  }
  // The millisecond clock wrapping under the base changes nothing.
  PltClockSetVirtual(0xFFFFFF00u, 0);
  TimStartClock();
  PltClockAdvance(1000);
  EXPECT_EQ(TimGetTicks(), 1193046u);
  u32 timer = 0;
  TimStartTimer(&timer);
  EXPECT_EQ(timer, 1193046u);
}

TEST_F(MathsTest, PeriodsElapsedGivesTheBacklogOnePeriodAtATime) {
  TimStartClock();
  PltClockSetVirtual(1000, 0);  // 1193046 ticks
  const u32 now = 1193046;
  const struct {
    u32 timer, period;
    u16 periods;
    u32 timer_after;
  } cases[] = {
      {now - 250, 100, 2, now - 150}, {now - 150, 100, 1, now - 50},
      {now - 50, 100, 0, now - 50},   {now - 100, 100, 0, now - 100},
      {now - 101, 100, 1, now - 1},   {now + 50, 100, 0, now + 50},  // a timer ahead of the clock
      {now - 250, 0, 0, now - 250},                                  // no period
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << now - c.timer << " " << c.period);
    u32 timer = c.timer;
    EXPECT_EQ(TimPeriodsElapsed(&timer, c.period), c.periods);
    EXPECT_EQ(timer, c.timer_after);
  }
}

TEST_F(MathsTest, FrameTimeSmoother) {
  TimStartClock();
  TIM_FRAME_RING ring{};
  // Four frames of 20000 ticks and one long one in quick succession: the long frame is cut
  // to four refresh periods (79536) and, alone, does not raise the result.
  const i32 results[] = {0, 20000, 20000, 20000, 20000};
  const i32 samples[] = {20000, 20000, 20000, 20000, 200000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TimSmoothFrameTime(samples[i], &ring), results[i]) << i;
  EXPECT_EQ(ring.samples[0], 79536);
  EXPECT_EQ(ring.index, 3);
  // A second long frame among the last four does.
  EXPECT_EQ(TimSmoothFrameTime(200000, &ring), 79536);

  // After more than ten refresh periods without a call the samples start again from 0.
  PltClockAdvance(200);
  EXPECT_EQ(TimSmoothFrameTime(20000, &ring), (79536 + 0) / 2);
  EXPECT_EQ(ring.samples[1], 0);
  EXPECT_EQ(ring.samples[2], 20000);
}

// A fake vertical blank: every wait moves the virtual clock on by the next step (ms).
std::vector<u32> blank_steps;
size_t blank_waits = 0;
u32 SteppedBlank() {
  u32 step = blank_steps[std::min(blank_waits, blank_steps.size() - 1)];
  ++blank_waits;
  PltClockAdvance(step);
  return 1;
}
u32 InstantBlank() {
  ++blank_waits;
  return 1;
}
u32 FailingBlank() { return 0; }
// A display refreshing 60 times a second: blank n falls at the first millisecond not before
// n x 1000 / 60.
u32 SixtyHertzBlank() {
  u64 blank = static_cast<u64>(PltClockMs()) * 60 / 1000 + 1;
  PltClockWaitUntil(static_cast<u32>((blank * 1000 + 59) / 60));
  return 1;
}

TEST_F(MathsTest, RetraceCalibration) {
  TimStartClock();
  EXPECT_EQ(TimGetRetracePeriod(), 19884);
  // 32 blanks at 60 Hz in 533 ms.
  TimSetRetraceWait(SixtyHertzBlank);
  EXPECT_EQ(TimCalibrateRetrace(), 60u);
  EXPECT_EQ(TimGetRetracePeriod(), 19871);
  EXPECT_EQ(TimGetRetracePeriodMs(), 16);

  blank_steps = {20};
  blank_waits = 0;
  TimSetRetraceWait(SteppedBlank);
  EXPECT_EQ(TimCalibrateRetrace(), 50u);
  EXPECT_EQ(TimGetRetracePeriod(), 23860);
  EXPECT_EQ(TimGetRetracePeriodMs(), 19);

  // A wait that fails ends with the defaults.
  TimSetRetraceWait(FailingBlank);
  EXPECT_EQ(TimCalibrateRetrace(), 60u);
  EXPECT_EQ(TimGetRetracePeriod(), 19884);
  EXPECT_EQ(TimGetRetracePeriodMs(), 16);

  // Shorter intervals restart the count; more than 140 long ones in a row end it.
  blank_steps = {17, 17, 17, 30};
  blank_waits = 0;
  TimSetRetraceWait(SteppedBlank);
  EXPECT_EQ(TimCalibrateRetrace(), 60u);
  EXPECT_EQ(blank_waits, 3u + 141u);
  EXPECT_EQ(TimGetRetracePeriod(), 19884);
}

TEST_F(MathsTest, RetraceCalibrationWithAnInstantBlankEndsAfterEightSeconds) {
  PltClockSetVirtual(0, 1);  // each read moves the clock on by 1 ms
  TimStartClock();
  blank_waits = 0;
  TimSetRetraceWait(InstantBlank);
  EXPECT_EQ(TimCalibrateRetrace(), 60u);
  EXPECT_EQ(TimGetRetracePeriod(), 19884);
  u32 now = PltClockMs();
  EXPECT_GT(now, 8000u);
  EXPECT_LT(now, 8100u);
}

struct NODE {
  NODE* next;
  int key;
};

u16 KeyBelow(void* existing, void* node, void* context) {
  ++*static_cast<int*>(context);
  return static_cast<NODE*>(existing)->key < static_cast<NODE*>(node)->key;
}

std::vector<int> Keys(void* head) {
  std::vector<int> keys;
  for (NODE* n = static_cast<NODE*>(head); n; n = n->next) keys.push_back(n->key);
  return keys;
}

TEST_F(MathsTest, ListsPushAndInsertSorted) {
  NODE a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3};
  void* head = nullptr;
  LstPush(&head, &a);
  LstPush(&head, &b);
  LstPush(&head, &c);
  EXPECT_EQ(Keys(head), (std::vector<int>{3, 2, 1}));

  NODE n[5] = {{nullptr, 30}, {nullptr, 10}, {nullptr, 50}, {nullptr, 20}, {nullptr, 30}};
  void* sorted = nullptr;
  int calls = 0;
  for (NODE& node : n) LstInsertSorted(&sorted, &node, KeyBelow, &calls);
  EXPECT_EQ(Keys(sorted), (std::vector<int>{10, 20, 30, 30, 50}));
  EXPECT_EQ(static_cast<NODE*>(sorted), &n[1]);  // inserted before the first node
  EXPECT_EQ(n[2].next, nullptr);                 // and at the end
  EXPECT_EQ(n[4].next, &n[0]);                   // an equal key goes before the one there
  EXPECT_EQ(calls, 0 + 1 + 2 + 2 + 3);
}

// A tree for the symbols 0, 1, 2 with end code 3: 0 = "0", 1 = "10", 2 = "110", end = "111".
// Nodes 4, 5 and 6 are the inner nodes; 0 to 3 are not read.
std::vector<u8> TreeNodes() {
  const u32 children[7][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 5}, {1, 6}, {2, 3}};
  std::vector<u8> nodes(7 * 12, 0xEE);
  for (u32 n = 0; n < 7; ++n)
    for (u32 side = 0; side < 2; ++side)
      for (u32 byte = 0; byte < 4; ++byte)
        nodes[n * 12 + 4 + side * 4 + byte] = static_cast<u8>(children[n][side] >> (8 * byte));
  return nodes;
}

TEST_F(MathsTest, HuffmanDecodingWithItsBounds) {
  const std::vector<u8> nodes = TreeNodes();
  const u8 stream[] = {0x59, 0xC0};  // 0 10 110 0 111, then padding
  const u8 first_end[] = {0xE0};     // 111
  const struct {
    const char* what;
    const u8* source;
    u32 source_size, destination_words, node_count, root;
    u16 status;
    std::vector<u16> words;
  } cases[] = {
      {"whole stream", stream, 2, 8, 7, 4, 0, {0, 1, 2, 0}},
      {"end code first", first_end, 1, 8, 7, 4, 0, {}},
      {"destination full", stream, 2, 2, 7, 4, 0, {0, 1}},
      {"no room at all", stream, 2, 0, 7, 4, 0, {}},
      {"source runs out", stream, 1, 8, 7, 4, EC_DECRUSHER, {0, 1, 2, 0}},
      {"empty source", stream, 0, 8, 7, 4, EC_DECRUSHER, {}},
      {"child outside the table", stream, 2, 8, 6, 4, EC_DECRUSHER, {0, 1}},
      {"root outside the table", stream, 2, 8, 7, 9, EC_DECRUSHER, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u16> destination(9, 0xBEEF);
    EXPECT_EQ(HufDecodeToWords(c.root, c.source, c.source_size, destination.data(),
                               c.destination_words, nodes.data(), c.node_count, 3),
              c.status);
    std::vector<u16> expected = c.words;
    expected.resize(9, 0xBEEF);
    EXPECT_EQ(destination, expected);
  }
}
}  // namespace
