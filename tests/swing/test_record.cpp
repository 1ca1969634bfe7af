// The swing record: its layout, the check that refuses a record this system cannot replay
// (changing nothing), the clamped live interval, the loaded count kept through a replay, and a
// replay that runs out of samples.
#include <cmath>
#include <cstring>
#include <limits>

#include "core/bytes.h"
#include "core/error.h"
#include "swing/trajectory.h"
#include "swing_fixture.h"

namespace swing_test {
namespace {

// Runs a scripted swing through the fixture, lets the shot come to rest, saves it as a memory
// block and then works on a byte copy of that block. Tests edit the copy, wrap it in a new block
// and pass it to the check, the loader or a replay. The swing, header, ball state and button log
// are shared globals, so a loaded record or an earlier swing stays in force until something
// replaces it. Blocks belong to the test that obtained them and are freed there.
typedef std::vector<u8> BYTES;

// The swing button of every sample the model took (where it reports the backswing class).
std::vector<u16>& Buttons() {
  // One log shared by the provider hook and the tests. It outlives a test, so SetUp clears it, and
  // Replay clears it again to drop the samples logged while recording.
  static std::vector<u16> buttons;
  return buttons;
}

// The length comes from the memory manager, not from the record's header, so comparisons cover the
// whole block. The result is a copy and stays valid after the block is freed.
BYTES BlockBytes(MEMHANDLE block) {
  void* p = nullptr;
  EXPECT_EQ(MemGetPointerFromID(block, &p), 0);
  const u8* b = static_cast<const u8*>(p);
  return BYTES(b, b + MemGetSizeofMemoryBlock(block));
}

// The caller owns the returned block and must free it.
MEMHANDLE NewBlock(const BYTES& bytes) {
  MEMHANDLE block = 0;
  void* p = nullptr;
  EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &block, &p, MID_KTZ3DATA, 0), 0);
  std::memcpy(p, bytes.data(), bytes.size());
  return block;
}

// What a refused load must leave as it was.
struct STATE {
  BYTES header, history, ball, trajectory;
  bool operator==(const STATE& o) const {
    return header == o.header && history == o.history && ball == o.ball &&
           trajectory == o.trajectory;
  }
};
// Header, history and ball state are copied as raw bytes, while the trajectory is packed into a
// temporary block. That block starts at one byte, so its size is read only after packing.
STATE State() {
  STATE s;
  const u8* h = MouHeaderBytes();
  s.header.assign(h, h + MOU_HEADER_SIZE);
  const u8* history = reinterpret_cast<const u8*>(MouGetSwing()->history);
  // The whole history is taken, not just history_count samples, so a stray write beyond the count
  // also shows as a difference.
  s.history.assign(history, history + sizeof MouGetSwing()->history);
  const u8* ball = reinterpret_cast<const u8*>(PhyGetBallState());
  s.ball.assign(ball, ball + sizeof(BALL_STATE));
  MEMHANDLE packed = 0;
  void* p = nullptr;
  EXPECT_EQ(MemAllocateMemory(1, &packed, &p, MID_KTZ3DATA, 0), 0);
  PhyPackTrajectory(&packed, 0);
  s.trajectory = BlockBytes(packed);
  MemFreeMemory(&packed);
  return s;
}

// The input layer measures the mouse's reports at this interval (ticks).
void Measure(u32 ticks) {
  // Starts well after the last sample time, so the made-up times do not run backwards against
  // earlier ones.
  const u32 from = InpGetLastSampleTime() + 0x1000000;
  InpNoteSampleInterval(from);
  // Must follow the first note: the large jump to `from` then stays out of the measurement, and
  // the 20 equal gaps after it average exactly `ticks`.
  InpStartReportInterval();
  for (u32 k = 1; k <= 20; ++k) InpNoteSampleInterval(from + k * ticks);
}

class RecordTest : public SwingTest {
 protected:
  void SetUp() override {
    SwingTest::SetUp();
    Buttons().clear();
    // The button has to be read while the swing runs; afterwards only the last sample's value
    // would be left.
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.set_fact = [](i32 id, i32) {
        if (id == 25) Buttons().push_back(MouGetSwing()->previous_button);
      };
    });
    MouSetScreenHooks(nullptr);
  }
  // A live swing of the script and its shot to rest, saved.
  MEMHANDLE Recorded(const std::vector<STEP>& steps) {
    Script(steps);
    EXPECT_EQ(Swing(), MOU_SWING_DONE);
    // Steps the shot until it reports rest, since the record holds the trajectory too. The limit
    // of 4000 steps keeps a shot that never rests from hanging the test.
    for (u32 i = 0; i < 4000 && !PhySimulateShot(0); ++i) {
    }
    return MouSaveSwingRecord();
  }
  // Loads the block, then empties the scripted input and the button log, so that what is logged
  // afterwards comes from the replay. The block stays the caller's to free.
  i16 Replay(MEMHANDLE block) {
    const i32 ball[3] = {0, 0, 0};
    EXPECT_EQ(MouLoadSwingRecord(block, ball), 0);
    Feed() = FEED{};
    Buttons().clear();
    return Swing(MOU_MODE_REPLAY);
  }
};

TEST_F(RecordTest, ARecordIsTheHeaderTheSamplesAndTheTrajectoryUnpackedAfterThem) {
  std::vector<STEP> steps = FullSwing();
  // Letting go from step 61 on gives the record a release index below its sample count, which is
  // checked further down.
  for (size_t i = 61; i < steps.size(); ++i) steps[i].held = false;
  MEMHANDLE block = Recorded(steps);
  const BYTES b = BlockBytes(block);
  const MOU_SWING* s = MouGetSwing();
  const u32 n = s->history_count;
  ASSERT_GT(n, 40u);
  const BALL_STATE* ball = PhyGetBallState();
  // With 100 samples, for example, the trajectory would start at byte 88 + 200 = 288.
  EXPECT_EQ(b.size(),
            MOU_HEADER_SIZE + 2 * n + TrkPackedSize(ball->sample_count, ball->event_count));
  EXPECT_EQ(BytGetU16(&b[MOU_HDR_COUNT]), n);
  EXPECT_EQ(BytGetU16(&b[MOU_HDR_SAVED_WORD]), 0);
  EXPECT_LT(BytGetU16(&b[MOU_HDR_RELEASE]), n);
  EXPECT_EQ(BYTES(b.begin(), b.begin() + MOU_HEADER_SIZE),
            BYTES(MouHeaderBytes(), MouHeaderBytes() + MOU_HEADER_SIZE));
  // Samples are signed but stored as 16-bit words: -50 is stored as 65486 and the cast turns it
  // back.
  for (u32 i = 0; i < n; ++i)
    ASSERT_EQ(static_cast<i16>(BytGetU16(&b[MOU_HEADER_SIZE + 2 * i])), s->history[i]) << i;
  EXPECT_EQ(PhyCheckPackedTrajectory(b.data(), static_cast<u32>(b.size()), MOU_HEADER_SIZE + 2 * n),
            0);
  EXPECT_EQ(MouCheckSwingRecord(block, static_cast<u32>(b.size())), 0);
  // Loaded, the samples and the trajectory at 88 + 2n are the swing's again.
  const STATE saved = State();
  std::fill_n(MouGetSwing()->history, MOU_HISTORY_SIZE, i16{77});
  const i32 start[3] = {0, 0, 0};
  ASSERT_EQ(MouLoadSwingRecord(block, start), 0);
  STATE loaded = State();
  for (u32 i = 0; i < n; ++i) EXPECT_EQ(MouGetSwing()->history[i], s->history[i]);
  EXPECT_EQ(MouGetSwing()->history[n], 77);  // exactly n samples copied
  // Both sides were packed by State, so equality means that unpacking and packing again gives the
  // same bytes.
  EXPECT_EQ(loaded.trajectory, saved.trajectory);
  MemFreeMemory(&block);
}

TEST_F(RecordTest, AButtonNeverReleasedAfterTheStartPointIsHeldThroughoutTheReplay) {
  MEMHANDLE block = Recorded(FullSwing());
  // A release index equal to the history's size lies past every sample, which is how a button that
  // was never released is stored.
  EXPECT_EQ(MouHeaderGetU16(MOU_HDR_RELEASE), MOU_HISTORY_SIZE);
  Replay(block);
  ASSERT_GT(Buttons().size(), 40u);
  for (size_t i = 0; i < Buttons().size(); ++i) EXPECT_EQ(Buttons()[i], 1) << i;
  MemFreeMemory(&block);
}

TEST_F(RecordTest, TheCheckRefusesWhatCannotBeReplayedAndTheLoadThenChangesNothing) {
  MEMHANDLE made = Recorded(FullSwing());
  const BYTES good = BlockBytes(made);
  MemFreeMemory(&made);
  const u32 n = BytGetU16(&good[MOU_HDR_COUNT]);
  const BYTES samples(good.begin() + MOU_HEADER_SIZE, good.begin() + MOU_HEADER_SIZE + 2 * n);
  const BYTES trajectory(good.begin() + MOU_HEADER_SIZE + 2 * n, good.end());
  // The record with its sample count, and that many samples (the made ones, then zeros).
  auto with_count = [&](u32 count) {
    BYTES b(good.begin(), good.begin() + MOU_HEADER_SIZE);
    BytPutU16(&b[MOU_HDR_COUNT], static_cast<u16>(count));
    BYTES s = samples;
    // Cuts the samples or pads them with zeros to match the count, so the trajectory still begins
    // where the header says and only the count itself is on trial.
    s.resize(2 * count, 0);
    b.insert(b.end(), s.begin(), s.end());
    b.insert(b.end(), trajectory.begin(), trajectory.end());
    return b;
  };
  auto f32_at = [&](u32 offset, f32 value) {
    BYTES b = good;
    BytPutF32(&b[offset], value);
    return b;
  };
  auto interval = [&](u32 ticks) {
    BYTES b = good;
    BytPutU32(&b[MOU_HDR_INTERVAL], ticks);
    return b;
  };
  auto cut = [&](size_t size) { return BYTES(good.begin(), good.begin() + size); };
  const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
  struct CASE {
    const char* name;
    BYTES bytes;
    u16 result;
  };
  // Limits are tested in pairs one step apart: 1192 ticks is refused and 1193 accepted, 119305
  // accepted and 119306 refused. The cut at 2n - 1 leaves half of the last sample.
  const CASE cases[] = {
      {"as made", good, 0},
      {"2000 samples", with_count(2000), 0},
      {"2001 samples", with_count(2001), EC_SHOT_RELOAD},
      {"cut in the samples", cut(MOU_HEADER_SIZE + 2 * n - 1), EC_SHOT_RELOAD},
      {"cut in the trajectory", cut(good.size() - 1), EC_SHOT_RELOAD},
      {"shorter than the header", cut(87), EC_SHOT_RELOAD},
      {"interval 0", interval(0), EC_SHOT_RELOAD},
      {"interval 1192", interval(1192), EC_SHOT_RELOAD},
      {"interval 1193", interval(1193), 0},
      {"interval 119305", interval(119305), 0},
      {"interval 119306", interval(119306), EC_SHOT_RELOAD},
      {"angle NaN", f32_at(MOU_HDR_ANGLE, nan), EC_SHOT_RELOAD},
      {"position infinite", f32_at(MOU_HDR_POSITION, -inf), EC_SHOT_RELOAD},
      {"slice NaN", f32_at(MOU_HDR_SLICE, nan), EC_SHOT_RELOAD},
      {"power infinite", f32_at(MOU_HDR_POWER, inf), EC_SHOT_RELOAD},
      {"impact power infinite", f32_at(MOU_HDR_IMPACT_POWER, inf), EC_SHOT_RELOAD},
      {"sensitivity NaN (not read)", f32_at(MOU_HDR_SENSITIVITY, nan), 0},
  };
  // A start away from the origin, so that finding it in the ball state proves the load put it
  // there.
  const i32 start[3] = {5 * 65536, 0, -3 * 65536};
  for (const CASE& c : cases) {
    MEMHANDLE block = NewBlock(c.bytes);
    EXPECT_EQ(MouCheckSwingRecord(block, static_cast<u32>(c.bytes.size())), c.result) << c.name;
    // A length beyond the block is refused whatever the block holds.
    EXPECT_EQ(MouCheckSwingRecord(block, static_cast<u32>(c.bytes.size() + 1)), EC_SHOT_RELOAD)
        << c.name;
    if (c.result) {
      // Taken afresh for each refused case, because the accepted cases before it have changed the
      // state.
      const STATE before = State();
      EXPECT_EQ(MouLoadSwingRecord(block, start), EC_SHOT_RELOAD) << c.name;
      EXPECT_TRUE(State() == before) << c.name;
    } else {
      EXPECT_EQ(MouLoadSwingRecord(block, start), 0) << c.name;
      EXPECT_EQ(PhyGetBallState()->start[0], start[0]) << c.name;
    }
    MemFreeMemory(&block);
  }
}

TEST_F(RecordTest, TheLiveIntervalIsClampedToWhatTheCheckAccepts) {
  struct CASE {
    u32 measured, interval;  // ticks
  };
  // One measurement above the range, one below and one inside. At about 1193 ticks to the
  // millisecond these are 200, 0.5 and 30 ms, and the range runs from 1 to 100 ms.
  const CASE cases[] = {{238609, 119305}, {597, 1193}, {35791, 35791}};
  for (const CASE& c : cases) {
    Measure(c.measured);
    ASSERT_GT(InpGetReportIntervalCount(), 10u);
    ASSERT_EQ(InpGetReportIntervalSum() / InpGetReportIntervalCount(), c.measured);
    Script({{0, 0, false, true}});  // cancelled at address
    EXPECT_EQ(Swing(), MOU_SWING_NONE);
    EXPECT_EQ(MouGetSampleInterval(), c.interval) << c.measured;
  }
  // A swing on the mouse measured at 200 ms records the upper end at its start point (the
  // header was cleared).
  Measure(238609);
  ASSERT_EQ(InpGetReportIntervalSum() / InpGetReportIntervalCount(), 238609u);
  MouHeaderSetU32(MOU_HDR_INTERVAL, 0);
  Script(FullSwing());
  Swing();
  EXPECT_EQ(MouHeaderGetU32(MOU_HDR_INTERVAL), 119305u);
}

TEST_F(RecordTest, AReplayThatRunsOutOfSamplesOrWouldRestartEndsWithoutReadingStaleHistory) {
  MEMHANDLE made = Recorded(FullSwing());
  const BYTES good = BlockBytes(made);
  MemFreeMemory(&made);
  const u32 n = BytGetU16(&good[MOU_HDR_COUNT]);
  const BYTES trajectory(good.begin() + MOU_HEADER_SIZE + 2 * n, good.end());
  struct CASE {
    const char* name;
    std::vector<i16> samples;
  };
  std::vector<i16> stands(5, -50);
  stands.resize(600, 0);  // held still near the top until the idle time-out
  const CASE cases[] = {
      {"five samples back", std::vector<i16>(5, -50)},
      {"standing at the top", stands},
  };
  for (const CASE& c : cases) {
    // The header stays that of the full swing apart from the count, so the block passes the check
    // and the replay itself has to notice the missing samples.
    BYTES b(good.begin(), good.begin() + MOU_HEADER_SIZE);
    BytPutU16(&b[MOU_HDR_COUNT], static_cast<u16>(c.samples.size()));
    for (i16 v : c.samples) {
      // Low byte first, as the record stores its words: -50 is 0xFFCE and goes in as CE, FF.
      b.push_back(static_cast<u8>(v));
      b.push_back(static_cast<u8>(static_cast<u16>(v) >> 8));
    }
    b.insert(b.end(), trajectory.begin(), trajectory.end());
    // The history beyond the record holds an earlier swing's fast forward samples.
    std::fill_n(MouGetSwing()->history, MOU_HISTORY_SIZE, i16{250});
    MEMHANDLE block = NewBlock(b);
    EXPECT_EQ(Replay(block), MOU_SWING_ENDED) << c.name;
    EXPECT_EQ(MouGetSwing()->launched, 0) << c.name;
    EXPECT_EQ(MouGetSwing()->struck, 0) << c.name;
    // More log entries than samples would mean that the replay had read on into the 250s; a
    // position above 0 would show the same.
    EXPECT_LE(Buttons().size(), c.samples.size()) << c.name;
    EXPECT_LE(MouGetSwing()->position, 0) << c.name;
    MemFreeMemory(&block);
  }
}

TEST_F(RecordTest, ASaveAfterAReplayWritesTheLoadedRecordUntilALiveSample) {
  MEMHANDLE first = Recorded(FullSwing());
  const BYTES recorded = BlockBytes(first);
  const u16 n = BytGetU16(&recorded[MOU_HDR_COUNT]);
  ASSERT_EQ(Replay(first), MOU_SWING_DONE);
  for (u32 i = 0; i < 4000 && !PhySimulateShot(0); ++i) {
  }
  // Freed before saving, so the next record has to come from the loaded state and not from this
  // block.
  MemFreeMemory(&first);
  MEMHANDLE again = MouSaveSwingRecord();
  EXPECT_EQ(BytGetU16(&BlockBytes(again)[MOU_HDR_COUNT]), n);
  MemFreeMemory(&again);
  // A few live samples at address, then cancelled: the record is the live one again.
  std::vector<STEP> steps;
  Add(&steps, 3, {-2, 0, false});
  steps.push_back({0, 0, false, true});
  Script(steps);
  EXPECT_EQ(Swing(), MOU_SWING_NONE);
  const u16 live = MouGetSwing()->history_count;
  EXPECT_GT(live, 0);
  // If the two counts were equal, the last check could not tell the live record from the loaded
  // one.
  EXPECT_NE(live, n);
  MEMHANDLE after = MouSaveSwingRecord();
  EXPECT_EQ(BytGetU16(&BlockBytes(after)[MOU_HDR_COUNT]), live);
  MemFreeMemory(&after);
}

}  // namespace
}  // namespace swing_test
