// The hole clips of the data kit: the video window's picture, the clip maker's self-checks on
// the quick course's fixture design (and their failures on broken clips), and the quick
// installation's clip read by the program over the game screen, with a frame dumped to look at.
#include <cmath>
#include <string>
#include <vector>

#include "../course/scene/photo_fixture.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "course/views.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/surface.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/hole_clips.h"
#include "tools/kit/course/photo.h"
#include "video/clip.h"
#include "video/hole_clip.h"

namespace {
TEST(HoleClipKit, TheVideoWindowsPictureIsABevelledFrameRoundTheClip) {
  const DEMO_PICTURE edge = DemoVideoEdge(128, 192);
  ASSERT_EQ(edge.width, 264);
  ASSERT_EQ(edge.height, 200);
  auto at = [&](i32 x, i32 y) {
    const u8* p = &edge.rgba[(static_cast<size_t>(y) * edge.width + x) * 4];
    EXPECT_EQ(p[3], 255);
    return p[0] + p[1] + p[2];
  };
  // The lit bevel on the top and left, the shaded one on the bottom and right, the rims darker
  // than both; the inside black, and nothing of the colour key.
  for (i32 k = 1; k <= 2; ++k) {
    EXPECT_GT(at(132, k), at(132, 199 - k));
    EXPECT_GT(at(k, 100), at(263 - k, 100));
    EXPECT_GT(at(263 - k, 100), at(263, 100));
    EXPECT_GT(at(132, 199 - k), at(132, 196));
  }
  for (i32 y = 4; y < 196; ++y)
    for (i32 x = 4; x < 260; ++x) ASSERT_EQ(at(x, y), 0) << x << "," << y;
  for (size_t i = 0; i < edge.rgba.size(); i += 4)
    EXPECT_FALSE(edge.rgba[i] == 255 && edge.rgba[i + 1] == 0 && edge.rgba[i + 2] == 255);
}

// The matte covers the frames' bearings also where they lie either side of due +z, where the
// headings wrap from +180 to -180 degrees.
TEST(HoleClipKit, TheMatteCoversTheFramesBearingsWhereverTheyLook) {
  const f64 degree = 3.14159265358979 / 180;
  const struct {
    f64 first, last, middle;  // degrees
  } cases[] = {{10, 20, 15}, {179, -179, 180}, {-170, 170, 180}, {-5, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<CAMERA_VIEW> cameras;
    for (f64 h : {c.first, c.last})
      cameras.push_back({0, 0, 0, static_cast<i16>(std::lround(std::sin(h * degree) * 16384)),
                         static_cast<i16>(std::lround(std::cos(h * degree) * 16384)), 0, 16384, 400,
                         400});
    const CAMERA_VIEW m = DemoMatteCamera(cameras);
    const f64 heading = std::atan2(m.sin_heading, m.cos_heading) / degree;
    EXPECT_NEAR(std::remainder(heading - c.middle, 360), 0, 0.1);
    const f64 spread = std::fabs(std::remainder(c.last - c.first, 360)) / 2;
    EXPECT_NEAR(std::atan2(320.0, m.scale_x) / degree, spread + std::atan2(128.0, 400) / degree + 3,
                0.1);
  }
}

class HoleClipMakerTest : public StartupTest {
 protected:
  void TearDown() override {
    VidClose();
    CbFreeHole(&info_);
    StartupTest::TearDown();
  }
  DEMO_TARGET Target() { return {root_ + "/install/verdant", root_ + "/install/cd", true}; }
  // The quick course's fixture design written and its hole 1 loaded, filmed in 12 frames.
  void FilmFixture() {
    std::string error;
    ASSERT_TRUE(CbParseCourse(CbCourseOneText(), &course_, &error)) << error;
    ASSERT_TRUE(CbBuildCourse(course_, CB_BUILD{}, true, &built_, &error)) << error;
    ASSERT_TRUE(CbWriteHoles(Target(), course_, built_.holes, &error)) << error;
    ASSERT_TRUE(DemoMapDrives(Target()));
    CfgLoadSettings();
    CrsSetCurrentCourse(course_.number);
    ASSERT_TRUE(CbLoadHole(1, &info_));
    ASSERT_TRUE(CpSampleGround(info_.ground_surface, 2.0, 0.5, &grid_));
    ASSERT_TRUE(DemoFilmHole(Hole(), grid_, DEMO_QUICK_FRAMES, &clip_, &error)) << error;
  }
  const CB_HOLE& Hole() { return *built_.holes[0]; }
  // Installs the clip as hole 1's and runs the checks: "" or the failure.
  std::string Check(const DEMO_HOLE_CLIP& clip) {
    std::string error;
    EXPECT_TRUE(DemoInstallHoleClip(Target(), course_.number, 1, clip, &error)) << error;
    testing::internal::CaptureStdout();
    const bool ok = DemoCheckHoleClip(Hole(), grid_, clip, nullptr, &error);
    testing::internal::GetCapturedStdout();
    VidClose();
    return ok ? "" : error;
  }

  HOLE_INFO info_{};
  CP_GRID grid_;
  CB_COURSE course_;
  CB_BUILT built_;
  DEMO_HOLE_CLIP clip_;
};

TEST_F(HoleClipMakerTest, TheSelfChecksPassOnTheFixtureAndFailOnBrokenClips) {
  ASSERT_NO_FATAL_FAILURE(FilmFixture());
  const VID_CLIP_RECORD& r = clip_.record;
  // The tower stands 6 to 10 m above the ground, 30 to 50 m from the pin, the keys 1, 6, 12.
  const f64* pin = Hole().positions[CB_POSITIONS - 1];
  const f64 eye[3] = {r.eye[0] / 65536.0, r.eye[1] / 65536.0, r.eye[2] / 65536.0};
  const i32 foot[3] = {r.eye[0], 0, r.eye[2]};
  const f64 raised = eye[1] - TerGroundHeight(foot) / 65536.0;
  EXPECT_GE(raised, 6.0 - 1e-3);
  EXPECT_LE(raised, 10.0 + 1e-3);
  const f64 from_pin = std::hypot(eye[0] - pin[0], eye[2] - pin[1]);
  EXPECT_GE(from_pin, 30.0 - 1e-3);
  EXPECT_LE(from_pin, 50.0 + 1e-3);
  EXPECT_EQ(r.frames, 12);
  EXPECT_EQ(r.target[0].key, 6);
  EXPECT_EQ(r.field_of_view.key, 6);
  EXPECT_EQ(clip_.cameras.size(), 12u);
  EXPECT_LE(clip_.list.size() + clip_.vid.size() + clip_.qvf.size() + clip_.vzb.size(), 2u << 20);
  EXPECT_EQ(Check(clip_), "");

  // Frame cameras turned by a degree: the ground no longer projects onto its pixels.
  DEMO_HOLE_CLIP turned = clip_;
  for (CAMERA_VIEW& c : turned.cameras) {
    const f64 heading = std::atan2(c.sin_heading, c.cos_heading) + 3.14159265358979 / 180;
    c.sin_heading = static_cast<i16>(std::lround(std::sin(heading) * 16384));
    c.cos_heading = static_cast<i16>(std::lround(std::cos(heading) * 16384));
  }
  turned.vid = DemoEncodeClipCameras(r.eye, turned.cameras);
  EXPECT_NE(Check(turned).find("ground pixels project elsewhere"), std::string::npos);

  // A list whose target runs back from the pin: the approach no longer picks the clip.
  DEMO_HOLE_CLIP reversed = clip_;
  for (VID_TRACK& t : reversed.record.target) std::swap(t.value[0], t.value[2]);
  reversed.list = DemoEncodeClipList({reversed.record});
  EXPECT_NE(Check(reversed).find("choice"), std::string::npos);
}

class InstalledHoleClipTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    ASSERT_EQ(WinStartup(), 0);
    WinCreateRootWindow(8);
  }
  void TearDown() override {
    VidClose();
    PhotoTest::TearDown();
  }
};

// Hole 1's tee photo in window 200 and the middle frame of its clip in window 244 at (360, 24),
// inside the frame of the window's picture; the other holes of the quick installation have none.
TEST_P(InstalledHoleClipTest, HoleOnesClipPlaysInTheVideoWindow) {
  u16 screen = 0, video = 0;
  ASSERT_EQ(WinCreateWindow(&screen, 200, CLS_BITMAP, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 16),
            0);
  BITMAP_INFO photo{};
  ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(true, &photo));
  ASSERT_EQ(WinSetBitmapInfo(screen, &photo), 0);
  ASSERT_EQ(WinCreateWindow(&video, 244, CLS_BITMAP, WSTYLE_ENABLED, DEMO_VIDEO_WINDOW_X,
                            DEMO_VIDEO_WINDOW_Y, 0, 0, screen, 0),
            0);
  ASSERT_EQ(WinSetBitmapFromFile(video, PTH_DEFAULT, DEMO_VIDEO_EDGE_FILE, 1), 0);
  BITMAP_INFO* edge = nullptr;
  ASSERT_EQ(WinGetBitmapInfo(video, &edge), 0);
  const std::vector<u16> frame_only = Bytes<u16>(edge->pixels);

  ASSERT_EQ(VidLoadClipList(), 0);
  ASSERT_EQ(VidGetClipListCount(), 1);
  ASSERT_EQ(VidOpenHoleClip(), 0);
  ASSERT_EQ(VidIsOpen(), 1);
  EXPECT_EQ(VidHasDepthMatte(), 1);
  u16 w = 0, h = 0;
  VidGetFramePixels(&w, &h);
  ASSERT_EQ(edge->width, 2 * w + 8);
  ASSERT_EQ(edge->height, h + 8);
  // View 2 is the window's picture less its frame.
  CamSetViewport(static_cast<i16>(2 * w), static_cast<i16>(h), DEMO_VIDEO_WINDOW_X + 4,
                 DEMO_VIDEO_WINDOW_Y + 4, VID_CLIP_VIEW);
  const u16 middle = static_cast<u16>(std::min(48, VidGetFrameCount() / 2));
  ASSERT_EQ(VidSeekFrame(edge->pixels, middle), 0);
  const std::vector<u16> shown = Bytes<u16>(edge->pixels);
  // The frame stays; inside, the clip, the two pixels of each stored one alike.
  u32 changed = 0;
  for (u32 y = 0; y < edge->height; ++y)
    for (u32 x = 0; x < edge->width; ++x) {
      const u32 i = y * edge->width + x;
      const bool inside = x >= 4 && x < edge->width - 4u && y >= 4 && y < edge->height - 4u;
      if (!inside) {
        ASSERT_EQ(shown[i], frame_only[i]) << x << "," << y;
      } else if (x % 2 == 0) {
        ASSERT_EQ(shown[i], shown[i + 1]) << x << "," << y;
      }
      changed += shown[i] != frame_only[i];
    }
  EXPECT_GT(changed, 2u * w * h * 9 / 10);
  CAMERA_VIEW camera{};
  ASSERT_EQ(VidGetFrameCamera(&camera, middle), 0);
  EXPECT_EQ(std::memcmp(&camera, CamGetView(VID_CLIP_VIEW), sizeof camera), 0);
  WinRedrawAll();
  ScrUpdate();
  ASSERT_TRUE(
      PltDumpFrame((std::string("hole_clip_") + (Wide() ? "565" : "555") + ".png").c_str()));

  for (u8 hole = 2; hole <= CRS_HOLES; hole += 8) {
    SCOPED_TRACE(hole);
    CrsSetCurrentHole(hole);
    ASSERT_EQ(VidLoadClipList(), 0);
    EXPECT_EQ(VidGetClipListCount(), 0);
    EXPECT_EQ(VidIsOpen(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstalledHoleClipTest, ::testing::Values(16u, 15u));
}  // namespace
