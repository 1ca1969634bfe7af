// The putting-green grid drawn into a blank picture over a round green: on flat ground the
// lines lie on the projected metre lines and stop at the border; a ridge in front (through a
// depth buffer marched over the ground) and a mask's hidden pixels keep lines out; a green
// behind the camera gets no mask and no line; the crossings kept per line; the colour ramp and
// the quarter blend. On the installed hole 1: the option's toggle shows a green photo again
// without and with its grid (the frame written as green_grid.png).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/scene/greengrid.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "gfx/screen.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "photo_fixture.h"
#include "platform/surface.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/photo.h"

namespace {
const i32 M = 65536;
const f64 kGreenRadius = 12.0;

std::vector<std::pair<i32, i32>> Circle(f64 r, u32 n) {
  std::vector<std::pair<i32, i32>> o;
  for (u32 k = 0; k < n; ++k) {
    const f64 a = 2 * 3.14159265358979 * k / n;
    o.push_back({static_cast<i32>(r * std::cos(a) * M), static_cast<i32>(r * std::sin(a) * M)});
  }
  return o;
}

u32 mask_calls = 0;
// Hides the left half of the box.
u16 HideLeftHalf(MEMHANDLE mask, const i16 box[4], f64, i16, u16) {
  ++mask_calls;
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w / 2; ++x) static_cast<u8*>(p)[y * w + x] = 0;
  return 1;
}
u16 CountOnly(MEMHANDLE, const i16*, f64, i16, u16) {
  ++mask_calls;
  return 0;
}

class GreenGridTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    Ground([](i32, i32) { return 0; });
    CamSetViewport(640, 480, 0, 0, 0);
    // 6 m up, 30 m short of the green's middle, looking at it.
    Look(0, 30, 0);
    mask_calls = 0;
    OccSetMaskFake(CountOnly);
  }
  void TearDown() override {
    OccSetMaskFake(nullptr);
    MemFreeMemory(&image_);
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
    ZbfFreeAll();
    LayoutTest::TearDown();
  }
  // The practice ground's files with this ground and a round green about the origin alone.
  void Ground(const DEMO_HEIGHT& height) {
    std::string ground, error;
    ASSERT_TRUE(DemoEncodeLnd({{-128 * M, -128 * M, 64, 64, 18, 18}}, height, &ground, &error))
        << error;
    for (const DEMO_FILE& f : DemoPracticeGroundFiles())
      WriteFile("DATA/" + f.name,
                f.name == "HOLE00.BRD"
                    ? DemoEncodeAreaList(6, 12, {{1, 12, Circle(kGreenRadius, 48), {}}})
                : f.name == "HOLE00.LND" ? ground
                                         : f.bytes);
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
  }
  static void Look(f64 x, f64 z, f64 target_z) {
    const i32 eye[3] = {static_cast<i32>(x * M), static_cast<i32>(6.0 * M),
                        static_cast<i32>(z * M)};
    const i32 target[3] = {0, 0, static_cast<i32>(target_z * M)};
    CamLookAt(eye, target, 0.6f, 0);
  }
  // The depth buffer of view 0's camera marched over the ground, into slot 0.
  void MarchDepthBuffer() {
    CP_GRID grid;
    ASSERT_TRUE(CpSampleGround(hole_.ground_surface, 1.0, 0.25, &grid));
    const DEMO_ZB zb = CpDepthBuffer(*CamGetView(0), grid);
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeZbPlain(zb, &bytes, &error)) << error;
    MEMHANDLE source = BlockHolding(bytes);
    ZbfLoad(source, 0);
    MemFreeMemory(&source);
  }
  // The grid drawn into a black picture: the pixels it changed.
  std::vector<u16> Draw() {
    MemFreeMemory(&image_);
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(640 * 480 * 2, &image_, &p, MID_DATA, 0), 0);
    std::memset(p, 0, 640 * 480 * 2);
    EXPECT_EQ(GrdDrawGreenGrid(image_, 1), 1);
    MemGetPointerFromID(image_, &p);
    return std::vector<u16>(static_cast<u16*>(p), static_cast<u16*>(p) + 640 * 480);
  }
  // The ground seen at each drawn pixel: its distance from the green's middle and from the
  // nearest whole-metre line; the number drawn.
  struct SEEN {
    u32 drawn = 0, off_green = 0, off_lines = 0;
  };
  // A pixel's ground point, false for the sky.
  static bool GroundAt(i32 x, i32 y, f64 out[2]) {
    const i16 screen[2] = {static_cast<i16>(x), static_cast<i16>(y)};
    i32 g[3];
    if (x < 0 || y < 0 || x > 639 || y > 479 || !CamScreenToGround(screen, g, 0)) return false;
    out[0] = g[0] / 65536.0, out[1] = g[2] / 65536.0;
    return true;
  }
  // Each drawn pixel within a pixel of the green (its own ground or a neighbour's) and within
  // a pixel of a whole-metre line's projection (the line through the nearest whole metre of x,
  // or of z, at the pixel's ground point).
  static SEEN Seen(const std::vector<u16>& pixels) {
    const i32 steps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    SEEN s;
    for (i32 y = 0; y < 480; ++y)
      for (i32 x = 0; x < 640; ++x) {
        if (!pixels[y * 640 + x]) continue;
        ++s.drawn;
        bool on_green = false;
        for (const auto& d : steps) {
          f64 g[2];
          if (GroundAt(x + d[0], y + d[1], g))
            on_green = on_green || std::hypot(g[0], g[1]) <= kGreenRadius + 0.05;
        }
        s.off_green += !on_green;
        f64 here[2];
        bool near_line = false;
        if (GroundAt(x, y, here))
          for (int k = 0; k < 2; ++k) {
            // Two points of the line half a metre either side of the ground point, projected.
            f64 ends[2][2];
            for (int e = 0; e < 2; ++e) {
              f64 on[2] = {here[0], here[1]};
              on[k] = std::round(on[k]);
              on[1 - k] += e ? 0.5 : -0.5;
              const i32 p[3] = {static_cast<i32>(on[0] * M), 0, static_cast<i32>(on[1] * M)};
              i16 screen[2];
              CamProjectPoint(p, screen, 0);
              ends[e][0] = screen[0], ends[e][1] = screen[1];
            }
            const f64 dx = ends[1][0] - ends[0][0], dy = ends[1][1] - ends[0][1];
            const f64 across = std::fabs((x - ends[0][0]) * dy - (y - ends[0][1]) * dx) /
                               std::max(1e-9, std::hypot(dx, dy));
            near_line = near_line || across <= 1.5;
          }
        s.off_lines += !near_line;
      }
    return s;
  }
  HOLE_INFO hole_{};
  MEMHANDLE image_ = 0;
};

TEST_P(GreenGridTest, OnAFlatGreenTheLinesLieOnTheMetreLinesAndStopAtTheBorder) {
  const SEEN s = Seen(Draw());
  EXPECT_GT(s.drawn, 2000u);
  EXPECT_EQ(s.off_green, 0u);
  EXPECT_EQ(s.off_lines, 0u);
  EXPECT_EQ(mask_calls, 1u);
  EXPECT_EQ(GrdLastDrawing()->masked, 1);
}

// A ridge 3 m high 15 m in front of the eye hides the green's near half; no line is drawn on
// the ridge's pixels, and the far half keeps its lines.
TEST_P(GreenGridTest, LinesBehindACrestAreNotDrawn) {
  Ground([](i32, i32 z) {
    const f64 d = z / 65536.0 - 15.0;
    return static_cast<i32>(3.0 * std::exp(-d * d / 18) * M);
  });
  const u32 open = Seen(Draw()).drawn;
  ASSERT_NO_FATAL_FAILURE(MarchDepthBuffer());
  const SEEN s = Seen(Draw());
  EXPECT_LE(s.off_green, s.drawn / 200);  // a pixel of the crest's silhouette at most
  EXPECT_GT(s.drawn, 300u);
  EXPECT_LT(s.drawn, open * 9 / 10);
}

// Pixels the occlusion mask hides (a tree's, say) stay as they were.
TEST_P(GreenGridTest, PixelsTheMaskHidesAreLeftAlone) {
  OccSetMaskFake(HideLeftHalf);
  const std::vector<u16> pixels = Draw();
  const i16* box = GrdLastDrawing()->box;
  u32 left = 0, right = 0;
  for (i32 y = box[1]; y <= box[3]; ++y)
    for (i32 x = box[0]; x <= box[2]; ++x)
      if (pixels[y * 640 + x]) ++(x < box[0] + (box[2] - box[0] + 1) / 2 ? left : right);
  EXPECT_EQ(left, 0u);
  EXPECT_GT(right, 1000u);
}

TEST_P(GreenGridTest, AGreenBehindTheCameraGetsNoMaskAndNoLine) {
  Look(0, 30, 80);  // looking away from the green
  const SEEN s = Seen(Draw());
  EXPECT_EQ(s.drawn, 0u);
  EXPECT_EQ(mask_calls, 0u);
  EXPECT_EQ(GrdLastDrawing()->masked, 0);
}

// Near lines are whiter, far ones greener, in the drawing too.
TEST_P(GreenGridTest, NearLinesAreWhiterThanFarOnes) {
  const f64 near_bound = -5 * M, far_bound = -35 * M;
  const u16 near = GrdRampColour(near_bound, near_bound, far_bound);
  const u16 far = GrdRampColour(far_bound - 10 * M, near_bound, far_bound);
  const u16 mid = GrdRampColour(-20 * M, near_bound, far_bound);
  EXPECT_EQ(near, Pack(255 & ~7, 255 & (Wide() ? ~3 : ~7), 255 & ~7));
  EXPECT_EQ(far, Pack(64, 127, 64));
  EXPECT_EQ(mid, Pack(159, 191, 159));
  // The quarter blend: three quarters of the pixel, a quarter of the colour, channel by channel.
  const u16 mask = Wide() ? u16{GRD_MASK_565} : u16{GRD_MASK_555};
  EXPECT_EQ(GrdBlend(Pack(0, 0, 0), Pack(255, 255, 255), mask), Pack(56, Wide() ? 60 : 56, 56));
  EXPECT_EQ(GrdBlend(Pack(255, 255, 255), Pack(255, 255, 255), mask), Pack(255, 255, 255));
  // In the picture: the red of the lines falls from the green's near edge to its far edge.
  const std::vector<u16> pixels = Draw();
  const u32 shift = Wide() ? 11 : 10;
  f64 red[2] = {0, 0};
  u32 count[2] = {0, 0};
  const i16* box = GrdLastDrawing()->box;
  for (i32 y = box[1]; y <= box[3]; ++y)
    for (i32 x = 0; x < 640; ++x)
      if (const u16 p = pixels[y * 640 + x]) {
        const int half = y > (box[1] + box[3]) / 2 ? 0 : 1;  // 0 near (low on the screen)
        red[half] += p >> shift;
        ++count[half];
      }
  ASSERT_GT(count[0], 0u);
  ASSERT_GT(count[1], 0u);
  EXPECT_GT(red[0] / count[0], red[1] / count[1] + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GreenGridTest, testing::Values(15u, 16u));

// A comb crossing one line 14 times: its first 10 crossings in the walk's order are kept.
TEST(GreenGridCrossings, ALineCrossedMoreThanTenTimesKeepsItsFirstTen) {
  std::vector<i32> outline;
  // Teeth along x between z = 0 and z = 4 m, 7 teeth: 14 crossings of the line z = 2 m.
  for (i32 t = 0; t < 7; ++t) {
    outline.insert(outline.end(), {(2 * t) * M, 0, (2 * t) * M, 4 * M});
    outline.insert(outline.end(), {(2 * t + 1) * M, 4 * M, (2 * t + 1) * M, 0});
  }
  outline.insert(outline.end(), {14 * M, -1 * M, 0, -1 * M});
  u16 counts[GRD_MAX_LINES];
  i32 crossings[GRD_MAX_LINES][GRD_MAX_CROSSINGS];
  GrdCrossings(outline.data(), static_cast<u16>(outline.size() / 2), 1, -2 * M, counts, crossings);
  // Line k of axis 1 lies at z = -2 m + k m: z = 2 m is line 4.
  EXPECT_EQ(counts[4], GRD_MAX_CROSSINGS);
  for (u16 k = 0; k < GRD_MAX_CROSSINGS; ++k) EXPECT_EQ(crossings[4][k], static_cast<i32>(k) * M);
  // z = -1 m lies on the comb's base: crossed by its two ends only once each.
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[0], 0);
}

// The installed hole 1: a photo that wants the grid, shown in window 200; each toggle shows it
// again, without and then with the grid.
class InstalledGridTest : public PhotoTest {};

TEST_P(InstalledGridTest, TogglingTheOptionShowsThePhotoWithoutAndWithTheGrid) {
  ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
  OptSetOption(OPT_GREEN_GRID, 1);
  BITMAP_INFO photo{};
  ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(false, &photo));
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(4);
  WinRegisterClass(194, 4, WinBitmapProc);
  u16 screen = 0;
  ASSERT_EQ(
      WinCreateWindow(&screen, WID_GAMESCREEN, 194, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 32),
      0);
  ASSERT_EQ(WinSetBitmapInfo(screen, &photo), 0);
  // Of the photos whose camera wants a grid, the one nearest the pin: from the green's edge.
  u16 green = 0;
  f64 nearest = 1e30;
  i32 pin[3];
  CrsGetPinPosition(pin);
  for (u16 i = 0; i < PhoDatabaseCount(); ++i) {
    PHOTO_RECORD r;
    PhoGetRecord(i, &r);
    PHOTO_KEY key = PhoMakeKey(r.photo, 1, 1);
    PhoDecideGrid(&key);
    const f64 d = std::hypot(static_cast<f64>(r.camera.eye_x) - pin[0],
                             static_cast<f64>(r.camera.eye_z) - pin[2]);
    if ((key & PHO_GRID_FLAG) && d < nearest) green = r.photo, nearest = d;
  }
  ASSERT_NE(green, 0);
  PHOTO_KEY plain = PhoMakeKey(green, 1, 1);
  MEMHANDLE image = 0;
  ASSERT_EQ(PhoMakeCurrent(&plain, &image, 1), 0);
  ASSERT_EQ(PhoSetCurrent(plain), 0);
  auto shown = [&] {
    MEMHANDLE pixels = 0;
    EXPECT_EQ(WinGetBitmapPixels(screen, &pixels), 0);
    return Bytes<u16>(pixels);
  };
  PhoRedisplayCurrent();
  const std::vector<u16> with_grid = shown();
  GrdRedrawAfterToggle();
  EXPECT_EQ(OptGetOption(OPT_GREEN_GRID), 0);
  const std::vector<u16> without = shown();
  GrdRedrawAfterToggle();
  EXPECT_EQ(OptGetOption(OPT_GREEN_GRID), 1);
  EXPECT_EQ(shown(), with_grid);
  u32 changed = 0;
  for (size_t i = 0; i < without.size(); ++i) changed += without[i] != with_grid[i];
  EXPECT_GT(changed, 2000u);
  EXPECT_GT(GrdLastDrawing()->pixels, 2000u);
  // The frame to look at.
  WinRedrawAll();
  ScrUpdate();
  EXPECT_TRUE(PltDumpFrame("green_grid.png"));
  CrsFreeHoleData();
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledGridTest, testing::Values(16u));
}  // namespace
