// The pin flag in the game screen's windows: placement and sizes for pins near, far, off the
// picture and behind the camera, the mirrored layout, the commentary's visibility fact, the
// waving speed and its steps, the panels that stop the waving, the masking of the ball and the
// painting with hidden pixels left out.
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/occlusion.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "game/game.h"
#include "game/windows.h"
#include "gfx/draw.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "photo_fixture.h"
#include "platform/surface.h"
#include "screens/framework.h"
#include "swing/altview.h"
#include "swing/wind.h"
#include "tools/kit/course/files.h"

namespace {
const i32 M = 65536;  // a metre
const f64 kTicksPerMs = 1193.0465;

struct RECT {
  i16 x, y;
  u16 w, h;
};
RECT Rect(u16 wid) {
  RECT r{};
  WinGetRectFromWindowID(wid, &r.x, &r.y, &r.w, &r.h);
  return r;
}

// The toolkit started with the classes of the flag's windows, the flag started, and window 200
// with the flag's windows as the game screen builds them (window 200 in that style).
void StartFlagWindows(u32 screen_style, u16* screen) {
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(8);
  WinRegisterClass(CLS_GAMESCREEN, 4, WinBitmapProc);
  WinRegisterClass(CLS_PICTURE, 4, WinBitmapProc);
  WinRegisterClass(CLS_FLAGTIMER, 4, GamFlagTimerWindowProc);
  ASSERT_EQ(FlgInit(), 0);
  u16 flag = 0, w = 0;
  ASSERT_EQ(
      WinCreateWindow(screen, 200, CLS_GAMESCREEN, screen_style, 0, 0, 640, 480, WIN_ROOT, 32), 0);
  ASSERT_EQ(WinCreateWindow(&flag, WID_FLAG, CLS_FLAG, WSTYLE_HIDDEN, 320, 108, 0, 0, *screen, 2),
            0);
  const struct {
    u16 wid, parent, class_id;
    i16 x, y;
    const char* file;
  } windows[] = {{WID_POLE, flag, CLS_PICTURE, 320, 108, "FLAGPOLE.TGA"},
                 {WID_FLAGTIMER, flag, CLS_FLAGTIMER, 320, 80, "FLAGTOP.P24"},
                 {WID_FLAGLEFT, *screen, CLS_PICTURE, 20, 160, "FLAGLEFT.P24"},
                 {WID_FLAGRIGHT, *screen, CLS_PICTURE, 590, 160, "FLAGRGHT.P24"}};
  for (const auto& d : windows) {
    ASSERT_EQ(WinCreateWindow(&w, d.wid, d.class_id, WSTYLE_HIDDEN, d.x, d.y, 0, 0, d.parent, 0),
              0);
    WinSetBitmapFromFile(w, 0, d.file, 1);
  }
}

std::vector<i32> facts;  // values of the visibility fact, in order
u16 lie = 0;

class FlagTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    facts.clear();
    lie = 0;
    WriteToolkitData();
    ASSERT_NO_FATAL_FAILURE(StartFlagWindows(WSTYLE_HIDDEN, &screen_));
    static const FLG_HOOKS hooks = {[](i32 id, i32 value) {
                                      if (id == FLG_FACT_VISIBILITY) facts.push_back(value);
                                    },
                                    [] { return lie; }};
    FlgSetHooks(&hooks);
    LookAlongMinusZ();
    SetWind(0, -20000);  // calm, blowing to the right
  }
  void TearDown() override {
    FlgFree();
    LayoutTest::TearDown();
  }
  // A level camera at the origin looking along -z in views 0 and 1 (view 1 at twice the scale).
  static void LookAlongMinusZ() {
    CamSetViewport(640, 480, 0, 0, 0);
    CamSetViewport(1280, 960, 0, 0, 1);
    const CAMERA_VIEW level{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
    CamSetView(&level, 0);
    CamSetView(&level, 1);
  }
  // The wind at a speed in mph and a direction (relative to the view: 0 mirrors the flag).
  static void SetWind(f64 mph, i32 direction) {
    u8 state[WND_STATE_BYTES] = {};
    const i32 speed = static_cast<i32>((mph + 0.001) / 2.236936292 * 65536);
    std::memcpy(state + 16, &direction, 4);
    std::memcpy(state + 20, &speed, 4);
    WndRestoreState(state);
  }
  static void Place(i32 x, i32 y, i32 z) {
    const i32 pin[3] = {x, y, z};
    CrsSetPinPosition(pin);
    FlgPlace();
  }
  // The screen point of a world point in view 1, halved.
  static void Screen(const i32 point[3], i16* x, i16* y) {
    i16 s[2];
    CamProjectPoint(point, s, 1);
    *x = static_cast<i16>(s[0] >> 1);
    *y = static_cast<i16>(s[1] >> 1);
  }
  u16 screen_ = 0;
};

// Pins that do not stand in the picture: the flag hidden and unplaced, the fact 0, and an arrow
// on the side the pin lies, in mode 0 only.
TEST_P(FlagTest, APinOutsideThePictureHidesTheFlagAndShowsItsArrow) {
  const struct {
    const char* name;
    i32 x, z;
    u16 mode;
    u16 left, right;
  } cases[] = {
      {"behind the camera", 0, 10 * M, 0, 0, 0},
      {"off the left edge", -40 * M, -20 * M, 0, 1, 0},
      {"off the left edge in mode 1", -40 * M, -20 * M, 1, 0, 0},
      {"off the right edge", 40 * M, -20 * M, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (u16 wid : {WID_FLAGLEFT, WID_FLAGRIGHT}) WinSendMessageByID(wid, MSG_HIDE, 0, 0);
    Place(0, -2 * M, -20 * M);
    FlgShowIfVisible();
    ASSERT_EQ(FlgIsOnScreen(), 1);
    facts.clear();
    FlgSetMode(c.mode);
    Place(c.x, -2 * M, c.z);
    EXPECT_EQ(FlgGetVisibleWord(), 0);
    EXPECT_EQ(FlgIsOnScreen(), 0);
    EXPECT_EQ(facts, std::vector<i32>{0});
    EXPECT_EQ(WinIsShownByID(WID_FLAGLEFT), c.left);
    EXPECT_EQ(WinIsShownByID(WID_FLAGRIGHT), c.right);
    EXPECT_EQ(FlgShowIfVisible(), 0);
    FlgSetMode(0);
  }
}

// The pole stands for the pin's projected 2.3 m with the pin's foot at its bottom centre; a far
// pin keeps the smallest pole and flag top; mirrored, the flag lies left of the pole and the
// pole at the rectangle's right.
TEST_P(FlagTest, PlacementSizesAndTheMirroredLayout) {
  const i32 foot[3] = {0, -2 * M, -20 * M}, top[3] = {0, -2 * M + FLG_PIN_HEIGHT, -20 * M};
  i16 pin_x, pin_y, top_x, top_y;
  Screen(foot, &pin_x, &pin_y);
  Screen(top, &top_x, &top_y);
  ASSERT_NEAR(pin_y - top_y, 2.3 * 1280 / 20 / 2, 1.0);
  for (u16 mirrored : {0, 1}) {
    SCOPED_TRACE(mirrored);
    SetWind(0, mirrored ? 0 : -20000);
    Place(foot[0], foot[1], foot[2]);
    ASSERT_EQ(FlgGetVisibleWord(), 1);
    EXPECT_EQ(FlgIsMirrored(), mirrored);
    const RECT pole = Rect(WID_POLE), flag = Rect(WID_FLAGTIMER), all = Rect(WID_FLAG);
    const f64 scale = static_cast<f64>(pin_y - top_y) / 184;
    EXPECT_EQ(pole.h, pin_y - top_y);
    EXPECT_EQ(pole.w, static_cast<u16>(4 * scale + 1.15));
    EXPECT_EQ(flag.w, static_cast<u16>(20 * scale * 2));
    EXPECT_EQ(flag.h, static_cast<u16>(20 * scale * 2));
    EXPECT_EQ(pole.y + pole.h, pin_y);  // the foot at the bottom
    EXPECT_EQ(all.y, pole.y);
    EXPECT_EQ(all.h, pole.h);
    EXPECT_EQ(all.w, flag.w);
    EXPECT_EQ(flag.x, all.x);
    EXPECT_LE(pole.x, pin_x);
    EXPECT_GE(pole.x + pole.w, pin_x);
    if (mirrored) {
      EXPECT_EQ(pole.x + pole.w, all.x + all.w);  // the pole at the right
      EXPECT_EQ(FlgGetPoleOffset(), flag.w - pole.w);
    } else {
      EXPECT_EQ(pole.x, all.x);
      EXPECT_EQ(FlgGetPoleOffset(), 0);
    }
  }
  Place(0, -2 * M, -3000 * M);
  ASSERT_EQ(FlgGetVisibleWord(), 1);
  EXPECT_EQ(Rect(WID_POLE).w, 1);
  EXPECT_EQ(Rect(WID_POLE).h, 16);
  EXPECT_EQ(Rect(WID_FLAGTIMER).w, 6);
  EXPECT_EQ(Rect(WID_FLAGTIMER).h, 6);
  EXPECT_EQ(FlgGetDepth(), -3000 * M);
}

// With the ball on the green the placed flag is hidden; elsewhere it is shown.
TEST_P(FlagTest, TheBallOnTheGreenHidesThePlacedFlag) {
  Place(0, -2 * M, -20 * M);
  const struct { u16 lie, shown; } cases[] = {{0x0101, 0}, {0x0001, 0}, {0x0002, 1}, {0x0103, 1}};
  for (const auto& c : cases) {
    lie = c.lie;
    EXPECT_EQ(FlgShowIfVisible(), c.shown) << c.lie;
    EXPECT_EQ(FlgIsShown(), c.shown);
    EXPECT_EQ(FlgIsOnScreen(), c.shown);
    EXPECT_EQ(FlgGetVisibleWord(), 1);
  }
}

// A tree's cut-out: the object bit and the left column of the rectangle hidden.
u16 TreeHidesALeftColumn(MEMHANDLE mask, const i16 r[4], f64, i16, u16) {
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = r[2] - r[0] + 1, h = r[3] - r[1] + 1;
  for (i32 y = 0; y < h; ++y) static_cast<u8*>(p)[y * w] = 0;
  return 1;
}
// Nearer ground: its bottom four rows hidden.
u16 GroundHidesFourRows(MEMHANDLE mask, const i16 r[4], f64, i16, u16) {
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = r[2] - r[0] + 1, h = r[3] - r[1] + 1;
  std::memset(static_cast<u8*>(p) + (h - 4) * w, 0, static_cast<size_t>(4 * w));
  return 4;
}

// A depth buffer of the photo in view 0: ground 10 m out rising to the eye's height across the
// view's centre (the column of bearings 0 to 0.01 rad), nothing elsewhere.
void LoadRise(MEMHANDLE* source) {
  DEMO_ZB b{};
  b.camera = {0, 0, 0, 0, 16384, 0, 16384, 640, 640};
  b.end_column = 10;
  b.no_occluder_row = 480;
  b.angle = 0.01f;
  b.columns.resize(10);
  b.columns[5] = {{static_cast<f32>(10.0 * M * 10.0 * M), 0.0f}};
  std::string bytes, error;
  ASSERT_TRUE(DemoEncodeZbPlain(b, &bytes, &error)) << error;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), source, &p, MID_DATA, 0), 0);
  std::memcpy(p, bytes.data(), bytes.size());
  ZbfLoad(*source, 0);
}

// The visibility fact: 2 in the open, 1 for a seen foot with part of the flag behind a tree, 0
// for a foot behind a rise of the photo's ground.
TEST_P(FlagTest, TheVisibilityFactOfAPlacement) {
  const struct {
    const char* name;
    OCC_MASK_FAKE occlusion;
    bool rise;
    i32 fact;
  } cases[] = {
      {"in the open", nullptr, false, 2},
      {"part of the flag behind a tree", TreeHidesALeftColumn, false, 1},
      {"the foot behind a rise", GroundHidesFourRows, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OccSetMaskFake(c.occlusion);
    ZbfFreeAll();
    MEMHANDLE source = 0;
    if (c.rise) {
      ASSERT_NO_FATAL_FAILURE(LoadRise(&source));
    }
    facts.clear();
    Place(655, -2 * M, -20 * M);
    EXPECT_EQ(facts, std::vector<i32>{c.fact});
    EXPECT_EQ(FlgGetVisibleWord(), 1);
    if (source) MemFreeMemory(&source);
  }
  OccSetMaskFake(nullptr);
}

// Behind the rise, through the occlusion masks themselves: where the rise stands the pole's foot
// is cut by the ground and its top stands above it; the frame is dumped for review.
TEST_P(FlagTest, ARiseCutsThePolesFoot) {
  MEMHANDLE source = 0;
  ASSERT_NO_FATAL_FAILURE(LoadRise(&source));
  FillBack(0x0841);
  Place(655, -2 * M, -20 * M);
  EXPECT_EQ(facts, std::vector<i32>{0});
  FlgShowIfVisible();
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  const RECT pole = Rect(WID_POLE);
  i16 horizon_x, horizon_y;  // the eye's height at the pin: where the ground's top is seen
  const i32 level[3] = {655, 0, -20 * M};
  Screen(level, &horizon_x, &horizon_y);
  const i32 x = pole.x + pole.w - 1;  // the pole's column on the rise (bearings from 0 up)
  for (i32 y = pole.y; y < pole.y + pole.h; ++y) {
    const bool seen = y + 1 < horizon_y, cut = y > horizon_y + 1;
    if (seen) {
      EXPECT_NE(BackAt(x, y), 0x0841) << y;
    }
    if (cut) {
      EXPECT_EQ(BackAt(x, y), 0x0841) << y;
    }
  }
  // For review: sky above the rise's top, grass below.
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x) Back()[y * 640 + x] = y < horizon_y ? 0x9E7F : 0x3403;
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  ScrAddDirtyRect(0, 0, 640, 480);
  ScrUpdate();
  EXPECT_TRUE(PltDumpFrame("flag_behind_rise.png"));
  MemFreeMemory(&source);
}

// The waving period by the wind, and the steps of the shot frames: a step once more than the
// period has passed since the last, none with hold, a hidden flag or an unplaced one.
TEST_P(FlagTest, WavingFollowsTheWindAndStopsWhenHeldHiddenOrUnplaced) {
  const struct {
    f64 mph;
    u16 speed;
  } cases[] = {{0, 5},  {0.9, 5}, {1, 4},  {5, 4},  {8, 4}, {9, 3},
               {12, 3}, {16, 3},  {17, 2}, {20, 2}, {40, 2}};
  Place(0, -2 * M, -20 * M);
  ASSERT_EQ(FlgShowIfVisible(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mph);
    SetWind(c.mph, -20000);
    EXPECT_EQ(FlgWaveSpeed(), c.speed);
    const u32 period = static_cast<u32>(c.speed * 25 * kTicksPerMs);
    FlgSetLastWaveTime(1000);
    const u16 frame = FlgGetFrameIndex();
    FlgAnimate(1000 + period);  // not yet more than the period
    EXPECT_EQ(FlgGetFrameIndex(), frame);
    FlgAnimate(1000 + period + 1);
    EXPECT_EQ(FlgGetFrameIndex(), (frame + 1) % 10);
    FlgAnimate(1000 + period + 2);  // the period starts again
    EXPECT_EQ(FlgGetFrameIndex(), (frame + 1) % 10);
  }
  const u16 frame = FlgGetFrameIndex();
  FlgSetWaveHold(1);
  EXPECT_EQ(FlgWaveValue(), 0);
  FlgSetLastWaveTime(0);
  FlgAnimate(1000000);
  FlgSetWaveHold(0);
  EXPECT_EQ(FlgWaveValue(), 1);
  lie = 0x0101;  // on the green: hidden
  FlgShowIfVisible();
  EXPECT_EQ(FlgWaveValue(), 0);
  FlgAnimate(2000000);
  lie = 0;
  Place(0, -2 * M, 10 * M);  // behind: not placed
  FlgShowIfVisible();
  EXPECT_EQ(FlgWaveValue(), 0);
  FlgAnimate(3000000);
  EXPECT_EQ(FlgGetFrameIndex(), frame);
}

// The flag top's own timer waves the flag on the game screen unless the aim is dragged, and sets
// itself again after the waving period; on another screen it does nothing.
TEST_P(FlagTest, TheFlagTopTimerWavesOnTheGameScreen) {
  Place(0, -2 * M, -20 * M);
  FlgShowIfVisible();
  SetWind(12, -20000);  // every 75 ms
  const u16 top = WinGetWinHandleFromWindowID(WID_FLAGTIMER);
  const struct {
    u16 screen, dragging;
    u16 steps, timers;
  } cases[] = {{200, 0, 1, 1}, {200, 1, 0, 1}, {201, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " " << c.dragging);
    WinKillTimers(top, MSG_COMMAND);
    MnuSetCurrentScreen(c.screen);
    GamSetAimDragging(c.dragging);
    const u16 frame = FlgGetFrameIndex();
    EXPECT_EQ(WinSendMessage(top, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0), 0);
    EXPECT_EQ(FlgGetFrameIndex(), (frame + c.steps) % 10);
    EXPECT_EQ(WinCountTimers(top, MSG_COMMAND), c.timers);
  }
  GamSetAimDragging(0);
  MnuSetCurrentScreen(0);
}

// The flag top overlapping a panel stops the waving; the video window only while shown, the
// alternative-view golfer only while its sprite is shown.
TEST_P(FlagTest, PanelsUnderTheFlagTopStopTheWaving) {
  Place(0, -2 * M, -20 * M);
  FlgShowIfVisible();
  const RECT top = Rect(WID_FLAGTIMER);
  const struct {
    u16 wid;
    u32 style;
    u16 alt_view;
    bool over;
    u16 overlaps;
  } cases[] = {
      {WID_PLANVIEW, WSTYLE_HIDDEN, 0, true, 1},
      {WID_PLANVIEW, 0, 0, false, 0},
      {WID_NAMEPANEL, 0, 0, true, 1},
      {WID_INFOPANEL, 0, 0, true, 1},
      {WID_WIND, 0, 0, true, 1},
      {WID_VIDEO, 0, 0, true, 1},
      {WID_VIDEO, WSTYLE_HIDDEN, 0, true, 0},
      {WID_SWINGGOLFER, 0, 1, true, 1},
      {WID_SWINGGOLFER, 0, 0, true, 0},
      {300, 0, 0, true, 0},
  };
  EXPECT_EQ(FlgOverlapsPanels(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wid << " style " << c.style << " alt " << c.alt_view);
    AnmSetAltViewShown(c.alt_view);
    u16 panel = 0;
    const i16 x = c.over ? static_cast<i16>(top.x + top.w - 1) : static_cast<i16>(top.x + top.w);
    ASSERT_EQ(WinCreateWindow(&panel, c.wid, CLS_DEFAULT, c.style, x, top.y, 30, 30, WIN_ROOT, 0),
              0);
    EXPECT_EQ(FlgOverlapsPanels(), c.overlaps);
    Place(0, -2 * M, -20 * M);
    EXPECT_EQ(FlgWaveValue(), c.overlaps ? 0 : 1);
    WinDestroyWindow(&panel);
  }
  AnmSetAltViewShown(0);
  WinSendMessageByID(WID_FLAG, MSG_HIDE, 0, 0);
  u16 panel = 0;
  ASSERT_EQ(WinCreateWindow(&panel, WID_WIND, CLS_DEFAULT, 0, top.x, top.y, 30, 30, WIN_ROOT, 0),
            0);
  EXPECT_EQ(FlgOverlapsPanels(), 0);  // a hidden flag overlaps nothing
}

// A ball farther than the pin loses the pixels under the flag top's opaque pixels and under the
// whole pole; a nearer one loses nothing. The flag takes no click.
TEST_P(FlagTest, TheFlagHidesABallBehindThePin) {
  for (u16 mirrored : {0, 1}) {
    SCOPED_TRACE(mirrored);
    SetWind(0, mirrored ? 0 : -20000);
    Place(0, -2 * M, -20 * M);
    FlgShowIfVisible();
    const RECT pole = Rect(WID_POLE), top = Rect(WID_FLAGTIMER), all = Rect(WID_FLAG);
    const BITMAP_INFO* picture = WinGetBitmapRecord(WinGetWinHandleFromWindowID(WID_FLAGTIMER));
    const std::vector<u16> flag = LayoutTest::Block(picture->pixels, top.w * top.h);
    const i16 x = static_cast<i16>(all.x - 3), y = static_cast<i16>(all.y - 2);
    const i16 w = static_cast<i16>(all.w + 6), h = static_cast<i16>(all.h + 4);
    for (u16 distance : {19, 20, 35}) {
      SCOPED_TRACE(distance);
      std::vector<u8> mask(static_cast<size_t>(w * h), 255);
      EXPECT_EQ(FlgMaskSprite(mask.data(), distance, x, y, w, h), 0);
      for (i32 py = y; py < y + h; ++py)
        for (i32 px = x; px < x + w; ++px) {
          const bool on_pole =
              px >= pole.x && px < pole.x + pole.w && py >= pole.y && py < pole.y + pole.h;
          bool on_cloth = false;
          if (px >= top.x && px < top.x + top.w && py >= top.y && py < top.y + top.h) {
            const i32 c = px - top.x;
            on_cloth = flag[(py - top.y) * top.w + (mirrored ? top.w - 1 - c : c)] != DspColourKey;
          }
          const bool hidden = distance >= 20 && (on_pole || on_cloth);
          ASSERT_EQ(mask[(py - y) * w + (px - x)], hidden ? 0 : 255) << px << "," << py;
        }
    }
  }
  for (u16 message : {MSG_LBUTTONDOWN, MSG_CLICK, MSG_RBUTTONDOWN, MSG_RBUTTONUP, MSG_KEY})
    EXPECT_EQ(WinSendMessageByID(WID_FLAG, message, 0, WinPackPoint(0, 0)), 0) << message;
}

// The painted flag: the pole in its colour, the part that nearer ground hides left as the back
// buffer had it (unless held); a hidden flag paints nothing.
TEST_P(FlagTest, PaintingLeavesOutTheHiddenPixels) {
  OccSetMaskFake(GroundHidesFourRows);
  Place(0, -2 * M, -20 * M);
  OccSetMaskFake(nullptr);
  FlgShowIfVisible();
  FillBack(0x0841);
  const RECT pole = Rect(WID_POLE);
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  const u16 white = BackAt(pole.x, pole.y + 20);
  EXPECT_NE(white, 0x0841);
  EXPECT_GT(white >> 11, 26);  // near white
  for (i32 y = pole.y + pole.h - 4; y < pole.y + pole.h; ++y)
    EXPECT_EQ(BackAt(pole.x, y), 0x0841) << y;
  EXPECT_EQ(BackAt(pole.x, pole.y + pole.h - 5), white);
  // Held, the occlusion mask is not used: the whole pole shows.
  FlgSetWaveHold(1);
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  EXPECT_EQ(BackAt(pole.x, pole.y + pole.h - 1), white);
  FlgSetWaveHold(0);
  // Hidden, nothing is painted.
  FillBack(0x0841);
  WinSendMessageByID(WID_FLAG, MSG_HIDE, 0, 0);
  WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  EXPECT_EQ(BackAt(pole.x, pole.y + 20), 0x0841);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FlagTest, testing::Values(16u));
}  // namespace

namespace {
u16 installed_photo = 1;
u16 InstalledPhoto(u16* out) {
  *out = installed_photo;
  return 0;
}

// The flag over the quick installation's photos of hole 1, dumped for review.
class InstalledFlagTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    CRS_HOOKS hooks{};
    hooks.copy_photo_number = InstalledPhoto;
    CrsSetHooks(&hooks);
    CamSetViewport(1280, 960, 0, 0, 1);
    ASSERT_NO_FATAL_FAILURE(StartFlagWindows(WSTYLE_ENABLED, &screen_));
  }
  void TearDown() override {
    CrsFreeHoleData();
    FlgFree();
    PhotoTest::TearDown();
  }
  // A photo of hole 1 in window 200 with the flag placed in it.
  void Show(u16 photo) {
    CrsFreeHoleData();
    installed_photo = photo;
    BITMAP_INFO picture{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &picture));
    ASSERT_EQ(WinSetBitmapInfo(screen_, &picture), 0);
    for (u16 wid : {WID_FLAGLEFT, WID_FLAGRIGHT}) WinSendMessageByID(wid, MSG_HIDE, 0, 0);
    FlgPlace();
    FlgShowIfVisible();
  }
  void Dump(const std::string& name) {
    WinRedrawAll();
    ScrUpdate();
    ASSERT_TRUE(PltDumpFrame(("flag_" + name + ".png").c_str()));
  }
  u16 screen_ = 0;
};

// The tee photo with the flag at the pin, the nearest photo with its flag waving through four
// frames, a photo whose ground hides the pin's foot when there is one, and a pin turned off the
// picture with its arrow.
TEST_P(InstalledFlagTest, FramesOfTheFlagInTheInstalledPhotos) {
  ASSERT_NO_FATAL_FAILURE(Show(1));
  ASSERT_EQ(FlgGetVisibleWord(), 1);
  ASSERT_EQ(FlgIsShown(), 1);
  Dump("tee");
  u16 count = 0;
  MEMHANDLE database = 0;
  ASSERT_EQ(PhoLoadDatabase(1, &database, &count), 0);
  MemFreeMemory(&database);
  u16 nearest = 1, rise = 0;
  i32 nearest_depth = FlgGetDepth();
  for (u16 photo = 2; photo <= count; ++photo) {
    ASSERT_NO_FATAL_FAILURE(Show(photo));
    if (!FlgGetVisibleWord()) continue;
    i32 pin[3];
    CrsGetPinPosition(pin);
    if (!rise && !ZbfPointVisible(pin, 0)) rise = photo;
    if (FlgGetDepth() > nearest_depth) nearest = photo, nearest_depth = FlgGetDepth();
  }
  ASSERT_NO_FATAL_FAILURE(Show(nearest));
  const RECT top = Rect(WID_FLAGTIMER);
  EXPECT_GT(top.w, 8);
  Dump("near");
  std::vector<u16> frames[4];
  for (int k = 0; k < 4; ++k) {
    FlgScaleFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
    ScrUpdate();
    frames[k].resize(static_cast<size_t>(top.w) * top.h);
    ScrGrabRect(frames[k].data(), top.x, top.y, static_cast<i16>(top.w), static_cast<i16>(top.h));
    ASSERT_TRUE(PltDumpFrame(("flag_waving_" + std::to_string(k) + ".png").c_str()));
    if (k) {
      EXPECT_FALSE(frames[k] == frames[k - 1]) << k;  // the cloth moved
    }
  }
  if (rise) {
    ASSERT_NO_FATAL_FAILURE(Show(rise));
    Dump("behind_rise");
  }
  // The tee photo's camera turned left until the pin lies right of the picture.
  ASSERT_NO_FATAL_FAILURE(Show(1));
  CAMERA_VIEW turned = *CamGetView(0);
  const i16 s = turned.sin_heading, c = turned.cos_heading;
  turned.sin_heading = static_cast<i16>((s * 9459 - c * 13377) / 16384);  // about 55 degrees
  turned.cos_heading = static_cast<i16>((c * 9459 + s * 13377) / 16384);
  CamSetView(&turned, 0);
  CamSetView(&turned, 1);
  FlgPlace();
  EXPECT_EQ(FlgGetVisibleWord(), 0);
  EXPECT_EQ(WinIsShownByID(WID_FLAGLEFT) + WinIsShownByID(WID_FLAGRIGHT), 1);
  Dump("off_picture");
}
INSTANTIATE_TEST_SUITE_P(Layouts, InstalledFlagTest, testing::Values(16u));
}  // namespace
