// A shot on the demo course: hole 1 of the demo installation on the pending game screen, one
// new right-handed player on the tee with the installation's golfer, and a drive swung with the
// shot harness's scripted mouse through the golfer window, played through PerformSwing with the
// real swing, flight, shot view and pacing on a virtual clock. The position ends at the flight's
// rest, every frame shows the ball at its projected place, each a point of the flight in its
// order, and the swing's record, loaded after the state was dirtied and replayed, flies the
// stored flight to the same rest and lie. The shared generator moves only in the flight's own
// steps, and not at all in the replay. Frames are written under /tmp/verdant-shot-frames.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/scene/ballview.h"
#include "course/scene/overlay.h"
#include "course/scene/overlay_seam.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/views.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/hofpanels.h"
#include "game/options.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "game/shotview.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/surface.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/launch.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "swing/shot.h"
#include "tools/harness/scene_swing_feed.h"
#include "tools/harness/shot_scene.h"

namespace {
const std::string kFrames = "/tmp/verdant-shot-frames/";
// The stored flight's codec keeps each point within half its step, which is coarsest while the
// ball flies fast: half a metre.
const i32 kRounding = 65536 / 2;

// The shared generator, state x 1664525 + 1013904223: its state read without a draw, and the
// number of draws that lead from one state to another (-1 beyond a million).
u32 GeneratorState() {
  u32 inverse = 1664525;  // the multiplier's inverse modulo 2^32, by Newton's steps
  for (int i = 0; i < 5; ++i) inverse *= 2 - 1664525 * inverse;
  const u32 state = (MthRandNext() - 1013904223) * inverse;
  MthRandSeed(state);
  return state;
}
i32 DrawsBetween(u32 from, u32 to) {
  for (i32 n = 0; n < 1000000; ++n, from = from * 1664525 + 1013904223)
    if (from == to) return n;
  return -1;
}

// The shared generator during a shot: its state at the launch, with the ball's state then (the
// strike's first sound comes straight after the launch, before any step of the flight), and at
// the end of the simulation (the first time the game sees the shot done after the swing).
struct DRAWS {
  bool launched = false, swung = false, ended = false;
  u32 launch_state = 0, end_state = 0;
  BALL_STATE ball_at_launch{};
};
DRAWS draws;
void SeeShotEnd() {
  if (draws.swung && !draws.ended && PhyGetBallState()->motion == BALL_SHOT_DONE) {
    draws.ended = true;
    draws.end_state = GeneratorState();
  }
}
i32 StrikeSound(u32, i32, i32, i32) {
  if (!draws.launched && MouGetSwing()->launched) {
    draws.launched = true;
    draws.launch_state = GeneratorState();
    draws.ball_at_launch = *PhyGetBallState();
  }
  return 1;
}
// One presented frame: the ball the overlays drew and where.
struct SEEN {
  i32 ball[3];
  u16 drawn;
  i16 x, y;
};
std::vector<SEEN> seen;
std::string dump_prefix;  // frames of the flight are written when set

void WatchedRender(const i32 ball[3], const i32 ground[3], u16 restart, OVL_BALL_DRAWING* record,
                   u16 target) {
  SeeShotEnd();
  GamRenderShotView(ball, ground, restart, record, target);
  seen.push_back(
      {{ball[0], ball[1], ball[2]}, record->ball_active, record->ball_x, record->ball_y});
}
// The frames to look at, once presented: the ball a few frames off the tee, the first frame
// on its way down (its highest point), the first frame it no longer falls (the landing).
void WatchedPace(u16 restart) {
  GamPaceShotFrame(restart);
  static u32 off_tee = 0, stage = 0;
  if (dump_prefix.empty() || seen.size() < 2) {
    off_tee = stage = 0;
    return;
  }
  const SEEN &now = seen.back(), &before = seen[seen.size() - 2];
  const char* name = nullptr;
  if (stage == 0 && now.ball[1] != seen.front().ball[1] && ++off_tee == 3)
    name = "tee";
  else if (stage == 1 && now.ball[1] < before.ball[1])
    name = "apex";
  else if (stage == 2 && now.ball[1] >= before.ball[1])
    name = "landing";
  if (name) {
    PltDumpFrame((kFrames + dump_prefix + name + ".png").c_str());
    ++stage;
  }
}
const OVL_HOOKS kWatched = {WatchedPace, LesGetPanelRect};
const OVL_BALL_SEAM kWatchedBall = {WatchedRender, nullptr};

GAM_SHOT_SEAM WatchingSeam() {
  GAM_SHOT_SEAM seam{};
  seam.control_swing = [](const i32 ball[3], i16 mode) {
    const i16 result = MouControlSwing(ball, mode);
    draws.swung = true;
    return result;
  };
  seam.simulate_shot = [](u32 deadline) {
    const u16 done = PhySimulateShot(deadline);
    SeeShotEnd();
    return done;
  };
  return seam;
}

// The 1 Wood at 65 % of the meter, straight through, aimed where the photo aims (the pin, 125 m
// out): it rests in play more than 100 m out, far enough for the reverse view.
SCRIPTED_SWING Drive() {
  SCRIPTED_SWING swing;
  swing.target = 65;
  return swing;
}

class DemoCourseShotTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PltClockSetVirtual(1000, 1);
    PltClockSetReadsPerStep(64);
    std::string error;
    ASSERT_TRUE(DemoStartShotScene(Installation(), &error)) << error;
    GameSwingFeedInstall();
    ASSERT_EQ(InpInitDirectInput(), 1u);
    // What the program's start loads for the swing besides the scene.
    PhyInitClubTable();
    ClbLoadGroundEffects();
    ClbStartup();
    PLAYER_SLOT player{};
    PlrInitNewSlot(&player);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&player, &index), 0);
    ASSERT_EQ(PlrSelect(index, 1), 0);
    ASSERT_EQ(PlrIsLeftHanded(), 0);
    PutBallOnTheTee();
    WinSendMessageByID(WID_GOLFERSPRITE, MSG_SHOW, 0, 0);
    DemoRedrawShotScene();
    OvlSetHooks(&kWatched);
    OvlSetBallSeam(&kWatchedBall);
    GamSetShotRefreshPeriod(19884);
    std::filesystem::create_directories(kFrames);
    seen.clear();
    dump_prefix.clear();
    seam_ = WatchingSeam();
    MouSetEffectPlayer(StrikeSound);
    GamSetShotSeam(&seam_);
  }
  void TearDown() override {
    GamSetShotSeam(nullptr);
    InpReleaseDirectInput();
    AnmFreeSwing();
    DemoStopShotScene();
    StartupTest::TearDown();
  }
  // The installation the scene plays on: the tests' own, which nothing writes into.
  virtual std::string Installation() { return VERDANT_DEMO_DATA; }
  static void PutBallOnTheTee() {
    ASSERT_EQ(PlrSetupForHole(1), 0);
    PlrSetClub(CLB_1W);
    ASSERT_TRUE(DemoShowPlayerPhoto());
    GamSetAimMarkerX(PhoDefaultAimX());  // as the game aims a player coming to the ball
    ASSERT_EQ(AnmLoadSwing(PlrGetStanceSwing()), 0);
  }
  // One shot through PerformSwing in the mode, the live one swung by the script: the position
  // it leaves.
  static void Shoot(i16 mode, i32 position[3]) {
    DemoSwingFeed() = DEMO_SWING_FEED{};
    if (mode == MOU_MODE_LIVE) GameSwingFeedPlan(Drive());
    PlrGetBallPosition(position);
    seen.clear();
    draws = DRAWS{};
    EXPECT_EQ(PerformSwing(position, mode), GAM_SWING_RESTED);
    EXPECT_TRUE(draws.ended);
  }
  GAM_SHOT_SEAM seam_{};
  // Every drawn ball sits on its projection into view 1 (half pixels), sized by its depth.
  static void ExpectDrawnAtProjection(const std::vector<SEEN>& frames) {
    u32 drawn = 0;
    for (const SEEN& f : frames) {
      i16 at[2];
      const bool inside = CamProjectPoint(f.ball, at, 1) == 0;
      if (!f.drawn) continue;
      ++drawn;
      ASSERT_TRUE(inside);
      const u16 size = GamBallSizeAt(-CamLastDepth() >> 16);
      EXPECT_EQ(f.x, at[0] / 2 - size / 2 + 1);
      EXPECT_EQ(f.y, at[1] / 2 - size + 1);
    }
    EXPECT_GT(drawn, frames.size() / 2) << "the ball is seen for most of its flight";
  }
  // The recorded flight's points from the start, sample by sample (the playback is used up).
  static std::vector<std::vector<i32>> Track() {
    const BALL_STATE& b = *PhyGetBallState();
    std::vector<std::vector<i32>> track = {{b.start[0], b.start[1], b.start[2]}};
    PhyRestartPlayback();
    for (u16 n = 0; n < b.sample_count; ++n) {
      i32 ball[3], ground[3];
      PhyFireSampleEvents(1, ball, ground, 0);
      track.push_back({ball[0], ball[1], ball[2]});
    }
    return track;
  }
  // Each frame's ball is a point of the track, never one before the last frame's.
  static void ExpectAlongTheTrack(const std::vector<SEEN>& frames,
                                  const std::vector<std::vector<i32>>& track) {
    size_t at = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const std::vector<i32> ball(frames[i].ball, frames[i].ball + 3);
      while (at < track.size() && track[at] != ball) ++at;
      ASSERT_LT(at, track.size()) << "frame " << i;
    }
    EXPECT_GE(at + 2, track.size()) << "the last frames reach the rest";
  }
};

TEST_F(DemoCourseShotTest, ASwungDriveIsSeenToItsRestAndItsRecordReplaysIt) {
  i32 position[3];
  dump_prefix = "drive_";
  Shoot(MOU_MODE_LIVE, position);
  dump_prefix.clear();
  i32 rest[3];
  PhyGetRestPosition(rest);
  EXPECT_EQ(std::vector<i32>(position, position + 3), std::vector<i32>(rest, rest + 3));
  const u16 rest_lie = PhyGetRestLie();
  EXPECT_TRUE(rest_lie & LIE_IN_PLAY);
  EXPECT_LT(rest[2], -100 * 65536) << "a drive, not a mishit";
  ASSERT_GT(seen.size(), 40u);
  ExpectDrawnAtProjection(seen);
  // A right-handed golfer stands left of the ball: the film's middle left of the ball on the tee.
  u16 golfer_x = 0, golfer_y = 0, width = 0, height = 0;
  AnmGetScreenPos(&golfer_x, &golfer_y);
  AnmGetFrameSize(&width, &height);
  const auto first = std::find_if(seen.begin(), seen.end(), [](const SEEN& f) { return f.drawn; });
  ASSERT_NE(first, seen.end());
  EXPECT_LT(golfer_x + width / 2, first->x);
  const std::vector<std::vector<i32>> live_track = Track();
  ExpectAlongTheTrack(seen, live_track);
  MEMHANDLE record = MouSaveSwingRecord();
  EXPECT_GT(MouHeaderGetU16(MOU_HDR_COUNT), 20) << "the swing was sampled";

  // From the swing's start point to the end of the simulation the generator moves only in the
  // flight's own steps: nothing draws it up to the launch, and the flight simulated again on
  // its own from the launch flies the same track with as many draws.
  ASSERT_TRUE(draws.launched);
  EXPECT_EQ(DrawsBetween(MouHeaderGetU16(MOU_HDR_SEED), draws.launch_state), 0);
  const i32 flight_draws = DrawsBetween(draws.launch_state, draws.end_state);
  EXPECT_GT(flight_draws, 0) << "the ball's contacts with the ground draw it";
  *PhyGetBallState() = draws.ball_at_launch;
  MthRandSeed(draws.launch_state);
  for (u32 i = 0; i < 100000 && !PhySimulateShot(0); ++i) {
  }
  EXPECT_EQ(DrawsBetween(draws.launch_state, GeneratorState()), flight_draws);
  EXPECT_EQ(Track(), live_track);

  // The state dirtied: the generators drawn, the swing's samples overwritten, the ball back on
  // the tee; the record loaded and played with no mouse.
  MthRandSeed(4321);
  for (int i = 0; i < 17; ++i) PltRand();
  std::fill_n(MouGetSwing()->history, MOU_HISTORY_SIZE, i16{-123});
  PutBallOnTheTee();
  PlrGetBallPosition(position);
  ASSERT_EQ(MouLoadSwingRecord(record, position), 0);
  MemFreeMemory(&record);
  Shoot(MOU_MODE_REPLAY, position);
  // The stored flight is the live one within its codec's rounding, to the same rest and lie.
  const std::vector<std::vector<i32>> replay_track = Track();
  ASSERT_EQ(replay_track.size(), live_track.size());
  for (size_t i = 0; i < live_track.size(); ++i)
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(replay_track[i][k], live_track[i][k], kRounding) << i;
  PhyGetRestPosition(rest);
  EXPECT_EQ(std::vector<i32>(position, position + 3), std::vector<i32>(rest, rest + 3));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(rest[k], live_track.back()[k], kRounding);
  EXPECT_EQ(PhyGetRestLie(), rest_lie);
  // Every frame shows the ball at its projection, a point of that flight in its order.
  ExpectDrawnAtProjection(seen);
  ExpectAlongTheTrack(seen, replay_track);
  // Nothing drew the generator from the seed the replay restored to the end of the simulation.
  EXPECT_EQ(DrawsBetween(MouHeaderGetU16(MOU_HDR_SEED), draws.end_state), 0);
}
// The same scene on a copy of the installation's drive C:, whose saved shots are removed, for
// the tests that save.
class DemoCourseSavingTest : public DemoCourseShotTest {
 protected:
  std::string Installation() override {
    const std::string copy = root_ + "/installation";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(std::string(VERDANT_DEMO_DATA) + "/verdant", copy + "/verdant",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(copy + "/verdant/SAVED/SHOTS");
    std::filesystem::create_directory_symlink(std::string(VERDANT_DEMO_DATA) + "/cd", copy + "/cd");
    return copy;
  }
};

// A drive kept as a saved shot and as its player's first stroke: each read puts back the ball,
// lie, club, stance, weather and aim of the shot and loads its swing, which rests where the
// drive did.
TEST_F(DemoCourseSavingTest, ADriveSavedAndLoggedIsRestoredAndRestsWhereItDid) {
  ASSERT_EQ(SvrCreateSaveFolders(), 0);
  const u32 clock = 851212800u;
  PltClockSetWallClock(&clock);
  PlrSetStanceWord(0x3044);
  GopSetOption(GOP_WIND_SPEED, 3);
  GopSetOption(GOP_WIND_VARIABILITY, 1);
  GopSetOption(GOP_WEATHER_DRYNESS, 50);
  i32 start[3];
  PlrGetBallPosition(start);
  const u16 start_lie = PlrGetBallLie(), aim = GamGetAimMarkerX();
  i32 position[3];
  Shoot(MOU_MODE_LIVE, position);
  i32 rest[3];
  PhyGetRestPosition(rest);
  const u16 rest_lie = PhyGetRestLie();
  ASSERT_EQ(ShrSaveShotToSaved(), 0);
  ASSERT_EQ(SvrAppendShotEntry(PlrGetCurrentIndex(), 1, SHT_NORMAL), 0);
  // By the program's names: the scene's current folder is the installation's.
  auto program_file = [](const char* name) {
    std::vector<u8> bytes;
    ShrLoadFileBytes(name, &bytes);
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string saved = program_file("SAVED\\SHOTS\\SHOT0001.REC");
  char temp_name[32];
  SvrTempPath(PlrGetCurrentIndex(), temp_name, sizeof temp_name);
  const std::string temp = program_file(temp_name);
  ASSERT_GT(saved.size(), SHR_HEADER_BYTES);
  ASSERT_GE(temp.size(), SVR_TEMP_HEADER_BYTES + saved.size());
  SVR_TEMP_HEADER header;
  SvrDecodeTempHeader(reinterpret_cast<const u8*>(temp.data()), &header);
  ASSERT_EQ(header.bytes[0], saved.size() + 12);  // the entry's record is the saved shot's size
  EXPECT_EQ(temp.substr(224, saved.size()), saved);
  SHOT_RECORD_HEADER h;
  ShrDecodeHeader(reinterpret_cast<const u8*>(saved.data()), &h);
  EXPECT_EQ(h.time, clock);
  EXPECT_EQ(h.hole, 1);
  EXPECT_EQ(h.length, MthDistance3D(start, rest));

  std::vector<i32> first_rest;
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read == 0 ? "the saved shot" : "the temporary file's entry");
    // The state dirtied: another ball, lie, club, stance, weather and aim, the generator drawn
    // and the swing's samples overwritten.
    const i32 elsewhere[3] = {start[0] + 5 * 65536, start[1], start[2] - 20 * 65536};
    PlrSetBallPosition(elsewhere);
    PlrSetBallLie(rest_lie);
    PlrSetClub(CLB_1W + 5);
    PlrSetStanceWord(0x3000);
    GopSetOption(GOP_WIND_SPEED, 9);
    GopSetOption(GOP_WIND_VARIABILITY, 0);
    GopSetOption(GOP_WEATHER_DRYNESS, 33);
    GamSetAimMarkerX(static_cast<u16>(aim + 40));
    MthRandSeed(4321);
    std::fill_n(MouGetSwing()->history, MOU_HISTORY_SIZE, i16{-123});
    if (read == 0) {
      ASSERT_EQ(ShrLoadSavedShot(0, 0), 0);
    } else {
      u16 kind = 99;
      ASSERT_EQ(SvrReadShotEntry(PlrGetCurrentIndex(), 1, 1, &kind), 0);
      EXPECT_EQ(kind, SHT_NORMAL);
    }
    PlrGetBallPosition(position);
    EXPECT_EQ(std::vector<i32>(position, position + 3), std::vector<i32>(start, start + 3));
    EXPECT_EQ(PlrGetBallLie(), start_lie);
    EXPECT_EQ(PlrGetClub(), CLB_1W);
    u16 stance = 0;
    PlrGetStanceWord(&stance);
    EXPECT_EQ(stance, 0x3044);
    EXPECT_EQ(GopGetOption(GOP_WIND_SPEED), 3);
    EXPECT_EQ(GopGetOption(GOP_WIND_VARIABILITY), 1);
    EXPECT_EQ(GopGetOption(GOP_WEATHER_DRYNESS), 50);
    EXPECT_EQ(GamGetAimMarkerX(), aim);
    Shoot(MOU_MODE_REPLAY, position);
    i32 replayed[3];
    PhyGetRestPosition(replayed);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(replayed[k], rest[k], kRounding);
    EXPECT_EQ(PhyGetRestLie(), rest_lie);
    if (read == 0)
      first_rest.assign(replayed, replayed + 3);
    else
      EXPECT_EQ(std::vector<i32>(replayed, replayed + 3), first_rest);  // the same record
  }
}

// The installation's three saved shots: each is read whole on its hole and its replay rests
// where it says its shot did (its length from the start and its distance to the pin): a drive
// from the tee, an approach that stops on the green, a putt that is holed.
TEST_F(DemoCourseShotTest, TheInstalledSavedShotsReplayToTheirStoredRests) {
  for (u16 n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(ShrReadSavedShotHeader(n - 1), 0);
    SHOT_RECORD_HEADER h;
    HofGetShotSummary(&h);
    EXPECT_EQ(h.hole, 1);
    EXPECT_EQ(h.time, 851212800u);
    ASSERT_EQ(PlrSetupForHole(1), 0);
    ASSERT_EQ(ShrLoadSavedShot(0, n - 1), 0);
    i32 start[3];
    PlrGetBallPosition(start);
    EXPECT_EQ(std::vector<i32>(start, start + 3), std::vector<i32>(h.start, h.start + 3));
    u16 photo = 0;
    ASSERT_EQ(PhoChoosePhoto(start, &photo, PHO_MODE_GOLFER, PlrLieMaterial(h.lie)), 0);
    PlrSetPhotoNumber(photo);
    ASSERT_TRUE(DemoShowPlayerPhoto());
    ASSERT_EQ(AnmLoadSwing(PlrGetStanceSwing()), 0);
    i32 position[3];
    Shoot(MOU_MODE_REPLAY, position);
    i32 rest[3];
    PhyGetRestPosition(rest);
    EXPECT_NEAR(MthDistance3D(start, rest), h.length, kRounding);
    EXPECT_NEAR(CrsDistanceToPin(rest), h.rest_to_pin, kRounding);
    const u16 lie = PhyGetRestLie();
    if (n == 1) {
      EXPECT_EQ(h.club, CLB_1W);
      EXPECT_EQ(h.lie, PLR_TEE_LIE);
    }
    if (n == 2) {
      EXPECT_EQ(PlrLieMaterial(lie), PLR_MAT_GREEN);
    }
    if (n == 3) {
      EXPECT_EQ(h.club, CLB_PUTT);
      EXPECT_EQ(PlrLieGround(lie), PLR_GND_HOLED);
    }
  }
}

// With the reverse view on, the drive's last part is seen from a photo of the landing area:
// the game screen shows another photo, the ball still drawn at its projection there.
TEST_F(DemoCourseShotTest, TheReverseViewShowsTheLandingFromItsPhoto) {
  OptSetOption(OPT_REVERSE_VIEW, 1);
  PHOTO_KEY tee_key = 0;
  PhoGetCurrentKey(&tee_key);
  i32 position[3];
  Shoot(MOU_MODE_LIVE, position);
  PHOTO_KEY key = 0;
  PhoGetCurrentKey(&key);
  EXPECT_NE(PhoKeyPhoto(key), PhoKeyPhoto(tee_key)) << "switched to the landing area's photo";
  const BITMAP_INFO* shown = WinGetBitmapRecord(WinGetWinHandleFromWindowID(WID_GAMESCREEN));
  EXPECT_NE(shown->pixels, DemoShotScenePhoto());
  ExpectDrawnAtProjection(std::vector<SEEN>(seen.end() - 10, seen.end()));
  ASSERT_TRUE(PltDumpFrame((kFrames + "reverse_view.png").c_str()));
  OptSetOption(OPT_REVERSE_VIEW, 0);
}
}  // namespace
