// The data kit's object files: silhouettes decoded by the program's own decoder, procedural
// trees, and hole descriptions turned into object lists the program loads.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/solids.h"
#include "support.h"
#include "swing/objecthits.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/scramble.h"

namespace {
const u8* Bytes(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

// Every cell of every column through the program's decoder, and past the top nothing but 0.
void ExpectDecodes(const DEMO_SILHOUETTE& m, const std::string& bytes) {
  ASSERT_EQ(SolMaskColumns(Bytes(bytes)), m.columns);
  ASSERT_EQ(SolMaskRows(Bytes(bytes)), m.rows);
  for (i16 c = 0; c < m.columns; ++c) {
    SOL_MASK_READER r;
    SolMaskRowReader(&r, Bytes(bytes), c);
    for (i32 row = m.rows - 1; row >= 0; --row)
      ASSERT_EQ(SolMaskNextCode(&r), m.cells[static_cast<size_t>(row * m.columns + c)])
          << "column " << c << " row " << row;
    for (i32 extra = 0; extra < 80; ++extra) ASSERT_EQ(SolMaskNextCode(&r), 0) << c;
    EXPECT_LE(r.cursor, Bytes(bytes) + bytes.size() - 1);  // never past the spare byte
  }
}

TEST(SilhouetteEncoder, RandomGridsRoundTrip) {
  std::mt19937 random(35);
  for (i32 grid = 0; grid < 60; ++grid) {
    const i16 w = static_cast<i16>(1 + random() % 40), h = static_cast<i16>(1 + random() % 200);
    DEMO_SILHOUETTE m{w, h, std::vector<u8>(static_cast<size_t>(w * h))};
    // Stretches of one code, of every length from 1 to far past the longest run, so that
    // runs, chained runs and literal stretches all occur; some columns left empty.
    for (i32 c = 0; c < w; ++c) {
      const bool empty = random() % 7 == 0;
      for (i32 row = h - 1; row >= 0;) {
        const u8 code = empty ? 0 : static_cast<u8>(random() % 3);
        i32 length = 1 + static_cast<i32>(random() % (random() % 2 ? 5 : 150));
        for (; length > 0 && row >= 0; --length, --row)
          m.cells[static_cast<size_t>(row * w + c)] = code;
      }
    }
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeSilhouette(m, &bytes, &error)) << error;
    EXPECT_EQ(BytGetU16(Bytes(bytes)), 7855);
    EXPECT_EQ(bytes.back(), '\0');
    ExpectDecodes(m, bytes);
  }
}

TEST(SilhouetteEncoder, EdgeColumnsAndRefusals) {
  const struct {
    i16 w, h;
    std::vector<u8> cells;
  } cases[] = {
      {1, 1, {0}},
      {1, 1, {2}},
      {1, 4, {1, 1, 1, 1}},                    // one shortest run
      {1, 3, {1, 1, 1}},                       // literals only
      {1, 71, std::vector<u8>(71, 2)},         // 67 + 4
      {1, 70, std::vector<u8>(70, 1)},         // not 67 + 3
      {1, 8, {1, 0, 0, 0, 0, 0, 0, 0}},        // leading empty cells
      {2, 5, {1, 0, 1, 0, 2, 0, 2, 0, 1, 0}},  // an empty column beside
  };
  for (const auto& c : cases) {
    DEMO_SILHOUETTE m{c.w, c.h, c.cells};
    std::string bytes, error;
    ASSERT_TRUE(DemoEncodeSilhouette(m, &bytes, &error)) << error;
    ExpectDecodes(m, bytes);
  }
  // Leading empty cells are counted in the column table, cells above the last left out.
  DEMO_SILHOUETTE lead{1, 8, {0, 0, 1, 1, 0, 0, 0, 0}};
  std::string bytes, error;
  ASSERT_TRUE(DemoEncodeSilhouette(lead, &bytes, &error));
  EXPECT_EQ(BytGetU32(Bytes(bytes) + 8) >> 18, 4u);
  std::string out;
  EXPECT_FALSE(DemoEncodeSilhouette({0, 3, {}}, &out, &error));
  EXPECT_FALSE(DemoEncodeSilhouette({1, 2, {1}}, &out, &error));
  EXPECT_FALSE(DemoEncodeSilhouette({1, 2, {1, 3}}, &out, &error));
}

// The share of a cell's block of picture pixels that is opaque.
f64 Opaque(const DEMO_TREE& t, i32 c, i32 r) {
  u32 n = 0;
  const u32 s = DEMO_TREE_PICTURE_SCALE;
  for (u32 y = 0; y < s; ++y)
    for (u32 x = 0; x < s; ++x)
      n += t.rgba[((r * s + y) * t.picture_width + c * s + x) * 4 + 3] != 0;
  return n / static_cast<f64>(s * s);
}

// A tree of its own size (metres, 4 cm cells) with its trunk at most 0.2 m either side of the
// middle: its trunk's foot keeps the kind's share of the width up to that, and no more however
// wide the crown; without the limit, the kind's share.
TEST(ProceduralTrees, SizedTreesKeepTheirTrunksNoThickerThanARealOne) {
  const struct {
    const char* kind;
    f64 width, height, trunk, least, most;  // the foot's half width, metres
  } cases[] = {
      {"tree", 2.0, 5.0, 0.2, 0.08, 0.17},   {"pine", 2.0, 8.0, 0.2, 0.11, 0.21},
      {"tree", 12.0, 16.0, 0.2, 0.16, 0.24}, {"pine", 8.0, 20.0, 0.2, 0.16, 0.24},
      {"tree", 12.0, 16.0, 0, 0.7, 0.82},    {"pine", 8.0, 20.0, 0, 0.62, 0.74},
  };
  const f64 cell = 0.04;
  for (const auto& c : cases) {
    for (u32 seed = 1; seed <= 3; ++seed) {
      DEMO_TREE t;
      std::string error;
      ASSERT_TRUE(DemoMakeTreeSized(c.kind, seed, c.width, c.height, cell, c.trunk, &t, &error))
          << error;
      const DEMO_SILHOUETTE& m = t.mask;
      f64 reach = 0;
      for (i32 col = 0; col < m.columns; ++col)
        if (m.cells[static_cast<size_t>((m.rows - 1) * m.columns + col)] == 2)
          reach = std::max(reach, std::fabs(col + 0.5 - m.columns / 2.0) * c.width / m.columns);
      EXPECT_GE(reach, c.least) << c.kind << " " << c.width << " m, seed " << seed;
      EXPECT_LE(reach, c.most) << c.kind << " " << c.width << " m, seed " << seed;
    }
  }
}

TEST(ProceduralTrees, OutlinesMatchAndVaryBySeed) {
  for (const char* kind : {"tree", "pine", "bush"}) {
    std::vector<std::vector<u8>> masks;
    for (u32 seed = 1; seed <= 6; ++seed) {
      DEMO_TREE t;
      std::string error;
      ASSERT_TRUE(DemoMakeTree(kind, seed, &t, &error)) << error;
      const DEMO_SILHOUETTE& m = t.mask;
      ASSERT_EQ(t.picture_width, m.columns * DEMO_TREE_PICTURE_SCALE);
      ASSERT_EQ(t.picture_height, m.rows * DEMO_TREE_PICTURE_SCALE);
      u32 leaves = 0, wood = 0;
      for (i32 r = 0; r < m.rows; ++r)
        for (i32 c = 0; c < m.columns; ++c) {
          const u8 code = m.cells[static_cast<size_t>(r * m.columns + c)];
          leaves += code == 1;
          wood += code == 2;
          // The picture shows the same outline: a filled cell is not all transparent, an
          // empty one not all opaque.
          const f64 opaque = Opaque(t, c, r);
          if (code) {
            EXPECT_GT(opaque, 0) << kind << seed << " " << c << "," << r;
          } else {
            EXPECT_LT(opaque, 1) << kind << seed << " " << c << "," << r;
          }
        }
      EXPECT_GT(leaves, static_cast<u32>(m.columns * m.rows) / 5) << kind;
      // The trunk's foot: at least 4 wood cells side by side in the bottom row, so a hit
      // there rebounds; a bush shows none.
      u32 run = 0, widest = 0;
      for (i32 c = 0; c < m.columns; ++c) {
        run = m.cells[static_cast<size_t>((m.rows - 1) * m.columns + c)] == 2 ? run + 1 : 0;
        widest = run > widest ? run : widest;
      }
      if (std::string(kind) == "bush") {
        EXPECT_EQ(wood, 0u);
      } else {
        EXPECT_GE(widest, 4u) << kind << seed;
      }
      // Foliage painted green, bark brown (redder than green).
      u32 green = 0, brown = 0;
      for (size_t p = 0; p < t.rgba.size(); p += 4) {
        if (!t.rgba[p + 3]) continue;
        green += t.rgba[p + 1] > t.rgba[p] && t.rgba[p + 1] > t.rgba[p + 2];
        brown += t.rgba[p] > t.rgba[p + 1] && t.rgba[p + 1] > t.rgba[p + 2];
      }
      EXPECT_GT(green, leaves * 8) << kind;
      if (wood) {
        EXPECT_GT(brown, wood * 4) << kind;
      }
      for (const std::vector<u8>& other : masks) EXPECT_NE(other, m.cells) << kind << seed;
      masks.push_back(m.cells);
    }
  }
  DEMO_TREE t;
  std::string error;
  EXPECT_FALSE(DemoMakeTree("palm", 1, &t, &error));
  EXPECT_NE(error.find("palm"), std::string::npos);
}

class HoleObjectsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string scrambled, error;
    ASSERT_TRUE(
        DemoScramble(DemoMaterialsText({"tree", "pine", "bush"}, DemoGroundMaterialNames(), 0),
                     &scrambled, &error));
    WriteFile("DISC/course02/GENERAL/MATTER.TXT", scrambled);
    PthSetPath(PTH_CD, "DISC\\");
    CfgClearCourseInstalled(2);
    CrsSetCourseNumber(2);
    CrsSetCurrentHole(4);
    MatLoadMaterials();
  }
};

TEST_F(HoleObjectsTest, DescriptionBecomesFilesTheProgramLoads) {
  const std::string text =
      "names tree pine bush\n"
      "pin 10 1 -200   # the flagstick\n"
      "tree 20 0 -100 9 12 7 0 0 0 0 tree\n"
      "pine -15 0 -120 5 14 3 0 0 0 0 pine\n"
      "bush 8 0 -60 4 2 1 0 0 0 0 bush\n"
      "box 0 1 -50 2 2 2 0 45 0 17 wall\n"
      "water 0 0 -150 20 0.2 30 0 0 0 15 pond\n"
      "hide 2 bmap 0 2\n"
      "hide 5 coll 1\n";
  DEMO_HOLE_OBJECTS objects;
  std::string error;
  ASSERT_TRUE(DemoBuildHoleObjects(text, 4, &objects, &error)) << error;
  ASSERT_EQ(objects.lists.size(), 4u);
  EXPECT_EQ(objects.lists[0].name, "COLL04.LST");
  EXPECT_EQ(objects.lists[3].name, "BMAP04.HDN");
  ASSERT_EQ(objects.silhouettes.size(), 3u);
  EXPECT_EQ(objects.silhouettes[1].name, "pine2.WTF");
  ASSERT_EQ(objects.trees.size(), 3u);
  for (const DEMO_FILE& f : objects.silhouettes)
    WriteFile("DISC/course02/hole04/" + f.name, f.bytes);
  SolLoadObjectModels(BlockHolding(objects.lists[0].bytes), BlockHolding(objects.lists[1].bytes),
                      BlockHolding(objects.lists[2].bytes), BlockHolding(objects.lists[3].bytes));
  i32 coll_count = 0, bmap_count = 0;
  SOLID_OBJECT* coll = SolList(0, &coll_count);
  SOLID_OBJECT* bmap = SolList(1, &bmap_count);
  ASSERT_EQ(coll_count, 3);
  ASSERT_EQ(bmap_count, 3);
  // The flagstick first: a metal cylinder 1 cm by 2.3 m standing on the pin.
  EXPECT_EQ(SolType(&coll[0]), SHP_CYLINDER);
  EXPECT_EQ(SolNumber(&coll[0]), 0);
  EXPECT_EQ(SolGetI32(&coll[0], SOL_AT_SCALE), 655);
  EXPECT_EQ(SolGetI32(&coll[0], SOL_AT_SCALE + 4), 30146);
  EXPECT_EQ(coll[0].bytes[SOL_AT_SHAPE_MATERIAL], 16);
  i32 p[3];
  SolGetPosition(&coll[0], p);
  EXPECT_EQ(p[0], 10 * 65536);
  EXPECT_EQ(p[1], 65536 + 75365);
  // The water lies flat with real scales: 20 by 30 m.
  EXPECT_EQ(SolType(&coll[2]), SHP_SQUARE);
  EXPECT_FLOAT_EQ(SolGetF32(&coll[2], SOL_AT_TURN), 90.0f);
  EXPECT_EQ(SolGetI32(&coll[2], SOL_AT_SCALE), 2 * 65536);
  EXPECT_EQ(SolGetI32(&coll[2], SOL_AT_SCALE + 4), 3 * 65536);
  // The trees: type 6 + the name's index, facing the camera, foliage and wood, 16.16 sizes.
  EXPECT_EQ(SolType(&bmap[1]), 7);
  EXPECT_NE(BytGetU16(bmap[1].bytes + SOL_AT_FACING_FLAG), 0);
  EXPECT_EQ(bmap[1].bytes[SOL_AT_MATERIALS], 13);
  EXPECT_EQ(bmap[1].bytes[SOL_AT_MATERIALS + 1], 14);
  EXPECT_EQ(SolGetI32(&bmap[1], SOL_AT_HEIGHT), 14 * 65536);
  EXPECT_EQ(SolGetI32(&bmap[1], SOL_AT_HALF_WIDTH), 5 * 65536 / 2);
  for (i32 i = 0; i < 3; ++i) EXPECT_NE(BytGetU16(bmap[i].bytes + SOL_AT_HANDLE), 0);
  SolSelectForPhoto(2);
  EXPECT_TRUE(SolId(&bmap[0]) & SOL_HIDDEN);
  EXPECT_FALSE(SolId(&bmap[1]) & SOL_HIDDEN);
  EXPECT_TRUE(SolId(&bmap[2]) & SOL_HIDDEN);
  SolSelectForPhoto(5);
  EXPECT_TRUE(SolId(&coll[1]) & SOL_HIDDEN);
  // Drives into the first tree (9 m wide, 12 m tall, at x = 20, z = -100) at the middle of
  // its trunk's foot and at a foliage cell: wood, then foliage.
  SolSelectForPhoto(0);
  const DEMO_SILHOUETTE& m = objects.trees[0].mask;
  // The path test's column c spans w - c to w - c + 1 of (x / half width) x w / 2 + w / 2,
  // its row r spans r to r + 1 of (h - 1) - (y / height) x h.
  auto cell_at = [&](i32 c, i32 r) {
    const f64 w = m.columns, h = m.rows;
    return std::pair<f64, f64>{20 + 4.5 * ((w - c + 0.5) - w / 2) / (w / 2),
                               12 * (h - r - 1.5) / h};
  };
  std::vector<i32> trunk;
  for (i32 c = 0; c < m.columns; ++c)
    if (m.cells[static_cast<size_t>((m.rows - 2) * m.columns + c)] == 2) trunk.push_back(c);
  ASSERT_FALSE(trunk.empty());
  i32 leaf = m.columns / 2;  // a foliage cell of the middle column
  while (m.cells[static_cast<size_t>(leaf)] != 1) leaf += m.columns;
  const std::pair<f64, f64> targets[2] = {cell_at(trunk[trunk.size() / 2], m.rows - 2),
                                          cell_at(leaf % m.columns, leaf / m.columns)};
  const i16 expected[2] = {14, 13};
  for (u32 k = 0; k < 2; ++k) {
    f64 spin[3] = {0, 0, 0}, velocity[3] = {0, 0, -40};
    const i32 x = static_cast<i32>(targets[k].first * 65536);
    const i32 y = static_cast<i32>(targets[k].second * 65536);
    const i32 a[3] = {x, y, -99 * 65536};
    i32 b[3] = {x, y, -101 * 65536};
    EXPECT_EQ(SolSegmentHitsObjects(a, b, spin, velocity, 0), expected[k]) << k;
  }
}

TEST(HoleObjects, MalformedDescriptionsAreRefusedWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"names tree\ntree 0 0 0 4 8 1 0 0 0 0 oak\n", "line 2: \"oak\" is not among"},
      {"names tree\ntree 0 0 0 4 8\n", "line 2: an object needs"},
      {"cone 0 0 0 1 1 1 0 0 0 1 x\n", "line 1: unknown object kind \"cone\""},
      {"box 0 0 0 1 1 1 0 0 0 300 x\n", "line 1: a material out of"},
      {"pin 1 2\n", "line 1: pin needs"},
      {"names tree\ntrunk -0.2\n", "line 2: trunk needs"},
      {"hide 3 coll 1\nhide 3 coll 2\n", "line 2: hidden runs must come in ascending"},
      {"hide 3 both 1\n", "line 1: hide needs"},
      {"hide 3 coll 40000\n", "line 1: a record index out of"},
      {"names pine\npine 0 0 0 4 8 1 0 0 0 0 pine\npalm 0 0 0 4 8 1 0 0 0 0 pine\n",
       "line 3: unknown object kind"},
  };
  for (const auto& c : cases) {
    DEMO_HOLE_OBJECTS objects;
    std::string error;
    EXPECT_FALSE(DemoBuildHoleObjects(c.text, 1, &objects, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " / " << error;
  }
}
}  // namespace
