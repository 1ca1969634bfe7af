// The golfer's shadow: the shade file's readers and its damaged forms, the run code clipped to
// the map, the box cut to the edge table, the shape laid on the ground for both hands, behind
// the camera and behind nearer things, and the picture darkened by the map with the flag's
// windows cut out.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/prefetch.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/scene/placement.h"
#include "course/scene/shadow.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "gfx/toolkit/windowids.h"
#include "platform/png.h"
#include "platform/surface.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "tools/kit/course/files.h"
#include "tools/kit/golfer/shade.h"
#include "tools/kit/pictures/ball.h"

namespace {
const i32 M = 65536;
using toolkit_test::ToolkitTest;

u16 fake_left = 0;
i32 fake_ball[3] = {0, 0, 0};
u16 FakeLeft() { return fake_left; }
void FakeBall(i32 out[3]) { std::memcpy(out, fake_ball, sizeof fake_ball); }
u16 flag_on = 0, flag_hold = 0;
MEMHANDLE flag_mask = 0;
u16 FlagOn() { return flag_on; }
u16 FlagHold() { return flag_hold; }
MEMHANDLE FlagMask() { return flag_mask; }

u32 occlusion_calls = 0;
f64 occlusion_depth = 0;
// Hides the left half of every rectangle it is asked about.
u16 HideLeftHalf(MEMHANDLE mask, const i16 r[4], f64 depth, i16, u16) {
  ++occlusion_calls;
  occlusion_depth = depth;
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = r[2] - r[0] + 1, h = r[3] - r[1] + 1;
  for (i32 y = 0; y < h; ++y) std::memset(static_cast<u8*>(p) + y * w, 0, size_t(w / 2));
  return 1;
}

// A map of one shade everywhere, or with the cells left of column `split` dark.
std::vector<u8> Map(u8 shade, u32 split = 0, u8 left = 0) {
  std::vector<u8> map(GOL_SHADE_CELLS, shade);
  for (u32 y = 0; y < GOL_SHADE_SIDE; ++y)
    for (u32 x = 0; x < split; ++x) map[y * GOL_SHADE_SIDE + x] = left;
  return map;
}

std::string Shade(const std::vector<std::vector<u8>>& maps, i16 sun = 0) {
  GOL_SHADE shade{64, 64, maps};
  std::string bytes = GolEncodeShade(shade, 100);
  bytes[SHD_AT_SUN] = static_cast<char>(sun & 0xFF);
  bytes[SHD_AT_SUN + 1] = static_cast<char>(static_cast<u16>(sun) >> 8);
  return bytes;
}

class ShadowTest : public ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
  void SetUp() override {
    ToolkitTest::SetUp();
    OptSetOption(OPT_SHADOWS, 1);
    WinRegisterClass(CLS_SHADOW, SHD_CLASS_BYTES, ShdWindowProc);
    TerBuildSplineTable();
    Ground();
    CamSetViewport(640, 480, 0, 0, 0);
    // The eye 8 m behind the ball and 2 m up, looking along -z and down a little.
    Eye(0, 2 * M, 8 * M);
    fake_left = 0;
    fake_ball[0] = fake_ball[1] = fake_ball[2] = 0;
    flag_on = flag_hold = 0;
    flag_mask = 0;
    occlusion_calls = 0;
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.ball_position = FakeBall;
      p.is_left_handed = FakeLeft;
    });
    ShdSetHooks(nullptr);
    const SHD_FLAG_SOURCE flag = {FlagOn, FlagHold, FlagMask};
    ShdSetFlagSource(&flag);
    MakeScreen(Colour(20, 40, 20));
    ASSERT_EQ(ShdCreateWindow(WIN_ROOT), 0);
  }
  void TearDown() override {
    ShdHideAndFree();
    MemFreeMemory(&ground_);
    MemFreeMemory(&flag_mask);
    ToolkitTest::TearDown();
  }
  static u16 Colour(u32 r, u32 g, u32 b) {
    return DspColourDepth == 15 ? static_cast<u16>(r << 10 | (g >> 1) << 5 | b)
                                : static_cast<u16>(r << 11 | g << 5 | b);
  }
  static void Eye(i32 x, i32 y, i32 z) {
    // Pitched down by about 8 degrees.
    const CAMERA_VIEW camera = {x, y, z, 0, 16384, -2280, 16225, 600, 600};
    CamSetView(&camera, 0);
  }
  // A ground of that height everywhere near the ball.
  void Ground(const DEMO_HEIGHT& height = [](i32, i32) { return 0; }) {
    MemFreeMemory(&ground_);
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeLnd({{-64 * M, -64 * M, 32, 32, 18, 18}}, height, &bytes, &error))
        << error;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &ground_, &p, MID_DATA, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_EQ(TerUseGroundSurface(ground_), 1);
  }
  // The game screen: a bitmap window of one colour over the whole screen.
  void MakeScreen(u16 colour) {
    screen_ = Make(200, 0, 0, 640, 480, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP);
    u16 status = 0;
    BITMAP_INFO* record = WinMakeBitmapRecord(screen_, 0, &status);
    ASSERT_NE(record, nullptr);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &record->pixels, &p, MID_BITMAP, 0), 0);
    std::fill(static_cast<u16*>(p), static_cast<u16*>(p) + 640 * 480, colour);
    record->format = 0x86;
    record->width = 640;
    record->height = 480;
  }
  void Load(const std::string& bytes) {
    WriteFile("SHADE.SHD", bytes);
    ASSERT_EQ(ShdLoad("C:\\SHADE.S16"), 1);
  }
  static u16 ShadowWindow() { return WinGetWinHandleFromWindowID(WID_SHADOW); }
  static std::vector<u16> Pixels() {
    BITMAP_INFO* info = nullptr;
    EXPECT_EQ(WinGetBitmapInfo(ShadowWindow(), &info), 0);
    if (!info) return {};
    void* p = nullptr;
    MemGetPointerFromID(info->pixels, &p);
    const u16* pixels = static_cast<const u16*>(p);
    return std::vector<u16>(pixels, pixels + u32{info->width} * info->height);
  }
  static std::vector<u16> Index() {
    i16 box[4];
    ShdGetBox(box);
    void* p = nullptr;
    MemGetPointerFromID(ShdGetIndexBlock(), &p);
    const u16* index = static_cast<const u16*>(p);
    return std::vector<u16>(index, index + (box[2] - box[0]) * (box[3] - box[1]));
  }
  // The mean column of the shaded pixels, from the ball's screen column.
  static f64 ShadedColumn(u32 dark_cells_below = 64) {
    i16 box[4];
    ShdGetBox(box);
    i16 ball[2];
    CamProjectPoint(fake_ball, ball, 0);
    const std::vector<u16> index = Index();
    const i32 w = box[2] - box[0];
    f64 sum = 0;
    u32 n = 0;
    for (size_t k = 0; k < index.size(); ++k)
      if (index[k] != SHD_NO_SHADOW && index[k] % SHD_MAP_SIDE < dark_cells_below) {
        sum += box[0] + static_cast<i32>(k % w) - ball[0];
        ++n;
      }
    return n ? sum / n : 0;
  }
  static u32 Shaded() {
    u32 n = 0;
    for (u16 i : Index()) n += i != SHD_NO_SHADOW;
    return n;
  }

  MEMHANDLE ground_ = 0;
  u16 screen_ = 0;
};

// A damaged shade file leaves the shadow hidden; the run code never writes past the map.
TEST_F(ShadowTest, DamagedShadeFilesAndFramesLeaveTheShadowHidden) {
  const std::string valid = Shade({Map(0), Map(63)});
  const u32 index = static_cast<u32>(static_cast<u8>(valid[SHD_AT_INDEX])) |
                    static_cast<u32>(static_cast<u8>(valid[SHD_AT_INDEX + 1])) << 8;
  auto put32 = [](std::string s, u32 at, u32 value) {
    for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>(value >> (8 * k));
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    u16 whole, checked;  // what each reader makes of it
    u16 frame_decodes;   // frame 1 decodes
  } cases[] = {
      {"valid", valid, 1, 1, 1},
      {"another version", put32(valid, SHD_AT_VERSION, 0x104), 0, 0, 1},
      {"shorter than its head", valid.substr(0, 40), 0, 0, 0},
      {"data length past the end", put32(valid, SHD_AT_DATA_LENGTH, 1u << 30), 1, 0, 1},
      {"index past the end", put32(valid, SHD_AT_INDEX, 1u << 30), 1, 1, 0},
      {"frame offset past the end", put32(valid, index + 6, 1u << 30), 1, 1, 0},
      {"frame offset at the end", put32(valid, index + 6, static_cast<u32>(valid.size())), 1, 1, 0},
  };
  std::vector<u8> map(SHD_MAP_BYTES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SHADE.SHD", c.bytes);
    EXPECT_EQ(ShdLoad("C:\\SHADE.S16"), c.whole);
    EXPECT_EQ(ShdLoadChecked("C:\\SHADE"), c.checked);
    const u8* bytes = reinterpret_cast<const u8*>(c.bytes.data());
    EXPECT_EQ(ShdDecodeFrame(bytes, static_cast<u32>(c.bytes.size()), 1, 0, map.data()),
              c.frame_decodes);
    ShdFree();
  }
  // With the shadows off nothing is read.
  WriteFile("SHADE.SHD", valid);
  OptSetOption(OPT_SHADOWS, 0);
  EXPECT_EQ(ShdLoad("C:\\SHADE"), 0);
  EXPECT_EQ(ShdLoadChecked("C:\\SHADE"), 0);
}

TEST_F(ShadowTest, RunsAreClippedToTheMapAndTheData) {
  // A head, then the frame's code right after it (the head-only form).
  auto file = [](const std::string& code) {
    GOL_SHADE one{64, 64, {Map(63)}};
    std::string bytes = GolEncodeShade(one, 100).substr(0, SHD_HEAD_BYTES) + code;
    bytes[SHD_AT_FRAMES] = 1;
    return bytes;
  };
  // 127 runs of 128 and one of 64: 64 bytes short of the map's end.
  std::string filled;
  for (u32 k = 0; k < 127; ++k) filled += std::string("\xFF\x10", 2);
  filled += std::string("\xBF\x10", 2);
  const std::string crossing = filled + std::string("\xFF\x20", 2);        // 128 more, 64 past it
  const std::string literal = filled + "\x7F" + std::string(128, '\x30');  // likewise literals
  const std::string exact = filled + std::string("\xBF\x30\xFF\x40", 4);   // then one past
  struct Case {
    const char* what;
    std::string code;
    u8 last;  // the map's last byte
  } cases[] = {
      {"a run crossing the end", crossing, 0x20 >> 2},
      {"literals crossing the end", literal, 0x30 >> 2},
      {"a run after the end", exact, 0x30 >> 2},
      {"data ending inside a literal", std::string("\x7F") + std::string(10, '\x20'), 63},
      {"data ending after a run's control", std::string("\x85"), 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = file(c.code);
    std::vector<u8> map(SHD_MAP_BYTES, 0xEE);  // exactly the map: ASan sees any overrun
    ASSERT_EQ(ShdDecodeFrame(reinterpret_cast<const u8*>(bytes.data()),
                             static_cast<u32>(bytes.size()), 0, 1, map.data()),
              1);
    EXPECT_EQ(map.back(), c.last);
    for (u8 m : map) ASSERT_LE(m, 63);
  }
}

TEST_F(ShadowTest, BoxesTallerThanTheEdgeTableAreCutToIt) {
  struct Case {
    i16 top, bottom, cut_top, cut_bottom;
  } cases[] = {
      {0, 270, 0, 270},   {0, 100, 0, 100},   {10, 281, 11, 281},
      {10, 282, 11, 281}, {10, 283, 12, 282}, {0, 480, 105, 375},
  };
  for (const Case& c : cases) {
    i16 box[4] = {5, c.top, 60, c.bottom};
    ShdFitRows(box);
    EXPECT_EQ(box[1], c.cut_top) << c.top << " " << c.bottom;
    EXPECT_EQ(box[3], c.cut_bottom) << c.top << " " << c.bottom;
    EXPECT_EQ(box[0], 5);
    EXPECT_EQ(box[2], 60);
  }
}

// Close to the eye the grid covers more than 270 rows: the shape still fits the edge table.
TEST_F(ShadowTest, AShadowCloseToTheEyeFitsTheEdgeTable) {
  Load(Shade({Map(0)}));
  for (i32 z : {static_cast<i32>(2.6 * M), static_cast<i32>(2.5 * M), 3 * M}) {
    Eye(0, static_cast<i32>(1.2 * M), z);
    ASSERT_EQ(ShdBuildShape(), 1);
    i16 box[4];
    ShdGetBox(box);
    EXPECT_LE(box[3] - box[1], SHD_MAX_ROWS);
    EXPECT_GT(Shaded(), 0u);
  }
}

// The shape's edge cases: a ball behind the camera, a grid wholly behind it, both hands.
TEST_F(ShadowTest, TheShapeLiesAroundTheBallOnTheGolfersSide) {
  // Only the left half of the map is dark: the part of the ground on the map's left.
  Load(Shade({Map(63, 64, 0)}));
  OccSetMaskFake(HideLeftHalf);
  fake_left = 1;
  ASSERT_EQ(ShdBuildShape(), 1);
  EXPECT_TRUE(WinIsShownByID(WID_SHADOW));
  EXPECT_EQ(occlusion_calls, 1u);
  OccSetMaskFake(nullptr);
  ASSERT_EQ(ShdBuildShape(), 1);
  const f64 left_handed = ShadedColumn();
  const u32 left_count = Shaded();
  fake_left = 0;
  ASSERT_EQ(ShdBuildShape(), 1);
  const f64 right_handed = ShadedColumn();
  // The map's left half lies left of the ball for a left-hander, mirrored for a right-hander.
  EXPECT_LT(left_handed, -5);
  EXPECT_GT(right_handed, 5);
  EXPECT_NEAR(Shaded(), left_count, left_count / 20.0);
  // The sun turns the grid about the ball, mirrored for the other hand.
  Load(Shade({Map(63, 64, 0)}, 90));
  ASSERT_EQ(ShdBuildShape(), 1);
  const f64 right_sun = ShadedColumn();
  fake_left = 1;
  ASSERT_EQ(ShdBuildShape(), 1);
  const f64 left_sun = ShadedColumn();
  EXPECT_NEAR(left_sun, -right_sun, 3 + std::fabs(right_sun) / 5);
  EXPECT_LT(std::fabs(right_sun), std::fabs(right_handed));  // turned a quarter
}

TEST_F(ShadowTest, BehindTheCameraTheShapeSkipsTheOcclusionOrIsNotBuilt) {
  Load(Shade({Map(0)}));
  OccSetMaskFake(HideLeftHalf);
  // The eye just behind the ball: the ball does not project, the far part of the grid does.
  Eye(0, static_cast<i32>(0.6 * M), static_cast<i32>(0.5 * M));
  ASSERT_EQ(ShdBuildShape(), 1);
  EXPECT_EQ(occlusion_calls, 0u);
  EXPECT_GT(Shaded(), 0u);
  // The eye well past the ball, looking away: no grid point projects.
  Eye(0, 2 * M, -10 * M);
  EXPECT_EQ(ShdBuildShape(), 0);
  EXPECT_FALSE(WinIsShownByID(WID_SHADOW));
  // With the ball in front the occlusion runs at the ball's depth and hides its half.
  Load(Shade({Map(0)}));
  Eye(0, 2 * M, 8 * M);
  ASSERT_EQ(ShdBuildShape(), 1);
  EXPECT_EQ(occlusion_calls, 1u);
  EXPECT_NEAR(occlusion_depth, -8 * M, M / 2);
  i16 box[4];
  ShdGetBox(box);
  const std::vector<u16> index = Index();
  const i32 w = box[2] - box[0];
  for (size_t k = 0; k < index.size(); ++k)
    if (static_cast<i32>(k % w) < w / 2) {
      ASSERT_EQ(index[k], SHD_NO_SHADOW) << k;
    }
  EXPECT_GT(Shaded(), 0u);
  OccSetMaskFake(nullptr);
}

// A rise between the shadow and the eye hides the rows below its crest; nothing in front of
// it is hidden.
TEST_F(ShadowTest, ARiseBetweenTheShadowAndTheEyeHidesItsLowerRows) {
  Load(Shade({Map(0)}));
  const i32 eye[3] = {0, 2 * M, 8 * M}, target[3] = {0, 2 * M, -92 * M};
  CamLookAt(eye, target, 1.0f, 0);
  const f64 scale = CamGetView(0)->scale_x;
  const i32 crest_row = 360;
  for (f64 distance : {4.0, 12.0}) {
    SCOPED_TRACE(distance);
    DEMO_ZB zb{};
    zb.camera = *CamGetView(0);
    zb.angle = 0.00125f;
    zb.first_column = 0;
    zb.end_column = 1000;
    zb.no_occluder_row = 32000;
    const f32 squared = static_cast<f32>(distance * M * distance * M);
    zb.columns.assign(1000, {{squared, static_cast<f32>(std::atan((240 - crest_row) / scale))}});
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeZbPlain(zb, &bytes, &error)) << error;
    MEMHANDLE source = 0;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &source, &p, MID_DATA, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    ZbfLoad(source, 0);
    MemFreeMemory(&source);
    ASSERT_EQ(ShdBuildShape(), 1);
    i16 box[4];
    ShdGetBox(box);
    ASSERT_LT(box[1], crest_row - 5);
    ASSERT_GT(box[3], crest_row + 5);
    const std::vector<u16> index = Index();
    const i32 w = box[2] - box[0];
    u32 above = 0, below = 0;
    for (size_t k = 0; k < index.size(); ++k) {
      if (index[k] == SHD_NO_SHADOW) continue;
      const i32 row = box[1] + static_cast<i32>(k / w);
      ++(row < crest_row ? above : below);
    }
    EXPECT_GT(above, 100u);
    // The crest at 4 m stands before the ball at 8 m; at 12 m it lies behind the shadow.
    if (distance < 8)
      EXPECT_LE(below, static_cast<u32>(2 * w));  // at most the crest's own row or two
    else
      EXPECT_GT(below, 100u);
  }
}

// The picture: the map darkens the photo, the darkest to 48/63; the last frame past the end;
// the flag's windows are never shaded unless its mask says the flag is not there.
// Both pixel layouts.
class ShadowLayoutTest : public ShadowTest, public testing::WithParamInterface<u32> {
 protected:
  u32 Layout() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Layouts, ShadowLayoutTest, testing::Values(15u, 16u));

TEST_P(ShadowLayoutTest, ThePictureDarkensThePhotoByTheMap) {
  const std::string file = Shade({Map(63), Map(0)});
  Load(file);
  ASSERT_EQ(ShdBuildShape(), 1);
  const std::vector<u16> index = Index();
  const u16 plain = Colour(20, 40, 20), darkest = Colour(20 * 48 / 63, 40 * 48 / 63, 20 * 48 / 63);
  struct Case {
    u16 head_only;
    u32 frame;
    u16 expected;
  } cases[] = {
      {0, 0, plain},
      {0, 1, darkest},
      {0, 7, darkest},  // past the last: the last
      // Read head-only, the file holds one frame: the first, whatever the frame.
      {1, 0, plain},
      {1, 1, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.head_only) + " " + std::to_string(c.frame));
    if (c.head_only) {
      ASSERT_EQ(ShdLoadChecked("C:\\SHADE.S16"), 1);
    }
    ASSERT_EQ(ShdDrawPicture(c.frame), 1);
    const std::vector<u16> pixels = Pixels();
    ASSERT_EQ(pixels.size(), index.size());
    for (size_t k = 0; k < pixels.size(); ++k)
      ASSERT_EQ(pixels[k], index[k] == SHD_NO_SHADOW ? DspColourKey : c.expected) << k;
  }
}

TEST_P(ShadowLayoutTest, ShadesBetweenKeepTheirShareOfTheLight) {
  struct Case {
    u8 shade;
    u32 share;  // of 63
  } cases[] = {{0, 48}, {3, 48}, {4, 49}, {40, 58}, {61, 63}, {62, 63}, {63, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shade);
    Load(Shade({Map(c.shade)}));
    ASSERT_EQ(ShdBuildShape(), 1);
    ASSERT_EQ(ShdDrawPicture(0), 1);
    const std::vector<u16> pixels = Pixels(), index = Index();
    const u16 expected = Colour(20 * c.share / 63, 40 * c.share / 63, 20 * c.share / 63);
    for (size_t k = 0; k < pixels.size(); ++k)
      if (index[k] != SHD_NO_SHADOW) {
        ASSERT_EQ(pixels[k], expected) << k;
      }
  }
}

TEST_F(ShadowTest, TheFlagsVisiblePartsAreNeverShaded) {
  Load(Shade({Map(0)}));
  ASSERT_EQ(ShdBuildShape(), 1);
  i16 box[4];
  ShdGetBox(box);
  // The pole just above the ball, the flag top beside it; the flag's mask shows the flag in
  // its top half only.
  i16 ball[2];
  CamProjectPoint(fake_ball, ball, 0);
  const i16 cx = ball[0], cy = static_cast<i16>(ball[1] - 10);
  const u16 flag = Make(WID_FLAG, cx, cy, 12, 20);
  Make(WID_POLE, cx, cy, 4, 20, flag);
  Make(WID_FLAGTIMER, static_cast<i16>(cx + 4), cy, 8, 6, flag);
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(12 * 20, &flag_mask, &p, MID_DATA, 0), 0);
  std::memset(p, 0, 12 * 20);
  std::memset(p, 255, 12 * 10);
  struct Case {
    u16 on, hold;
    u32 keyed_rows;  // of the pole's 20
  } cases[] = {{0, 0, 0}, {1, 1, 20}, {1, 0, 10}};
  const i32 w = box[2] - box[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.hold));
    flag_on = c.on;
    flag_hold = c.hold;
    ASSERT_EQ(ShdDrawPicture(0), 1);
    const std::vector<u16> pixels = Pixels(), index = Index();
    u32 keyed = 0;
    for (i32 y = 0; y < 20; ++y) {
      const size_t at = static_cast<size_t>((cy + y - box[1]) * w + (cx + 1 - box[0]));
      if (index[at] != SHD_NO_SHADOW && pixels[at] == DspColourKey) ++keyed;
    }
    EXPECT_EQ(keyed, c.keyed_rows);
  }
}

// Prefetched through the list: pending until the item is waited for, then loaded; a file of
// another version leaves nothing loaded.
TEST_F(ShadowTest, APrefetchedShadeFileIsLoadedOnceWaitedFor) {
  PreInit();
  struct Case {
    std::string bytes;
    u16 loaded;
  } cases[] = {{Shade({Map(0)}), 1}, {Shade({Map(0)}).replace(SHD_AT_VERSION, 1, "\x04"), 0}};
  for (const Case& c : cases) {
    WriteFile("SHADE.SHD", c.bytes);
    ASSERT_EQ(ShdPrefetch("C:\\SHADE.S16"), 1);
    EXPECT_EQ(ShdLoadPending(), 1);
    ShdWaitForLoad();
    EXPECT_EQ(ShdLoadPending(), 0);
    EXPECT_EQ(ShdBuildShape(), c.loaded);
  }
  // Shadows off: nothing queued.
  OptSetOption(OPT_SHADOWS, 0);
  EXPECT_EQ(ShdPrefetch("C:\\SHADE.S16"), 0);
  EXPECT_EQ(ShdLoadPending(), 0);
  PreShutdown();
}

// Through the window: the frame command builds the shape once, redraws the picture for each
// new frame, and builds again when the ball moves.
TEST_F(ShadowTest, TheFrameCommandRebuildsOnlyWhatChanged) {
  Load(Shade({Map(63), Map(0)}));
  const u16 window = ShadowWindow();
  OccSetMaskFake(HideLeftHalf);
  EXPECT_EQ(WinSendMessage(window, MSG_COMMAND, SHD_COMMAND_FRAME, 0), 0);
  EXPECT_EQ(occlusion_calls, 1u);
  EXPECT_TRUE(WinIsShownByID(WID_SHADOW));
  const std::vector<u16> first = Pixels();
  WinSendMessage(window, MSG_COMMAND, SHD_COMMAND_FRAME, 1);
  EXPECT_EQ(occlusion_calls, 1u);
  EXPECT_NE(Pixels(), first);
  fake_ball[0] = M / 2;
  WinSendMessage(window, MSG_COMMAND, SHD_COMMAND_FRAME, 1);
  EXPECT_EQ(occlusion_calls, 2u);
  // Turned off: hidden and nothing built.
  OptSetOption(OPT_SHADOWS, 0);
  ShdApplyOption();
  EXPECT_FALSE(WinIsShownByID(WID_SHADOW));
  EXPECT_EQ(WinSendMessage(window, MSG_SHOW, 0, 0), 1);
  EXPECT_FALSE(WinIsShownByID(WID_SHADOW));
  OccSetMaskFake(nullptr);
}
}  // namespace

namespace {
// The installation's golfer on the photographed ground: a photo of grass under a sky rendered
// for the camera, the golfer's feet put on the lie, the shadow laid on the ground before the
// frame is drawn. Sheets for review: the address on a level tee and on a lie rising to the
// right for both hands, and frames through the swing.
class GolferOnTheGroundTest : public ShadowTest {
 protected:
  void SetUp() override {
    ShadowTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    const std::string set = std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/";
    for (const char* name : {"SWING.BIN", "DR000.S16", "DR000.SHD"}) {
      std::FILE* in = std::fopen((set + name).c_str(), "rb");
      ASSERT_TRUE(in) << set + name;
      std::string bytes;
      char chunk[65536];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
      std::fclose(in);
      WriteFile(std::string("SWINGS/MPLR0001/") + name, bytes);
    }
    SwgFreeSwingInfo();
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    driver_ = SwgGetSwingCount();
    for (u32 s = 0; s < SwgGetSwingCount(); ++s) {
      char name[16] = "";
      SwgAppendSwingFileName(name, sizeof name, static_cast<u8>(s));
      if (std::strcmp(name, "DR000") == 0) driver_ = s;
    }
    ASSERT_LT(driver_, SwgGetSwingCount());
    WriteFile("DATA/BALL.B24", DemoEncodeBallSprite());
    ASSERT_EQ(BspLoadBallSprite(), 0);
    stance_ = static_cast<u8>(driver_);
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.golfer_span = nullptr;
      p.is_left_handed = FakeLeft;
      p.ball_position = FakeBall;
      p.stance_swing = Stance;
    });
    // The eye 7 m behind the ball, 1.6 m up.
    Eye(0, static_cast<i32>(1.6 * M), 7 * M);
  }
  void TearDown() override {
    AnmFreeSwing();
    MemFreeMemory(&photo_);
    ShadowTest::TearDown();
  }
  static u8 Stance() { return stance_; }
  // Ground rising by `rise` a metre to the right.
  void Lie(f64 rise) {
    Ground([=](i32 x, i32) { return static_cast<i32>(rise * x); });
  }
  // Sky, and grass in metre-wide squares on the lie's plane seen through each pixel; the game
  // screen's picture too.
  void Photo(f64 rise) {
    MemFreeMemory(&photo_);
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &photo_, &p, MID_SWING, 0), 0);
    u16* photo = static_cast<u16*>(p);
    const CAMERA_VIEW* c = CamGetView(0);
    const f64 ex = c->eye_x, ey = c->eye_y, ez = c->eye_z;
    for (i32 y = 0; y < 480; ++y)
      for (i32 x = 0; x < 640; ++x) {
        i16 s[2] = {static_cast<i16>(x), static_cast<i16>(y)};
        i32 far[3] = {0, 0, -40 * M};
        CamScreenToWorld(s, far, 0);
        const f64 dx = far[0] - ex, dy = far[1] - ey, dz = far[2] - ez;
        const f64 t = (rise * ex - ey) / (dy - rise * dx);
        u16 colour = Colour(18, 40, 31);
        if (t > 0) {
          const i32 gx = static_cast<i32>(std::floor((ex + dx * t) / M));
          const i32 gz = static_cast<i32>(std::floor((ez + dz * t) / M));
          colour = (gx + gz) & 1 ? Colour(6, 44, 6) : Colour(5, 38, 5);
        }
        photo[y * 640 + x] = colour;
      }
    AnmSetBackgroundImage(photo_);
    BITMAP_INFO* info = nullptr;
    ASSERT_EQ(WinGetBitmapInfo(screen_, &info), 0);
    void* q = nullptr;
    MemGetPointerFromID(info->pixels, &q);
    std::memcpy(q, photo, 640 * 480 * 2);
  }
  // The screen of a frame: the photo, the shadow laid over it, the golfer drawn; 0 when the
  // golfer could not be drawn.
  std::vector<u16> Frame(u32 frame) {
    u16* screen = PltSurfacePixels(DspGetBackSurface());
    void* p = nullptr;
    MemGetPointerFromID(photo_, &p);
    std::vector<u16> out(static_cast<const u16*>(p), static_cast<const u16*>(p) + 640 * 480);
    // The golfer's matte of this frame first, as the shadow cuts it out.
    std::memcpy(screen, out.data(), out.size() * 2);
    EXPECT_EQ(AnmDrawFrame(static_cast<u16>(frame)), 0);
    if (ShdDrawPicture(frame)) {
      i16 box[4];
      ShdGetBox(box);
      const std::vector<u16> shadow = Pixels();
      const i32 w = box[2] - box[0];
      // Never over the golfer: every pixel of the frame's matte in the box stays the key.
      u16 gx = 0, gy = 0, gw = 0, gh = 0;
      AnmGetScreenPos(&gx, &gy);
      AnmGetFrameSize(&gw, &gh);
      const u8* matte = AnmGetMatte();
      u32 golfer = 0;
      for (i32 y = 0; y < gh; ++y)
        for (i32 x = 0; x < gw; ++x) {
          const i32 sx = gx + x - box[0], sy = gy + y - box[1];
          if (!matte[y * gw + x] || sx < 0 || sy < 0 || sx >= w || sy >= box[3] - box[1]) continue;
          ++golfer;
          EXPECT_EQ(shadow[sy * w + sx], DspColourKey) << x << "," << y;
        }
      EXPECT_GT(golfer, 50u);  // the feet and legs stand in the shadow's box
      for (size_t k = 0; k < shadow.size(); ++k)
        if (shadow[k] != DspColourKey) out[(box[1] + k / w) * 640 + box[0] + k % w] = shadow[k];
    }
    std::memcpy(screen, out.data(), out.size() * 2);
    EXPECT_EQ(AnmDrawFrame(static_cast<u16>(frame)), 0);
    out.assign(screen, screen + 640 * 480);
    // The ball at its point, as the shot view draws it: 4 pixels across, blended by its alpha.
    i16 ball[2];
    CamProjectPoint(fake_ball, ball, 0);
    u16 pixels[BSP_OUT_CELLS];
    u8 alpha[BSP_OUT_CELLS];
    BspBuildBall(pixels, alpha, 4, 0);
    const u32 g = DspColourDepth == 15 ? 31 : 63, r_shift = DspColourDepth == 15 ? 10 : 11;
    for (i32 y = 0; y < 4; ++y)
      for (i32 x = 0; x < 4; ++x) {
        u16& o = out[(ball[1] - 3 + y) * 640 + ball[0] - 2 + x];
        const u16 b = pixels[y * BSP_OUT_SIDE + x];
        const u32 a = alpha[y * BSP_OUT_SIDE + x];
        auto mix = [&](u32 shift, u32 mask) {
          return ((((b >> shift) & mask) * a + ((o >> shift) & mask) * (255 - a)) / 255) << shift;
        };
        o = static_cast<u16>(mix(r_shift, 31) | mix(5, g) | mix(0, 31));
      }
    return out;
  }
  // A tile of the sheet: the screen around the ball at full size.
  static void Tile(std::vector<u8>* sheet, u32 columns, u32 at, const std::vector<u16>& screen) {
    const u32 tw = 320, th = 300, col = at % columns, row = at / columns;
    for (u32 y = 0; y < th; ++y)
      for (u32 x = 0; x < tw; ++x) {
        const u16 px = screen[(y + 110) * 640 + x + 160];
        u8* o = &(*sheet)[((row * th + y) * tw * columns + col * tw + x) * 3];
        if (DspColourDepth == 15) {
          o[0] = static_cast<u8>((px >> 10 & 31) << 3);
          o[1] = static_cast<u8>((px >> 5 & 31) << 3);
        } else {
          o[0] = static_cast<u8>((px >> 11) << 3);
          o[1] = static_cast<u8>((px >> 5 & 63) << 2);
        }
        o[2] = static_cast<u8>((px & 31) << 3);
      }
  }
  void Sheet(const char* name) {
    struct Scene {
      f64 rise;
      u16 left;
    } scenes[] = {{0, 0}, {0, 1}, {0.12, 0}, {0.12, 1}};
    std::vector<u8> sheet(size_t{320} * 4 * 300 * 2 * 3, 0);
    OptSetOption(OPT_SLOPE_TILT, 1);
    for (u32 i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      Lie(scenes[i].rise);
      fake_left = scenes[i].left;
      fake_ball[0] = static_cast<i32>(i);  // a new ball: built again
      Photo(scenes[i].rise);
      ASSERT_EQ(AnmLoadSwing(driver_), 0);
      ASSERT_EQ(ShdBuildShape(), 1);
      // The shadow lies at the golfer's feet: around the ball's screen point.
      i16 box[4], ball[2];
      ShdGetBox(box);
      CamProjectPoint(fake_ball, ball, 0);
      EXPECT_TRUE(box[0] < ball[0] && ball[0] < box[2] && box[1] < ball[1] && ball[1] < box[3]);
      Tile(&sheet, 4, i, Frame(0));
    }
    // Through the swing on the level tee, right-handed.
    Lie(0);
    fake_left = 0;
    fake_ball[0] = 99;
    Photo(0);
    ASSERT_EQ(AnmLoadSwing(driver_), 0);
    ASSERT_EQ(ShdBuildShape(), 1);
    const u32 frames = AnmGetSwingLength();
    std::vector<u16> last;
    for (u32 k = 0; k < 4; ++k) {
      const std::vector<u16> screen = Frame(frames * (k * 2 + 1) / 8);
      EXPECT_NE(screen, last);
      last = screen;
      Tile(&sheet, 4, 4 + k, screen);
    }
    EXPECT_TRUE(PltWritePng(name, 320 * 4, 300 * 2, sheet));
  }
  u32 driver_ = 0;
  static u8 stance_;
  MEMHANDLE photo_ = 0;
};
u8 GolferOnTheGroundTest::stance_ = 0;

class GolferOnTheGround555Test : public GolferOnTheGroundTest {
 protected:
  u32 Layout() const override { return 15; }
};

TEST_F(GolferOnTheGroundTest, TheGolferStandsOnTheLieWithItsShadowAtTheFeet) {
  Sheet("golfer_shadow_565.png");
}
TEST_F(GolferOnTheGround555Test, TheGolferStandsOnTheLieWithItsShadowAtTheFeet) {
  Sheet("golfer_shadow_555.png");
}
}  // namespace
