// The course selection: the first step of setting up a match. The installed courses in a list,
// the chosen one's picture, logo, facts and description, the install button, and the back and
// next buttons. The rows' and buttons' procedures are the game's (GamCourseInfoProc,
// GamCourseSelectNavProc); the top window's is the screens' (MnuTopWindowProc).
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_COURSESELECT = 1000,
  MNU_WID_COURSE_BACK = 1010,
  MNU_WID_COURSE_NEXT = 1012,
  MNU_WID_COURSE_PICTURE = 1030,
  MNU_WID_COURSE_LOGO = 1032,
  MNU_WID_COURSE_DESCRIPTION = 1034,
  MNU_WID_COURSE_PAR = 1037,
  MNU_WID_COURSE_RATING = 1039,
  MNU_WID_COURSE_SLOPE = 1040,
  MNU_WID_COURSE_LENGTH = 1041,
  MNU_WID_COURSE_LIST = 1059,  // the group of the rows, made only with a course installed
  MNU_WID_FIRST_COURSE_ROW = 1060,
  MNU_COURSE_ROW_PITCH = 20,
  MNU_FACTS_TEES = 3,  // the tee set whose facts the screen shows
};

// Window 1000 (hidden) on "CRSSEL.TGA" with its menu bar, the list heading, the picture, logo,
// facts and description windows, a row 1060 + n for the n-th installed course (from the course
// scan the caller made) titled with its second title line, the first selected and shown, the
// back and next buttons and the install button. Without an installed course there is no list
// and nothing is shown. Ends with font 0; 0 or the first error.
u16 MnuBuildCourseSelect();
// The course's picture and logo from the program folder, the facts of tee set 3 of the current
// course and its description in the game-text language; 0 or the first error.
u16 MnuShowCourseInfo(u32 course);
