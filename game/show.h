// Screen show routines and the main menu's quit buttons.
#pragma once

#include "core/types.h"

enum : u16 {
  GAM_CLASS_CONFIRM_QUIT = 41,
  GAM_TEXT_QUIT_QUESTION = 350,
  GAM_MUSIC_LEADERBOARD = 1,
  GAM_MENU_LABEL_HOT = 20,  // a main-menu label's colour under the pointer
  GAM_MENU_LABEL = 32,      // and otherwise
};

// Builds the leaderboard (a failure is fatal), shows it in place of the current screen with
// its music and the pointer on its done button, and starts the handicap updates.
void GamShowLeaderboard();

// The main menu's quit button (class 40): its click asks whether to quit (a two-button box
// over the main menu whose first button is of class 41).
i16 GamQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The quit question's button (class 41): its click ends the main loop.
i16 GamConfirmQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
