// The intro's dissolves and skip rules on windows of the toolkit: the walks' coverage, every
// copy clipped to both pictures (pictures and a clip of other sizes than the sequence's), the
// skip checked after each batch, the batches' growth on a slow machine, and the clip's last
// frame kept in the intro's picture.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/input.h"
#include "core/memory.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "screens/intro.h"

namespace {
const u32 kTitlePeriod = 262143, kScreenPeriod = 524287;

TEST(IntroWalkTest, TheTitleWalkCoversItsRectangleFromAnySeed) {
  for (u32 seed : {1u, 0xFFFFu, 0x1235u, 0x8001u}) {
    SCOPED_TRACE(seed);
    std::vector<u8> seen(512 * 256, 0);
    u32 s = seed, steps = 0;
    do {
      seen[((s >> 9) & 0xFF) * 512 + (s & 0x1FF)] = 1;
      s = IntStepTitleWalk(s);
      ++steps;
    } while (s != seed && steps <= kTitlePeriod);
    EXPECT_EQ(steps, kTitlePeriod);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 512 * 256);
  }
}

TEST(IntroWalkTest, TheScreenWalkReachesEveryPixelButTheFirstOnce) {
  std::vector<u8> seen(640 * 480, 0);
  u32 s = 1, steps = 0;
  do {
    if (s < seen.size()) ++seen[s];
    s = IntStepScreenWalk(s);
    ++steps;
  } while (s != 1 && steps <= kScreenPeriod);
  EXPECT_EQ(steps, kScreenPeriod);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 640 * 480 - 1);
}

// A picture's pixel: distinct for source and target.
u16 SourcePixel(u32 x, u32 y) { return static_cast<u16>(0x8000 | ((y * 131 + x) & 0x7FFF)); }
const u16 kTargetPixel = 0x0021;

class IntroDissolveTest : public toolkit_test::ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
  void SetUp() override {
    ToolkitTest::SetUp();
    IntResetModule();
  }
  // A window whose picture is w x h pixels of the source's pattern or the target's colour; its
  // record.
  BITMAP_INFO* Picture(u16 w, u16 h, bool source) {
    const u16 window = Make(WinAllocWindowID(), 0, 0, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP, 0);
    BITMAP_INFO record{};
    record.format = 6;
    record.width = w;
    record.height = h;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(u32{w} * h * 2, &record.pixels, &p, MID_BITMAP, 0), 0);
    for (u32 i = 0; i < u32{w} * h; ++i)
      static_cast<u16*>(p)[i] = source ? SourcePixel(i % w, i / w) : kTargetPixel;
    EXPECT_EQ(WinSetBitmapInfo(window, &record), 0);
    made_.push_back(last_ = window);
    return WinGetBitmapRecord(window);
  }
  static const u16* Pixels(const BITMAP_INFO* b) {
    void* p = nullptr;
    EXPECT_EQ(MemGetPointerFromID(b->pixels, &p), 0);
    return static_cast<const u16*>(p);
  }
  u16 Last() const { return last_; }  // the window of the last picture
  // The pictures' windows destroyed.
  void Forget() {
    for (u16 window : made_) WinDestroyWindow(&window);
    made_.clear();
  }
  // A skip waiting: Escape pressed, or the mouse's first button held.
  void HoldSkip(const std::string& event) {
    LoadScript("0 " + event + "\n");
    PltClockAdvance(1);
    PrtPumpMessages();
  }

 private:
  std::vector<u16> made_;
  u16 last_ = 0;
};

struct SIZES {
  const char* what;
  u16 source_w, source_h, target_w, target_h;
};
const SIZES kSizes[] = {
    {"the sequence's pictures", 640, 480, 640, 480},
    {"a small blank ground", 640, 480, 320, 240},
    {"a small title", 320, 240, 640, 480},
    {"a narrow, tall target", 700, 200, 100, 480},
};

// Every pixel both pictures have is the source's afterwards; the target's others are its own.
TEST_F(IntroDissolveTest, BothDissolvesCopyEveryPixelClippedToBothPictures) {
  for (const SIZES& c : kSizes)
    for (int screen = 0; screen < 2; ++screen) {
      SCOPED_TRACE(std::string(c.what) + (screen ? ", the screen walk" : ", the title walk"));
      const BITMAP_INFO* source = Picture(c.source_w, c.source_h, true);
      const BITMAP_INFO* target = Picture(c.target_w, c.target_h, false);
      EXPECT_EQ(screen ? IntDissolveScreen(source, target) : IntDissolveTitle(source, target), 0);
      const u16* t = Pixels(target);
      u32 wrong = 0;
      for (u32 y = 0; y < c.target_h; ++y)
        for (u32 x = 0; x < c.target_w; ++x) {
          const bool both = x < c.source_w && y < c.source_h;
          wrong += t[y * c.target_w + x] != (both ? SourcePixel(x, y) : kTargetPixel);
        }
      EXPECT_EQ(wrong, 0u);
      Forget();
    }
}

// A skip is seen after the first batch: the title walk has written only inside its rectangle,
// the screen walk one batch of pixels and not pixel 0; a key other than Escape is dropped.
TEST_F(IntroDissolveTest, ASkipStopsADissolveAfterItsFirstBatch) {
  const struct {
    const char* event;
    bool screen;
    u16 result;
  } cases[] = {
      {"key escape down", false, INT_SKIPPED}, {"button 1 down", false, INT_SKIPPED},
      {"key escape down", true, INT_SKIPPED},  {"button 1 down", true, INT_SKIPPED},
      {"key a down", false, 0},                {"key a down", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + (c.screen ? ", the screen walk" : ", the title walk"));
    const BITMAP_INFO* source = Picture(640, 480, true);
    const BITMAP_INFO* target = Picture(640, 480, false);
    HoldSkip(c.event);
    EXPECT_EQ(c.screen ? IntDissolveScreen(source, target) : IntDissolveTitle(source, target),
              c.result);
    EXPECT_EQ(InpKeyPressed(), 0) << "the key is read";
    const u16* t = Pixels(target);
    u32 written = 0, outside = 0;
    for (u32 y = 0; y < 480; ++y)
      for (u32 x = 0; x < 640; ++x) {
        if (t[y * 640 + x] == kTargetPixel) continue;
        ++written;
        outside += x < INT_TITLE_X || x >= INT_TITLE_X + INT_TITLE_W || y < INT_TITLE_Y ||
                   y >= INT_TITLE_Y + INT_TITLE_H;
      }
    if (c.result == 0) {
      EXPECT_EQ(written, 640u * 480u);
    } else if (c.screen) {
      // The first batch's states that are pixels of the screen.
      u32 pixels = 0;
      for (u32 s = 1, n = 0; n < 16384; ++n, s = IntStepScreenWalk(s)) pixels += s < 640 * 480;
      EXPECT_EQ(written, pixels);
      EXPECT_EQ(t[0], kTargetPixel);
    } else {
      EXPECT_GT(written, 8000u);
      EXPECT_LE(written, 8192u);
      EXPECT_EQ(outside, 0u);
    }
    LoadScript("0 key escape up\n0 button 1 up\n0 key a up\n");
    PltClockAdvance(1);
    PrtPumpMessages();
    while (InpKeyPressed()) InpReadKey();
    Forget();
  }
}

// On a fast machine the batches keep their size; when each takes longer than 1/12 s each next
// one is a fifth larger.
TEST_F(IntroDissolveTest, ABatchGrowsByAFifthWhenItTookLongerThanATwelfthOfASecond) {
  const BITMAP_INFO* source = Picture(640, 480, true);
  const BITMAP_INFO* target = Picture(640, 480, false);
  PltClockSetVirtual(0, 0);
  ASSERT_EQ(IntDissolveTitle(source, target), 0);
  EXPECT_EQ(IntGetDissolveBatch(), 8192u);
  ASSERT_EQ(IntDissolveScreen(source, target), 0);
  EXPECT_EQ(IntGetDissolveBatch(), 16384u);
  // 90 ms a read: every batch is slow.
  PltClockSetVirtual(0, 90);
  for (const auto& [screen, first, period] :
       {std::tuple<bool, u32, u32>{false, 8192, kTitlePeriod}, {true, 16384, kScreenPeriod}}) {
    ASSERT_EQ(screen ? IntDissolveScreen(source, target) : IntDissolveTitle(source, target), 0);
    // The batches a walk of that period takes, each a fifth larger than the last.
    u32 batch = first, walked = 0;
    while (walked < period) {
      walked += batch;
      batch = static_cast<u32>(batch * 1.2);
    }
    EXPECT_EQ(IntGetDissolveBatch(), batch) << (screen ? "screen" : "title");
  }
}

// The clip's last frame is copied at (205, 0), clipped to the screen's picture: a clip wider
// than the room right of it, or a small screen picture, writes nothing outside its block.
TEST_F(IntroDissolveTest, TheClipsLastFrameIsKeptAtTheVideoWindowsPlace) {
  const SIZES cases[] = {
      {"the sting clip", 240, 170, 640, 480},
      {"a clip too wide", 441, 170, 640, 480},
      {"a small screen", 240, 170, 320, 240},
      {"a screen narrower than the place", 240, 170, 200, 480},
  };
  for (const SIZES& c : cases) {
    SCOPED_TRACE(c.what);
    Picture(c.source_w, c.source_h, true);
    const u16 video = Last();
    const BITMAP_INFO* screen = Picture(c.target_w, c.target_h, false);
    IntKeepLastFrame(video, Last());
    const u16* t = Pixels(screen);
    u32 wrong = 0;
    for (u32 y = 0; y < c.target_h; ++y)
      for (u32 x = 0; x < c.target_w; ++x) {
        const bool inside = x >= 205 && x - 205 < c.source_w && y < c.source_h;
        wrong += t[y * c.target_w + x] != (inside ? SourcePixel(x - 205, y) : kTargetPixel);
      }
    EXPECT_EQ(wrong, 0u);
    Forget();
  }
}
}  // namespace
