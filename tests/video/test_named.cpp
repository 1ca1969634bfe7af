// Named clips: reading in pieces of 100000 bytes, one clip at a time, the frame timing, and
// the frames drawn into a window: copied, or with key pixels showing the background picture
// the lesson and intro queries choose, clipped to the frame and to both pictures; shown from
// the keyframe before.
#include <algorithm>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "tools/kit/video/clip.h"
#include "video/clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

class NamedClipTest : public ClipTest {};

TEST_F(NamedClipTest, FrameDataAreReadInPiecesOfOneHundredThousandBytes) {
  const DEMO_CLIP clip = Encode(Frames(8, 6, 2, Gradient), {true, 1, false, false});
  const size_t header = LayoutOf(clip).frames;
  const struct {
    u32 data;
    u32 calls;
  } cases[] = {{99999, 1}, {100000, 1}, {100001, 2}, {200000, 2}, {200001, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    // The frame data run to the end of the file, past the last frame.
    WriteFile("PIECES.QVF", clip.bytes + std::string(header + c.data - clip.bytes.size(), '\0'));
    ASSERT_EQ(VidOpenClip("PIECES.QVF"), 0);
    EXPECT_EQ(Held(), "4/1/1");
    u32 calls = 1;
    while (VidReadClipChunk() == 0) {
      ++calls;
      EXPECT_EQ(VidIsOpen(), 0);
      EXPECT_EQ(VidGetFrameCount(), 0);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(Held(), "4/1/0");
    EXPECT_EQ(VidGetFrameCount(), 2);
    EXPECT_EQ(Decoded(1), clip.frames[1]);
    // Nothing more to read.
    EXPECT_EQ(VidReadClipChunk(), 1);
  }
}

TEST_F(NamedClipTest, OneClipAtATime) {
  WriteClip("FIRST.QVF", Frames(8, 6, 2, Gradient), {true, 1, false, false});
  const DEMO_CLIP second =
      WriteClip("SECOND.QVF", Frames(5, 3, 3, Noise), {false, 1, false, false});
  ASSERT_EQ(VidLoadClip("FIRST.QVF"), 0);
  VidLockBuffer();
  EXPECT_EQ(MemIsMemoryLocked(VidGetClip()->data), 1);
  VidTouchData();
  ASSERT_EQ(VidLoadClip("SECOND.QVF"), 0);
  EXPECT_EQ(Held(), "4/1/0");
  EXPECT_EQ(VidGetFrameCount(), 3);
  EXPECT_EQ(Decoded(2), second.frames[2]);
  // A clip still being read is closed too, with its file.
  ASSERT_EQ(VidOpenClip("FIRST.QVF"), 0);
  EXPECT_EQ(Held(), "4/1/1");
  EXPECT_EQ(VidOpenClip("MISSING.QVF"), EC_OPEN_FAILED);
  EXPECT_EQ(Held(), "0/0/0");
  EXPECT_EQ(VidReadClipChunk(), 1);
  EXPECT_EQ(VidIsOpen(), 0);

  ASSERT_EQ(VidLoadClip("FIRST.QVF"), 0);
  VidLockBuffer();
  VidSetKeyBackground(0);
  VidCloseClip();
  EXPECT_EQ(Held(), "0/0/0");
  EXPECT_EQ(VidIsOpen(), 0);
}

TEST_F(NamedClipTest, TheFrameTiming) {
  EXPECT_EQ(VidGetFrameTicks(), 59652u);
  const struct {
    f32 fps;
    u32 ticks;
  } cases[] = {
      {12.5f, 95443}, {20.0f, 59652}, {0.0f, 59652}, {-3.0f, 59652}, {1e-30f, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    VidSetFrameRate(20.0f);
    VidSetFrameRate(c.fps);
    EXPECT_EQ(VidGetFrameTicks(), c.ticks) << c.fps;
  }
  EXPECT_EQ(VidIsPlaying(), 1);
  VidSetFinished(1);
  EXPECT_EQ(VidIsPlaying(), 0);
  VidSetFinished(0);
  EXPECT_EQ(VidIsPlaying(), 1);
}

// Drawing into windows: a clip of 4 x 3 frames whose pixel (1, 1) is transparent, a video
// window at (30, 40), and background windows whose pixel at screen (x, y) is base + 100 y + x.
class ClipWindowTest : public toolkit_test::ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
  void SetUp() override {
    ToolkitTest::SetUp();
    clip_ = Encode(Frames(4, 3, 2, Gradient, [](u32 x, u32 y, u32) { return x == 1 && y == 1; }),
                   {true, 1, false, false});
    WriteFile("CLIP.QVF", clip_.bytes);
    ASSERT_EQ(VidLoadClip("CLIP.QVF"), 0);
  }
  // A window with a picture of w x h pixels at (x, y) on the screen: pixel(x, y) each.
  u16 Picture(u16 wid, i16 x, i16 y, u16 w, u16 h, u16 base, u32 block_pixels = 0) {
    const u16 window = Make(wid, x, y, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 0);
    BITMAP_INFO record{};
    record.format = 6;
    record.width = w;
    record.height = h;
    void* p = nullptr;
    const u32 pixels = block_pixels ? block_pixels : u32{w} * h;
    EXPECT_EQ(MemAllocateMemory(pixels * 2, &record.pixels, &p, MID_BITMAP, 0), 0);
    for (u32 i = 0; i < pixels; ++i)
      static_cast<u16*>(p)[i] = static_cast<u16>(base + 100 * (y + i / w) + x + i % w);
    EXPECT_EQ(WinSetBitmapInfo(window, &record), 0);
    return window;
  }
  std::vector<u16> Pixels(u16 window) {
    const BITMAP_INFO* b = WinGetBitmapRecord(window);
    void* p = nullptr;
    MemGetPointerFromID(b->pixels, &p);
    return std::vector<u16>(static_cast<u16*>(p),
                            static_cast<u16*>(p) + MemGetSizeofMemoryBlock(b->pixels) / 2);
  }
  std::vector<u16> Draw(u16 window, u16 frame) {
    MEMHANDLE target = 0;
    EXPECT_EQ(WinGetBitmapPixels(window, &target), 0);
    EXPECT_EQ(VidDecodeFrameToWindow(target, frame, window), 0);
    return Pixels(window);
  }
  DEMO_CLIP clip_{};
};

// The intro's clip state as the screens would answer it.
u16 intro_playing = 0, intro_window = 0;
const VID_SCREEN_HOOKS kIntroHooks = {LesGetVideoWindow, [] { return intro_playing; },
                                      [] { return intro_window; }};

TEST_F(ClipWindowTest, KeyPixelsShowTheBackgroundThatTheScreensChoose) {
  const u16 game = Picture(200, 0, 0, 100, 100, 1);
  const u16 intro = Picture(1903, 0, 0, 100, 100, 2);
  const u16 lesson = Picture(1221, 0, 0, 100, 100, 3);
  const struct {
    const char* what;
    u16 lesson_active, intro_playing, intro_window, lesson_window;
    u16 shown;  // at the key pixel
  } cases[] = {
      {"a lesson: the game screen", 1, 1, intro, lesson, static_cast<u16>(1 + 100 * 41 + 31)},
      {"the intro: its top window", 0, 1, intro, lesson, static_cast<u16>(2 + 100 * 41 + 31)},
      {"else the lesson video window", 0, 0, intro, lesson, static_cast<u16>(3 + 100 * 41 + 31)},
      {"no background window: as it was", 0, 0, intro, 0, 7 + 100 * 41 + 31},
  };
  (void)game;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PmdSetLesson(c.lesson_active);
    intro_playing = c.intro_playing;
    intro_window = c.intro_window;
    VidSetScreenHooks(&kIntroHooks);
    if (!c.lesson_window) {  // the lesson intro screen gone
      u16 gone = WinGetWinHandleFromWindowID(1221);
      if (gone) WinDestroyWindow(&gone);
    }
    const u16 video = Picture(1235, 30, 40, 4, 3, 7);
    std::vector<u16> want = clip_.frames[1];
    want[5] = c.shown;
    EXPECT_EQ(Draw(video, 1), want);
    EXPECT_EQ(VidGetCurrentFrame(), 1);
    u16 gone = video;
    WinDestroyWindow(&gone);
  }
  // With the switch off the key colour is copied.
  VidSetKeyBackground(0);
  std::vector<u16> want = clip_.frames[0];
  EXPECT_EQ(want[5], DspColourKey);
  EXPECT_EQ(Draw(Picture(1236, 30, 40, 4, 3, 7), 0), want);
}

TEST_F(ClipWindowTest, CopiesAreClippedToTheFrameAndThePictures) {
  u16 lesson = Picture(1221, 20, 30, 12, 12, 3);  // the lesson intro screen: covers the key pixel
  auto frame = [&](u32 x, u32 y) { return clip_.frames[1][y * 4 + x]; };
  const struct {
    const char* what;
    u16 w, h;
    u32 block;  // pixels of the target block (0: w x h)
  } cases[] = {
      {"a smaller picture", 2, 2, 0},
      {"a larger picture", 6, 5, 0},
      {"a wider picture", 7, 2, 0},
      {"a block shorter than the picture", 4, 3, 6},
  };
  for (u16 on : {1, 0})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (on ? ", key background" : ", copied"));
      VidSetKeyBackground(on);
      const u16 video = Picture(1235, 30, 40, c.w, c.h, 7, c.block);
      const std::vector<u16> before = Pixels(video);
      const std::vector<u16> after = Draw(video, 1);
      const u32 rows = std::min<u32>(3, static_cast<u32>(after.size()) / c.w);
      for (u32 i = 0; i < after.size(); ++i) {
        const u32 x = i % c.w, y = i / c.w;
        u16 want = before[i];
        if (x < 4 && y < rows) want = frame(x, y);
        if (on && x == 1 && y == 1 && y < rows) want = static_cast<u16>(3 + 100 * 41 + 31);
        EXPECT_EQ(after[i], want) << x << "," << y;
      }
      u16 gone = video;
      WinDestroyWindow(&gone);
    }
  // A background that ends before the key pixel leaves it as it was.
  VidSetKeyBackground(1);
  WinDestroyWindow(&lesson);
  Picture(1221, 20, 30, 11, 11, 3);
  const u16 video = Picture(1235, 30, 40, 4, 3, 7);
  std::vector<u16> want = clip_.frames[1];
  want[5] = 7 + 100 * 41 + 31;
  EXPECT_EQ(Draw(video, 1), want);
}

TEST_F(ClipWindowTest, AFrameIsShownFromTheKeyframeBeforeIt) {
  // 14 frames of 3 x 1, keyframes every sixth: pixel 0 transparent in frame 13, pixel 1 in
  // frames 12 and 13, the rest of each frame its own colour.
  auto paint = [](u32 x, u32, u32 f, u8 rgb[3]) {
    rgb[0] = static_cast<u8>(16 * f), rgb[1] = static_cast<u8>(40 + 60 * x), rgb[2] = 50;
  };
  const DEMO_CLIP clip =
      Encode(Frames(3, 1, 14, paint,
                    [](u32 x, u32, u32 f) { return (x == 0 && f == 13) || (x == 1 && f >= 12); }),
             {true, 6, false, false});
  WriteFile("STEPS.QVF", clip.bytes);
  ASSERT_EQ(VidLoadClip("STEPS.QVF"), 0);
  const u16 video = Picture(1235, 30, 40, 3, 1, 7);
  MEMHANDLE target = 0;
  ASSERT_EQ(WinGetBitmapPixels(video, &target), 0);
  ASSERT_EQ(VidShowFrame(target, 13, video), 0);
  EXPECT_EQ(VidGetCurrentFrame(), 13);
  // Frame 12 shows through frame 13; frame 11 was never drawn.
  EXPECT_EQ(Pixels(video),
            (std::vector<u16>{clip.frames[12][0], 7 + 4000 + 31, clip.frames[13][2]}));
}
}  // namespace
