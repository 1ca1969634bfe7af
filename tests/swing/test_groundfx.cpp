// The ground-effect file: its reader on small changes of the installation's file, the columns
// it completes, the grounds it blends, every fatal text, and the braced-data scanning.
#include <cmath>

#include "core/error.h"
#include "course/areas.h"
#include "support.h"
#include "swing/clubs.h"
#include "tools/kit/formats/groundfx.h"
#include "tools/kit/formats/scramble.h"

namespace {
// Checks the ground-effect reader from end to end. Most tests edit cells of effects_, a model of
// the file; Text() renders it as plain text, WritePlain() scrambles that into GROUNDFX.TXT, and
// ClbLoadGroundEffects() reads it back. A good load is judged by the tables from
// ClbGroundTables(), a bad one by the fatal text that LoadFails() catches. Faults of layout are
// made by editing the rendered text instead of the model. The last test needs no file and runs the
// brace scanners on strings in memory.
class GroundEffectsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    PhyInitClubTable();
    // A fresh model for each test. Within a test the edits stay until effects_ is assigned again,
    // so loops over cases have to undo or overwrite what the case before left.
    effects_ = DemoGroundEffects();
  }
  // Uses EXPECT because googletest's ASSERT only works in functions returning void. If rendering
  // fails, the failure is recorded and the text is returned as it stands.
  std::string Text() {
    std::string text, error;
    EXPECT_TRUE(DemoGroundEffectsText(effects_, &text, &error)) << error;
    return text;
  }
  void WritePlain(const std::string& plain) {
    std::string scrambled, error;
    // A failed ASSERT leaves only this function: no file is written, yet the caller still goes on
    // to load.
    ASSERT_TRUE(DemoScramble(plain, &scrambled, &error)) << error;
    WriteFile("GROUNDFX.TXT", scrambled);
  }
  // Loads the text; the tables.
  const CLB_GROUND_TABLES* Load(const std::string& plain) {
    WritePlain(plain);
    ClbLoadGroundEffects();
    return ClbGroundTables();
  }
  const CLB_GROUND_TABLES* Load() { return Load(Text()); }
  std::string LoadFails(const std::string& plain) {
    WritePlain(plain);
    return FatalText([] { ClbLoadGroundEffects(); });
  }
  // Returns a reference, so a change made through it shows in the next Text().
  DEMO_GROUND_SECTION& Ground(u16 g) { return effects_.grounds[g]; }

  DEMO_GROUND_EFFECTS effects_;
};

// The text with the first occurrence of `from` after `after` replaced.
std::string Replaced(std::string text, const std::string& after, const std::string& from,
                     const std::string& to) {
  // The search starts at the beginning of `after`, not past it, so both may be the same word, as
  // with MEDIUM_SAND below. If `after` is missing, find starts from npos and finds nothing, which
  // the check reports.
  const size_t at = text.find(from, text.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  // Returns the text unchanged when nothing was found, since std::string::replace would throw for
  // npos.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const std::string kPrefix = "Error in GROUNDFX.TXT at ";

TEST_F(GroundEffectsTest, TheInstallationsFileGivesFullPowerAndSpinOnTheFairway) {
  const CLB_GROUND_TABLES* t = Load();
  for (u8 c = 0; c < TOTAL_CLUBS; ++c) {
    EXPECT_EQ(t->power[GND_FAIRWAY][c][0], 100) << int(c);
    EXPECT_EQ(t->spin[GND_FAIRWAY][c][0], 100) << int(c);
    EXPECT_EQ(t->power[GND_EXTRA2][c][0], 100) << int(c);  // "C" from 100 and 100
    EXPECT_EQ(t->spin[GND_PATH][c][0], 90) << int(c);      // "0.90"
    // Launch angle level but for the putter, no spin change, no turn.
    EXPECT_EQ(t->spin[GND_FAIRWAY][c][2], c == CLB_PUTT ? -7 : 0) << int(c);
    EXPECT_EQ(t->spin_step[GND_FAIRWAY][c], 1.0);
    EXPECT_EQ(t->turn_step[GND_FAIRWAY][c], 0.0);
  }
  // The All row keeps its own value in the tables besides being applied to the clubs.
  EXPECT_EQ(t->power[GND_FAIRWAY][CLB_ALL][0], 100);
  EXPECT_EQ(t->power[GND_FAIRWAY][CLB_1W][7], CLB_NO_VALUE);
  EXPECT_EQ(t->power[GND_FAIRWAY][CLB_1W][5], 45);
  EXPECT_DOUBLE_EQ(t->tc[GND_HEAVY_ROUGH], 0.2);
  // The three gl values follow the header's order beg, amt, pro, so index 0 is the beginner's and
  // index 2 the professional's.
  EXPECT_DOUBLE_EQ(t->gl[GND_PLUGGED_SAND][0], -0.6);
  EXPECT_DOUBLE_EQ(t->gl[GND_PLUGGED_SAND][2], -0.4);
  EXPECT_DOUBLE_EQ(t->single[CLB_LIGHT_ROUGH_CLOSEDNESS], 300);
  EXPECT_DOUBLE_EQ(t->single[CLB_HEAVY_ROUGH_CLOSEDNESS], 800);
  EXPECT_DOUBLE_EQ(t->single[CLB_DUFF_SHOT_POWER], 0.2);
  EXPECT_DOUBLE_EQ(t->single[CLB_DUFF_SHOT_LOFT], 12);
  EXPECT_DOUBLE_EQ(t->single[CLB_DUFF_SHOT_DIRECTION], 10);
}

TEST_F(GroundEffectsTest, EmptyRowsAreInterpolatedBetweenTheGivenOnes) {
  const CLB_GROUND_TABLES* t = Load();
  // Heavy rough: 1W 60 .. 7W 72 in steps of 2; 1I 62 .. 7I 75 in steps of 13/6, truncated.
  const i16 expected[TOTAL_CLUBS] = {60, 62, 64, 66, 68, 70, 72, 62, 64, 66,
                                     68, 70, 72, 75, 78, 80, 82, 85, 60};
  // The 6 Iron shows the truncation: 62 + 5 x 13/6 = 72.83 is stored as 72, where rounding would
  // give 73.
  for (u8 c = 0; c < TOTAL_CLUBS; ++c) EXPECT_EQ(t->power[GND_HEAVY_ROUGH][c][0], expected[c]);
}

TEST_F(GroundEffectsTest, CellsReadAsNumbersFractionsAndMarks) {
  // The first four members are written to their rows. The pitching wedge is given nothing, so
  // pitching_read shows what the reader fills in by itself.
  struct Case {
    const char* all;
    const char* driver;
    const char* wedge;
    const char* putter;
    i16 all_read, driver_read, pitching_read, putter_read;
  } cases[] = {
      {"85", "50", "50", "50", 85, 85, 85, 85},  // an All value overrides every club
      {"0.85", "", "", "", 85, 85, 85, 85},
      {"1.2", "", "", "", 120, 120, 120, 120},
      {"N", "", "", "", CLB_NO_VALUE, CLB_NO_VALUE, CLB_NO_VALUE, CLB_NO_VALUE},
      // Empty: interpolated from the 1 Wood to the sand wedge; the putter stays empty.
      {"", "100", "83", "", CLB_EMPTY, 100, 84, CLB_EMPTY},
      {"", "100", "83", "7", CLB_EMPTY, 100, 84, 7},
      // By reach between the 1 Wood and the sand wedge, the ends kept.
      {"C", "100", "50", "30", CLB_BY_REACH, 100, 67, 30},
  };
  for (const Case& c : cases) {
    DEMO_GROUND_TABLE& power = Ground(GND_FAIRWAY).power;
    // Column 0 is emptied in every row first, because effects_ still holds the cells of the case
    // before and the demo's own values would count as given.
    for (auto& row : power.cells) row[0].clear();
    power.cells[CLB_ALL][0] = c.all;
    power.cells[CLB_1W][0] = c.driver;
    power.cells[CLB_SW][0] = c.wedge;
    power.cells[CLB_PUTT][0] = c.putter;
    const CLB_GROUND_TABLES* t = Load();
    EXPECT_EQ(t->power[GND_FAIRWAY][CLB_ALL][0], c.all_read) << c.all;
    EXPECT_EQ(t->power[GND_FAIRWAY][CLB_1W][0], c.driver_read) << c.all;
    // For 100 and 83 the pitching wedge is 16 of the 17 steps from the 1 Wood to the sand wedge:
    // 100 - 16 x 17/17 = 84. By reach it is not the step count that decides, hence 67 for 100 and
    // 50.
    EXPECT_EQ(t->power[GND_FAIRWAY][CLB_PW][0], c.pitching_read) << c.all;
    EXPECT_EQ(t->power[GND_FAIRWAY][CLB_PUTT][0], c.putter_read) << c.all;
  }
}

TEST_F(GroundEffectsTest, BlendedGroundsMixTheirSourcesAndHoldNoMissingValue) {
  Ground(GND_HEAVY_ROUGH).spin.cells[CLB_ALL][1] = "50";
  const CLB_GROUND_TABLES* t = Load();
  // 0.67 x 100 + 0.33 x 60 rounded; an "N" counts as 100 (column 7 of both sources).
  EXPECT_EQ(t->power[GND_LIGHT_ROUGH][CLB_1W][0], 87);
  // The weights are the other way round from light rough: 0.33 x 100 + 0.67 x 60 = 73.2.
  EXPECT_EQ(t->power[GND_MEDIUM_ROUGH][CLB_1W][0], 73);
  EXPECT_EQ(t->power[GND_MEDIUM_SAND][CLB_SW][0], 79);  // (92 + 65) / 2 rounded
  EXPECT_EQ(t->spin[GND_LIGHT_ROUGH][CLB_7I][1], 84);   // 0.67 x 100 ("N") + 0.33 x 50
  // The putter's launch angle of -7 everywhere stays -7, rounded as a positive value would be.
  EXPECT_EQ(t->spin[GND_LIGHT_ROUGH][CLB_PUTT][2], -7);
  // Adding 0.5 and truncating would turn -7 into -6, so the sign has to be handled when rounding.
  EXPECT_EQ(t->spin[GND_MEDIUM_SAND][CLB_PUTT][2], -7);
  EXPECT_NEAR(t->tc[GND_LIGHT_ROUGH], 0.67 * 0.25 + 0.33 * 0.20, 1e-7);
  EXPECT_NEAR(t->gl[GND_MEDIUM_SAND][1], -0.4, 1e-7);
  for (u16 g : {GND_LIGHT_ROUGH, GND_MEDIUM_ROUGH, GND_MEDIUM_SAND}) {
    for (u8 c = 0; c < TOTAL_CLUBS; ++c) {
      for (i16 v : t->power[g][c]) EXPECT_NE(v, CLB_NO_VALUE) << g << " " << int(c);
      for (i16 v : t->spin[g][c]) EXPECT_NE(v, CLB_NO_VALUE) << g << " " << int(c);
    }
    // The All row of a blended ground holds 0, unlike that of a ground read from the file.
    for (i16 v : t->power[g][CLB_ALL]) EXPECT_EQ(v, 0);
  }
  // The spin change of 50 per unit of timing: a factor of 0.5^(-1/20) per step.
  EXPECT_NEAR(t->spin_step[GND_LIGHT_ROUGH][CLB_7I], std::pow(0.84, -0.05), 1e-12);
  // The light rough step above comes from the rounded cell, 0.84 and not 0.835, a difference the
  // tolerance would catch. Heavy rough takes its 50 straight from the file, about 1.035 per step.
  EXPECT_NEAR(t->spin_step[GND_HEAVY_ROUGH][CLB_7I], std::pow(0.5, -0.05), 1e-12);
}

TEST_F(GroundEffectsTest, FollowThroughStepsFromTheSpinTable) {
  // Twenty steps make up the whole change. A change of 80 gives 0.8^(-1/20), which over 20 steps
  // multiplies by 1 / 0.8 = 1.25. The turn is divided by 20 with its sign reversed: 20 gives -1
  // and -5 gives 0.25. "N" acts as 100, no change.
  struct Case {
    const char* change;
    const char* turn;
    f64 a, b;
  } cases[] = {
      {"N", "0", 1.0, 0.0},
      {"100", "0", 1.0, 0.0},
      {"80", "20", std::pow(0.8, -0.05), -1.0},
      {"125", "-5", std::pow(1.25, -0.05), 0.25},
  };
  for (const Case& c : cases) {
    Ground(GND_WASTE).spin.cells[CLB_ALL][1] = c.change;
    Ground(GND_WASTE).spin.cells[CLB_ALL][3] = c.turn;
    const CLB_GROUND_TABLES* t = Load();
    EXPECT_NEAR(t->spin_step[GND_WASTE][CLB_5I], c.a, 1e-12) << c.change;
    EXPECT_DOUBLE_EQ(t->turn_step[GND_WASTE][CLB_5I], c.b) << c.turn;
  }
}

TEST_F(GroundEffectsTest, AFileEndingInEndWithoutALineEndLoads) {
  std::string text = Text();
  // Makes sure that the two characters cut next are the line end and nothing of END itself.
  ASSERT_EQ(text.substr(text.size() - 5), "END\r\n");
  text.resize(text.size() - 2);
  EXPECT_EQ(Load(text)->power[GND_FAIRWAY][CLB_PW][0], 100);
}

TEST_F(GroundEffectsTest, EveryFaultOfTheFileIsFatalWithItsPlace) {
  const std::string text = Text();
  // The row is rendered again exactly as in the file so that Replaced() can find it. It ends in
  // "\r\n", which the cases below count on when they cut 2 or 7 characters off its end.
  const std::string putt_spin = DemoGroundRow("Putt", Ground(GND_FAIRWAY).spin.cells[CLB_PUTT], 4);
  std::string no_bar = DemoGroundRow("1W", Ground(GND_TEE).power.cells[CLB_1W], 15);
  // Index 5 is the bar in front of column 0; without it the reader cannot find that column.
  no_bar[5] = ' ';
  // Each case damages one place of a good text. A fault is reported under the section being read
  // at that moment: a misspelt MEDIUM_SAND heading is reported under GOOD_SAND, and a missing END
  // under EXTRA2. A section name ahead of a key ends the scan for it, as TEE before DuffShotPower
  // shows.
  struct Case {
    std::string plain, fatal;
  } cases[] = {
      {Replaced(text, "MISC", "DuffShotPower", "TEE\r\nDuffShotPower"),
       kPrefix + "MISCELLANEOUS scanning for \"DuffShotPower =\""},
      {Replaced(text, "MISC", "DuffShotLoft =", "DuffShotLoft:"),
       kPrefix + "MISCELLANEOUS scanning for \"DuffShotLoft =\""},
      {Replaced(text, "MISC", "= 12", "= x"),
       kPrefix + "MISCELLANEOUS for value of DuffShotLoft ="},
      {Replaced(text, "FAIRWAY", "tc = 0.25", "tc = ."),
       kPrefix + "FAIRWAY header for value of tc"},
      {Replaced(text, "WASTE", "gl(", "gl ("),
       kPrefix + "WASTE header scanning for \"gl(beg,amt,pro) =\""},
      {Replaced(text, "TEE", DemoGroundRow("1W", Ground(GND_TEE).power.cells[CLB_1W], 15), no_bar),
       kPrefix + "TEE power table; can't find column 0 (1W)"},
      {Replaced(text, "PATH", "\xB3   N", "\xB3XXXXX"),
       kPrefix + "PATH power table; column 7 invalid (All)"},
      {Replaced(text, "FAIRWAY", putt_spin, putt_spin.substr(0, putt_spin.size() - 2) + " \r\n"),
       kPrefix + "FAIRWAY spin table: Invalid end of line (Putt)"},
      // A number with no bar after it before the section's end.
      {Replaced(text, "FAIRWAY", putt_spin, putt_spin.substr(0, putt_spin.size() - 7) + "   5\r\n"),
       kPrefix + "FAIRWAY spin table: Expecting `\xB3' or `\xBA' (Putt)"},
      {[text] {  // the last table's
         // Searches from the end because every table has a Putt row. The copy is needed since a
         // value captured by a plain lambda is const.
         std::string t = text;
         return t.replace(t.rfind("Putt "), 5, "Pxtt ");
       }(),
       kPrefix + "EXTRA2 spin table scanning for \"Putt\""},
      {Replaced(text, "MEDIUM_SAND", "MEDIUM_SAND", "MEDIUM SAND"),
       kPrefix + "GOOD_SAND scanning for \"MEDIUM_SAND\""},
      {text.substr(0, text.size() - 5), kPrefix + "EXTRA2 scanning for \"END\""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadFails(c.plain), c.fatal);
}

TEST_F(GroundEffectsTest, InterpolationWithoutItsEndValuesIsFatal) {
  for (u8 end : {CLB_1W, CLB_SW}) {
    // Restored on each pass so that only one end value is missing; otherwise the sand wedge's pass
    // would also lack the 1 Wood.
    effects_ = DemoGroundEffects();
    Ground(GND_GOOD_SAND).power.cells[end][0].clear();
    EXPECT_EQ(LoadFails(Text()),
              kPrefix +
                  "GOOD_SAND power table;\r\n     Interpolation needs values "
                  "for 1 Wood and S.Wedge in column 0");  // as error.txt keeps it
  }
}

TEST_F(GroundEffectsTest, APlainOrDamagedFileIsFatalWithItsCode) {
  const std::string plain = Text();
  // Written without WritePlain(), so the reader meets unscrambled text.
  WriteFile("GROUNDFX.TXT", plain);
  EXPECT_NE(FatalText([] { ClbLoadGroundEffects(); }).find(ErrGetText(EC_NOT_ENCRYPTED)),
            std::string::npos);
  std::string scrambled, error;
  ASSERT_TRUE(DemoScramble(plain, &scrambled, &error));
  // Flips a single bit, which leaves the file recognised as scrambled but makes its checksum
  // wrong.
  scrambled[100] ^= 0x10;
  WriteFile("GROUNDFX.TXT", scrambled);
  EXPECT_NE(FatalText([] { ClbLoadGroundEffects(); }).find(ErrGetText(EC_CHECKSUM)),
            std::string::npos);
}

TEST(BracedData, IntegersBetweenBracesPastComments) {
  char text[] = "name // a { comment\n  { 12, -3 // not 7\n +45 } rest";
  char* cursor = text;
  i32 out[3] = {};
  // The last argument is the size of the output in bytes, here 12 for three numbers, and sets how
  // many must be given.
  EXPECT_EQ(ClbReadBracedInts(&cursor, out, sizeof out), 0);
  EXPECT_EQ(out[0], 12);
  EXPECT_EQ(out[1], -3);
  EXPECT_EQ(out[2], 45);
  // The cursor stops just behind the closing brace, ready for the next read.
  EXPECT_STREQ(cursor, " rest");

  // Both scanners run on the same text from its start. Letters ahead of a brace are passed over,
  // but a digit or a single slash is not: "x {" succeeds where "5 {" and "/ {" fail.
  struct Case {
    const char* text;
    u16 open, close;
  } braces[] = {
      {"x { }", 0, EC_TEXT_STRING_MISSING},  // "}" then comes first for the close
      {"// {\n}", EC_TEXT_STRING_MISSING, 0},
      {"5 {", EC_TEXT_STRING_MISSING, EC_TEXT_STRING_MISSING},
      {"/ {", EC_TEXT_STRING_MISSING, EC_TEXT_STRING_MISSING},
      {"// {", EC_TEXT_STRING_MISSING, EC_TEXT_STRING_MISSING},
      {"", EC_TEXT_STRING_MISSING, EC_TEXT_STRING_MISSING},
  };
  for (const Case& c : braces) {
    std::string copy = c.text;
    char* p = &copy[0];
    EXPECT_EQ(ClbExpectOpenBrace(&p), c.open) << c.text;
    // Set back to the start, as the first scan may have moved the pointer.
    p = &copy[0];
    EXPECT_EQ(ClbExpectCloseBrace(&p), c.close) << c.text;
  }
  // With 8 bytes there must be exactly two numbers: one is too few and three are too many. The
  // others lack a brace or hold a lone slash.
  for (const char* bad : {"{ 1 } 2 }", "{ 1, 2 ", "{ 1 2 3 }", "1 2 }", "{ 1 / 2 }"}) {
    std::string copy = bad;
    char* p = &copy[0];
    EXPECT_EQ(ClbReadBracedInts(&p, out, 8), EC_TEXT_STRING_MISSING) << bad;
  }
}
}  // namespace
