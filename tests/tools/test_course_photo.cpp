// The course photos: the sky mask's run code, the renderer and the depth buffer held to the
// program's projection, ground ray and depth-buffer queries by the self-checks, which fail when
// the photo or its depth buffer is off; the rest positions, the placed cameras and the proof; the
// photos of the quick course.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/camera.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/occlusion.h"
#include "course/scene/loader.h"
#include "course/scene/photochoice.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "support.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"
#include "tools/kit/formats/scramble.h"

namespace {
class CoursePhotoTest : public StartupTest {
 protected:
  void TearDown() override {
    CbFreeHole(&hole_);
    StartupTest::TearDown();
  }
  DEMO_TARGET Target() { return {root_ + "/install/verdant", root_ + "/install/cd", true}; }
  // The practice ground written and loaded as the swing-test view loads it; with a ground file
  // given, under that ground instead of its own.
  void LoadPracticeGround(const std::string& land = "") {
    const DEMO_TARGET target = Target();
    ASSERT_TRUE(DemoWritePracticeGround(target));
    if (!land.empty()) {
      ASSERT_TRUE(DemoWriteFile(target.program + "/DATA/HOLE00.LND", land));
    }
    ASSERT_TRUE(DemoMapDrives(target));
    CfgLoadSettings();
    ASSERT_EQ(TerLoadGroundData(0, &hole_), 1);
    ASSERT_TRUE(CpSampleGround(hole_.ground_surface, 2.0, 0.5, &grid_));
  }
  // A photo over a ground of one region of its own under the practice ground's areas, from an
  // eye (metres) looking along a heading, pitched down by degrees.
  CP_PHOTO PhotoOver(const DEMO_LND_REGION& region, const DEMO_HEIGHT& height, const f64 eye[3],
                     f64 heading, f64 pitch_degrees, CAMERA_VIEW* camera) {
    std::string land, error;
    CP_PHOTO photo;
    EXPECT_TRUE(DemoEncodeLnd({region}, height, &land, &error)) << error;
    LoadPracticeGround(land);
    *camera = CpCameraFacing(eye, heading, -pitch_degrees * 3.14159265358979 / 180);
    EXPECT_TRUE(CpMakePhoto(*camera, grid_, CP_LOOK{0.0}, &photo, &error)) << error;
    return photo;
  }
  // The quick course's fixture design (or the design named, on every hole) written and its
  // hole 1 loaded.
  void LoadFixture(const CB_OPTIONS& options = CB_OPTIONS{}, const std::string& design = "") {
    std::string error;
    ASSERT_TRUE(CbParseCourse(CbCourseOneText(), &course_, &error)) << error;
    CB_BUILD build;
    build.options = options;
    build.only = design;
    built_ = CB_BUILT{};
    ASSERT_TRUE(CbBuildCourse(course_, build, design.empty(), &built_, &error)) << error;
    const DEMO_TARGET target = Target();
    ASSERT_TRUE(CbWriteHoles(target, course_, built_.holes, &error)) << error;
    ASSERT_TRUE(DemoMapDrives(target));
    CfgLoadSettings();
    CrsSetCurrentCourse(course_.number);
    ASSERT_TRUE(CbLoadHole(1, &hole_));
    ASSERT_TRUE(CpSampleGround(hole_.ground_surface, 2.0, 0.5, &grid_));
  }
  // The fixture's cameras as the quick build places them: placed once for all the tests of a
  // process (the same fixture always gets the same cameras).
  CP_CAMERAS PlacedCameras() {
    static CP_CAMERAS placed;
    if (placed.views.empty()) {
      std::string error;
      EXPECT_TRUE(CpPlaceCameras(built_.designs.begin()->second, grid_, CpPlaceOptions(true),
                                 &placed, &error))
          << error;
      EXPECT_TRUE(placed.depth.empty());
    }
    return placed;
  }
  CP_CHECKS Check(const CAMERA_VIEW& camera, const CP_PHOTO& photo) {
    CP_CHECKS checks;
    CpCheckPhoto(camera, grid_, photo.render, photo.sky, photo.zb_packed, photo.zb_plain, &checks);
    return checks;
  }
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  HOLE_INFO hole_{};
  CP_GRID grid_;
  CB_COURSE course_;
  CB_BUILT built_;
};

// A mask of sky rows: each row's runs of sky as (from, to) columns.
std::vector<u8> Mask(const std::vector<std::vector<std::pair<u32, u32>>>& rows, u32 first_row) {
  std::vector<u8> sky(CP_PIXELS, 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (const auto& run : rows[r])
      for (u32 x = run.first; x < run.second; ++x) sky[(first_row + r) * CP_WIDTH + x] = 1;
  return sky;
}

TEST(CourseSkyMask, RunCodeGivesBackTheMaskAndItsLastRow) {
  const struct {
    const char* what;
    std::vector<u8> sky;
    i16 head;  // the i16 at byte 2
  } cases[] = {
      {"no sky", std::vector<u8>(CP_PIXELS, 0), 0},
      {"sky on row 0 only", Mask({{{0, 640}}}, 0), 1},
      {"short and long runs", Mask({{{0, 5}, {40, 400}, {639, 640}}, {{1, 2}}, {{0, 640}}}, 100),
       103},
      {"sky to the last row", std::vector<u8>(CP_PIXELS, 1), 479},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = CpEncodeSky(c.sky);
    ASSERT_GT(code.size(), 16u);
    EXPECT_EQ(static_cast<i16>(static_cast<u8>(code[2]) | static_cast<u8>(code[3]) << 8), c.head);
    EXPECT_EQ(code.back(), '\0');
    std::vector<u8> decoded;
    std::string error;
    ASSERT_TRUE(CpDecodeSky(code, &decoded, &error)) << error;
    EXPECT_EQ(decoded, c.sky);
  }
}

TEST(CourseSkyMask, DamagedCodesAreRefused) {
  const std::string good = CpEncodeSky(Mask({{{0, 320}}}, 0));  // rows 0 and 1
  auto with = [&](size_t at, const std::string& bytes) {
    std::string code = good.substr(0, at) + bytes;
    return code;
  };
  const struct {
    const char* what;
    std::string code;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 2)},
      {"a row longer than 640", with(16, std::string("\x62\x80\x20\x80\x00", 5))},
      {"a row without its run to the end", with(16, std::string("\x62\x7F\x00", 3))},
      {"more rows than the head says", with(16, std::string("\x20\x80\x80\x00", 4))},
      {"fewer rows than the head says", with(16, std::string("\x20\x00", 2))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> decoded;
    std::string error;
    EXPECT_FALSE(CpDecodeSky(c.code, &decoded, &error));
    EXPECT_NE(error, "");
  }
}

// The renderer's table of patches gives every height and slope bit for bit as the program's
// ground look-ups do: anywhere on the map, on the edges of cells and regions, and off the map.
TEST_F(CoursePhotoTest, TheSurfaceTableAgreesWithTheGroundLookUps) {
  LoadFixture();
  const CP_SURFACE& surface = *grid_.surface;
  ASSERT_GT(surface.regions.size(), 2u);
  std::vector<std::pair<i32, i32>> points;
  std::mt19937 random(11);
  for (const CP_PATCHES& g : surface.regions) {
    std::uniform_int_distribution<i32> x(g.min_x - 65536, g.max_x + 65536);
    std::uniform_int_distribution<i32> z(g.min_z - 65536, g.max_z + 65536);
    for (int k = 0; k < 4000; ++k) points.push_back({x(random), z(random)});
    // Cell edges and the region's own edges, a unit either side.
    for (int k = 0; k < 400; ++k) {
      const i32 ex =
          g.min_x + (std::uniform_int_distribution<i32>(0, g.columns)(random) << g.x_shift);
      const i32 ez = g.min_z + (std::uniform_int_distribution<i32>(0, g.rows)(random) << g.z_shift);
      for (i32 d : {-1, 0, 1})
        points.push_back({ex + d, z(random)}), points.push_back({x(random), ez + d});
    }
  }
  u32 on_map = 0;
  for (const auto& p : points) {
    const i32 point[3] = {p.first, 0, p.second};
    const i32 height = TerGroundHeight(point);
    ASSERT_EQ(CpSurfaceHeight(surface, p.first, p.second), height) << p.first << ", " << p.second;
    i32 dx = 0, dz = 0, sx = 0, sz = 0;
    TerGroundSlope(point, &dx, &dz);
    CP_AT at;
    if (CpSurfacePatch(surface, p.first, p.second, &at)) {
      CpPatchSlope(at, &sx, &sz);
      ++on_map;
    }
    ASSERT_EQ(sx, dx) << p.first << ", " << p.second;
    ASSERT_EQ(sz, dz) << p.first << ", " << p.second;
  }
  EXPECT_GT(on_map, points.size() / 2);
  EXPECT_LT(on_map, points.size());
}

// The index of the areas against the program's own look-ups, for a ball at rest and a moving
// one: anywhere on the map, round every box's edges (its own and the moving ball's metre wider),
// and at and round the vertices, where the nearest vertex decides (the index's cells and its
// hand-over to the program's scan for points a few centimetres from a vertex).
TEST_F(CoursePhotoTest, TheAreaIndexGivesTheProgramsLies) {
  for (const std::string design : {"", "mere"}) {
    SCOPED_TRACE(design);
    CbFreeHole(&hole_);
    LoadFixture(CB_OPTIONS{}, design);
    const std::shared_ptr<const CP_AREA_INDEX> index = CpIndexAreas();
    ASSERT_TRUE(index);
    void* data = nullptr;
    ASSERT_EQ(MemGetPointerFromID(TerAreaList(), &data), 0);
    const u8* list = static_cast<const u8*>(data);
    const i16 areas = static_cast<i16>(BytGetU16(list + 4));
    ASSERT_GT(areas, 3);
    std::vector<std::pair<i32, i32>> points;
    std::mt19937 random(5);
    auto within = [&](i32 from, i32 to) {
      return std::uniform_int_distribution<i32>(from, to)(random);
    };
    auto fixed = [](f64 metres) { return static_cast<i32>(std::lround(metres * 65536)); };
    for (int k = 0; k < 20000; ++k)
      points.push_back({within(fixed(grid_.min_x), fixed(grid_.max_x)),
                        within(fixed(grid_.min_z), fixed(grid_.max_z))});
    for (i16 a = 0; a < areas; ++a) {
      const u8* area = list + TER_AREAS_OFFSET + TER_AREA_BYTES * static_cast<u32>(a);
      const i32 box[4] = {BytGetI32(area + 2), BytGetI32(area + 6), BytGetI32(area + 10),
                          BytGetI32(area + 14)};
      for (int k = 0; k < 200; ++k)
        for (i32 edge : {0, 65536})
          for (i32 d : {-1, 0, 1}) {
            points.push_back({box[0] - edge + d, within(box[1], box[3])});
            points.push_back({box[2] + edge + d, within(box[1], box[3])});
            points.push_back({within(box[0], box[2]), box[1] - edge + d});
            points.push_back({within(box[0], box[2]), box[3] + edge + d});
          }
      const u8* vertices = list + BytGetU32(area + 20);
      const u16 count = BytGetU16(area);
      for (u16 v = 0; v < count; v += static_cast<u16>(1 + count / 300)) {
        const i32 vx = BytGetI32(vertices + 8 * v), vz = BytGetI32(vertices + 8 * v + 4);
        for (i32 r : {0, 1, 40, 3000, 4100, 6000, 30000, 200000})
          points.push_back({vx + within(-r, r), vz + within(-r, r)});
      }
    }
    u32 kinds = 0;
    u16 seen[2][256] = {};
    for (const auto& p : points) {
      const i32 point[3] = {p.first, 0, p.second};
      const u16 lie = TerLieAt(point, 0);
      u16 current = lie;
      const u16 tracked = TerLieAtTracked(point, &current, 0);
      ASSERT_EQ(CpIndexedLie(*index, point), lie) << p.first << ", " << p.second;
      ASSERT_EQ(CpIndexedLieTracked(*index, point), tracked) << p.first << ", " << p.second;
      kinds += !seen[0][lie >> 8]++;
      kinds += !seen[1][tracked >> 8]++;
    }
    // Fairway, rough, sand, tee, green, out of bounds (and water on the mere) met, by either.
    EXPECT_GE(kinds, 10u);
  }
}

TEST_F(CoursePhotoTest, SwingTestScenePassesEveryCheckAndRepeatsItsBytes) {
  LoadPracticeGround();
  const CAMERA_VIEW camera = CpSwingTestCamera();
  CP_PHOTO photo, again;
  std::string error;
  ASSERT_TRUE(CpMakePhoto(camera, grid_, CP_LOOK{0.0}, &photo, &error)) << error;
  const CP_CHECKS checks = Check(camera, photo);
  EXPECT_TRUE(CpChecksPass(checks, &error)) << error;
  EXPECT_GE(checks.ground, 0.99);
  EXPECT_EQ(checks.projected, 1.0);
  // The ground is level under the ball's place and the range runs to the horizon.
  const i32 ball[3] = {1769472, 0, -1245184};
  EXPECT_EQ(TerGroundHeight(ball), 0);
  EXPECT_EQ(photo.render.sky[0], 1);
  EXPECT_EQ(photo.render.sky[CP_PIXELS - 1], 0);
  ASSERT_TRUE(CpMakePhoto(camera, grid_, CP_LOOK{0.0}, &again, &error)) << error;
  EXPECT_EQ(again.jpeg, photo.jpeg);
  EXPECT_EQ(again.sky, photo.sky);
  EXPECT_EQ(again.zb_packed, photo.zb_packed);
}

// The fixture's trees photographed from a camera behind one of them looking at the green,
// with the hole loaded as the program loads it: the photo passes its checks with them,
// their pixels are never sky, and the program's masks agree with the photo: a pixel of a tree
// is hidden for a sprite behind it but a pixel just beside its silhouette is not, and a ball
// on the ground behind a crest loses exactly the pixels that show nearer ground.
TEST_F(CoursePhotoTest, TheMasksAgreeWithTheTreesAndCrestsOfThePhoto) {
  LoadFixture();
  const CB_HOLE& fixture = *built_.holes[0];
  ASSERT_EQ(fixture.planted.size(), 2u);
  ASSERT_EQ(SolViewObjectCount(0), 0);
  // A camera 7 m behind the first tree as seen from the pin, 1.7 m up, looking at the pin.
  const CB_TREE& before = fixture.planted[0];
  const f64 pin[3] = {fixture.positions[CB_PIN][0], fixture.pin_height / 65536.0,
                      fixture.positions[CB_PIN][1]};
  const f64 away = std::hypot(before.x - pin[0], before.z - pin[2]);
  f64 eye[3] = {before.x + (before.x - pin[0]) / away * 7, 0,
                before.z + (before.z - pin[2]) / away * 7};
  const i32 eye_foot[3] = {static_cast<i32>(eye[0] * 65536), 0, static_cast<i32>(eye[2] * 65536)};
  eye[1] = TerGroundHeight(eye_foot) / 65536.0 + 1.7;
  const f64 heading = std::atan2(pin[0] - eye[0], eye[2] - pin[2]);
  const f64 pitch = -std::atan2(eye[1] - pin[1], std::hypot(pin[0] - eye[0], pin[2] - eye[2])) +
                    std::atan(60.0 / CP_SCALE);
  CAMERA_VIEW camera{};
  camera.eye_x = static_cast<i32>(eye[0] * 65536);
  camera.eye_y = static_cast<i32>(eye[1] * 65536);
  camera.eye_z = static_cast<i32>(eye[2] * 65536);
  camera.sin_heading = static_cast<i16>(std::lround(std::sin(heading) * 16384));
  camera.cos_heading = static_cast<i16>(std::lround(std::cos(heading) * 16384));
  camera.sin_pitch = static_cast<i16>(std::lround(std::sin(pitch) * 16384));
  camera.cos_pitch = static_cast<i16>(std::lround(std::cos(pitch) * 16384));
  camera.scale_x = camera.scale_y = CP_SCALE;
  const std::vector<CP_TREE> trees = CpTreesOf(fixture.objects);
  CP_PHOTO photo;
  std::string error;
  ASSERT_TRUE(CpMakePhoto(camera, grid_, CP_LOOK{0.0, &trees}, &photo, &error)) << error;
  // The trees leave the sky mask and the depth buffer to the ground (this look across the
  // hills beyond the out-of-bounds line fails the ground-ray check with or without them).
  const CP_CHECKS checks = Check(camera, photo);
  EXPECT_TRUE(checks.sky_ok);
  EXPECT_TRUE(checks.expands_ok);
  EXPECT_EQ(checks.visible_unexcused, 0u);
  EXPECT_EQ(checks.hidden_unexcused, 0u);
  const CP_RENDER& r = photo.render;
  const std::vector<u8> sky = CpSkyShown(r);
  u32 tree_pixels = 0, over_sky = 0;
  for (u32 i = 0; i < CP_PIXELS; ++i)
    if (r.tree[i]) {
      ++tree_pixels;
      over_sky += r.sky[i];
      EXPECT_EQ(sky[i], 0) << i;
    }
  EXPECT_GT(tree_pixels, 3000u);
  EXPECT_GT(over_sky, 500u);

  // The program's side: the photo's camera in view 0, its depth buffer in slot 0, the hole's
  // objects (loaded with the hole) seen from it.
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
  CamSetView(&camera, 0);
  MEMHANDLE zb = 0;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(static_cast<u32>(photo.zb_plain.size()), &zb, &p, MID_DATA, 0), 0);
  std::memcpy(p, photo.zb_plain.data(), photo.zb_plain.size());
  ZbfLoad(zb, 0);
  MemFreeMemory(&zb);
  SolSelectForPhoto(1);
  SolBuildViewObjectTable(0);
  ASSERT_GE(SolViewObjectCount(0), 1);

  auto at = [](u32 pixel) {
    return std::pair<i32, i32>(static_cast<i32>(pixel % CP_WIDTH),
                               static_cast<i32>(pixel / CP_WIDTH));
  };
  auto depth_of = [](const f64 world[3]) {
    const i32 w[3] = {static_cast<i32>(world[0] * 65536), static_cast<i32>(world[1] * 65536),
                      static_cast<i32>(world[2] * 65536)};
    i32 c[3];
    CamWorldToCamera(c, w, 0);
    return static_cast<f64>(c[2]);
  };
  // The mask of a rectangle at a depth (its bytes, 0 hidden).
  auto mask_of = [](const i16 rect[4], f64 depth) {
    const u32 size = static_cast<u32>((rect[2] - rect[0] + 1) * (rect[3] - rect[1] + 1));
    MEMHANDLE mask = 0;
    void* q = nullptr;
    EXPECT_EQ(MemAllocateMemory(size, &mask, &q, MID_DATA, 0), 0);
    std::memset(q, 1, size);
    OccBuildMask(mask, rect, depth, 0, size == 1 ? 2 : 1);
    MemGetPointerFromID(mask, &q);
    std::vector<u8> bytes(static_cast<u8*>(q), static_cast<u8*>(q) + size);
    MemFreeMemory(&mask);
    return bytes;
  };
  auto trees_near = [&](u32 pixel, i32 reach) {
    const auto [x, y] = at(pixel);
    u32 n = 0;
    for (i32 dy = -reach; dy <= reach; ++dy)
      for (i32 dx = -reach; dx <= reach; ++dx) {
        const i32 nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < static_cast<i32>(CP_WIDTH) &&
            ny < static_cast<i32>(CP_HEIGHT))
          n += r.tree[static_cast<u32>(ny) * CP_WIDTH + static_cast<u32>(nx)];
      }
    return n;
  };
  // The tree a pixel shows: the planted one nearer its bearing from the eye.
  auto tree_depth = [&](u32 pixel) {
    const auto [x, y] = at(pixel);
    f64 ray[3];
    CpPixelRay(camera, x + 0.5, y + 0.5, ray);
    const f64 b = std::atan2(ray[0], -ray[2]);
    f64 best = 1e9, depth = 0;
    for (const CB_TREE& t : fixture.planted) {
      f64 e = std::remainder(std::atan2(t.x - eye[0], eye[2] - t.z) - b, 2 * 3.14159265358979);
      if (std::fabs(e) < best) {
        best = std::fabs(e);
        const f64 foot[3] = {t.x, t.y, t.z};
        depth = depth_of(foot);
      }
    }
    return depth;
  };
  // A sprite 2 m behind the tree, where the photo shows sky or ground well behind it.
  std::mt19937 random(7);
  std::uniform_int_distribution<u32> any(0, CP_PIXELS - 1);
  u32 inside = 0, outside = 0;
  for (u32 tries = 0; tries < 400000 && (inside < 200 || outside < 200); ++tries) {
    const u32 pixel = any(random);
    const f64 depth = tree_depth(pixel) - 2 * 65536;
    if (!(r.sky[pixel] || r.distance[pixel] > -depth / 65536.0 * 1.3 + 4)) continue;
    const bool in = r.tree[pixel] && trees_near(pixel, 1) == 9;
    const bool beside = !r.tree[pixel] && trees_near(pixel, 3) == 0 && trees_near(pixel, 6) > 0;
    if ((in && inside >= 200) || (beside && outside >= 200) || !(in || beside)) continue;
    ++(in ? inside : outside);
    const auto [x, y] = at(pixel);
    const i16 rect[4] = {static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x),
                         static_cast<i16>(y)};
    EXPECT_EQ(mask_of(rect, depth)[0], in ? 0 : 1) << x << " " << y;
  }
  EXPECT_EQ(inside, 200u);
  EXPECT_EQ(outside, 200u);

  // Crests: a column where the ground seen jumps far back from one row to the next; a ball on
  // the far ground just above the jump, its rectangle reaching below it.
  u32 crests = 0;
  for (u32 x = 8; x < CP_WIDTH - 8 && crests < 20; x += 7)
    for (u32 y = CP_HEIGHT - 8; y > 8; --y) {
      const u32 below = y * CP_WIDTH + x, above = below - CP_WIDTH;
      if (r.sky[below] || r.sky[above] || r.tree[below] || r.tree[above] ||
          r.distance[above] < r.distance[below] * 1.5 + 3)
        continue;
      const f64 hit[3] = {r.hit[above * 3], r.hit[above * 3 + 1] + 0.02, r.hit[above * 3 + 2]};
      const f64 ball = depth_of(hit), reach = -ball / 65536.0;
      const i16 rect[4] = {static_cast<i16>(x - 2), static_cast<i16>(y - 3),
                           static_cast<i16>(x + 3), static_cast<i16>(y + 2)};
      const std::vector<u8> m = mask_of(rect, ball);
      for (i32 row = 0; row < 6; ++row)
        for (i32 col = 0; col < 6; ++col) {
          const u32 q =
              static_cast<u32>(rect[1] + row) * CP_WIDTH + static_cast<u32>(rect[0] + col);
          // Left out: trees, ground about as far as the ball, and the rows next to the crest
          // (the photo samples a pixel's middle, the program its corner).
          auto nearer_at = [&](u32 k) { return !r.sky[k] && r.distance[k] < reach; };
          const bool nearer = nearer_at(q);
          if (r.tree[q] || (!r.sky[q] && std::fabs(r.distance[q] - reach) < 0.25 * reach) ||
              nearer_at(q - CP_WIDTH) != nearer || nearer_at(q + CP_WIDTH) != nearer)
            continue;
          EXPECT_EQ(m[static_cast<size_t>(row * 6 + col)], nearer ? 0 : 1)
              << "crest at " << x << " " << y << ", pixel " << rect[0] + col << " "
              << rect[1] + row;
        }
      ++crests;
      break;
    }
  EXPECT_GT(crests, 3u);

  // Coverage with the camera as the hole's only photo: a rest position whose ball the photo
  // shows behind a tree is covered only when the trees are gone; one clear of the trees is
  // covered alike with them and without.
  CP_CAMERAS only;
  only.views = {camera};
  only.ordinary = 1;
  only.depth = {*ZbfSlot(0)};
  *ZbfSlot(0) = 0;
  CpInstallChoice(fixture, only);
  struct TRIAL {
    CP_SAMPLE sample;
    bool behind, covered;
  };
  std::vector<TRIAL> trials;
  for (const CP_SAMPLE& sample : CpRestSamples(fixture, 0.5, 0.5, false)) {
    i32 ball[3] = {sample.x, 0, sample.z};
    ball[1] = TerGroundHeight(ball) + 1311;  // 2 cm up
    i16 screen[2];
    if (CamProjectPoint(ball, screen, 0) != 0) continue;
    const u32 pixel = static_cast<u32>(screen[1]) * CP_WIDTH + static_cast<u32>(screen[0]);
    const bool behind = r.tree[pixel] && trees_near(pixel, 1) == 9;
    if (!behind && trees_near(pixel, 3) != 0) continue;
    trials.push_back({sample, behind, CpSampleCovered(grid_, only, sample, nullptr)});
  }
  SolFreeHole();
  u32 behind = 0, uncovered_by_trees = 0, clear_covered = 0;
  for (const TRIAL& t : trials) {
    const bool without = CpSampleCovered(grid_, only, t.sample, nullptr);
    SCOPED_TRACE(std::to_string(t.sample.x / 65536.0) + " " + std::to_string(t.sample.z / 65536.0));
    if (t.behind) {
      ++behind;
      EXPECT_FALSE(t.covered);
      uncovered_by_trees += without;
    } else {
      EXPECT_EQ(t.covered, without);
      clear_covered += t.covered;
    }
  }
  CpRemoveChoice();
  CpFreeDepthBuffers(&only);
  EXPECT_GT(behind, 50u);
  EXPECT_GE(uncovered_by_trees, 3u);  // the few this far camera would get but for the tree
  EXPECT_GT(clear_covered, 10u);
}

TEST_F(CoursePhotoTest, ChecksFailWhenThePhotoOrItsFilesAreOff) {
  LoadFixture();
  const CAMERA_VIEW camera = PlacedCameras().views[0];
  CP_PHOTO photo;
  std::string error;
  ASSERT_TRUE(CpMakePhoto(camera, grid_, CP_LOOK{0.0}, &photo, &error)) << error;
  const CP_CHECKS intact = Check(camera, photo);
  ASSERT_TRUE(CpChecksPass(intact, &error)) << error;
  ASSERT_GT(intact.hidden_samples, 100u);

  // (1) A photo rendered with the heading one degree off.
  CAMERA_VIEW turned = camera;
  const f64 h = std::atan2(camera.sin_heading, camera.cos_heading) + 3.14159265358979 / 180;
  turned.sin_heading = static_cast<i16>(std::lround(std::sin(h) * 16384));
  turned.cos_heading = static_cast<i16>(std::lround(std::cos(h) * 16384));
  CP_PHOTO off;
  ASSERT_TRUE(CpMakePhoto(turned, grid_, CP_LOOK{0.0}, &off, &error)) << error;
  CP_CHECKS checks;
  CpCheckPhoto(camera, grid_, off.render, photo.sky, photo.zb_packed, photo.zb_plain, &checks);
  EXPECT_LT(checks.visible, 0.995);
  EXPECT_GT(checks.visible_unexcused, 0u);
  EXPECT_FALSE(CpChecksPass(checks, &error));

  // (2) The crest line that hides the most sampled points (of the first four) taken from every
  // column.
  f64 worst = 1.0;
  for (size_t k = 0; k < 4; ++k) {
    DEMO_ZB thinned = photo.zb;
    for (auto& column : thinned.columns)
      if (column.size() > k) column.erase(column.begin() + static_cast<std::ptrdiff_t>(k));
    std::string packed, plain;
    DEMO_ZB decoded;
    ASSERT_TRUE(DemoEncodeZbCompressed(thinned, &packed, &decoded, &error)) << error;
    ASSERT_TRUE(DemoEncodeZbPlain(decoded, &plain, &error)) << error;
    CpCheckPhoto(camera, grid_, photo.render, photo.sky, packed, plain, &checks);
    EXPECT_TRUE(checks.expands_ok);
    worst = std::min(worst, checks.hidden);
  }
  EXPECT_LT(worst, 0.995);

  // (4) A sky mask that misses one pixel of sky; (5) a plain buffer that is not the packed one's.
  std::vector<u8> sky = photo.render.sky;
  const size_t first_sky = static_cast<size_t>(std::find(sky.begin(), sky.end(), 1) - sky.begin());
  sky[first_sky] = 0;
  std::string plain = photo.zb_plain;
  plain[plain.size() - 1] ^= 0x40;
  CpCheckPhoto(camera, grid_, photo.render, CpEncodeSky(sky), photo.zb_packed, plain, &checks);
  EXPECT_FALSE(checks.sky_ok);
  EXPECT_FALSE(checks.expands_ok);
}

// A synthetic ground of 16 m cells: level ground that rises 1 in 4 from 300 m ahead of the
// eye to the map's edge 512 m ahead, where the photo shows sky above the rise. The photo passes
// its checks (which it fails when the ground is sampled without the program's spline table:
// each cell then lies level, and the rise is a flight of steps). Ground rising to the edge
// hides no ground on the map, yet it is the skyline: what lies beyond the edge below it is
// hidden, above it seen, and the ground itself stays visible.
TEST_F(CoursePhotoTest, TheSkylineAtTheMapsEdgeHidesWhatLiesBeyondIt) {
  const i32 m = 65536;
  const f64 eye[3] = {0.0, 1.7, 0.0};
  CAMERA_VIEW camera;
  const CP_PHOTO photo = PhotoOver(
      {-256 * m, -512 * m, 32, 36, 20, 20},
      [m](i32, i32 z) { return z < -300 * m ? (-300 * m - z) / 4 : 0; }, eye, 0.0, 3, &camera);
  std::string error;
  EXPECT_TRUE(CpChecksPass(Check(camera, photo), &error)) << error;
  EXPECT_EQ(photo.render.sky[CP_WIDTH * 100 + 320], 1);  // above the rise's top
  EXPECT_EQ(photo.render.sky[CP_WIDTH * 200 + 320], 0);
  MEMHANDLE zb = BlockHolding(photo.zb_plain);
  ASSERT_NE(ZbfLoad(zb, 0), 0);
  MemFreeMemory(&zb);
  // The skyline: the rise's top, 53 m up 512 m ahead, some 0.1 radians above the eye.
  const struct {
    const char* what;
    f64 x, y, z;
    bool above_ground;  // y above the ground there, else above the level ground
    u16 visible;
  } cases[] = {
      {"beyond the edge, low", 0, 20, -600, false, 0},
      {"beyond the edge off to the left, below the skyline", -90, 45, -700, false, 0},
      {"beyond the edge, above the skyline", 0, 100, -600, false, 1},
      {"beyond the edge off to the right, above the skyline", 120, 130, -900, false, 1},
      {"on the rise near the edge", 0, 0.02, -500, true, 1},
      {"on the rise off to the right", 80, 0.02, -450, true, 1},
      {"on the level ground", 10, 0.02, -100, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    i32 point[3] = {static_cast<i32>(c.x * m), 0, static_cast<i32>(c.z * m)};
    point[1] = static_cast<i32>(c.y * m) + (c.above_ground ? TerGroundHeight(point) : 0);
    EXPECT_EQ(ZbfPointVisible(point, 0), c.visible);
  }
  MemFreeMemory(ZbfSlot(0));
}

// The program's ground ray tests the ground only where it crosses cell edges and takes it for
// straight between them: over rolling ground of 16 m cells its grazing hits lie well over 1 %
// of their distance from the renderer's, yet in the same cell, which the check accepts. A
// renderer marching a grid 10 m under the ground is still caught.
TEST_F(CoursePhotoTest, GroundRaysAgreeToTheCellTheProgramResolves) {
  const i32 m = 65536;
  const f64 eye[3] = {3.0, 1.7, 0.0};
  CAMERA_VIEW camera;
  const CP_PHOTO photo = PhotoOver(
      {-512 * m, -768 * m, 64, 64, 20, 20},
      [](i32 x, i32 z) {
        return static_cast<i32>(1.5 * 65536 * std::sin(2 * 3.14159265358979 * x / 65536 / 80) *
                                std::cos(2 * 3.14159265358979 * z / 65536 / 64));
      },
      eye, 0.3, 2, &camera);
  std::string error;
  const CP_CHECKS checks = Check(camera, photo);
  EXPECT_TRUE(CpChecksPass(checks, &error)) << error;
  EXPECT_GE(checks.ground, 0.99);

  // Of the ground pixels within the program's reach, how many of its hits lie more than 1 % of
  // their distance from the renderer's.
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
  CamSetView(&camera, 0);
  u32 reached = 0, off = 0;
  for (u32 pixel = 7; pixel < CP_PIXELS; pixel += 997) {
    const i16 screen[2] = {static_cast<i16>(pixel % CP_WIDTH), static_cast<i16>(pixel / CP_WIDTH)};
    i32 deep[3] = {0, 0, -700 * m}, out[3];
    CamScreenToWorld(screen, deep, 0);
    f64 ray[3], t = 0;
    for (int k = 0; k < 3; ++k) ray[k] = deep[k] / 65536.0 - eye[k];
    const f64 length = std::hypot(ray[0], ray[1], ray[2]);
    for (f64& v : ray) v /= length;
    if (!CpRayHit(grid_, eye, ray, &t) || !CamScreenToGround(screen, out, 0)) continue;
    ++reached;
    const f64 d =
        std::hypot(out[0] / 65536.0 - eye[0], out[1] / 65536.0 - eye[1], out[2] / 65536.0 - eye[2]);
    off += std::fabs(d - t) > 0.01 * t;
  }
  EXPECT_GT(reached, 100u);
  EXPECT_GT(off, reached / 20);

  CP_GRID low = grid_;
  for (CP_LAYER* layer : {&low.map, &low.fine})
    for (f32& h : layer->heights) h -= 10;
  CP_CHECKS sunk;
  CpCheckPhoto(camera, low, photo.render, photo.sky, photo.zb_packed, photo.zb_plain, &sunk);
  EXPECT_LT(sunk.ground, 0.9);
}

TEST_F(CoursePhotoTest, ProvisionalCamerasStandAboveTheGroundLookingDown) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  for (bool quick : {true, false}) {
    SCOPED_TRACE(quick ? "quick" : "full");
    const std::vector<CAMERA_VIEW> cameras = CpProvisionalCameras(hole, quick);
    ASSERT_GE(cameras.size(), 6u);
    if (quick) {
      EXPECT_LE(cameras.size(), 8u);
    }
    for (const CAMERA_VIEW& c : cameras) {
      const i32 eye[3] = {c.eye_x, 0, c.eye_z};
      const f64 above = (c.eye_y - TerGroundHeight(eye)) / 65536.0;
      EXPECT_GE(above, 1.6);
      EXPECT_LE(above, 1.8);
      EXPECT_GT(c.eye_x / 65536.0, grid_.min_x);
      EXPECT_LT(c.eye_x / 65536.0, grid_.max_x);
      EXPECT_GT(c.eye_z / 65536.0, grid_.min_z);
      EXPECT_LT(c.eye_z / 65536.0, grid_.max_z);
      const f64 pitch = std::atan2(c.sin_pitch, c.cos_pitch) * 180 / 3.14159265358979;
      EXPECT_LE(pitch, -3.0);
      EXPECT_GE(pitch, -8.0);
      EXPECT_EQ(c.scale_x, 764);
      EXPECT_EQ(c.scale_y, 764);
    }
    // The first looks from behind the championship tee toward play (-z).
    EXPECT_GT(cameras[0].eye_z, 0);
    EXPECT_GT(cameras[0].cos_heading, 15000);
  }
}

TEST_F(CoursePhotoTest, RestSamplesAreTheInPlayRegionWithItsTrackedBand) {
  auto rest = [](u16 l) {
    const u16 code = l >> 8 & 0x7F;
    return (l & 0x8000) && code != CB_WATER && code != CB_OUT_OF_BOUNDS;
  };
  // The band beyond the out-of-bounds box where a moving ball is tracked in play: left in play
  // when the out-of-bounds areas end at their box, out of bounds when they reach past it.
  for (const f64 past_box : {0.0, CB_OPTIONS{}.oob_past_box}) {
    SCOPED_TRACE(past_box);
    CbFreeHole(&hole_);
    CB_OPTIONS options;
    options.oob_past_box = past_box;
    LoadFixture(options);
    const CB_HOLE& hole = built_.designs.begin()->second;
    const std::vector<CP_SAMPLE> samples = CpRestSamples(hole, 2.0, 0.5, true);
    ASSERT_GT(samples.size(), 5u);
    // The championship tee first.
    EXPECT_EQ(samples[0].x, static_cast<i32>(std::lround(hole.positions[3][0] * 65536)));
    EXPECT_EQ(samples[0].z, static_cast<i32>(std::lround(hole.positions[3][1] * 65536)));
    EXPECT_EQ(samples[0].material, CB_TEE);
    u32 band = 0, fine = 0;
    const f64* box = hole.oob_box;
    for (const CP_SAMPLE& s : samples) {
      const i32 point[3] = {s.x, 0, s.z};
      const u16 lie = TerLieAt(point, 0);
      u16 current = lie;
      const u16 tracked = TerLieAtTracked(point, &current, 0);
      ASSERT_TRUE(rest(lie) || rest(tracked)) << s.x / 65536.0 << ", " << s.z / 65536.0;
      const f64 x = s.x / 65536.0, z = s.z / 65536.0;
      if (x < box[0] || x > box[2] || z < box[1] || z > box[3]) {
        ++band;
        EXPECT_FALSE(rest(lie));
        EXPECT_TRUE(x >= box[0] - 1 && x <= box[2] + 1 && z >= box[1] - 1 && z <= box[3] + 1);
      }
      if (s.material == CB_GREEN || s.material == CB_APRON) {
        ++fine;
        EXPECT_NEAR(std::fmod(std::fabs(x) + 1e-9, 0.5), 0.0, 1e-6);
      } else if (&s - &samples[0] >= 5) {
        EXPECT_NEAR(std::fmod(std::fabs(x) + 1e-9, 2.0), 0.0, 1e-6);
      }
    }
    // The green and apron at 0.5 m: some 2,000 of them.
    EXPECT_GT(fine, 1000u);
    if (past_box == 0) {
      EXPECT_GT(band, 0u);
      continue;
    }
    EXPECT_EQ(band, 0u);
    // No point of the band, on a fine grid round the box, is in play by either lie.
    u32 tried = 0;
    for (f64 z = box[1] - 0.95; z < box[3] + 1; z += 0.25)
      for (f64 x = box[0] - 0.95; x < box[2] + 1; x += 0.25) {
        if (x >= box[0] && x <= box[2] && z >= box[1] && z <= box[3]) continue;
        const i32 point[3] = {static_cast<i32>(std::lround(x * 65536)), 0,
                              static_cast<i32>(std::lround(z * 65536))};
        u16 current = TerLieAt(point, 0);
        ASSERT_FALSE(rest(TerLieAtTracked(point, &current, 0))) << x << ", " << z;
        ++tried;
      }
    EXPECT_GT(tried, 1000u);
  }
}

TEST_F(CoursePhotoTest, PlacedCamerasCoverTheFixtureAndTheProofNamesAGap) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  const CP_CAMERAS cameras = PlacedCameras();
  ASSERT_GE(cameras.ordinary, 1u);
  // The compact strip, the out-of-bounds band beyond the box and the redundant cameras
  // dropped: the fixture needs some 33 photos.
  EXPECT_LE(cameras.views.size(), 36u);
  EXPECT_EQ(cameras.views.size() - cameras.ordinary, 2u);
  for (size_t k = 0; k < cameras.views.size(); ++k) {
    const CAMERA_VIEW& c = cameras.views[k];
    const i32 eye[3] = {c.eye_x, 0, c.eye_z};
    const f64 above = (c.eye_y - TerGroundHeight(eye)) / 65536.0;
    if (k < cameras.ordinary) {
      EXPECT_GE(above, 1.6);
      EXPECT_LE(above, 1.8);
    } else {
      EXPECT_GT(above, 5.0);  // a flight view
    }
    EXPECT_GT(c.eye_x / 65536.0, grid_.min_x);
    EXPECT_LT(c.eye_x / 65536.0, grid_.max_x);
    EXPECT_GT(c.eye_z / 65536.0, grid_.min_z);
    EXPECT_LT(c.eye_z / 65536.0, grid_.max_z);
    EXPECT_EQ(c.scale_x, 764);
    EXPECT_EQ(c.scale_y, 764);
    // Clear of the trees: 5 m from a trunk, out from under its crown, and a tree in the
    // picture (half of it 22.7 degrees) 5 m plus 1.5 half widths away.
    const f64 heading = std::atan2(c.sin_heading, c.cos_heading);
    for (const CB_TREE& t : hole.planted) {
      const f64 dx = t.x - c.eye_x / 65536.0, dz = t.z - c.eye_z / 65536.0;
      const f64 d = std::hypot(dx, dz), half = t.width / 2;
      EXPECT_GE(d, std::max(5.0, half + 1.0)) << "camera " << k + 1;
      const f64 off = std::remainder(std::atan2(dx, -dz) - heading, 2 * 3.14159265358979);
      if (std::fabs(off) < 22.7 * 3.14159265358979 / 180 + std::atan2(half, d)) {
        EXPECT_GE(d, 5.0 + 1.5 * half) << "camera " << k + 1 << " has a tree close in view";
      }
    }
  }
  // The first stands behind the championship tee looking toward play (-z).
  EXPECT_GT(cameras.views[0].eye_z, 0);
  EXPECT_GT(cameras.views[0].cos_heading, 15000);

  CP_PROOF proof;
  CpProveDesign(hole, grid_, cameras, 1.0, &proof);
  EXPECT_GT(proof.samples, 1000u);
  EXPECT_TRUE(proof.uncovered.empty()) << CpNamePoints(proof.uncovered);
  // A golfer scale for each hand of every position.
  EXPECT_EQ(proof.scale_small + proof.scale_good + proof.scale_large, 2 * proof.samples);

  // A camera taken away that alone covers some position (of every tenth): the proof names it.
  const std::vector<CP_SAMPLE> all = CpRestSamples(hole, 1.0, 1.0, true);
  std::vector<CP_SAMPLE> some;
  for (size_t k = 0; k < all.size(); k += 10) some.push_back(all[k]);
  std::vector<u32> coverers(some.size(), 0), last(some.size(), 0);
  for (u32 k = 0; k < cameras.ordinary; ++k) {
    CP_CAMERAS alone;
    alone.views = {cameras.views[k]};
    alone.ordinary = 1;
    CpInstallChoice(hole, alone);
    for (size_t i = 0; i < some.size(); ++i)
      if (CpSampleCovered(grid_, alone, some[i], nullptr)) ++coverers[i], last[i] = k;
  }
  CpRemoveChoice();
  const size_t only =
      static_cast<size_t>(std::find(coverers.begin(), coverers.end(), 1u) - coverers.begin());
  ASSERT_LT(only, some.size());
  const CP_SAMPLE gap = some[only];
  CP_CAMERAS without = cameras;
  without.views.erase(without.views.begin() + last[only]);
  --without.ordinary;
  CpProveDesign(hole, grid_, without, 1.0, &proof);
  ASSERT_FALSE(proof.uncovered.empty());
  EXPECT_TRUE(std::any_of(proof.uncovered.begin(), proof.uncovered.end(),
                          [&](const CP_SAMPLE& s) { return s.x == gap.x && s.z == gap.z; }));
  char name[32];
  std::snprintf(name, sizeof name, "(%.1f, %.1f)", gap.x / 65536.0, gap.z / 65536.0);
  std::vector<CP_SAMPLE> named = {gap};
  EXPECT_NE(CpNamePoints(named).find(name), std::string::npos);
}

// The photos the choice gives the tees numbered first, the championship tee's first: the same
// cameras, the flight views last, and the proof passes as before.
TEST_F(CoursePhotoTest, ThePhotosOfTheTeesComeFirst) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  const CP_CAMERAS placed = PlacedCameras();
  CP_CAMERAS cameras = placed;
  std::reverse(cameras.views.begin(), cameras.views.begin() + cameras.ordinary);
  CpTeePhotosFirst(hole, grid_, &cameras);
  ASSERT_EQ(cameras.views.size(), placed.views.size());
  ASSERT_EQ(cameras.ordinary, placed.ordinary);
  auto same = [](const CAMERA_VIEW& a, const CAMERA_VIEW& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (const CAMERA_VIEW& c : placed.views)
    EXPECT_EQ(std::count_if(cameras.views.begin(), cameras.views.end(),
                            [&](const CAMERA_VIEW& v) { return same(v, c); }),
              1);
  for (size_t k = placed.ordinary; k < placed.views.size(); ++k)
    EXPECT_TRUE(same(cameras.views[k], placed.views[k])) << "flight view " << k + 1;
  // The tees' photos are 1 to n in the order the tees are visited, and they are theirs.
  const std::vector<CP_SAMPLE> tees = CpTeeSamples(hole);
  ASSERT_GE(tees.size(), 4u);
  CpInstallChoice(hole, cameras);
  u16 next = 1;
  for (const CP_SAMPLE& tee : tees) {
    u16 chosen[2];
    ASSERT_TRUE(CpSampleCovered(grid_, cameras, tee, chosen));
    for (u16 photo : chosen) {
      EXPECT_LE(photo, next) << "a tee's photo after the others";
      if (photo == next) ++next;
    }
  }
  CpRemoveChoice();
  CP_PROOF proof;
  CpProveDesign(hole, grid_, cameras, 1.0, &proof);
  EXPECT_TRUE(proof.uncovered.empty()) << CpNamePoints(proof.uncovered);
}

TEST_F(CoursePhotoTest, CamerasOthersMakeRedundantAreDropped) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  const CP_CAMERAS placed = PlacedCameras();
  ASSERT_GE(placed.ordinary, 3u);
  // Each of two cameras again, a little to its side: one of each pair goes, and the proof
  // still passes.
  CP_CAMERAS cameras = placed;
  for (u16 k : {0, 2}) {
    CAMERA_VIEW twin = placed.views[k];
    twin.eye_x += 3277;  // 5 cm
    cameras.views.insert(cameras.views.begin() + cameras.ordinary, twin);
    ++cameras.ordinary;
  }
  CpDropRedundant(hole, grid_, 1.0, &cameras);
  EXPECT_EQ(cameras.ordinary, placed.ordinary);
  EXPECT_EQ(cameras.views.size(), placed.views.size());
  CP_PROOF proof;
  CpProveDesign(hole, grid_, cameras, 1.0, &proof);
  EXPECT_TRUE(proof.uncovered.empty()) << CpNamePoints(proof.uncovered);
}

// A camera added where it outscores the placed photos at a rest position that the ground just in
// front of it hides (where the tees' raised ground drops away): the replacement moves it a
// little, to see past the edge or to lose the position to a photo that sees it, rather than
// taking it away, and the position is covered again.
TEST_F(CoursePhotoTest, APhotoChosenWhereItCannotSeeTheBallIsMovedAside) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  const CP_CAMERAS placed = PlacedCameras();
  const std::vector<CP_SAMPLE> samples = CpRestSamples(hole, 1.0, 1.0, true);
  const f64 pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  auto ground = [](f64 x, f64 z) {
    const i32 p[3] = {static_cast<i32>(std::lround(x * 65536)), 0,
                      static_cast<i32>(std::lround(z * 65536))};
    return TerGroundHeight(p) / 65536.0;
  };
  // The hider: 20 m behind a position, 10 degrees off the line from the pin through it, the
  // position at row 340; the first position it is chosen for but cannot see.
  CP_CAMERAS cameras;
  CAMERA_VIEW hider{};
  size_t hidden = samples.size();
  for (size_t k = 0; k < samples.size() && hidden == samples.size(); ++k) {
    const f64 x = samples[k].x / 65536.0, z = samples[k].z / 65536.0, d = 20;
    const f64 a = 10 * 3.14159265358979 / 180;
    const f64 ux = x - pin[0], uz = z - pin[1], n = std::hypot(ux, uz);
    const f64 vx = (ux * std::cos(a) - uz * std::sin(a)) / n;
    const f64 vz = (ux * std::sin(a) + uz * std::cos(a)) / n;
    const f64 eye[3] = {x + d * vx, ground(x + d * vx, z + d * vz) + 1.7, z + d * vz};
    hider = CpCameraFacing(eye, std::atan2(x - eye[0], eye[2] - z),
                           -(std::atan2(eye[1] - ground(x, z), d) - std::atan(100.0 / 764)));
    cameras = placed;
    cameras.views.insert(cameras.views.begin() + cameras.ordinary, hider);
    ++cameras.ordinary;
    CpInstallChoice(hole, cameras);
    u16 chosen[2];
    if (CpSampleSeen(grid_, cameras, samples[k], chosen) == CP_GROUND_HIDES &&
        (chosen[0] == cameras.ordinary || chosen[1] == cameras.ordinary))
      hidden = k;
  }
  ASSERT_LT(hidden, samples.size()) << "no position hidden from a camera chosen there";
  std::vector<u8> marks(samples.size());
  for (size_t k = 0; k < samples.size(); ++k)
    marks[k] = !CpSampleCovered(grid_, cameras, samples[k], nullptr);
  auto left = [&]() { return static_cast<size_t>(std::count(marks.begin(), marks.end(), 1)); };
  const size_t before = left();

  CpReplaceHiding(hole, grid_, samples, &cameras, &marks);
  CpRemoveChoice();
  EXPECT_LT(left(), before);
  EXPECT_EQ(marks[hidden], 0);
  // Moved: the same heading and pitch, the eye up to 2 m to the side or 3 m back, 1.7 m above
  // the ground there.
  const CAMERA_VIEW* moved = nullptr;
  for (u16 k = 0; k < cameras.ordinary; ++k) {
    const CAMERA_VIEW& c = cameras.views[k];
    EXPECT_NE(std::memcmp(&c, &hider, sizeof c), 0) << "the hider is still there";
    if (c.sin_heading == hider.sin_heading && c.cos_heading == hider.cos_heading &&
        c.sin_pitch == hider.sin_pitch &&
        std::hypot(c.eye_x - hider.eye_x, c.eye_z - hider.eye_z) / 65536.0 < 3.01)
      moved = &c;
  }
  ASSERT_NE(moved, nullptr) << "the hider was taken away, not moved";
  EXPECT_NEAR(moved->eye_y / 65536.0 - ground(moved->eye_x / 65536.0, moved->eye_z / 65536.0), 1.7,
              0.001);
  CP_PROOF proof;
  CpProveDesign(hole, grid_, cameras, 1.0, &proof);
  EXPECT_EQ(proof.uncovered.size(), left());
}

TEST_F(CoursePhotoTest, CamerasAtTheTargetDistanceOutscoreNearerAndFartherOnes) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  const f64 pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  const f64 target = CpTargetDistance();
  EXPECT_GT(target, 7.0);
  EXPECT_LT(target, 12.0);
  auto ground = [](f64 x, f64 z) {
    const i32 p[3] = {static_cast<i32>(std::lround(x * 65536)), 0,
                      static_cast<i32>(std::lround(z * 65536))};
    return TerGroundHeight(p) / 65536.0;
  };
  // Fairway positions more than 20 m from the pin, each seen alone by a camera straight behind
  // it on the line from the pin, the position at row 340: the golfer mode's best score (the
  // golfer's scale against its target) comes at the target distance.
  u32 tried = 0;
  for (const CP_SAMPLE& s : CpRestSamples(hole, 4.0, 4.0, false)) {
    const f64 x = s.x / 65536.0, z = s.z / 65536.0;
    const f64 ux = x - pin[0], uz = z - pin[1], n = std::hypot(ux, uz);
    if (s.material != CB_FAIRWAY || n < 20.0) continue;
    auto score = [&](f64 d) {
      const f64 eye[3] = {x + d * ux / n, ground(x + d * ux / n, z + d * uz / n) + 1.7,
                          z + d * uz / n};
      const f64 down = std::atan2(eye[1] - ground(x, z), d);
      CP_CAMERAS one;
      one.views = {CpCameraFacing(eye, std::atan2(x - eye[0], eye[2] - z),
                                  -(down - std::atan(100.0 / 764)))};
      one.ordinary = 1;
      CpInstallChoice(hole, one);
      i32 point[3] = {s.x, 0, s.z};
      u16 photo = 0;
      const bool chosen = PhoChoosePhoto(point, &photo, PHO_MODE_GOLFER, s.material) == 0;
      CpRemoveChoice();
      return chosen ? PhoBestThree()[0].score : PHO_EMPTY_SCORE;
    };
    const i32 best = score(target);
    EXPECT_LT(best, PHO_EMPTY_SCORE) << x << ", " << z;
    for (f64 d : {target - 1.0, target + 1.0, 7.0, 12.0, 15.0})
      EXPECT_LT(best, score(d)) << x << ", " << z << " at " << d << " m";
    ++tried;
  }
  EXPECT_GE(tried, 3u);
}

TEST_F(CoursePhotoTest, CamerasKeepClearOfTreesAndFartherFromTreesInTheirPicture) {
  LoadFixture();
  const CB_HOLE& hole = built_.designs.begin()->second;
  ASSERT_FALSE(hole.planted.empty());
  const CB_TREE& tree = hole.planted[0];
  const f64 half = tree.width / 2, pi = 3.14159265358979;
  const f64 clear = std::max(5.0, half + 1.0), in_view = 5.0 + 1.5 * half;
  ASSERT_GT(in_view, clear + 0.5);
  // A camera looking toward -z with the tree at a distance, a bearing off its heading.
  // A camera beside the trees (to see past a trunk) keeps only the trunk's and crown's clearance.
  const struct {
    f64 distance, off_degrees;
    bool clear, clear_beside;
  } cases[] = {
      {clear - 0.2, 180, false, false},  // behind it, too near the trunk or under the crown
      {clear - 0.2, 0, false, false},    // ahead, as near
      {clear + 0.2, 180, true, true},    // behind it
      {clear + 0.2, 90, true, true},     // beside it, out of the picture
      {clear + 0.2, 0, false, true},     // ahead: a trunk filling the photo
      {in_view - 0.2, 15, false, true},  // in the picture
      {in_view + 0.2, 15, true, true},  {in_view - 0.2, 80, true, true},  // out of the picture
      {in_view - 0.2, -80, true, true},
  };
  for (const auto& c : cases) {
    const f64 a = c.off_degrees * pi / 180;
    const f64 eye[3] = {tree.x - c.distance * std::sin(a), tree.y + 1.7,
                        tree.z + c.distance * std::cos(a)};
    EXPECT_EQ(CpClearOfTrees(CpCameraFacing(eye, 0, -0.1)), c.clear)
        << c.distance << " m at " << c.off_degrees << " degrees";
    EXPECT_EQ(CpClearOfTrees(CpCameraFacing(eye, 0, -0.1), true), c.clear_beside)
        << c.distance << " m at " << c.off_degrees << " degrees, beside";
  }
}

TEST_F(CoursePhotoTest, TheGroundATrunkHidesFromEveryPhotoIsOutOfPlay) {
  LoadFixture(CB_OPTIONS{}, "spinney");
  const CB_HOLE& hole = built_.designs.begin()->second;
  const f64 pi = 3.14159265358979, pin[2] = {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]};
  auto fixed = [](f64 metres) { return static_cast<i32>(std::lround(metres * 65536)); };
  auto in_play = [&](f64 x, f64 z) {
    const i32 p[3] = {fixed(x), 0, fixed(z)};
    u16 current = TerLieAt(p, 0);
    const u16 tracked = TerLieAtTracked(p, &current, 0);
    return (TerLieAt(p, 0) & LIE_IN_PLAY) || (tracked & LIE_IN_PLAY);
  };
  // Whether a camera 9.5 m away, within 48 degrees of the line from the pin through the point
  // (the photo choice takes none wider than 50), shows a ball there past the trees.
  CamSetViewport(CP_WIDTH, CP_HEIGHT, 0, 0, 0);
  auto seen = [&](f64 x, f64 z) {
    i32 ball[3] = {fixed(x), 0, fixed(z)};
    ball[1] = TerGroundHeight(ball) + fixed(0.02);
    const f64 behind = std::atan2(x - pin[0], pin[1] - z);  // heading from the pin
    for (f64 turn = 0; turn <= 48; turn = turn > 0 ? -turn : 4 - turn) {
      const f64 h = behind + turn * pi / 180;
      i32 eye[3] = {fixed(x - 9.5 * std::sin(h)), 0, fixed(z + 9.5 * std::cos(h))};
      eye[1] = TerGroundHeight(eye) + fixed(1.7);
      const f64 down = (eye[1] - ball[1]) / 65536.0;
      const f64 e[3] = {eye[0] / 65536.0, eye[1] / 65536.0, eye[2] / 65536.0};
      const CAMERA_VIEW camera = CpCameraFacing(e, h, -std::atan2(down, 9.5));
      CamSetView(&camera, 0);
      SolSelectForPhoto(0);
      SolBuildViewObjectTable(0);
      if (PhoPointVisible(ball, 0) == 1) return true;
    }
    return false;
  };
  // Round each trunk in play: the ground near it that no such camera shows (on its pin side, and
  // just in front of it, where the occlusion counts a trunk up to 0.25 m behind a ball as in
  // front of it) is out of play, and the ground a little farther out plays on.
  u32 trees = 0, tried = 0, marked = 0;
  const f64* box = hole.oob_box;
  for (const CB_TREE& t : hole.planted) {
    if (t.x < box[0] || t.x > box[2] || t.z < box[1] || t.z > box[3]) continue;
    ++trees;
    const f64 to_pin = std::atan2(pin[0] - t.x, t.z - pin[1]);
    for (f64 r = 0.1; r < 1.45; r += 0.1)
      for (f64 a = -180; a < 180; a += 15) {
        const f64 x = t.x + r * std::sin(to_pin + a * pi / 180);
        const f64 z = t.z - r * std::cos(to_pin + a * pi / 180);
        if (!in_play(x, z)) {
          ++marked;
          continue;
        }
        ++tried;
        EXPECT_TRUE(seen(x, z)) << "(" << x << ", " << z << ") in play, " << r
                                << " m from the trunk at (" << t.x << ", " << t.z << ")";
      }
    bool alone = true;
    for (const CB_TREE& u : hole.planted)
      alone = alone && (&u == &t || std::hypot(u.x - t.x, u.z - t.z) > 3);
    if (alone && in_play(t.x + 2, t.z) && in_play(t.x - 2, t.z)) {
      EXPECT_TRUE(in_play(t.x + 1, t.z) && in_play(t.x - 1, t.z) && in_play(t.x, t.z + 1) &&
                  in_play(t.x, t.z - 1))
          << "the trunk at (" << t.x << ", " << t.z << ")";
    }
  }
  EXPECT_GT(trees, 10u);
  EXPECT_GT(marked, 5 * trees);
  EXPECT_GT(tried, 20 * trees);
}

TEST_F(CoursePhotoTest, TheCacheGivesTheSamePhotosAndFollowsTheGroundAndTrees) {
  std::string error;
  ASSERT_TRUE(CbParseCourse(CbCourseOneText(), &course_, &error)) << error;
  const std::string cache = root_ + "/photo-cache";
  const char* outer = std::getenv("VERDANT_PHOTO_CACHE");
  const std::string kept = outer ? outer : "";
  ASSERT_EQ(setenv("VERDANT_PHOTO_CACHE", cache.c_str(), 1), 0);
  // Writes the quick course into a folder; the photo files of hole 1 on the disc (with its
  // photo numbers) and how many cache entries there are. Beside: the design with the other
  // green is a second design, played by holes 10 to 18, both photographed at once in copies of
  // their own, and the files are those of hole 10.
  auto build = [&](const std::string& folder, f64 green_shift, bool reshaped_tree = false,
                   bool beside = false) {
    CB_BUILT built;
    EXPECT_TRUE(CbBuildCourse(course_, CB_BUILD{}, true, &built, &error)) << error;
    if (reshaped_tree) {
      // A tree of another shape in the same place: the same records, another silhouette.
      CB_HOLE& hole = built.designs.begin()->second;
      const CB_TREE& t = hole.planted[0];
      DEMO_TREE other;
      EXPECT_TRUE(
          DemoMakeTreeSized(t.kind, t.seed + 1, t.width, t.height, t.cell, 0, &other, &error));
      EXPECT_TRUE(DemoEncodeSilhouette(other.mask, &hole.objects.silhouettes[0].bytes, &error));
      hole.objects.trees[0] = other;
    }
    if (green_shift != 0) {
      // A design with another green: other ground and areas under the same cameras' names.
      CB_DESIGN changed = *built.designs.begin()->second.design;
      changed.green.s += green_shift;
      CB_HOLE rebuilt;
      EXPECT_TRUE(CbBuildHole(changed, CB_OPTIONS{}, &rebuilt, &error)) << error;
      static CB_DESIGN kept;
      kept = changed;
      kept.name = "moved";
      rebuilt.design = &kept;
      if (!beside) {
        built.designs.begin()->second = rebuilt;
      } else {
        built.designs["moved"] = rebuilt;
        for (u32 h = 10; h <= 18; ++h) built.holes[h - 1] = &built.designs["moved"];
      }
    }
    const DEMO_TARGET target{root_ + "/" + folder + "/verdant", root_ + "/" + folder + "/cd", true};
    EXPECT_TRUE(CbWriteHoles(target, course_, built.holes, &error)) << error;
    EXPECT_TRUE(DemoMapDrives(target));
    CfgLoadSettings();
    CrsSetCurrentCourse(course_.number);
    PltSetDataJobs(beside ? 2 : 0);
    EXPECT_TRUE(CpWriteCoursePhotos(target, course_, &built, "", &error)) << error;
    PltSetDataJobs(0);
    const std::string hole = beside ? "10" : "01";
    std::vector<std::string> files;
    for (const char* name : {"0001.JPG", "0001.SKY", "0001.ZB"})
      files.push_back(Slurp(target.disc + "/VERDANT/course01/HOLE" + hole + "/" + hole + name));
    HOLE_INFO info;
    EXPECT_TRUE(CbLoadHole(static_cast<u8>(std::stoi(hole)), &info));
    files.push_back(std::to_string(info.photo_count) + " " +
                    std::to_string(info.last_ordinary_photo));
    CbFreeHole(&info);
    const auto entries = std::distance(std::filesystem::directory_iterator(cache),
                                       std::filesystem::directory_iterator());
    return std::make_pair(files, entries);
  };
  const auto first = build("first", 0);
  const auto again = build("again", 0);
  const auto moved = build("moved", -6);
  const auto reshaped = build("reshaped", 0, true);
  const auto beside = build("beside", -6, false, true);
  // The test build's own cache back for the tests after this one.
  if (kept.empty())
    unsetenv("VERDANT_PHOTO_CACHE");
  else
    setenv("VERDANT_PHOTO_CACHE", kept.c_str(), 1);
  EXPECT_EQ(first.second, 1);
  EXPECT_EQ(again.first, first.first);
  EXPECT_EQ(again.second, 1);
  EXPECT_NE(moved.first[0], first.first[0]);
  EXPECT_EQ(moved.second, 2);
  EXPECT_EQ(reshaped.second, 3);
  // Each design's photos and numbers under its own holes, from the cache.
  EXPECT_EQ(beside.first, moved.first);
  EXPECT_EQ(beside.second, 3);
}

TEST(CourseInstallation, EveryHoleHasItsPhotosAndTheSwingTestScene) {
  auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::filesystem::path root(VERDANT_DEMO_DATA);
  ASSERT_TRUE(std::filesystem::exists(root / "verdant/DATA/MTVL_BD.JPG"));
  const std::string zb = slurp(root / "verdant/DATA/0.ZB");
  ASSERT_GE(zb.size(), 4u);
  EXPECT_EQ(zb.substr(0, 4), std::string("\x02\xDE\xC0\xDE", 4));
  // Every hole plays the fixture in the quick build: the same photos, numbered from 1, under
  // each hole's own names in the installation; the disc holds them packed, every photo's
  // ".JPG", then every ".SKY", then every ".ZB", end to end in "HOLEhh.CMP".
  std::vector<std::string> hole_one;
  for (u32 h = 1; h <= 18; ++h) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "course01/HOLE%02u", h);
    u32 count = 0;
    std::string packed[3];
    for (u32 p = 1;; ++p) {
      char name[16];
      std::snprintf(name, sizeof name, "%02u%04u", h, p);
      if (!std::filesystem::exists(root / "verdant" / folder / (std::string(name) + ".JPG"))) break;
      EXPECT_FALSE(
          std::filesystem::exists(root / "cd/VERDANT" / folder / (name + std::string(".JPG"))));
      for (const char* ext : {".JPG", ".SKY", ".ZB"}) {
        const std::string loose = slurp(root / "verdant" / folder / (name + std::string(ext)));
        const size_t type =
            static_cast<size_t>(ext[1] == 'S') + 2 * static_cast<size_t>(ext[1] == 'Z');
        packed[type] += loose;
        if (h == 1)
          hole_one.push_back(loose);
        else
          EXPECT_EQ(loose, hole_one[3 * (p - 1) + type]);
      }
      ++count;
    }
    char pack[32];
    std::snprintf(pack, sizeof pack, "HOLE%02u.CMP", h);
    EXPECT_EQ(slurp(root / "cd/VERDANT" / folder / pack), packed[0] + packed[1] + packed[2]);
    std::snprintf(pack, sizeof pack, "HOLE%02u.DBF", h);
    EXPECT_EQ(slurp(root / "verdant/course01/GENERAL" / pack).size(), 12 + 34 * count);
    EXPECT_GE(count, 3u) << folder;
    EXPECT_LE(count, 42u) << folder;
    EXPECT_EQ(3 * count, hole_one.size()) << folder;
  }
}
}  // namespace
