// The plan view: its camera file read the program's way (the last tag wins, a tag whose values
// would run past the file does not count), view 5 built for the window, every installed hole's
// camera against its picture; and on the installed hole 1 with the game screen's windows, the
// marker x of a plan point with its hold at 22.5 degrees, the aim point and the arrow's cut at
// the picture's edge, where the aim may move, a drag off the window driven by an input script,
// and the right-click pick over the sky and over the ground.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/input.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/provider.h"
#include "course/scene/loader.h"
#include "course/scene/photochoice.h"
#include "course/scene/plan.h"
#include "course/views.h"
#include "game/game.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "photo_fixture.h"
#include "platform/clock.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "swing/distances.h"

namespace {
const i32 M = 65536;
const f64 kPi = 3.14159265358979323846;

// Camera file bytes: tags as big-endian pairs, values as big-endian floats.
struct CAM_BYTES {
  std::string bytes;
  CAM_BYTES& Tag(u16 tag, std::vector<f32> values) {
    const u8 head[4] = {static_cast<u8>(tag >> 8), static_cast<u8>(tag), 0, 1};
    bytes.append(reinterpret_cast<const char*>(head), 4);
    for (f32 v : values) {
      u32 bits;
      std::memcpy(&bits, &v, 4);
      for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<char>(bits >> s));
    }
    return *this;
  }
  CAM_BYTES& Raw(const std::string& tail) {
    bytes += tail;
    return *this;
  }
};

i32 ball_position[3];
u16 ball_lie = 0;
void Ball(i32 out[3]) { std::memcpy(out, ball_position, sizeof ball_position); }
u16 Lie() { return ball_lie; }
u16 view_clicks = 0;
i16 CountingButton(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CLICK) ++view_clicks;
  return WinDefWindowProc(window, message, wparam, lparam);
}

// The plan's calls into the game-flow state, the ball and lie set by the test.
void InstallPlanHooks() {
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.ball_position = Ball;
    p.ball_lie = Lie;
    p.club = [] { return u8{0}; };
    p.update_stance_and_aim = nullptr;
  });
  static const PLN_HOOKS hooks = {GamGetAimMarkerX,
                                  GamSetAimMarkerX,
                                  GamSetAimDragging,
                                  GamGetRightClickMode,
                                  GamSetRightClickMode,
                                  GamGetRightClickToggle,
                                  GamSetRightClickToggle,
                                  GamIsOptionsBoxOpen,
                                  nullptr,
                                  nullptr,
                                  nullptr};
  PlnSetHooks(&hooks);
}

enum : u16 {
  AIMPANEL_CLASS = 230,
};

// The game screen's windows the plan works with, as the game screen builds them: 200, the shot
// view 246, the plan window 218 at (520, 100) with the hole's picture, the aim marker 250, the
// view panel button 266, the club bag 214 and the aim panel 230 (0, 60, 640 x 360).
void BuildGameScreen(u16 hole) {
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(4);
  WinRegisterClass(CLS_GAMESCREEN, 4, WinBitmapProc);
  WinRegisterClass(CLS_SHOTVIEW, 4, WinBitmapProc);
  WinRegisterClass(CLS_AIMMARKER, 4, WinBitmapProc);
  WinRegisterClass(CLS_VIEWPANELBUTTON, 4, CountingButton);
  WinRegisterClass(AIMPANEL_CLASS, 4, WinDefWindowProc);
  PlnRegisterClass();
  u16 screen = 0, w = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_GAMESCREEN, WSTYLE_ENABLED, 0, 0, 640, 480,
                            WIN_ROOT, 32),
            0);
  const struct {
    u16 wid, class_id;
    u32 style;
    i16 x, y;
    u16 w, h;
  } windows[] = {
      {WID_SHOTVIEW, CLS_SHOTVIEW, WSTYLE_HIDDEN, 0, 0, 8, 8},
      {WID_PLANVIEW, CLS_PLANVIEW, WSTYLE_HIDDEN, PLN_RIGHT_X, PLN_TOP_Y, 0, 0},
      {WID_AIMMARKER, CLS_AIMMARKER, WSTYLE_HIDDEN, 0, 0, 24, 24},
      {WID_VIEWPANELBUTTON, CLS_VIEWPANELBUTTON, WSTYLE_HIDDEN, 248, 440, 80, 20},
      {WID_CLUBBAG, CLS_BITMAP, WSTYLE_HIDDEN, 460, 325, 100, 100},
      {WID_AIMPANEL, AIMPANEL_CLASS, WSTYLE_HIDDEN | WSTYLE_ENABLED, 0, 60, 640, 360},
  };
  for (const auto& d : windows)
    ASSERT_EQ(WinCreateWindow(&w, d.wid, d.class_id, d.style, d.x, d.y, d.w, d.h, screen, 0), 0);
  char name[32];
  std::snprintf(name, sizeof name, "GENERAL\\PLAN%02u.P24", hole);
  const u16 plan = WinGetWinHandleFromWindowID(WID_PLANVIEW);
  ASSERT_EQ(WinSetBitmapFromFile(plan, PTH_COURSE_DATA, name, 1), 0);
  WinSendMessage(plan, MSG_ENABLE, 0, 0);
}

// The 24-bit picture of a P24 file, bottom row first: its size and its pixels (r, g, b).
struct PICTURE {
  u16 width = 0, height = 0;
  std::vector<u8> rgb;
  const u8* At(i32 x, i32 y) const { return &rgb[static_cast<size_t>((y * width + x) * 3)]; }
};
PICTURE ReadP24(const std::string& bytes) {
  PICTURE p;
  const u8* d = reinterpret_cast<const u8*>(bytes.data());
  p.width = static_cast<u16>(d[12] | d[13] << 8);
  p.height = static_cast<u16>(d[14] | d[15] << 8);
  const bool top_down = d[17] & 0x20;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (i32 y = 0; y < p.height; ++y)
    for (i32 x = 0; x < p.width; ++x) {
      const u8* s = d + 18 + d[0] + ((top_down ? y : p.height - 1 - y) * p.width + x) * 3;
      u8* o = &p.rgb[static_cast<size_t>((y * p.width + x) * 3)];
      o[0] = s[2], o[1] = s[1], o[2] = s[0];
    }
  return p;
}

// The camera file read from a course folder of its own, the plan window made for the viewport.
class PlanCameraTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteToolkitData();
    ASSERT_EQ(WinStartup(), 0);
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(1);
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(3);
    WinCreateRootWindow(4);
    PlnRegisterClass();
    u16 plan = 0;
    ASSERT_EQ(WinCreateWindow(&plan, WID_PLANVIEW, CLS_PLANVIEW, 0, PLN_RIGHT_X, PLN_TOP_Y, 116,
                              250, WIN_ROOT, 0),
              0);
    const i32 pin[3] = {0, 0, -300 * M};
    CrsSetPinPosition(pin);
    ball_position[0] = 0, ball_position[1] = 0, ball_position[2] = 0;
    InstallPlanHooks();
  }
  void Write(const std::string& bytes) { WriteFile("DISC/course01/GENERAL/GPLAN03.CAM", bytes); }
};

// Statuses, the tag that wins and view 5 left alone by a failure.
TEST_F(PlanCameraTest, TheLastTagWholeInTheFileWinsAndAMissingValueFails) {
  const std::vector<f32> eye = {1.0f, 400.0f, -150.0f}, target = {1.0f, 0.0f, -150.0f};
  const std::vector<f32> later = {5.0f, 500.0f, -160.0f};
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  const std::vector<f32> far = {32768.0f, 400.0f, -150.0f}, limits = {-32768.0f, 400.0f, 32767.5f};
  const CAM_BYTES valid = CAM_BYTES{}.Tag(3, eye).Tag(4, target).Tag(12, {0.8f});
  auto File = [](const std::vector<f32>& e, const std::vector<f32>& t) {
    return CAM_BYTES{}.Tag(3, e).Tag(4, t).Tag(12, {0.8f}).bytes;
  };
  const struct {
    const char* name;
    bool write;
    std::string bytes;
    u16 status;
    std::vector<f32> eye;
    f32 fov;
  } cases[] = {
      {"no field of view", true, CAM_BYTES{}.Tag(3, eye).Tag(4, target).bytes, 59, {}, 0},
      {"field of view -1",
       true,
       CAM_BYTES{}.Tag(3, eye).Tag(4, target).Tag(12, {-1.0f}).bytes,
       59,
       {},
       0},
      {"no target", true, CAM_BYTES{}.Tag(3, eye).Tag(12, {0.8f}).bytes, 59, {}, 0},
      {"no file", false, "", 57, {}, 0},
      {"the later eye", true, CAM_BYTES(valid).Tag(3, later).bytes, 0, later, 0.8f},
      {"an eye tag in the last 10 bytes", true,
       CAM_BYTES(valid).Raw(std::string("\0\3\0\1\x43\xc8\0\0\0\0", 10)).bytes, 0, eye, 0.8f},
      {"a field of view tag in the last 7 bytes", true,
       CAM_BYTES(valid).Raw(std::string("\0\x0c\0\1\x3f\0\0", 7)).bytes, 0, eye, 0.8f},
      // Coordinates 16.16 cannot hold.
      {"an eye at 32768 m", true, File(far, target), 59, {}, 0},
      {"a target at -32769 m", true, File(eye, {1.0f, -32769.0f, -150.0f}), 59, {}, 0},
      {"an eye not a number", true, File({1.0f, nan, -150.0f}, target), 59, {}, 0},
      {"a far eye, then one that counts", true, File(far, target) + valid.bytes, 0, eye, 0.8f},
      {"an eye at the limits", true, File(limits, target), 0, limits, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilDelete("DISC\\course01\\GENERAL\\GPLAN03.CAM");
    if (c.write) Write(c.bytes);
    const i32 before_eye[3] = {7 * M, 8 * M, 9 * M}, before_target[3] = {7 * M, 0, 0};
    CamSetViewport(10, 10, 0, 0, PLN_VIEW);
    CamLookAt(before_eye, before_target, 0.5f, PLN_VIEW);
    const CAMERA_VIEW before = *CamGetView(PLN_VIEW);
    ASSERT_EQ(PlnLoadCamera(), c.status);
    const CAMERA_VIEW* after = CamGetView(PLN_VIEW);
    if (c.status != 0) {
      EXPECT_EQ(std::memcmp(&before, after, sizeof before), 0);
      EXPECT_EQ(CamGetViewport(PLN_VIEW)->left, 0);
      continue;
    }
    EXPECT_EQ(after->eye_x, static_cast<i32>(c.eye[0] * M));
    EXPECT_EQ(after->eye_y, static_cast<i32>(c.eye[1] * M));
    EXPECT_EQ(after->eye_z, static_cast<i32>(c.eye[2] * M));
    // The viewport is the window less a pixel each side; the scale follows the field of view.
    const VIEWPORT* v = CamGetViewport(PLN_VIEW);
    EXPECT_EQ(v->left, PLN_RIGHT_X + 1);
    EXPECT_EQ(v->top, PLN_TOP_Y + 1);
    EXPECT_EQ(v->right, PLN_RIGHT_X + 114);
    EXPECT_EQ(v->bottom, PLN_TOP_Y + 248);
    EXPECT_NEAR(after->scale_y, (250 - 3) * 33100.0 / std::tan(c.fov / 2) / 65536, 1.0);
  }
}

// The units per pixel from pin and ball, each axis by its own screen difference.
TEST_F(PlanCameraTest, UnitsPerPixelComeFromThePinAndTheBall) {
  Write(CAM_BYTES{}
            .Tag(3, {0.0f, 400.0f, -150.0f})
            .Tag(4, {0.0f, 0.0f, -150.0f})
            .Tag(12, {0.8f})
            .bytes);
  ball_position[0] = -100 * M;
  ASSERT_EQ(PlnLoadCamera(), 0);
  i16 pin[2], ball[2];
  const i32 pin_world[3] = {0, 0, -300 * M};
  CamProjectPoint(pin_world, pin, PLN_VIEW);
  CamProjectPoint(ball_position, ball, PLN_VIEW);
  i32 x = 0, z = 0;
  PlnGetUnitsPerPixel(&x, &z);
  EXPECT_EQ(x, 100 * M / (pin[0] - ball[0]));
  EXPECT_EQ(z, -300 * M / (pin[1] - ball[1]));
  // About 400 m over the scale: the metres a pixel covers on the ground.
  EXPECT_NEAR(x / 65536.0, 400.0 / CamGetView(PLN_VIEW)->scale_x, 0.02);
}

class InstalledPlanTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    OptSetOption(OPT_GREEN_GRID, 0);
    BITMAP_INFO photo{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(false, &photo));
    photo_ = photo;
    CrsGetTeePosition(ball_position, TEE_CHM);
    ball_lie = 4;  // the fairway
    InstallPlanHooks();
    // The photo choice borrows the same ball.
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.set_ball_position = nullptr;
      p.photo_number = nullptr;
      p.is_left_handed = nullptr;
      p.golfer_span_at_ball = nullptr;
      p.aim_angle = nullptr;
    });
    ASSERT_NO_FATAL_FAILURE(BuildGameScreen(1));
    WinSetBitmapInfo(WinGetWinHandleFromWindowID(WID_GAMESCREEN), &photo_);
    ASSERT_EQ(PlnLoadCamera(), 0);
    WinSendMessageByID(WID_PLANVIEW, MSG_SHOW, 0, 0);
    GamSetAimMarkerX(320);
  }
  void TearDown() override {
    CrsFreeHoleData();
    PhotoTest::TearDown();
  }
  // A plan point at a turn (radians) from view 0's heading, r pixels from the ball.
  static void PointAt(f64 turn, f64 r, i16 out[2]) {
    i16 b[2];
    PlnBallPlanPoint(b);
    const f64 a = turn + CamViewHeading(0) * 2 * kPi / 65536;
    out[0] = static_cast<i16>(std::lround(b[0] + r * std::sin(a)));
    out[1] = static_cast<i16>(std::lround(b[1] - r * std::cos(a)));
  }
  BITMAP_INFO photo_{};
};

// Every hole of the installation: the pin projects onto the picture's pin pixel, and the units
// per pixel are the picture's metres per pixel.
TEST_P(InstalledPlanTest, EveryHolesCameraMatchesItsPicture) {
  for (u8 hole = 1; hole <= CRS_HOLES; ++hole) {
    SCOPED_TRACE(hole);
    CrsSetCurrentHole(hole);
    ASSERT_EQ(CrsLoadHoleInfo(), 0);
    CrsGetTeePosition(ball_position, TEE_CHM);
    ASSERT_EQ(PlnLoadCamera(), 0);
    char name[128];
    std::snprintf(name, sizeof name, "%sGENERAL\\PLAN%02u.P24", PthGetPath(PTH_COURSE_DATA), hole);
    MEMHANDLE block = 0;
    ASSERT_EQ(FilLoadWhole(name, &block, FIL_BINARY), 1) << name;
    const std::vector<u8> bytes = Bytes<u8>(block);
    MemFreeMemory(&block);
    const PICTURE picture = ReadP24(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(picture.width, 116);
    EXPECT_LE(picture.height, 250);
    // The window's size is the picture's.
    i16 x, y;
    u16 w, h;
    WinGetRectFromWindowID(WID_PLANVIEW, &x, &y, &w, &h);
    ASSERT_EQ(h, picture.height);
    i32 pin[3];
    CrsGetPinPosition(pin);
    i16 s[2];
    ASSERT_EQ(CamProjectPoint(pin, s, PLN_VIEW), 0);
    bool found = false;
    for (i32 dy = -1; dy <= 1; ++dy)
      for (i32 dx = -1; dx <= 1; ++dx) {
        const u8* p = picture.At(s[0] - x + dx, s[1] - y + dy);
        found = found || (p[0] == 255 && p[1] == 255 && p[2] == 255);
      }
    EXPECT_TRUE(found) << "pin at " << s[0] - x << ", " << s[1] - y;
    // The ground lies some 400 m below the eye: metres per pixel 400 / scale.
    i32 ux, uz;
    PlnGetUnitsPerPixel(&ux, &uz);
    const f64 per_pixel = 400.0 / CamGetView(PLN_VIEW)->scale_x;
    EXPECT_NEAR(uz / 65536.0, per_pixel, per_pixel * 0.05);
    i16 tee[2];
    CamProjectPoint(ball_position, tee, PLN_VIEW);
    if (std::abs(s[0] - tee[0]) >= 20) {
      EXPECT_NEAR(ux / 65536.0, per_pixel, per_pixel * 0.1);
    }
  }
}

// The marker x of a plan point: the panel's centre plus trunc (tan (turn) x 800), a turn beyond
// 22.5 degrees held there with the pointer put back at the last plan point.
TEST_P(InstalledPlanTest, TheMarkerFollowsTheTurnUpToTwentyTwoAndAHalfDegrees) {
  const struct {
    f64 degrees;
    bool held;
  } cases[] = {{0, false}, {8, false}, {-15, false}, {30, true}, {-30, true}, {170, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    i16 inside[2];
    PointAt(0, 40, inside);
    PlnMarkerXFromPoint(inside[0], inside[1]);  // the last plan point
    InpSetMousePosition(0, 0);
    i16 p[2];
    PointAt(c.degrees * kPi / 180, 60, p);
    const i16 x = PlnMarkerXFromPoint(p[0], p[1]);
    i16 b[2];
    PlnBallPlanPoint(b);
    const f64 turn = std::atan2(p[0] - b[0], b[1] - p[1]) - CamViewHeading(0) * 2 * kPi / 65536;
    const f64 held = c.held ? (c.degrees > 0 && c.degrees < 180 ? 1 : -1) * 22.5 * kPi / 180 : turn;
    EXPECT_EQ(x, 320 + static_cast<i32>(std::tan(held) * 800));
    u16 buttons;
    i16 mx, my;
    InpReadMouse(&buttons, &mx, &my);
    i16 last[2];
    PlnGetLastPlanPoint(last);
    if (c.held) {
      EXPECT_EQ(mx, inside[0]);
      EXPECT_EQ(my, inside[1]);
      EXPECT_EQ(last[0], inside[0]);
    } else {
      EXPECT_EQ(last[0], p[0]);
      EXPECT_EQ(last[1], p[1]);
    }
  }
}

// The aim point lies at the club's distance toward the marker; the arrow toward it ends on the
// last opaque pixel of the picture, the next pixel along being the colour key.
TEST_P(InstalledPlanTest, TheAimPointIsAtTheClubsDistanceAndTheArrowStopsAtThePicturesEdge) {
  PlnComputeAimPoint();
  i16 b[2], aim[2];
  PlnBallPlanPoint(b);
  PlnGetLastPlanPoint(aim);
  i32 pin[3];
  CrsGetPinPosition(pin);
  i16 p[2];
  CamProjectPoint(pin, p, PLN_VIEW);
  const f64 metres_per_pixel = std::hypot(pin[0] - ball_position[0], pin[2] - ball_position[2]) /
                               M / std::hypot(p[0] - b[0], p[1] - b[1]);
  const f64 metres = std::hypot(aim[0] - b[0], aim[1] - b[1]) * metres_per_pixel;
  EXPECT_NEAR(metres, ClbGetMaxDistance(0) / 65536, 2 * metres_per_pixel);
  // Far to the side, the arrow leaves the narrow in-play strip.
  const i16 far[2] = {static_cast<i16>(b[0] + 100), static_cast<i16>(b[1] - 100)};
  i16 end[2];
  PlnCutArrow(b, far, end);
  const u16 plan = WinGetWinHandleFromWindowID(WID_PLANVIEW);
  i16 all[4];  // the picture's place on the screen
  WinGetBoundsFromWindowID(WID_PLANVIEW, all);
  --all[2], --all[3];
  EXPECT_TRUE(WinBitmapHitTest(plan, WinPackPoint(end[0], end[1]), all))
      << b[0] << "," << b[1] << " to " << end[0] << "," << end[1];
  EXPECT_NE(end[0], far[0]);
  // The next pixel of the walk from the end is transparent.
  bool next_clear = false;
  for (i32 dy = -1; dy <= 1; ++dy)
    for (i32 dx = 0; dx <= 1; ++dx)
      if ((dx || dy) && dy <= 0 &&
          !WinBitmapHitTest(
              plan, WinPackPoint(static_cast<i16>(end[0] + dx), static_cast<i16>(end[1] + dy)),
              all))
        next_clear = true;
  EXPECT_TRUE(next_clear);
}

// On the green, on the apron and within 25 m of the pin the drag does not move the marker.
TEST_P(InstalledPlanTest, TheAimMovesOnlyOffTheGreenAndAwayFromThePin) {
  i32 pin[3];
  CrsGetPinPosition(pin);
  i32 near_pin[3] = {pin[0], pin[1], pin[2] + 24 * M};
  i32 tee[3];
  CrsGetTeePosition(tee, TEE_CHM);
  const struct {
    const char* name;
    const i32* ball;
    u16 lie;
    bool moves;
  } cases[] = {{"fairway", tee, 4, true},
               {"green", tee, 1, false},
               {"apron", tee, 2, false},
               {"24 m from the pin", near_pin, 4, false}};
  const u16 plan = WinGetWinHandleFromWindowID(WID_PLANVIEW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::memcpy(ball_position, c.ball, sizeof ball_position);
    ball_lie = c.lie;
    GamSetAimMarkerX(320);
    EXPECT_EQ(PlnAimAllowed(), c.moves ? 1 : 0);
    PlnComputeAimPoint();
    WinSendMessage(plan, MSG_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(PlnAimDragActive(), 1);
    EXPECT_EQ(GamIsAimDragging(), 1);
    i16 p[2];
    PointAt(10 * kPi / 180, 30, p);
    WinSendMessage(plan, MSG_LBUTTONHELD, plan, WinPackPoint(p[0], p[1]));
    WinSendMessage(plan, MSG_CLICK, plan, WinPackPoint(p[0], p[1]));
    EXPECT_EQ(PlnAimDragActive(), 0);
    EXPECT_EQ(PlnIsPressed(), 0);
    if (c.moves)
      EXPECT_GT(GamGetAimMarkerX(), 320 + 100);
    else
      EXPECT_EQ(GamGetAimMarkerX(), 320);
  }
}

// Input-script events: pressed on the plan, dragged far to the right: the pointer is held to
// the window, and where it reaches the edge it is put back at the last point inside and the
// drag ends.
TEST_P(InstalledPlanTest, ADragOffTheWindowPutsThePointerBackAndEndsIt) {
  i16 start[2];
  PointAt(0, 40, start);
  PlnMarkerXFromPoint(start[0], start[1]);
  InpSetMousePosition(start[0], start[1]);
  std::string error;
  ASSERT_TRUE(
      PltScriptLoadText("100 button 1 down\n+100 move 2 -1\n+100 move 2 -1\n"
                        "+100 move 400 0\n+100 move 400 0\n+200 button 1 up\n+200 quit\n",
                        PltClockMs(), &error))
      << error;
  WinRunMainLoop();
  EXPECT_EQ(PlnAimDragActive(), 0);
  EXPECT_EQ(PlnIsPressed(), 0);
  u16 buttons;
  i16 x, y;
  InpReadMouse(&buttons, &x, &y);
  i16 last[2];
  PlnGetLastPlanPoint(last);
  EXPECT_TRUE(PlnPointInWindow(WID_PLANVIEW, WinPackPoint(last[0], last[1])));
  EXPECT_EQ(x, last[0]);
  EXPECT_EQ(y, last[1]);
}

// A right click over the sky picks nothing and the view stays; over the ground ahead (the rough
// of the fixture's strip) it shows a photo of the point.
TEST_P(InstalledPlanTest, ARightClickOverTheGroundShowsAPhotoOfIt) {
  PHOTO_KEY before;
  PhoGetCurrentKey(&before);
  // The sky: the top row of the tee photo.
  InpSetMousePosition(320, 2);
  view_clicks = 0;
  PlnPickAimPoint();
  i32 point[3];
  EXPECT_EQ(PlnGetPickedPoint(point), 0);
  EXPECT_EQ(GamGetRightClickMode(), 1);
  PHOTO_KEY after;
  PhoGetCurrentKey(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(view_clicks, 1);
  // The ground 40 m ahead on the tee photo's centre line.
  i16 screen[2] = {320, 300};
  i32 ground[3];
  for (; screen[1] > 100; --screen[1])
    if (CamScreenToGround(screen, ground, 0) && TerMaterialAt(ground, 0) != 0 &&
        CrsDistanceToPin(ball_position) - CrsDistanceToPin(ground) > 40 * M)
      break;
  ASSERT_GT(screen[1], 100);
  InpSetMousePosition(screen[0], screen[1]);
  view_clicks = 0;
  PlnPickAimPoint();
  ASSERT_EQ(PlnGetPickedPoint(point), 1);
  PhoGetCurrentKey(&after);
  EXPECT_NE(PhoKeyPhoto(after), PhoKeyPhoto(before));
  EXPECT_EQ(view_clicks, 0);
  // The new view's camera shows the point.
  EXPECT_TRUE(CamPointOnScreen(point, 0));
}

// With the club bag shown the window moves to the left and view 5 follows it; hidden again,
// back to the right.
TEST_P(InstalledPlanTest, TheWindowGivesWayToTheClubBag) {
  const struct {
    u16 bag_message;
    i16 x;
  } cases[] = {{MSG_SHOW, PLN_LEFT_X}, {MSG_HIDE, PLN_RIGHT_X}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    WinSendMessageByID(WID_CLUBBAG, c.bag_message, 0, 0);
    PlnPlaceWindow();
    i16 x, y;
    u16 w, h;
    WinGetRectFromWindowID(WID_PLANVIEW, &x, &y, &w, &h);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, PLN_TOP_Y);
    EXPECT_EQ(CamGetViewport(PLN_VIEW)->left, c.x + 1);
    i32 pin[3];
    CrsGetPinPosition(pin);
    i16 s[2];
    EXPECT_EQ(CamProjectPoint(pin, s, PLN_VIEW), 0);
    EXPECT_GE(s[0], c.x);
    EXPECT_LT(s[0], c.x + w);
  }
}

// Mid-drag on the game screen: the plan picture at (520, 100) with the pin's dot (colour 44),
// the ball's (colour 1) and the arrow (colour 7) toward the aim, the marker moved; the frame
// is written as plan_mid_drag.png.
TEST_P(InstalledPlanTest, MidDragThePlanShowsThePinTheBallAndTheArrow) {
  i16 start[2];
  PointAt(0, 40, start);
  PlnMarkerXFromPoint(start[0], start[1]);
  const u16 plan = WinGetWinHandleFromWindowID(WID_PLANVIEW);
  WinSendMessage(plan, MSG_LBUTTONDOWN, 0, 0);
  i16 p[2];
  PointAt(12 * kPi / 180, 40, p);
  WinSendMessage(plan, MSG_LBUTTONHELD, plan, WinPackPoint(p[0], p[1]));
  WinRedrawAll();
  ScrUpdate();
  const u16* frame = Primary();
  auto at = [&](i32 x, i32 y) { return frame[y * 640 + x]; };
  i32 pin[3];
  CrsGetPinPosition(pin);
  i16 pin_dot[2], ball_dot[2];
  CamProjectPoint(pin, pin_dot, PLN_VIEW);
  PlnBallPlanPoint(ball_dot);
  for (i32 d : {-2, 2}) {
    EXPECT_EQ(at(pin_dot[0] + d, pin_dot[1] - 2), MainColour(PLN_PIN_COLOUR));
    EXPECT_EQ(at(ball_dot[0] + d, ball_dot[1] + 2), MainColour(PLN_BALL_COLOUR));
  }
  u32 arrow = 0;
  for (i32 y = PLN_TOP_Y; y < PLN_TOP_Y + 250; ++y)
    for (i32 x = PLN_RIGHT_X; x < PLN_RIGHT_X + 116; ++x)
      arrow += at(x, y) == MainColour(PLN_ARROW_COLOUR);
  EXPECT_GT(arrow, 20u);
  // The marker stands where the drag moved it, over the pin's row.
  i16 mx, my;
  u16 mw, mh;
  WinGetRectFromWindowID(WID_AIMMARKER, &mx, &my, &mw, &mh);
  EXPECT_GT(mx + 12, 320 + 100);
  EXPECT_EQ(WinIsShownByID(WID_AIMMARKER), 1);
  EXPECT_TRUE(PltDumpFrame("plan_mid_drag.png"));
  WinSendMessage(plan, MSG_CLICK, plan, WinPackPoint(p[0], p[1]));
  EXPECT_EQ(WinIsShownByID(WID_AIMMARKER), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledPlanTest, testing::Values(16u));
}  // namespace
