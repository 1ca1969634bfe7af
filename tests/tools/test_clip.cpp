// The clip writer: clips of every shape and kind decode in the program to exactly the frames the
// writer says it wrote, in both pixel layouts; its palette keeps the colour key to one entry;
// hole clips mark unchanged pixels between keyframes; what the program refuses it refuses too.
// The installation's sting: read in pieces, every frame decoded, and one frame drawn on a
// screen.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "platform/surface.h"
#include "tools/kit/pictures/pictures.h"
#include "tools/kit/video/clip.h"
#include "video/clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

class ClipWriterTest : public ClipLayoutTest {};
INSTANTIATE_TEST_SUITE_P(Layouts, ClipWriterTest, ::testing::Values(16u, 15u));

TEST_P(ClipWriterTest, ClipsDecodeToTheWrittenFrames) {
  const struct {
    const char* what;
    u16 width, height;
    u32 frames;
    PAINT paint;
  } clips[] = {
      {"gradient", 48, 32, 3, Gradient},    {"noise", 37, 23, 2, Noise},
      {"one colour", 16, 16, 2, OneColour}, {"1 x 1", 1, 1, 3, Noise},
      {"640 x 1", 640, 1, 2, Gradient},     {"odd width", 33, 7, 2, Gradient},
      {"256 colours", 16, 16, 2, Distinct},
  };
  for (const auto& c : clips)
    for (bool steps : {true, false})
      for (bool dither : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (steps ? ", index steps" : ", indices") +
                     (dither ? ", dithered" : ""));
        const DEMO_CLIP written = WriteClip(
            "CLIP.QVF", Frames(c.width, c.height, c.frames, c.paint), {steps, 2, false, dither});
        EXPECT_LE(written.palette.size(), 255u);
        ASSERT_EQ(VidLoadClip("CLIP.QVF"), 0);
        ASSERT_EQ(VidGetFrameCount(), c.frames);
        for (u16 f = 0; f < c.frames; ++f)
          EXPECT_EQ(Decoded(f), InLayout(written.frames[f], GetParam()));
        VidClose();
      }
}

TEST_P(ClipWriterTest, TheWrittenFramesKeepTheColoursTheyCan) {
  // One colour is kept exactly; 256 colours become 255 entries.
  DEMO_CLIP one = WriteClip("ONE.QVF", Frames(4, 4, 1, OneColour), {true, 1, false, false});
  EXPECT_EQ(one.palette,
            std::vector<u16>{static_cast<u16>((30 >> 3) << 11 | (160 >> 2) << 5 | 90 >> 3)});
  EXPECT_EQ(one.frames[0], std::vector<u16>(16, one.palette[0]));
  DEMO_CLIP many = WriteClip("MANY.QVF", Frames(16, 16, 1, Distinct), {true, 1, false, false});
  EXPECT_EQ(many.palette.size(), 255u);
  // Every colour of the gradient lands on an entry near it.
  const std::vector<DEMO_PICTURE> gradient = Frames(48, 32, 1, Gradient);
  DEMO_CLIP clip = WriteClip("GRADIENT.QVF", gradient, {false, 1, false, false});
  for (size_t i = 0; i < clip.frames[0].size(); ++i) {
    const u16 c = clip.frames[0][i];
    const u8* in = &gradient[0].rgba[i * 4];
    EXPECT_NEAR((c >> 11) << 3, in[0], 24);
    EXPECT_NEAR(((c >> 5) & 0x3F) << 2, in[1], 24);
    EXPECT_NEAR((c & 0x1F) << 3, in[2], 24);
  }
}

TEST_P(ClipWriterTest, OnlyTheKeyEntryIsTheColourKey) {
  // Noise with near-magenta pixels, and a transparent corner in the second clip.
  auto magenta = [](u32 x, u32 y, u32 f, u8 rgb[3]) {
    Noise(x, y, f, rgb);
    if ((x + y) % 3 == 0)
      rgb[0] = static_cast<u8>(250 + x % 6), rgb[1] = static_cast<u8>(y % 8), rgb[2] = 255;
  };
  auto corner = [](u32 x, u32 y, u32) { return x < 2 && y < 2; };
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "with a transparent corner" : "opaque");
    const DEMO_CLIP clip =
        WriteClip("KEY.QVF", Frames(40, 30, 2, magenta, transparent ? +corner : nullptr),
                  {true, 1, false, false});
    const size_t keys = std::count(clip.palette.begin(), clip.palette.end(), DEMO_CLIP_KEY);
    EXPECT_EQ(keys, transparent ? 1u : 0u);
    for (size_t i = 0; i + keys < clip.palette.size(); ++i) {
      EXPECT_NE(clip.palette[i], DEMO_CLIP_KEY);
      EXPECT_NE(VidColourTo555(clip.palette[i]), 0x7C1F) << i;
    }
    ASSERT_EQ(VidLoadClip("KEY.QVF"), 0);
    const std::vector<u16> frame = Decoded(0);
    const size_t shown = std::count(frame.begin(), frame.end(), DspColourKey);
    EXPECT_EQ(shown, transparent ? 4u : 0u);
    VidClose();
  }
}

TEST_P(ClipWriterTest, HoleClipsHoldTheKeyWhereAPixelIsUnchangedBetweenKeyframes) {
  // Only column 0 changes from frame to frame.
  auto moving = [](u32 x, u32 y, u32 f, u8 rgb[3]) {
    rgb[0] = static_cast<u8>(x == 0 ? 40 * f : 8 * x), rgb[1] = static_cast<u8>(16 * y),
    rgb[2] = 70;
  };
  const std::vector<DEMO_PICTURE> frames = Frames(6, 3, 5, moving);
  const DEMO_CLIP whole = WriteClip("WHOLE.QVF", frames, {true, 2, false, false});
  const DEMO_CLIP keyed = WriteClip("HOLE.QVF", frames, {true, 2, true, false});
  ASSERT_EQ(VidLoadClip("HOLE.QVF"), 0);
  for (u16 f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    for (u32 i = 0; i < 18; ++i) {
      const bool unchanged = f % 2 == 1 && i % 6 != 0;
      EXPECT_EQ(keyed.frames[f][i], unchanged ? u16{DEMO_CLIP_KEY} : whole.frames[f][i]);
    }
    EXPECT_EQ(Decoded(f), InLayout(keyed.frames[f], GetParam()));
  }
}

TEST(ClipWriter, RefusesWhatTheProgramWouldRefuse) {
  const std::vector<DEMO_PICTURE> mixed = {DemoMakePicture(4, 4, 1, 2, 3),
                                           DemoMakePicture(4, 5, 1, 2, 3)};
  const struct {
    const char* what;
    std::vector<DEMO_PICTURE> frames;
    u16 step;
  } cases[] = {
      {"no frames", {}, 1},
      {"no width", {DemoMakePicture(0, 4, 1, 2, 3)}, 1},
      {"wider than the screen", {DemoMakePicture(641, 1, 1, 2, 3)}, 1},
      {"higher than the screen", {DemoMakePicture(1, 481, 1, 2, 3)}, 1},
      {"frames of two sizes", mixed, 1},
      {"a keyframe step of 0", {DemoMakePicture(4, 4, 1, 2, 3)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DEMO_CLIP clip{};
    std::string error;
    EXPECT_FALSE(DemoEncodeClip(c.frames, {true, c.step, false, false}, &clip, &error));
    EXPECT_NE(error, "");
  }
}

// The installation's sting, copied into drive C:.
class StingTest : public ClipTest {
 protected:
  void SetUp() override {
    ClipTest::SetUp();
    std::filesystem::copy_file(std::string(VERDANT_DEMO_DATA) + "/verdant/" + DEMO_STING_FILE,
                               root_ + "/" + DEMO_STING_FILE);
  }
};

// Read one piece after another as the intro reads it; every frame whole, and the still parts
// of the picture the same from frame to frame.
TEST_F(StingTest, IsReadInPiecesAndEveryFrameDecodes) {
  ASSERT_EQ(VidOpenClip(DEMO_STING_FILE), 0);
  u32 pieces = 1;
  while (VidReadClipChunk() == 0) ++pieces;
  EXPECT_EQ(pieces, (VidGetClip()->data_size + VID_CHUNK_SIZE - 1) / VID_CHUNK_SIZE);
  EXPECT_GT(pieces, 1u);
  ASSERT_EQ(VidGetFrameCount(), DEMO_STING_FRAMES);
  u16 w = 0, h = 0;
  VidGetFramePixels(&w, &h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 170);
  std::vector<u16> previous;
  for (u16 f = 0; f < DEMO_STING_FRAMES; ++f) {
    SCOPED_TRACE(f);
    const std::vector<u16> frame = Decoded(f);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), DspColourKey), 0);
    if (f) {
      size_t changed = 0;
      for (size_t i = 0; i < frame.size(); ++i) changed += frame[i] != previous[i];
      EXPECT_LT(changed, frame.size() / 16);
    }
    previous = frame;
  }
}

// Greys in squares of 32 pixels, lighter toward the bottom.
u16 Checkerboard(u32 x, u32 y) {
  const u32 level = 6 + (x / 32 + y / 32) % 2 * 6 + y / 40;
  return static_cast<u16>(level << 11 | level << 6 | level);
}

// The intro playing its clip over its top window.
u16 intro_window = 0;
const VID_SCREEN_HOOKS kIntroPlaying = {nullptr, [] { return u16{1}; },
                                        [] { return intro_window; }};

class StingScreenTest : public toolkit_test::ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
};

// Frame 30 in the intro's video window at (205, 0) over a test picture: the frame exactly in
// the window, the picture around it; left as "sting_frame30.png" for review.
TEST_F(StingScreenTest, FrameThirtyOnTheIntroScreen) {
  std::filesystem::copy_file(std::string(VERDANT_DEMO_DATA) + "/verdant/" + DEMO_STING_FILE,
                             root_ + "/" + DEMO_STING_FILE);
  auto picture = [](u16 window, u16 w, u16 h, u16 (*pixel)(u32 x, u32 y)) {
    BITMAP_INFO record{};
    record.format = 6;
    record.width = w;
    record.height = h;
    void* p = nullptr;
    ASSERT_EQ(MemAllocateMemory(u32{w} * h * 2, &record.pixels, &p, MID_BITMAP, 0), 0);
    for (u32 i = 0; i < u32{w} * h; ++i) static_cast<u16*>(p)[i] = pixel(i % w, i / w);
    ASSERT_EQ(WinSetBitmapInfo(window, &record), 0);
  };
  const u16 intro = Make(1903, 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 2);
  picture(intro, 640, 480, Checkerboard);
  const u16 video = Make(1905, 205, 0, 0, 0, intro, WSTYLE_ENABLED, CLS_BITMAP, 0);
  picture(video, DEMO_STING_WIDTH, DEMO_STING_HEIGHT, [](u32, u32) { return u16{0}; });

  ASSERT_EQ(VidLoadClip(DEMO_STING_FILE), 0);
  intro_window = intro;
  VidSetScreenHooks(&kIntroPlaying);
  VidSetKeyBackground(0);
  MEMHANDLE pixels = 0;
  ASSERT_EQ(WinGetBitmapPixels(video, &pixels), 0);
  ASSERT_EQ(VidShowFrame(pixels, 30, video), 0);
  EXPECT_EQ(VidGetCurrentFrame(), 30);
  u16 w = 0, h = 0;
  const u16* frame = VidGetFramePixels(&w, &h);
  WinRedrawAll();
  ASSERT_TRUE(PltDumpFrame("sting_frame30.png"));
  const u16* screen = PltPresentedFrame();
  for (u32 y = 0; y < 480; ++y)
    for (u32 x = 0; x < 640; ++x) {
      const bool inside = x >= 205 && x < 445 && y < 170;
      const u16 want = inside ? frame[y * w + x - 205] : Checkerboard(x, y);
      ASSERT_EQ(screen[y * 640 + x], want) << x << "," << y;
    }
  VidCloseClip();
}
}  // namespace
