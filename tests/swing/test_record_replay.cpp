// Exact replay through the shot harness: a live 7 iron past a tree, in a gusting wind, landing
// in the heavy rough, saved to a file; the state dirtied; the file loaded and replayed. The
// swing model's trace, the release, the strike's sound and divot, the playback and the wind
// are the live swing's, and the record saved again is the same bytes. A record kept with the
// tests replays to its kept summary.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/bytes.h"
#include "core/playmode.h"
#include "course/materials.h"
#include "course/scene/divot.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "platform/crandom.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "screens/lessons/swingmeters.h"
#include "shot_harness.h"
#include "swing/faults.h"
#include "swing/trajectory.h"
#include "swing/wind.h"

namespace swing_test {
namespace {

const u16 kFairway = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY;
const u8 kClub = CLB_7I;
u8 player_club = kClub;  // the player's club (the 7 iron unless a test takes another)
const u32 kWindSeed = 0x2468ACE;
// From the fairway short of the heavy rough (x -350..-250, z -100..0), a tree 5 m left of the
// line 30 m out.
const i32 kStart[3] = {-300 * kMetre, 0, 110 * kMetre};
const char kTree[] = "names tree pine bush\ntree -305 0 80 10 14 7 0 0 0 0 tree\n";

// The model after each sample (where it reports the backswing class).
struct SAMPLE_TRACE {
  f64 position, angle, power, timing;
  i16 frame;
  u16 button;
  bool operator==(const SAMPLE_TRACE& o) const {
    return position == o.position && angle == o.angle && power == o.power && timing == o.timing &&
           frame == o.frame && button == o.button;
  }
};
struct WATCHED {
  std::vector<SAMPLE_TRACE> trace;
  std::vector<std::pair<u32, i32>> sounds;  // the strike's effect and volume
  WIND_STATE wind_at_start{};               // at the set-up's shot-view start
};
WATCHED& Watched() {
  static WATCHED w;
  return w;
}

u16 WindOption(u16 option) {
  return option == GOP_WIND_SPEED         ? 66
         : option == GOP_WIND_VARIABILITY ? 50
         : option == 10                   ? 66
                                          : 0;
}

// What the playback of the recorded flight gives.
struct PLAYBACK {
  std::vector<i32> track;
  std::vector<PHY_EVENT> events;
  i32 rest[3];
  u16 rest_lie;
  f64 shot_distance, hole_distance, carry;
  i8 outcome;
  bool operator==(const PLAYBACK& o) const {
    auto same = [](const PHY_EVENT& a, const PHY_EVENT& b) {
      return a.sample == b.sample && a.kind == b.kind && a.value == b.value;
    };
    return track == o.track && events.size() == o.events.size() &&
           std::equal(events.begin(), events.end(), o.events.begin(), same) &&
           std::equal(rest, rest + 3, o.rest) && rest_lie == o.rest_lie &&
           shot_distance == o.shot_distance && hole_distance == o.hole_distance &&
           carry == o.carry && outcome == o.outcome;
  }
};
PLAYBACK Playback() {
  PLAYBACK p{};
  const BALL_STATE& b = *PhyGetBallState();
  for (const PHY_EVENT* e = PhyTrajectory()->events; e->sample != 0xFFFF; ++e)
    p.events.push_back(*e);
  PhyRestartPlayback();
  for (u16 n = 0; n < b.sample_count; ++n) {
    i32 ball[3], ground[3];
    PhyFireSampleEvents(1, ball, ground, 0);
    p.track.insert(p.track.end(), ball, ball + 3);
  }
  PhyGetRestPosition(p.rest);
  p.rest_lie = b.rest_lie;
  p.shot_distance = b.shot_distance;
  p.hole_distance = b.hole_distance;
  p.carry = b.carry;
  p.outcome = b.outcome;
  return p;
}

std::string BlockBytes(MEMHANDLE block) {
  void* p = nullptr;
  EXPECT_EQ(MemGetPointerFromID(block, &p), 0);
  return std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(block));
}

class RecordReplay : public ShotHarnessTest {
 protected:
  void SetUp() override {
    ShotHarnessTest::SetUp();
    Watched() = WATCHED{};
    PlaceObjects(kTree);
    player_club = kClub;
    UseSwingPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.club = [] { return player_club; };
      p.attribute = [](u16 attribute) -> u16 { return attribute == 7 ? 2000 : 0; };
      p.set_fact = [](i32 id, i32) {
        if (id != 25) return;
        const MOU_SWING* s = MouGetSwing();
        Watched().trace.push_back(
            {s->position, s->angle, s->power, s->timing, s->frame, s->previous_button});
      };
    });
    MOU_SCREEN_HOOKS screen{};
    screen.shot_view_frame = [](u16 start) {
      if (start) Watched().wind_at_start = *WndState();
    };
    MouSetScreenHooks(&screen);
    UseShotPlayer([](PRV_PLAYER_PROVIDER& p) {
      p.ball_lie = [] { return kFairway; };
      p.stance_word = [] {
        u16 stance = 0;
        MouDefaultStance(&stance, player_club, GND_FAIRWAY);
        return stance;
      };
    });
    const MOU_SHOT_HOOKS shot = {WindOption};
    MouSetShotHooks(&shot);
    MouSetEffectPlayer([](u32 sfx, i32, i32 volume, i32) {
      Watched().sounds.push_back({sfx, volume});
      return i32{1};
    });
  }
  // The live shot from the start in the hole's wind: its record (the caller's block).
  MEMHANDLE LiveShot(u32 wind_seed, const i32 start[3], const SCRIPTED_SWING& swing) {
    // The options' band, the wind's generator seeded.
    WndSetActive(1);
    WndApplyOptions();
    u8 state[WND_STATE_BYTES];
    WndSaveState(state);
    BytPutU32(state, wind_seed);
    WndRestoreState(state);
    live_ = Play(kClub, kFairway, start, swing);
    return MouSaveSwingRecord();
  }
  // The view and pin of the live shot again, the record loaded and replayed, the shot run to
  // its end; the replay's result.
  i16 Replay(MEMHANDLE block) {
    const i32 pin[3] = {kStart[0], kStart[1], kStart[2] - 700 * kMetre};
    CrsSetPinPosition(pin);
    const CAMERA_VIEW camera = {
        kStart[0], kStart[1] + 98304, kStart[2] + 8 * kMetre, 0, 16384, 0, 16384, 640, 640};
    CamSetView(&camera, 0);
    SolSelectForCurrentPhoto();
    SolBuildViewObjectTable(0);
    EXPECT_EQ(MouCheckSwingRecord(block, MemGetSizeofMemoryBlock(block)), 0);
    EXPECT_EQ(MouLoadSwingRecord(block, kStart), 0);
    Watched().trace.clear();
    Watched().sounds.clear();
    const i16 result = MouControlSwing(kStart, MOU_MODE_REPLAY);
    MouSetSwingActive(0);
    for (u32 i = 0; i < 2000 && !PhySimulateShot(0); ++i) {
    }
    return result;
  }
  SHOT_RESULT live_;
};

// The samples of a live trace after its start point (the first beyond -200).
std::vector<SAMPLE_TRACE> AfterStartPoint(const std::vector<SAMPLE_TRACE>& trace) {
  size_t i = 0;
  while (i < trace.size() && trace[i].position >= -200) ++i;
  return std::vector<SAMPLE_TRACE>(trace.begin() + std::min(i + 1, trace.size()), trace.end());
}

TEST_F(RecordReplay, AStoredSwingReplaysTheLiveSwingExactly) {
  // 1. The live shot, to a file.
  SCRIPTED_SWING swing;
  swing.release = 12;  // soon after the ball
  MEMHANDLE block = LiveShot(kWindSeed, kStart, swing);
  ASSERT_EQ(live_.motion, BALL_AT_REST);
  EXPECT_EQ(live_.rest_lie >> 8 & 0x7F, GND_HEAVY_ROUGH) << "the shot comes to rest in the rough";
  bool landed_in_rough = false;
  {
    const i32* land = PhyGetBallState()->landing;
    const f64 x = land[0] / f64{kMetre}, z = land[2] / f64{kMetre};
    landed_in_rough = x > kHeavyRough.min_x && x < kHeavyRough.max_x && z > kHeavyRough.min_z &&
                      z < kHeavyRough.max_z;
  }
  EXPECT_TRUE(landed_in_rough);
  const std::vector<SAMPLE_TRACE> live_trace = AfterStartPoint(Watched().trace);
  const auto live_sounds = Watched().sounds;
  const DIV_LAUNCHES live_divot = *DivGetLaunches();
  const f64 live_timing = MouGetSwing()->timing;
  const std::string recorded = BlockBytes(block);
  WriteFile("SHOTS/LIVE.REC", recorded);
  MemFreeMemory(&block);
  u8 stored_wind[WND_STATE_BYTES];
  std::memcpy(stored_wind, recorded.data() + MOU_HDR_WIND, WND_STATE_BYTES);

  // 2. Dirtied: another hole's wind, another shot, the history refilled, the runtime
  // generator moved on.
  const i32 tee[3] = {0, 0, 0};
  SCRIPTED_SWING other;
  other.target = 80;
  other.release = 20;
  MEMHANDLE other_block = LiveShot(kWindSeed + 99, tee, other);
  MemFreeMemory(&other_block);
  std::fill_n(MouGetSwing()->history, MOU_HISTORY_SIZE, i16{-123});
  for (int i = 0; i < 17; ++i) PltRand();
  MthRandSeed(4321);

  // 3. Read back and replayed.
  const std::string file = ReadFile("SHOTS/LIVE.REC");
  ASSERT_EQ(file, recorded);
  MEMHANDLE loaded = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(static_cast<u32>(file.size()), &loaded, &p, MID_KTZ3DATA, 0), 0);
  std::memcpy(p, file.data(), file.size());
  ASSERT_EQ(Replay(loaded), MOU_SWING_DONE);
  const std::vector<SAMPLE_TRACE>& replay_trace = Watched().trace;
  // Sample for sample from the first stored one (a pass may take one more sample at the end).
  const size_t n = std::min(replay_trace.size(), live_trace.size());
  const u16 release = BytGetU16(reinterpret_cast<const u8*>(recorded.data()) + MOU_HDR_RELEASE);
  ASSERT_GE(n, static_cast<size_t>(release));
  ASSERT_GE(release, 2);
  for (size_t i = 0; i < n; ++i) ASSERT_TRUE(replay_trace[i] == live_trace[i]) << "sample " << i;
  // The release on the sample the record names (the history count there).
  EXPECT_EQ(replay_trace[release - 2].button, 1);
  EXPECT_EQ(replay_trace[release - 1].button, 0);
  EXPECT_EQ(MouGetSwing()->timing, live_timing);
  // The strike: the same sound at the same volume, the divot of the same ground, club, power
  // and depth, headed as the unpacked trajectory.
  EXPECT_EQ(Watched().sounds, live_sounds);
  ASSERT_FALSE(live_sounds.empty());
  const DIV_LAUNCHES& divot = *DivGetLaunches();
  EXPECT_EQ(divot.divots, live_divot.divots + 2);  // the other shot's, then the replay's
  EXPECT_EQ(divot.depth, live_divot.depth);
  EXPECT_EQ(divot.full, live_divot.full);
  EXPECT_EQ(divot.club, live_divot.club);
  EXPECT_EQ(divot.power, live_divot.power);
  const PLAYBACK replayed = Playback();
  EXPECT_EQ(divot.direction, PhyGetLaunchHeading());
  // The wind restored at the set-up: the stored state but its gust clock.
  const WIND_STATE& w = Watched().wind_at_start;
  const u32 restored_words[6] = {w.random,
                                 static_cast<u32>(w.target),
                                 static_cast<u32>(w.gust),
                                 static_cast<u32>(w.countdown),
                                 static_cast<u32>(w.direction),
                                 static_cast<u32>(w.speed)};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(restored_words[i], BytGetU32(stored_wind + 4 * i)) << "word " << i;
  // 4. Saved again: the same bytes.
  MEMHANDLE again = MouSaveSwingRecord();
  EXPECT_TRUE(BlockBytes(again) == recorded);
  MemFreeMemory(&again);
  // The playback, rest and facts are those of the stored trajectory unpacked on its own.
  PhySetBallStart(kStart);
  PhyUnpackTrajectory(
      loaded, MOU_HEADER_SIZE +
                  2u * BytGetU16(reinterpret_cast<const u8*>(recorded.data()) + MOU_HDR_COUNT));
  EXPECT_TRUE(replayed == Playback());
  EXPECT_GT(replayed.events.size(), 0u);
  MemFreeMemory(&loaded);
}

// Each impact empties the event list: a shot without events after one with them has none.
TEST_F(RecordReplay, AShotWithoutEventsAfterOneWithThemHasAnEmptyEventList) {
  SCRIPTED_SWING swing;
  swing.release = 12;
  MEMHANDLE block = LiveShot(kWindSeed, kStart, swing);
  MemFreeMemory(&block);
  ASSERT_GT(Playback().events.size(), 0u);
  player_club = CLB_PUTT;
  SCRIPTED_SWING putt;
  putt.target = 30;
  const i32 tee[3] = {0, 0, 0};
  const SHOT_RESULT rolled = Play(CLB_PUTT, kFairway, tee, putt);
  ASSERT_EQ(rolled.motion, BALL_AT_REST);
  ASSERT_TRUE(rolled.events.empty()) << "the putt rolls without a sound";
  EXPECT_TRUE(Playback().events.empty());
}

TEST_F(RecordReplay, TheSameSwingFromAFreshStateRecordsTheSameBytes) {
  SCRIPTED_SWING swing;
  swing.release = 12;
  MEMHANDLE first = LiveShot(kWindSeed, kStart, swing);
  const std::string a = BlockBytes(first);
  MemFreeMemory(&first);
  // A fresh process state, as for the next test.
  TearDown();
  photo_ = 0;
  hole_ = hole_info_ = HOLE_INFO{};
  SetUp();
  MEMHANDLE second = LiveShot(kWindSeed, kStart, swing);
  EXPECT_TRUE(BlockBytes(second) == a);
  MemFreeMemory(&second);
}

// The replay of a record as text: the model after each sample, the strike's sounds, the rest.
std::string ReplaySummary() {
  std::ostringstream out;
  char line[200];
  for (size_t i = 0; i < Watched().trace.size(); ++i) {
    const SAMPLE_TRACE& t = Watched().trace[i];
    std::snprintf(line, sizeof line, "%3zu P %.17g A %.17g W %.17g T %.17g F %d B %u\n", i,
                  t.position, t.angle, t.power, t.timing, t.frame, t.button);
    out << line;
  }
  for (const auto& sound : Watched().sounds)
    out << "sound " << sound.first << " " << sound.second << "\n";
  i32 rest[3];
  PhyGetRestPosition(rest);
  out << "rest " << rest[0] << " " << rest[1] << " " << rest[2] << " lie "
      << PhyGetBallState()->rest_lie << "\n";
  return out.str();
}

// The kept record (tests/swing/golden/replay_record.bin, made by this test's live shot) and
// the summary of its replay; VERDANT_UPDATE_GOLDEN=1 makes both again.
TEST_F(RecordReplay, AKeptRecordReplaysToItsKeptSummary) {
  const std::string folder = std::string(VERDANT_TEST_SOURCE) + "/swing/golden/";
  const char* update = std::getenv("VERDANT_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    SCRIPTED_SWING swing;
    swing.release = 12;
    MEMHANDLE made = LiveShot(kWindSeed, kStart, swing);
    std::ofstream(folder + "replay_record.bin", std::ios::binary) << BlockBytes(made);
    MemFreeMemory(&made);
  }
  std::ifstream in(folder + "replay_record.bin", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string record = bytes.str();
  MEMHANDLE block = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(static_cast<u32>(record.size()), &block, &p, MID_KTZ3DATA, 0), 0);
  std::memcpy(p, record.data(), record.size());
  ASSERT_EQ(Replay(block), MOU_SWING_DONE);
  MemFreeMemory(&block);
  const std::string summary = ReplaySummary();
  if (update && std::string(update) == "1") {
    std::ofstream(folder + "replay_summary.txt", std::ios::binary) << summary;
    return;
  }
  std::ifstream kept(folder + "replay_summary.txt", std::ios::binary);
  ASSERT_TRUE(kept.good());
  std::ostringstream expected;
  expected << kept.rdbuf();
  EXPECT_EQ(summary, expected.str());
}

// A lesson's closing try, the professional's feedback running through every lesson hook: the
// shared generator is left as the same swing leaves it outside a lesson, and the swing's record
// replayed without the lesson is the same shot.
TEST_F(RecordReplay, ALessonSwingWithItsFeedbackDrawsNothingMoreAndReplaysExactly) {
  static const LESSON_SCRIPT_ROW try_row = {0, LES_OP_TRY, 1, 1, 0, "TRY"};
  SCRIPTED_SWING swing;
  swing.release = 12;
  MEMHANDLE plain = LiveShot(kWindSeed, kStart, swing);
  const u32 plain_next = MthRandNext();
  MemFreeMemory(&plain);
  // A fresh process state, the same swing at a lesson's closing try.
  TearDown();
  photo_ = 0;
  hole_ = hole_info_ = HOLE_INFO{};
  SetUp();
  PmdSetLesson(1);
  LesSetCurrentRow(&try_row);
  LesSetSection(29);  // the closing section: the tee shot's analysis
  LesSetSwingDeadline();
  MEMHANDLE lesson = LiveShot(kWindSeed, kStart, swing);
  EXPECT_EQ(MthRandNext(), plain_next);
  EXPECT_GT(LesGetSwingMeters()->peak_value, 0.5f);  // the gauge followed the swing
  const std::vector<SAMPLE_TRACE> live_trace = AfterStartPoint(Watched().trace);
  const std::string recorded = BlockBytes(lesson);
  // Replayed without the lesson: the same samples, and the trajectory the record stores.
  PmdSetLesson(0);
  LesSetCurrentRow(&LES_IDLE_ROW);
  ASSERT_EQ(Replay(lesson), MOU_SWING_DONE);
  const std::vector<SAMPLE_TRACE>& replay_trace = Watched().trace;
  const size_t n = std::min(replay_trace.size(), live_trace.size());
  ASSERT_GE(n, 10u);
  for (size_t i = 0; i < n; ++i) ASSERT_TRUE(replay_trace[i] == live_trace[i]) << "sample " << i;
  const PLAYBACK replayed = Playback();
  PhySetBallStart(kStart);
  PhyUnpackTrajectory(
      lesson, MOU_HEADER_SIZE +
                  2u * BytGetU16(reinterpret_cast<const u8*>(recorded.data()) + MOU_HDR_COUNT));
  EXPECT_TRUE(replayed == Playback());
  EXPECT_GT(replayed.track.size(), 10u);
  MemFreeMemory(&lesson);
}
}  // namespace
}  // namespace swing_test
