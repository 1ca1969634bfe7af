// Screen show routines, the main menu's buttons and the navigation of the course selection
// and the player menu.
#pragma once

#include <cstddef>

#include "core/types.h"

enum : u16 {
  GAM_CLASS_CONFIRM_QUIT = 41,
  GAM_TEXT_QUIT_QUESTION = 350,
  GAM_MENU_LABEL_HOT = 20,  // a main-menu label's colour under the pointer
  GAM_MENU_LABEL = 32,      // and otherwise
};

// Builds the leaderboard (a failure is fatal), shows it in place of the current screen with
// its music and the pointer on its done button, and starts the handicap updates.
void GamShowLeaderboard();

// Each shows its screen in place of the current one (hidden and disabled), records it as
// current and centres the pointer on its control: the course selection (1000, on its next
// button), the player menu (500; the screen left becomes the return screen), the match
// options (800), the play options (900; the play-for-handicaps row 960 only for 18 holes that
// are not match play) and the system options (built here; the return screen; the ambience stops).
void GamShowCourseSelectScreen();
void GamShowPlayerMenuScreen();
void GamShowMatchOptionsScreen();
void GamShowHoleSelectScreen();
void GamShowSystemOptionsScreen();
// The player creation screen (600) over the player menu, from the edit buffer: name, sex,
// hand, handicap, skill, swing hand and button, chip distance and the clubs of the bag.
void PlrShowDetailsScreen();
// A handicap in tenths as "%4.1f", a plus handicap (below 0) as "+%4.1f" of its size.
void GamFormatHandicap(i16 tenths, char* out, size_t size);

// The main menu's text buttons, classes 33 to 39: quick start, practice and lessons, play,
// information, system options, hall of fame, saved games.
i16 GamQuickStartButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamPracticeButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamPlayButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamMenuInfoButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamOptionsButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamHallOfFameButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamSavedGamesButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Next and back of the course selection (class 64) and of the player menu (class 145); the
// course list's rows (class 63); the play options' weather sliders (class 62).
i16 GamCourseSelectNavProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamPlayerMenuNavProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamCourseInfoProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GopWeatherSliderProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The main menu's quit button (class 40): its click asks whether to quit (a two-button box
// over the main menu whose first button is of class 41).
i16 GamQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The quit question's button (class 41): its click ends the main loop.
i16 GamConfirmQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
