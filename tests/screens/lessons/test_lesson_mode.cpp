// Lesson mode's ways in and out: the settings saved and put back, the player of practice, the
// lesson buttons offered, the club of a lesson group, a course lesson's way back to its practice,
// each lesson start's lie on the lesson course, and the rectangles of the view and the panel.
#include <cstring>

#include "audio/sound.h"
#include "core/options.h"
#include "core/playmode.h"
#include "course/areas.h"
#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "gfx/toolkit/windowids.h"
#include "screens/lessons/lesson_fixture.h"
#include "screens/lessons/scripts.h"
#include "swing/wind.h"

namespace {
class LessonModeTest : public LessonTest {
 protected:
  // Practice left through the game's way back: the lessons menu up again.
  void LeavePractice() {
    ASSERT_EQ(GamGoBack(), 1);
    ASSERT_FALSE(LesIsPracticeActive());
    ASSERT_EQ(MnuGetCurrentScreen(), LES_WID_MENU);
    u16 menu = WinGetWinHandleFromWindowID(LES_WID_MENU);
    WinDestroyWindow(&menu);
  }
};

TEST_F(LessonModeTest, PracticeSetsTheLessonsSettingsAndEveryWayOutPutsThemBack) {
  OptSetOption(OPT_VIDEO, 1);
  OptSetOption(OPT_CLOUDS, 1);
  GopSetOption(GOP_WEATHER_DRYNESS, 33);
  GopSetOption(GOP_MATCH_TYPE, MTY_MATCHPLAY);
  WndSetActive(1);
  MATCH_SETUP before{};
  GopCopySetup(&before);

  PractiseAt(1);
  EXPECT_EQ(OptGetOption(OPT_VIDEO), 0);
  EXPECT_EQ(OptGetOption(OPT_CLOUDS), 0);
  EXPECT_EQ(GopGetOption(GOP_WEATHER_DRYNESS), LES_DRYNESS);
  EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), GOP_MATCH_TYPE_REPLAY);
  EXPECT_EQ(WndIsActive(), 0);
  EXPECT_EQ(SndGetOutputRate(), SndGetOutputRate() ? u32{LES_OUTPUT_RATE} : 0u);
  EXPECT_EQ(CrsGetCurrentCourse(), static_cast<u32>(LES_LESSON_COURSE));
  EXPECT_EQ(CrsGetCurrentHole(), LES_LESSON_HOLE);
  EXPECT_EQ(PlrGetPlayerCount(), 1);

  // A course lesson's way out (back to its practice) saves them again; practice's way out puts
  // back what the round had, the match set-up to the byte.
  Click(LES_WID_FIRST_CHOICE);
  ASSERT_TRUE(LesIsCourseLessonActive());
  Click(LES_WID_QUIT);
  ASSERT_TRUE(LesIsPracticeActive());
  EXPECT_EQ(GopGetOption(GOP_WEATHER_DRYNESS), LES_DRYNESS);
  LeavePractice();
  EXPECT_EQ(OptGetOption(OPT_VIDEO), 1);
  EXPECT_EQ(OptGetOption(OPT_CLOUDS), 1);
  EXPECT_EQ(WndIsActive(), 1);
  MATCH_SETUP after{};
  GopCopySetup(&after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), MTY_MATCHPLAY);
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));

  // Leaving practice that never saved them is fatal, and says so.
  PmdSetPractice(1);
  EXPECT_NE(FatalText([] { LesExitLesson(); })
                .find("Resetting the system options before they've been set!!"),
            std::string::npos);
}

TEST_F(LessonModeTest, PracticeIsPlayedByTheChosenFileTheFirstOrTheProfessional) {
  const struct {
    const char* what;
    std::vector<const char*> files;
    int choose;       // a list place chosen on the lessons menu, or -1
    bool delete_it;   // the chosen file deleted before practice
    const char* player;
  } cases[] = {
      {"no player file: the professional", {}, -1, false, "Ardley"},
      {"files: the first listed", {"Ann", "Bea"}, -1, false, "Ann"},
      {"another chosen", {"Ann", "Bea", "Cy"}, 2, false, "Cy"},
      {"the chosen file deleted: forgotten", {"Ann", "Bea"}, 1, true, "Ann"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UsePlayers(c.files);
    OpenLessonsMenu();
    if (c.choose >= 0) {
      Click(LES_WID_PLAYER_BUTTON);
      Click(static_cast<u16>(LES_WID_FIRST_ROW + c.choose));
    }
    if (c.delete_it) {
      PlrDeleteFile(LesGetChosenPlayerFile());
      PlrEnumerateFiles();
    }
    Click(LES_WID_FIRST_SPOT);
    ASSERT_TRUE(LesIsPracticeActive());
    EXPECT_EQ(CurrentName(), c.player);
    LeavePractice();
  }
}

TEST_F(LessonModeTest, TheLessonButtonsOfferedByTheSkillLevel) {
  const struct {
    u16 skill, spot;
    bool shown[3];
  } cases[] = {
      {0, 0, {true, false, false}},  // tee shots: lesson 5 alone
      {0, 6, {true, false, false}},  // approach shots: lesson 23 alone
      {0, 1, {true, false, false}},  // the rough: 8 alone
      {0, 7, {true, true, false}},   // bunker shots: 26 and 27
      {0, 2, {true, true, true}},    // putting
      {1, 0, {true, true, true}},
      {2, 6, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("skill " + std::to_string(c.skill) + " spot " + std::to_string(c.spot));
    UsePlayers({"Ann"}, c.skill);
    PractiseAt(c.spot);
    for (u16 n = 0; n < 3; ++n)
      EXPECT_EQ(Shown(static_cast<u16>(LES_WID_FIRST_CHOICE + n)), c.shown[n]) << n;
    LeavePractice();
  }
}

TEST_F(LessonModeTest, ALessonGroupsClubAndACourseLessonsWayBackToItsPractice) {
  const struct {
    u16 spot, lesson;
    u8 club;
    u16 chip_mode;
  } cases[] = {
      {1, 8, 4, 0},    // the rough: club 4
      {6, 23, 15, 1},  // the approach: the lob wedge, chipping
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    PractiseAt(c.spot);
    EXPECT_EQ(LesGetLessonNumber(), c.lesson);
    EXPECT_EQ(PlrGetClub(), c.club);
    EXPECT_EQ(PlrGetAttribute(13, 0), c.chip_mode);
    EXPECT_EQ(LesGetCurrentRow(), &LES_IDLE_ROW);
    // Each of the group's course lessons, quit, goes back to the group's practice, with the
    // group's lesson number and club.
    for (u16 n = 0; n < 3; ++n) {
      if (!Shown(static_cast<u16>(LES_WID_FIRST_CHOICE + n))) continue;
      Click(static_cast<u16>(LES_WID_FIRST_CHOICE + n));
      EXPECT_TRUE(LesIsCourseLessonActive());
      Click(LES_WID_QUIT);
      EXPECT_TRUE(LesIsPracticeActive());
      EXPECT_FALSE(LesIsCourseLessonActive());
      EXPECT_EQ(LesGetLessonNumber(), c.lesson);
      EXPECT_EQ(PlrGetClub(), c.club);
      EXPECT_EQ(MnuGetCurrentScreen(), WID_GAMESCREEN);
      EXPECT_TRUE(WinIsWindowIDInUse(LES_WID_FIRST_CHOICE));
    }
    LeavePractice();
  }
}

TEST_F(LessonModeTest, TheViewAndThePanelRectanglesInALessonOrPractice) {
  const struct {
    const char* what;
    u16 lesson, practice, result;
  } cases[] = {
      {"a round", 0, 0, 0},
      {"a lesson", 1, 0, 1},
      {"practice", 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PmdSetLesson(c.lesson);
    PmdSetPractice(c.practice);
    i16 view[4] = {-1, -1, -1, -1}, panel[4] = {-1, -1, -1, -1};
    EXPECT_EQ(LesGetViewRect(view), c.result);
    EXPECT_EQ(LesGetPanelRect(panel), c.result);
    const std::vector<i16> untouched = {-1, -1, -1, -1};
    const std::vector<i16> want_view = {0, 0, 640, 368}, want_panel = {0, 368, 640, 480};
    EXPECT_EQ(std::vector<i16>(view, view + 4), c.result ? want_view : untouched);
    EXPECT_EQ(std::vector<i16>(panel, panel + 4), c.result ? want_panel : untouched);
  }
  PmdSetLesson(0);
  PmdSetPractice(0);
}

// On the lesson course of the demo's disc: each group's start lies where its lessons need it.
TEST_F(LessonModeTest, EachLessonStartHasItsLieOnTheLessonCourse) {
  enum : u16 { GREEN = 1, TEE = 3, FAIRWAY = 4, MEDIUM_ROUGH = 6, SAND = 8 };  // the materials
  const struct {
    u16 spot, lesson, material;
  } cases[] = {
      {0, 5, TEE},    {1, 8, MEDIUM_ROUGH}, {2, 11, GREEN},  {3, 14, GREEN},
      {4, 17, GREEN}, {5, 20, GREEN},       {6, 23, FAIRWAY}, {7, 26, SAND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    PractiseAt(c.spot);
    i32 ball[3];
    PlrGetBallPosition(ball);
    const LESSON_TABLE_ROW* row = LesGetLessonTableRow(c.lesson);
    EXPECT_EQ(ball[0], row->x);
    EXPECT_EQ(ball[2], row->z);
    EXPECT_EQ(PlrGetBallLie() & 0xFF, c.material) << std::hex << PlrGetBallLie();
    LeavePractice();
  }
}
}  // namespace
