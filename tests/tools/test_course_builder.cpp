// The course builder: its self-checks catch broken designs, its files give the lies the design
// meant through the program's look-ups, and its output depends only on the description.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "core/memory.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/solids.h"
#include "support.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/writer.h"

namespace {
const i32 M = 65536;

class CourseBuilderTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string error;
    ASSERT_TRUE(CbParseCourse(CbCourseOneText(), &course_, &error)) << error;
  }
  void TearDown() override {
    MemFreeMemory(&hole_.ground_surface);
    MemFreeMemory(&hole_.area_list);
    SolFreeHole();
    StartupTest::TearDown();
  }
  DEMO_TARGET Target(const std::string& folder) {
    return {root_ + "/" + folder + "/verdant", root_ + "/" + folder + "/cd", true};
  }
  // The quick build's fixture design on every hole, changed by change before it is written,
  // then read back through the program's checks; "" when they pass.
  std::string CheckedFixture(const std::function<void(CB_HOLE*)>& change, CB_OPTIONS options = {}) {
    CB_BUILT built;
    CB_BUILD build;
    build.options = options;
    std::string error;
    EXPECT_TRUE(CbBuildCourse(course_, build, true, &built, &error)) << error;
    CB_HOLE& hole = built.designs.begin()->second;
    change(&hole);
    const DEMO_TARGET target = Target("install");
    EXPECT_TRUE(CbWriteHoles(target, course_, built.holes, &error)) << error;
    EXPECT_TRUE(DemoMapDrives(target));
    return CbCheckCourse(course_, built.holes, &error) ? "" : error;
  }
  static std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every file a build wrote, by its path under the folder.
  static std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), folder).string()] = Slurp(entry.path());
    return files;
  }

  CB_COURSE course_;
  HOLE_INFO hole_{};
};

TEST_F(CourseBuilderTest, SelfChecksCatchBrokenDesigns) {
  auto area_of = [](CB_HOLE* h, u8 material) {
    for (size_t i = 0; i < h->areas.size(); ++i)
      if (h->areas[i].material == material && (h->areas[i].kind & 0x7F) == GND_REGION) return i;
    return h->areas.size();
  };
  // A round bump of the control heights of one region (its edges untouched).
  auto bump = [](CB_HOLE* h, size_t region, f64 x, f64 z, f64 radius, f64 height) {
    CB_REGION& r = h->regions[region];
    const f64 cell = (1 << r.grid.x_shift) / static_cast<f64>(M);
    for (i32 j = 0; j < r.grid.rows + 3; ++j)
      for (i32 i = 0; i < r.grid.columns + 3; ++i) {
        const f64 d = std::hypot(r.grid.min_x / static_cast<f64>(M) + (i - 1) * cell - x,
                                 r.grid.min_z / static_cast<f64>(M) + (j - 1) * cell - z);
        const f64 c = std::cos(d / radius * 1.5707963);
        if (d < radius)
          r.heights[j * (r.grid.columns + 3) + i] += static_cast<i32>(height * c * c * M);
      }
  };
  const struct {
    const char* what;
    std::function<void(CB_HOLE*)> change;
    bool blend;
    const char* failure;  // "" passes
  } cases[] = {
      {"as built", [](CB_HOLE*) {}, true, ""},
      {"a reversed outline",
       [&](CB_HOLE* h) {
         auto& o = h->areas[area_of(h, CB_SAND)].outline;
         std::reverse(o.begin(), o.end());
       },
       true, "area "},
      {"a fairway with the out-of-bounds box",
       [&](CB_HOLE* h) { h->areas[area_of(h, CB_FAIRWAY)].shared_box = true; }, true, "area "},
      {"a green without area",
       [&](CB_HOLE* h) { h->areas.erase(h->areas.begin() + area_of(h, CB_GREEN)); }, true,
       "the pin is not on the green"},
      {"a tee off its box", [](CB_HOLE* h) { h->positions[TEE_MEN][0] += 9; }, true, "the MEN tee"},
      {"inner regions from the design alone", [](CB_HOLE*) {}, false, "a step at the edge"},
      // Region 1 is the corridor, 3 the green's; the fixture plays straight toward -z.
      {"a mound on the line of play", [&](CB_HOLE* h) { bump(h, 1, 0, -45, 4, 3); }, true,
       "too steep"},
      {"a hump on the green", [&](CB_HOLE* h) { bump(h, 3, 2, -128, 7, 0.6); }, true,
       "the green slopes too much"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CB_OPTIONS options;
    options.blend_borders = c.blend;
    const std::string error = CheckedFixture(c.change, options);
    if (*c.failure)
      EXPECT_NE(error.find(c.failure), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
  }
}

TEST_F(CourseBuilderTest, FixtureFilesGiveTheLiesTheDesignMeant) {
  ASSERT_EQ(CheckedFixture([](CB_HOLE*) {}), "");
  CrsSetCurrentHole(7);
  ASSERT_EQ(TerLoadGroundData(7, &hole_), 1);
  CrsLoadHoleInfo();
  // The fixture plays straight toward -z: a place s along the line and t to its right is
  // (t, -s). A special area's lie takes the material of the ground region under it.
  const struct {
    const char* what;
    f64 x, z;
    u16 material, code;
    bool in_play;
  } cases[] = {
      {"the bunker's middle", -9, -106, CB_SAND, 5, true},
      {"the pond", 13, -70, CB_HEAVY_ROUGH, CB_WATER, false},
      {"past the out-of-bounds line", 30, -60, CB_HEAVY_ROUGH, CB_OUT_OF_BOUNDS, false},
      {"the rough before the fairway", 2, -50, CB_MEDIUM_ROUGH, 3, true},
      {"the heavy rough beyond the tees", 0, -19.5, CB_HEAVY_ROUGH, 4, true},
      {"the fairway", 0, -100, CB_FAIRWAY, 1, true},
      {"behind the map's box", 0, 400, CB_MEDIUM_ROUGH, CB_OUT_OF_BOUNDS, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const i32 p[3] = {static_cast<i32>(c.x * M), 0, static_cast<i32>(c.z * M)};
    const u16 lie = TerLieAt(p, 0);
    EXPECT_EQ(lie & 0xFF, c.material);
    EXPECT_EQ(lie >> 8 & 0x7F, c.code);
    EXPECT_EQ((lie & LIE_IN_PLAY) != 0, c.in_play);
  }
  const i32* pin = CrsHoleInfo()->positions[CRS_PIN];
  EXPECT_EQ(TerLieAt(pin, 0), CB_GREEN | 1 << 8 | LIE_IN_PLAY);
  EXPECT_GE(TerDistanceToGreenEdge(pin), 4.0);
  EXPECT_EQ(CrsGetInfo(CRSINFO_HOLE_PAR, 7, TEE_WOM), 3);
  // The fixture stays small enough to photograph with few pictures.
  CB_BUILT built;
  std::string error;
  ASSERT_TRUE(CbBuildCourse(course_, {}, true, &built, &error)) << error;
  const CB_HOLE& fixture = built.designs.begin()->second;
  EXPECT_LE(fixture.in_play_area, 2500.0);
  EXPECT_LE(fixture.oob_box[2] - fixture.oob_box[0], 60.0);
  EXPECT_LE(fixture.oob_box[3] - fixture.oob_box[1], 160.0);
}

// The pond's water lies level with the ground at its edge: no bank stands above it to hide the
// water behind it from a low view, so the photos show water wherever the area holds it, and a
// ball in it rests on the surface they show.
TEST_F(CourseBuilderTest, APondsWaterIsLevelWithItsEdge) {
  ASSERT_EQ(CheckedFixture([](CB_HOLE*) {}), "");
  CrsSetCurrentHole(7);
  ASSERT_EQ(TerLoadGroundData(7, &hole_), 1);
  // The fixture's pond: 70 m along the line, 13 m to its right, 5 m by 4 m.
  f64 water_low = 1e9, edge_low = 1e9;
  u32 water = 0;
  for (f64 x = 6; x <= 20; x += 0.25)
    for (f64 z = -76; z <= -64; z += 0.25) {
      const i32 p[3] = {static_cast<i32>(x * M), 0, static_cast<i32>(z * M)};
      const bool in_water = (TerLieAt(p, 0) >> 8 & 0x7F) == CB_WATER;
      // A point of the edge: dry, with water a quarter metre beside it.
      bool edge = false;
      for (const f64 d : {-0.25, 0.25}) {
        const i32 a[3] = {static_cast<i32>((x + d) * M), 0, p[2]};
        const i32 b[3] = {p[0], 0, static_cast<i32>((z + d) * M)};
        edge = edge || (TerLieAt(a, 0) >> 8 & 0x7F) == CB_WATER ||
               (TerLieAt(b, 0) >> 8 & 0x7F) == CB_WATER;
      }
      const f64 height = TerGroundHeight(p) / static_cast<f64>(M);
      if (in_water) {
        ++water;
        water_low = std::min(water_low, height);
      } else if (edge) {
        edge_low = std::min(edge_low, height);
      }
    }
  ASSERT_GT(water, 400u);
  EXPECT_GT(water_low, edge_low - 0.05);
}

// A design's climb raises the ground along the line of play by its metres from the tee to the
// green, and the green, the pin and the tees with it; nothing where it is 0.
TEST_F(CourseBuilderTest, AClimbRaisesTheGroundFromTheTeeToTheGreen) {
  const CB_DESIGN* fixture = CbFindDesign(course_, "fixture");
  ASSERT_NE(fixture, nullptr);
  ASSERT_EQ(fixture->climb, 0);
  // The ground's height (metres) at the championship tee, halfway along the line and at the pin.
  auto heights = [](const CB_DESIGN& design, f64 out[3]) {
    CB_HOLE hole;
    std::string error;
    ASSERT_TRUE(CbBuildHole(design, CB_OPTIONS{}, &hole, &error)) << error;
    MEMHANDLE block = 0;
    ASSERT_TRUE(CbUseGround(hole.regions, &block, &error)) << error;
    const auto& half = hole.line[hole.line.size() / 2];
    const f64 at[3][2] = {{hole.positions[3][0], hole.positions[3][1]},
                          {half.first, half.second},
                          {hole.positions[CB_PIN][0], hole.positions[CB_PIN][1]}};
    for (int k = 0; k < 3; ++k) {
      const i32 p[3] = {static_cast<i32>(std::lround(at[k][0] * M)), 0,
                        static_cast<i32>(std::lround(at[k][1] * M))};
      out[k] = TerGroundHeight(p) / static_cast<f64>(M);
    }
    MemFreeMemory(&block);
  };
  f64 flat[3], up[3], down[3];
  heights(*fixture, flat);
  CB_DESIGN climbing = *fixture, falling = *fixture;
  climbing.climb = 8;
  falling.climb = -5;
  heights(climbing, up);
  heights(falling, down);
  EXPECT_NEAR(up[0] - flat[0], 0.0, 0.05);
  EXPECT_NEAR(up[1] - flat[1], 4.0, 1.0);
  EXPECT_NEAR(up[2] - flat[2], 8.0, 0.3);
  EXPECT_NEAR(down[0] - flat[0], 0.0, 0.05);
  EXPECT_NEAR(down[2] - flat[2], -5.0, 0.3);
}

TEST_F(CourseBuilderTest, OutputDependsOnlyOnTheDesignsEachHolePlays) {
  // Two copies of the fixture, on the odd and the even holes.
  CB_DESIGN second = *CbFindDesign(course_, "fixture");
  second.name = "second";
  course_.designs.push_back(second);
  for (size_t h = 0; h < course_.holes.size(); ++h)
    course_.holes[h].design = h % 2 ? "second" : "fixture";
  std::string error;
  auto build = [&](const std::string& folder) {
    DEMO_TARGET target = Target(folder);
    target.quick = false;
    CB_BUILT built;
    EXPECT_TRUE(CbBuildCourse(course_, {}, false, &built, &error)) << error;
    EXPECT_TRUE(CbWriteHoles(target, course_, built.holes, &error)) << error;
    return Files(root_ + "/" + folder);
  };
  const auto first = build("one");
  EXPECT_EQ(build("two"), first);
  course_.designs.back().green.s += 2;
  course_.designs.back().bunkers[0].t -= 1;
  const auto changed = build("three");
  // The hole a file belongs to (by "HOLEhh", "COLLhh" or "BMAPhh" in its path), 0 for none.
  auto hole_of = [](const std::string& name) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t at = 0; at + 6 <= name.size(); ++at) {
      const std::string kind = name.substr(at, 4);
      if ((kind == "HOLE" || kind == "COLL" || kind == "BMAP") && digit(name[at + 4]) &&
          digit(name[at + 5]))
        return std::stoi(name.substr(at + 4, 2));
    }
    return 0;
  };
  auto silhouette = [](const std::string& name) { return name.find(".WTF") != std::string::npos; };
  for (const auto& f : changed)
    if (!first.count(f.first)) {
      EXPECT_TRUE(silhouette(f.first) && hole_of(f.first) % 2 == 0) << f.first;
    }
  for (const auto& f : first) {
    const std::string& name = f.first;
    const bool course_file = name.find("COURSE01.INF") != std::string::npos ||
                             name.find("CRSLDR01") != std::string::npos;
    const bool even_hole = !course_file && name.find("MATTER") == std::string::npos &&
                           hole_of(name) != 0 && hole_of(name) % 2 == 0;
    if (even_hole && silhouette(name)) continue;  // the trees follow the green and bunker
    ASSERT_TRUE(changed.count(name)) << name;
    // The green and a bunker moved: every file of the second design's holes but the empty
    // hidden lists; the lengths change the course file and the leaderboard's description.
    const bool differs = changed.at(name) != f.second;
    // The per-hole info of the first design's holes holds their length's rank among all holes.
    if (!even_hole && name.find(".CIF") != std::string::npos) continue;
    if (name.find(".HDN") != std::string::npos || name.find("MATTER") != std::string::npos)
      EXPECT_FALSE(differs) << name;
    else
      EXPECT_EQ(differs, even_hole || course_file) << name;
  }
}

TEST_F(CourseBuilderTest, WritingTheCourseLeavesTheSettingsAsTheyWere) {
  // Course 1 marked installed: the checks read the installation's copy.
  const DEMO_TARGET target = Target("install");
  ASSERT_TRUE(DemoMapDrives(target));
  CfgSetDefaults();
  CfgSetCourseInstalled(1);  // saves the settings
  const std::string before = Slurp(target.program + "/verdant.ini");
  ASSERT_NE(before.find("Courses=01"), std::string::npos) << before;
  std::string error;
  ASSERT_TRUE(CbWriteCourse(target, course_, {}, &error)) << error;
  EXPECT_EQ(Slurp(target.program + "/verdant.ini"), before);
}

TEST_F(CourseBuilderTest, DescriptionFaultsAreRefused) {
  const std::string good = CbCourseOneText();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a name of 40 characters",
       replaced("course Harrowmere Downs", "course " + std::string(40, 'x'))},
      {"a course number of 100", replaced("number 1\n", "number 100\n")},
      {"a stroke index twice", replaced("hole 3 spinney 15 15 15 15", "hole 3 spinney 7 15 15 15")},
      {"a hole out of order", replaced("hole 3 spinney", "hole 4 spinney")},
      {"an unknown design", replaced("hole 3 spinney", "hole 3 moor")},
      {"a dogleg of 31 degrees", replaced("dogleg 230 12", "dogleg 230 31")},
      {"a climb of 21 m", replaced("climb 6\n", "climb 21\n")},
      {"tees out of order", replaced("tees 40 22 10 0", "tees 22 40 10 0")},
      {"a design without end", good.substr(0, good.find("end\n"))},
      // One hole line is the lesson course's alone (number 0), and it has one.
      {"course 1 of one hole line", good.substr(0, good.find("hole 2 ")) + "quick fixture\n"},
      {"course 0 of two hole lines",
       replaced("number 1\n", "number 0\n").substr(0, good.find("hole 3 ")) + "quick fixture\n"},
      {"an origin without its z", replaced("  seed 11\n", "  seed 11\n  origin -5\n")},
  };
  CB_COURSE course;
  std::string error;
  for (const auto& c : cases) EXPECT_FALSE(CbParseCourse(c.text, &course, &error)) << c.what;
}
}  // namespace
