// The data kit's course files: ground files laid out as the loader reads them, and depth
// buffers whose compressed form the program expands byte for byte to the plain form written
// for it, with every decoded span close to the span meant and never in front of it; course 1's
// descriptions fit their windows in every language.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/ground.h"
#include "course/zbuffer.h"
#include "gfx/font.h"
#include "gfx/screen_fixture.h"
#include "support.h"
#include "tools/kit/course/files.h"

namespace {
// One metre in the integer units of ground coordinates. Cell sizes are powers of two of the same
// unit, so a shift of 16 is a 1 m cell and a shift of 18 a 4 m cell.
const i32 M = 65536;

class CourseFilesTest : public StartupTest {
 protected:
  // What the program holds after loading the bytes into depth-buffer slot 0.
  static std::string Expanded(const std::string& bytes) {
    // The source block is freed before the held one is read, so the answer comes from what the
    // loader keeps and not from the bytes handed in. The copy goes by block size because the data
    // holds zero bytes.
    MEMHANDLE source = 0;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &source, &p, MID_DATA, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    const MEMHANDLE held = ZbfLoad(source, 0);
    MemFreeMemory(&source);
    MemGetPointerFromID(held, &p);
    return std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(held));
  }
};

TEST_F(CourseFilesTest, GroundFilesPlaceTheirControlPoints) {
  // The first region is 10 columns of 4 m by 5 rows of 8 m, from -40 to 0 m in x and -20 to 20 m
  // in z. The second, with cells of 1 m by 0.5 m, lies inside it.
  const std::vector<DEMO_LND_REGION> regions = {{-40 * M, -20 * M, 10, 5, 18, 19},
                                                {-8 * M, 0, 4, 3, 16, 15}};
  std::string bytes, error;
  // Height depends differently on x and z, so swapped axes or a grid shifted by one cell give
  // wrong values.
  ASSERT_TRUE(DemoEncodeLnd(
      regions, [](i32 x, i32 z) { return x / 4 + 3 * (z / 8); }, &bytes, &error))
      << error;
  const u8* b = reinterpret_cast<const u8*>(bytes.data());
  ASSERT_EQ(BytGetI16(b + TER_REGION_COUNT_OFFSET), 2);
  // Heights start right after the two region records; from here on this tracks where the next
  // block must begin.
  u32 heights_end = TER_REGIONS_OFFSET + 2 * TER_REGION_BYTES;
  for (size_t r = 0; r < regions.size(); ++r) {
    SCOPED_TRACE(r);
    const DEMO_LND_REGION& g = regions[r];
    const u8* record = b + TER_REGIONS_OFFSET + TER_REGION_BYTES * r;
    const i32 width = 1 << g.x_shift, depth = 1 << g.z_shift;
    EXPECT_EQ(BytGetI32(record + 4), g.min_x + g.columns * width);  // max x
    EXPECT_EQ(BytGetI32(record + 12), g.min_z + g.rows * depth);    // max z
    EXPECT_EQ(BytGetI32(record + 16), width);
    EXPECT_EQ(BytGetI32(record + 20), depth);
    const u32 offset = BytGetU32(record + 34);
    EXPECT_EQ(offset, heights_end);  // each region's heights after the last's
    // Each axis has three more control points than cells: one closes the last cell and one lies a
    // cell outside on either side. With 10 columns, i runs from 0 to 12, from min_x - width to max
    // x + width. Region 0 thus takes 13 * 8 heights, 416 bytes.
    for (i32 j = 0; j < g.rows + 3; ++j)
      for (i32 i = 0; i < g.columns + 3; ++i) {
        const i32 x = g.min_x + (i - 1) * width, z = g.min_z + (j - 1) * depth;
        ASSERT_EQ(BytGetI32(b + offset + 4 * (j * (g.columns + 3) + i)), x / 4 + 3 * (z / 8));
      }
    heights_end = offset + 4 * (g.columns + 3) * (g.rows + 3);
  }
  EXPECT_EQ(bytes.size(), heights_end);

  // The last case ends at 2000000000 + 40 * 2^24 = 2671088640, above the i32 limit of 2147483647.
  const struct {
    const char* what;
    DEMO_LND_REGION region;
  } refused[] = {
      {"a shift of 31", {0, 0, 4, 4, 31, 18}},
      {"a negative shift", {0, 0, 4, 4, 18, -1}},
      {"no columns", {0, 0, 0, 4, 18, 18}},
      {"a map past the 32-bit range", {2000000000, 0, 40, 4, 24, 18}},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(DemoEncodeLnd(
        {c.region}, [](i32, i32) { return 0; }, &bytes, &error))
        << c.what;
    // On the first pass the string still holds the good file from above, so a refusal has to clear
    // it.
    EXPECT_TRUE(bytes.empty());
  }
  EXPECT_FALSE(DemoEncodeLnd(
      {}, [](i32, i32) { return 0; }, &bytes, &error));
}

// Span sets of every kind a column can change by.
std::vector<std::vector<ZBF_SPAN>> Columns(const char* kind, u32 seed) {
  std::mt19937 random(seed);
  auto noise = [&](f64 size) { return (random() % 2001 / 1000.0 - 1.0) * size; };
  std::vector<std::vector<ZBF_SPAN>> columns(160);
  for (size_t c = 0; c < columns.size(); ++c) {
    const f64 t = static_cast<f64>(c);
    std::vector<f64> metres;
    std::vector<f32> tops;
    if (std::strcmp(kind, "smooth") == 0) {
      // Three ridges slowly drawing nearer and rising.
      for (f64 m : {40.0, 90.0, 200.0}) {
        // The ridge's own distance m is also its phase, so the three do not move in step.
        metres.push_back(m + 6 * std::sin(t / 25 + m) - t * 0.03);
        tops.push_back(static_cast<f32>(-0.08 + 0.03 * std::cos(t / 30 + m) + m * 1e-4));
      }
    } else if (std::strcmp(kind, "counts") == 0) {
      // From none to eight spans and back, some columns empty.
      const u32 n = c % 23 < 4 ? 0 : static_cast<u32>(8 * std::fabs(std::sin(t / 9)));
      for (u32 k = 0; k < n; ++k) {
        metres.push_back(20.0 + 25.0 * k + t * 0.01);
        tops.push_back(static_cast<f32>(-0.05 + 0.01 * k));
      }
    } else if (std::strcmp(kind, "middle") == 0) {
      // A ridge between two others appears and vanishes; another splits off behind it.
      metres = {30 + t * 0.02, 150 - t * 0.02};
      tops = {-0.06f, 0.01f};
      if (c % 40 >= 10 && c % 40 < 25) {
        metres.insert(metres.begin() + 1, 70 + t * 0.05);
        tops.insert(tops.begin() + 1, -0.02f);
      }
      // Inserting before the last span keeps the order near to far whether or not the 70 m ridge
      // is there. Column 12 has both: about 30, 71, 110 and 150 m.
      if (c % 30 >= 12) {
        metres.insert(metres.end() - 1, 110.0);
        tops.insert(tops.end() - 1, 0.0f);
      }
    } else {
      // Jumps no delta reaches.
      const u32 n = 1 + random() % 5;
      // Spacing of 60 m with noise of at most 25 m either way leaves neighbours 10 m or more
      // apart. The first may fall to -15 m, but squaring below drops the sign and it stays
      // nearest.
      for (u32 k = 0; k < n; ++k) {
        metres.push_back(10.0 + 60.0 * k + noise(25));
        tops.push_back(static_cast<f32>(noise(0.3)));
      }
    }
    // Spans store the square of the distance in ground units: 40 m becomes (40 * 65536)^2, about
    // 6.9e12.
    for (size_t k = 0; k < metres.size(); ++k)
      columns[c].push_back({static_cast<f32>(metres[k] * M * metres[k] * M), tops[k]});
  }
  return columns;
}

TEST_F(CourseFilesTest, CompressedDepthBuffersExpandToTheirPlainForm) {
  for (const char* kind : {"smooth", "counts", "middle", "jumps"}) {
    SCOPED_TRACE(kind);
    DEMO_ZB buffer{};
    buffer.camera = {5 * M, 2 * M, -9 * M, 2000, 16260, -300, 16381, 764, 764};
    buffer.kept_word = 77;
    buffer.first_column = 3;
    buffer.end_column = 150;
    buffer.kept_half = 9;
    buffer.no_occluder_row = 480;
    buffer.angle = 0.005f;
    buffer.columns = Columns(kind, 3);
    std::string packed, plain, meant, error;
    DEMO_ZB decoded;
    // Packing is lossy, so the encoder also returns the spans its bytes stand for. The loader's
    // expansion is compared with those, while the original buffer serves for the error bounds.
    ASSERT_TRUE(DemoEncodeZbCompressed(buffer, &packed, &decoded, &error)) << error;
    ASSERT_TRUE(DemoEncodeZbPlain(decoded, &plain, &error)) << error;
    ASSERT_TRUE(DemoEncodeZbPlain(buffer, &meant, &error)) << error;
    EXPECT_EQ(Expanded(packed), plain);
    EXPECT_EQ(Expanded(plain), plain);

    ASSERT_EQ(decoded.columns.size(), buffer.columns.size());
    for (size_t c = 0; c < buffer.columns.size(); ++c) {
      ASSERT_EQ(decoded.columns[c].size(), buffer.columns[c].size()) << c;
      for (size_t k = 0; k < buffer.columns[c].size(); ++k) {
        const ZBF_SPAN& got = decoded.columns[c][k];
        const ZBF_SPAN& want = buffer.columns[c][k];
        ASSERT_GE(got.distance, want.distance) << c << "," << k;    // never nearer
        ASSERT_LE(got.elevation, want.elevation) << c << "," << k;  // never higher
        // Distances are stored squared, so roots are compared; 4096 units are 1/16 m.
        ASSERT_LE(
            std::sqrt(static_cast<f64>(got.distance)) - std::sqrt(static_cast<f64>(want.distance)),
            4096.0);
        ASSERT_LE(static_cast<f64>(want.elevation) - got.elevation, buffer.angle);
      }
    }
    if (std::strcmp(kind, "smooth") == 0) {
      EXPECT_LT(packed.size() * 4, meant.size());
    }
  }
}

TEST_F(CourseFilesTest, DepthBuffersRefuseTooManySpans) {
  DEMO_ZB buffer{};
  buffer.angle = 0.01f;
  // Only 512 spans in all, so the limit met here is the one per column, which the plain form does
  // not have.
  buffer.columns.assign(2, std::vector<ZBF_SPAN>(256, ZBF_SPAN{1.0f, 0.0f}));
  std::string bytes, error;
  DEMO_ZB decoded;
  EXPECT_FALSE(DemoEncodeZbCompressed(buffer, &bytes, &decoded, &error));  // 256 in a column
  EXPECT_TRUE(DemoEncodeZbPlain(buffer, &bytes, &error)) << error;
  buffer.columns.assign(258, std::vector<ZBF_SPAN>(255, ZBF_SPAN{1.0f, 0.0f}));
  EXPECT_FALSE(DemoEncodeZbCompressed(buffer, &bytes, &decoded, &error));  // 65,790 in all
  EXPECT_FALSE(DemoEncodeZbPlain(buffer, &bytes, &error));
  // 257 * 255 = 65535, the largest total a u16 running count can hold.
  buffer.columns.resize(257);  // 65,535: the most
  EXPECT_TRUE(DemoEncodeZbCompressed(buffer, &bytes, &decoded, &error)) << error;
  // Entry 257 follows those of columns 0 to 256, so it is the total over the whole buffer.
  EXPECT_EQ(
      BytGetU16(reinterpret_cast<const u8*>(Expanded(bytes).data()) + ZBF_CUMULATIVE + 2 * 257),
      65535);
}
}  // namespace

namespace {
class CourseTextKitTest : public LayoutTest {};

TEST_P(CourseTextKitTest, DescriptionsFitTheirWindowsInEveryLanguage) {
  // Fonts must be loaded before one is selected and measured with.
  ASSERT_EQ(FntLoadFonts(), 0);
  const DEMO_TARGET target{root_ + "/install", root_ + "/install", true};
  ASSERT_TRUE(DemoWriteCourse(target));
  const struct {
    const char* prefix;
    u16 font;
  } kinds[] = {{"CRSLDR01.", 6}, {"CRSDSC01.", 12}};  // the leaderboard, the course screen
  for (const char* language : {"ENG", "GER", "FRE", "SPA", "ITA"})
    for (const auto& k : kinds) {
      const std::string name = std::string(k.prefix) + language;
      const std::string text = ReadFile("install/COURSES/" + name);
      // An empty text could meet both size limits, so it is stopped before measuring.
      ASSERT_FALSE(text.empty()) << name;
      // Measuring takes no font argument and uses the selected one, so this must come first for
      // each text.
      FntSelectFont(k.font);
      u16 w = 0, h = 0;
      ASSERT_EQ(FntMeasureText(text.c_str(), &w, &h), 0) << name;
      EXPECT_LE(w, 288) << name;
      EXPECT_LE(h, 90) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CourseTextKitTest, ::testing::Values(16u), LayoutName);
}  // namespace
