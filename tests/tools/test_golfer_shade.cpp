// The golfer's shade files: the run code, the file's head and frame index, the map laid out as
// the program lays its grid on the ground, and the demo set's shadows, read back by a small
// decoder of the format.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/kit/golfer/shade.h"

namespace {
u32 Get32(const std::string& b, size_t at) {
  return static_cast<u8>(b[at]) | static_cast<u8>(b[at + 1]) << 8 |
         static_cast<u8>(b[at + 2]) << 16 | static_cast<u32>(static_cast<u8>(b[at + 3])) << 24;
}
u16 Get16(const std::string& b, size_t at) {
  return static_cast<u16>(static_cast<u8>(b[at]) | static_cast<u8>(b[at + 1]) << 8);
}

// Decodes run code from at until count bytes are out; false when the code ends first or a run
// would pass count. *end: where the code stopped.
bool DecodeRuns(const std::string& code, size_t at, u32 count, std::vector<u8>* out, size_t* end) {
  out->clear();
  while (out->size() < count) {
    if (at >= code.size()) return false;
    const u8 c = static_cast<u8>(code[at++]);
    const u32 n = (c & 127u) + 1;
    if (out->size() + n > count) return false;
    if (c & 128) {
      if (at >= code.size()) return false;
      out->insert(out->end(), n, static_cast<u8>(code[at++]));
    } else {
      if (at + n > code.size()) return false;
      out->insert(out->end(), code.begin() + static_cast<std::ptrdiff_t>(at),
                  code.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    }
  }
  *end = at;
  return true;
}

// A shade file whole: its head's fields, and every frame decoded (the stored bytes >> 2).
struct SHADE_FILE {
  u16 version, frames, ball_x, ball_y, sun, stretch, size;
  u32 index, data;
  std::vector<std::vector<u8>> maps;
};
bool ReadShade(const std::string& b, SHADE_FILE* f) {
  if (b.size() < 46) return false;
  f->version = Get16(b, 4);
  f->frames = Get16(b, 22);
  f->ball_x = Get16(b, 28);
  f->ball_y = Get16(b, 30);
  f->index = Get32(b, 32);
  f->sun = Get16(b, 36);
  f->stretch = Get16(b, 38);
  f->size = Get16(b, 40);
  f->data = Get32(b, 42);
  if (f->data != b.size() - 46 || f->index + 6u * f->frames != b.size()) return false;
  for (u32 i = 0; i < f->frames; ++i) {
    const u32 at = Get32(b, f->index + 6 * i);
    if (Get16(b, f->index + 6 * i + 4) != 0 || at < 46 || at >= f->index) return false;
    std::vector<u8> map;
    size_t end = 0;
    if (!DecodeRuns(b.substr(0, f->index), at, 16384, &map, &end)) return false;
    // Each frame's code ends where the next one's begins, the last one's at the index.
    if (end != (i + 1 < f->frames ? Get32(b, f->index + 6 * (i + 1)) : f->index)) return false;
    for (u8& v : map) {
      if (v & 3) return false;  // each byte is a shade x 4
      v = static_cast<u8>(v >> 2);
    }
    f->maps.push_back(map);
  }
  return true;
}

TEST(GolferShadeTest, RunsDecodeToWhatWasCoded) {
  std::vector<u8> random(1000);
  u32 seed = 7;
  for (u8& v : random) v = static_cast<u8>((seed = seed * 1103515245 + 12345) >> 28);
  const struct {
    const char* what;
    std::vector<u8> bytes;
    size_t most;  // code bytes at most
  } cases[] = {
      {"one value throughout", std::vector<u8>(16384, 252), 256},
      {"alternating",
       [] {
         std::vector<u8> v(300);
         for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<u8>(i % 2);
         return v;
       }(),
       303},
      {"pairs stay literal", {1, 1, 2, 2, 3, 3, 4}, 8},
      {"a run of three", {9, 5, 5, 5, 9}, 6},
      {"129 alike, then another",
       [] {
         std::vector<u8> v(129, 4);
         v.push_back(8);
         return v;
       }(),
       6},
      {"noise", random, 1100},
      {"a single byte", {42}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = GolEncodeShadeRuns(c.bytes.data(), static_cast<u32>(c.bytes.size()));
    std::vector<u8> back;
    size_t end = 0;
    ASSERT_TRUE(DecodeRuns(code, 0, static_cast<u32>(c.bytes.size()), &back, &end));
    EXPECT_EQ(back, c.bytes);
    EXPECT_EQ(end, code.size());
    EXPECT_LE(code.size(), c.most);
  }
}

TEST(GolferShadeTest, TheFileHoldsItsHeadIndexAndEveryMap) {
  GOL_SHADE shade{40, 90, {std::vector<u8>(16384, 63), std::vector<u8>(16384, 63)}};
  for (u32 i = 0; i < 16384; i += 37) shade.maps[1][i] = static_cast<u8>(i % 64);
  const std::string file = GolEncodeShade(shade, 124);
  SHADE_FILE f;
  ASSERT_TRUE(ReadShade(file, &f));
  EXPECT_EQ(f.version, 0x105);
  EXPECT_EQ(f.frames, 2);
  EXPECT_EQ(f.ball_x, 40);
  EXPECT_EQ(f.ball_y, 90);
  EXPECT_EQ(f.sun, 0);
  EXPECT_EQ(f.stretch, 100);
  EXPECT_EQ(f.size, 124);
  // The first map follows the head, where the head-only read looks for it.
  EXPECT_EQ(Get32(file, f.index), 46u);
  EXPECT_EQ(f.maps, shade.maps);
  for (size_t at : {0u, 1u, 2u, 3u, 6u, 14u, 21u, 24u, 27u}) EXPECT_EQ(file[at], 0) << at;
}

TEST(GolferShadeTest, TheMapLiesWhereTheProgramLaysItsGrid) {
  // The program's grid for a ball point (mx, my), at the golfer's scale: U = (0, 1) toward
  // the camera, V = (1, 0) to its right; the ball moved by oa U - ob V; the start point
  // 4 SU - 8 SV from there; grid point (i, j) at start + i SV - j SU, with map x = i x 127 / 16
  // and map y = 127 - j x 127 / 8.
  const u16 points[][2] = {{64, 64}, {40, 90}, {100, 20}, {0, 127}};
  for (const auto& b : points) {
    SCOPED_TRACE(std::to_string(b[0]) + ", " + std::to_string(b[1]));
    const f64 oa = (b[1] - 64) / 128.0 * 3.5999755859375,
              ob = (b[0] - 64) / 128.0 * 3.5999755859375;
    const f64 su = 230.0 / 512, sv = 230.0 / 1024;
    for (i32 i = 0; i <= 16; i += 4)
      for (i32 j = 0; j <= 8; j += 2) {
        const f64 x = -ob - 8 * sv + i * sv, z = oa + 4 * su - j * su;
        f64 gx, gz;
        GolShadeCellPoint(b[0], b[1], i * 127 / 16.0, 127 - j * 127 / 8.0, &gx, &gz);
        EXPECT_NEAR(gx, x, 1e-9) << i << " " << j;
        EXPECT_NEAR(gz, z, 1e-9) << i << " " << j;
      }
  }
  // The ball point centres an extent: its middle falls on the map's middle.
  const f64 extents[][4] = {{0, 0, 0, 0}, {-0.5, 1.2, -0.6, 2.0}, {0.2, 1.0, 0.5, 1.5}};
  for (const auto& e : extents) {
    u16 bx, by;
    GolShadeBallPoint(e[0], e[1], e[2], e[3], &bx, &by);
    f64 x, z;
    GolShadeCellPoint(bx, by, 63.5, 63.5, &x, &z);
    EXPECT_NEAR(x, (e[0] + e[1]) / 2, 0.03);
    EXPECT_NEAR(z, (e[2] + e[3]) / 2, 0.03);
  }
}

std::string DemoFile(const std::string& name) {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/SWINGS/MPLR0001/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GolferShadeTest, TheDemoShadowsLieOnTheGolfersSideAndMoveWithTheSwing) {
  for (const char* name : {"DR000.SHD", "IR000.SHD", "PT000.SHD", "PT000B1.SHD", "PT000G2.SHD"}) {
    SCOPED_TRACE(name);
    SHADE_FILE f;
    ASSERT_TRUE(ReadShade(DemoFile(name), &f));
    ASSERT_GT(f.frames, 70);
    EXPECT_EQ(f.version, 0x105);
    EXPECT_EQ(f.size, 124);
    u32 changed = 0;
    for (u32 m = 0; m < f.frames; ++m) {
      const std::vector<u8>& map = f.maps[m];
      f64 sx = 0, count = 0;
      bool edge = false, dark = false;
      for (i32 y = 0; y < 128; ++y)
        for (i32 x = 0; x < 128; ++x) {
          const u8 v = map[y * 128 + x];
          if (v == 63) continue;
          edge |= x == 0 || y == 0 || x == 127 || y == 127;
          dark |= v == 0;
          if (v < 32) {
            sx += x;
            ++count;
          }
        }
      ASSERT_GT(count, 100) << m;
      EXPECT_FALSE(edge) << m;  // the whole shadow lies inside the map
      EXPECT_TRUE(dark) << m;
      if (m == 0) {
        // At address the shadow's middle lies right of the ball, on the film golfer's side.
        f64 x, z;
        GolShadeCellPoint(f.ball_x, f.ball_y, sx / count + 0.5, 64, &x, &z);
        EXPECT_GT(x, 0.15);
      }
      if (m > 0 && map != f.maps[m - 1]) ++changed;
    }
    EXPECT_GT(changed, f.frames / 3);
  }
}
}  // namespace
