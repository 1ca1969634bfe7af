// Video tests: clips made by the data kit's writer from small made-up frames, written into
// drive C: and read back through the program; the display set up in either pixel layout.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/port.h"
#include "platform/surface.h"
#include "support.h"
#include "tools/kit/video/clip.h"
#include "video/clip.h"
#include "video/huffman.h"

namespace clip_test {
// Frames of made-up pictures: each pixel's red, green and blue from its place, the frame and
// a seed; alpha 0 where `transparent` says.
typedef void (*PAINT)(u32 x, u32 y, u32 frame, u8 rgb[3]);
inline std::vector<DEMO_PICTURE> Frames(u16 width, u16 height, u32 count, PAINT paint,
                                        bool (*transparent)(u32 x, u32 y, u32 frame) = nullptr) {
  std::vector<DEMO_PICTURE> frames;
  for (u32 f = 0; f < count; ++f) {
    DEMO_PICTURE p = DemoMakePicture(width, height, 0, 0, 0);
    for (u32 y = 0; y < height; ++y)
      for (u32 x = 0; x < width; ++x) {
        u8 rgb[3];
        paint(x, y, f, rgb);
        DemoSetPixel(&p, static_cast<i32>(x), static_cast<i32>(y), rgb[0], rgb[1], rgb[2],
                     transparent && transparent(x, y, f) ? 0 : 255);
      }
    frames.push_back(p);
  }
  return frames;
}

inline void Gradient(u32 x, u32 y, u32 f, u8 rgb[3]) {
  rgb[0] = static_cast<u8>(x * 4 + f * 8);
  rgb[1] = static_cast<u8>(y * 5);
  rgb[2] = static_cast<u8>(128 + x - y);
}
inline void Noise(u32 x, u32 y, u32 f, u8 rgb[3]) {
  u32 s = (x * 7919 + y * 104729 + f * 1299709) * 2654435761u;
  for (int c = 0; c < 3; ++c) s = s * 1664525 + 1013904223, rgb[c] = static_cast<u8>(s >> 24);
}
inline void OneColour(u32, u32, u32, u8 rgb[3]) { rgb[0] = 30, rgb[1] = 160, rgb[2] = 90; }
// 16 x 16 pixels of 256 colours, all different.
inline void Distinct(u32 x, u32 y, u32 f, u8 rgb[3]) {
  rgb[0] = static_cast<u8>(x * 16), rgb[1] = static_cast<u8>(y * 16);
  rgb[2] = static_cast<u8>(((x + y + f) % 16) * 16);
}

// The frames as a screen of the layout shows them.
inline std::vector<u16> InLayout(const std::vector<u16>& frame, u32 layout) {
  if (layout == 16) return frame;
  std::vector<u16> out;
  for (u16 c : frame) out.push_back(VidColourTo555(c));
  return out;
}

// A clip of these frames as the writer makes it.
inline DEMO_CLIP Encode(const std::vector<DEMO_PICTURE>& frames, const DEMO_CLIP_OPTIONS& options) {
  DEMO_CLIP clip{};
  std::string error;
  EXPECT_TRUE(DemoEncodeClip(frames, options, &clip, &error)) << error;
  return clip;
}

// Where the parts of a written clip begin in its file.
struct CLIP_LAYOUT {
  size_t table, tree_header, tree, frames;
};
inline CLIP_LAYOUT LayoutOf(const DEMO_CLIP& clip) {
  const size_t table = QVF_HEADER_SIZE + 2 * clip.palette.size();
  const size_t tree_header = table + 4 * clip.frames.size();
  const size_t tree = tree_header + HUF_HEADER_SIZE;
  return {table, tree_header, tree, tree + HufTreeDataSize(static_cast<u32>(clip.palette.size()))};
}

// A frame of the open clip, decoded.
inline std::vector<u16> Decoded(u16 frame) {
  EXPECT_EQ(VidDecodeFramePixels(frame), 0);
  u16 w = 0, h = 0;
  const u16* pixels = VidGetFramePixels(&w, &h);
  return pixels ? std::vector<u16>(pixels, pixels + u32{w} * h) : std::vector<u16>{};
}

// Blocks and files the video holds: "MID_VID blocks/MID_HUFF blocks/open handles".
inline std::string Held() {
  i16 handles = 0, streams = 0;
  FilGetOpenCounts(&handles, &streams);
  return std::to_string(MemCountBlocks(MID_VID)) + "/" + std::to_string(MemCountBlocks(MID_HUFF)) +
         "/" + std::to_string(handles);
}

class ClipTest : public StartupTest {
 protected:
  // Writes a clip of these frames as C:\name; the clip as written.
  DEMO_CLIP WriteClip(const std::string& name, const std::vector<DEMO_PICTURE>& frames,
                      const DEMO_CLIP_OPTIONS& options) {
    DEMO_CLIP clip = Encode(frames, options);
    WriteFile(name, clip.bytes);
    return clip;
  }
};

// The same with the display set up in the layout of the parameter (16 or 15).
class ClipLayoutTest : public ClipTest, public ::testing::WithParamInterface<u32> {
 protected:
  void SetUp() override {
    ClipTest::SetUp();
    ASSERT_EQ(PrtCreateMainWindow(nullptr), 1u);
    PltSetPixelLayout(GetParam());
    ASSERT_EQ(DspInit(1, 0), 1u);
    ASSERT_EQ(DspColourDepth, GetParam());
  }
};
}  // namespace clip_test
