// Hole clips: the records at their offsets, the clip list, the tracks, the clip's three files
// opened (and refused when missing, short or mismatched), the frames enlarged into the video
// window with each frame's camera in view 2, and the frame search.
#include <cmath>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "course/zbuffer.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_clips.h"
#include "tools/kit/video/clip.h"
#include "video/hole_clip_fixture.h"
#include "video/named.h"

namespace {
using namespace clip_test;

VID_CLIP_RECORD Record() {
  VID_CLIP_RECORD r{};
  r.letter = 'B';
  r.frames = 96;
  r.eye[0] = Metres(12.5), r.eye[1] = Metres(-3.25), r.eye[2] = Metres(-400);
  r.target[0] = Track(Metres(1), Metres(2), Metres(3), 40);
  r.target[1] = Track(-Metres(4), -Metres(5), -Metres(6), 41);
  r.target[2] = Track(0x7FFFFFFF, static_cast<i32>(0x80000000), 7, 42);
  r.field_of_view = {{28.0f, 18.0f, 14.0f}, 43};
  return r;
}

// The cameras of a clip: each a little turned from the one before.
std::vector<CAMERA_VIEW> Cameras(u32 count) {
  std::vector<CAMERA_VIEW> cameras;
  for (u32 k = 0; k < count; ++k) {
    const f64 heading = 0.01 * k, pitch = -0.05;
    auto q = [](f64 v) { return static_cast<i16>(std::lround(v * 16384)); };
    const i32 scale = static_cast<i32>(400 + k);
    cameras.push_back({Metres(10), Metres(8), Metres(-300), q(std::sin(heading)),
                       q(std::cos(heading)), q(std::sin(pitch)), q(std::cos(pitch)), scale, scale});
  }
  return cameras;
}
const i32 EYE[3] = {Metres(10), Metres(8), Metres(-300)};

bool SameCamera(const CAMERA_VIEW& a, const CAMERA_VIEW& b) {
  return a.eye_x == b.eye_x && a.eye_y == b.eye_y && a.eye_z == b.eye_z &&
         a.sin_heading == b.sin_heading && a.cos_heading == b.cos_heading &&
         a.sin_pitch == b.sin_pitch && a.cos_pitch == b.cos_pitch && a.scale_x == b.scale_x &&
         a.scale_y == b.scale_y;
}

TEST(HoleClipRecords, FieldsLieAtTheirUnalignedOffsets) {
  u8 bytes[VID_CLIP_RECORD_SIZE];
  std::memset(bytes, 0xEE, sizeof bytes);
  const VID_CLIP_RECORD r = Record();
  VidStoreClipRecord(r, bytes);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(BytGetU16(bytes + 2), 96);
  EXPECT_EQ(BytGetI32(bytes + 8), Metres(-3.25));
  EXPECT_EQ(BytGetI32(bytes + 16), Metres(1));
  EXPECT_EQ(BytGetU16(bytes + 28), 40);
  EXPECT_EQ(BytGetI32(bytes + 38), -Metres(6));
  EXPECT_EQ(BytGetU16(bytes + 42), 41);
  EXPECT_EQ(BytGetI32(bytes + 48), static_cast<i32>(0x80000000));
  EXPECT_EQ(BytGetU16(bytes + 56), 42);
  EXPECT_EQ(BytGetF32(bytes + 62), 18.0f);
  EXPECT_EQ(BytGetU16(bytes + 70), 43);
  // Byte 1 is not read.
  bytes[1] = 0x5A;
  VID_CLIP_RECORD back{};
  VidParseClipRecord(bytes, &back);
  u8 again[VID_CLIP_RECORD_SIZE];
  VidStoreClipRecord(back, again);
  bytes[1] = 0;
  EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);

  // The camera track's header and records.
  const std::vector<CAMERA_VIEW> cameras = Cameras(3);
  const std::string vid = DemoEncodeClipCameras(EYE, cameras);
  ASSERT_EQ(vid.size(), VID_HEADER_SIZE + 3 * VID_FRAME_RECORD_SIZE);
  const u8* v = reinterpret_cast<const u8*>(vid.data());
  EXPECT_EQ(BytGetU16(v + 2), 3);
  EXPECT_EQ(BytGetI32(v + 12), Metres(-300));
  EXPECT_EQ(BytGetI16(v + VID_HEADER_SIZE + 12), cameras[1].sin_heading);
  EXPECT_EQ(BytGetI16(v + VID_HEADER_SIZE + 12 + 6), cameras[1].cos_pitch);
  EXPECT_EQ(BytGetI32(v + VID_HEADER_SIZE + 24 + 8), 402);
  VID_HEADER header;
  VidParseVidHeader(v, &header);
  VID_FRAME_RECORD frame;
  VidParseFrameRecord(v + VID_HEADER_SIZE + 2 * VID_FRAME_RECORD_SIZE, &frame);
  EXPECT_TRUE(SameCamera(VidFrameCamera(header.eye, frame), cameras[2]));
}

TEST(HoleClipTracks, ValuesBetweenTheKeys) {
  const VID_TRACK track = Track(0, 40, 100, 5);
  const VID_ANGLE_TRACK angles = {{0.0f, 40.0f, 100.0f}, 5};
  const struct {
    u16 frame;
    i32 value;
  } cases[] = {{0, 0}, {4, 40}, {5, 55}, {8, 100}, {2, 20}, {6, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(VidTrackValue(track, 9, c.frame), c.value);
    EXPECT_FLOAT_EQ(VidAngleTrackValue(angles, 9, c.frame), static_cast<f32>(c.value));
  }
  // Truncating: a third of 10 a frame.
  EXPECT_EQ(VidTrackValue(Track(0, 10, 10, 4), 9, 1), 3);
  EXPECT_EQ(VidTrackValue(Track(0, -10, -10, 4), 9, 1), -3);
  // A middle key of 1 gives the first value at frame 0, and keys that meet the last one's.
  EXPECT_EQ(VidTrackValue(Track(7, 40, 100, 1), 2, 0), 7);
  EXPECT_EQ(VidAngleTrackValue({{7.0f, 40.0f, 100.0f}, 1}, 2, 0), 7.0f);
  EXPECT_EQ(VidTrackValue(Track(7, 40, 100, 9), 9, 8), 40);
  // A pan of 350 m over 96 frames in 16.16 needs more than 32 bits for the product.
  EXPECT_EQ(VidTrackValue(Track(0, Metres(175), Metres(350), 48), 96, 47), Metres(175));
  EXPECT_EQ(VidTrackValue(Track(0, Metres(175), Metres(350), 48), 96, 95), Metres(350));
}

class HoleClipFilesTest : public HoleClipTest {
 protected:
  // A clip of 8 x 6 pixels: `video` frames of a gradient over `cameras` camera frames.
  DEMO_CLIP WriteClip(u32 video, u32 cameras) {
    const DEMO_CLIP clip = Encode(Frames(8, 6, video, Gradient), {true, 2, true, false});
    WriteHoleFile("B.QVF", clip.bytes);
    WriteHoleFile("B.VID", DemoEncodeClipCameras(EYE, Cameras(cameras)));
    WriteHoleFile(".LST", DemoEncodeClipList({Record()}));
    return clip;
  }
};

TEST_P(HoleClipFilesTest, TheListHoldsAWholeRecordForEach72Bytes) {
  const struct {
    i32 length;  // -1: no list
    u16 count;
  } cases[] = {{144, 2}, {100, 1}, {72, 1}, {71, 0}, {0, 0}, {-1, 0}};
  VID_CLIP_RECORD second = Record();
  second.frames = 12;
  const std::string two = DemoEncodeClipList({Record(), second});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    WriteClip(4, 6);
    ASSERT_EQ(VidOpenHoleClip(), 0);
    ASSERT_EQ(VidIsOpen(), 1);
    if (c.length < 0)
      RemoveHoleFile(".LST");
    else
      WriteHoleFile(".LST", two.substr(0, static_cast<size_t>(c.length)));
    ASSERT_EQ(VidLoadClipList(), 0);
    EXPECT_EQ(VidGetClipListCount(), c.count);
    VID_CLIP_RECORD r{};
    EXPECT_EQ(VidGetClipRecord(1, &r), c.count == 2);
    if (c.count == 2) {
      EXPECT_EQ(r.frames, 12);
    }
    // Without a list the hole has no clip.
    EXPECT_EQ(VidIsOpen(), c.count ? 1 : 0);
    VidClose();
    EXPECT_EQ(Held(), "0/0/0");
  }
}

TEST_P(HoleClipFilesTest, TheVideoFramesAreTheCameraTracksLast) {
  WriteClip(90, 96);
  ASSERT_EQ(VidLoadClipList(), 0);
  ASSERT_EQ(VidOpenHoleClip(), 0);
  EXPECT_EQ(VidIsOpen(), 1);
  EXPECT_EQ(VidGetFrameCount(), 96);
  const std::vector<CAMERA_VIEW> cameras = Cameras(96);
  CAMERA_VIEW camera{};
  for (u16 n : {0, 1, 45, 89}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(VidGetFrameCamera(&camera, n), 0);
    EXPECT_TRUE(SameCamera(camera, cameras[n + 6]));
  }
  EXPECT_EQ(VidGetFrameCamera(&camera, 90), EC_VIDEO_FRAME_RANGE);
  VidSetCurrentFrame(500);
  EXPECT_EQ(VidGetCurrentFrame(), 95);
  // Opening a named clip drops the hole's clip and its list.
  WriteFile("STING.QVF", Encode(Frames(4, 4, 2, Noise), {true, 1, false, false}).bytes);
  ASSERT_EQ(VidLoadClip("STING.QVF"), 0);
  EXPECT_EQ(VidGetClipListCount(), 0);
  VidCloseClip();
  EXPECT_EQ(VidGetFrameCamera(&camera, 0), EC_VIDEO_NOT_LOADED);
  EXPECT_EQ(Held(), "0/0/0");
}

TEST_P(HoleClipFilesTest, MissingAndMismatchedFilesGiveNoClip) {
  const std::string short_vid = DemoEncodeClipCameras(EYE, Cameras(6));
  const struct {
    const char* what;
    u32 video, cameras;
    const char* vid;  // null: as written; "": removed; else cut to the header and records
    bool cut;
  } cases[] = {
      {"no camera track", 4, 6, "", false},
      {"more video than camera frames", 7, 6, nullptr, false},
      {"a camera track short of its last record", 4, 6, nullptr, true},
      {"a camera track of no frame", 4, 0, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteClip(c.video, c.cameras);
    if (c.vid && !*c.vid) RemoveHoleFile("B.VID");
    if (c.cut) WriteHoleFile("B.VID", short_vid.substr(0, short_vid.size() - 1));
    ASSERT_EQ(VidLoadClipList(), 0);
    ASSERT_EQ(VidGetClipListCount(), 1);
    EXPECT_EQ(VidOpenHoleClip(), 0);
    EXPECT_EQ(VidIsOpen(), 0);
    EXPECT_EQ(VidGetFrameCount(), 0);
    // The list goes with it.
    EXPECT_EQ(VidGetClipListCount(), 0);
    EXPECT_EQ(Held(), "0/0/0");
  }
  // A camera track without its frames is the file layer's fatal error.
  WriteClip(4, 6);
  RemoveHoleFile("B.QVF");
  EXPECT_NE(FatalText([] { VidOpenHoleClip(); }).find("HOLE03B.QVF"), std::string::npos);
}

TEST_P(HoleClipFilesTest, TheMatteGoesIntoTheFlightSlot) {
  DEMO_ZB decoded;
  std::string matte, error;
  ASSERT_TRUE(DemoEncodeZbCompressed(DemoSampleDepthBuffer(), &matte, &decoded, &error)) << error;
  WriteClip(4, 6);
  WriteHoleFile("B.VZB", matte);
  ASSERT_EQ(VidOpenHoleClip(), 0);
  EXPECT_EQ(VidHasDepthMatte(), 1);
  EXPECT_NE(*ZbfSlot(VID_MATTE_SLOT_KIND), 0);
  EXPECT_EQ(MemCountBlocks(MID_MAT1), 0);
  // A matte cut short, or none, frees the slot.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing);
    ASSERT_EQ(VidOpenHoleClip(), 0);
    ASSERT_NE(*ZbfSlot(VID_MATTE_SLOT_KIND), 0);
    if (missing)
      RemoveHoleFile("B.VZB");
    else
      WriteHoleFile("B.VZB", "");
    ASSERT_EQ(VidOpenHoleClip(), 0);
    EXPECT_EQ(VidIsOpen(), 1);
    EXPECT_EQ(VidHasDepthMatte(), 0);
    EXPECT_EQ(*ZbfSlot(VID_MATTE_SLOT_KIND), 0);
    WriteHoleFile("B.VZB", matte);
  }
  // A matte without memory: the memory code, the slot freed, no clip.
  ASSERT_EQ(VidOpenHoleClip(), 0);
  static size_t refused;
  refused = matte.size();
  const MEM_HEAP refusing = {
      [](size_t size) { return size >= refused && size < refused + 256 ? nullptr : malloc(size); },
      realloc, free};
  MemSetHeap(&refusing);
  const u16 status = VidOpenHoleClip();
  MemSetHeap(nullptr);
  EXPECT_NE(status, 0);
  EXPECT_EQ(VidIsOpen(), 0);
  EXPECT_EQ(VidHasDepthMatte(), 0);
  EXPECT_EQ(*ZbfSlot(VID_MATTE_SLOT_KIND), 0);
  EXPECT_EQ(MemCountBlocks(MID_MAT1), 0);
  VidClose();
  EXPECT_EQ(VidHasDepthMatte(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HoleClipFilesTest, ::testing::Values(16u, 15u));
}  // namespace

namespace {
using namespace clip_test;

// A camera at the eye looking along -z (or +z), level.
CAMERA_VIEW Looking(bool toward_minus_z) {
  return {0, Metres(2), 0,   0,  static_cast<i16>(toward_minus_z ? 16384 : -16384),
          0, 16384,     400, 400};
}

class HoleClipPlayTest : public HoleClipTest {
 protected:
  // A clip of 2 x 2 frames over these cameras, opened.
  void Open(u32 video, const std::vector<CAMERA_VIEW>& cameras) {
    WriteHoleFile("B.QVF", Encode(Frames(2, 2, video, Noise), {true, 6, false, false}).bytes);
    const i32 eye[3] = {0, Metres(2), 0};
    WriteHoleFile("B.VID", DemoEncodeClipCameras(eye, cameras));
    ASSERT_EQ(VidOpenHoleClip(), 0);
    ASSERT_EQ(VidIsOpen(), 1);
  }
};

TEST_P(HoleClipPlayTest, TheShotFramesAreTheLastThatShowThePoint) {
  const struct {
    i32 last;  // the last camera frame that looks at the point; -1 none
    u16 first_frame, last_frame;
    i16 duration;
  } cases[] = {{60, 12, 60, 4000}, {30, 0, 30, 4000}, {10, 0, 10, 3333}, {-1, 0, 0, 2500}};
  const i32 point[3] = {0, Metres(2), Metres(-50)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    std::vector<CAMERA_VIEW> cameras;
    for (i32 k = 0; k < 70; ++k) cameras.push_back(Looking(k <= c.last));
    Open(70, cameras);
    u16 first = 99, last = 99;
    i16 duration = 0;
    VidFindShotFrames(point, 5000, &first, &last, &duration);
    EXPECT_EQ(first, c.first_frame);
    EXPECT_EQ(last, c.last_frame);
    EXPECT_EQ(duration, c.duration);
  }
}

TEST_P(HoleClipPlayTest, FramesAreEnlargedIntoTheWindowKeyPixelsKeepingWhatWasThere) {
  // Frames change every second frame only, so odd frames hold the key everywhere; frame 12's
  // top left pixel is transparent.
  auto paint = [](u32 x, u32 y, u32 f, u8 rgb[3]) { Gradient(x, y, f / 2 * 2, rgb); };
  auto hole = [](u32 x, u32 y, u32 f) { return x == 0 && y == 0 && f >= 12; };
  const u16 w = 8, h = 6, pitch = 2 * w + 8;
  const DEMO_CLIP clip = Encode(Frames(w, h, 14, paint, hole), {true, 6, true, false});
  WriteHoleFile("B.QVF", clip.bytes);
  const std::vector<CAMERA_VIEW> cameras = Cameras(16);
  WriteHoleFile("B.VID", DemoEncodeClipCameras(EYE, cameras));
  ASSERT_EQ(VidOpenHoleClip(), 0);

  const u16 sentinel = 0x1234;
  MEMHANDLE target = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(u32{pitch} * (h + 8) * 2, &target, &p, MID_VID, 0), 0);
  u16* out = static_cast<u16*>(p);
  std::fill(out, out + pitch * (h + 8), sentinel);
  const std::vector<u16> shown = InLayout(clip.frames[12], GetParam());
  // Seeking to 13 with keyframes every 6 decodes 12 and 13: the pixel transparent from 12 on
  // is still the sentinel, and 13's key pixels show 12.
  ASSERT_EQ(VidSeekFrame(target, 13), 0);
  EXPECT_EQ(VidGetCurrentFrame(), 13);
  for (u32 r = 0; r < h + 8u; ++r)
    for (u32 x = 0; x < pitch; ++x) {
      const bool inside = r >= 4 && r < 4u + h && x >= 4 && x < 4u + 2 * w;
      const u16 want = inside && (r != 4 || x > 5) ? shown[(r - 4) * w + (x - 4) / 2] : sentinel;
      ASSERT_EQ(out[r * pitch + x], want) << r << "," << x;
    }
  EXPECT_TRUE(SameCamera(*CamGetView(VID_CLIP_VIEW), cameras[13 + 2]));
  // The next frame is 14: past the video frames, nothing.
  EXPECT_EQ(VidDecodeNextFrame(target), 0);
  EXPECT_EQ(VidGetCurrentFrame(), 13);

  // A target smaller than the picture is written only where it reaches.
  MEMHANDLE small = 0;
  const u32 small_pixels = pitch * 6 + 9;
  ASSERT_EQ(MemAllocateMemory(small_pixels * 2, &small, &p, MID_VID, 0), 0);
  u16* little = static_cast<u16*>(p);
  std::fill(little, little + small_pixels, sentinel);
  ASSERT_EQ(VidSeekFrame(small, 0), 0);
  const std::vector<u16> first = InLayout(clip.frames[0], GetParam());
  EXPECT_EQ(little[5 * pitch + 4], first[1 * w + 0]);
  EXPECT_EQ(little[6 * pitch + 8], first[2 * w + 2]);
  EXPECT_EQ(little[6 * pitch + 3], sentinel);
  MemFreeMemory(&small);
  MemFreeMemory(&target);
}

// A record of a camera tower 40 m behind a pin at the origin, the play along +z: the target
// from `from` to `to` metres along z (the front of the green at key 48), the field of view
// narrowing from 28 to 18 to 14 degrees.
VID_CLIP_RECORD Tower(f64 from, f64 front, f64 to, f32 last_fov = 14.0f) {
  VID_CLIP_RECORD r{};
  r.letter = 'B';
  r.frames = 96;
  r.eye[0] = 0, r.eye[1] = Metres(10), r.eye[2] = Metres(40);
  r.target[0] = Track(0, 0, 0, 48);
  r.target[1] = Track(0, 0, 0, 48);
  r.target[2] = Track(Metres(from), Metres(front), Metres(to), 48);
  r.field_of_view = {{28.0f, 18.0f, last_fov}, 48};
  return r;
}

TEST_P(HoleClipPlayTest, TheChoiceWantsAShotThatEndsInViewAndRunsWithThePan) {
  Open(4, Cameras(6));
  const f64 nan = std::nan("");
  const struct {
    const char* what;
    VID_CLIP_RECORD record;
    f64 start, end, end_x;  // along z, metres
    u16 chosen;
  } cases[] = {
      {"an approach to the pin", Tower(-100, -20, 0), -120, -2, 0, 1},
      {"a shot of just over 30 m", Tower(-100, -20, 0), -32.0 - 1 / 65536.0, -2, 0, 1},
      {"a shot of 30 m", Tower(-100, -20, 0), -32, -2, 0, 0},
      {"against the pan", Tower(-100, -20, 0), 30, -2, 0, 0},
      {"ending out of view", Tower(-100, -20, 0), -120, -2, 30, 0},
      {"ending beyond the reach", Tower(-100, -20, 0, 120.0f), -120, -2, 0, 0},
      // A pan under 10 m goes by the eye: away from it runs with the clip.
      {"a short pan toward the eye", Tower(-3, -2, 0), -120, -2, 0, 1},
      {"a short pan away from the eye", Tower(0, -2, -3), -120, -2, 0, 1},
      {"a short pan, the shot toward it", Tower(0, -2, -3), 30, -2, 0, 0},
      {"a field of view of 0", Tower(-100, -20, 0, 0.0f), -120, -2, 0, 0},
      {"a field of view of 180", Tower(-100, -20, 0, 180.0f), -120, -2, 0, 0},
      {"no field of view", Tower(-100, -20, 0, static_cast<f32>(nan)), -120, -2, 0, 0},
  };
  // A damaged record whose pan spans the whole 32-bit range, for a shot from the far corner: its
  // end in view and in reach, the alignment's products are taken in 64 bits.
  VID_CLIP_RECORD extreme = Tower(0, 0, 0);
  extreme.target[0] = Track(INT32_MAX, 0, 0, 48);
  extreme.target[2] = Track(INT32_MIN, 0, 0, 48);
  WriteHoleFile(".LST", DemoEncodeClipList({extreme}));
  ASSERT_EQ(VidLoadClipList(), 0);
  const i32 corner[3] = {INT32_MIN, 0, INT32_MAX}, green[3] = {0, 0, Metres(-2)};
  EXPECT_EQ(VidChooseClip(corner, green), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VID_CLIP_RECORD r = c.record;
    if (std::string(c.what) == "a field of view of 0") r.field_of_view = {{0, 0, 0}, 48};
    WriteHoleFile(".LST", DemoEncodeClipList({r}));
    ASSERT_EQ(VidLoadClipList(), 0);
    const i32 start[3] = {0, 0, Metres(c.start)}, end[3] = {Metres(c.end_x), 0, Metres(c.end)};
    EXPECT_EQ(VidChooseClip(start, end), c.chosen);
  }
  // View 2 is left with the last record's camera; none without a clip.
  WriteHoleFile(".LST", DemoEncodeClipList({Tower(-100, -20, 0), Tower(-90, -30, -5)}));
  ASSERT_EQ(VidLoadClipList(), 0);
  const i32 start[3] = {0, 0, Metres(-120)}, end[3] = {0, 0, Metres(-2)};
  EXPECT_EQ(VidChooseClip(start, end), 1);
  const VID_CLIP_RECORD second = Tower(-90, -30, -5);
  i32 target[3];
  VidRecordTarget(second, 85, target);
  EXPECT_EQ(target[2], Metres(-30) + (86 - 48) * (Metres(-5) - Metres(-30)) / 48);
  CamSetViewport(256, 192, 364, 28, 5);
  CamLookAt(second.eye, target, (18 + 38 * (14 - 18) / 48.0f) * 3.1415927f / 180, 5);
  EXPECT_TRUE(SameCamera(*CamGetView(VID_CLIP_VIEW), *CamGetView(5)));
  VidFreeClipBlocks();
  EXPECT_EQ(VidChooseClip(start, end), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HoleClipPlayTest, ::testing::Values(16u, 15u));
}  // namespace
