// The golfer's swing animation: the build (copy, resample, 5-5-5 re-encoding, slope shear and
// the size limits), the checks of the file, the reload test, the time search, the drawing
// over the photo and the matte.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "course/occlusion.h"
#include "course/provider.h"
#include "course/shear.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "platform/png.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/rle.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"

namespace {
const u16 KEY = 0xF81F;
ANM_GOLFER_SPAN fake_span{320, 400, 100};
u16 fake_left = 0;
i32 fake_ball[3] = {1, 2, 3};

u16 FakeSpan(ANM_GOLFER_SPAN* out, u16) {
  *out = fake_span;
  return 0;
}
f64 fake_slope = 0;
u16 FakeLeft() { return fake_left; }
void FakeBall(i32 out[3]) { std::memcpy(out, fake_ball, sizeof fake_ball); }
// The golfer stands at the slope the test sets, the feet at the ball's depth.
f64 FakeFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY*, u16) {
  i32 camera[3];
  CamWorldToCamera(camera, ball, 0);
  *depth = camera[2];
  return fake_slope;
}

// A film frame of w x h pixels: pixel (x, y) from f.
template <class F>
std::vector<u16> Picture(i16 w, i16 h, F f) {
  std::vector<u16> p(static_cast<size_t>(w) * h);
  for (i16 y = 0; y < h; ++y)
    for (i16 x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = f(x, y);
  return p;
}

std::string Encode(const std::vector<u16>& pixels, i16 w, i16 h) {
  std::string out;
  std::vector<u8> row(RleRowBytesMax(w));
  for (i16 y = 0; y < h; ++y) {
    const u32 n = RleEncodeRow(row.data(), &pixels[static_cast<size_t>(y) * w], w);
    out.append(reinterpret_cast<char*>(row.data()), n);
  }
  out.push_back(static_cast<char>(RLE_FRAME_END));
  return out;
}

std::vector<u16> Decode(const u8* code, u32 size, i16 w, i16 h, u16 key) {
  std::vector<u16> p(static_cast<size_t>(w) * h, key);
  u32 used = 0;
  EXPECT_EQ(RleDecodeSprite(p.data(), w, h, w, code, code + size, &used), 0);
  return p;
}

// A golfer-like frame: a body on the left of the ball column, the frame number in its colour.
std::vector<u16> Body(i16 w, i16 h, int frame) {
  return Picture(w, h, [=](i16 x, i16 y) -> u16 {
    if ((x + y + frame) % 5 == 0) return KEY;
    return static_cast<u16>(0x0841 * ((x * 7 + y * 3 + frame) % 31) + 0x20 * (y % 2));
  });
}

class AnimationTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    LoadSettings({"[Directories]", "SwingDataPath=C:\\SWINGS", "[Installed]", "Swings=M01"});
    WriteFile("SWINGS/MPLR0001/SWING.BIN", DemoEncodeOneSwingCatalogue());
    ASSERT_EQ(SwgLoadSwingInfo(1), 0);
    UseFakePlayer();
    fake_span = {320, 400, 100};
    fake_left = 0;
    fake_slope = 0;
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
  }
  // The fake player in the animation's hooks (a fatal error's reset puts the real ones back).
  void UseFakePlayer() {
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.golfer_span = FakeSpan;
      p.is_left_handed = FakeLeft;
      p.ball_position = FakeBall;
      p.stance_swing = nullptr;
    });
    AnmSetFeetPlacer(FakeFeet);
  }
  void StartDisplay(u32 layout) {
    DspRelease();
    PltSetPixelLayout(layout);
    ASSERT_EQ(DspInit(1, 0), 1u);
  }
  // Writes the swing file; its frames' code.
  std::vector<std::string> WriteFilm(i16 w, i16 h, i16 bx, i16 by, int frames) {
    DEMO_S16 film{w, h, bx, by, {}};
    for (int f = 0; f < frames; ++f) film.frames.push_back(Encode(Body(w, h, f), w, h));
    WriteFile("SWINGS/MPLR0001/PT000.S16", DemoEncodeS16(film));
    return film.frames;
  }
  struct PLACED {
    u16 w, h, x, y;
  };
  PLACED Placed() {
    PLACED p;
    AnmGetFrameSize(&p.w, &p.h);
    AnmGetScreenPos(&p.x, &p.y);
    return p;
  }
  std::vector<u16> Built(u16 f) {
    u16 w, h;
    AnmGetFrameSize(&w, &h);
    u32 size = 0;
    const u8* code = AnmGetFrameCode(f, &size);
    return Decode(code, size, static_cast<i16>(w), static_cast<i16>(h), DspColourKey);
  }
  void SetBackground(u16 colour) {
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &background_, &p, MID_SWING, 0), 0);
    std::fill_n(static_cast<u16*>(p), 640 * 480, colour);
    AnmSetBackgroundImage(background_);
  }
  // Loads swing 0 over a background of 0x1234 and fills the screen with 0x5555; the screen.
  u16* LoadOverBackground() {
    EXPECT_EQ(AnmLoadSwing(0), 0);
    SetBackground(0x1234);
    u16* screen = PltSurfacePixels(DspGetBackSurface());
    std::fill_n(screen, 640 * 480, 0x5555);
    return screen;
  }
  MEMHANDLE background_ = 0;
};

TEST_F(AnimationTest, AtFullSizeOnALevelLieTheFramesStayAsRead) {
  StartDisplay(16);
  const auto frames = WriteFilm(30, 40, 10, 35, 3);
  ASSERT_EQ(AnmLoadSwing(0), 0);
  for (u16 f = 0; f < 3; ++f) {
    u32 size = 0;
    const u8* code = AnmGetFrameCode(f, &size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code), size), frames[f]) << f;
  }
}

TEST_F(AnimationTest, A555DisplayReEncodesEveryPixelThroughTheTable) {
  StartDisplay(15);
  const auto frames = WriteFilm(30, 40, 10, 35, 2);
  ASSERT_EQ(AnmLoadSwing(0), 0);
  u16 w, h;
  AnmGetFrameSize(&w, &h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  for (u16 f = 0; f < 2; ++f) {
    const std::vector<u16> film = Body(30, 40, f), built = Built(f);
    for (size_t i = 0; i < film.size(); ++i) {
      const u16 v = film[i];
      const u16 want =
          v == KEY ? 0x7C1F
                   : static_cast<u16>((v & 0x1F) | ((v & 0x7C0) >> 1) | ((v & 0xF800) >> 1));
      ASSERT_EQ(built[i], want) << f << " " << i;
    }
  }
}

TEST_F(AnimationTest, ScaledFramesAreTheNearestNeighbourResample) {
  StartDisplay(16);
  const i16 W = 30, H = 40;
  WriteFilm(W, H, 10, 35, 2);
  for (u16 scale : {60, 150}) {
    SCOPED_TRACE(scale);
    fake_span.scale = scale;
    ASSERT_EQ(AnmLoadSwing(0), 0);
    u16 w, h;
    AnmGetFrameSize(&w, &h);
    ASSERT_EQ(w, W * scale / 100);
    ASSERT_EQ(h, H * scale / 100);
    for (u16 f = 0; f < 2; ++f) {
      const std::vector<u16> film = Body(W, H, f), built = Built(f);
      for (u16 r = 0; r < h; ++r)
        for (u16 i = 0; i < w; ++i)
          ASSERT_EQ(built[r * w + i], film[(r * H / h) * W + i * W / w]) << r << " " << i;
    }
  }
}

// A slope of 0.1 with the tilt on, W 100, H 200, ball (40, 180), S 100: Su = Sh = 10, built
// height 210. Left-handed: direction -1, t 9, offset 60 x 9 x 256 / 100 = 1382, by + 5, the
// left column's foot moved down 9 rows. Right-handed the slope changes sign: direction 1, k =
// ball x, offset 921, by + 4, the right column's foot moved.
TEST_F(AnimationTest, TheSlopeShearsAndPlacesTheFrame) {
  StartDisplay(16);
  OptSetOption(OPT_SLOPE_TILT, 1);
  WriteFilm(100, 200, 40, 180, 1);
  fake_slope = 0.1;
  struct Case {
    u16 left, x, y, moved, kept;
  } cases[] = {{1, 320 - 40, 400 - (180 + 5), 0, 99}, {0, 320 + 40 - 100, 400 - (180 + 4), 99, 0}};
  const std::vector<u16> film = Body(100, 200, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    fake_left = c.left;
    ASSERT_EQ(AnmLoadSwing(0), 0);
    const PLACED p = Placed();
    EXPECT_EQ(p.w, 100);
    EXPECT_EQ(p.h, 210);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    const std::vector<u16> built = Built(0);
    EXPECT_EQ(built[208 * 100 + c.moved], film[199 * 100 + c.moved]);
    EXPECT_EQ(built[199 * 100 + c.kept], film[199 * 100 + c.kept]);
    EXPECT_EQ(built[200 * 100 + c.kept], KEY);
    EXPECT_EQ(built[c.kept], film[c.kept]);  // the top row stays
  }
}

// The shear of a frame: shear 0 is the identity; every column keeps its top and moves its
// foot down by its offset.
class ShearTest : public StartupTest {};
TEST_F(ShearTest, ColumnsStretchByTheirOffsets) {
  const u16 w = 10, h = 20;
  for (u16 shear : {0, 5}) {
    SCOPED_TRACE(shear);
    std::vector<u16> p(static_cast<size_t>(w) * (h + shear), 0);
    for (u16 r = 0; r < h; ++r)
      for (u16 c = 0; c < w; ++c) p[r * w + c] = static_cast<u16>(r * 100 + c);
    TerSlopeShearBuild(w, h, shear);
    TerSlopeShearApply(p.data(), w, h, shear, 1);
    TerSlopeShearFree();
    for (u16 c = 0; c < w; ++c) {
      const u16 foot = static_cast<u16>(h - 1 + c * shear / w);
      EXPECT_EQ(p[c], c);                             // top
      EXPECT_EQ(p[foot * w + c], (h - 1) * 100 + c);  // foot
      for (u16 r = 1; r <= foot; ++r) EXPECT_GE(p[r * w + c], p[(r - 1) * w + c]);
      if (shear == 0) {
        for (u16 r = 0; r < h; ++r) EXPECT_EQ(p[r * w + c], r * 100 + c);
      }
    }
  }
}

TEST_F(AnimationTest, TheTimeSearchFindsTheLastFrameNotAfterTheTime) {
  StartDisplay(16);
  WriteFilm(8, 8, 4, 7, 20);  // time stamps 0..19
  u16 none = 0xFFFF;
  EXPECT_EQ(AnmDrawFrameAtTime(0, &none), EC_BAD_SPRITE_FRAME) << "no film loaded yet";
  EXPECT_EQ(none, 0xFFFF);
  EXPECT_EQ(AnmGetSwingLength(), 0);
  ASSERT_EQ(AnmLoadSwing(0), 0);
  SetBackground(0);
  EXPECT_EQ(AnmGetSwingLength(), 20);
  struct Case {
    u16 time, frame;
  } cases[] = {{0, 0}, {5, 5}, {19, 19}, {40, 19}, {6, 6}, {13, 13}, {1, 1}};
  for (const Case& c : cases) {
    u16 frame = 0xFFFF;
    ASSERT_EQ(AnmDrawFrameAtTime(c.time, &frame), 0);
    EXPECT_EQ(frame, c.frame) << c.time;
  }
  EXPECT_EQ(AnmDrawFrameAtTime(3, nullptr), 0);
  EXPECT_EQ(AnmDrawFrame(20), EC_BAD_SPRITE_FRAME);
}

TEST_F(AnimationTest, DrawingMirrorsPlacesRestoresAndClips) {
  StartDisplay(16);
  // Frame 0 solid, frame 1 transparent in its right half.
  const i16 W = 20, H = 10;
  DEMO_S16 film{W, H, 5, 9, {}};
  film.frames.push_back(Encode(Picture(W, H, [](i16 x, i16) { return u16(0x0100 + x); }), W, H));
  film.frames.push_back(
      Encode(Picture(W, H, [](i16 x, i16) { return x < 10 ? u16(0x0100 + x) : KEY; }), W, H));
  WriteFile("SWINGS/MPLR0001/PT000.S16", DemoEncodeS16(film));
  for (u16 left : {0, 1}) {
    SCOPED_TRACE(left);
    fake_left = left;
    u16* screen = LoadOverBackground();
    const u16 x = Placed().x, y = Placed().y;
    EXPECT_EQ(x, left ? 320 - 5 : 320 + 5 - W);
    EXPECT_EQ(y, 400 - 9);
    ASSERT_EQ(AnmDrawFrame(0), 0);
    // Film column c lands at x + c (left-handed) or x + W - 1 - c (mirrored).
    for (i16 c = 0; c < W; ++c)
      EXPECT_EQ(screen[395 * 640 + (left ? x + c : x + W - 1 - c)], 0x0100 + c);
    // The film's ball x columns right of the ball (320) for a left-hander, W - ball x left of
    // it for a right-hander.
    EXPECT_EQ(screen[395 * 640 + 320], left ? 0x0105 : 0x0104);
    ASSERT_EQ(AnmDrawFrame(1), 0);
    for (i16 c = 10; c < W; ++c)
      EXPECT_EQ(screen[395 * 640 + (left ? x + c : x + W - 1 - c)], 0x1234);
    const u8* matte = AnmGetMatte();
    EXPECT_EQ(matte[5 * W + (left ? 15 : 4)], 0);
    EXPECT_EQ(matte[5 * W + (left ? 4 : 15)], 255);
    MemFreeMemory(&background_);
  }
  // Clipped at the left and top edges: nothing outside the screen is touched.
  fake_span = {2, 3, 100};
  fake_ball[0] = 7;  // a new ball: built again
  fake_left = 1;
  ASSERT_EQ(AnmLoadSwing(0), 0);
  SetBackground(0x1234);
  ASSERT_EQ(AnmDrawFrame(0), 0);
  u16* screen = PltSurfacePixels(DspGetBackSurface());
  EXPECT_EQ(screen[0], 0x0103);  // film (3, 6) at screen (0, 0)
  fake_span = {638, 478, 100};
  fake_ball[0] = 8;
  ASSERT_EQ(AnmLoadSwing(0), 0);
  ASSERT_EQ(AnmDrawFrame(0), 0);
  EXPECT_EQ(screen[478 * 640 + 639], 0x0100 + 6);  // film (6, 9)
}

TEST_F(AnimationTest, CopyingTheMatteTakesOnlyTheOverlap) {
  StartDisplay(16);
  WriteFilm(20, 10, 5, 9, 1);
  fake_left = 1;
  ASSERT_EQ(AnmLoadSwing(0), 0);
  SetBackground(0);
  ASSERT_EQ(AnmDrawFrame(0), 0);
  u16 x, y;
  AnmGetScreenPos(&x, &y);
  MEMHANDLE mask = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(40 * 30, &mask, &p, MID_SWING, 0), 0);
  u8* m = static_cast<u8*>(p);
  std::fill_n(m, 40 * 30, 7);
  const i16 touching[4] = {static_cast<i16>(x + 20), static_cast<i16>(y), 5, 5};
  EXPECT_EQ(AnmCopyGolferMask(mask, touching, 0), 0);
  EXPECT_EQ(m[0], 7);
  const i16 larger[4] = {static_cast<i16>(x - 10), static_cast<i16>(y - 10), 40, 30};
  ASSERT_EQ(AnmCopyGolferMask(mask, larger, 0), 0);
  const std::vector<u16> film = Body(20, 10, 0);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) {
      const bool inside = r >= 10 && r < 20 && c >= 10 && c < 30;
      const u8 want = !inside ? 7 : film[(r - 10) * 20 + c - 10] == KEY ? 0 : 255;
      ASSERT_EQ(m[r * 40 + c], want) << r << " " << c;
    }
  std::fill_n(m, 40 * 30, 7);
  ASSERT_EQ(AnmCopyGolferMask(mask, larger, 1), 0);
  for (int r = 10; r < 20; ++r)
    for (int c = 10; c < 30; ++c)
      ASSERT_EQ(m[r * 40 + c], film[(r - 10) * 20 + c - 10] == KEY ? 7 : 0);
}

TEST_F(AnimationTest, TheSameSwingIsReadOnceAndAChangeReadsAgain) {
  StartDisplay(16);
  WriteFilm(20, 10, 5, 9, 2);
  ASSERT_EQ(AnmLoadSwing(0), 0);
  EXPECT_EQ(AnmGetLoadedSwing(), 0u);
  EXPECT_EQ(AnmGetRebuildFlag(), 0);
  std::filesystem::remove(root_ + "/SWINGS/MPLR0001/PT000.S16");
  EXPECT_EQ(AnmLoadSwing(0), 0);  // not read: the file is gone
  fake_span.scale = 90;
  EXPECT_NE(FatalText([] { AnmLoadSwing(0); }).find("PT000.S16"), std::string::npos);
}

TEST_F(AnimationTest, DamagedFilesAreRefusedWithTheirName) {
  StartDisplay(16);
  const std::string good = DemoEncodeS16(
      {20, 10, 5, 9, {Encode(Body(20, 10, 0), 20, 10), Encode(Body(20, 10, 1), 20, 10)}});
  auto with = [&](size_t at, std::vector<u8> bytes) {
    std::string s = good;
    for (size_t i = 0; i < bytes.size(); ++i) s[at + i] = static_cast<char>(bytes[i]);
    return s;
  };
  const u32 index = static_cast<u32>(good.size()) - 12;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated header", good.substr(0, 30)},
      {"truncated index", good.substr(0, good.size() - 1)},
      {"no frames", with(12, {0, 0})},
      {"too wide", with(14, {0x81, 0x02})},
      {"too tall", with(16, {0xE1, 0x01})},
      {"index before the frames", with(26, {40, 0, 0, 0})},
      {"index past the end",
       with(26, {static_cast<u8>(index + 1), static_cast<u8>((index + 1) >> 8), 0, 0})},
      {"frames out of order", with(index + 6, {48, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("SWINGS/MPLR0001/PT000.S16", c.bytes);
    AnmSetRebuildFlag(1);
    EXPECT_NE(FatalText([] { AnmLoadSwing(0); }).find("PT000.S16"), std::string::npos);
    UseFakePlayer();
  }
}

TEST_F(AnimationTest, AFrameThatBreaksTheDecoderGivesItsStatus) {
  StartDisplay(16);
  std::string file = DemoEncodeS16({20, 10, 5, 9, {Encode(Body(20, 10, 0), 20, 10)}});
  file[S16_HEADER_SIZE] = static_cast<char>(RLE_LONG_LITERAL);  // 63 + n pixels in a row of 20
  WriteFile("SWINGS/MPLR0001/PT000.S16", file);
  ASSERT_EQ(AnmLoadSwing(0), 0);  // copied as read at full size
  SetBackground(0);
  EXPECT_EQ(AnmDrawFrame(0), EC_BAD_SPRITE_FRAME);
  EXPECT_EQ(AnmBuildStanceMask(), EC_BAD_SPRITE_FRAME);
  fake_span.scale = 60;
  EXPECT_EQ(AnmLoadSwing(0), EC_BAD_SPRITE_FRAME);  // re-encoding decodes it
}

TEST_F(AnimationTest, AFilmTooTallForItsScaleIsLoweredWithTheBallOnTheBall) {
  StartDisplay(16);
  WriteFilm(20, 470, 5, 460, 1);
  fake_span = {320, 470, 150};
  fake_left = 1;
  ASSERT_EQ(AnmLoadSwing(0), 0);
  const PLACED p = Placed();
  EXPECT_EQ(p.h, 470 * 102 / 100);  // 102 %: the largest scale within 480 rows
  EXPECT_EQ(p.x + 5 * 102 / 100, 320);
  EXPECT_EQ(p.y + 460 * 102 / 100, 470);
}

TEST_F(AnimationTest, ABuildThatOutgrowsItsEstimateIsFatal) {
  StartDisplay(16);
  // Tinted pixels (one byte each) become literal ones (two bytes): at 150 % the frame needs
  // 2 x 2.25 times its bytes, more than the estimate's 1.95 x 1.45.
  const i16 W = 40, H = 40;
  std::vector<u8> code(RleRowBytesMax(W));
  std::vector<u16> row(W, 0x0080);
  std::vector<u8> tinted(W, 1);
  std::string frame;
  for (i16 y = 0; y < H; ++y)
    frame.append(reinterpret_cast<char*>(code.data()),
                 RleEncodeTintedRow(code.data(), row.data(), tinted.data(), W));
  frame.push_back(static_cast<char>(RLE_FRAME_END));
  WriteFile("SWINGS/MPLR0001/PT000.S16", DemoEncodeS16({W, H, 5, 30, {frame}}));
  fake_span.scale = 150;
  const std::string text = FatalText([] { AnmLoadSwing(0); });
  EXPECT_NE(text.find("Insuff. mem for resizing anim 0 "), std::string::npos) << text;
}

// Scenery hides the sprite's left half (mask columns below half the rectangle's width).
u16 HideLeftHalf(MEMHANDLE mask, const i16 rect[4], f64, i16, u16) {
  void* p = nullptr;
  MemGetPointerFromID(mask, &p);
  const i32 w = rect[2] - rect[0] + 1, h = rect[3] - rect[1] + 1;
  for (i32 r = 0; r < h; ++r)
    for (i32 c = 0; c < w / 2; ++c) static_cast<u8*>(p)[r * w + c] = 0;
  return 0;
}

TEST_F(AnimationTest, HiddenPixelsAreNeverWrittenAndEachFrameMarksOneRectangle) {
  StartDisplay(16);
  WriteFilm(20, 10, 5, 9, 2);
  fake_left = 1;
  OccSetMaskFake(HideLeftHalf);
  u16* screen = LoadOverBackground();
  const u16 x = Placed().x, y = Placed().y;
  const std::vector<u16> film = Body(20, 10, 0);
  for (u16 f = 0; f < 2; ++f) {
    ScrFlushDirtyRects();
    ASSERT_EQ(AnmDrawFrame(f), 0);
    EXPECT_EQ(ScrGetDirtyRectCount(), 1);
  }
  const u8* matte = AnmGetMatte();
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(screen[(y + r) * 640 + x + c], 0x5555);
      EXPECT_EQ(matte[r * 20 + c], 0);
    }
  const std::vector<u16> last = Body(20, 10, 1);
  for (int c = 10; c < 20; ++c)
    EXPECT_EQ(screen[(y + 2) * 640 + x + c], last[2 * 20 + c] == KEY ? 0x1234 : last[2 * 20 + c]);
}

TEST_F(AnimationTest, APreviewReadsOneFrameAndTheNextLoadReadsAgain) {
  StartDisplay(16);
  WriteFilm(20, 10, 5, 9, 3);
  BITMAP_INFO info{};
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &info.pixels, &p, MID_SWING, 0), 0);
  MEMHANDLE record = 0;
  ASSERT_EQ(MemAllocateMemory(sizeof info, &record, &p, MID_SWING, 0), 0);
  std::memcpy(p, &info, sizeof info);
  ASSERT_EQ(AnmLoadSwingForWindow(0, record), 0);
  EXPECT_EQ(AnmDrawFrame(0), 0);
  EXPECT_EQ(AnmDrawFrame(1), EC_BAD_SPRITE_FRAME);  // one frame only
  ASSERT_EQ(AnmLoadSwing(0), 0);
  EXPECT_EQ(AnmDrawFrame(2), 0);  // read whole again
  // An extra clip (number 1 = the catalogue's count: "PT000B1") is read at every load.
  WriteFilm(20, 10, 5, 9, 1);
  std::rename((root_ + "/SWINGS/MPLR0001/PT000.S16").c_str(),
              (root_ + "/SWINGS/MPLR0001/PT000B1.S16").c_str());
  WriteFilm(20, 10, 5, 9, 1);
  ASSERT_EQ(AnmLoadSwing(1), 0);
  EXPECT_EQ(AnmIsExtraClipLoaded(), 1);
  ASSERT_EQ(AnmLoadSwing(0), 0);  // clips are named after a loaded catalogue swing
  ASSERT_EQ(AnmLoadSwing(1), 0);
  ASSERT_EQ(AnmLoadSwing(0), 0);
  std::filesystem::remove(root_ + "/SWINGS/MPLR0001/PT000B1.S16");
  EXPECT_NE(FatalText([] { AnmLoadSwing(1); }).find("PT000B1.S16"), std::string::npos);
}

TEST_F(AnimationTest, SwingNumbersAbove40UseTheLastRowOfRatios) {
  StartDisplay(16);
  WriteFilm(20, 10, 5, 9, 1);
  AnmLoadSwing(0);
  // Built straight from a read block, as for an extra clip of number 41.
  const std::string file = ReadFile("SWINGS/MPLR0001/PT000.S16");
  MEMHANDLE block = 0;
  void* p = nullptr;
  const u32 bytes = static_cast<u32>(file.size() - S16_HEADER_SIZE - S16_FRAME_ENTRY_SIZE);
  ASSERT_EQ(MemAllocateMemory(bytes, &block, &p, MID_SWING, 0), 0);
  std::memcpy(p, file.data() + S16_HEADER_SIZE, bytes);
  fake_span.scale = 60;
  ASSERT_EQ(AnmBuildAnimation(41, block, bytes), 0);
  u16 w, h;
  AnmGetFrameSize(&w, &h);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 6);
}
}  // namespace

// The demo golfer over a test photo, as the play screen composites it: at 60, 100 and 150 %,
// right- and left-handed, and on a slope of 0.1 with the tilt on. Each tile shows the top of
// the backswing drawn after the address frame; drawing the last frame after it leaves the same
// screen as drawing it over the bare photo, so the photo comes back wherever the golfer moved
// away. The sheet goes to golfer_over_photo.png for review.
TEST_F(AnimationTest, TheDemoGolferOverAPhoto) {
  StartDisplay(16);
  const std::string set = std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/";
  for (const char* name : {"SWING.BIN", "DR000.S16", "IR000.S16", "PT000.S16"}) {
    std::ifstream in(set + name, std::ios::binary);
    ASSERT_TRUE(in) << set + name;
    std::stringstream bytes;
    bytes << in.rdbuf();
    WriteFile(std::string("SWINGS/MPLR0001/") + name, bytes.str());
  }
  SwgFreeSwingInfo();
  // The installation's set in place of the fixture's.
  ASSERT_EQ(SwgLoadSwingInfo(1), 0);
  // Sky above row 200, grass below, a darker ground line at the ball's row 400, the ball.
  std::vector<u16> photo(640 * 480);
  for (i32 y = 0; y < 480; ++y)
    for (i32 x = 0; x < 640; ++x)
      photo[y * 640 + x] =
          y < 200
              ? static_cast<u16>(((8 + y / 20) << 11) | ((24 + y / 10) << 5) | 31)
              : static_cast<u16>((2 << 11) |
                                 ((y >= 398 && y <= 401 ? 20 : 36 + (x / 8 + y / 8) % 4) << 5) | 4);
  for (i32 y = 397; y < 400; ++y)
    for (i32 x = 319; x < 322; ++x) photo[y * 640 + x] = 0xFFFF;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(640 * 480 * 2, &background_, &p, MID_SWING, 0), 0);
  std::memcpy(p, photo.data(), photo.size() * 2);
  AnmSetBackgroundImage(background_);
  u16* screen = PltSurfacePixels(DspGetBackSurface());

  struct Case {
    u16 scale, left;
    f64 slope;
  } cases[] = {{60, 0, 0}, {100, 0, 0}, {150, 0, 0}, {100, 1, 0}, {100, 0, 0.1}, {100, 1, 0.1}};
  const i32 tile_w = 320, tile_h = 240, columns = 3;
  std::vector<u8> sheet(size_t{3} * tile_w * columns * tile_h * 2, 0);
  OptSetOption(OPT_SLOPE_TILT, 1);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(c.scale) + "% left " + std::to_string(c.left) + " slope " +
                 std::to_string(c.slope));
    fake_span = {320, 400, c.scale};
    fake_left = c.left;
    fake_ball[0] = static_cast<i32>(100 + i);  // a new ball: built again
    fake_slope = c.slope;
    ASSERT_EQ(AnmLoadSwing(0), 0);
    const u16 frames = AnmGetSwingLength();
    ASSERT_GT(frames, 2);
    std::memcpy(screen, photo.data(), photo.size() * 2);
    ASSERT_EQ(AnmDrawFrame(0), 0);
    const std::vector<u16> address(screen, screen + photo.size());
    ASSERT_EQ(AnmDrawFrame(static_cast<u16>(frames * 42 / 100)), 0);  // about the top
    EXPECT_GT(std::inner_product(address.begin(), address.end(), screen, 0L, std::plus<long>(),
                                 std::not_equal_to<u16>()),
              8L * c.scale);  // the club and the arms are up
    // Golfer pixels are on the screen, and the ball row under the golfer is the photo's or the
    // golfer's, never the key colour.
    u32 changed = 0;
    for (size_t at = 0; at < photo.size(); ++at) {
      if (screen[at] != photo[at]) ++changed;
      ASSERT_NE(screen[at], DspColourKey) << at;
    }
    EXPECT_GT(changed, 500u);
    const i32 col = static_cast<i32>(i % columns), row = static_cast<i32>(i / columns);
    for (i32 y = 0; y < tile_h; ++y)
      for (i32 x = 0; x < tile_w; ++x) {
        // The tile shows the middle of the screen around the ball, at full size.
        const u16 px = screen[(y + 180) * 640 + (x + 160)];
        u8* out = &sheet[((size_t{static_cast<u32>(row * tile_h + y)} * tile_w * columns) +
                          static_cast<u32>(col * tile_w + x)) *
                         3];
        out[0] = static_cast<u8>((px >> 11) << 3);
        out[1] = static_cast<u8>(((px >> 5) & 63) << 2);
        out[2] = static_cast<u8>((px & 31) << 3);
      }
    const u16 last = static_cast<u16>(frames - 1);
    ASSERT_EQ(AnmDrawFrame(last), 0);
    const std::vector<u16> after(screen, screen + photo.size());
    std::memcpy(screen, photo.data(), photo.size() * 2);
    ASSERT_EQ(AnmDrawFrame(last), 0);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), screen)) << "the photo was not restored";
  }
  EXPECT_TRUE(PltWritePng("golfer_over_photo.png", tile_w * columns, tile_h * 2, sheet));
  MemFreeMemory(&background_);
}
