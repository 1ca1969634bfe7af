// The hall of fame: the screen reached from the main menu (window 1910) with three pages. The
// players page lists the player files and shows the statistics of the one picked; the shots
// page lists the saved shots and shows the details of the one picked, which can be replayed on
// its course or deleted; the credits page shows the credits. This module owns the screen, its
// two lists, the pages, the buttons, the replay of a saved shot and the way back after it; the
// panels are hofpanels.h's.
#pragma once

#include "core/types.h"

enum : u16 {
  HOF_WID_SCREEN = 1910,
  HOF_WID_TITLE = 1911,
  HOF_WID_PAGE_TITLE = 1912,
  HOF_WID_DELETE = 1913,
  HOF_WID_BACK = 1916,
  HOF_WID_CREDITS = 1917,
  HOF_WID_PLAYERS = 1918,
  HOF_WID_SHOTS = 1919,
  HOF_WID_REPLAY = 1920,
  HOF_WID_UP = 1921,
  HOF_WID_DOWN = 1922,
  HOF_WID_SHOT_SLIDER = 1923,
  HOF_WID_PLAYER_SLIDER = 1924,
  HOF_WID_FIRST_PLAYER_ROW = 2400,
  HOF_WID_FIRST_SHOT_ROW = 2450,
  HOF_ROWS = 15,
};
enum : u16 { HOF_PAGE_CREDITS = 0, HOF_PAGE_PLAYERS = 1, HOF_PAGE_SHOTS = 2 };
// The classes of the screen's buttons, rows, sliders and the delete question's yes.
enum : u16 {
  HOF_CLS_BUTTON = 138,
  HOF_CLS_PICTURE_BUTTON = 139,
  HOF_CLS_LIST_ROW = 140,
  HOF_CLS_SHOT_SCROLL = 210,
  HOF_CLS_PLAYER_SCROLL = 211,
  HOF_CLS_DELETE_YES = 229,
};
// The most saved shots listed: every number a saved shot can take.
enum : u16 { HOF_MAX_SHOTS = 9999 };

// The game's start-up registers the six classes.
void HofRegisterClasses();
// The main menu's hall-of-fame button: the tick count of the player codes taken, the screen
// built and shown on the players page; 0 (a failure of the build leaves the screen as far as
// it was made).
u16 HofOpen();
// The screen, hidden: 0 or the first toolkit status, which ends the build.
u16 HofBuildScreen();
// Shows the screen on a page (the players 1, the credits 0, the shots any other) in place of
// the screen shown, and makes it current.
void HofShowScreen(u16 page);
// The shown page's commands (by the window clicked).
void HofCommand(u16 window, u16 message, u16 wparam, u32 lparam);
// The back action while the hall of fame is shown: its back button clicked, 1; else 0.
u16 HofGoBack();

// The saved shots "SAVED\SHOTS\SHOT%04u.REC" (1 to 9999) listed again in the folder's order,
// leaving out every other name and each file whose header the shot records refuse (named on
// standard error the first time it is met), and the shot rows and slider set up. The current
// folder never changes.
void HofScanSavedShots();
u16 HofGetShotCount();
u16 HofGetListedShot(u16 index);  // the file number of list entry n, 0 past the count
// The file number of the shot picked (0 for none), and the tick count HofOpen took.
u16 HofGetSelectedShot();
u32 HofGetOpeningTicks();
// Set by the panels' fills; both cleared when the screen is left by its back button.
void HofSetPlayerPanelFilled(u16 filled);
void HofSetShotPanelFilled(u16 filled);
u16 HofIsShotPanelFilled();
// The arrows 1921 and 1922 for a text of that many lines (the last index), the first shown and
// the lines that fit: hidden without more lines than fit, else up while above line 1 and down
// while lines lie below.
void HofUpdateScrollArrows(u16 last, u16 first, u16 fit);

// The play window's result of a replayed saved shot: the after-shot bar of a replay with the
// shot's number, what is left to the pin and its length; 0 or the status of writing those.
u16 HofShowReplayResult(i32 rest[3], u16 rest_lie);
// After a replay (its continue button, or a shot refused): the match set-up back, the players
// and the course gone, the hall of fame built again on the shots page with the same shot
// picked, the menu music, the commentary's speaking switch as before.
void HofReturnFromReplay();

// The classes' procedures.
i16 HofNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);         // 138
i16 HofScrollButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);      // 139
i16 HofListRowProc(u16 window, u16 message, u16 wparam, u32 lparam);           // 140
i16 HofShotScrollProc(u16 window, u16 message, u16 wparam, u32 lparam);        // 210
i16 HofPlayerScrollProc(u16 window, u16 message, u16 wparam, u32 lparam);      // 211
i16 HofDeleteShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);  // 229

// Tests: as at the process start (the players page, no list, nothing picked, no panel filled,
// no damaged file named yet), and the panels' state.
void HofResetModule();
