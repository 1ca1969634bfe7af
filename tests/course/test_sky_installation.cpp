// The quick installation's photos with their painted sky: hole 1's tee photo shown in the game
// screen's window from the pack and from the loose files, painted only where its mask says, and
// every photo's stored mask against the course builder's renderer for the photo's camera.
#include <string>
#include <vector>

#include "core/files.h"
#include "core/options.h"
#include "course/scene/loader.h"
#include "course/scene/photo_fixture.h"
#include "gfx/jpeg.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"

namespace {

u16 HalfCover() { return 50; }  // game option 10: half the sky clouded

class InstalledSkyTest : public PhotoTest {
 protected:
  void SetUp() override {
    PhotoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MapQuickInstallation());
    OptSetOption(OPT_GREEN_GRID, 0);
    OptSetOption(OPT_CLOUDS, 1);
    // The installation's cloud pictures.
    static const CLD_HOOKS clouds = {HalfCover};
    CldSetHooks(&clouds);
    CldFree();
    CldInit();
  }
  // A loose file of hole 1's photo, read by the program: its bytes.
  static std::string LooseFile(u16 photo, const char* extension) {
    char name[128];
    std::snprintf(name, sizeof name, "%sHOLE01\\01%04u%s", PthGetPath(PTH_COURSE_DATA), photo,
                  extension);
    MEMHANDLE block = 0;
    EXPECT_EQ(FilLoadWhole(name, &block, FIL_BINARY), 1) << name;
    std::vector<u8> bytes = Bytes<u8>(block);
    MemFreeMemory(&block);
    return std::string(bytes.begin(), bytes.end());
  }
  // A sky block's mask, one byte a pixel.
  static std::vector<u8> DecodeMask(const std::string& code) {
    std::vector<u8> bits(CLD_MASK_BYTES), mask(640 * 480);
    CldDecodeMask(reinterpret_cast<const u8*>(code.data()), static_cast<u32>(code.size()),
                  bits.data());
    for (u32 i = 0; i < mask.size(); ++i) mask[i] = bits[i >> 3] >> (i & 7) & 1;
    return mask;
  }
};

// The tee photo in window 200 from the pack and from the loose files: the same frame; against
// the photo's own JPEG, only pixels under its sky mask change and most of them do.
TEST_P(InstalledSkyTest, TheTeePhotoShowsItsPaintedSkyInTheGameScreen) {
  ASSERT_EQ(WinStartup(), 0);
  WinCreateRootWindow(4);
  WinRegisterClass(CLS_GAMESCREEN, 4, WinBitmapProc);
  u16 screen = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_GAMESCREEN, WSTYLE_ENABLED, 0, 0, 640, 480,
                            WIN_ROOT, 32),
            0);
  std::vector<u16> frames[2];
  for (int packed = 1; packed >= 0; --packed) {
    SCOPED_TRACE(packed ? "packed" : "loose");
    BITMAP_INFO photo{};
    ASSERT_NO_FATAL_FAILURE(LoadInstalledHoleOne(packed != 0, &photo));
    ASSERT_EQ(WinSetBitmapInfo(screen, &photo), 0);
    PhoRedisplayCurrent();
    MEMHANDLE shown = 0;
    ASSERT_EQ(WinGetBitmapPixels(screen, &shown), 0);
    EXPECT_EQ(shown, photo.pixels);
    WinRedrawAll();
    ScrUpdate();
    frames[packed] = std::vector<u16>(Primary(), Primary() + 640 * 480);
    CrsFreeHoleData();
  }
  EXPECT_TRUE(frames[0] == frames[1]);
  const std::string path = std::string("installed_tee_photo_") + (Wide() ? "565" : "555") + ".png";
  ASSERT_TRUE(PltDumpFrame(path.c_str()));

  // The photo as stored, decoded by the program, and its mask.
  const std::vector<u8> mask = DecodeMask(LooseFile(1, ".SKY"));
  MEMHANDLE plain = 0;
  u16 w = 0, h = 0;
  ASSERT_EQ(JpgLoadFile((std::string(PthGetPath(PTH_COURSE_DATA)) + "HOLE01\\010001.JPG").c_str(),
                        &plain, &w, &h),
            0);
  const std::vector<u16> stored = Bytes(plain);
  MemFreeMemory(&plain);
  ASSERT_EQ(stored.size(), 640u * 480u);
  u32 sky = 0, changed = 0;
  for (u32 i = 0; i < 640 * 480; ++i) {
    if (!mask[i]) {
      ASSERT_EQ(frames[1][i], stored[i]) << "ground pixel " << i % 640 << "," << i / 640;
      continue;
    }
    ++sky;
    changed += frames[1][i] != stored[i];
  }
  EXPECT_GT(sky, 640u * 40u);
  EXPECT_GT(changed, sky * 9 / 10);
}

// Every photo's stored mask, decoded by the program's sky code, is exactly the set of pixels
// whose rays the renderer finds meet no ground and no tree (those the quick build plants), for
// the camera the database gives the photo.
TEST_P(InstalledSkyTest, EveryPhotosMaskIsTheRenderersMisses) {
  if (!Wide()) GTEST_SKIP() << "the masks do not depend on the layout";
  CB_COURSE course;
  CB_BUILT built;
  std::string error;
  ASSERT_TRUE(CbParseCourse(CbCourseOneText(), &course, &error)) << error;
  ASSERT_TRUE(CbBuildCourse(course, {}, true, &built, &error)) << error;
  const std::vector<CP_TREE> trees = CpTreesOf(built.holes[0]->objects);
  ASSERT_FALSE(trees.empty());
  CrsSetCurrentCourse(1);
  HOLE_INFO hole{};
  ASSERT_TRUE(CbLoadHole(1, &hole));
  CP_GRID grid;  // sampled at the builder's steps
  ASSERT_TRUE(CpSampleGround(hole.ground_surface, 2.0, 0.5, &grid));
  SysCourseDataSwitch = 0;
  u16 count = 0;
  ASSERT_EQ(PhoLoadDatabase(1, &database_, &count), 0);
  EXPECT_GE(count, 6u);
  for (u16 photo = 1; photo <= count; ++photo) {
    SCOPED_TRACE(photo);
    CAMERA_VIEW camera{};
    ASSERT_EQ(PhoGetCamera(photo, database_, &camera), 0);
    CP_RENDER render;
    CpRender(camera, grid, CP_LOOK{0, &trees}, &render);
    const std::vector<u8> mask = DecodeMask(LooseFile(photo, ".SKY"));
    const std::vector<u8> shown = CpSkyShown(render);
    u32 differ = 0, first = 0;
    for (u32 i = 0; i < 640 * 480; ++i)
      if (mask[i] != shown[i] && differ++ == 0) first = i;
    EXPECT_EQ(differ, 0u) << "first at " << first % 640 << "," << first / 640;
  }
  CbFreeHole(&hole);
}
INSTANTIATE_TEST_SUITE_P(Layouts, InstalledSkyTest, testing::Values(15u, 16u));
}  // namespace
