// The compiled lesson scripts against a transcription of their lists, and the lesson table's
// choice of a lesson's variant by hand and picture side.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"

namespace {
// The expected form of one compiled script row. ParseRows fills in the opcode and its argument
// with all three flags at 0, SwingLesson or CourseLesson then sets the flags by its own rules, and
// ExpectScript compares the result with the compiled row.
struct EXPECTED_ROW {
  u8 opcode;
  u32 parameter;
  std::string name;
  u16 players_turn, player_gauge, demo_gauge;
};

// Turns an opcode's written name into its number by its place in the list, so the list must stay
// in the order of the opcode values from 0: DEMO_INTRO gives 0, SAY 4 and END 10. A new opcode has
// to be added at the place that matches its value.
u8 OpcodeNamed(const std::string& word) {
  static const char* const names[] = {"DEMO_INTRO", "DEMO",    "TRY_INTRO", "TRY",
                                      "SAY",        "VIDEO",   "SETVIDEO",  "SECTION",
                                      "SETVAR",     "LOGO",    "END"};
  for (u8 op = 0; op < sizeof names / sizeof names[0]; ++op)
    if (word == names[op]) return op;
  // An unknown word fails the test but still returns a value, so the rest of the list is parsed
  // and further misspellings are reported in the same run.
  ADD_FAILURE() << "no opcode " << word;
  return LES_OP_IDLE;
}

// Rows written as `OPCODE 3` or `OPCODE "name"`, separated by semicolons, without flags.
std::vector<EXPECTED_ROW> ParseRows(const std::string& text) {
  std::vector<EXPECTED_ROW> rows;
  std::stringstream all(text);
  std::string item;
  // Semicolons alone end a row. Line breaks inside the raw strings count as white space and are
  // skipped when the words are read.
  while (std::getline(all, item, ';')) {
    std::stringstream words(item);
    std::string op, argument;
    // A piece with nothing but white space, such as one between two semicolons, adds no row and so
    // does not shift the row numbers.
    if (!(words >> op)) continue;
    EXPECTED_ROW row{OpcodeNamed(op), 0, "", 0, 0, 0};
    // Only one word is read as the argument, so a quoted name may not contain a space. A row
    // without one, such as TRY, keeps parameter 0 and an empty name.
    if (words >> argument) {
      if (argument.front() == '"')
        row.name = argument.substr(1, argument.size() - 2);
      else
        row.parameter = static_cast<u32>(std::stoul(argument));
    }
    rows.push_back(row);
  }
  return rows;
}

bool IsDemonstration(u8 op) { return op == LES_OP_DEMO || op == LES_OP_DEMO_INTRO; }
bool IsTry(u8 op) { return op == LES_OP_TRY || op == LES_OP_TRY_INTRO; }
// The turn and the player's gauge are set together, as no row in these scripts has one without the
// other.
void GiveTurn(EXPECTED_ROW& row) { row.players_turn = row.player_gauge = 1; }

// The swing lesson's flags: SAY and DEMO rows show the demonstration gauge, except the first
// line, the first demonstration and the four lines on having hit the ball; TRY rows give the turn.
std::vector<EXPECTED_ROW> SwingLesson(const std::string& text) {
  std::vector<EXPECTED_ROW> rows = ParseRows(text);
  bool first_demonstration = true;
  for (EXPECTED_ROW& row : rows) {
    if (IsTry(row.opcode)) GiveTurn(row);
    if (IsDemonstration(row.opcode)) {
      // The flag is taken before the marker is cleared, so the opening "intro1" gets 0 and each
      // later demonstration 1, even where it shows "intro1" again.
      row.demo_gauge = !first_demonstration;
      first_demonstration = false;
    }
    if (row.opcode == LES_OP_SAY)
      row.demo_gauge = row.name != "DEMOSWING1" && row.name.rfind("MASTEREDHIT", 0) != 0;
  }
  return rows;
}

// A course lesson: SECTION n and SETVAR 0, the rows, END. The first VIDEO row has no flags,
// SAY, DEMO and later VIDEO rows show the demonstration gauge, the TRY row gives the turn.
std::vector<EXPECTED_ROW> CourseLesson(u32 lesson, const std::string& text) {
  // Adds the rows that all course lessons share, so the table below leaves them out. For lesson 5
  // the text starts "SECTION 5; SETVAR 0;" and closes with "; END".
  std::vector<EXPECTED_ROW> rows = ParseRows("SECTION " + std::to_string(lesson) +
                                             "; SETVAR 0;" + text + "; END");
  bool first_video = true;
  for (EXPECTED_ROW& row : rows) {
    if (IsTry(row.opcode)) GiveTurn(row);
    if (row.opcode == LES_OP_SAY || IsDemonstration(row.opcode)) row.demo_gauge = 1;
    // In lesson 9 "ROUGH2" therefore gets 0, and "ROUGH2B", which follows the player's try, gets
    // 1. Lesson 8 has no VIDEO row and is not touched by this.
    if (row.opcode == LES_OP_VIDEO) {
      row.demo_gauge = !first_video;
      first_video = false;
    }
  }
  return rows;
}

// The 84 rows for picture side 1, flags left out. The test for side 0 swaps rows of this list by
// number, so a row added or removed before the curve section shifts those numbers too.
const char* const SWING_SIDE1 = R"(
  SECTION 0; LOGO 0; SETVAR 0; SAY "DEMOSWING1"; DEMO_INTRO "intro1"; SAY "DEMOSWING2";
  SAY "DEMOSWING4"; SAY "DEMOSWING5"; DEMO_INTRO "introslo"; SAY "DEMOSWING6";
  DEMO_INTRO "intro1"; SAY "DEMOSWING7"; SAY "DEMOSWING8"; DEMO_INTRO "intro1";
  SAY "USERSWING"; SAY "READY1"; TRY_INTRO; SAY "MASTEREDHIT1"; LOGO 1; SAY "MASTEREDHIT2";
  LOGO 2; SAY "MASTEREDHIT3"; LOGO 3; SAY "MASTEREDHIT4";
  SECTION 1; LOGO 1; SAY "POWER1"; SAY "TOHITBALL"; SAY "POWER2"; DEMO "powerlo";
  SAY "POWER3"; DEMO "powerhi"; SAY "POWER4"; DEMO "powerslo"; SAY "POWER5"; SAY "POWER6";
  SAY "READY1"; TRY;
  SECTION 2; LOGO 1; SAY "OVERSWING1"; DEMO "overswng"; SAY "OVERSWING2"; SAY "OVERSWING3";
  SAY "READY1"; TRY;
  SECTION 3; LOGO 2; SAY "CURVATURE1"; SAY "CURVATURE2"; SETVAR 2; SAY "CURVATURE3";
  DEMO "curvergt"; SAY "CURVATURE4"; SETVAR 1; SAY "CURVATURE5"; DEMO "curvelft"; SETVAR 0;
  SAY "CURVATURE6"; SAY "CURVATURE7"; SAY "CURVATURE8"; SAY "CURVATURE9"; SAY "READY1"; TRY;
  SECTION 4; LOGO 3; SAY "LOFT1"; SAY "LOFT2"; SAY "LOFT3"; DEMO "lofterly"; SAY "LOFT4";
  DEMO "loftlate"; SAY "LOFT5"; SAY "LOFT6"; SAY "LOFT7"; SAY "LOFT8"; SAY "READY1"; TRY;
  SETVIDEO "outtro.qvf"; VIDEO "NEWOUTTRO"; SECTION 29; LOGO 0; TRY; END)";

// Which lessons and which of the lesson table's four places (right-handed picture side 1,
// right-handed side 0, left-handed side 1, left-handed side 0) run a script.
enum PLACES : u8 { ALL = 0xF, SIDE1 = 0x5, SIDE0 = 0xA, RIGHT = 0x3, LEFT = 0xC };
// One expected course script. The lowest bit of places stands for the first of the four places, so
// SIDE1, 0x5, means places 0 and 2, and RIGHT, 0x3, means places 0 and 1.
struct COURSE_SCRIPT {
  LES_SCRIPT script;
  u16 lesson;
  u8 places;
  const char* rows;
};
// For each lesson from 5 to 28 the entries must cover all four places exactly once. Lesson 25 does
// it with two scripts, 0x5 and 0xA, which add up to 0xF; most lessons do it with one marked ALL.
const COURSE_SCRIPT COURSE_SCRIPTS[] = {
    {LES_SCRIPT_TEE1_SIDE1, 5, SIDE1,
     R"(SETVIDEO "G03.qvf"; VIDEO "TEE1"; SAY "TEE1A"; DEMO_INTRO "intro1"; SAY "TEE1B";
        SETVAR 2; DEMO "curvergt"; SAY "TEE1C"; SETVAR 1; DEMO "curvelft"; SETVAR 0;
        SAY "TEE1D"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_TEE1_SIDE0, 5, SIDE0,
     R"(SETVIDEO "G03.qvf"; VIDEO "TEE1"; SAY "TEE1A"; DEMO_INTRO "intro1"; SAY "TEE1B";
        SETVAR 1; DEMO "curvelft"; SAY "TEE1C"; SETVAR 2; DEMO "curvergt"; SETVAR 0;
        SAY "TEE1D"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_TEE2, 6, ALL,
     R"(SETVIDEO "G04.qvf"; VIDEO "TEE2"; SAY "TEE2A"; DEMO "lofterly"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_TEE3, 7, ALL,
     R"(SETVIDEO "G20.qvf"; VIDEO "TEE3"; SAY "TEE3A"; DEMO "overswng"; SAY "TEE3B";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_ROUGH1_RIGHT, 8, RIGHT,
     R"(SAY "ROUGH1"; SAY "ROUGH1RIGHT"; DEMO "rough1"; SAY "ROUGH1A"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_ROUGH1_LEFT, 8, LEFT,
     R"(SAY "ROUGH1"; SAY "ROUGH1LEFT"; DEMO "rough1"; SAY "ROUGH1A"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_ROUGH2, 9, ALL,
     R"(SETVIDEO "G07.qvf"; VIDEO "ROUGH2"; DEMO "rough2"; SAY "ROUGH2A"; SAY "TEE1D";
        SAY "READY1"; TRY; SETVIDEO "G08.qvf"; VIDEO "ROUGH2B")"},
    {LES_SCRIPT_ROUGH3, 10, ALL,
     R"(SETVIDEO "G19.qvf"; VIDEO "ROUGH3"; SAY "ROUGH3A"; DEMO "rough3"; SAY "ROUGH1A";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING1A, 11, ALL,
     R"(SETVIDEO "G11.qvf"; VIDEO "PUTTING1"; SAY "PUTTING1A"; DEMO "putt1A"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING1B, 14, ALL,
     R"(SETVIDEO "G11.qvf"; VIDEO "PUTTING1"; SAY "PUTTING1A"; DEMO "putt1B"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING1C, 17, ALL,
     R"(SETVIDEO "G11.qvf"; VIDEO "PUTTING1"; SAY "PUTTING1A"; DEMO "putt1C"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING1D, 20, ALL,
     R"(SETVIDEO "G11.qvf"; VIDEO "PUTTING1"; SAY "PUTTING1A"; DEMO "putt1D"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING2A, 12, ALL,
     R"(SETVIDEO "G17.qvf"; VIDEO "PUTTING2"; SAY "PUTTING2A"; DEMO "putt2A"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING2B, 15, ALL,
     R"(SETVIDEO "G17.qvf"; VIDEO "PUTTING2"; SAY "PUTTING2A"; DEMO "putt2B"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING2C, 18, ALL,
     R"(SETVIDEO "G17.qvf"; VIDEO "PUTTING2"; SAY "PUTTING2A"; DEMO "putt2C"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING2D, 21, ALL,
     R"(SETVIDEO "G17.qvf"; VIDEO "PUTTING2"; SAY "PUTTING2A"; DEMO "putt2D"; SAY "TEE1D";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_PUTTING3A, 13, ALL,
     R"(SETVIDEO "G15.qvf"; VIDEO "PUTTING3"; SAY "PUTTING3A"; SAY "APPROACH1B"; TRY)"},
    {LES_SCRIPT_PUTTING3B, 16, ALL,
     R"(SETVIDEO "G15.qvf"; VIDEO "PUTTING3"; SAY "PUTTING3A"; SAY "APPROACH1B"; TRY)"},
    {LES_SCRIPT_PUTTING3C, 19, ALL,
     R"(SETVIDEO "G15.qvf"; VIDEO "PUTTING3"; SAY "PUTTING3A"; SAY "APPROACH1B"; TRY)"},
    {LES_SCRIPT_PUTTING3D, 22, ALL,
     R"(SETVIDEO "G15.qvf"; VIDEO "PUTTING3"; SAY "PUTTING3A"; SAY "APPROACH1B"; TRY)"},
    {LES_SCRIPT_APPROACH1, 23, ALL,
     R"(SETVIDEO "G05.qvf"; VIDEO "APPROACH1"; SAY "APPROACH1A"; DEMO "apprch1";
        SAY "APPROACH1B"; TRY; SETVIDEO "G06.qvf"; VIDEO "APPROACH1C")"},
    {LES_SCRIPT_APPROACH2, 24, ALL,
     R"(SETVIDEO "G12.qvf"; VIDEO "APPROACH2"; SAY "APPROACH2A"; DEMO "apprch2";
        SAY "APPROACH1B"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_APPROACH3_SIDE1, 25, SIDE1,
     R"(SETVIDEO "G18.qvf"; VIDEO "APPROACH3"; SAY "APPROACH3R"; DEMO "apprch3r";
        SAY "APPROACH3A"; SAY "APPROACH1B"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_APPROACH3_SIDE0, 25, SIDE0,
     R"(SETVIDEO "G18.qvf"; VIDEO "APPROACH3"; SAY "APPROACH3L"; DEMO "apprch3l";
        SAY "APPROACH3A"; SAY "APPROACH1B"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_BUNKER1, 26, ALL,
     R"(SETVIDEO "G09.qvf"; VIDEO "BUNKER1"; SAY "BUNKER1A"; DEMO "bunker1"; SAY "TEE1D";
        SAY "READY1"; TRY; SETVIDEO "G10.qvf"; VIDEO "BUNKER1B")"},
    {LES_SCRIPT_BUNKER2, 27, ALL,
     R"(SETVIDEO "G16.qvf"; VIDEO "BUNKER2"; SAY "BUNKER2A"; DEMO "bunker2"; SAY "APPROACH1B";
        SAY "READY1"; TRY)"},
    {LES_SCRIPT_BUNKER3_SIDE1, 28, SIDE1,
     R"(SETVIDEO "G14.qvf"; VIDEO "BUNKER3"; SAY "BUNKER3RIGHT"; DEMO "bunker3r";
        SAY "BUNKER3ARIGHT"; SAY "ROUGH1A"; SAY "READY1"; TRY)"},
    {LES_SCRIPT_BUNKER3_SIDE0, 28, SIDE0,
     R"(SETVIDEO "G14.qvf"; VIDEO "BUNKER3"; SAY "BUNKER3LEFT"; DEMO "bunker3l";
        SAY "BUNKER3ALEFT"; SAY "READY1"; TRY)"},
};

// The compiled script matches the expected rows to its END row, field by field.
void ExpectScript(const LESSON_SCRIPT_ROW* rows, const std::vector<EXPECTED_ROW>& expected) {
  // The length comes from the expected rows, whose last one is END, so a compiled script that goes
  // on past that point fails on the opcode there.
  for (size_t i = 0; i < expected.size(); ++i) {
    const LESSON_SCRIPT_ROW& row = rows[i];
    const EXPECTED_ROW& want = expected[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + " " + want.name);
    // A wrong opcode leaves this function at once. The rows have then lost step with each other,
    // and reading on could run past the END of a shorter compiled script.
    ASSERT_EQ(row.opcode, want.opcode);
    EXPECT_EQ(u32{row.parameter}, want.parameter);
    // The name is a fixed array, and a zero in its last byte guarantees that the string comparison
    // below ends inside it.
    EXPECT_EQ(row.name[LES_NAME_BYTES - 1], '\0');
    EXPECT_STREQ(row.name, want.name.c_str());
    EXPECT_EQ(u16{row.players_turn}, want.players_turn);
    EXPECT_EQ(u16{row.player_gauge}, want.player_gauge);
    EXPECT_EQ(u16{row.demo_gauge}, want.demo_gauge);
  }
}

TEST(LessonScripts, TheSwingLessonsAreTheirListsAndDifferOnlyInTheCurveSection) {
  const std::vector<EXPECTED_ROW> side1 = SwingLesson(SWING_SIDE1);
  // Stops the test if the transcription has another length, because the swaps below depend on
  // exact row numbers.
  ASSERT_EQ(side1.size(), 84u);
  ExpectScript(LesScriptRows(LES_SCRIPT_SWING_SIDE1), side1);

  // Side 0: the curve section's pulls and demonstrations the other way round.
  std::vector<EXPECTED_ROW> side0 = side1;
  // Counting rows from 1, this swaps row 51 with 55 and row 53 with 57. SETVAR 1 and "curvelft"
  // now come before SETVAR 2 and "curvergt", while the SAY rows between them stay in place.
  for (size_t row : {51, 53}) std::swap(side0[row - 1], side0[row + 3]);
  ExpectScript(LesScriptRows(LES_SCRIPT_SWING_SIDE0), side0);
  // Equal addresses show that the picture side, 1 or 0, picks the very script checked above.
  EXPECT_EQ(LesScriptRows(LesSwingLessonScript(1)), LesScriptRows(LES_SCRIPT_SWING_SIDE1));
  EXPECT_EQ(LesScriptRows(LesSwingLessonScript(0)), LesScriptRows(LES_SCRIPT_SWING_SIDE0));

  const LESSON_SCRIPT_ROW* a = LesScriptRows(LES_SCRIPT_SWING_SIDE1);
  const LESSON_SCRIPT_ROW* b = LesScriptRows(LES_SCRIPT_SWING_SIDE0);
  std::vector<int> differing;
  // Compares whole rows byte by byte, so a difference in a part that ExpectScript does not look at
  // would show as well.
  for (int i = 0; i < 84; ++i)
    if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) differing.push_back(i + 1);
  EXPECT_EQ(differing, (std::vector<int>{51, 53, 55, 57}));
  // Index 52 is row 53 and index 50 is row 51: on side 0 the left curve and its SETVAR 1 come
  // first.
  EXPECT_STREQ(b[52].name, "curvelft");
  EXPECT_EQ(u32{b[50].parameter}, 1u);
}

TEST(LessonScripts, EachCourseLessonIsItsListFromItsSectionToEnd) {
  for (const COURSE_SCRIPT& c : COURSE_SCRIPTS) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson) + " script " + std::to_string(c.script));
    const LESSON_SCRIPT_ROW* rows = LesScriptRows(c.script);
    // The opening rows are checked directly as well, so a script filed under the wrong lesson
    // shows by its section number before the full comparison.
    EXPECT_EQ(rows[0].opcode, LES_OP_SECTION);
    EXPECT_EQ(u32{rows[0].parameter}, c.lesson);
    EXPECT_EQ(rows[1].opcode, LES_OP_SETVAR);
    EXPECT_EQ(u32{rows[1].parameter}, 0u);
    const std::vector<EXPECTED_ROW> expected = CourseLesson(c.lesson, c.rows);
    ExpectScript(rows, expected);
    // A fatal failure inside ExpectScript returns only from that function, so this check runs even
    // when the comparison stopped early.
    EXPECT_EQ(rows[expected.size() - 1].opcode, LES_OP_END);
  }
}

TEST(LessonScripts, TheLessonTableGivesEachHandAndPictureSideItsVariant) {
  for (u16 lesson = 5; lesson <= 28; ++lesson) {
    const LESSON_TABLE_ROW* row = LesGetLessonTableRow(lesson);
    // Stops here if a lesson has no row in the table, as the loop below reads through the pointer.
    ASSERT_NE(row, nullptr);
    for (u8 place = 0; place < 4; ++place) {
      SCOPED_TRACE("lesson " + std::to_string(lesson) + " place " + std::to_string(place));
      int found = 0;
      for (const COURSE_SCRIPT& c : COURSE_SCRIPTS)
        if (c.lesson == lesson && (c.places >> place & 1)) {
          ++found;
          EXPECT_EQ(row->scripts[place], c.script);
        }
      // Guards the expected table itself: a place that no entry covers would give 0 and compare
      // nothing, and two overlapping entries would give 2.
      EXPECT_EQ(found, 1);
    }
  }
}
}  // namespace
