// What the options show in play, on hole 1 of the quick demo installation: shots played from the
// play window through PerformSwing with the real swing, flight, overlays and pacing. With shadows
// and divots on, the golfer's shadow darkens the photo beside the feet and a fairway iron leaves
// its scar; with them off neither shows. A tee shot carried into the pond splashes there, the
// ball last drawn over water the photo shows.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/options.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/scene/ballview.h"
#include "course/scene/divot.h"
#include "course/scene/overlay.h"
#include "course/scene/overlay_seam.h"
#include "course/scene/photochoice.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/options.h"
#include "game/roundflow.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotview.h"
#include "tools/harness/scene_swing_feed.h"
#include "gfx/toolkit/windowids.h"
#include "playwindow_fixture.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/mouse.h"
#include "swing/shot.h"

namespace {
const i32 M = 65536;
const u16 kWater = 18;  // the ground code of water

// What the frames of a shot showed.
struct SEEN {
  u32 before_ball = 0;         // frames before the club reached the ball
  u32 shaded = 0;              // most pixels beside the golfer's feet darker than the photo
  u32 effect[DIV_SLOTS] = {};  // most pixels of each effect's rectangle unlike the photo
  bool ball_drawn = false;
  i32 ball[3] = {};  // the last ball drawn
};
SEEN seen;

const u16* Photo() {
  const BITMAP_INFO* photo = WinGetBitmapRecord(WinGetWinHandleFromWindowID(WID_GAMESCREEN));
  void* p = nullptr;
  MemGetPointerFromID(photo->pixels, &p);
  return static_cast<const u16*>(p);
}
const u16* Back() { return PltSurfacePixels(DspGetBackSurface()); }

// Darker in every component of 5-6-5 and not the same.
bool Darker(u16 a, u16 b) {
  return a != b && (a >> 11) <= (b >> 11) && (a >> 5 & 63) <= (b >> 5 & 63) && (a & 31) <= (b & 31);
}

// The back buffer's pixels darker than the photo in the rows around the golfer's lowest pixel,
// from 60 pixels left of the sprite to 60 right of it, the golfer's own pixels left out.
u32 ShadedBesideTheFeet() {
  u16 gx = 0, gy = 0, gw = 0, gh = 0;
  AnmGetScreenPos(&gx, &gy);
  AnmGetFrameSize(&gw, &gh);
  const u8* matte = AnmGetMatte();
  i32 feet = -1;
  for (i32 y = gh - 1; y >= 0 && feet < 0; --y)
    for (i32 x = 0; x < gw && feet < 0; ++x)
      if (matte[y * gw + x]) feet = gy + y;
  if (feet < 0) return 0;
  const u16 *back = Back(), *photo = Photo();
  u32 n = 0;
  for (i32 y = std::max(feet - 8, 0); y <= std::min(feet + 8, 479); ++y)
    for (i32 x = std::max(gx - 60, 0); x < std::min(gx + gw + 60, 640); ++x) {
      const i32 mx = x - gx, my = y - gy;
      if (mx >= 0 && my >= 0 && mx < gw && my < gh && matte[my * gw + mx]) continue;
      n += Darker(back[y * 640 + x], photo[y * 640 + x]);
    }
  return n;
}

// The pixels of an effect's rectangle that differ from the photo.
u32 EffectPixels(const DIV_EFFECT& e) {
  const u16 *back = Back(), *photo = Photo();
  u32 n = 0;
  for (i32 y = std::max<i32>(e.y0, 0); y < std::min<i32>(e.y1, 480); ++y)
    for (i32 x = std::max<i32>(e.x0, 0); x < std::min<i32>(e.x1, 640); ++x)
      n += back[y * 640 + x] != photo[y * 640 + x];
  return n;
}

// Each frame as composed, before it is presented: the shadow while the club has not reached the
// ball, and the effects drawn.
void WatchedPace(u16 restart) {
  if (!MouGetSwing()->launched) {
    ++seen.before_ball;
    seen.shaded = std::max(seen.shaded, ShadedBesideTheFeet());
  }
  for (u16 slot = 0; slot < DIV_SLOTS; ++slot) {
    const DIV_EFFECT& e = *DivGetEffect(slot);
    if (e.active && e.visible) seen.effect[slot] = std::max(seen.effect[slot], EffectPixels(e));
  }
  GamPaceShotFrame(restart);
}
void WatchedRender(const i32 ball[3], const i32 ground[3], u16 restart, OVL_BALL_DRAWING* record,
                   u16 target) {
  GamRenderShotView(ball, ground, restart, record, target);
  if (!record->ball_active) return;
  seen.ball_drawn = true;
  std::copy(ball, ball + 3, seen.ball);
}
const OVL_HOOKS kWatched = {WatchedPace, LesGetPanelRect};
const OVL_BALL_SEAM kWatchedBall = {WatchedRender, nullptr};

class PlayEffectsTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSetOption(OPT_VIDEO, 0);
    GopSetOption(GOP_MATCH_TYPE, 0);
    ClbLoadDistances();
    AddPlayer("Ann Lee", 200);
    BuildScreen();
    ASSERT_EQ(GamSetCurrentHole(1), 0);
    StartHole();
  }
  void TearDown() override {
    GamSetShotSeam(nullptr);
    PlayScreenTest::TearDown();
  }
  void StartHole() {
    ASSERT_EQ(GamStartHole(), 0);
    RunFor(2500);  // the play screen entered, the aim marker hidden again
  }
  // The options as the system options screen applies them.
  static void SetOptions(u16 shadows, u16 divots) {
    OptSetOption(OPT_SHADOWS, shadows);
    OptSetOption(OPT_DIVOTS, divots);
    ShdApplyOption();
    DivApplyOptions();
  }
  // The ball moved to a point as a shot's rest leaves it, and its shot prepared.
  void PlaceBall(i32 at[3]) {
    at[1] = TerGroundHeight(at);
    PlrSetBallPosition(at);
    const u16 lie = TerLieAt(at, 0);
    PlrSetBallLie(lie);
    u16 photo = 0;
    ASSERT_EQ(PhoChoosePhoto(at, &photo, 2, static_cast<u8>(lie)), 0);
    PlrSetPhotoNumber(photo);
    ASSERT_EQ(GamNextShot(1), 1);
    RunFor(2500);
  }
  // The aim marker on the column whose line from the ball runs toward the point.
  static void AimAt(const i32 point[3]) {
    i32 ball[3];
    PlrGetBallPosition(ball);
    f32 bearing = 0;
    CamBearingBetween(&bearing, point, ball);
    u16 best = 0;
    f64 best_off = 1e9;
    for (i16 column = 0; column < 640; ++column) {
      const f64 off =
          std::abs(std::remainder(CamBearingToScreenColumn(ball, column, 0) - bearing, 2 * M_PI));
      if (off < best_off) {
        best_off = off;
        best = static_cast<u16>(column);
      }
    }
    GamSetAimMarkerX(best);
  }
  // The player's click swings the club, the swing's mouse reports scripted; what it showed.
  void Shoot(u8 club, const SCRIPTED_SWING& swing) {
    PlrSetClub(club);
    seen = SEEN{};
    OvlSetHooks(&kWatched);
    OvlSetBallSeam(&kWatchedBall);
    GameSwingFeedInstall();
    GameSwingFeedPlan(swing);
    PltClockSetVirtual(PltClockMs(), 1);
    PltClockSetReadsPerStep(64);
    WinSendMessageByID(GAM_WID_PLAYWINDOW, MSG_CLICK, 0, 0);
    PltClockSetVirtual(PltClockMs(), 0);
    ASSERT_FALSE(CycleCalls().calls.empty());
    EXPECT_EQ(CycleCalls().calls.back(), "shot result");
  }
};

// A pitching wedge from the middle of the fairway, the button let go before the club reaches the
// ball (only a strike behind the ball takes turf): with the options on the shadow lies beside the
// feet while the golfer swings and the scar is drawn; with them off neither.
TEST_F(PlayEffectsTest, TheShadowAndTheDivotOfAFairwayIronShowAsTheOptionsSay) {
  for (const u16 on : {1, 0}) {
    SCOPED_TRACE(on ? "on" : "off");
    SetOptions(on, on);
    i32 fairway[3] = {0, 0, -100 * M};
    PlaceBall(fairway);
    ASSERT_EQ(PlrGetBallLie() >> 8 & 0x7F, GND_FAIRWAY);
    SCRIPTED_SWING swing;
    swing.target = 50;
    swing.release = 2;
    const u32 divots = DivGetLaunches()->divots;
    Shoot(CLB_PW, swing);
    EXPECT_EQ(DivGetLaunches()->divots, divots + 1);
    EXPECT_GT(seen.before_ball, 10u);
    if (on) {
      EXPECT_GT(seen.shaded, 20u);
      EXPECT_GT(seen.effect[1], 3u) << "the scar";
    } else {
      EXPECT_EQ(seen.shaded, 0u);
      EXPECT_EQ(seen.effect[1], 0u);
    }
  }
}

// A tee shot carried into the pond (70 m out, 13 m right of the line): it ends in the water out of
// play, its splash is drawn, and the ball is last drawn over water the photo shows.
TEST_F(PlayEffectsTest, ABallCarriedIntoThePondSplashesInTheWaterThePhotoShows) {
  const i32 pond[3] = {13 * M, 0, -70 * M};
  bool in_water = false;
  for (const f64 target : {70.0, 68.0, 72.0, 66.0, 74.0}) {
    AimAt(pond);
    SCRIPTED_SWING swing;
    swing.target = target;
    Shoot(CLB_6I, swing);
    in_water = (PhyGetRestLie() >> 8 & 0x7F) == kWater;
    if (in_water) break;
    StartHole();
  }
  ASSERT_TRUE(in_water) << "no carry reached the pond";
  EXPECT_FALSE(PhyGetRestLie() & LIE_IN_PLAY);
  EXPECT_GT(seen.effect[2], 40u) << "the splash";
  ASSERT_TRUE(seen.ball_drawn);
  i32 under[3] = {seen.ball[0], 0, seen.ball[2]};
  EXPECT_EQ(TerLieAt(under, 0) >> 8 & 0x7F, kWater);
  under[1] = TerGroundHeight(under);
  EXPECT_EQ(ZbfPointVisible(under, 0), 1) << "the photo shows the water under the ball";
}
}  // namespace
