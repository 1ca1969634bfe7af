// Players on a course of known values for the scoring and handicap tests: course 1's file with
// the championship tee (the match's tee set 3) rated as a case needs, and human players in
// slots on a hole.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "course/course.h"
#include "game/options.h"
#include "game/player.h"
#include "support.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

class ScoringTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    GopSetOption(GOP_TEES, TEE_CHM);
    GopSetOption(GOP_MATCH_TYPE, MTY_STROKEPLAY);
    GopSetOption(GOP_USE_HANDICAPS, 0);
    Course(7200, 113, 72);
  }
  // Course 1 as the demo has it (par 3, 4, 5 and 4 over and over, stroke index = hole) with
  // tee set 3 of rating x 100, slope and par as given, loaded as the current course.
  void Course(u32 rating, u16 slope, u16 par) {
    DEMO_COURSE course = DemoCourseOne();
    std::istringstream lines(DemoCourseText(course, "\n"));
    std::string text, line;
    for (u16 n = 0; std::getline(lines, line); ++n) {
      // The tee lines follow the two titles; the rating in hundredths.
      if (n == 2 + TEE_CHM) {
        char tee[64];
        std::snprintf(tee, sizeof tee, "%u,%u,%u.%02u,%u", course.tees[TEE_CHM].yards, par,
                      rating / 100, rating % 100, slope);
        line = tee;
      }
      text += line + "\r\n";
    }
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(text, &scrambled, &error)) << error;
    WriteFile("COURSES/COURSE01.INF", scrambled);
    CrsSetCourseNumber(1);
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    ASSERT_EQ(CrsGetInfo(CRSINFO_RATING, 0, TEE_CHM), rating);
  }
  // A human player with the new-slot defaults on the hole: the slot.
  static u16 AddPlayer(i16 handicap, u16 hole = 1) {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    s.profile.handicap = handicap;
    s.hole_and_course = hole;
    s.shot = 1;
    u16 index = PLR_FIRST_FREE;
    EXPECT_EQ(PlrAddSlot(&s, &index), 0);
    return index;
  }
  static void Strokes(PLAYER_SLOT* s, const std::vector<i8>& strokes) {
    for (u16 h = 0; h < 18; ++h) s->strokes[h] = h < strokes.size() ? strokes[h] : 0;
  }
  // The hole pars of course 1.
  static u16 Par(u16 hole) { return CrsGetInfo(CRSINFO_HOLE_PAR, hole, TEE_CHM); }
};
