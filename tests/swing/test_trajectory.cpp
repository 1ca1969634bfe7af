// The trajectory codec: the packed layout and size, the error bound of the decoded positions,
// the step index falling over still samples and rising after a jump, the checks that refuse a
// damaged packed trajectory, and a played shot packed, restored (the ground track, the rest,
// the holed ball) and packed again to the same bytes.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/error.h"
#include "course/course.h"
#include "course/materials.h"
#include "shot_harness.h"
#include "swing/trajectory.h"

namespace swing_test {
namespace {
const i32 kIndexChange[8] = {-1, -1, -1, -1, 1, 2, 3, 4};

std::vector<u8> Encode(const std::vector<i32>& track) {
  std::vector<u8> bytes(2 + (track.size() + 1) / 2, 0xEE);
  u8* cursor = bytes.data();
  TrkEncodeTrack(&cursor, track.data(), static_cast<i32>(track.size()));
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return bytes;
}
std::vector<i32> Decode(const std::vector<u8>& bytes, i32 n) {
  std::vector<i32> track(n);
  const u8* cursor = bytes.data();
  TrkDecodeTrack(track.data(), &cursor, n);
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return track;
}
// The step each code of a packed track was taken with, walked from the codes.
std::vector<i32> StepsInForce(const std::vector<u8>& bytes, i32 n) {
  i32 index = bytes[0] | bytes[1] << 8;
  std::vector<i32> steps;
  for (i32 i = 0; i < n; ++i) {
    steps.push_back(TRK_STEP_TABLE[index]);
    const u8 nibble = i % 2 ? bytes[2 + i / 2] >> 4 : bytes[2 + i / 2] & 15;
    const i32 code = nibble >= 8 ? nibble - 16 : nibble;
    index = std::clamp(index + kIndexChange[std::min(std::abs(code), 7)], 0, 59);
  }
  return steps;
}

TEST(TrajectoryCodec, AnOddTrackPacksIntoHalfBytesAndStaysWithinHalfAStep) {
  const std::vector<i32> track = {812, 790, 700, 512, 260, 20, -250, -300, -280, -3, 0, 1, 5};
  const i32 n = static_cast<i32>(track.size());
  const std::vector<u8> bytes = Encode(track);
  ASSERT_EQ(bytes.size(), 2u + (n + 1) / 2);
  EXPECT_EQ(bytes.back() >> 4, 0);
  const std::vector<i32> decoded = Decode(bytes, n);
  const std::vector<i32> steps = StepsInForce(bytes, n);
  i64 sum = 0, restored = 0;
  for (i32 i = 0; i < n; ++i) {
    sum += track[i];
    restored += decoded[i];
    EXPECT_LE(std::abs(sum - restored), steps[i] / 2) << i;
  }
}

// After a first value of 4096 (index 48, then 47) each still sample lowers the index by one:
// a 7 decodes exactly only once the step is 1 again.
TEST(TrajectoryCodec, StillSamplesLowerTheIndexByOneEach) {
  const struct {
    i32 at;  // the sample of the 7
    i32 decoded;
  } cases[] = {{48, 7}, {47, 7}, {60, 7}, {44, 8}, {42, 6}, {40, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    std::vector<i32> track(c.at + 1, 0);
    track[0] = 4096;
    track[c.at] = 7;
    const std::vector<u8> bytes = Encode(track);
    EXPECT_EQ(bytes[0], 48);
    const std::vector<i32> decoded = Decode(bytes, c.at + 1);
    for (i32 i = 1; i < c.at; ++i) ASSERT_EQ(decoded[i], 0) << i;
    EXPECT_EQ(decoded[c.at], c.decoded);
  }
  const std::vector<u8> zeros = Encode(std::vector<i32>(9, 0));
  EXPECT_EQ(zeros[0] | zeros[1] << 8, 1);
  for (size_t i = 2; i < zeros.size(); ++i) EXPECT_EQ(zeros[i], 0);
}

TEST(TrajectoryCodec, AJumpIsFollowedWithTheIndexRisingUpToFourASample) {
  const i32 n = 80;
  std::vector<i32> track(n, 0);
  track[10] = 6000;
  const std::vector<u8> bytes = Encode(track);
  const std::vector<i32> decoded = Decode(bytes, n);
  const std::vector<i32> steps = StepsInForce(bytes, n);
  i64 restored = 0;
  i32 caught = -1;
  for (i32 i = 0; i < n; ++i) {
    restored += decoded[i];
    if (i > 10 && i < 19) {
      EXPECT_EQ(decoded[i - 1], 7 * steps[i - 1]) << i;  // clamped codes while behind
      EXPECT_EQ(steps[i], TRK_STEP_TABLE[4 * (i - 10)]);
    }
    if (i >= 10 && caught < 0 && std::abs(6000 - restored) <= steps[i] / 2) caught = i;
  }
  EXPECT_GE(caught, 18);
  EXPECT_LE(caught, 21);
  EXPECT_EQ(restored, 6000);  // the still samples that follow settle it
}

TEST(TrajectoryCodec, CodeMinusEightMovesTheIndexAsSevenDoes) {
  // Index 20 (step 32): codes 8 (-8) then 7.
  const std::vector<u8> eight = {20, 0, 0x78};
  const std::vector<u8> seven = {20, 0, 0x77};
  const std::vector<i32> a = Decode(eight, 2), b = Decode(seven, 2);
  EXPECT_EQ(a[0], -8 * 32);
  EXPECT_EQ(b[0], 7 * 32);
  EXPECT_EQ(a[1], b[1]);  // the same index after both
  EXPECT_EQ(b[1], 7 * TRK_STEP_TABLE[24]);
}

// A packed trajectory of n samples and e events, with every start index 3.
std::vector<u8> Packed(u16 n, u16 e) {
  std::vector<u8> block(TrkPackedSize(n, e), 0);
  block[0] = static_cast<u8>(n);
  block[1] = static_cast<u8>(n >> 8);
  block[2] = static_cast<u8>(e);
  block[3] = static_cast<u8>(e >> 8);
  for (u16 t = 0; t < 3; ++t) block[4 + t * (2 + (n + 1) / 2)] = 3;
  return block;
}

TEST(TrajectoryCodec, TheCheckRefusesCountsSizesAndIndicesOutOfRange) {
  const struct {
    const char* what;
    u16 n, e;
    i32 cut;          // bytes taken off the end
    i32 index_track;  // a track whose start index becomes 60 (-1 none)
    u32 offset;
    u16 expected;
  } cases[] = {
      {"whole", 41, 3, 0, -1, 0, 0},
      {"whole at an offset", 41, 3, 0, -1, 5, 0},
      {"the most samples and events", 1400, 99, 0, -1, 0, 0},
      {"too many samples", 1401, 0, 0, -1, 0, EC_SHOT_RELOAD},
      {"too many events", 10, 100, 0, -1, 0, EC_SHOT_RELOAD},
      {"a byte short", 41, 3, 1, -1, 0, EC_SHOT_RELOAD},
      {"no events, a byte short", 2, 0, 1, -1, 0, EC_SHOT_RELOAD},
      {"start index 60 on x", 41, 3, 0, 0, 0, EC_SHOT_RELOAD},
      {"start index 60 on z", 41, 3, 0, 2, 0, EC_SHOT_RELOAD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> block(c.offset, 0x55);
    std::vector<u8> packed = Packed(c.n, c.e);
    if (c.index_track >= 0) packed[4 + c.index_track * (2 + (c.n + 1) / 2)] = 60;
    block.insert(block.end(), packed.begin(), packed.end() - c.cut);
    // An exact copy on the heap: a read beyond it is caught.
    std::vector<u8> exact(block);
    EXPECT_EQ(PhyCheckPackedTrajectory(exact.data(), static_cast<u32>(exact.size()), c.offset),
              c.expected);
  }
  const std::vector<u8> three(3, 0);
  EXPECT_EQ(PhyCheckPackedTrajectory(three.data(), 3, 0), EC_SHOT_RELOAD);
  EXPECT_EQ(PhyCheckPackedTrajectory(three.data(), 3, 9), EC_SHOT_RELOAD);
}

class TrajectoryHarness : public ShotHarnessTest {
 protected:
  // Packs the shot driver's recording at offset 6 of a fresh block; the packed bytes.
  static std::vector<u8> Pack(MEMHANDLE* block) {
    MemFreeMemory(block);
    void* p0 = nullptr;
    EXPECT_EQ(MemAllocateMemory(6, block, &p0, MID_SWING, 0), 0);
    PhyPackTrajectory(block, 6);
    void* data = nullptr;
    EXPECT_EQ(MemGetPointerFromID(*block, &data), 0);
    const u8* p = static_cast<const u8*>(data);
    return std::vector<u8>(p + 6, p + MemGetSizeofMemoryBlock(*block));
  }
};

TEST_F(TrajectoryHarness, AStillTrajectoryWithoutEventsPacksToItsSize) {
  BALL_STATE& b = *PhyGetBallState();
  const i32 start[3] = {0, 0, 0};
  PhySetBallStart(start);
  PHY_TRAJECTORY& t = *PhyTrajectoryToRestore();
  for (const u16 n : {1, 2, 7, 40}) {
    SCOPED_TRACE(n);
    b.sample_count = n;
    b.event_count = 0;
    for (u16 i = 0; i < n; ++i) t.track[0][i] = t.track[1][i] = t.track[2][i] = 0;
    MEMHANDLE block = 0;
    const std::vector<u8> bytes = Pack(&block);
    EXPECT_EQ(bytes.size(), ((n + 1u) / 2 + 2) * 3 + 8);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, n);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 0);
    MemFreeMemory(&block);
  }
}

// A ball rolled to rest at a distance from the pin: within 0.03 m it is restored as holed,
// 0.15 m below the rim.
TEST_F(TrajectoryHarness, ABallOverTheHoleIsRestoredAsHoled) {
  const struct {
    f64 off;  // metres right of the pin at rest
    bool holed;
  } cases[] = {{0.0, true}, {0.02, true}, {0.029, true}, {0.031, false}, {0.2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.off);
    const i32 start[3] = {0, 0, 0};
    const i32 pin[3] = {static_cast<i32>(-c.off * kMetre), 0, -10 * kMetre};
    CrsSetPinPosition(pin);
    PhySetBallStart(start);
    BALL_STATE& b = *PhyGetBallState();
    PHY_TRAJECTORY& t = *PhyTrajectoryToRestore();
    b.sample_count = 80;
    b.event_count = 0;
    b.recorded_rest_lie = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_GREEN;
    for (u16 i = 0; i < 80; ++i) {  // 1/4 m a sample toward the pin, then still
      t.track[0][i] = t.track[1][i] = 0;
      t.track[2][i] = i < 40 ? -kMetre / 32 : 0;
    }
    MEMHANDLE block = 0;
    Pack(&block);
    PhyUnpackTrajectory(block, 6);
    MemFreeMemory(&block);
    const u16 ground = b.recorded_rest_lie >> 8 & 0x7F;
    EXPECT_EQ(ground == 13, c.holed);
    EXPECT_EQ(b.recorded_rest_lie & 0x80FF, LIE_IN_PLAY | MAT_GREEN);
    i32 rest[3];
    PhyGetRestPosition(rest);
    const i32 ground_at_rest = TerGroundHeight(rest);
    EXPECT_EQ(rest[1], ground_at_rest - (c.holed ? 9830 : 0));
    EXPECT_EQ(rest[2], -10 * kMetre);
    EXPECT_EQ(b.hole_distance == 0, c.holed);
    EXPECT_EQ(b.motion, BALL_SHOT_DONE);
    EXPECT_NEAR(b.shot_distance, std::hypot(10, c.holed ? 0.15 : 0) * 1.0936133, 0.001);
    // The rebuilt ground track ends at the rest's height.
    i32 ground_sum = 0;
    for (u16 i = 0; i < 80; ++i) ground_sum += 8 * t.track[3][i];
    EXPECT_NEAR(ground_sum, rest[1] - b.start[1], 7);
  }
}

TEST_F(TrajectoryHarness, APlayedShotRestoresAndPacksAgainToTheSameBytes) {
  const i32 tee[3] = {0, 0, 0};
  for (const u8 club : {CLB_1W, CLB_7I, CLB_PUTT}) {
    SCOPED_TRACE(static_cast<int>(club));
    const SHOT_RESULT r = Play(club, LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY, tee,
                               club == CLB_PUTT ? SCRIPTED_SWING{40} : SCRIPTED_SWING{});
    BALL_STATE& b = *PhyGetBallState();
    ASSERT_GT(b.sample_count, 10);
    const u16 n = b.sample_count, e = b.event_count, lie = b.recorded_rest_lie;
    const f64 distance = b.shot_distance;
    i32 rest[3];
    PhyGetRestPosition(rest);
    MEMHANDLE block = 0;
    const std::vector<u8> first = Pack(&block);
    EXPECT_EQ(first.size(), TrkPackedSize(n, e));
    void* data = nullptr;
    MemGetPointerFromID(block, &data);
    ASSERT_EQ(
        PhyCheckPackedTrajectory(static_cast<const u8*>(data), MemGetSizeofMemoryBlock(block), 6),
        0);
    std::memset(PhyTrajectoryToRestore(), 0, sizeof(PHY_TRAJECTORY));
    b.sample_count = b.event_count = 0;
    PhyUnpackTrajectory(block, 6);
    EXPECT_EQ(b.sample_count, n);
    EXPECT_EQ(b.event_count, e);
    EXPECT_EQ(b.recorded_rest_lie, lie);
    // Every position within a few units of 8 of the played one.
    PhyRestartPlayback();
    for (u16 i = 0; i < n; ++i) {
      i32 ball[3], ground[3];
      PhyFireSampleEvents(1, ball, ground, 0);
      for (u16 k = 0; k < 3; ++k) ASSERT_NEAR(ball[k], r.track[3 * i + k], 8 * 28672) << i;
      if (i == n - 1) {
        for (u16 k = 0; k < 3; k += 2) EXPECT_NEAR(ball[k], r.track[3 * i + k], 8 * 16);
      }
    }
    i32 restored[3];
    PhyGetRestPosition(restored);
    EXPECT_NEAR(restored[0], rest[0], 8 * 16);
    EXPECT_NEAR(restored[2], rest[2], 8 * 16);
    EXPECT_NEAR(b.shot_distance, distance, 0.01);
    EXPECT_EQ(Pack(&block), first);
    MemFreeMemory(&block);
  }
}
}  // namespace
}  // namespace swing_test
