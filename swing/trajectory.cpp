/*
 * Turns the shot driver's recording into a byte block and back. Packing grows the block, encodes
 * the x, y and z tracks and appends the events, the hint and the rest lie; unpacking reads the
 * same fields in the same order, then plays the recording through the driver to work out what was
 * not stored. Encoder and decoder share the step table and NextIndex, so changing either alters
 * how existing blocks decode. Unpacking tests no counts or indexes, so PhyCheckPackedTrajectory
 * must have accepted the block first.
 */
#include "swing/trajectory.h"

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "swing/impact.h"
#include "swing/shot.h"

const i32 TRK_STEP_TABLE[TRK_STEPS] = {
    1,    1,    1,    1,    2,    2,     3,     3,     4,     5,     6,     7,
    8,    10,   12,   14,   16,   20,    24,    28,    32,    40,    48,    56,
    64,   80,   96,   112,  128,  160,   192,   224,   256,   320,   384,   448,
    512,  640,  768,  896,  1024, 1280,  1536,  1792,  2048,  2560,  3072,  3584,
    4096, 5120, 6144, 7168, 8192, 10240, 12288, 14336, 16384, 20480, 24576, 28672};

namespace {
const u16 GND_HOLED = 13;
const f64 YARDS = 1.0936133 / 65536;
const f64 CUP_RADIUS = 1966.08, BALL_CLEARANCE = 5898.24;
const i32 CUP_DEPTH = 9830;

// The index change by the magnitude of a code (8, which the encoder never writes, as 7).
i32 NextIndex(i32 index, i32 code) {
  static const i32 change[8] = {-1, -1, -1, -1, 1, 2, 3, 4};
  return std::clamp(index + change[std::min(std::abs(code), 7)], 0, TRK_STEPS - 1);
}

void PutU16(u8** cursor, u16 v) {
  (*cursor)[0] = static_cast<u8>(v);
  (*cursor)[1] = static_cast<u8>(v >> 8);
  *cursor += 2;
}

// Picks the step nearest to the size of the first move. For 100 the loop stops at index 27 (112),
// but 96 at index 26 is closer, so 26 is returned; a tie keeps the larger step. The early return
// guarantees that the loop stops inside the table.
u16 StartIndex(i32 first) {
  const i32 a = std::abs(first);
  if (a >= TRK_STEP_TABLE[TRK_STEPS - 1]) return TRK_STEPS - 1;
  u16 index = 1;
  while (index < TRK_STEPS && TRK_STEP_TABLE[index] <= a) ++index;
  if (std::abs(a - TRK_STEP_TABLE[index - 1]) < std::abs(TRK_STEP_TABLE[index] - a)) --index;
  return index;
}

f64 Horizontal(const i32 a[3], const i32 b[3]) {
  const f64 dx = static_cast<f64>(a[0]) - b[0], dz = static_cast<f64>(a[2]) - b[2];
  return MthSqrt(dx * dx + dz * dz);
}
f64 Distance(const i32 a[3], const i32 b[3]) {
  const f64 dy = static_cast<f64>(a[1]) - b[1], h = Horizontal(a, b);
  return MthSqrt(h * h + dy * dy);
}
f64 Heading(const i32 from[3], const i32 to[3]) {
  return MthAtan2(static_cast<f64>(to[0]) - from[0], -(static_cast<f64>(to[2]) - from[2]));
}

u16 GroundCode(u16 lie) { return static_cast<u16>(lie >> 8 & 0x7F); }

u8* BlockBytes(MEMHANDLE block) {
  void* data = nullptr;
  if (u16 status = MemGetPointerFromID(block, &data)) ErrFatal(status);
  return static_cast<u8*>(data);
}

// The ground track, the rest and the distances of the unpacked recording.
void RebuildResults(BALL_STATE& b, PHY_TRAJECTORY& t) {
  PhyRestartPlayback();
  i32 pin[3];
  CrsGetPinPosition(pin);
  i32 previous = b.playback_ground, point[3] = {b.start[0], b.start[1], b.start[2]}, ground[3];
  i32 g = previous;
  f64 h = 0;
  // The launch heading points at the ball after the second sample, or after the first when there
  // is just one; without samples it is left as it was.
  const u16 heading_sample = std::min<u16>(b.sample_count, 2);
  for (u16 i = 0; i < b.sample_count; ++i) {
    // Cleared before the playback passes this sample, so that no ground move of an earlier
    // recording is picked up.
    t.track[3][i] = 0;
    PhyFireSampleEvents(1, point, ground, 0);
    g = TerGroundHeight(point);
    if (i + 1 == heading_sample) b.launch_heading = static_cast<f32>(Heading(b.start, point));
    // Below zero the ball is over the cup and the ground drops by the cup's depth. The last
    // sample's h decides after the loop whether the ball is holed; h starts at 0, so an empty
    // recording does not count as over the cup.
    h = Horizontal(point, pin) - CUP_RADIUS;
    if (h < 0) g -= CUP_DEPTH;
    t.track[3][i] = (g - previous) / 8;
    previous = g;
  }
  b.rest[0] = point[0];
  b.rest[1] = g;
  b.rest[2] = point[2];
  b.rest_lie = TerLieAt(b.rest, 0);
  if (h < 0) {
    b.recorded_rest_lie = static_cast<u16>((b.recorded_rest_lie & 0x80FF) | GND_HOLED << 8);
    b.hole_distance = 0;
  } else {
    b.hole_distance = (Distance(point, pin) - BALL_CLEARANCE) * YARDS;
  }
  b.shot_distance = Distance(b.rest, b.start) * YARDS;
  // Half a turn is 32768, so a negative heading wraps into the upper half of the u16: -pi/2 ends
  // up near 49152.
  b.launch_direction =
      static_cast<u16>(MthTruncToI32(Heading(b.start, b.rest) * 32768 / 3.1415927));
  b.motion = BALL_SHOT_DONE;
  const f64 before = (Distance(b.start, pin) - CUP_RADIUS) * YARDS;
  if (GroundCode(b.recorded_rest_lie) == GND_HOLED) PhyTellBallHoled();
  PhySetFact(32, b.recorded_rest_lie & 0xFF);
  PhySetFact(33, GroundCode(b.recorded_rest_lie));
  PhyRateShot(static_cast<f32>(before), static_cast<f32>(b.hole_distance),
              static_cast<f32>(b.shot_distance));
  PhySetFact(45, b.outcome);
}
}  // namespace

// Three tracks of a 2-byte start index and a nibble a sample, 4 bytes an event, and 8 for the two
// counts, the hint and the rest lie: 5 samples and 2 events take 15 + 8 + 8 = 31 bytes.
u32 TrkPackedSize(u32 samples, u32 events) { return ((samples + 1) / 2 + 2) * 3 + 4 * events + 8; }

void TrkEncodeTrack(u8** cursor, const i32* track, i32 n) {
  i32 index = n > 0 ? StartIndex(track[0]) : 1;
  PutU16(cursor, static_cast<u16>(index));
  i64 sum = 0, predicted = 0;
  i32 step = TRK_STEP_TABLE[index];
  for (i32 i = 0; i < n; ++i) {
    sum += track[i];
    // Codes the gap between the true running sum and the decoder's, not the move itself, so later
    // codes make up for rounding. Two moves of 100 start at step 96: code 1 predicts 96, the step
    // falls to 80, and the gap of 104 gives code 1 again, predicting 176.
    const i64 diff = sum - predicted;
    i64 code = diff >= 0 ? (diff + step / 2) / step : (diff - step / 2) / step;
    code = std::clamp<i64>(code, -7, 7);
    predicted += code * step;
    index = NextIndex(index, static_cast<i32>(code));
    step = TRK_STEP_TABLE[index];
    const u8 nibble = static_cast<u8>(code & 0x0F);
    // The even sample assigns the whole byte, clearing what the block held; the odd one fills the
    // high nibble and moves on.
    if (i % 2 == 0)
      **cursor = nibble;
    else
      *(*cursor)++ |= static_cast<u8>(nibble << 4);
  }
  if (n % 2) ++*cursor;
}

u16 TrkReadU16(const u8** cursor) {
  const u16 v = static_cast<u16>((*cursor)[0] | (*cursor)[1] << 8);
  *cursor += 2;
  return v;
}

void TrkDecodeTrack(i32* track, const u8** cursor, i32 n) {
  i32 index = TrkReadU16(cursor);
  i32 step = TRK_STEP_TABLE[index];
  for (i32 i = 0; i < n; ++i) {
    u8 nibble = **cursor;
    if (i % 2 == 0)
      nibble &= 0x0F;
    else
      nibble = static_cast<u8>(nibble >> 4), ++*cursor;
    const i32 code = nibble >= 8 ? nibble - 16 : nibble;
    track[i] = code * step;
    index = NextIndex(index, code);
    step = TRK_STEP_TABLE[index];
  }
  if (n % 2) ++*cursor;
}

u16 PhyCheckPackedTrajectory(const u8* block, u32 size, u32 offset) {
  // The offset is compared first, so that size - offset cannot wrap.
  if (offset > size || size - offset < 4) return EC_SHOT_RELOAD;
  const u8* p = block + offset;
  const u32 n = TrkReadU16(&p), e = TrkReadU16(&p);
  if (n > PHY_MAX_SAMPLES || e > PHY_MAX_EVENTS || TrkPackedSize(n, e) > size - offset)
    return EC_SHOT_RELOAD;
  for (u16 track = 0; track < 3; ++track) {
    const u8* start = block + offset + 4 + track * (2 + (n + 1) / 2);
    if (TrkReadU16(&start) >= TRK_STEPS) return EC_SHOT_RELOAD;
  }
  return 0;
}

void PhyPackTrajectory(MEMHANDLE* block, u32 offset) {
  const BALL_STATE& b = *PhyGetBallState();
  const PHY_TRAJECTORY& t = *PhyTrajectory();
  const u16 n = b.sample_count, e = b.event_count;
  if (u16 status = MemReallocMemory(block, static_cast<i32>(offset + TrkPackedSize(n, e))))
    ErrFatal(status);
  u8* p = BlockBytes(*block) + offset;
  PutU16(&p, n);
  PutU16(&p, e);
  for (u16 track = 0; track < 3; ++track) TrkEncodeTrack(&p, t.track[track], n);
  for (u16 i = 0; i < e; ++i) *p++ = t.events[i].value;
  for (u16 i = 0; i < e; ++i) *p++ = t.events[i].kind;
  for (u16 i = 0; i < e; ++i) PutU16(&p, t.events[i].sample);
  PutU16(&p, b.recorded_hint);
  PutU16(&p, b.recorded_rest_lie);
}

void PhyUnpackTrajectory(MEMHANDLE block, u32 offset) {
  BALL_STATE& b = *PhyGetBallState();
  PHY_TRAJECTORY& t = *PhyTrajectoryToRestore();
  const u8* p = BlockBytes(block) + offset;
  b.sample_count = TrkReadU16(&p);
  b.event_count = TrkReadU16(&p);
  for (u16 track = 0; track < 3; ++track) TrkDecodeTrack(t.track[track], &p, b.sample_count);
  for (u16 i = 0; i < b.event_count; ++i) t.events[i].value = *p++;
  for (u16 i = 0; i < b.event_count; ++i) t.events[i].kind = *p++;
  for (u16 i = 0; i < b.event_count; ++i) t.events[i].sample = TrkReadU16(&p);
  t.events[b.event_count].sample = PHY_NO_SAMPLE;
  b.recorded_hint = TrkReadU16(&p);
  b.recorded_rest_lie = TrkReadU16(&p);
  // Comes last, because it plays the finished recording and may change the rest lie just read.
  RebuildResults(b, t);
}
