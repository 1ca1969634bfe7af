// Pending front-end screens, until their builders exist: each builder makes its screen's top
// window (hidden, except the save screen) with the window ids and classes of the screen
// framework's table, and plainly the windows the show routines and the navigation point at,
// enable, disable or hide. The services the screens will give do nothing yet.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_COURSESELECT = 1000,
  MNU_WID_COURSE_BACK = 1010,
  MNU_WID_COURSE_NEXT = 1012,
  MNU_WID_COURSE_INFO = 1059,
  MNU_WID_COURSE_ROWS = 1058,  // the group of the course rows
  MNU_WID_FIRST_COURSE_ROW = 1060,
  MNU_WID_PLAYERMENU = 500,
  MNU_WID_PLAYER_NEW = 506,
  MNU_WID_PLAYER_NEXT = 508,
  MNU_WID_PLAYER_BACK = 510,
  MNU_WID_FIRST_PLAYER_ROW = 521,
  MNU_PLAYER_ROWS = 9,
  MNU_WID_PLAYER_FILE_LIST = 530,  // the saved players' slider
  MNU_WID_ROUND_PANEL = 560,  // 560, 561, 562: a recorded opponent's round
  MNU_WID_PLAYERCREATE = 600,
  MNU_WID_FIRST_CLUB = 621,  // 621..639, one per club
  MNU_CLUB_BUTTONS = 19,
  MNU_WID_PLAYER_NAME = 662,
  MNU_WID_MALE = 668,
  MNU_WID_FEMALE = 672,
  MNU_WID_HAND_SET = 678,    // attribute 2 set
  MNU_WID_HAND_CLEAR = 682,  // and clear
  MNU_WID_AUTO_CLUB = 688,
  MNU_WID_HANDICAP = 691,
  MNU_WID_SHIRT = 695,
  MNU_WID_PLAYER_DONE = 699,
  MNU_WID_SWING_HAND_SET = 700,
  MNU_WID_SWING_HAND_CLEAR = 701,
  MNU_WID_SWING_HAND_GROUP = 702,
  MNU_WID_SWING_BUTTON = 708,
  MNU_WID_FIRST_SKILL = 710,  // 710..712
  MNU_WID_CHIP_DISTANCE = 717,
  MNU_WID_CHIP_DISTANCE_TEXT = 716,
  MNU_WID_MATCHOPTIONS = 800,
  MNU_WID_MATCH_NEXT = 898,
  MNU_WID_PLAYOPTIONS = 900,
  MNU_WID_WIND_SPEED = 922,
  MNU_WID_WIND_VARIABILITY = 924,
  MNU_WID_DRYNESS = 926,
  MNU_WID_SAVE_QUICKSTART = 960,
  MNU_WID_PLAY_NEXT = 998,
  MNU_WID_SYSOPTIONS = 730,
  MNU_WID_SYSOPTIONS_DONE = 738,
  MNU_WID_LESSONMENU = 1200,
  MNU_WID_SAVESCREEN = 2000,
};

// 0 or the first toolkit error.
u16 MnuBuildCourseSelect();  // a row 1060 + n for each installed course
u16 MnuBuildPlayerMenu();    // with the player creation screen 600
u16 MnuBuildMatchOptions();
u16 MnuBuildPlayOptions();
u16 MnuBuildSaveScreen(u16 mode);  // created shown
u16 MnuPendingSaveScreenMode();    // tests: the mode of the last build
// The entry of a saved-game slot (0-3) under the slot group: window 2011 + slot (class 170)
// in its place, from the slot's block as the saved games read it for the screen; no texts yet.
u16 MnuShowSavedGameDetails(u16 group, u16 slot);
// This one also shows its screen and makes it current.
u16 LesBuildLessonsMenu();

void MnuResetPlayerMenu();
u16 MnuShowCourseInfo(u32 course);
void MnuShowCourseFacts(u16 tees);
void MnuRefreshGolferList();
void MnuLimitSkillLevelButtons();
void InsShowCourseInstallButton(u32 course);

void MnuFrontEndPendingReset();  // tests: no save screen built
