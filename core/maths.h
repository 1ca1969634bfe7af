// Numeric routines shared by the whole program: 16.16 fixed point (world units, 65536 a
// metre) and 2.14 sines, rotations and projections, bicubic patches, distance estimates,
// the one random generator, the guarded math functions, the tick clock and frame timing,
// singly linked lists, Huffman decoding, and helpers that have nothing to do here.
#pragma once

#include "core/camera.h"
#include "core/types.h"

// Floating point to integer, truncated toward zero. Values out of range saturate to the
// nearest limit; NaN gives 0.
i32 MthTruncToI32(f64 value);

// Conversions and products. Products of 16.16 numbers take the 64-bit product shifted right
// arithmetically by 16 (so they round toward minus infinity).
i32 MthFixedMul(i32 a, i32 b);
// Rounds half away from zero.
i32 MthFloatToFixed(const f32* value);
f32 MthFixedToFloat(const i32* value);
// An IEEE single stored most significant byte first.
f32 MthReadBEFloat(const u8 bytes[4]);
i32 MthBEFloatToFixed(const u8 bytes[4]);
// 4 x 4 matrices of 16.16 numbers, row by row; out may be a or b.
void MthMatrixMul4x4(i32 out[16], const i32 a[16], const i32 b[16]);
// value >> shift, arithmetic (rounding toward minus infinity); a negative shift shifts left by
// its size, keeping the low 32 bits. Shifts of 32 or more give the sign (right) or 0 (left).
i32 MthShiftRight(i32 value, i32 shift);
// a x b / c + d, kept to 16 bits. A zero c gives the limit of the product's sign (d for 0).
i16 MthMulDiv16(i16 a, i16 b, i16 c, i16 d);

// Rotations: x' = cos x - sin y, y' = sin x + cos y.
void MthRotatePoint14(i16 sin, i16 cos, i32* x, i32* y);
void MthRotateDouble(f64 sin, f64 cos, f64* x, f64* y);
// One rotation for several points: load it, rotate points keeping it, rotate the last
// point dropping it.
void MthLoadRotation(f64 sin, f64 cos);
void MthRotateKeep(f64* x, f64* y);
void MthRotatePop(f64* x, f64* y);
void MthSinCos(f64* sin, f64* cos, f64 angle);

// Camera space to screen through the view's scales, and back at the depth in p[2]. Results
// keep their low 16 (screen) or 32 (space) bits. A point at depth 0 projects to
// MTH_OFF_SCREEN; a zero scale unprojects to the limit of the numerator's sign.
enum : i16 { MTH_OFF_SCREEN = -32768 };
void MthProjectPoint(const i32 p[3], i16 out[2], const CAMERA_VIEW* view, const i16 centre[2]);
void MthUnprojectPoint(const i16 screen[2], i32 p[3], const CAMERA_VIEW* view, const i16 centre[2]);
i16 MthProjectY(const i32 p[3], const CAMERA_VIEW* view, const i16 centre[2]);

// Bicubic patches: c[4i + j] multiplies u^(3-j) v^(3-i); u and v are 16.16 in 0..1.
i32 MthBicubicValue(i32 u, i32 v, const i32 patch[16]);
i32 MthBicubicSlopeU(i32 u, i32 v, const i32 patch[16]);
i32 MthBicubicSlopeV(i32 u, i32 v, const i32 patch[16]);

// max(|dx|, |dy|) + min(|dx|, |dy|) / 2; the first compares as signed numbers, the second
// as unsigned ones.
i32 MthOctDistance(i32 dx, i32 dy);
i32 MthApproxDistance(i32 dx, i32 dy);
i32 MthDistance3D(const i32 p[3], const i32 q[3]);
// The most negative value is its own absolute value.
i16 MthAbs16(i16 value);
i32 MthAbs32(i32 value);
i32 MthSign(i32 value);
u32 MthSquare(u32 value);
f64 MthSquareDouble(f64 value);
void MthDouble64(u64* value);
u64* MthDouble64Ret(u64* value);

// A random generator: state x 1664525 + 1013904223 at each step.
struct MTH_RANDOM {
  u32 state;
};
void MthRandomSeed(MTH_RANDOM* random, u32 seed);
u32 MthRandomNext(MTH_RANDOM* random);  // the new state
// One step; trunc(n x state / 2^32), so 0..n-1 for n above 0.
i32 MthRandomRange(MTH_RANDOM* random, i16 n);

// The one shared generator, for gameplay and the unscrambling of data files.
void MthRandSeed(u32 seed);
u32 MthRandNext();
i32 MthRandRange(i16 n);

// Math functions under the program's error rule: a domain error, a pole or an overflow
// gives 1.0; an underflow gives its ordinary result.
f64 MthSqrt(f64 x);
f64 MthSin(f64 x);
f64 MthCos(f64 x);
f64 MthTan(f64 x);
f64 MthAsin(f64 x);
f64 MthAtan(f64 x);
f64 MthAtan2(f64 y, f64 x);
f64 MthExp(f64 x);
f64 MthLog(f64 x);

// The tick clock: 1193.046 ticks a millisecond of the platform clock since TimStartClock,
// wrapping at 2^32 ticks.
u16 TimStartClock();
u32 TimGetTicks();
void TimStartTimer(u32* timer);
// Whole periods by which the time since the timer exceeds its first period; the timer then
// moves on by one period.
u16 TimPeriodsElapsed(u32* timer, u32 period);
// Measures the display's refresh period; the rate in hertz (60 when it cannot).
u32 TimCalibrateRetrace();
i32 TimGetRetracePeriod();    // ticks
i32 TimGetRetracePeriodMs();  // milliseconds
// The vertical-blank wait the measurement uses: 1 on success. Null: the display's.
typedef u32 (*TIM_RETRACE_WAIT)();
void TimSetRetraceWait(TIM_RETRACE_WAIT wait);

// Frame-time smoothing over the last four samples (cleared by the caller).
struct TIM_FRAME_RING {
  i32 samples[4];
  i32 result;
  i16 index;  // the slot written next; steps down
};
i32 TimSmoothFrameTime(i32 sample, TIM_FRAME_RING* ring);

// Lists: a node is any record whose first member is a pointer to the next node (null ends
// the list); a head holds the first node.
typedef u16 (*LST_COMPARE)(void* existing, void* node, void* context);
void LstPush(void** head, void* node);
// Inserts before the first node for which compare gives 0, else at the end.
void LstInsertSorted(void** head, void* node, LST_COMPARE compare, void* context);

// Decodes bits (most significant first) through a table of 12-byte nodes (bytes 4..7 the
// child for a 0 bit, 8..11 for a 1 bit): an index above `end` is a node, `end` stops, a
// lower one is a symbol written as a u16. A full destination also stops; 0 then. A source
// that runs out first, or an index outside the table, is a corrupt stream: EC_DECRUSHER.
u16 HufDecodeToWords(u32 root, const u8* source, u32 source_size, u16* destination,
                     u32 destination_words, const u8* nodes, u32 node_count, u32 end);

// The speaker tone and the sprite codec's helpers: nothing to do on this platform.
void PrtSound(u16 frequency);
void PrtNoSound();
i32 PrtStubA(...);
i32 PrtStubB(...);
i32 PrtStubRead3(...);
i32 PrtStubRead4(...);

// Back to the state at process start (for tests).
void MthResetModule();
