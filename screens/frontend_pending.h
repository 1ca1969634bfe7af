// Pending front-end screens, until their builders exist: each builder makes its screen's top
// window (hidden, except the save screen) with the window ids and classes of the screen
// framework's table, and plainly the windows the show routines and the navigation point at,
// enable, disable or hide. The services the screens will give do nothing yet.
#pragma once

#include "core/types.h"

enum : u16 {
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
u16 MnuBuildMatchOptions();
u16 MnuBuildPlayOptions();
u16 MnuBuildSystemOptions();
u16 MnuBuildSaveScreen(u16 mode);  // created shown
u16 MnuPendingSaveScreenMode();    // tests: the mode of the last build
// The entry of a saved-game slot (0-3) under the slot group: window 2011 + slot (class 170)
// in its place, from the slot's block as the saved games read it for the screen; no texts yet.
u16 MnuShowSavedGameDetails(u16 group, u16 slot);
// This one also shows its screen and makes it current.
u16 LesBuildLessonsMenu();

void MnuShowCourseFacts(u16 tees);
// The install buttons of a course and of a swing set (the golfer number, bit 7 for a female
// golfer's): nothing is made yet; 0.
u16 InsShowCourseInstallButton(u16 course);
u16 InsShowSwingsInstallButton(u8 swing_set);

void MnuFrontEndPendingReset();  // tests: no save screen built
