// Occlusion masks: pixels hidden by trees standing in the view and by nearer ground, the
// column caches of the ball's masks against a fresh table, and the working blocks.
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/camera.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/occlusion.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
#include "support.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/scramble.h"

namespace {
const i32 M = 65536;

// Silhouettes of 16 x 32 cells: full, its right half (columns 8 on) empty, or speckled
// (each cell full or empty by a seed).
enum SHAPE { FULL, HALF, SPECKLED };
DEMO_SILHOUETTE Silhouette(SHAPE shape, u32 seed) {
  const i16 w = 16, h = 32;
  DEMO_SILHOUETTE m{w, h, std::vector<u8>(static_cast<size_t>(w * h), 1)};
  std::mt19937 random(seed);
  for (i32 r = 0; r < h; ++r)
    for (i32 c = 0; c < w; ++c) {
      u8& cell = m.cells[static_cast<size_t>(r * w + c)];
      if (shape == HALF && c >= w / 2) cell = 0;
      if (shape == SPECKLED) cell = static_cast<u8>(random() % 3 == 0 ? 0 : 1 + random() % 2);
    }
  return m;
}

struct MASK {
  std::vector<u8> bytes;
  u16 result;
  u32 drawn;
};

class OcclusionTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseDiscHoleOne({"TREE"}));
    CamSetViewport(640, 480, 0, 0, 0);
    // The eye 2 m up at the origin looking level along -z.
    const i32 eye[3] = {0, 2 * M, 0}, target[3] = {0, 2 * M, -100 * M};
    CamLookAt(eye, target, 1.0f, 0);
    scale_ = CamGetView(0)->scale_x;
  }
  // Trees facing the camera, (x, z, width, height) in metres, feet on y = 0; silhouette n of
  // the list is "TREE<n + 1>.WTF".
  struct TREE {
    f64 x, z, width, height;
    SHAPE shape;
    bool fixed;    // a fixed facing: across the line of sight from the eye, turned by turn
    f64 turn = 0;  // radians
  };
  void Plant(const std::vector<TREE>& trees) {
    std::vector<std::string> bmap;
    for (size_t i = 0; i < trees.size(); ++i) {
      const TREE& t = trees[i];
      std::string bytes, error;
      ASSERT_TRUE(DemoEncodeSilhouette(Silhouette(t.shape, static_cast<u32>(i)), &bytes, &error))
          << error;
      WriteFile("DISC/course01/hole01/TREE" + std::to_string(i + 1) + ".WTF", bytes);
      const i32 foot[3] = {static_cast<i32>(t.x * M), 0, static_cast<i32>(t.z * M)};
      DEMO_BITMAP b = DemoTreeRecord(static_cast<u16>(i + 1), 6, t.width, t.height, foot);
      if (t.fixed) {
        b.facing_camera = 0;
        b.facing = static_cast<f32>(std::atan2(t.x, -t.z) + t.turn);
      }
      bmap.push_back(DemoEncodeBitmapRecord(b));
    }
    const i32 far_pin[3] = {1000 * M, 0, 1000 * M};
    SolFreeHole();
    SolLoadObjectModels(BlockHolding(DemoEncodeCollisionList(
                            {DemoEncodeShapeRecord(DemoFlagstick(far_pin[0], 0, far_pin[2]))}, {})),
                        BlockHolding(DemoEncodeObjectList(bmap)),
                        BlockHolding(DemoEncodeHiddenList({})),
                        BlockHolding(DemoEncodeHiddenList({})));
    SolBuildViewObjectTable(0);
  }
  // Ground crests in the photo's depth buffer: per column one span at a distance (metres),
  // its top at an elevation that varies across the columns.
  void Crest(f64 distance, const std::function<f64(i32 column)>& elevation) {
    DEMO_ZB zb{};
    zb.camera = *CamGetView(0);
    zb.angle = 0.00125f;
    const i32 n = 1000;
    zb.first_column = 0;
    zb.end_column = n;
    zb.no_occluder_row = 32000;
    zb.columns.resize(n);
    const f32 squared = static_cast<f32>(distance * M * distance * M);
    for (i32 c = 0; c < n; ++c)
      zb.columns[static_cast<size_t>(c)] = {{squared, static_cast<f32>(elevation(c))}};
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeZbPlain(zb, &bytes, &error)) << error;
    MEMHANDLE source = BlockHolding(bytes);
    ZbfLoad(source, 0);
    MemFreeMemory(&source);
  }
  static MASK Mask(const i16 rect[4], f64 depth, u16 kind) {
    const u32 size = static_cast<u32>((rect[2] - rect[0] + 1) * (rect[3] - rect[1] + 1));
    MEMHANDLE h = 0;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(size, &h, &p, MID_DATA, 0), 0);
    std::memset(p, 1, size);
    MASK m;
    m.result = OccBuildMask(h, rect, depth, 0, kind);
    m.drawn = OccObjectsDrawn();
    MemGetPointerFromID(h, &p);
    m.bytes.assign(static_cast<u8*>(p), static_cast<u8*>(p) + size);
    MemFreeMemory(&h);
    return m;
  }
  // Where a screen pixel's ray (the view's ray through it) meets the plane z = z (metres):
  // the x and y of the point.
  void OnPlane(i32 sx, i32 sy, f64 z, f64* x, f64* y) const {
    *x = -z * (sx - 320) / scale_;
    *y = 2.0 + z * (sy - 240) / scale_;
  }
  f64 scale_ = 0;
};

// The cases of the masks' edge rules, each a short run of calls.
TEST_F(OcclusionTest, EdgeCases) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"a rectangle wider than the ball's table masks every column and keeps its last ones",
       [&] {
         Plant({{0, -30, 8, 8, FULL, false}});
         // Thirty columns across the tree's right edge (4 m right of the line at 30 m).
         const i32 edge = 320 + static_cast<i32>(4.0 / 30 * scale_);
         const i16 rect[4] = {static_cast<i16>(edge - 15), 250, static_cast<i16>(edge + 14), 253};
         const MASK wide = Mask(rect, -40.0 * M, SOL_CELL_BALL);
         const MASK fresh = Mask(rect, -40.0 * M, SOL_CELL_TEMPORARY);
         EXPECT_EQ(wide.bytes, fresh.bytes);
         EXPECT_EQ(wide.result, 1);
         for (i32 c = 0; c < 30; ++c) {
           f64 x, y;
           OnPlane(rect[0] + c, 251, -30, &x, &y);
           if (std::fabs(std::fabs(x) - 4) > 0.05) {
             EXPECT_EQ(wide.bytes[30 + c], x < 4 ? 0 : 1) << c;
           }
         }
         // The last six columns are held: asked again they draw nothing.
         const i16 last[4] = {static_cast<i16>(rect[2] - 5), 250, rect[2], 253};
         const MASK again = Mask(last, -40.0 * M, SOL_CELL_BALL);
         EXPECT_EQ(again.drawn, 0u);
         for (i32 r = 0; r < 4; ++r)
           for (i32 c = 0; c < 6; ++c)
             EXPECT_EQ(again.bytes[r * 6 + c], wide.bytes[r * 30 + 24 + c]) << r << " " << c;
       }},
      {"the same rectangle twice at the same depth draws nothing the second time",
       [&] {
         // A tree across the line of sight, and one turned to run from 27 m to 33 m away
         // whose far end lies behind the sprite.
         Plant({{0, -30, 8, 8, FULL, false}, {-3, -30, 8, 8, FULL, true, 0.8}});
         for (i16 left : {317, 265}) {
           const i16 rect[4] = {left, 238, static_cast<i16>(left + 5), 243};
           const MASK first = Mask(rect, -31.0 * M, SOL_CELL_BALL);
           const MASK second = Mask(rect, -31.0 * M, SOL_CELL_BALL);
           EXPECT_GT(first.drawn, 0u);
           EXPECT_EQ(second.drawn, 0u);
           EXPECT_EQ(second.bytes, first.bytes);
           EXPECT_EQ(second.bytes, Mask(rect, -31.0 * M, SOL_CELL_TEMPORARY).bytes);
           EXPECT_EQ(second.result, 1);
         }
       }},
      {"farther away, the objects not wholly nearer than before are drawn again",
       [&] {
         // A narrow tree at 30 m in front of a wide one at 50 m.
         Plant({{0, -30, 0.2, 8, FULL, false}, {0, -50, 20, 8, FULL, false}});
         const i16 rect[4] = {317, 238, 322, 243};
         const MASK near = Mask(rect, -40.0 * M, SOL_CELL_BALL);
         EXPECT_NE(near.bytes, std::vector<u8>(36, 0));  // the narrow tree hides its columns
         const MASK far = Mask(rect, -60.0 * M, SOL_CELL_BALL);
         EXPECT_EQ(far.drawn, 6u);  // the wide tree in each column, the narrow one not again
         EXPECT_EQ(far.bytes, std::vector<u8>(36, 0));
         EXPECT_EQ(far.bytes, Mask(rect, -60.0 * M, SOL_CELL_TEMPORARY).bytes);
       }},
      {"an object 0.1 m behind the sprite still hides it, 0.3 m behind it does not",
       [&] {
         Plant({{0, -30, 8, 8, FULL, false}});
         const i16 rect[4] = {320, 240, 320, 240};
         EXPECT_EQ(Mask(rect, -29.9 * M, SOL_CELL_PIXEL).bytes[0], 0);
         EXPECT_EQ(Mask(rect, -29.9 * M, SOL_CELL_TEMPORARY).bytes[0], 0);
         EXPECT_EQ(Mask(rect, -29.7 * M, SOL_CELL_PIXEL).bytes[0], 1);
         EXPECT_EQ(Mask(rect, -29.7 * M, SOL_CELL_TEMPORARY).bytes[0], 1);
       }},
      {"a fixed facing across the line of sight masks as the turning cut-out",
       [&] {
         Plant({{3, -30, 8, 8, HALF, false}});
         const i16 rect[4] = {300, 250, 400, 253};
         const MASK turning = Mask(rect, -40.0 * M, SOL_CELL_TEMPORARY);
         Plant({{3, -30, 8, 8, HALF, true}});
         const MASK fixed = Mask(rect, -40.0 * M, SOL_CELL_TEMPORARY);
         EXPECT_EQ(fixed.bytes, turning.bytes);
         // Only the silhouette's left half is full: column 0 lies at +half width along the
         // facing, to the right as seen from the eye, so the left end of the tree is empty.
         f64 x, y;
         for (i32 c = 0; c <= 100; ++c) {
           OnPlane(300 + c, 251, -30, &x, &y);
           const f64 across = x - 3;
           if (std::fabs(across) < 0.15 || std::fabs(std::fabs(across) - 4) < 0.15) continue;
           EXPECT_EQ(fixed.bytes[c], across > 0 && across < 4 ? 0 : 1) << c;
         }
       }},
      {"rows below the nearer ground's line are hidden with no object in view",
       [&] {
         Plant({});
         // A crest 20 m out whose top is seen 10.5 rows below the centre.
         Crest(20, [&](i32) { return std::atan(-10.5 / scale_); });
         const i16 rect[4] = {100, 245, 105, 256};
         const MASK m = Mask(rect, -40.0 * M, SOL_CELL_TEMPORARY);
         i32 hidden = 0;
         for (i32 r = 0; r < 12; ++r) {
           const i32 row = 245 + r;
           for (i32 c = 0; c < 6; ++c) {
             if (row >= 252 || row <= 248) {
               EXPECT_EQ(m.bytes[r * 6 + c], row <= 248 ? 1 : 0) << row;
             }
           }
           hidden += m.bytes[r * 6] == 0;
         }
         EXPECT_EQ(m.result, hidden);
         // In front of the crest nothing is hidden.
         const MASK front = Mask(rect, -15.0 * M, SOL_CELL_TEMPORARY);
         EXPECT_EQ(front.result, 0);
         EXPECT_EQ(front.bytes, std::vector<u8>(72, 1));
       }},
      {"a tree wholly behind the eye hides nothing (the view turned after its table was built)",
       [&] {
         Plant({{0, -30, 8, 8, FULL, false}});
         const i32 eye[3] = {0, 2 * M, -40 * M}, target[3] = {0, 2 * M, -100 * M};
         CamLookAt(eye, target, 1.0f, 0);
         for (u16 kind : {SOL_CELL_BALL, SOL_CELL_PIXEL, SOL_CELL_TEMPORARY}) {
           const i16 rect[4] = {320, 240, 320, 240};
           const MASK m = Mask(rect, -20.0 * M, kind);
           EXPECT_EQ(m.result, 0);
           EXPECT_EQ(m.bytes[0], 1);
         }
       }},
      {"nothing in front leaves the mask and returns 0",
       [&] {
         Plant({{0, -30, 8, 8, FULL, false}});
         Crest(80, [](i32) { return -0.02; });
         for (u16 kind : {SOL_CELL_BALL, SOL_CELL_TEMPORARY}) {
           const i16 beside[4] = {10, 100, 15, 105};
           const MASK m = Mask(beside, -40.0 * M, kind);
           EXPECT_EQ(m.result, 0);
           EXPECT_EQ(m.bytes, std::vector<u8>(36, 1));
           const i16 before[4] = {317, 238, 322, 243};  // on the tree, the sprite before it
           const MASK n = Mask(before, -20.0 * M, kind);
           EXPECT_EQ(n.result, 0);
           EXPECT_EQ(n.bytes, std::vector<u8>(36, 1));
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
  }
}

// Along random walks over trees and crests at changing depths, the ball's and the pixel's
// cached tables give exactly the masks of a fresh table.
TEST_F(OcclusionTest, CachedColumnsGiveTheFreshMasks) {
  std::vector<TREE> trees;
  std::mt19937 random(23);
  std::uniform_real_distribution<f64> unit(0, 1);
  for (i32 i = 0; i < 12; ++i)
    trees.push_back({-12 + 24 * unit(random), -15 - 50 * unit(random), 1 + 5 * unit(random),
                     4 + 10 * unit(random), i % 3 == 0 ? HALF : SPECKLED, i % 4 == 1,
                     unit(random)});
  Plant(trees);
  Crest(25, [](i32 c) { return -0.03 + 0.02 * std::sin(c / 37.0); });
  for (u16 kind : {SOL_CELL_BALL, SOL_CELL_PIXEL}) {
    SCOPED_TRACE(kind);
    const i16 size = kind == SOL_CELL_BALL ? 6 : 1;
    i32 x = 300, y = 236, hidden_steps = 0;
    f64 depth = -30;
    for (i32 step = 0; step < 400; ++step) {
      x = std::max(0, std::min(634, x + static_cast<i32>(unit(random) * 9) - 4));
      y = std::max(200, std::min(300, y + static_cast<i32>(unit(random) * 7) - 3));
      depth = std::max(-80.0, std::min(-10.0, depth + unit(random) * 12 - 6));
      const i16 rect[4] = {static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + size - 1),
                           static_cast<i16>(y + size - 1)};
      const MASK cached = Mask(rect, depth * M, kind);
      const MASK fresh = Mask(rect, depth * M, SOL_CELL_TEMPORARY);
      ASSERT_EQ(cached.bytes, fresh.bytes) << step;
      ASSERT_EQ(cached.result, fresh.result) << step;
      hidden_steps += cached.result != 0;
    }
    EXPECT_GT(hidden_steps, 10);  // the walk met trees and crests
  }
}

// A working block that cannot be allocated ends the program: the mask is not left telling
// that nothing was hidden.
TEST_F(OcclusionTest, AWorkingBlockThatCannotBeAllocatedIsFatal) {
  Plant({{0, -30, 8, 8, FULL, false}});
  const i16 rect[4] = {300, 230, 339, 249};
  MEMHANDLE mask = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(40 * 20, &mask, &p, MID_DATA, 0), 0);
  // Every block record taken but one: the temporary table needs two.
  std::vector<MEMHANDLE> taken;
  for (;;) {
    MEMHANDLE h = 0;
    if (MemAllocateMemory(4, &h, &p, MID_DATA, 0) != 0) break;
    taken.push_back(h);
  }
  MemFreeMemory(&taken.back());
  const std::string text = FatalText([&] { OccBuildMask(mask, rect, -40.0 * M, 0, 3); });
  EXPECT_FALSE(text.empty());
}
}  // namespace
