// The shot view: the ball's size, place, sub-pixel phase and blend, the shadow point, the
// restore of what they covered, the pages' records, a target window's copy, and the pacing of
// the presentations on a virtual clock.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/options.h"
#include "course/course.h"
#include "course/occlusion.h"
#include "course/scene/ballview.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotview.h"
#include "game/startup_seam.h"
#include "gfx/draw.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "shot_fixture.h"
#include "swing/animation.h"
#include "swing/golfer_fixture.h"

namespace {
const i32 M = 65536;

class ShotViewTest : public GameViewTest {
 protected:
  // A world point that projects to half pixel (hx, hy) of view 1 at a distance in metres,
  // checked against the projection.
  void BallAt(i32 out[3], i32 hx, i32 hy, f64 metres) {
    const i32 depth = static_cast<i32>(metres * M);
    out[0] = static_cast<i32>(static_cast<i64>(hx - 640) * depth / 1280);
    out[1] = static_cast<i32>(static_cast<i64>(480 - hy) * depth / 2560);  // the pitch row
    out[2] = -depth;
    i16 screen[2];
    CamProjectPoint(out, screen, 1);
    // Corrected where the camera's rows scale or the depth leaves a fraction.
    for (i32 step = 0; step < 4000 && (screen[0] != hx || screen[1] != hy); ++step) {
      const i32 gain = step < 40 ? std::max(depth / 2560, 1) : 1;
      out[0] += (hx - screen[0]) * gain;
      out[1] -= (hy - screen[1]) * gain;
      CamProjectPoint(out, screen, 1);
    }
    ASSERT_EQ(screen[0], hx);
    ASSERT_EQ(screen[1], hy);
  }
  std::vector<u16> Screen() { return std::vector<u16>(Back(), Back() + 640 * 480); }
  // A window of the marker's class with a side x side picture of 0x5A5A pixels.
  u16 PictureWindow(u16 side) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, WID_SHOTVIEW, CLS_SHOTVIEW, 0, 0, 0, 1, 1, WIN_ROOT, 0), 0);
    MEMHANDLE pixels = 0;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(2u * side * side, &pixels, &p, MID_DATA, 0), 0);
    std::memset(p, 0x5A, 2u * side * side);
    BITMAP_INFO info{};
    info.format = 6;
    info.width = info.height = side;
    info.pixels = pixels;
    EXPECT_EQ(WinSetBitmapInfo(window, &info), 0);
    return window;
  }
  // The ball alone, as the record reports it.
  OVL_BALL_DRAWING Draw(const i32 ball[3], u16 target = GAM_DRAW_TO_BACK_BUFFER) {
    OVL_BALL_DRAWING r{};
    r.ball_active = 1;
    GamRenderShotView(ball, ball, 1, &r, target);
    return r;
  }
};

struct SIZE_CASE {
  f64 metres;
  u16 size;
};
TEST_P(ShotViewTest, TheSizeFollowsTheDistanceAndTheSquareSitsOnTheProjection) {
  const SIZE_CASE cases[] = {{6.9, 6}, {7, 5},  {14, 5}, {15, 4},
                             {29, 4},  {30, 3}, {59, 3}, {60, 2}};
  for (const SIZE_CASE& c : cases) {
    SCOPED_TRACE(c.metres);
    i32 ball[3];
    BallAt(ball, 640, 600, c.metres);
    const OVL_BALL_DRAWING r = Draw(ball);
    EXPECT_EQ(r.ball_active, 1);
    EXPECT_EQ(r.ball_width, 6);
    EXPECT_EQ(r.ball_height, c.size);
    EXPECT_EQ(r.ball_x, 320 - c.size / 2 + 1);
    EXPECT_EQ(r.ball_y, 300 - c.size + 1);
    GamDrawSavedImages(const_cast<OVL_BALL_DRAWING*>(&r));
  }
}

// Odd half pixels pick the phase; the opaque cells show the sprite of that phase, the clear
// ones the background (y 240 and below: the plain blend, so opaque cells are the sprite's).
TEST_P(ShotViewTest, HalfPixelsGiveTheSubPixelPhase) {
  const std::vector<u16> before = Screen();
  for (i16 phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(phase);
    i32 ball[3];
    BallAt(ball, 800 + (phase & 1), 700 + (phase >> 1), 5);
    OVL_BALL_DRAWING r = Draw(ball);
    ASSERT_EQ(r.ball_active, 1);
    u16 pixels[BSP_OUT_CELLS];
    u8 alpha[BSP_OUT_CELLS];
    BspBuildBall(pixels, alpha, 6, phase);
    for (i32 row = 0; row < 6; ++row)
      for (i32 col = 0; col < 6; ++col) {
        const i32 at = (r.ball_y + row) * 640 + r.ball_x + col;
        if (alpha[row * 6 + col] == 255) {
          EXPECT_EQ(Back()[at], pixels[row * 6 + col]);
        }
        if (alpha[row * 6 + col] == 0) {
          EXPECT_EQ(Back()[at], before[at]);
        }
      }
    GamDrawSavedImages(&r);
    ASSERT_EQ(Screen(), before);
  }
}

struct EDGE_CASE {
  const char* name;
  i32 hx, hy;
  u16 drawn;
};
TEST_P(ShotViewTest, ABallReachingPastAnEdgeIsNotDrawn) {
  // 5 m: size 6, top-left (hx / 2 - 2, hy / 2 - 5).
  const EDGE_CASE cases[] = {{"left inside", 4, 400, 1},     {"left past", 2, 400, 0},
                             {"right inside", 1273, 400, 1}, {"right past", 1274, 400, 0},
                             {"top inside", 640, 10, 1},     {"top past", 640, 8, 0},
                             {"bottom inside", 640, 958, 1}, {"bottom past", 640, 960, 0}};
  const std::vector<u16> before = Screen();
  for (const EDGE_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    i32 ball[3];
    BallAt(ball, c.hx, c.hy, 5);
    OVL_BALL_DRAWING r = Draw(ball);
    EXPECT_EQ(r.ball_active, c.drawn);
    EXPECT_EQ(Screen() != before, c.drawn == 1);
    GamDrawSavedImages(&r);
    EXPECT_EQ(Screen(), before);
  }
}

TEST_P(ShotViewTest, TheVideoWindowHidesTheBallOnlyWhileItsClipPlays) {
  u16 video = 0;
  ASSERT_EQ(WinCreateWindow(&video, WID_VIDEO, CLS_DEFAULT, 0, 300, 280, 100, 60, WIN_ROOT, 0), 0);
  i32 over[3], beside[3];
  BallAt(over, 640, 600, 20);     // inside 300..400 x 280..340
  BallAt(beside, 1000, 600, 20);  // to its right
  for (u16 playing = 0; playing < 2; ++playing) {
    SCOPED_TRACE(playing);
    GamSetVideoClipStarted(playing);
    OVL_BALL_DRAWING a = Draw(over);
    EXPECT_EQ(a.ball_active, playing ? 0 : 1);
    GamDrawSavedImages(&a);
    OVL_BALL_DRAWING b = Draw(beside);
    EXPECT_EQ(b.ball_active, 1);
    GamDrawSavedImages(&b);
  }
}

// The shadow point needs 0.02 m (1310.72 units) between the ball and the ground point; drawn
// fully dark where nothing hides it, and put back with the ball.
TEST_P(ShotViewTest, TheShadowPointAndTheRestoreOfEverythingDrawn) {
  struct {
    i32 height;
    u16 shadow;
  } cases[] = {{1311, 1}, {1310, 0}, {M, 1}};
  const std::vector<u16> before = Screen();
  for (u16 with_ball = 0; with_ball < 2; ++with_ball)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.height) + (with_ball ? " with the ball" : ""));
      i32 ground[3] = {0, -2 * M, -20 * M}, ball[3] = {0, -2 * M + c.height, -20 * M};
      i16 at[2];
      ASSERT_EQ(CamProjectPoint(ground, at, 0), 0);
      OVL_BALL_DRAWING r{};
      r.ball_active = with_ball;
      r.shadow_active = 1;
      GamRenderShotView(ball, ground, 1, &r, GAM_DRAW_TO_BACK_BUFFER);
      EXPECT_EQ(r.shadow_active, c.shadow);
      EXPECT_EQ(r.ball_active, with_ball);
      if (!with_ball) {
        EXPECT_EQ(BackAt(at[0], at[1]) == 0, c.shadow == 1);
      }
      if (c.shadow) {
        EXPECT_EQ(r.shadow_x, at[0]);
        EXPECT_EQ(r.shadow_y, at[1]);
      }
      GamDrawSavedImages(&r);
      EXPECT_EQ(Screen(), before) << "byte for byte";
    }
}

// Over a bright photo the upper half darkens the ball, the lower half does not.
TEST_P(ShotViewTest, TheUpperHalfBlendsShaded) {
  FillBack(Pack(255, 255, 255));
  u16 pixels[BSP_OUT_CELLS];
  u8 alpha[BSP_OUT_CELLS];
  BspBuildBall(pixels, alpha, 6, 0);
  i32 cell = 0;
  while (alpha[cell] != 255) ++cell;
  struct {
    i32 hy;
    i16 y;
    bool shaded;
  } cases[] = {{488, 239, true}, {490, 240, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    i32 ball[3];
    BallAt(ball, 640, c.hy, 5);
    OVL_BALL_DRAWING r = Draw(ball);
    ASSERT_EQ(r.ball_y, c.y);
    const u16 shown = BackAt(r.ball_x + cell % 6, r.ball_y + cell / 6);
    EXPECT_EQ(shown == pixels[cell], !c.shaded);
    GamDrawSavedImages(&r);
  }
}

// The scenery in front of the ball and of its shadow point clears their masks, each in its own
// view at its own depth: the hidden pixels keep the photo.
std::vector<std::pair<i16, f64>> scenery_calls;  // view, depth
u16 HideLeftColumns(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16) {
  scenery_calls.push_back({view, depth});
  void* p = nullptr;
  EXPECT_EQ(MemGetPointerFromID(mask, &p), 0);
  const i32 w = rectangle[2] - rectangle[0] + 1, h = rectangle[3] - rectangle[1] + 1;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < std::min(3, w); ++x) static_cast<u8*>(p)[y * w + x] = 0;
  return 0;
}
TEST_P(ShotViewTest, TheSceneryHidesWhatStandsBehindIt) {
  const std::vector<u16> before = Screen();
  i32 ball[3];
  BallAt(ball, 640, 600, 20);
  i16 at[2];
  CamProjectPoint(ball, at, 1);
  const f64 ball_depth = CamLastDepth();
  const i32 ground[3] = {ball[0], ball[1] - M, ball[2]};
  CamProjectPoint(ground, at, 0);
  const f64 ground_depth = CamLastDepth();
  scenery_calls.clear();
  OccSetMaskFake(HideLeftColumns);
  OVL_BALL_DRAWING r{};
  r.ball_active = r.shadow_active = 1;
  GamRenderShotView(ball, ground, 1, &r, GAM_DRAW_TO_BACK_BUFFER);
  OccSetMaskFake(nullptr);
  const std::vector<std::pair<i16, f64>> expected = {{1, ball_depth}, {0, ground_depth}};
  EXPECT_EQ(scenery_calls, expected);
  EXPECT_EQ(r.shadow_active, 0) << "its one pixel hidden";
  ASSERT_EQ(r.ball_active, 1);
  bool drawn = false;
  for (i32 row = 0; row < r.ball_height; ++row)
    for (i32 column = 0; column < 6; ++column) {
      const i32 i = (r.ball_y + row) * 640 + r.ball_x + column;
      if (column < 3) {
        EXPECT_EQ(Back()[i], before[i]) << row << "," << column;
      }
      drawn = drawn || Back()[i] != before[i];
    }
  EXPECT_TRUE(drawn) << "the columns in front show the ball";
  GamDrawSavedImages(&r);
  EXPECT_EQ(Screen(), before);
}

// The pin's flag hides a ball behind it under its pole and its cloth; a ball in front of the
// pin is drawn whole.
TEST_P(ShotViewTest, TheFlagHidesABallBehindThePin) {
  ASSERT_EQ(FlgInit(), 0);
  u16 screen = 0, flag = 0, w = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, 194, 0, 0, 0, 640, 480, WIN_ROOT, 8), 0);
  ASSERT_EQ(WinCreateWindow(&flag, WID_FLAG, CLS_FLAG, 0, 320, 108, 0, 0, screen, 2), 0);
  ASSERT_EQ(WinCreateWindow(&w, WID_POLE, 28, 0, 320, 108, 0, 0, flag, 0), 0);
  WinSetBitmapFromFile(w, 0, "FLAGPOLE.TGA", 1);
  ASSERT_EQ(WinCreateWindow(&w, WID_FLAGTIMER, CLS_FLAGTIMER, 0, 320, 80, 0, 0, flag, 0), 0);
  WinSetBitmapFromFile(w, 0, "FLAGTOP.P24", 1);
  const i32 pin[3] = {0, -2 * M, -20 * M};
  CrsSetPinPosition(pin);
  FlgPlace();
  ASSERT_EQ(FlgShowIfVisible(), 1);
  i16 rect[4];
  FlgGetRect(rect);
  // The ball on the pole, a little below the flag's top, behind and in front of the pin.
  const i32 hx = 2 * (rect[0] + FlgGetPoleOffset()) + 1, hy = 2 * (rect[1] + rect[3] / 2);
  struct {
    f64 metres;
    bool shown, hidden;
  } cases[] = {{30, true, true}, {30, false, false}, {12, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.metres) + (c.shown ? " shown" : " hidden"));
    WinSendMessage(flag, c.shown ? MSG_SHOW : MSG_HIDE, 0, 0);
    const std::vector<u16> before = Screen();
    i32 ball[3];
    BallAt(ball, hx, hy, c.metres);
    OVL_BALL_DRAWING r = Draw(ball);
    ASSERT_EQ(r.ball_active, 1);
    u32 kept = 0;
    for (i32 row = 0; row < r.ball_height; ++row) {
      const i32 i = (r.ball_y + row) * 640 + hx / 2;
      if (Back()[i] == before[i]) ++kept;
    }
    EXPECT_EQ(kept == r.ball_height, c.hidden) << "the pole's column keeps the photo";
    GamDrawSavedImages(&r);
  }
  FlgFree();
}

// With two pages each drawing keeps its record for its own page: the caller gets back the
// other page's, which restores what was drawn there two frames before.
TEST_P(ShotViewTest, FlippingPagesSwapsTheRecordWithTheOtherPagesCopy) {
  GamShutdown();
  GamResetModule();
  GamBallViewResetModule();
  ShotPageFlipping() = 1;
  GamSetStartupServices(GameViewServices());
  ASSERT_EQ(GamInit(), 0);
  const std::vector<u16> before = Screen();
  i32 a[3], b[3];
  BallAt(a, 400, 600, 10);
  BallAt(b, 900, 600, 10);
  OVL_BALL_DRAWING r{};
  r.ball_active = 1;
  GamRenderShotView(a, a, 1, &r, GAM_DRAW_TO_BACK_BUFFER);
  EXPECT_EQ(r.ball_active, 0) << "the other page has nothing drawn yet";
  GamDrawSavedImages(&r);
  r.ball_active = 1;
  GamRenderShotView(b, b, 0, &r, GAM_DRAW_TO_BACK_BUFFER);
  ASSERT_EQ(r.ball_active, 1);
  EXPECT_EQ(r.ball_x, 200 - 2 + 1);
  EXPECT_EQ(r.ball_saved, GamGetBallDrawingBlock(GAM_BLOCK_SAVE));
  EXPECT_EQ(r.shadow_saved, GamGetBallDrawingBlock(GAM_BLOCK_PIXEL));
  GamDrawSavedImages(&r);  // ball a goes; b stays on its page
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 190; x < 210; ++x) ASSERT_EQ(BackAt(x, y), before[y * 640 + x]);
  EXPECT_NE(Screen(), before);
  // A restart clears the other page's flags before the exchange.
  r.ball_active = 1;
  GamRenderShotView(a, a, 1, &r, GAM_DRAW_TO_BACK_BUFFER);
  EXPECT_EQ(r.ball_active, 0);
  EXPECT_EQ(r.ball_saved, GamGetBallDrawingBlock(GAM_BLOCK_BACK_SAVE));
}

// A target window gets the ball only when its picture holds 6 x size pixels; either way it is
// sized to the ball and moved onto it.
TEST_P(ShotViewTest, ATargetWindowTakesTheBallWhenItsPictureHoldsIt) {
  struct {
    u16 side;
    bool copied;
  } cases[] = {{4, false}, {6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    u16 window = PictureWindow(c.side);
    const std::vector<u16> before = Screen();
    i32 ball[3];
    BallAt(ball, 640, 700, 5);
    OVL_BALL_DRAWING r = Draw(ball, window);
    ASSERT_EQ(r.ball_active, 1);
    EXPECT_EQ(Screen(), before) << "nothing drawn into the back buffer";
    i16 x = 0, y = 0;
    u16 w = 0, h = 0;
    WinGetRect(window, &x, &y, &w, &h);
    EXPECT_EQ(x, r.ball_x);
    EXPECT_EQ(y, r.ball_y);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 6);
    MEMHANDLE now = 0;
    ASSERT_EQ(WinGetBitmapPixels(window, &now), 0);
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(now, &p), 0);
    const u16* got = static_cast<const u16*>(p);
    u16 sprite[BSP_OUT_CELLS];
    u8 alpha[BSP_OUT_CELLS];
    BspBuildBall(sprite, alpha, 6, 0);
    i32 cell = 0;
    while (alpha[cell] != 255) ++cell;
    if (c.copied)
      EXPECT_EQ(got[cell], sprite[cell]);
    else
      for (i32 i = 0; i < c.side * c.side; ++i) ASSERT_EQ(got[i], 0x5A5A) << i;
    WinDestroyWindow(&window);
  }
}

// The shot time of the frame just made.
u32 ShownShotTime() {
  return GamGetShotClock()->previous_target - static_cast<u32>(GamGetShotClock()->offset);
}
void ClockStep() { PltClockAdvance(1); }

// A frame later than 8 refresh periods moves the offset by the excess, so the shot time goes
// on by 8 periods; a restart after a long pause moves nothing.
TEST_P(ShotViewTest, SlowFramesMoveTheShotClockOffsetByTheExcess) {
  PltClockSetVirtual(5000, 0);
  SetPollHook(ClockStep);
  const u32 period = 20000;
  GamSetShotRefreshPeriod(period);
  GamShotViewFrame(1);
  for (int i = 0; i < 3; ++i) GamShotViewFrame(0);
  PltClockAdvance(1000);  // a long pause, then a restart
  GamShotViewFrame(1);
  GamSetShotClockOffset(-7);
  GamShotViewFrame(0);
  EXPECT_EQ(GamGetShotClock()->offset, -7) << "the restart measured from its presentation";
  u32 shown = ShownShotTime();
  for (int i = 0; i < 3; ++i) {
    GamShotViewFrame(0);
    EXPECT_LE(ShownShotTime() - shown, 2 * period);
    shown = ShownShotTime();
  }
  const i32 offset = GamGetShotClock()->offset;
  PltClockAdvance(9 * period / 1193 + 1);  // the drawing of one frame takes 9 periods
  GamShotViewFrame(0);
  EXPECT_EQ(GamGetShotClock()->offset, offset) << "the late frame's own target is on time";
  shown = ShownShotTime();
  GamShotViewFrame(0);
  EXPECT_GT(GamGetShotClock()->offset, offset);
  EXPECT_EQ(ShownShotTime() - shown, 8 * period);
  SetPollHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShotViewTest, testing::Values(15u, 16u));

// A test golfer: a solid film whose matte hides what lies behind it while window 242 shows.
class GolferShotViewTest : public ShotViewTest {
 protected:
  void SetUp() override {
    ShotViewTest::SetUp();
    LoadSettings(TestGolferSettings());
    for (const auto& file : TestGolferFiles()) WriteFile(file.first, file.second);
    background_ = StandTestGolfer();
    AnmGetScreenPos(&gx_, &gy_);
    ASSERT_EQ(
        WinCreateWindow(&golfer_, WID_GOLFERSPRITE, CLS_DEFAULT, 0, 0, 0, 10, 10, WIN_ROOT, 0), 0);
  }
  void TearDown() override {
    AnmFreeSwing();
    if (background_) MemFreeMemory(&background_);
    ShotViewTest::TearDown();
  }
  MEMHANDLE background_ = 0;
  u16 gx_ = 0, gy_ = 0, golfer_ = 0;
};

TEST_P(GolferShotViewTest, TheShownGolferHidesTheBallBehindIt) {
  const std::vector<u16> before = Screen();
  i32 ball[3];
  BallAt(ball, 2 * (gx_ + 10), 2 * (gy_ + 20), 30);
  for (u16 hidden = 0; hidden < 2; ++hidden) {
    SCOPED_TRACE(hidden);
    WinGetWindowRecord(golfer_)->style = hidden ? 0u : static_cast<u32>(WSTYLE_HIDDEN);
    OVL_BALL_DRAWING r = Draw(ball);
    ASSERT_EQ(r.ball_active, 1);
    EXPECT_EQ(Screen() == before, hidden == 1);
    GamDrawSavedImages(&r);
    EXPECT_EQ(Screen(), before);
  }
}

// The ball marker renders the current ball once a show asked for it, and never paints while it
// overlaps a shown control such as the plan window.
TEST_P(GolferShotViewTest, TheBallMarkerPaintsOnlyClearOfTheControls) {
  WinGetWindowRecord(golfer_)->style = WSTYLE_HIDDEN;
  PLAYER_SLOT player{};
  PlrInitNewSlot(&player);
  u16 index = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&player, &index), 0);
  ASSERT_EQ(PlrSelect(index, 0), 0);
  i32 ball[3];
  BallAt(ball, 700, 500, 20);
  std::memcpy(PlrCurrentSlot()->ball, ball, sizeof ball);
  u16 marker = PictureWindow(6), plan = 0;
  ASSERT_EQ(WinCreateWindow(&plan, 218, CLS_DEFAULT, 0, 0, 0, 640, 480, WIN_ROOT, 0), 0);
  WinSendMessage(marker, MSG_SHOW, 0, 0);
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  for (u16 covered : {1, 0}) {
    SCOPED_TRACE(covered);
    if (!covered) WinDestroyWindow(&plan);
    WinSendMessage(marker, MSG_PAINT, 0, 0);
    WinGetRect(marker, &x, &y, &w, &h);
    EXPECT_EQ(x, covered ? 0 : 350 - 2 + 1);
    EXPECT_EQ(y, covered ? 0 : 250 - 4 + 1);
    EXPECT_EQ(h, covered ? 6 : 4) << "the picture's size until rendered";
  }
  WinDestroyWindow(&marker);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GolferShotViewTest, testing::Values(15u, 16u));

// Pacing on a virtual clock that moves 1 ms at every sound poll: the waits poll.
std::vector<u32> polled;  // the ticks seen at the polls of the current frame's wait
bool recording = false;
void PollStep() {
  if (recording) polled.push_back(TimGetTicks());
  PltClockAdvance(1);
}

class ShotPacingTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteScreenData();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    ASSERT_EQ(DspInit(1, 0), 1u);
    CfgLoadSettings();
    ASSERT_EQ(ScrInit(), 0);
    PltClockSetVirtual(1000, 0);
    TimStartClock();
    polled.clear();
    recording = false;
    SetPollHook(PollStep);
    GamShotViewResetModule();
  }
  // One paced frame: the waits' polls recorded, the presentation tick returned.
  u32 Pace(u16 restart = 0) {
    polled.clear();
    recording = true;
    GamPaceShotFrame(restart);
    recording = false;
    return ScrGetLastUpdateTime();
  }
  const GAM_SHOT_CLOCK& Clock() { return *GamGetShotClock(); }
};

// Every target is a whole number of periods after its presentation and at least the smoothed
// frame time x 1.05 after it; the wait ends at the first tick not before target - margin.
TEST_F(ShotPacingTest, PresentationsFollowTheRefreshAndTheMargin) {
  struct {
    u16 memory_mode;
    u32 margin;
  } modes[] = {{1, 4533}, {0, 3579}};
  const u32 period = 20011;
  for (const auto& m : modes) {
    SCOPED_TRACE(m.memory_mode);
    GamSetShotMemoryMode(m.memory_mode);
    GamSetShotRefreshPeriod(period);
    Pace(1);
    for (int frame = 0; frame < 60; ++frame) {
      const u32 target = Clock().target;
      const u32 presented = Pace();
      for (u32 t : polled)
        if (t != polled.back()) {
          ASSERT_LT(static_cast<i32>(t - (target - m.margin)), 0);
        }
      ASSERT_GE(static_cast<i32>(presented - (target - m.margin) + 1), 0) << frame;
      EXPECT_EQ((Clock().target - presented) % period, 0u);
      const u32 due = Clock().last_presentation + static_cast<u32>(Clock().ring.result * 1.05);
      EXPECT_GE(static_cast<i32>(Clock().target - due), 0);
      EXPECT_LT(static_cast<i32>(Clock().target - period - due), 0) << "the least";
      PltClockAdvance(static_cast<u32>(frame % 7));  // drawing time
    }
  }
}

// busy: the shot view switching, or a background item pending; a shot hint adds only while
// busy. Step 7: one advance while busy becomes two.
TEST_F(ShotPacingTest, BusyFramesGetMoreTime) {
  struct {
    u16 busy, hint;
    u32 extra_ms;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 16}, {1, 1, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.busy) + " " + std::to_string(c.hint));
    GamShotViewResetModule();
    GamSetShotRefreshPeriod(6000);  // the target lands within a period of what is due
    OptSetOption(OPT_SHOT_ANALYSIS, c.hint);
    GamSetShotViewBusy(c.busy);
    Pace(1);
    PltClockAdvance(5);
    Pace();
    const u32 frame = static_cast<u32>(Clock().ring.result * 1.05) + c.extra_ms * 19088 / 16;
    const u32 ahead = Clock().target - Clock().last_presentation;
    EXPECT_GE(ahead, frame);
    EXPECT_LT(ahead, frame + 6000);
  }
  OptSetOption(OPT_SHOT_ANALYSIS, 0);
  for (u16 busy = 0; busy < 2; ++busy) {
    SCOPED_TRACE(busy);
    GamShotViewResetModule();
    GamSetShotRefreshPeriod(200000);  // longer than any frame: one advance is enough
    GamSetShotViewBusy(busy);
    Pace(1);
    const u32 presented = Pace();
    EXPECT_EQ(Clock().target - presented, (busy ? 2u : 1u) * 200000u);
  }
}

// The simulation runs ahead to the frame's target only while a view after the shot may need
// its end: with any of the three options on, never with none.
std::vector<u32> deadlines;
TEST_F(ShotPacingTest, TheSimulationGetsTheTargetOnlyWithAPostShotView) {
  GAM_SHOT_SEAM seam{};
  seam.simulate_shot = [](u32 deadline) -> u16 {
    deadlines.push_back(deadline);
    return 0;
  };
  seam.is_ball_moving = []() -> u16 { return 1; };
  GamSetShotSeam(&seam);
  const i32 options[] = {-1, OPT_REVERSE_VIEW, OPT_VIDEO, OPT_SHOT_ANALYSIS};
  for (i32 option : options) {
    SCOPED_TRACE(option);
    for (u16 o : {OPT_REVERSE_VIEW, OPT_VIDEO, OPT_SHOT_ANALYSIS}) OptSetOption(o, 0);
    if (option >= 0) OptSetOption(static_cast<u16>(option), 1);
    GamSetShotRefreshPeriod(20000);
    Pace(1);
    deadlines.clear();
    const u32 target = Clock().target;
    Pace();
    EXPECT_EQ(deadlines, option < 0 ? std::vector<u32>{} : std::vector<u32>{target});
  }
  GamSetShotSeam(nullptr);
}

// At most 10 advances, and no wait longer than 80 periods, also across the tick clock's wrap
// (2^32 ticks, just under 3600000 ms).
TEST_F(ShotPacingTest, AdvancesAndWaitsAreBoundedAcrossTheWrap) {
  for (u32 start_ms : {0u, 3599985u}) {
    SCOPED_TRACE(start_ms);
    PltClockSetVirtual(1000, 0);
    TimStartClock();
    PltClockAdvance(start_ms);
    GamShotViewResetModule();
    GamSetShotRefreshPeriod(100);
    Pace(1);
    PltClockAdvance(20);
    const u32 presented = Pace();
    EXPECT_EQ(Clock().target - presented, 1000u) << "10 periods of 100 ticks";
    // The target about 16000 ticks ahead, the wait measured in periods of 250 (made) and
    // 100 (more than 80: not made).
    struct {
      u32 period;
      bool waits;
    } waits[] = {{250, true}, {100, false}};
    for (const auto& w : waits) {
      SCOPED_TRACE(w.period);
      GamSetShotRefreshPeriod(20000);
      Pace(1);
      const u32 target = Clock().target, before = TimGetTicks();
      GamSetShotRefreshPeriod(w.period);
      const u32 at = Pace();
      if (w.waits)
        EXPECT_GE(static_cast<i32>(at - (target - 4533)), 0);
      else
        EXPECT_LT(at - before, 2000u) << "no wait made";
    }
  }
}
}  // namespace
