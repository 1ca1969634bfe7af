// A shot on the demo course: hole 1 of the demo installation on the pending game screen, one
// new right-handed player on the tee with the installation's golfer, and a drive struck where
// the swing strikes it, played through PerformSwing with the real flight, shot view and pacing
// on a virtual clock. The position ends at the flight's rest, every frame shows the ball at its
// projected place, each a point of the flight in its order, and the same drive played again
// after the state was dirtied flies the same flight and shows the ball along it. Frames are written
// under /tmp/verdant-shot-frames.
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/maths.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/overlay.h"
#include "course/photo.h"
#include "course/views.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/shotview.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/crandom.h"
#include "platform/surface.h"
#include "screens/pending.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/impact.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "tools/demo_shot_scene.h"

namespace {
const std::string kFrames = "/tmp/verdant-shot-frames/";

// One presented frame: the ball the overlays drew and where.
struct SEEN {
  i32 ball[3];
  u16 drawn;
  i16 x, y;
};
std::vector<SEEN> seen;
std::vector<u32> dump_at;  // frame indices to write out
std::string dump_prefix;

void WatchedRender(const i32 ball[3], const i32 ground[3], u16 restart, OVL_BALL_DRAWING* record,
                   u16 target) {
  GamRenderShotView(ball, ground, restart, record, target);
  seen.push_back(
      {{ball[0], ball[1], ball[2]}, record->ball_active, record->ball_x, record->ball_y});
}
void WatchedPace(u16 restart) {
  GamPaceShotFrame(restart);
  for (size_t i = 0; i < dump_at.size(); ++i)
    if (seen.size() == dump_at[i])
      PltDumpFrame((kFrames + dump_prefix + std::to_string(i) + ".png").c_str());
}
const OVL_HOOKS kWatched = {WatchedRender, GamDrawSavedImages, WatchedPace, LesGetPanelRect};

// The swing's strike as the swing makes it: the 1 Wood at 70 % from the position, aimed as the
// aim marker aims, at the pin's column of the photo (the drive rests in play, 140 m out), with
// the generators seeded.
i16 StrikeDrive(const i32 ball[3], i16) {
  i16 pin[2];
  CrsPinScreenPoint(pin);
  MthRandSeed(1234);  // the generators as a stored swing's replay restores them
  PltSrand(1);
  PhySetBallStart(ball);
  PhyClubBallImpact(CLB_1W, 0.7, 0, 0, CamBearingToScreenColumn(ball, pin[0], 0), 0);
  PhyAdjustLaunch(1.0, 0);
  PhyRestartPlayback();
  return MOU_SWING_DONE;
}

class DemoCourseShotTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PltClockSetVirtual(1000, 1);
    std::string error;
    ASSERT_TRUE(DemoStartShotScene(VERDANT_DEMO_DATA, &error)) << error;
    PhyInitClubTable();
    PLAYER_SLOT player{};
    PlrInitNewSlot(&player);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&player, &index), 0);
    ASSERT_EQ(PlrSelect(index, 1), 0);
    ASSERT_EQ(PlrIsLeftHanded(), 0);
    ASSERT_EQ(PlrSetupForHole(1), 0);
    PlrSetClub(CLB_1W);
    ASSERT_TRUE(DemoShowPlayerPhoto());
    ASSERT_EQ(AnmLoadSwing(PlrGetStanceSwing()), 0);
    WinSendMessageByID(GAM_WID_SHOT_GOLFER, MSG_SHOW, 0, 0);
    DemoRedrawShotScene();
    OvlSetHooks(&kWatched);
    GamSetShotRefreshPeriod(19884);
    std::filesystem::create_directories(kFrames);
    seen.clear();
    dump_at.clear();
  }
  void TearDown() override {
    GamSetShotSeam(nullptr);
    AnmFreeSwing();
    DemoStopShotScene();
    StartupTest::TearDown();
  }
  // One shot through PerformSwing in the mode: the position it leaves.
  void Shoot(i16 mode, i32 position[3]) {
    GAM_SHOT_SEAM seam{};
    seam.control_swing = StrikeDrive;
    seam.swing_step = []() -> u16 { return 0; };
    GamSetShotSeam(&seam);
    PlrGetBallPosition(position);
    seen.clear();
    EXPECT_EQ(PerformSwing(position, mode), GAM_SWING_RESTED);
  }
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

TEST_F(DemoCourseShotTest, ADriveFromTheTeeIsSeenToItsRestAndPlaysAgainTheSame) {
  i32 position[3];
  Shoot(MOU_MODE_LIVE, position);
  i32 rest[3];
  PhyGetRestPosition(rest);
  EXPECT_EQ(std::vector<i32>(position, position + 3), std::vector<i32>(rest, rest + 3));
  const u16 rest_lie = PhyGetRestLie();
  EXPECT_TRUE(rest_lie & LIE_IN_PLAY);
  ASSERT_GT(seen.size(), 40u);
  ExpectDrawnAtProjection(seen);
  const std::vector<SEEN> live = seen;
  const std::vector<std::vector<i32>> live_track = Track();
  ExpectAlongTheTrack(live, live_track);
  // The frames to look at: the ball leaving the tee, at its highest, landing.
  u32 apex = 0, landing = 0;
  for (u32 i = 0; i < live.size(); ++i)
    if (live[i].ball[1] > live[apex].ball[1]) apex = i;
  for (u32 i = apex; i + 1 < live.size() && !landing; ++i)
    if (live[i + 1].ball[1] >= live[i].ball[1]) landing = i + 1;
  dump_at = {3, apex + 1, landing + 1};

  // The state dirtied, the ball back on the tee, the drive played again.
  MthRandSeed(4321);
  for (int i = 0; i < 17; ++i) PltRand();
  ASSERT_EQ(PlrSetupForHole(1), 0);
  ASSERT_TRUE(DemoShowPlayerPhoto());
  dump_prefix = "drive_";
  Shoot(MOU_MODE_REPLAY, position);
  EXPECT_EQ(std::vector<i32>(position, position + 3), std::vector<i32>(rest, rest + 3));
  EXPECT_EQ(PhyGetRestLie(), rest_lie);
  EXPECT_EQ(Track(), live_track);
  ExpectDrawnAtProjection(seen);
  ExpectAlongTheTrack(seen, live_track);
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
  const BITMAP_INFO* shown = WinGetBitmapRecord(WinGetWinHandleFromWindowID(GAM_WID_GAMESCREEN));
  EXPECT_NE(shown->pixels, DemoShotScenePhoto());
  ExpectDrawnAtProjection(std::vector<SEEN>(seen.end() - 10, seen.end()));
  ASSERT_TRUE(PltDumpFrame((kFrames + "reverse_view.png").c_str()));
  OptSetOption(OPT_REVERSE_VIEW, 0);
}
}  // namespace
