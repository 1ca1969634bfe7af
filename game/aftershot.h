// After the shot: the after-shot bar with the shot's length, the distance left and the lie, the
// procedures of its buttons (continue, next shot, mulligan, penalty, drop, pick up, save shot and
// the scorecard of a decided match hole), the replay of a recorded player's choice, the in-game
// options button and the commands of its entries, and the move of a ball without a swing.
#pragma once

#include "core/types.h"

enum : u16 {
  GAM_WID_SAVESHOT = 254,
  GAM_WID_NEXTSHOT = 256,
  GAM_WID_MULLIGAN = 258,
  GAM_WID_PICKUP = 260,
  GAM_WID_CONTINUE = 262,
  GAM_WID_DISTANCE_LEFT = 268,
  GAM_WID_SHOT_LENGTH = 275,
  GAM_WID_REST_LIE = 294,
  GAM_WID_PENALTY = 295,
  GAM_WID_DROP = 296,
};

// The options box's entries (a bit each, from the lowest up) and the commands the play screen
// carries out for its plain entries and for the picture and label buttons.
enum : u32 {
  GAM_OPT_QUIT = 0x002,
  GAM_OPT_LEAVE_PRACTICE = 0x004,
  GAM_OPT_SYSTEM_OPTIONS = 0x008,
  GAM_OPT_PLAN_VIEW = 0x010,
  GAM_OPT_GREEN_GRID = 0x020,
  GAM_OPT_PREVIOUS = 0x040,
  GAM_OPT_DROP = 0x080,
  GAM_OPT_PRESENTATION = 0x100,
  GAM_OPT_CLOSE_HOLE = 0x200,
  GAM_OPT_PRACTICE = GAM_OPT_LEAVE_PRACTICE | GAM_OPT_GREEN_GRID,
  GAM_OPT_PLAY = GAM_OPT_QUIT | GAM_OPT_SYSTEM_OPTIONS | GAM_OPT_PLAN_VIEW | GAM_OPT_GREEN_GRID,
};
enum : u16 {
  GAM_CMD_SYSTEM_OPTIONS = 238,
  GAM_CMD_QUIT_ROUND = 240,
  GAM_CMD_LEAVE = 241,
  GAM_CMD_REVIEW = 338,
  GAM_CMD_DROP_BACK = 346,
  GAM_CMD_PREVIOUS = 347,
  GAM_CMD_TOGGLE_NINE = 404,
};

// The kinds of a shot entry of a player's temporary shot file.
enum : u16 {
  SHT_NORMAL = 0,
  SHT_PICKUP = 1,
  SHT_PENALTY = 2,
  SHT_PREVIOUS = 3,
  SHT_DROP = 4,
  SHT_DROPBACK = 5,
  SHT_NO_RECORD = 6,
  SHT_PENALTY_MARK = 10,
};

// GamPlayShotWithoutSwing's mode that keeps the player's position and lie (the re-view), and its
// answer for a position refused.
enum : u16 { GAM_KEEP_POSITION = 46, GAM_POSITION_REFUSED = 54 };

// Builds the bar of a mode over the game screen and writes the shot's length, the distance
// left and the lie of the ball at rest, from the current player's ball before the shot; 0, or
// the failure of writing the distance left (the other failures are fatal).
u16 GamFillShotResult(i32 rest[3], u16 rest_lie, u32 mode);
// Builds and fills the bar for the ball at rest and offers its choices; 0, or the failure of
// writing the distance left (the other failures are fatal).
u16 GamShowShotResult(i32 rest[3], u16 rest_lie);
// The same for a recorded player, then presses the button of the recorded choice; 0.
u16 GamReplayRecordedShot(i32 rest[3], u16 rest_lie, u16 shot_type);
// After a drop in practice or a lesson, and after every practice shot: the same player again
// without the bar.
void GamReplayAfterDrop();

// The bar's buttons.
i16 GamContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 51
i16 GamScorecardButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);  // class 89
i16 GamMulliganButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 46
i16 GamPickUpButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 47
i16 GamNextShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 48
i16 GamSaveShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 49
i16 GamPenaltyButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 55
i16 GamDropButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);       // class 56
// The options button (class 45, window 206): a click opens or closes the options box.
i16 GamOptionsBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The mask of the entries the options box opens with now.
u32 GamOptionsBoxMask();
// A click on the options button when the box is open, which closes it.
void GamCloseOptionsBox();
// The command of an options-box entry or a picture or label button of the game screen: 1.
i16 GamPanelCommand(u16 window, u16 message);

// Puts the ball at a position without a swing (a drop, a drop back, a re-view) and sets the
// play screen up for it; the position comes back with its ground height. GAM_KEEP_POSITION keeps
// the player's position and lie; without keep the photo is chosen again. 0, or
// GAM_POSITION_REFUSED (after the refusal's beep) when the ball cannot lie there.
u16 GamPlayShotWithoutSwing(i32 position[3], u16 mode, u16 keep);

// Set by the pick-up button, taken and cleared by the continue button.
u16 GamIsPickedUp();

void GamAfterShotResetModule();  // tests: nothing picked up, the real services
