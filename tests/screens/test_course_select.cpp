// The course selection on the demo course and a second course written by the data kit's
// writers into the test's folder: its tree, its list, the facts and a row's click.
#include <string>

#include "course/course.h"
#include "game/game.h"
#include "game/game_classes_fixture.h"
#include "golden_tree.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/courseselect.h"
#include "screens/setupwindows.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

namespace {
class CourseSelectTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    CopyDemoFolders({"COURSES"});
  }
  // Course `number` as course 1 with another name, second title and championship tees (the
  // rating as the file writes it), its description and pictures those of course 1.
  void WriteCourse(u32 number, const std::string& title, u16 par, const std::string& rating,
                   u16 slope) {
    DEMO_COURSE course = DemoCourseOne();
    course.name = "Course " + std::to_string(number);
    course.second_title = title;
    std::string text = DemoCourseText(course);
    // The championship tees' line, the sixth, with the rating written as given.
    size_t at = 0;
    for (int line = 0; line < 5; ++line) at = text.find("\r\n", at) + 2;
    const size_t end = text.find("\r\n", at);
    text.replace(at, end - at,
                 std::to_string(course.tees[3].yards) + "," + std::to_string(par) + "," + rating +
                     "," + std::to_string(slope));
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(text, &scrambled, &error)) << error;
    char n[3];
    std::snprintf(n, sizeof n, "%02u", static_cast<unsigned>(number));
    WriteFile("COURSES/COURSE" + std::string(n) + ".INF", scrambled);
    WriteFile("COURSES/CRSDSC" + std::string(n) + ".ENG", title + " by the sea");
    for (const char* stem : {"COURSE", "CSLOGO"})
      WriteFile("COURSES/" + std::string(stem) + n + ".TGA",
                ReadFile("COURSES/" + std::string(stem) + "01.TGA"));
  }
  static std::string Text(u16 wid) {
    char text[1024];
    WinGetText(Window(wid), text, sizeof text);
    return text;
  }
  static void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
};

// Two courses: two rows 20 pixels apart titled by their second title lines, the first
// selected; course 1's picture, logo, championship facts and description shown. The whole tree
// is the golden file's.
TEST_F(CourseSelectTest, TwoCoursesGiveTwoRowsAndTheFirstCourseShown) {
  WriteCourse(2, "Sea links", 70, "69.5", 118);
  ASSERT_EQ(CrsScanCourses(), 0);
  ASSERT_EQ(CrsCourseCount(), 2);
  ASSERT_EQ(MnuBuildCourseSelect(), 0);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  CrsSetCourseNumber(1);
  const std::string first_title = CrsGetCourseTitle(0);
  EXPECT_EQ(Text(MNU_WID_FIRST_COURSE_ROW), first_title);
  EXPECT_EQ(Text(MNU_WID_FIRST_COURSE_ROW + 1), "Sea links");
  EXPECT_TRUE(WinTestStyleByID(MNU_WID_FIRST_COURSE_ROW, WSTYLE_SELECTED));
  EXPECT_FALSE(WinTestStyleByID(MNU_WID_FIRST_COURSE_ROW + 1, WSTYLE_SELECTED));
  i16 x0, y0, x1, y1;
  u16 w, h;
  WinGetRect(Window(MNU_WID_FIRST_COURSE_ROW), &x0, &y0, &w, &h);
  WinGetRect(Window(MNU_WID_FIRST_COURSE_ROW + 1), &x1, &y1, &w, &h);
  EXPECT_EQ(y1 - y0, MNU_COURSE_ROW_PITCH);
  EXPECT_EQ(Text(MNU_WID_COURSE_DESCRIPTION), ReadFile("COURSES/CRSDSC01.ENG"));
  u16 pw, ph;
  WinGetSize(Window(MNU_WID_COURSE_PICTURE), &pw, &ph);
  EXPECT_GT(pw, 0);
  u16 lw, lh;
  WinGetSize(Window(MNU_WID_COURSE_LOGO), &lw, &lh);
  auto size = [](u16 a, u16 b) { return std::to_string(a) + "x" + std::to_string(b); };
  i16 hx, hy;
  u16 bw, bh, hw, hh;
  WinGetRect(Window(1014), &hx, &hy, &bw, &bh);
  WinGetRect(Window(1016), &hx, &hy, &hw, &hh);
  // The description's lines are checked above; the dump's lines are one per window.
  ASSERT_EQ(MnuSetLiteral(MNU_WID_COURSE_DESCRIPTION, "", 0x800), 0);
  EXPECT_EQ(GoldenTreeDifference(Window(MNU_WID_COURSESELECT), "course_select.txt",
                                 {{"bar", size(bw, bh)},
                                  {"subheading_x", std::to_string(hx + hw + 8)},
                                  {"picture", size(pw, ph)},
                                  {"logo", size(lw, lh)},
                                  {"title", first_title},
                                  {"par", Text(MNU_WID_COURSE_PAR)},
                                  {"rating", Text(MNU_WID_COURSE_RATING)},
                                  {"slope", Text(MNU_WID_COURSE_SLOPE)},
                                  {"length", Text(MNU_WID_COURSE_LENGTH)}}),
            "");
}

// The facts of the championship tees as the screen writes them: a par below 10 with its
// leading zero, the rating with two digits of hundredths, the slope in three places.
TEST_F(CourseSelectTest, TheFactsKeepTheirPlaces) {
  struct CASE {
    u16 par;
    const char* rating;
    u16 slope;
    const char *par_shown, *rating_shown, *slope_shown;
  };
  const CASE cases[] = {
      {7, "71.05", 95, "07", "71.05", " 95"},
      {72, "68.5", 113, "72", "68.50", "113"},
      {36, "70", 100, "36", "70.00", "100"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.rating);
    WriteCourse(2, "Sea links", c.par, c.rating, c.slope);
    ASSERT_EQ(CrsScanCourses(), 0);
    ASSERT_EQ(MnuBuildCourseSelect(), 0);
    Click(MNU_WID_FIRST_COURSE_ROW + 1);
    EXPECT_EQ(Text(MNU_WID_COURSE_PAR), c.par_shown);
    EXPECT_EQ(Text(MNU_WID_COURSE_RATING), c.rating_shown);
    EXPECT_EQ(Text(MNU_WID_COURSE_SLOPE), c.slope_shown);
    EXPECT_EQ(Text(MNU_WID_COURSE_DESCRIPTION), "Sea links by the sea");
    u16 top = Window(MNU_WID_COURSESELECT);
    WinDestroyWindow(&top);
  }
}

// A click on a row selects it and shows its course, also when it is selected already; the rows
// follow the installed list, so with courses 1 and 3 installed the second row is course 3.
TEST_F(CourseSelectTest, ARowShowsTheInstalledCourseOfItsPlace) {
  WriteCourse(3, "Heath", 71, "72.3", 131);
  ASSERT_EQ(CrsScanCourses(), 0);
  ASSERT_EQ(CrsCourseCount(), 2);
  ASSERT_EQ(MnuBuildCourseSelect(), 0);
  EXPECT_EQ(Text(MNU_WID_FIRST_COURSE_ROW + 1), "Heath");
  EXPECT_FALSE(WinIsWindowIDInUse(MNU_WID_FIRST_COURSE_ROW + 2));
  Click(MNU_WID_FIRST_COURSE_ROW + 1);
  EXPECT_EQ(CrsGetCurrentCourse(), 3u);
  EXPECT_EQ(Text(MNU_WID_COURSE_SLOPE), "131");
  EXPECT_TRUE(WinTestStyleByID(MNU_WID_FIRST_COURSE_ROW + 1, WSTYLE_SELECTED));
  EXPECT_FALSE(WinTestStyleByID(MNU_WID_FIRST_COURSE_ROW, WSTYLE_SELECTED));
  // The selected row again: course 3 is loaded and shown again.
  ASSERT_EQ(MnuSetLiteral(MNU_WID_COURSE_SLOPE, "", 0x801), 0);
  CrsSetCourseNumber(1);
  Click(MNU_WID_FIRST_COURSE_ROW + 1);
  EXPECT_EQ(CrsGetCurrentCourse(), 3u);
  EXPECT_EQ(Text(MNU_WID_COURSE_SLOPE), "131");
  Click(MNU_WID_FIRST_COURSE_ROW);
  EXPECT_EQ(CrsGetCurrentCourse(), 1u);
  EXPECT_EQ(Text(MNU_WID_COURSE_DESCRIPTION), ReadFile("COURSES/CRSDSC01.ENG"));
}

// Without an installed course the screen has no list and no facts, and its show routine
// enables what is there.
TEST_F(CourseSelectTest, WithoutACourseTheScreenHasNoList) {
  ASSERT_EQ(MnuBuildCourseSelect(), 0);
  EXPECT_FALSE(WinIsWindowIDInUse(MNU_WID_COURSE_LIST));
  EXPECT_EQ(Text(MNU_WID_COURSE_PAR), "");
  EXPECT_TRUE(WinIsWindowIDInUse(MNU_WID_COURSE_NEXT));
}
}  // namespace
