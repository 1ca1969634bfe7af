// The golfer's still in the reverse views: the still's angle for a camera (against the
// directions the data kit films the stills from), loading for view 4 and view 2 with the
// golfer's size and the views that show nothing, placing and mirroring, scaling again, the
// masks of the scenery and of the inset window, and damaged stills.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../course/scene/photo_fixture.h"
#include "../gfx/toolkit/toolkit_fixture.h"
#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/surface.h"
#include "support.h"
#include "swing/altview.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/rle.h"
#include "tools/kit/golfer/swing.h"

namespace {
using toolkit_test::ToolkitTest;

const i32 M = 65536;
const f64 PI = 3.14159265358979;
// View 4's eye 750000 units (11.4 m) behind the ball: the golfer at 100 %.
const i32 PHOTO_DISTANCE = 750000;

std::string QuickSetFile(const std::string& name) {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PLAYER {
  u16 left;
  u8 club;
  i16 aim;
  i32 ball[3];
};
PLAYER player{};
u16 Left() { return player.left; }
void Ball(i32 out[3]) { std::memcpy(out, player.ball, sizeof player.ball); }
u8 Club() { return player.club; }
u16 Attribute(u16 attribute) { return attribute == 30 ? static_cast<u16>(player.aim) : 0; }
// The film's and the stills' player: these fakes.
void UseFakes(PRV_PLAYER_PROVIDER& p) {
  p.golfer_span = nullptr;
  p.is_left_handed = Left;
  p.ball_position = Ball;
  p.stance_swing = nullptr;
  p.club = Club;
  p.attribute = Attribute;
}

// A camera at the eye looking along the heading (degrees), level.
CAMERA_VIEW Camera(f64 x, f64 y, f64 z, f64 heading, i32 scale) {
  const f64 h = heading * PI / 180;
  return {static_cast<i32>(x),
          static_cast<i32>(y),
          static_cast<i32>(z),
          static_cast<i16>(std::lround(std::sin(h) * 16384)),
          static_cast<i16>(std::lround(std::cos(h) * 16384)),
          0,
          16384,
          scale,
          scale};
}
// An eye 20 m from the ball looking at it along the heading (degrees).
void EyeAtHeading(u16 view, const i32 ball[3], f64 heading) {
  const f64 h = heading * PI / 180;
  const CAMERA_VIEW camera = Camera(ball[0] - 20.0 * M * std::sin(h), 1.5 * M,
                                    ball[2] + 20.0 * M * std::cos(h), heading, 600);
  CamSetView(&camera, static_cast<i16>(view));
}

struct STILL {
  S16_HEADER header;
  std::vector<u16> pixels;
};
STILL DecodeStill(const std::string& file) {
  STILL s;
  RleParseHeader(reinterpret_cast<const u8*>(file.data()), &s.header);
  s.pixels.assign(static_cast<size_t>(s.header.width) * s.header.height, 0xF81F);
  u32 used = 0;
  const u8* code = reinterpret_cast<const u8*>(file.data()) + S16_HEADER_SIZE;
  EXPECT_EQ(RleDecodeSprite(s.pixels.data(), s.header.width, s.header.height, s.header.width, code,
                            reinterpret_cast<const u8*>(file.data()) + file.size(), &used),
            0);
  return s;
}

struct RECT {
  i16 x, y;
  u16 w, h;
};

RECT WindowRect() {
  RECT r{};
  WinGetRectFromWindowID(WID_SWINGGOLFER, &r.x, &r.y, &r.w, &r.h);
  return r;
}

std::vector<u16> WindowPixels() {
  MEMHANDLE pixels = 0;
  WinGetBitmapPixels(WinGetWinHandleFromWindowID(WID_SWINGGOLFER), &pixels);
  void* p = nullptr;
  if (!pixels || MemGetPointerFromID(pixels, &p) != 0) return {};
  const u16* first = static_cast<const u16*>(p);
  return std::vector<u16>(first, first + MemGetSizeofMemoryBlock(pixels) / 2);
}

i16 occlusion_view = -1;
i32 occlusion_depth = 0;
u16 occlusion_kind = 0;
// The scenery hides the left half of the rectangle.
u16 HideLeftHalf(MEMHANDLE mask, const i16 rect[4], f64 depth, i16 view, u16 kind) {
  occlusion_view = view;
  occlusion_depth = static_cast<i32>(depth);
  occlusion_kind = kind;
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = rect[2] - rect[0] + 1, h = rect[3] - rect[1] + 1;
  for (i32 y = 0; y < h; ++y)
    std::memset(static_cast<u8*>(p) + y * w, 0, static_cast<size_t>(w / 2));
  return 1;
}

class AltViewTest : public ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
  void SetUp() override {
    ToolkitTest::SetUp();
    LoadSettings(
        {"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01,M02,F01"});
    const std::string catalogue = QuickSetFile("SWING.BIN");
    ASSERT_GT(catalogue.size(), 6u);
    for (const char* folder : {"MPLR0001", "MPLR0002", "FPLR0001"})
      WriteFile(std::string("SWINGS/") + folder + "/SWING.BIN", catalogue);
    for (const char* prefix : {"MIS", "PTS"})
      for (u32 a = 0; a < 360; a += 30) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%03u.S16", prefix, a);
        WriteFile(std::string("SWINGS/MPLR0001/") + name, QuickSetFile(name));
      }
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    player = {1, CLB_7I, 0, {0, 0, 0}};
    UsePlayer();
    // The stand-in of the game's class: a bitmap window drawn keyed.
    WinRegisterClass(ANM_CLS_ALTVIEWGOLFER, 4, WinBitmapProc);
    parent_ = Make(200, 0, 0, 640, 480);
    CamSetViewport(640, 480, 0, 0, ANM_ALT_VIEW_PHOTO);
    const CAMERA_VIEW photo = Camera(0, 1.5 * M, PHOTO_DISTANCE, 0, 600);
    CamSetView(&photo, ANM_ALT_VIEW_PHOTO);
    // The inset: 200 x 300 at (420, 20), its camera 30 m behind the ball and 1 m up.
    CamSetViewport(200, 300, 420, 20, ANM_ALT_VIEW_INSET);
    const CAMERA_VIEW inset = Camera(0, M, 30.0 * M, 0, 600);
    CamSetView(&inset, ANM_ALT_VIEW_INSET);
  }
  void TearDown() override {
    AnmCloseAltView();
    OccSetMaskFake(nullptr);
    ToolkitTest::TearDown();
  }
  static void UsePlayer() { PrvEditPlayerProvider(UseFakes); }
  u16 parent_ = 0;
};

TEST_F(AltViewTest, TheAngleTurnsTheAimAgainstTheCamerasBearing) {
  const struct {
    u8 golfer;
    u16 left;
    i16 aim;
    f64 heading;  // of the camera, looking at the ball
    u16 angle;
  } cases[] = {
      {1, 1, 0, 0, 0},     {2, 1, 0, 0, 0},     {1, 1, 14, 0, 0},     {1, 1, 15, 0, 30},
      {1, 1, -16, 0, 330}, {1, 0, 14, 0, 0},    {1, 0, 16, 0, 330},   {1, 0, -15, 0, 30},
      {1, 1, 90, 0, 90},   {1, 0, 90, 0, 270},  {1, 1, 0, 90, 270},   {1, 0, 0, 90, 90},
      {2, 1, 44, 0, 30},   {2, 1, 46, 0, 30},   {2, 1, 45, 0, 30},    {2, 1, 14, 0, 0},
      {129, 1, 19, 0, 0},  {129, 1, 20, 0, 30}, {1, 1, 200, 30, 180}, {1, 1, -350, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "golfer " << int{c.golfer} << " left " << c.left << " aim "
                                    << c.aim << " heading " << c.heading);
    ASSERT_EQ(SwgLoadSwingInfo(c.golfer), 0);
    player.left = c.left;
    player.aim = c.aim;
    player.ball[0] = 3 * M;
    player.ball[2] = -7 * M;
    EyeAtHeading(ANM_ALT_VIEW_PHOTO, player.ball, c.heading);
    EXPECT_EQ(AnmAltViewAngle(ANM_ALT_VIEW_PHOTO), c.angle);
  }
}

// For a camera at the direction each still was filmed from, and 14 degrees either side, the
// angle picks that still (the difference is truncated toward zero, so 15 degrees below a
// still's middle already picks the one before); for a right-handed player the still of the mirrored
// direction.
TEST_F(AltViewTest, EachStillIsPickedAroundTheDirectionItWasFilmedFrom) {
  player.aim = 25;
  for (u8 golfer : {1, 2, 129}) {
    ASSERT_EQ(SwgLoadSwingInfo(golfer), 0);
    for (u16 left : {0, 1}) {
      player.left = left;
      for (u32 index = 0; index < DEMO_STILL_ANGLES; ++index)
        // 14 degrees less what placing the eye on whole units costs the bearing.
        for (f64 off : {-13.99, 0.0, 13.99}) {
          SCOPED_TRACE(testing::Message() << "golfer " << int{golfer} << " left " << left
                                          << " still " << index << " off " << off);
          // The still of angle a shows the golfer from the heading aim - a (for the left-handed
          // film); the mirrored film from aim + a.
          const f64 filmed = DemoStillFilmAngle(golfer, index) + off;
          EyeAtHeading(ANM_ALT_VIEW_PHOTO, player.ball,
                       left ? player.aim - filmed : player.aim + filmed);
          EXPECT_EQ(AnmAltViewAngle(ANM_ALT_VIEW_PHOTO), index * 30);
        }
    }
  }
}

TEST_F(AltViewTest, LoadingShowsTheStillOnlyWhereTheGolferFitsTheView) {
  const struct {
    const char* what;
    u16 flags;
    i32 ball[3];
    u8 club;
    u16 status, shown, window, invalid;
    const char* name;
  } cases[] = {
      {"view 4", 1, {0, 0, 0}, CLB_7I, 0, 1, 1, 0, "MIS000.S16"},
      {"flags 3 take view 4", 3, {0, 0, 0}, CLB_7I, 0, 1, 1, 0, "MIS000.S16"},
      {"the putter", 1, {0, 0, 0}, CLB_PUTT, 0, 1, 1, 0, "PTS000.S16"},
      {"view 2", 2, {0, 0, 0}, CLB_7I, 0, 2, 1, 0, "MIS000.S16"},
      {"no reverse view", 0, {0, 0, 0}, CLB_7I, EC_REVERSE_VIEW_ONLY, 0, 0, 1, nullptr},
      {"a ball outside view 4",
       1,
       {-60 * M, 0, 0},
       CLB_7I,
       EC_POSITION_NOT_IN_PHOTO,
       1,
       0,
       1,
       nullptr},
      {"a ball 1.2 m before view 4's eye",
       1,
       {0, 0, PHOTO_DISTANCE - 78643},
       CLB_7I,
       EC_POSITION_NOT_IN_PHOTO,
       1,
       0,
       1,
       nullptr},
      {"a golfer under 10 pixels in view 2",
       2,
       {0, 0, -300 * M},
       CLB_7I,
       EC_POSITION_NOT_IN_PHOTO,
       2,
       0,
       1,
       nullptr},
      {"a golfer over 200 % in view 2",
       2,
       {0, 0, 25 * M},
       CLB_7I,
       EC_POSITION_NOT_IN_PHOTO,
       2,
       0,
       1,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player.club = c.club;
    std::memcpy(player.ball, c.ball, sizeof player.ball);
    const u32 free_before = MemGetFreeMemory();
    EXPECT_EQ(AnmLoadAltView(c.ball, c.flags, parent_), c.status);
    EXPECT_EQ(AnmIsAltViewShown(), c.shown);
    EXPECT_EQ(WinIsWindowIDInUse(WID_SWINGGOLFER) ? 1 : 0, c.window);
    EXPECT_EQ(AnmAltViewInvalid(), c.invalid);
    if (c.name) {
      const std::string name = AnmAltViewName();
      EXPECT_EQ(name.substr(name.size() - std::strlen(c.name)), c.name);
    }
    // Nothing is shown until the mask is built; a view marked invalid builds none.
    if (c.window) {
      EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 0);
      EXPECT_EQ(AnmBuildAltViewMask(c.flags), 1);
      EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 1);
    }
    AnmCloseAltView();
    EXPECT_EQ(AnmIsAltViewShown(), 0);
    EXPECT_EQ(WinIsWindowIDInUse(WID_SWINGGOLFER), 0);
    EXPECT_EQ(MemGetFreeMemory(), free_before);  // the still, its window and picture freed
  }
}

TEST_F(AltViewTest, TheStillIsMirroredForARightHanderAndItsBallLiesOnTheBall) {
  const STILL still = DecodeStill(QuickSetFile("MIS000.S16"));
  const i32 w = still.header.width, h = still.header.height;
  i16 ball_screen[2];
  ASSERT_EQ(CamProjectPoint(player.ball, ball_screen, ANM_ALT_VIEW_PHOTO), 0);
  for (u16 left : {0, 1}) {
    SCOPED_TRACE(left);
    player.left = left;
    ASSERT_EQ(AnmLoadAltView(player.ball, 1, parent_), 0);
    EXPECT_EQ(AnmAltViewScale(), 100);
    const RECT r = WindowRect();
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
    // The still's ball (counted from the right edge when mirrored) on the ball's pixel.
    const i32 ball_x = left ? still.header.ball_x : w - still.header.ball_x;
    EXPECT_EQ(r.x, ball_screen[0] - ball_x);
    EXPECT_EQ(r.y, ball_screen[1] - still.header.ball_y);
    const std::vector<u16> pixels = WindowPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h);
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x)
        ASSERT_EQ(pixels[static_cast<size_t>(y * w + x)],
                  still.pixels[static_cast<size_t>(y * w + (left ? x : w - 1 - x))])
            << x << ", " << y;
    AnmCloseAltView();
  }
}

TEST_F(AltViewTest, ScalingInTheInsetFollowsTheBallAndHidesAGolferOutOfBounds) {
  ASSERT_EQ(AnmLoadAltView(player.ball, 2, parent_), 0);
  AnmBuildAltViewMask(2);
  const RECT first = WindowRect();
  const u16 first_scale = AnmAltViewScale();
  // The ball nearer: the golfer larger, the window moved and still shown.
  const i32 nearer[3] = {0, 0, 10 * M};
  EXPECT_EQ(AnmScaleAltView(nearer, 2), 0);
  EXPECT_GT(AnmAltViewScale(), first_scale);
  const RECT second = WindowRect();
  EXPECT_GT(second.h, first.h);
  EXPECT_NE(second.y, first.y);
  EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 1);
  const struct {
    const char* what;
    i32 z;
  } hidden[] = {{"under 10 pixels", -300 * M}, {"over 200 %", 25 * M}};
  for (const auto& c : hidden) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(AnmScaleAltView(nearer, 2), 0);
    WinSendMessageByID(WID_SWINGGOLFER, MSG_SHOW, 0, 0);
    const i32 ball[3] = {0, 0, c.z};
    EXPECT_EQ(AnmScaleAltView(ball, 2), 0);
    EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 0);
    EXPECT_EQ(AnmBuildAltViewMask(2), 1);  // and the mask shows nothing
    EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 0);
  }
  // A ball that leaves the inset marks the view invalid.
  const i32 away[3] = {-80 * M, 0, 0};
  EXPECT_EQ(AnmScaleAltView(away, 2), EC_POSITION_NOT_IN_PHOTO);
  EXPECT_EQ(AnmAltViewInvalid(), 1);
  EXPECT_EQ(AnmScaleAltView(nearer, 2), EC_POSITION_NOT_IN_PHOTO);
}

TEST_F(AltViewTest, TheMasksClearWhatTheSceneryHidesOrWhatLiesOutsideTheInset) {
  // View 4: the scenery's mask at the golfer's depth.
  OccSetMaskFake(HideLeftHalf);
  ASSERT_EQ(AnmLoadAltView(player.ball, 1, parent_), 0);
  const std::vector<u16> before = WindowPixels();
  const RECT r = WindowRect();
  EXPECT_EQ(AnmBuildAltViewMask(1), 1);
  EXPECT_EQ(occlusion_view, ANM_ALT_VIEW_PHOTO);
  EXPECT_EQ(occlusion_depth, -PHOTO_DISTANCE);
  EXPECT_EQ(occlusion_kind, 3);
  std::vector<u16> after = WindowPixels();
  ASSERT_EQ(after.size(), before.size());
  u32 kept = 0;
  for (i32 y = 0; y < r.h; ++y)
    for (i32 x = 0; x < r.w; ++x) {
      const size_t at = static_cast<size_t>(y * r.w + x);
      ASSERT_EQ(after[at], x < r.w / 2 ? DspColourKey : before[at]) << x << ", " << y;
      kept += after[at] != DspColourKey;
    }
  EXPECT_GT(kept, 100u);
  AnmCloseAltView();

  // View 2: the video window less 4 pixels on each side, cutting through the golfer.
  ASSERT_EQ(AnmLoadAltView(player.ball, 2, parent_), 0);
  const RECT g = WindowRect();
  const std::vector<u16> inset_before = WindowPixels();
  u16 video = 0;
  ASSERT_EQ(WinCreateWindow(&video, WID_VIDEO, CLS_DEFAULT, 0, static_cast<i16>(g.x + 3),
                            static_cast<i16>(g.y + 5), static_cast<u16>(g.w / 2),
                            static_cast<u16>(g.h / 2), WIN_ROOT, 0),
            0);
  EXPECT_EQ(AnmBuildAltViewMask(2), 1);
  after = WindowPixels();
  for (i32 y = 0; y < g.h; ++y)
    for (i32 x = 0; x < g.w; ++x) {
      const i32 sx = g.x + x, sy = g.y + y;
      const bool inside = sx >= g.x + 7 && sx < g.x + 3 + g.w / 2 - 4 && sy >= g.y + 9 &&
                          sy < g.y + 5 + g.h / 2 - 4;
      const size_t at = static_cast<size_t>(y * g.w + x);
      ASSERT_EQ(after[at], inside ? inset_before[at] : DspColourKey) << x << ", " << y;
    }
  WinDestroyWindow(&video);
}

TEST_F(AltViewTest, ADamagedStillGives53OrIsFatalNamingIt) {
  std::string still = QuickSetFile("MIS000.S16");
  ASSERT_GT(still.size(), S16_HEADER_SIZE + 1);
  // A long literal run that leaves the row: the decoder's bounds.
  std::string broken = still;
  broken[S16_HEADER_SIZE] = static_cast<char>(RLE_LONG_LITERAL);
  broken[S16_HEADER_SIZE + 1] = static_cast<char>(255);
  WriteFile("SWINGS/MPLR0001/MIS000.S16", broken);
  const u32 free_before = MemGetFreeMemory();
  EXPECT_EQ(AnmLoadAltView(player.ball, 1, parent_), EC_BAD_SPRITE_FRAME);
  EXPECT_EQ(MemGetFreeMemory(), free_before);
  EXPECT_EQ(AnmAltViewInvalid(), 1);
  EXPECT_EQ(WinIsWindowIDInUse(WID_SWINGGOLFER), 0);
  EXPECT_EQ(AnmBuildAltViewMask(1), 1);
  // A header whose index lies past the end of the file.
  std::string header = still;
  const u32 past = static_cast<u32>(still.size()) + 1;
  for (int i = 0; i < 4; ++i) header[26 + i] = static_cast<char>(past >> (8 * i));
  WriteFile("SWINGS/MPLR0001/MIS000.S16", header);
  EXPECT_NE(FatalText([&] { AnmLoadAltView(player.ball, 1, parent_); }).find("MIS000.S16"),
            std::string::npos);
}
}  // namespace

namespace {
u16 shown_photo = 1;

// Frame dumps of the reverse views on the quick installation's tee photo: the still in view 4
// (the photo itself, from the tee's camera) with the scenery in front of the golfer left out,
// and in the inset of view 2 seen from down the line, for a left- and a right-handed player.
class AltViewPhotoTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    CRS_HOOKS hooks{};
    hooks.copy_photo_number = [](u16* out) -> u16 {
      *out = shown_photo;
      return 0;
    };
    CrsSetHooks(&hooks);
    shown_photo = 1;
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(8);
    WinRegisterClass(CLS_GAMESCREEN, 4, WinBitmapProc);
    WinRegisterClass(ANM_CLS_ALTVIEWGOLFER, 4, WinBitmapProc);
    ASSERT_EQ(
        WinCreateWindow(&screen_, 200, CLS_GAMESCREEN, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 8),
        0);
    BITMAP_INFO picture{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &picture));
    ASSERT_EQ(WinSetBitmapInfo(screen_, &picture), 0);
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    CamSetViewport(640, 480, 0, 0, ANM_ALT_VIEW_PHOTO);
    CamSetView(CamGetView(0), ANM_ALT_VIEW_PHOTO);
  }
  void TearDown() override {
    AnmCloseAltView();
    CrsFreeHoleData();
    PhotoTest::TearDown();
  }
  // Photo `photo` of hole 1 in the screen window, its objects' table built for view 0.
  void ShowPhoto(u16 photo) {
    shown_photo = photo;
    CrsFreeHoleData();
    BITMAP_INFO picture{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &picture));
    ASSERT_EQ(WinSetBitmapInfo(screen_, &picture), 0);
    SolSelectForCurrentPhoto();
    SolBuildViewObjectTable(0);
  }
  void Dump(const std::string& name) {
    WinRedrawAll();
    ScrUpdate();
    ASSERT_TRUE(PltDumpFrame(("altview_" + name + ".png").c_str()));
  }
  u16 screen_ = 0;
};

TEST_P(AltViewPhotoTest, TheGolferStandsAtTheBallInBothReverseViews) {
  // The ball on the ground seen at (330, 330) of the tee photo.
  const i16 pixel[2] = {330, 330};
  ASSERT_EQ(CamScreenToGround(pixel, player.ball, 0), 1);
  player.club = CLB_7I;
  player.aim = static_cast<i16>(CamViewHeading(0) * 360.0 / 65536);
  PrvEditPlayerProvider(UseFakes);
  for (u16 left : {0, 1}) {
    SCOPED_TRACE(left);
    player.left = left;
    const std::string hand = left ? "left" : "right";
    i16 ball_screen[2];
    ASSERT_EQ(CamProjectPoint(player.ball, ball_screen, ANM_ALT_VIEW_PHOTO), 0);
    ASSERT_EQ(AnmLoadAltView(player.ball, 1, screen_), 0);
    EXPECT_EQ(AnmBuildAltViewMask(1), 1);
    EXPECT_EQ(WinIsShownByID(WID_SWINGGOLFER), 1);
    // The golfer's window holds the ball's pixel on the still's ball row.
    const RECT r = WindowRect();
    EXPECT_LE(r.x, ball_screen[0]);
    EXPECT_GT(r.x + r.w, ball_screen[0]);
    EXPECT_GE(r.y + r.h, ball_screen[1]);
    ASSERT_NO_FATAL_FAILURE(Dump("photo_" + hand));
    AnmCloseAltView();

    // The inset at the top right, its camera 12 m down the line looking back at the ball.
    CamSetViewport(200, 150, 430, 10, ANM_ALT_VIEW_INSET);
    const f64 back = CamViewHeading(0) * 2 * PI / 65536 + PI;
    const i32 eye[3] = {static_cast<i32>(player.ball[0] - 12.0 * M * std::sin(back)),
                        player.ball[1] + 2 * M,
                        static_cast<i32>(player.ball[2] + 12.0 * M * std::cos(back))};
    const CAMERA_VIEW inset = {eye[0],
                               eye[1],
                               eye[2],
                               static_cast<i16>(std::lround(std::sin(back) * 16384)),
                               static_cast<i16>(std::lround(std::cos(back) * 16384)),
                               -1400,
                               16324,
                               300,
                               300};
    CamSetView(&inset, ANM_ALT_VIEW_INSET);
    u16 video = 0;
    ASSERT_EQ(WinCreateWindow(&video, WID_VIDEO, CLS_GAMESCREEN, WSTYLE_ENABLED, 430, 10, 200, 150,
                              screen_, 2),
              0);
    BITMAP_INFO sky{};
    sky.format = 6;
    sky.width = 200;
    sky.height = 150;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(200 * 150 * 2, &sky.pixels, &p, MID_SCREEN, 0), 0);
    for (i32 y = 0; y < 150; ++y)
      for (i32 x = 0; x < 200; ++x)
        static_cast<u16*>(p)[y * 200 + x] =
            y < 70 ? static_cast<u16>((12 << 11) | ((30 + y / 6) << 5) | 28)
                   : static_cast<u16>((4 << 11) | ((34 + (x / 10 + y / 10) % 3) << 5) | 6);
    ASSERT_EQ(WinSetBitmapInfo(video, &sky), 0);
    ASSERT_EQ(AnmLoadAltView(player.ball, 2, screen_), 0);
    EXPECT_EQ(AnmBuildAltViewMask(2), 1);
    ASSERT_NO_FATAL_FAILURE(Dump("inset_" + hand));
    AnmCloseAltView();
    WinDestroyWindow(&video);
  }
}
// A ball 1 m behind the tree nearest to a photo's camera (of the photos of hole 1 with a tree
// 10 to 100 m away): the trunk hides part of the golfer.
TEST_P(AltViewPhotoTest, SceneryInFrontOfTheGolferHidesHim) {
  // The photo whose tree stands nearest, within the middle of the picture.
  u16 best = 0;
  f64 best_distance = 0;
  i32 tree[3] = {0, 0, 0};
  for (u16 photo = 1; photo <= PhoDatabaseCount(); ++photo) {
    ASSERT_NO_FATAL_FAILURE(ShowPhoto(photo));
    i32 count = 0;
    const SOLID_OBJECT* bitmaps = SolList(1, &count);
    for (i16 i = 0; i < SolViewObjectCount(0); ++i) {
      VIEW_OBJECT row;
      SolViewObjectAt(0, i, &row);
      i32 at[3];
      SolGetPosition(&bitmaps[row.object], at);
      i16 screen[2];
      const f64 d = row.distance / M;
      if (CamProjectPoint(at, screen, 0) != 0 || screen[0] < 160 || screen[0] > 480 || d < 10 ||
          d > 100 || (best && d >= best_distance))
        continue;
      best = photo;
      best_distance = d;
      std::memcpy(tree, at, sizeof tree);
    }
  }
  ASSERT_NE(best, 0);
  ASSERT_NO_FATAL_FAILURE(ShowPhoto(best));
  i32 eye[3];
  CamGetEye(eye, 0);
  const f64 dx = static_cast<f64>(tree[0]) - eye[0], dz = static_cast<f64>(tree[2]) - eye[2];
  const f64 d = std::sqrt(dx * dx + dz * dz);
  // 1 m behind the trunk and 0.3 m to its side.
  player.ball[0] = static_cast<i32>(tree[0] + (dx * 1.0 - dz * 0.3) / d * M);
  player.ball[2] = static_cast<i32>(tree[2] + (dz * 1.0 + dx * 0.3) / d * M);
  player.ball[1] = TerGroundHeight(player.ball);
  CamSetView(CamGetView(0), ANM_ALT_VIEW_PHOTO);
  PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
    p.golfer_span = nullptr;
    p.is_left_handed = Left;
    p.ball_position = Ball;
    p.stance_swing = nullptr;
  });
  player.left = 0;
  ASSERT_EQ(AnmLoadAltView(player.ball, 1, screen_), 0);
  auto keyed = [] {
    u32 n = 0;
    for (u16 px : WindowPixels()) n += px == DspColourKey;
    return n;
  };
  const u32 before = keyed();
  EXPECT_EQ(AnmBuildAltViewMask(1), 1);
  EXPECT_GT(keyed(), before + 10);
  EXPECT_LT(keyed(), WindowPixels().size());
  ASSERT_NO_FATAL_FAILURE(Dump("photo_behind_tree"));
}
INSTANTIATE_TEST_SUITE_P(Layouts, AltViewPhotoTest, testing::Values(16u));
}  // namespace
