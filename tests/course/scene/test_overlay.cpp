// The shot view's overlays: the frame's sprites and the ball in depth order, the refusals of
// the frame list and the generations, the masks that the golfer and the panels make, the
// restore after the frame, and the byte-mask operations.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/scene/ballview.h"
#include "course/scene/flag.h"
#include "course/scene/overlay.h"
#include "course/scene/overlay_seam.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "gfx/draw.h"
#include "gfx/screen_fixture.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/golfer_fixture.h"
#include "swing/rle.h"
#include "swing/shot.h"
#include "swing/wind.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;  // a metre

struct TEST_SPRITE {
  OVERLAY_SPRITE sprite;
  int id;
  u16 colour;
  u16 result;  // what the callback returns
};

std::vector<std::string> calls;
std::vector<TEST_SPRITE*> frame_sprites;  // added by the client each frame
std::vector<u16> added;                   // OvlAddToFrame's answers
std::vector<u16> at_pace;                 // the back buffer when the frame was presented
void (*pace_extra)() = nullptr;

u16 DrawSprite(OVERLAY_SPRITE* s) {
  const TEST_SPRITE* t = static_cast<const TEST_SPRITE*>(s->user);
  calls.push_back("sprite " + std::to_string(t->id));
  void* p = nullptr;
  MemGetPointerFromID(s->image, &p);
  std::fill_n(static_cast<u16*>(p), (s->x1 - s->x0) * (s->y1 - s->y0), t->colour);
  return t->result;
}
void AddSprites() {
  for (TEST_SPRITE* t : frame_sprites) added.push_back(OvlAddToFrame(&t->sprite));
}
void RenderBall(const i32[3], const i32[3], u16 view, OVL_BALL_DRAWING*, u16 limit) {
  calls.push_back("ball view " + std::to_string(view) + " " + std::to_string(limit));
}
void RestoreBall(OVL_BALL_DRAWING*) { calls.push_back("restore ball"); }
void Pace(u16 restart) {
  calls.push_back("pace " + std::to_string(restart));
  at_pace.assign(640 * 480, 0);
  ScrGrabRect(at_pace.data(), 0, 0, 640, 480);
  if (pace_extra) pace_extra();
}

class OverlayTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    calls.clear();
    frame_sprites.clear();
    added.clear();
    at_pace.clear();
    pace_extra = nullptr;
    CamSetViewport(640, 480, 0, 0, 0);
    const CAMERA_VIEW level{0, 0, 0, 0, 16384, 0, 16384, 640, 640};
    CamSetView(&level, 0);
    static const OVL_CLIENT client = {nullptr, nullptr, AddSprites};
    OvlSetClient(&client);
    for (i32 i = 0; i < 640 * 480; ++i) Back()[i] = static_cast<u16>(0x0100 + i % 3001);
  }
  void Recording() {
    static const OVL_HOOKS hooks = {Pace, nullptr};
    OvlSetHooks(&hooks);
    static const OVL_BALL_SEAM ball = {RenderBall, RestoreBall};
    OvlSetBallSeam(&ball);
  }
  // A sprite of the test at a depth in metres and a rectangle, allocated for the shot.
  TEST_SPRITE* Sprite(int id, i32 metres, i16 x, i16 y, i16 w = 8, i16 h = 6, u16 result = 1) {
    TEST_SPRITE* t = &sprites_[id];
    t->id = id;
    t->colour = static_cast<u16>(0x8000 + 0x0101 * id);  // never a background pixel
    t->result = result;
    t->sprite.depth = metres * M;
    t->sprite.draw = DrawSprite;
    t->sprite.user = t;
    t->sprite.x0 = x;
    t->sprite.y0 = y;
    t->sprite.x1 = static_cast<i16>(x + w);
    t->sprite.y1 = static_cast<i16>(y + h);
    EXPECT_EQ(OvlAllocSprite(&t->sprite, 0, 0), 1);
    frame_sprites.push_back(t);
    return t;
  }
  void BallAt(i32 z_metres) {
    const i32 ball[3] = {0, 0, z_metres * M};
    PhySetBallStart(ball);
  }
  std::vector<u16> Screen() {
    std::vector<u16> s(640 * 480);
    ScrGrabRect(s.data(), 0, 0, 640, 480);
    return s;
  }
  void TearDown() override {
    for (TEST_SPRITE& t : sprites_) OvlFreeSprite(&t.sprite);
    LayoutTest::TearDown();
  }
  TEST_SPRITE sprites_[32] = {};
};

// The ball view takes its place among the sprites by depth; the frame ends with the pacing and
// the ball's restore.
TEST_P(OverlayTest, TheBallViewIsDrawnInItsPlaceAmongTheSprites) {
  const struct {
    const char* name;
    i32 ball;                 // z of the ball in metres (positive: behind the camera)
    std::vector<i32> depths;  // of sprites 1, 2, ... in metres
    std::vector<std::string> order;
  } cases[] = {
      {"no sprites", -15, {}, {"ball view 0 32767"}},
      {"ball behind the camera", 5, {-10, -30}, {"sprite 2", "sprite 1", "ball view 0 32767"}},
      {"two sprites at one depth", -40, {-20, -20}, {"ball view 0 32767", "sprite 1", "sprite 2"}},
      {"ball between three depths",
       -25,
       {-10, -30, -20},
       {"sprite 2", "ball view 0 32767", "sprite 3", "sprite 1"}},
      {"ball nearest", -5, {-10, -30}, {"sprite 2", "sprite 1", "ball view 0 32767"}},
  };
  Recording();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    frame_sprites.clear();
    for (size_t i = 0; i < c.depths.size(); ++i)
      Sprite(static_cast<int>(i + 1), c.depths[i], static_cast<i16>(40 * i + 10), 20);
    BallAt(c.ball);
    OvlComposeFrame(1, 0);
    std::vector<std::string> expected = c.order;
    expected.push_back("pace 1");
    expected.push_back("restore ball");
    EXPECT_EQ(calls, expected);
    for (size_t i = 0; i < c.depths.size(); ++i) OvlFreeSprite(&sprites_[i + 1].sprite);
  }
}

// At most 24 sprites a frame: the 24th is taken, the 25th refused and not drawn.
TEST_P(OverlayTest, TheTwentyFifthSpriteOfAFrameIsRefused) {
  Recording();
  BallAt(-50);
  for (int i = 1; i <= 25; ++i) Sprite(i, -10, static_cast<i16>(10 * i), 50, 4, 4);
  OvlComposeFrame(0, 0);
  std::vector<u16> expected(24, 1);
  expected.push_back(0);
  EXPECT_EQ(added, expected);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sprite 25"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sprite 24"), 1);
}

// A sprite allocated in one shot and not again is refused in every frame of the next; a
// sprite without callback or a freed one never joins.
TEST_P(OverlayTest, ASpriteOfAFinishedShotIsRefusedUntilAllocatedAgain) {
  Recording();
  BallAt(-50);
  OvlBeginShot();
  TEST_SPRITE* t = Sprite(1, -10, 100, 100);
  OvlComposeFrame(1, 0);
  EXPECT_EQ(added, std::vector<u16>{1});
  OvlEndShot();
  OvlBeginShot();
  added.clear();
  for (int frame = 0; frame < 3; ++frame) OvlComposeFrame(0, static_cast<u32>(frame));
  EXPECT_EQ(added, std::vector<u16>(3, 0));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sprite 1"), 1);
  // Allocated again it joins; freed or without a callback it does not.
  OvlFreeSprite(&t->sprite);
  EXPECT_EQ(OvlAddToFrame(&t->sprite), 0);
  ASSERT_EQ(OvlAllocSprite(&t->sprite, 0, 0), 1);
  EXPECT_EQ(OvlAddToFrame(&t->sprite), 1);
  t->sprite.draw = nullptr;
  EXPECT_EQ(OvlAddToFrame(&t->sprite), 0);
}

// A callback that answers 0: nothing drawn, but the background under the sprite is saved before
// the frame and put back after it (over what the presentation left there).
TEST_P(OverlayTest, ASpriteThatDrawsNothingStillHasItsBackgroundRestored) {
  Recording();
  BallAt(-50);
  TEST_SPRITE* t = Sprite(1, -10, 100, 100, 10, 8, 0);
  const std::vector<u16> before = Screen();
  pace_extra = [] { ScrFillRect(0, 7, 95, 95, 30, 30); };  // the next frame's scribble
  OvlComposeFrame(0, 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sprite 1"), 1);
  EXPECT_TRUE(at_pace == before);  // not drawn
  const std::vector<u16> saved = LayoutTest::Block(t->sprite.saved, 80);
  for (i32 i = 0; i < 80; ++i)
    ASSERT_EQ(saved[i], before[(100 + i / 10) * 640 + 100 + i % 10]) << i;
  const std::vector<u16> after = Screen();
  for (i32 y = 100; y < 108; ++y)
    for (i32 x = 100; x < 110; ++x) ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]);
}

// Sprites and the ball drawn, presented, then taken away: the back buffer comes back byte for
// byte. The ball, at the screen's centre between two sprites, is painted over the farther one
// and under the nearer one, which covers its left half.
TEST_P(OverlayTest, AfterTheRestoreTheBackBufferIsAsBeforeTheFrame) {
  static const OVL_HOOKS pace_only = {Pace, nullptr};
  OvlSetHooks(&pace_only);
  WriteToolkitData();
  ASSERT_EQ(BspLoadBallSprite(), 0);
  GamAllocateBallBlocks(0, MemAllocateMemory);
  CamSetViewport(1280, 960, 0, 0, 1);
  const CAMERA_VIEW halves{0, 0, 0, 0, 16384, 0, 16384, 1280, 1280};
  CamSetView(&halves, 1);
  BallAt(-25);  // 4 pixels high at (319, 237), resting in play
  const u16 in_play = LIE_IN_PLAY;
  PhySetRestLie(&in_play);
  Sprite(1, -10, 316, 236, 6, 10);
  Sprite(2, -30, 300, 230, 30, 20);
  Sprite(3, -20, 600, 470, 60, 30);  // partly off the screen
  const std::vector<u16> before = Screen();
  OvlComposeFrame(0, 0);
  ASSERT_EQ(at_pace.size(), before.size());
  EXPECT_EQ(at_pace[236 * 640 + 316], sprites_[1].colour);  // the nearest on top
  EXPECT_EQ(at_pace[240 * 640 + 321], sprites_[1].colour);
  EXPECT_EQ(at_pace[245 * 640 + 301], sprites_[2].colour);
  EXPECT_EQ(at_pace[475 * 640 + 630], sprites_[3].colour);
  u32 ball = 0;  // pixels of the ball's right half over the farther sprite
  for (i32 y = 237; y < 241; ++y)
    for (i32 x = 322; x < 325; ++x) ball += at_pace[y * 640 + x] != sprites_[2].colour;
  EXPECT_GT(ball, 0u);
  EXPECT_TRUE(Screen() == before);
  GamFreeBallBlocks(MemFreeMemory);
}

// The wind indicator and the lesson panel hide a sprite wherever they lie; the flag hides only
// what lies behind the pin.
TEST_P(OverlayTest, PanelsAndANearerFlagHideTheSprite) {
  Recording();
  static const OVL_HOOKS hooks = {Pace, [](i16 r[4]) -> u16 {
                                    const i16 panel[4] = {0, 368, 640, 480};
                                    std::copy(panel, panel + 4, r);
                                    return 1;
                                  }};
  OvlSetHooks(&hooks);
  WriteToolkitData();
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(8);
  u16 wind = 0;
  ASSERT_EQ(WinCreateWindow(&wind, WID_WIND, CLS_DEFAULT, 0, 50, 50, 20, 10, WIN_ROOT, 0), 0);
  BallAt(-50);
  Sprite(1, -10, 40, 40, 20, 20);    // half under the wind window
  Sprite(2, -10, 200, 360, 10, 20);  // its lower part on the lesson panel
  OvlComposeFrame(0, 0);
  for (i32 y = 40; y < 60; ++y)
    for (i32 x = 40; x < 60; ++x) {
      const bool hidden = x >= 50 && y >= 50;
      ASSERT_EQ(at_pace[y * 640 + x] == sprites_[1].colour, !hidden) << x << "," << y;
    }
  for (i32 y = 360; y < 380; ++y)
    ASSERT_EQ(at_pace[y * 640 + 205] == sprites_[2].colour, y < 368) << y;
}

// A test golfer: a solid film, standing 10 m out at (320, 400).
class GolferOverlayTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    LoadSettings(TestGolferSettings());
    for (const auto& file : TestGolferFiles()) WriteFile(file.first, file.second);
    background_ = StandTestGolfer();
    AnmGetScreenPos(&gx_, &gy_);
    AnmGetFrameSize(&gw_, &gh_);
    ASSERT_GE(gw_, 20u);
    ASSERT_GE(gh_, 20u);
  }
  void TearDown() override {
    AnmFreeSwing();
    if (background_) MemFreeMemory(&background_);
    OverlayTest::TearDown();
  }
  MEMHANDLE background_ = 0;
  u16 gx_ = 0, gy_ = 0, gw_ = 0, gh_ = 0;
};

// A sprite wholly behind the golfer keeps only key-coloured pixels, so nothing of it shows; the
// same sprite in front of the golfer is drawn whole.
TEST_P(GolferOverlayTest, ASpriteBehindTheGolferLeavesOnlyKeyPixels) {
  Recording();
  BallAt(-50);
  const i16 x = static_cast<i16>(gx_ + 4), y = static_cast<i16>(gy_ + 4);
  for (i32 metres : {-20, -5}) {
    SCOPED_TRACE(metres);
    TEST_SPRITE* t = Sprite(1, metres, x, y, 10, 10);
    const std::vector<u16> before = Screen();
    OvlComposeFrame(0, 0);
    const std::vector<u16> image = LayoutTest::Block(t->sprite.image, 100);
    const bool behind = metres == -20;
    EXPECT_EQ(std::count(image.begin(), image.end(), DspColourKey), behind ? 100 : 0);
    for (i32 i = 0; i < 100; ++i) {
      const i32 at = (y + i / 10) * 640 + x + i % 10;
      ASSERT_EQ(at_pace[at], behind ? before[at] : t->colour) << i;
    }
    OvlFreeSprite(&t->sprite);
    frame_sprites.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OverlayTest, testing::Values(16u));
INSTANTIATE_TEST_SUITE_P(Layouts, GolferOverlayTest, testing::Values(16u));

// The runtime heap refusing every new block or growth while it lives (releases still free).
struct REFUSING_HEAP {
  REFUSING_HEAP() {
    static const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; },
                                      [](void*, size_t) -> void* { return nullptr; },
                                      [](void* block) { std::free(block); }};
    MemSetHeap(&refusing);
  }
  ~REFUSING_HEAP() { MemSetHeap(nullptr); }
};

class MaskTest : public StartupTest {
 protected:
  MASK_RECT Mask(i16 l, i16 t, i16 r, i16 b, u8 fill) {
    MASK_RECT m{0, l, t, r, b};
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>((r - l) * (b - t)), &m.mask, &p, MID_MAT16, 0), 0);
    std::memset(p, fill, static_cast<size_t>((r - l) * (b - t)));
    blocks_.push_back(m.mask);
    return m;
  }
  static std::vector<u8> Bytes(const MASK_RECT& m) {
    void* p = nullptr;
    MemGetPointerFromID(m.mask, &p);
    const u8* b = static_cast<const u8*>(p);
    return std::vector<u8>(b, b + (m.right - m.left) * (m.bottom - m.top));
  }
  void TearDown() override {
    for (MEMHANDLE& h : blocks_) MemFreeMemory(&h);
    StartupTest::TearDown();
  }
  std::vector<MEMHANDLE> blocks_;
};

// Each operation over the overlap of two masks of different row widths, and only there.
TEST_F(MaskTest, CombineActsOnTheOverlapWithEachMasksOwnRowWidth) {
  const struct {
    u16 operation;
    u8 destination, source;
    u16 result;
    u8 inside;  // the destination's bytes in the overlap afterwards
  } cases[] = {
      {MSK_AND, 200, 0, 1, 0}, {MSK_AND, 200, 9, 1, 200},  {MSK_OR, 7, 1, 1, 255},
      {MSK_OR, 7, 0, 1, 7},    {MSK_CLEAR, 90, 255, 1, 0}, {MSK_SET, 90, 0, 1, 255},
      {9, 90, 255, 1, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.operation << " " << int(c.destination) << " " << int(c.source));
    MASK_RECT d = Mask(10, 10, 16, 14, c.destination);  // 6 a row
    MASK_RECT s = Mask(13, 12, 20, 20, c.source);       // 7 a row
    EXPECT_EQ(MskCombine(&d, &s, c.operation), c.result);
    const std::vector<u8> out = Bytes(d);
    for (i32 y = 10; y < 14; ++y)
      for (i32 x = 10; x < 16; ++x) {
        const bool in = x >= 13 && y >= 12;
        ASSERT_EQ(out[(y - 10) * 6 + (x - 10)], in ? c.inside : c.destination) << x << "," << y;
      }
    EXPECT_EQ(Bytes(s), std::vector<u8>(56, c.source));
  }
  // Apart, or apart once clipped to the screen: 0 and nothing changed. Clear and set read no
  // source block.
  MASK_RECT d = Mask(630, 470, 640, 480, 5);
  MASK_RECT apart = Mask(0, 0, 4, 4, 255);
  EXPECT_EQ(MskCombine(&d, &apart, MSK_SET), 0);
  MASK_RECT off{0, 640, 470, 700, 480};
  EXPECT_EQ(MskCombine(&d, &off, MSK_CLEAR), 0);
  EXPECT_EQ(Bytes(d), std::vector<u8>(100, 5));
  MASK_RECT no_block{0, 635, 470, 700, 480};
  EXPECT_EQ(MskCombine(&d, &no_block, MSK_CLEAR), 1);
  const std::vector<u8> cleared = Bytes(d);
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0), 50);
}

TEST_F(MaskTest, FillInvertAndMerge) {
  MASK_RECT a = Mask(0, 0, 4, 3, 0), b = Mask(5, 5, 9, 8, 0);
  MskFill(&a, 0x0F);
  MskInvert(&a);
  EXPECT_EQ(Bytes(a), std::vector<u8>(12, 0xF0));
  MASK_RECT none{0, 0, 0, 4, 3};
  MskInvert(&none);  // nothing without a block
  MskFill(&none, 1);
  void* p = nullptr;
  MemGetPointerFromID(b.mask, &p);
  static_cast<u8*>(p)[5] = 3;
  MskFill(&a, 0);
  MskMerge(&a, &b);  // by index, whatever the rectangles
  std::vector<u8> expected(12, 0);
  expected[5] = 255;
  EXPECT_EQ(Bytes(a), expected);
}

// Allocation: refused over existing blocks, nothing for capacity 0, a failure leaves no block;
// freeing stamps the sprite five generations back.
TEST_F(MaskTest, SpriteAllocationAndFreeing) {
  OVERLAY_SPRITE s{};
  ASSERT_EQ(OvlAllocSprite(&s, 0, 1), 1);
  EXPECT_EQ(s.image | s.mask | s.saved | s.cached_mask, 0);
  EXPECT_EQ(s.wants_cached_mask, 0);
  EXPECT_EQ(OvlAllocCachedMask(&s), 0);  // capacity 0
  EXPECT_EQ(s.wants_cached_mask, 1);
  ASSERT_EQ(OvlAllocSprite(&s, 50, 1), 1);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.image), 100u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.mask), 50u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.saved), 100u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.cached_mask), 50u);
  EXPECT_EQ(OvlAllocSprite(&s, 10, 0), 0);  // blocks already there
  OvlEndShot();
  OvlEndShot();
  OvlFreeSprite(&s);
  EXPECT_EQ(s.image | s.mask | s.saved | s.cached_mask, 0);
  EXPECT_EQ(s.capacity, 0u);
  EXPECT_EQ(s.generation, OvlGetGeneration() - 5);
  {
    REFUSING_HEAP refusing;
    EXPECT_EQ(OvlAllocSprite(&s, 10, 0), 0);
  }
  EXPECT_EQ(s.image | s.mask | s.saved | s.cached_mask, 0);
  EXPECT_EQ(MemCountBlocks(MID_MAT15) + MemCountBlocks(MID_MAT16) + MemCountBlocks(MID_MAT17), 0);
}

// The first frame grows a capacity-0 sprite's blocks to its rectangle, with their memory ids; a
// failed growth frees them all and refuses the sprite.
TEST_F(MaskTest, AddingGrowsTheBlocksOrDropsTheSprite) {
  OVERLAY_SPRITE s{};
  s.draw = [](OVERLAY_SPRITE*) -> u16 { return 0; };
  ASSERT_EQ(OvlAllocSprite(&s, 0, 0), 1);
  s.wants_cached_mask = 1;
  s.x0 = 10, s.y0 = 10, s.x1 = 17, s.y1 = 13;
  EXPECT_EQ(OvlAddToFrame(&s), 1);
  EXPECT_EQ(s.capacity, 21u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.image), 42u);
  EXPECT_EQ(MemGetSizeofMemoryBlock(s.cached_mask), 21u);
  u8 id = 0;
  MemGetMemoryID(s.saved, &id);
  EXPECT_EQ(id, MID_MAT17);
  MemGetMemoryID(s.cached_mask, &id);
  EXPECT_EQ(id, MID_MAT18);
  s.x1 = 40;
  {
    REFUSING_HEAP refusing;
    EXPECT_EQ(OvlAddToFrame(&s), 0);
  }
  EXPECT_EQ(s.image | s.mask | s.saved | s.cached_mask, 0);
  EXPECT_EQ(s.capacity, 21u);
  OvlFreeSprite(&s);
}
}  // namespace
