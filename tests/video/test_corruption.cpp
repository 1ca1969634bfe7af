// Damaged named clips through the corruption harness: a clip of three frames cut, with every
// header field, frame end, tree field and frame block field at its edge values, and randomly
// changed. Each is not opened (60, nothing kept), or is fatal for a damaged frame stream, or
// has every frame drawn into windows smaller than, as large as and larger than the frame with
// the key background on and off, and then closes leaving nothing behind.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "corruption.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "video/clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

u16 background_window = 0;
const VID_SCREEN_HOOKS kIntroPlaying = {nullptr, nullptr, [] { return u16{1}; },
                                        [] { return background_window; }};

class ClipCorruptionTest : public toolkit_test::ToolkitTest {
 protected:
  u32 Layout() const override { return 16; }
  void SetUp() override {
    ToolkitTest::SetUp();
    background_window = Picture(2, 3, 100, 80);
    VidSetScreenHooks(&kIntroPlaying);
  }
  void TearDown() override {
    VidSetScreenHooks(nullptr);
    ToolkitTest::TearDown();
  }
  // A bitmap window at (x, y) with a picture of w x h pixels.
  u16 Picture(i16 x, i16 y, u16 w, u16 h) {
    const u16 window = Make(WinAllocWindowID(), x, y, 0, 0, WIN_ROOT, WSTYLE_ENABLED, CLS_BITMAP);
    BITMAP_INFO record{};
    record.format = 6;
    record.width = w;
    record.height = h;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(u32{w} * h * 2, &record.pixels, &p, MID_BITMAP, 0), 0);
    EXPECT_EQ(WinSetBitmapInfo(window, &record), 0);
    return window;
  }
  // Opens the file as a named clip and draws every frame into three windows, with and without
  // the key background, then the last from its keyframe; closed. The fatal text of a refusal
  // on the way ("" for none).
  std::string OpenAndDraw(const std::string& bytes, u16* opened) {
    WriteFile("CASE.QVF", bytes);
    *opened = 0;
    std::vector<u16> windows;
    const std::string refusal = CorruptFatalText([&] {
      if (VidLoadClip("CASE.QVF") != 0) return;
      *opened = 1;
      u16 w = 0, h = 0;
      VidGetFramePixels(&w, &h);
      for (i32 d : {-1, 0, 1})
        windows.push_back(Picture(static_cast<i16>(5 + d), 4, static_cast<u16>(std::max(1, w + d)),
                                  static_cast<u16>(std::max(1, h + d))));
      for (u16 key : {1, 0}) {
        VidSetKeyBackground(key);
        for (u16 window : windows) {
          MEMHANDLE target = 0;
          EXPECT_EQ(WinGetBitmapPixels(window, &target), 0);
          for (u16 frame = 0; frame < VidGetFrameCount(); ++frame)
            EXPECT_EQ(VidDecodeFrameToWindow(target, frame, window), 0);
          EXPECT_EQ(VidShowFrame(target, static_cast<u16>(VidGetFrameCount() - 1), window), 0);
        }
      }
    });
    VidCloseClip();
    for (u16 window : windows) WinDestroyWindow(&window);
    return refusal;
  }
};

// The clip's fields: the header's, the frame table's, the tree's header and first records, and
// each frame block's header.
std::vector<CORRUPT_FIELD> ClipFields(const DEMO_CLIP& clip) {
  const CLIP_LAYOUT at = LayoutOf(clip);
  std::vector<CORRUPT_FIELD> fields;
  for (size_t offset : {2, 4, 6, 8, 10, 12})
    fields.push_back({"header word", offset, 2, CORRUPT_INTEGER});
  for (size_t f = 0; f < clip.frames.size(); ++f)
    fields.push_back({"end of frame " + std::to_string(f), at.table + 4 * f, 4, CORRUPT_INTEGER});
  const std::vector<CORRUPT_FIELD> block = {{"symbol size", 1, 1, CORRUPT_INTEGER},
                                            {"N", 2, 4, CORRUPT_INTEGER},
                                            {"size", 6, 4, CORRUPT_INTEGER}};
  for (const CORRUPT_FIELD& f : block)
    fields.push_back({"tree " + f.name, at.tree_header + f.offset, f.width, f.kind});
  fields.push_back({"tree root", at.tree, 4, CORRUPT_INTEGER});
  for (const CORRUPT_FIELD& f : CorruptTable(at.tree + 4 + 12 * (clip.palette.size() + 1), 3, 12,
                                             {{"child of 0 in record", 4, 4, CORRUPT_INTEGER},
                                              {"child of 1 in record", 8, 4, CORRUPT_INTEGER}}))
    fields.push_back(f);
  u32 start = 0;
  for (size_t n = 0; n < clip.frames.size(); ++n) {
    for (const CORRUPT_FIELD& f : block)
      fields.push_back({"frame " + std::to_string(n) + " " + f.name, at.frames + start + f.offset,
                        f.width, f.kind});
    std::memcpy(&start, clip.bytes.data() + at.table + 4 * n, 4);
  }
  return fields;
}

TEST_F(ClipCorruptionTest, ADamagedClipIsNotOpenedOrIsFatalInItsFramesOrDrawsEveryFrame) {
  // A frame's fatal texts (the ball's position follows).
  auto frame_fault = [](const std::string& text) {
    for (const char* fault :
         {"A huffman frame block is corrupt", "A huffman frame block has a frame size mismatch"})
      if (text.rfind(fault, 0) == 0) return true;
    return false;
  };
  for (bool steps : {true, false}) {
    const DEMO_CLIP clip =
        Encode(Frames(8, 6, 3, Noise, [](u32 x, u32 y, u32) { return x == 2 && y < 3; }),
               {steps, 2, false, false});
    u32 refused = 0, fatal = 0, drawn = 0;
    CorruptRun(CorruptCases(clip.bytes, ClipFields(clip), 400, steps ? 45004 : 45005),
               [&](const CORRUPT_CASE& c) {
                 SCOPED_TRACE(c.what);
                 u16 opened = 0;
                 const std::string refusal = OpenAndDraw(c.bytes, &opened);
                 if (!refusal.empty()) {
                   ++fatal;
                   EXPECT_TRUE(frame_fault(refusal)) << refusal;
                   EXPECT_EQ(opened, 1);
                 } else {
                   ++(opened ? drawn : refused);
                   EXPECT_EQ(Held(), "0/0/0");
                 }
                 if (c.bytes == clip.bytes) {
                   EXPECT_TRUE(opened && refusal.empty());
                 }
               });
    EXPECT_GT(refused, 0u);
    EXPECT_GT(fatal, 0u);
    EXPECT_GT(drawn, 1u);
  }
}

// The largest frame is shown, a column more is not.
TEST_F(ClipCorruptionTest, AFrameOfTheScreensSizeOpensAndOneWiderDoesNot) {
  const DEMO_CLIP clip = Encode(Frames(640, 480, 1, OneColour), {false, 1, false, false});
  u16 opened = 0;
  EXPECT_EQ(OpenAndDraw(clip.bytes, &opened), "");
  EXPECT_EQ(opened, 1);
  std::string wider = clip.bytes;
  wider[6] = static_cast<char>(641 & 255);
  wider[7] = static_cast<char>(641 >> 8);
  EXPECT_EQ(OpenAndDraw(wider, &opened), "");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Held(), "0/0/0");
}
}  // namespace
