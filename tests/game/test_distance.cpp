// Distance texts in both unit systems and every style, the borders between their forms, signs,
// the styles that write nothing, long totals, and the kit's unit word in every language.
#include <cmath>
#include <cstring>
#include <string>

#include "core/options.h"
#include "core/paths.h"
#include "core/settings.h"
#include "game/distance.h"
#include "gfx/toolkit/window.h"
#include "support.h"
#include "tools/kit/formats/demo.h"

namespace {
class DistanceTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteToolkitData();
    CfgLoadSettings();
    // A game text whose unit word for yards is "yd".
    std::string text;
    for (int id = 0; id <= GAM_TEXT_YARDS; ++id) text += id == GAM_TEXT_YARDS ? "yd\r\n" : "-\r\n";
    WriteProgramFile(std::string(PthGetPath(PTH_DEFAULT)) + "GOLFTXT." + CfgGetLanguageCode(),
                     text);
    ASSERT_EQ(WinStartup(), 0);
  }
};

i32 Metres(double m) { return static_cast<i32>(std::lround(m * 65536)); }
i32 Yards(double y) { return Metres(y / 1.0936133); }

TEST_F(DistanceTest, EveryStyleInYardsAndInMetres) {
  const struct {
    u16 imperial;
    i32 distance;
    u16 style;
    const char* text;
  } cases[] = {
      // Yards, feet and inches.
      {1, Metres(0.5), 0, "19\""},
      {1, Metres(0.60), 0, "23\""},  // just under 2 feet
      {1, Metres(0.61), 0, "  2'"},
      {1, Metres(2.13), 0, "  6'"},  // just under 7 feet
      {1, Metres(2.14), 0, "  2 yd"},
      {1, Metres(2.14), 16, "  2"},
      {1, Yards(150.2), 1, "150 yd"},
      {1, Yards(150.2), 17, "150"},
      {1, Metres(6.09), 2, "19' 11\""},  // just under 20 feet
      {1, Metres(6.10), 2, "  6 yd  2'"},
      {1, Metres(6.10), 18, "  6  2'"},
      {1, Metres(0.5), 4, "19\""},
      {1, Metres(30.0), 4, "98'"},
      {1, Metres(0.914), 8, " 2'"},  // just under a yard
      {1, Metres(0.915), 8, "  1 yd"},
      {1, -Metres(3.0), 20, "9'"},     // a height above the pin: no sign, no unit
      {1, Yards(7000.5), 24, "7000"},  // a course's total, past 32 bits of 36 x yards
      {1, Yards(-7000.5), 8, "7000 yd"},
      // Metres.
      {0, Metres(19.99), 1, "19.99 m"},
      {0, Metres(20.0), 1, "20 m"},
      {0, Metres(5.25), 2, "5 m"},
      {0, Metres(5.25), 8, "5 m"},
      {0, Metres(5.25), 4, "5.25 m"},
      {0, Metres(5.25), 20, "5.25"},
      {0, -Metres(1.5), 0, "1.50 m"},
      {0, INT32_MIN, 24, "32768"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style));
    OptSetOption(OPT_IMPERIAL_UNITS, c.imperial);
    char out[GAM_DISTANCE_TEXT_BYTES];
    std::memset(out, '#', sizeof out);
    GamFormatDistance(out, c.distance, c.style);
    EXPECT_STREQ(out, c.text);
  }
}

TEST_F(DistanceTest, UndefinedStylesLeaveTheBufferAlone) {
  for (u16 imperial : {0, 1})
    for (u16 style : {3, 5, 6, 7, 19, 9, 15}) {
      OptSetOption(OPT_IMPERIAL_UNITS, imperial);
      char out[GAM_DISTANCE_TEXT_BYTES] = "untouched";
      GamFormatDistance(out, Metres(12.0), style);
      EXPECT_STREQ(out, "untouched") << style;
    }
}

TEST_F(DistanceTest, Hundredths) {
  const struct {
    i32 value;
    u16 hundredths;
  } cases[] = {{Metres(19.99), 99}, {-Metres(2.5), 50}, {0x7FFF, 49}, {INT32_MIN, 0}};
  for (const auto& c : cases) EXPECT_EQ(GamFormatHundredths(c.value), c.hundredths) << c.value;
}

TEST(DistanceKitTest, TheYardsWordFitsThePlayerPanelsDistanceInEveryLanguage) {
  for (u32 language = 0; language < DEMO_LANGUAGES; ++language) {
    std::string bytes, error;
    ASSERT_TRUE(DemoBuildGameText(language, &bytes, &error)) << error;
    size_t at = 0;
    for (int id = 0; id < GAM_TEXT_YARDS; ++id) at = bytes.find("\r\n", at) + 2;
    const std::string word = bytes.substr(at, bytes.find("\r\n", at) - at);
    EXPECT_FALSE(word.empty()) << language;
    EXPECT_LE(std::string("500 " + word).size(), std::string("500 Yds").size()) << word;
  }
}
}  // namespace
