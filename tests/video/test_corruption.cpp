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
#include "course/zbuffer.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/toolkit_fixture.h"
#include "tools/harness/clip_samples.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_clips.h"
#include "video/clip_fixture.h"
#include "video/hole_clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

u16 background_window = 0;
const VID_SCREEN_HOOKS kIntroPlaying = {nullptr, [] { return u16{1}; },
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

// A frame's fatal texts.
bool FrameFault(const std::string& text) {
  for (const char* fault :
       {"A huffman frame block is corrupt", "A huffman frame block has a frame size mismatch"})
    if (text.rfind(fault, 0) == 0) return true;
  return false;
}

TEST_F(ClipCorruptionTest, ADamagedClipIsNotOpenedOrIsFatalInItsFramesOrDrawsEveryFrame) {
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
                   EXPECT_TRUE(FrameFault(refusal)) << refusal;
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

// Damaged hole clips through the corruption harness: each of the four files of hole 3 (the
// kit's sample clip list of two records, camera track and frames, and a depth matte) cut, with its
// fields at their edge values (the angle track's also at 0, a tiny angle, NaN and infinities)
// and randomly changed, the other three as written. A damaged list, camera track or clip file
// gives no clip or a clip that plays; only a damaged frame stream found while decoding and a
// damaged matte are fatal. What opens is used to the end: every frame enlarged into targets
// smaller than, as large as and larger than the video window's picture, every frame camera
// read, the choice run for a table of shots and the frame search for a table of points.
class HoleClipCorruptionTest : public HoleClipTest {
 protected:
  void SetUp() override {
    HoleClipTest::SetUp();
    std::string error;
    ASSERT_TRUE(DemoSampleHoleClip(&sample_, &error)) << error;
    DEMO_ZB decoded;
    ASSERT_TRUE(DemoEncodeZbCompressed(DemoSampleDepthBuffer(), &matte_, &decoded, &error))
        << error;
    for (const char* suffix : {".LST", "B.VID", "B.QVF", "B.VZB"})
      WriteHoleFile(suffix, *Valid(suffix));
  }
  // The four files as written but the one given (written back after); the hole's clip opened
  // and used to the end.
  // The fatal text of a refusal ("" for none); whether the clip opened and one shot chose it.
  std::string OpenAndPlay(const std::string& suffix, const std::string& bytes, u16* opened,
                          u16* chosen) {
    WriteHoleFile(suffix, bytes);
    *opened = *chosen = 0;
    std::vector<MEMHANDLE> targets;
    const std::string refusal = CorruptFatalText([&] {
      ASSERT_EQ(VidLoadClipList(), 0);
      ASSERT_EQ(VidOpenHoleClip(), 0);
      if (!VidIsOpen()) return;
      *opened = 1;
      u16 w = 0, h = 0;
      VidGetFramePixels(&w, &h);
      const u32 picture = (2u * w + 2 * VID_CLIP_BORDER) * (h + 2u * VID_CLIP_BORDER);
      for (u32 pixels : {picture / 2, picture, picture + 2u * w + 9}) {
        targets.push_back(0);
        void* p = nullptr;
        ASSERT_EQ(MemAllocateMemory(2 * pixels, &targets.back(), &p, MID_BITMAP, 0), 0);
      }
      const u16 frames = VidGetClip()->header.frames;
      for (MEMHANDLE target : targets) {
        for (u16 n = 0; n < frames; ++n) EXPECT_EQ(VidDecodeFrame(target, n), 0);
        EXPECT_EQ(VidSeekFrame(target, static_cast<u16>(frames - 1)), 0);
      }
      CAMERA_VIEW camera;
      for (u16 n = 0; n <= VidGetFrameCount(); ++n) {
        const u16 status = VidGetFrameCamera(&camera, n);
        EXPECT_TRUE(status == 0 || status == EC_VIDEO_FRAME_RANGE) << status;
      }
      const i32 shots[][2][3] = {
          {{0, 0, -Metres(50)}, {0, Metres(2), -Metres(150)}},
          {{0, 0, -Metres(150)}, {0, Metres(2), -Metres(50)}},
          {{0, 0, 0}, {0, 0, 0}},
          {{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
           {-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1}},
          {{Metres(30), 0, -Metres(120)}, {-Metres(5), Metres(1), -Metres(190)}},
      };
      for (const auto& shot : shots) *chosen |= VidChooseClip(shot[0], shot[1]);
      for (i16 time : {0, 1500, 32767, -32768}) {
        u16 first = 0, last = 0;
        i16 duration = 0;
        VidFindShotFrames(shots[0][1], time, &first, &last, &duration);
        VidFindShotFrames(shots[3][0], time, &first, &last, &duration);
      }
    });
    VidClose();
    ZbfFreeFlightSlot();
    for (MEMHANDLE& target : targets) MemFreeMemory(&target);
    WriteHoleFile(suffix, *Valid(suffix));
    return refusal;
  }
  const std::string* Valid(const std::string& suffix) const {
    return suffix == ".LST"    ? &sample_.list
           : suffix == "B.VID" ? &sample_.cameras
           : suffix == "B.QVF" ? &sample_.clip.bytes
                               : &matte_;
  }

  DEMO_HOLE_CLIP_SAMPLE sample_;
  std::string matte_;
};

TEST_P(HoleClipCorruptionTest, ADamagedFileOfAHoleClipGivesNoClipIsFatalOrPlays) {
  std::vector<CORRUPT_FIELD> record = {{"letter", 0, 1, CORRUPT_INTEGER},
                                       {"frames", 2, 2, CORRUPT_INTEGER}};
  for (size_t k = 0; k < 3; ++k) record.push_back({"eye", 4 + 4 * k, 4, CORRUPT_INTEGER});
  for (size_t t = 0; t < 3; ++t) {
    for (size_t k = 0; k < 3; ++k)
      record.push_back({"target value", 16 + 14 * t + 4 * k, 4, CORRUPT_INTEGER});
    record.push_back({"target key", 28 + 14 * t, 2, CORRUPT_INTEGER});
  }
  for (size_t k = 0; k < 3; ++k) record.push_back({"field of view", 58 + 4 * k, 4, CORRUPT_FLOAT});
  record.push_back({"field of view key", 70, 2, CORRUPT_INTEGER});
  std::vector<CORRUPT_FIELD> cameras = {{"camera frames", 2, 2, CORRUPT_INTEGER}};
  for (size_t k = 0; k < 3; ++k) cameras.push_back({"eye", 4 + 4 * k, 4, CORRUPT_INTEGER});
  for (const CORRUPT_FIELD& f : CorruptTable(VID_HEADER_SIZE, 6, VID_FRAME_RECORD_SIZE,
                                             {{"sine of heading", 0, 2, CORRUPT_INTEGER},
                                              {"cosine of heading", 2, 2, CORRUPT_INTEGER},
                                              {"sine of pitch", 4, 2, CORRUPT_INTEGER},
                                              {"cosine of pitch", 6, 2, CORRUPT_INTEGER},
                                              {"scale", 8, 4, CORRUPT_INTEGER}}))
    cameras.push_back(f);
  const std::vector<CORRUPT_FIELD> matte = {{"magic and version", 0, 4, CORRUPT_INTEGER},
                                            {"expanded size", 4, 4, CORRUPT_INTEGER},
                                            {"first column", 40, 2, CORRUPT_INTEGER},
                                            {"end column", 42, 2, CORRUPT_INTEGER},
                                            {"row without occluder", 46, 2, CORRUPT_INTEGER},
                                            {"angle per column", 48, 4, CORRUPT_FLOAT},
                                            {"columns", 52, 2, CORRUPT_INTEGER}};
  const struct {
    const char* suffix;
    const std::string* valid;
    std::vector<CORRUPT_FIELD> fields;
    u64 seed;
  } files[] = {
      {".LST", &sample_.list, CorruptTable(0, 2, VID_CLIP_RECORD_SIZE, record), 45010},
      {"B.VID", &sample_.cameras, cameras, 45011},
      {"B.QVF", &sample_.clip.bytes, ClipFields(sample_.clip), 45012},
      {"B.VZB", &matte_, matte, 45013},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.suffix);
    u32 refused = 0, fatal = 0, played = 0, chosen_cases = 0;
    CorruptRun(CorruptCases(*file.valid, file.fields, 300, file.seed), [&](const CORRUPT_CASE& c) {
      SCOPED_TRACE(c.what);
      u16 opened = 0, chosen = 0;
      const std::string refusal = OpenAndPlay(file.suffix, c.bytes, &opened, &chosen);
      const std::string suffix = file.suffix;
      if (!refusal.empty()) {
        ++fatal;
        if (suffix == "B.VZB") {
          EXPECT_EQ(opened, 0);  // the depth buffer's own fatal error, in the open
        } else {
          EXPECT_EQ(suffix, "B.QVF") << refusal;
          EXPECT_TRUE(FrameFault(refusal)) << refusal;
        }
      } else {
        ++(opened ? played : refused);
        chosen_cases += chosen;
      }
      EXPECT_EQ(Held(), "0/0/0");
      if (c.bytes == *file.valid) {
        EXPECT_TRUE(opened && chosen && refusal.empty());
      }
    });
    EXPECT_GT(played, 1u);
    EXPECT_GT(chosen_cases, 0u);
    // Without its list a hole's clip still opens (and is never chosen).
    const std::string suffix = file.suffix;
    if (suffix == "B.VID" || suffix == "B.QVF") {
      EXPECT_GT(refused, 0u);
    }
    if (suffix == "B.VZB" || suffix == "B.QVF") {
      EXPECT_GT(fatal, 0u);
    }
  }
}

// Records of a field of view of 1e-30 degrees reach no point and do not qualify; as written,
// one of them does.
TEST_P(HoleClipCorruptionTest, RecordsOfATinyFieldOfViewDoNotQualify) {
  std::vector<VID_CLIP_RECORD> records(2);
  for (u32 k = 0; k < 2; ++k)
    VidParseClipRecord(reinterpret_cast<const u8*>(sample_.list.data()) + k * VID_CLIP_RECORD_SIZE,
                       &records[k]);
  for (bool tiny : {false, true}) {
    SCOPED_TRACE(tiny);
    if (tiny)
      for (VID_CLIP_RECORD& r : records)
        for (f32& v : r.field_of_view.value) v = 1e-30f;
    u16 opened = 0, chosen = 0;
    EXPECT_EQ(OpenAndPlay(".LST", DemoEncodeClipList(records), &opened, &chosen), "");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(chosen, tiny ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Layout16, HoleClipCorruptionTest, ::testing::Values(16u));
}  // namespace
