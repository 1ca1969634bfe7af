// Club distances: the course's file found in its GENERAL folder by course and dryness, the
// putting notches built from it, the built-in tables before it, the distances on each ground,
// the meter fraction of a putt, and the damaged files refused with the path; the files the
// data tool computes agree with the shots the harness plays, and the demo's load.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/options.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "shot_harness.h"
#include "swing/distances.h"
#include "tools/kit/command/distances.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"

namespace swing_test {
namespace {
const i32 kPuttStep = 78643;  // 1.2 m between meter readings

struct DISTANCE_FILE {
  std::vector<i32> clubs, putts;
};
DISTANCE_FILE Regular() {
  DISTANCE_FILE f;
  for (u16 c = 0; c < 18; ++c) f.clubs.push_back((250 - 10 * c) * kMetre);
  for (i32 k = 0; k < 26; ++k) f.putts.push_back((k + 1) * kPuttStep);
  f.clubs.push_back(f.putts.back());
  return f;
}
std::string Text(const DISTANCE_FILE& f, const char* end = "End") {
  std::string text = "ClubMaxDistances of each club\r\n";
  for (i32 v : f.clubs) text += std::to_string(v) + "\r\n";
  text += "Distances of the putts\r\n";
  for (i32 v : f.putts) text += std::to_string(v) + "\r\n";
  return text + end + "\r\n";
}

class DistancesTest : public ShotHarnessTest {
 protected:
  // The file of course 3 at dryness 66, scrambled; the path the program reads.
  std::string Install(const std::string& text) {
    std::string scrambled, error;
    EXPECT_TRUE(DemoScramble(text, &scrambled, &error)) << error;
    WriteFile("DISC/course03/GENERAL/03_066.CFG", scrambled);
    CrsSetCourseNumber(3);
    char folder[CFG_PATH_SIZE + 48];
    CrsGeneralFolder(-1, folder, sizeof folder);
    return std::string(folder) + "03_066.CFG";
  }
};

TEST_F(DistancesTest, TheFileIsNamedByCourseAndDryness) {
  const struct {
    u32 course;
    u16 dryness;
    const char* name;
  } cases[] = {{3, 66, "03_066.CFG"}, {12, 0, "12_000.CFG"}, {1, 100, "01_100.CFG"}};
  for (const auto& c : cases) {
    char name[16];
    ClbDistanceFileName(c.course, c.dryness, name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(DistancesTest, TheBuiltInTablesServeUntilAFileIsLoaded) {
  f32 step = 0;
  u16 notches[19];
  ClbPuttScale(&step, notches);
  const u16 metric[13] = {291, 315, 334, 348, 361, 374, 385, 396, 406, 415, 424, 433, 441};
  EXPECT_EQ(step, 2.0f);
  for (u16 i = 0; i < 19; ++i) EXPECT_EQ(notches[i], i < 13 ? metric[i] : u16{CLB_NO_NOTCH}) << i;
  EXPECT_EQ(ClbGetMaxDistance(CLB_1W), 15814056);
  EXPECT_EQ(ClbGetMaxDistance(CLB_PUTT), 1712216);  // not the unloaded putts' 0
  EXPECT_EQ(ClbPuttFraction(65536), 0.0);
}

TEST_F(DistancesTest, ALoadedFileGivesTheDistancesAndTheNotches) {
  const DISTANCE_FILE f = Regular();
  Install(Text(f));
  ClbLoadDistances();
  for (u8 c = 0; c < 19; ++c) EXPECT_EQ(ClbGetMaxDistance(c), f.clubs[c]);
  // The putter reaches 31.2 m: steps of 2.5 m, twelve notches; imperial 10 ft, ten.
  const struct {
    u16 imperial;
    f32 step;
    f64 metres;
    u16 shown;
  } cases[] = {{0, 2.5f, 2.5, 12}, {1, 10.0f, 3.048, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.imperial);
    OptSetOption(OPT_IMPERIAL_UNITS, c.imperial);
    f32 step = 0;
    u16 notches[19];
    ClbPuttScale(&step, notches);
    EXPECT_EQ(step, c.step);
    for (u16 k = 0; k < 19; ++k) {
      if (k >= c.shown) {
        EXPECT_EQ(notches[k], CLB_NO_NOTCH) << k;
        continue;
      }
      // The meter pixel of the fraction the linear table gives, from the meter's origin 138.
      const f64 f = ((k + 1) * c.metres * 65536 / kPuttStep - 1) / 25;
      EXPECT_NEAR(notches[k], 138 + 101 + 200 * std::pow(f, 0.7), 1.01) << k;
      if (k) {
        EXPECT_GT(notches[k], notches[k - 1]);
      }
    }
  }
}

TEST_F(DistancesTest, ThePuttFractionInvertsTheTable) {
  Install(Text(Regular()));
  ClbLoadDistances();
  const struct {
    i32 distance;
    f64 fraction;
  } cases[] = {
      {kPuttStep, 0.0},           // meter 0 sends it no further than the first value
      {2 * kPuttStep, 1 / 25.0},  // knots
      {14 * kPuttStep, 13 / 25.0},
      {26 * kPuttStep, 1.0},
      {2 * kPuttStep + kPuttStep / 2, 1.5 / 25},  // between knots
      {20 * kPuttStep + kPuttStep / 4, 19.25 / 25},
      {26 * kPuttStep + 1, 0.0},  // beyond the longest putt
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ClbPuttFraction(c.distance), c.fraction, 1e-6) << c.distance;
}

TEST_F(DistancesTest, TheRoughsAddTwelvePercentBeforeTheGroundsPower) {
  Install(Text(Regular()));
  ClbLoadDistances();
  const CLB_GROUND_TABLES* t = ClbGroundTables();
  const struct {
    u16 lie;
    u16 ground;  // whose power column applies
    f64 factor;
  } cases[] = {
      {GND_FAIRWAY << 8 | MAT_FAIRWAY, GND_FAIRWAY, 1.0},
      {GND_LIGHT_ROUGH << 8 | 5, GND_LIGHT_ROUGH, 1.12},
      {GND_MEDIUM_ROUGH << 8 | 6, GND_MEDIUM_ROUGH, 1.12},
      {GND_HEAVY_ROUGH << 8 | 7, GND_HEAVY_ROUGH, 1.12},
      {GND_GOOD_SAND << 8 | 8, GND_GOOD_SAND, 1.0},
      {13 << 8 | 7, GND_HEAVY_ROUGH, 1.12},   // a code beyond the tables: its material's
      {GND_NONE << 8 | 0, GND_FAIRWAY, 1.0},  // no ground material: the fairway
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lie);
    i32 out[19];
    ClbDistancesOnGround(out, c.lie);
    for (u8 club = 0; club < 19; ++club)
      EXPECT_EQ(out[club], static_cast<i32>(ClbGetMaxDistance(club) * c.factor *
                                            t->power[c.ground][club][0] / 100))
          << static_cast<int>(club);
  }
  i32 heavy[19], fairway[19];
  ClbDistancesOnGround(heavy, GND_HEAVY_ROUGH << 8 | 7);
  ClbDistancesOnGround(fairway, GND_FAIRWAY << 8 | MAT_FAIRWAY);
  EXPECT_LT(heavy[CLB_5I], fairway[CLB_5I]);  // heavy rough still costs distance
}

TEST_F(DistancesTest, DamagedFilesAreRefusedWithTheirPath) {
  DISTANCE_FILE mismatch = Regular();
  mismatch.clubs[18] += 1;
  DISTANCE_FILE flat = Regular();
  flat.putts[7] = flat.putts[6];
  DISTANCE_FILE falling = Regular();
  falling.putts[3] = falling.putts[2] - 10;
  const std::string whole = Text(Regular());
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no ClubMaxDistances", "Clubs\r\n" + whole.substr(whole.find("\r\n") + 2)},
      {"no Distances", whole.substr(0, whole.find("Distances of")) + "End\r\n"},
      {"no line end after the word", "ClubMaxDistances"},
      {"too few numbers", whole.substr(0, whole.find("Distances of") - 2)},
      {"a word for a number",
       [&] {
         std::string t = whole;
         t.replace(t.find("\r\n") + 2, 1, "x");
         return t;
       }()},
      {"the putter is not the longest putt", Text(mismatch)},
      {"two putts alike", Text(flat)},
      {"a putt shorter than the one before", Text(falling)},
      {"no End", Text(Regular(), "")},
      {"something else for End", Text(Regular(), "Fin")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Install(c.text);
    const std::string fatal = FatalText([] { ClbLoadDistances(); });
    EXPECT_NE(fatal.find("Bad distances file: " + path), std::string::npos) << fatal;
    EXPECT_EQ(ClbGetMaxDistance(CLB_1W), 15814056);  // nothing taken from it
  }
  Install(Text(Regular()));
  ClbLoadDistances();
  EXPECT_EQ(ClbGetMaxDistance(CLB_1W), 250 * kMetre);
}
}  // namespace
}  // namespace swing_test

namespace swing_test {
namespace {
const u16 kFairwayLie = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY;
const u16 kGreenLie = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_GREEN;

std::string HostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo's courses: the numbers of the course folders on its disc.
std::vector<u32> DemoCourses() {
  std::vector<u32> courses;
  for (u32 n = 1; n < 100; ++n) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "course%02u", n);
    if (std::filesystem::exists(std::string(VERDANT_DEMO_DATA) + "/cd/VERDANT/" + folder +
                                "/GENERAL/MATTER.TXT"))
      courses.push_back(n);
  }
  return courses;
}

class ComputedDistancesTest : public ShotHarnessTest {
 protected:
  // Loads a distance file's bytes as course 1's at the dryness, the harness's shots played at it.
  void LoadAs(const std::string& bytes, u16 dryness) {
    char name[16];
    ClbDistanceFileName(1, dryness, name);
    ASSERT_FALSE(bytes.empty()) << name;
    CrsSetCourseNumber(1);
    char folder[CFG_PATH_SIZE + 48];
    CrsGeneralFolder(-1, folder, sizeof folder);
    WriteProgramFile(std::string(folder) + name, bytes);
    SetHarnessDryness(dryness);
    ClbLoadDistances();
  }
  // The data tool's full computation of every dryness, on an installation of the demo's
  // course 1 materials alone: the folder of its course files on the disc.
  std::string Computed() {
    const std::string folder = root_ + "/computed";
    const std::string general = folder + "/cd/VERDANT/course01/GENERAL/";
    EXPECT_TRUE(DemoWriteFile(
        general + "MATTER.TXT",
        HostFile(std::string(VERDANT_DEMO_DATA) + "/cd/VERDANT/course01/GENERAL/MATTER.TXT")));
    EXPECT_TRUE(DemoMakeFolder(folder + "/verdant/course01/GENERAL"));
    const std::string command =
        "'" VERDANT_DATA_TOOL "' distances '" + folder + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return general;
  }
};

// The club box tells what happens: every club's standard full swing rests within 1 % of the
// distance the loaded file gives, on wet and on firm ground.
TEST_F(ComputedDistancesTest, EveryFullSwingRestsWithinOnePercentOfTheLoadedFile) {
  const std::string computed = Computed();
  i32 wet_drive = 0, firm_drive = 0;
  for (u16 dryness : {66, 0}) {
    SCOPED_TRACE(dryness);
    char name[16];
    ClbDistanceFileName(1, dryness, name);
    LoadAs(HostFile(computed + name), dryness);
    for (u8 club = 0; club < CLB_PUTT; ++club) {
      const f64 expected = ClbGetMaxDistance(club) / 65536.0;
      EXPECT_NEAR(Play(club, kFairwayLie, DEMO_SHOT_TEE, {}).rest, expected, expected * 0.01)
          << static_cast<int>(club);
    }
    (dryness ? firm_drive : wet_drive) = ClbGetMaxDistance(CLB_1W);
  }
  EXPECT_LT(wet_drive, firm_drive);  // the wet fairway holds the ball: the dryness was applied
}

// The putting scale tells what happens: a putt whose backswing stops at the meter reading of a
// metric notch rests within 3 % (or 0.3 m) of the notch's distance.
TEST_F(ComputedDistancesTest, APuttToEachMetricNotchRestsAtItsDistance) {
  LoadAs(HostFile(Computed() + "01_066.CFG"), 66);
  f32 step = 0;
  u16 notches[CLB_NOTCHES];
  ClbPuttScale(&step, notches);
  u16 shown = 0;
  for (u16 k = 0; k < CLB_NOTCHES && notches[k] != CLB_NO_NOTCH; ++k, ++shown) {
    const f64 distance = (k + 1) * step;
    SCOPED_TRACE(distance);
    SCRIPTED_SWING putt;
    putt.target = ClbPuttFraction(static_cast<i32>(distance * 65536)) * 100;
    EXPECT_NEAR(Play(CLB_PUTT, kGreenLie, DEMO_SHOT_PUTT_SPOT, putt).rest, distance,
                std::max(0.3, distance * 0.03));
  }
  EXPECT_GE(shown, 8);
}

// The demo's files, computed quickly from one course at dryness 66, load for every course and
// dryness through the program, from the disc and from the installation, and hold the full
// computation's table at 66.
TEST_F(ComputedDistancesTest, TheDemoFilesLoadForEveryCourseAndDryness) {
  LoadAs(HostFile(Computed() + "01_066.CFG"), 66);
  i32 computed[TOTAL_CLUBS];
  for (u8 c = 0; c < TOTAL_CLUBS; ++c) computed[c] = ClbGetMaxDistance(c);
  const std::vector<u32> courses = DemoCourses();
  ASSERT_FALSE(courses.empty());
  // The demo's settings and distance files, in a copy that the settings may be saved in.
  const DEMO_TARGET copy{root_ + "/demo/verdant", root_ + "/demo/cd", true};
  const std::string demo = VERDANT_DEMO_DATA;
  ASSERT_TRUE(
      DemoWriteFile(copy.program + "/verdant.ini", HostFile(demo + "/verdant/verdant.ini")));
  for (u32 course : courses)
    for (u16 dryness : {0, 33, 66, 100}) {
      char folder[32], name[16];
      std::snprintf(folder, sizeof folder, "/course%02u/GENERAL/", course);
      ClbDistanceFileName(course, dryness, name);
      for (const auto& [from, to] : {std::pair(demo + "/cd/VERDANT", copy.disc + "/VERDANT"),
                                     std::pair(demo + "/verdant", copy.program)})
        ASSERT_TRUE(DemoWriteFile(to + folder + name, HostFile(from + folder + name)));
    }
  for (u32 course : courses) {
    for (bool installed : {false, true}) {
      for (u16 dryness : {0, 33, 66, 100}) {
        SCOPED_TRACE(std::to_string(course) + (installed ? " installed" : " on the disc") +
                     " dryness " + std::to_string(dryness));
        ClbDistancesResetModule();
        ASSERT_TRUE(DemoMapDrives(copy));
        ASSERT_EQ(CfgLoadSettings(), 1);
        if (installed)
          CfgSetCourseInstalled(static_cast<u8>(course));
        else
          CfgClearCourseInstalled(static_cast<u8>(course));
        char folder[CFG_PATH_SIZE + 48];
        CrsSetCourseNumber(course);
        CrsGeneralFolder(-1, folder, sizeof folder);
        EXPECT_EQ(std::string(folder).rfind("D:\\", 0) == 0, !installed) << folder;
        SetHarnessDryness(dryness);
        ClbLoadDistances();
        const i32* putts = ClbPuttDistances();
        EXPECT_EQ(ClbGetMaxDistance(CLB_PUTT), putts[CLB_PUTT_READINGS - 1]);
        for (u8 c = 0; c < TOTAL_CLUBS; ++c) EXPECT_EQ(ClbGetMaxDistance(c), computed[c]) << +c;
      }
    }
  }
}

// The kit's text: ties among the slowest putts raised by a unit each, the putter's distance the
// last putt's; a table that would need more than a few units refused.
TEST(DistanceText, TiesAreRaisedByAUnitAndTooManyRefused) {
  DEMO_DISTANCES table{};
  for (u16 c = 0; c < TOTAL_CLUBS; ++c) table.clubs[c] = (250 - 10 * c) * kMetre;
  for (u16 k = 0; k < CLB_PUTT_READINGS; ++k) table.putts[k] = (k + 1) * kPuttStep;
  const struct {
    const char* what;
    std::vector<std::pair<u16, i32>> set;  // (reading, value)
    bool written;
    std::vector<std::pair<u16, i32>> expected;
  } cases[] = {
      {"strictly increasing", {}, true, {{0, kPuttStep}, {25, 26 * kPuttStep}}},
      {"three alike",
       {{1, kPuttStep}, {2, kPuttStep}},
       true,
       {{0, kPuttStep}, {1, kPuttStep + 1}, {2, kPuttStep + 2}, {3, 4 * kPuttStep}}},
      {"a falling value", {{5, 5 * kPuttStep - 3}}, true, {{5, 5 * kPuttStep + 1}}},
      {"the last alike", {{25, 25 * kPuttStep}}, true, {{25, 25 * kPuttStep + 1}}},
      {"too many units", {{5, 4 * kPuttStep}}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DEMO_DISTANCES t = table;
    for (const auto& [k, v] : c.set) t.putts[k] = v;
    std::string text, error;
    ASSERT_EQ(DemoDistancesText(t, &text, &error), c.written) << error;
    if (!c.written) continue;
    i32 clubs[TOTAL_CLUBS], putts[CLB_PUTT_READINGS];
    ASSERT_EQ(ClbParseDistances(text.data(), static_cast<u32>(text.size()), clubs, putts), 0)
        << text;
    EXPECT_EQ(text.find("\r\nEnd\r\n"), text.size() - 7);
    for (const auto& [k, v] : c.expected) EXPECT_EQ(putts[k], v) << k;
    EXPECT_EQ(clubs[CLB_PUTT], putts[CLB_PUTT_READINGS - 1]);
    EXPECT_EQ(clubs[CLB_1W], 250 * kMetre);
  }
}
}  // namespace
}  // namespace swing_test
