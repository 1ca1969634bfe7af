// The play window and the shot cycle: the preparation of a hole and of each shot, the choice
// between the next player and the same one, the set-up and entry of the play screen, the
// pre-shot view, the click that plays a shot (the player's, the next-shot button's or a timed
// one for a recorded player), and the game screen's private messages that carry the cycle's
// delayed work.
#pragma once

#include "core/types.h"
#include "gfx/image.h"

enum : u16 {
  GAM_CLASS_PLAY_WINDOW = 44,
  GAM_WID_PLAYWINDOW = 204,
  // The game screen's private messages.
  MSG_GS_GOLFERSWING = 512,  // wParam: the swing to load over the window's picture
  MSG_GS_CURSOR = 516,       // wParam: the pointer shape
  MSG_GS_REDRAWSCENE = 520,
  MSG_GS_SENDSELF = 524,    // wParam: a message sent to the window with zero parameters
  MSG_GS_COMMENTARY = 528,  // wParam: the commentary section
  // The delays of the cycle's timed messages, in ms.
  GAM_CLICK_AFTER_HOLE_START_MS = 100,
  GAM_CLICK_AFTER_NEXT_PLAYER_MS = 200,
  GAM_CLICK_AFTER_BACK_TO_PREVIOUS_MS = 100,
  GAM_SWING_RETRY_MS = 2000,
  GAM_SWING_PREVIEW_MS = 6000,
  GAM_AIM_MARKER_HIDE_MS = 1800,
  GAM_SCENE_REDRAW_MS = 2000,
  GAM_SCENE_REDRAW_WAIT_MS = 200,
  GAM_FLAG_TIMER_START_MS = 2000,
  // The aim marker's top row is kept within these.
  GAM_AIM_MARKER_TOP_MIN = 48,
  GAM_AIM_MARKER_TOP_MAX = 430,
};

// The procedure of class 44 (the play window 204): MSG_CLICK plays a shot; everything else goes
// to the X-button procedure.
i16 GamPlayWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The procedure of class 28 (the game screen's picture windows, and what the game screen's own
// class passes on): the private messages above, bitmap painting, the panel buttons, pointer
// shapes.
i16 GamPictureWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The timed messages both the picture windows and the aim marker take (MSG_GS_CURSOR,
// MSG_GS_REDRAWSCENE, MSG_GS_SENDSELF, MSG_GS_COMMENTARY): true when the message is one of them,
// handled, with the procedure's result in *result.
bool GamTimedSceneMessage(u16 window, u16 message, u16 wparam, i16* result);

// Prepares the current hole and its first shot: 0, or the status of the hole loader, the
// video window's rectangle, the clip list or the club box.
u16 GamStartHole();
// choose 1: the next player's shot, 0 when nobody is left on the hole (nothing changes), else
// 1; choose 0: the current player's shot again, 1.
u16 GamNextShot(u16 choose);
// The shot's picture, club, swing, aim marker and flag, then the play screen: 0, or the
// status of copying the start photo into the game screen.
u16 GamPrepareShot(u16 new_shot, BITMAP_INFO* start_photo);
void GamPreShotView();
void GamSetupPlayScreen();
// The last step of the set-up (also after the presentation and the handicap-strokes box).
void GamEnterPlayScreen();
// The recorded shots that are no swing: 3 back to the previous position, 5 drop back, 6 none.
void GamReplayNoSwingShot(u16 shot_type);

// The controls and panels of the play screen.
void GamHidePlayControls();
// Without the play screen's controls (outside play) nothing to refresh.
void GamRefreshPlayControls();
u16 GamRebuildClubBox();
void GamUpdateChipIndicator();
void GamFillPlayerPanel();
void GamShowScoreLine();
// The game text that names a lie: by its material below ground code 12, else by the code.
u16 GamLieText(u16 lie);
// The lie picture 277's frame and the lie's text in the window: the toolkit's status.
u16 GamShowLie(u16 text_window, u16 lie);
void GamShowDistanceToPin();
void GamSetGolferSprite(u16 window);
void GamLoadSwingPreview(u16 swing);  // nothing without the game screen
// The plan picture of the current hole into the plan window 218: 0 or the toolkit's status.
u16 GamLoadPlanImage();
// The distance to the pin in 265 and the club box (after a change of units).
void GamShowLieDistance();
void GamShowInfoPanels();
void GamHideInfoPanels();
void GamLockPlayForRecorded();
void GamShowHoleNumber(u16 hole);
// The aim marker's top row for the pin's screen row.
i16 GamAimMarkerTop(i16 pin_y);

// The flags a hole start sets: the start-hole flag, the presentation wanted and the match-play
// handicap box wanted.
u16 GamIsStartHoleFlag();
void GamSetStartHoleFlag(u16 flag);
u16 GamIsPresentationWanted();
u16 GamIsMatchPlayBoxWanted();
// The video window's rectangle as the hole start read it.
void GamGetVideoWindowRect(i16* x, i16* y, u16* width, u16* height);

// The state at process start: no flags, no rectangle, the real services.
void GamPlayWindowResetModule();
