// Club distances: the course's file found in its GENERAL folder by course and dryness, the
// putting notches built from it, the built-in tables before it, the distances on each ground,
// the meter fraction of a putt, and the damaged files refused with the path.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/options.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "shot_harness.h"
#include "swing/distances.h"
#include "tools/demo_scramble.h"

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
