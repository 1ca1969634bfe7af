/*
 * Holds fixed-point, matrix, rotation, projection, patch and distance arithmetic, random numbers
 * and guarded runtime functions, and beside them a tick clock, linked lists and a bit-tree
 * decoder. Fixed-point values have 16 fraction bits, and their sums wrap at 32 bits. Much of it
 * works on its arguments alone; the shared state is one random generator, one stored rotation, the
 * clock's base and the retrace period. TimStartClock sets the zero point of the ticks, and
 * TimCalibrateRetrace measures the period that TimSmoothFrameTime uses for its limits, with a
 * default of 60 per second until then.
 */
#include "core/maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/input.h"
#include "platform/clock.h"

namespace {
const f64 TIM_TICKS_PER_MS = 1193.046;
// One period at 60 per second: 1193046.47 / 60 is 19884.1 ticks, or 16 whole milliseconds.
const i32 TIM_DEFAULT_PERIOD_TICKS = 19884;
const i32 TIM_DEFAULT_PERIOD_MS = 16;
const u32 TIM_DEFAULT_RATE = 60;
const u32 TIM_START_REFERENCE = 0x10000000;
const u32 TIM_INTERVALS_WANTED = 32;
const u32 TIM_SHORTEST_INTERVAL = 4096;
const u32 TIM_MOST_REJECTIONS = 140;
const f64 TIM_TIME_LIMIT = 9544371.76;  // 8 s
const f64 TIM_TICKS_PER_MS_PRECISE = 1193.04647;
const f64 TIM_TICKS_PER_S_PRECISE = 1193046.47;
const u16 TIM_CAP_LONG_FRAMES = 1;

const u32 MTH_RAND_MULTIPLIER = 1664525;
const u32 MTH_RAND_INCREMENT = 1013904223;
const u32 HUF_NODE_BYTES = 12;

MTH_RANDOM mth_random = {0};
f64 mth_rotation_sin = 0.0;
f64 mth_rotation_cos = 1.0;
// Clock reading in milliseconds at which the ticks are zero.
u32 tim_base = 0;
i32 tim_period_ticks = TIM_DEFAULT_PERIOD_TICKS;
i32 tim_period_ms = TIM_DEFAULT_PERIOD_MS;
u32 tim_smooth_last = 0;
TIM_RETRACE_WAIT tim_retrace_wait = nullptr;

// Wrapping 32-bit arithmetic (the fixed-point sums may overflow by design).
i32 Wrap(u32 value) { return static_cast<i32>(value); }
i32 Add(i32 a, i32 b) { return Wrap(static_cast<u32>(a) + static_cast<u32>(b)); }
i32 Times(u32 k, i32 a) { return Wrap(k * static_cast<u32>(a)); }
i32 Low32(i64 value) { return Wrap(static_cast<u32>(static_cast<u64>(value))); }
// Keeps the low 16 bits: 40000 becomes -25536.
i16 Low16(i64 value) { return static_cast<i16>(static_cast<u16>(static_cast<u64>(value))); }

// The quotient n / d kept to 32 bits; a zero divisor gives the limit of n's sign.
i32 DivideOrLimit(i64 n, i32 d) {
  if (d == 0) return n > 0 ? INT32_MAX : n < 0 ? INT32_MIN : 0;
  return Low32(n / d);
}

// Horner in t over four coefficients a, b, c, d spaced `stride` apart.
i32 Horner(const i32* c, u32 stride, i32 t) {
  // With stride 1 it runs along a row of a 4x4 patch, with stride 4 down a column; the highest
  // power comes first.
  i32 r = Add(MthFixedMul(c[0], t), c[stride]);
  r = Add(MthFixedMul(r, t), c[2 * stride]);
  return Add(MthFixedMul(r, t), c[3 * stride]);
}

// Runs a runtime math function under the error rule, told apart by the values: a NaN from
// arguments that are not NaN is a domain error, an infinity from finite ones a pole or an
// overflow. An underflow is an ordinary result.
template <class F, class... A>
f64 Guarded(F function, A... args) {
  f64 result = function(args...);
  // The result is then 1.0, as for the square root of -1 or, one line on, the logarithm of 0. A
  // NaN argument passes through as NaN.
  if (std::isnan(result) && !(std::isnan(args) || ...)) return 1.0;
  if (std::isinf(result) && (std::isfinite(args) && ...)) return 1.0;
  return result;
}

void TimSetDefaults() {
  tim_period_ticks = TIM_DEFAULT_PERIOD_TICKS;
  tim_period_ms = TIM_DEFAULT_PERIOD_MS;
}

// The link is the first pointer-sized field of a node, whatever its type; copying the bytes avoids
// assuming a type or an alignment.
void* LstNext(void* node) {
  void* next;
  std::memcpy(&next, node, sizeof next);
  return next;
}

void LstSetNext(void* node, void* next) { std::memcpy(node, &next, sizeof next); }

// In a node of 12 bytes, bytes 4 to 7 hold the child for bit 0 and bytes 8 to 11 the one for bit
// 1, low byte first. Node 2 with bit 1 is read at offset 32. The caller checks the index.
u32 HufChild(const u8* nodes, u32 index, u32 bit) {
  const u8* p = nodes + static_cast<size_t>(index) * HUF_NODE_BYTES + (bit ? 8 : 4);
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
}  // namespace

// Converting a NaN or an out-of-range double is undefined in C++, so these are settled first: NaN
// gives 0, the rest the nearer limit. Values just under -2147483648 still truncate into range,
// hence the odd lower bound.
i32 MthTruncToI32(f64 value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return INT32_MAX;
  if (value <= -2147483649.0) return INT32_MIN;
  return static_cast<i32>(value);
}

// The product is formed in 64 bits before the shift: 1.5 * 2.0 is 98304 * 131072 >> 16 = 196608,
// or 3.0. The shift rounds down, so a tiny negative product gives -1, not 0.
i32 MthFixedMul(i32 a, i32 b) { return Low32((static_cast<i64>(a) * b) >> 16); }

i32 MthFloatToFixed(const f32* value) {
  f32 scaled = *value * 65536.0f;
  // Adding half away from zero before truncating rounds to the nearest step; zero gives -0.5,
  // which truncates to 0.
  return MthTruncToI32(*value > 0.0f ? scaled + 0.5 : scaled - 0.5);
}

f32 MthFixedToFloat(const i32* value) { return static_cast<f32>(*value / 65536.0); }

f32 MthReadBEFloat(const u8 bytes[4]) {
  u32 bits = static_cast<u32>(bytes[0]) << 24 | static_cast<u32>(bytes[1]) << 16 |
             static_cast<u32>(bytes[2]) << 8 | bytes[3];
  f32 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

i32 MthBEFloatToFixed(const u8 bytes[4]) {
  f32 value = MthReadBEFloat(bytes);
  return MthFloatToFixed(&value);
}

void MthMatrixMul4x4(i32 out[16], const i32 a[16], const i32 b[16]) {
  // Built apart from out, so out may be the same matrix as a or b.
  i32 product[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      i32 sum = 0;
      for (int k = 0; k < 4; ++k) sum = Add(sum, MthFixedMul(a[4 * i + k], b[4 * k + j]));
      product[4 * i + j] = sum;
    }
  std::memcpy(out, product, sizeof product);
}

// A negative shift moves left: 5 by -2 gives 20. Counts of 32 or more are settled first, since the
// language does not define such shifts.
i32 MthShiftRight(i32 value, i32 shift) {
  if (shift >= 32) return value < 0 ? -1 : 0;
  if (shift >= 0) return value >> shift;
  if (shift <= -32) return 0;
  return Wrap(static_cast<u32>(value) << -shift);
}

// Gives a * b / c + d, cut to 16 bits: 300 * 200 / 100 + 5 is 605. A zero c gives the limit of the
// product's sign, or d when the product is zero too.
i16 MthMulDiv16(i16 a, i16 b, i16 c, i16 d) {
  i32 product = static_cast<i32>(a) * b;
  if (c == 0) return product > 0 ? INT16_MAX : product < 0 ? INT16_MIN : d;
  return Low16(product / c + d);
}

// Sine and cosine have 14 fraction bits, so 16384 is 1.0: sin 16384 and cos 0 turn (x, y) into
// (-y, x). Both inputs are copied because x is overwritten before y is worked out.
void MthRotatePoint14(i16 sin, i16 cos, i32* x, i32* y) {
  i64 x0 = *x, y0 = *y;
  *x = Low32((cos * x0 - sin * y0) >> 14);
  *y = Low32((sin * x0 + cos * y0) >> 14);
}

void MthRotateDouble(f64 sin, f64 cos, f64* x, f64* y) {
  f64 x0 = *x, y0 = *y;
  *x = cos * x0 - sin * y0;
  *y = cos * y0 + sin * x0;
}

void MthLoadRotation(f64 sin, f64 cos) {
  mth_rotation_sin = sin;
  mth_rotation_cos = cos;
}

void MthRotateKeep(f64* x, f64* y) { MthRotateDouble(mth_rotation_sin, mth_rotation_cos, x, y); }

// There is one stored rotation, not a stack: after use it becomes the identity, so a later
// MthRotateKeep leaves points as they are.
void MthRotatePop(f64* x, f64* y) {
  MthRotateKeep(x, y);
  MthLoadRotation(0.0, 1.0);
}

void MthSinCos(f64* sin, f64* cos, f64 angle) {
  *sin = MthSin(angle);
  *cos = MthCos(angle);
}

// Screen x falls as p[0] grows, while y rises with p[1]. With centre 320, scale 500 and depth
// 1000, a p[0] of 100 gives 270. Zero depth cannot be divided by and puts both coordinates off
// screen.
void MthProjectPoint(const i32 p[3], i16 out[2], const CAMERA_VIEW* view, const i16 centre[2]) {
  if (p[2] == 0) {
    out[0] = out[1] = MTH_OFF_SCREEN;
    return;
  }
  out[0] = Low16(centre[0] - static_cast<i64>(p[0]) * view->scale_x / p[2]);
  out[1] = Low16(centre[1] + static_cast<i64>(p[1]) * view->scale_y / p[2]);
}

// The inverse of MthProjectPoint for a known depth, so the caller must set p[2] first. In the same
// example, screen x 270 gives 50 * 1000 / 500 = 100.
void MthUnprojectPoint(const i16 screen[2], i32 p[3], const CAMERA_VIEW* view,
                       const i16 centre[2]) {
  i16 dx = Low16(centre[0] - screen[0]);
  i16 dy = Low16(screen[1] - centre[1]);
  p[0] = DivideOrLimit(static_cast<i64>(dx) * p[2], view->scale_x);
  p[1] = DivideOrLimit(static_cast<i64>(dy) * p[2], view->scale_y);
}

i16 MthProjectY(const i32 p[3], const CAMERA_VIEW* view, const i16 centre[2]) {
  i16 out[2];
  MthProjectPoint(p, out, view, centre);
  return out[1];
}

// Each row is a cubic in u, and the four row values form a cubic in v, both with the highest power
// first. The accumulator carries the sum so far times v into the next row; the last row is not
// multiplied, so patch[15] is the constant term.
i32 MthBicubicValue(i32 u, i32 v, const i32 patch[16]) {
  i32 accumulator = 0, t = 0;
  for (int i = 0; i < 4; ++i) {
    const i32* c = patch + 4 * i;
    t = Add(MthFixedMul(c[0], u), c[1]);
    t = Add(MthFixedMul(t, u), c[2]);
    t = Add(Add(MthFixedMul(t, u), accumulator), c[3]);
    if (i < 3) accumulator = MthFixedMul(t, v);
  }
  return t;
}

// The derivative 3Au² + 2Bu + C, nested as (3Au + 2B)u + C, where A, B and C are the patch's first
// three columns evaluated at v.
i32 MthBicubicSlopeU(i32 u, i32 v, const i32 patch[16]) {
  i32 a = MthFixedMul(Times(3, Horner(patch + 0, 4, v)), u);
  i32 b = MthFixedMul(Add(Times(2, Horner(patch + 1, 4, v)), a), u);
  return Add(Horner(patch + 2, 4, v), b);
}

// The same derivative in v, with the first three rows evaluated at u as its coefficients.
i32 MthBicubicSlopeV(i32 u, i32 v, const i32 patch[16]) {
  i32 a = MthFixedMul(Times(3, Horner(patch + 0, 1, u)), v);
  i32 b = MthFixedMul(Add(Times(2, Horner(patch + 4, 1, u)), a), v);
  return Add(Horner(patch + 8, 1, u), b);
}

// The larger side plus half the smaller, without a square root: 3 and 4 give 5, while 10 and 10
// give 15 against a true 14.1.
i32 MthOctDistance(i32 dx, i32 dy) {
  i32 a = MthAbs32(dx), b = MthAbs32(dy);
  i32 high = a > b ? a : b, low = a > b ? b : a;
  return Add(high, low >> 1);
}

// The same estimate on unsigned values, so the size of INT32_MIN counts as 2147483648 and not as a
// negative number.
i32 MthApproxDistance(i32 dx, i32 dy) {
  u32 a = static_cast<u32>(MthAbs32(dx)), b = static_cast<u32>(MthAbs32(dy));
  u32 high = a > b ? a : b, low = a > b ? b : a;
  return Wrap(high + (low >> 1));
}

i32 MthDistance3D(const i32 p[3], const i32 q[3]) {
  f64 sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    // The difference wraps at 32 bits before it becomes a double; the squares are then summed
    // without integer overflow.
    f64 d = Wrap(static_cast<u32>(q[i]) - static_cast<u32>(p[i]));
    sum += d * d;
  }
  return MthTruncToI32(std::sqrt(sum));
}

i16 MthAbs16(i16 value) { return value < 0 ? Low16(-static_cast<i32>(value)) : value; }
// INT32_MIN has no positive counterpart and comes back unchanged, as -32768 does from MthAbs16.
i32 MthAbs32(i32 value) { return value < 0 ? Wrap(0u - static_cast<u32>(value)) : value; }
i32 MthSign(i32 value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
u32 MthSquare(u32 value) { return value * value; }
f64 MthSquareDouble(f64 value) { return value * value; }
void MthDouble64(u64* value) { *value <<= 1; }
u64* MthDouble64Ret(u64* value) {
  MthDouble64(value);
  return value;
}

void MthRandomSeed(MTH_RANDOM* random, u32 seed) { random->state = seed; }

// The multiplication wraps at 32 bits by design, and the whole new state is the result, so a seed
// fixes the sequence.
u32 MthRandomNext(MTH_RANDOM* random) {
  random->state = random->state * MTH_RAND_MULTIPLIER + MTH_RAND_INCREMENT;
  return random->state;
}

i32 MthRandomRange(MTH_RANDOM* random, i16 n) {
  const u32 state = MthRandomNext(random);
  // Scales the state as a fraction of 2^32, giving 0 to n - 1 for a positive n: n = 6 and state
  // 0x80000000 give 3. Zero gives 0 but still advances the generator.
  return MthTruncToI32(static_cast<f64>(n) * state / 4294967296.0);
}

void MthRandSeed(u32 seed) { MthRandomSeed(&mth_random, seed); }
u32 MthRandNext() { return MthRandomNext(&mth_random); }
i32 MthRandRange(i16 n) { return MthRandomRange(&mth_random, n); }

f64 MthSqrt(f64 x) {
  return Guarded([](f64 a) { return std::sqrt(a); }, x);
}
f64 MthSin(f64 x) {
  return Guarded([](f64 a) { return std::sin(a); }, x);
}
f64 MthCos(f64 x) {
  return Guarded([](f64 a) { return std::cos(a); }, x);
}
f64 MthTan(f64 x) {
  return Guarded([](f64 a) { return std::tan(a); }, x);
}
f64 MthAsin(f64 x) {
  return Guarded([](f64 a) { return std::asin(a); }, x);
}
f64 MthAtan(f64 x) {
  return Guarded([](f64 a) { return std::atan(a); }, x);
}
f64 MthAtan2(f64 y, f64 x) {
  return Guarded([](f64 a, f64 b) { return std::atan2(a, b); }, y, x);
}
f64 MthExp(f64 x) {
  return Guarded([](f64 a) { return std::exp(a); }, x);
}
f64 MthLog(f64 x) {
  return Guarded([](f64 a) { return std::log(a); }, x);
}

// Ticks count from here, so timers started earlier no longer match. The mouse's report-interval
// estimate is restarted along with them.
u16 TimStartClock() {
  tim_base = PltClockMs();
  InpStartReportInterval();
  return 0;
}

// The result wraps about once an hour, so times must be compared by unsigned subtraction, as the
// callers here do.
u32 TimGetTicks() {
  u32 elapsed = PltClockMs() - tim_base;
  return static_cast<u32>(static_cast<u64>(elapsed * TIM_TICKS_PER_MS));
}

void TimStartTimer(u32* timer) { *timer = TimGetTicks(); }

// Returns the periods passed but moves the timer on by one, so a late caller catches up one period
// per call. With period 100 and 250 elapsed it gives 2, then 1 at 150, then 0. A period counts
// only once it is exceeded: exactly 100 gives 0.
u16 TimPeriodsElapsed(u32* timer, u32 period) {
  if (period == 0) return 0;
  u32 elapsed = TimGetTicks() - *timer;
  if (elapsed <= period) return 0;
  // The smallest k with timer + (k + 1) period - now >= 0 as a signed number: 0 when the
  // timer lies so far ahead that the difference wraps, else the periods past the first.
  if (static_cast<i32>(period - elapsed) >= 0) return 0;
  u32 periods = (elapsed - 1) / period;
  *timer += period;
  return static_cast<u16>(periods);
}

// Times 32 waits that agree to within a fifth and averages them. If the wait fails, time runs out
// or too many intervals disagree, the default period is set and 60 is returned.
u32 TimCalibrateRetrace() {
  TIM_RETRACE_WAIT wait = tim_retrace_wait ? tim_retrace_wait : DspWaitVerticalBlank;
  u32 start = TimGetTicks();
  if (!wait()) {
    TimSetDefaults();
    return TIM_DEFAULT_RATE;
  }
  // The first wait may begin in the middle of a period, so timing starts at its end.
  u32 previous = TimGetTicks();
  u32 reference = TIM_START_REFERENCE;
  u32 accepted = 0, rejections = 0;
  u64 sum = 0;
  while (accepted < TIM_INTERVALS_WANTED) {
    if (!wait()) break;
    u32 now = TimGetTicks();
    u32 interval = now - previous;
    previous = now;
    if (interval >= TIM_SHORTEST_INTERVAL) {
      // A clearly shorter interval means the earlier ones spanned more than one period, so it
      // becomes the reference and the count starts over. The high starting reference lets the
      // first usable interval in this way.
      if (interval < 0.8 * reference) {
        reference = interval;
        accepted = 0;
        sum = 0;
        rejections = 0;
      } else if (interval < 1.2 * reference) {
        sum += interval;
        ++accepted;
        rejections = 0;
      } else if (++rejections > TIM_MOST_REJECTIONS) {
        break;
      }
    }
    // Checked on every pass, so that a wait that returns at once cannot hold us here.
    bool out_of_time = static_cast<u32>(now - start) > TIM_TIME_LIMIT;
    if (accepted < TIM_INTERVALS_WANTED && out_of_time) break;
  }
  if (accepted < TIM_INTERVALS_WANTED) {
    TimSetDefaults();
    return TIM_DEFAULT_RATE;
  }
  // 32 intervals of 19884 sum to 636288, giving a period of 19884 ticks, 16 ms and a rate of 60.
  tim_period_ticks = MthTruncToI32(static_cast<f64>(sum / TIM_INTERVALS_WANTED));
  tim_period_ms = MthTruncToI32(tim_period_ticks / TIM_TICKS_PER_MS_PRECISE);
  return static_cast<u32>(
      MthTruncToI32(TIM_INTERVALS_WANTED * TIM_TICKS_PER_S_PRECISE / static_cast<f64>(sum) + 0.5));
}

i32 TimGetRetracePeriod() { return tim_period_ticks; }
i32 TimGetRetracePeriodMs() { return tim_period_ms; }
void TimSetRetraceWait(TIM_RETRACE_WAIT wait) { tim_retrace_wait = wait; }

i32 TimSmoothFrameTime(i32 sample, TIM_FRAME_RING* ring) {
  u32 now = TimGetTicks();
  i64 period = tim_period_ticks;
  // After a pause of more than ten periods the old samples say nothing about the present rate and
  // are cleared; the last result stays.
  if (now - tim_smooth_last > 10 * period) std::memset(ring->samples, 0, sizeof ring->samples);
  tim_smooth_last = now;

  // The index runs downwards through four slots, so the slot about to be overwritten holds the
  // oldest sample.
  i32 oldest = ring->samples[ring->index];
  if (TIM_CAP_LONG_FRAMES && sample > 4 * period) sample = static_cast<i32>(4 * period);
  ring->result = static_cast<i32>((static_cast<i64>(ring->result) + oldest) / 2);
  ring->samples[ring->index] = sample;
  ring->index = ring->index == 0 ? 3 : ring->index - 1;

  // Finds the second largest of the four samples and the one just replaced. The result is raised
  // to it, so one long frame is smoothed over but two take effect at once: after steady 20s, a
  // first 80 leaves 20 and a second gives 80.
  i32 largest = oldest, second = 0;
  for (i32 s : ring->samples) {
    if (s > largest) {
      second = largest;
      largest = s;
    } else if (s > second) {
      second = s;
    }
  }
  if (ring->result < second) ring->result = second;
  return ring->result;
}

void LstPush(void** head, void* node) {
  LstSetNext(node, *head);
  *head = node;
}

// Walks on while compare is true and links the node before the first element where it is false, so
// the list must already be in that order. The order of equal elements is up to compare.
void LstInsertSorted(void** head, void* node, LST_COMPARE compare, void* context) {
  void* previous = nullptr;
  void* current = *head;
  while (current && compare(current, node, context)) {
    previous = current;
    current = LstNext(current);
  }
  LstSetNext(node, current);
  if (previous)
    LstSetNext(previous, node);
  else
    *head = node;
}

// Walks the tree from the root, one bit per step. An index above end is an inner node, end itself
// finishes, and a lower one is a symbol stored as a word: with end 256, 300 walks on and 65 is
// stored. Success is 0, by the end code or a full destination; the number of words written is not
// reported.
u16 HufDecodeToWords(u32 root, const u8* source, u32 source_size, u16* destination,
                     u32 destination_words, const u8* nodes, u32 node_count, u32 end) {
  const i32 stop = static_cast<i32>(end);
  u32 written = 0;
  u64 bit = 0;
  const u64 bits = static_cast<u64>(source_size) * 8;
  if (destination_words == 0) return 0;
  u32 index = root;
  for (;;) {
    // Checked before each node is read, so a bad root, a bad child index or source bits running
    // out before the end give the error instead of a read past the data.
    if (index >= node_count || bit == bits) return EC_DECRUSHER;
    // Bits are taken from the top of each byte down.
    u32 value = source[bit / 8] >> (7 - bit % 8) & 1;
    ++bit;
    index = HufChild(nodes, index, value);
    i32 reached = static_cast<i32>(index);
    if (reached > stop) continue;
    if (reached == stop) return 0;
    destination[written++] = static_cast<u16>(index);
    if (written == destination_words) return 0;
    index = root;
  }
}

void PrtSound(u16 frequency) { (void)frequency; }
void PrtNoSound() {}
i32 PrtStubA(...) { return 0; }
i32 PrtStubB(...) { return 0; }
i32 PrtStubRead3(...) { return 0; }
i32 PrtStubRead4(...) { return 0; }

void MthResetModule() {
  mth_random = {0};
  MthLoadRotation(0.0, 1.0);
  tim_base = 0;
  TimSetDefaults();
  tim_smooth_last = 0;
  // Calibration waits through DspWaitVerticalBlank again.
  tim_retrace_wait = nullptr;
}
