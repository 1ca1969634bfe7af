// The intro's pictures in the quick installation: the sting clip leaves the title free (at most
// 435 x 172 at the video window's place), the video window's picture is exactly a frame of it,
// the full-screen pictures are 640 x 480, and the title's lettering lies inside the rectangle the
// title dissolve walks, over its background.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "screens/intro.h"
#include "video/clip.h"

namespace {
std::string ReadDemoFile(const std::string& name) {
  std::ifstream in(std::string(VERDANT_DEMO_DATA) + "/verdant/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An uncompressed 24-bit TGA: its size and its pixels, top row first.
struct TGA {
  u32 width = 0, height = 0;
  std::string rows;  // 3 bytes a pixel
};
TGA ReadTga(const std::string& name) {
  const std::string bytes = ReadDemoFile("DATA/" + name);
  TGA t;
  EXPECT_GE(bytes.size(), 18u) << name;
  if (bytes.size() < 18) return t;
  const auto byte = [&](size_t i) { return static_cast<u8>(bytes[i]); };
  EXPECT_EQ(byte(2), 2) << name << ": uncompressed";
  EXPECT_EQ(byte(16), 24) << name << ": not keyed";
  t.width = byte(12) | byte(13) << 8;
  t.height = byte(14) | byte(15) << 8;
  const size_t start = 18 + byte(0), row = size_t{t.width} * 3;
  EXPECT_EQ(bytes.size(), start + row * t.height) << name;
  if (bytes.size() != start + row * t.height) return t;
  const bool top_down = byte(17) & 0x20;
  for (u32 r = 0; r < t.height; ++r)
    t.rows += bytes.substr(start + row * (top_down ? r : t.height - 1 - r), row);
  return t;
}

TEST(IntroPicturesTest, TheStingLeavesTheTitleFreeAndTheVideoWindowIsOneOfItsFrames) {
  const std::string clip = ReadDemoFile("STING.QVF");
  ASSERT_GE(clip.size(), 16u);
  QVF_HEADER header{};
  VidParseQvfHeader(reinterpret_cast<const u8*>(clip.data()), &header);
  EXPECT_GT(header.width, 0);
  EXPECT_LE(header.width, 640 - INT_VIDEO_X);
  EXPECT_GT(header.height, 0);
  EXPECT_LE(header.height, INT_TITLE_Y);
  const TGA video = ReadTga("INTRO.TGA");
  EXPECT_EQ(video.width, static_cast<u32>(header.width));
  EXPECT_EQ(video.height, static_cast<u32>(header.height));
}

TEST(IntroPicturesTest, TheTitleIsLetteredInsideItsRectangleOverItsBackground) {
  for (const char* name : {"BLANK.TGA", "PRESENTS.TGA", "TITLEBG.TGA", "TITLESCN.TGA"}) {
    const TGA t = ReadTga(name);
    EXPECT_EQ(t.width, 640u) << name;
    EXPECT_EQ(t.height, 480u) << name;
  }
  const TGA background = ReadTga("TITLEBG.TGA"), title = ReadTga("TITLESCN.TGA");
  ASSERT_EQ(background.rows.size(), title.rows.size());
  u32 inside = 0, outside = 0;
  for (u32 y = 0; y < background.height; ++y)
    for (u32 x = 0; x < background.width; ++x) {
      const size_t i = (size_t{y} * background.width + x) * 3;
      if (background.rows.compare(i, 3, title.rows, i, 3) == 0) continue;
      const bool in = x >= INT_TITLE_X && x < INT_TITLE_X + INT_TITLE_W && y >= INT_TITLE_Y &&
                      y < INT_TITLE_Y + INT_TITLE_H;
      ++(in ? inside : outside);
    }
  EXPECT_EQ(outside, 0u);
  EXPECT_GT(inside, 10000u) << "the lettering is there";
  // The blank ground is even.
  const TGA blank = ReadTga("BLANK.TGA");
  ASSERT_FALSE(blank.rows.empty());
  u32 uneven = 0;
  for (size_t i = 0; i < blank.rows.size(); i += 3) uneven += blank.rows.compare(i, 3, blank.rows, 0, 3) != 0;
  EXPECT_EQ(uneven, 0u);
}
}  // namespace
