// Pending services of round play, players and commentary, until those modules exist.
#pragma once

#include "core/types.h"

// The game options of the current match set-up (GOP_*): the defaults of a match until the
// set-up screens exist; tests set them. Numbers above 12 read 0.
enum : u16 { GOP_TEES = 1, GOP_MULLIGANS = 2, GOP_GIMMIES = 3, GOP_PLAY_FOR_HANDICAPS = 12 };
u16 GopGetOption(u16 option);
void GopPendingSetOption(u16 option, u16 value);  // tests

// The club choice: the putter on the green and the apron, the current club elsewhere; made
// current through PlrSetClub.
u8 PlrAutoSelectClub();

// The game-flow state the players read: the aim marker's screen column and whether a saved
// shot is being replayed (never, until tests set it).
u16 GamGetAimMarkerX();
void GamSetAimMarkerX(u16 x);
u16 GamIsSavedShotReplay();
void GamPendingSetSavedShotReplay(u16 replay);  // tests

// Game start-up, shutdown and music. GamInit starts the window toolkit, makes the root
// window, registers the game's classes that exist (29 the hole presentation, 30 the label,
// 68 the colour swatch, 81 the flag top, 88 the feedback bar, 200 the presentation's replay
// button) and starts the flag (its failure is GamInit's); GamShutdown frees the flag and
// destroys the root window, and with it every window, once after a successful GamInit.
u16 GamInit();
void GamShutdown();
void GamPendingReset();  // tests: not started, default options, no commentary
void GamGoToMainMenu();
void GamStartMusic(u16 which);
void GamStopMusic(u16 fade_speed);
void GamFadeOutMusic(u16 fade_speed);

// The game's small label (class CLS_LABEL, 30): paints through the text window's procedure;
// everything else (the panels' command handling does not exist yet) goes to the default procedure.
i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The flag top window (class 81): its own timer (MSG_COMMAND code 3) waves the flag every
// FlgWaveSpeed x 25 ms while the game screen is shown and no aim drag is in progress; other
// messages go to the bitmap window's procedure.
enum : u16 { GAM_FLAG_TIMER_CODE = 3 };
i16 GamFlagTimerWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The aim-drag flag: 1 while the plan window drags the aim.
void GamSetAimDragging(u16 dragging);
u16 GamIsAimDragging();
// What the plan view asks of the game flow: the right-click mode (set by a pick on the main
// view) and the toggle its clicks flip; the in-game options box (closed until the boxes exist;
// tests open it); the stance and aim for a club (the stance's swing until the stance choice
// exists); the swing preview and the refresh of the play controls (nothing to do yet).
u16 GamGetRightClickMode();
void GamSetRightClickMode(u16 mode);
u16 GamGetRightClickToggle();
void GamSetRightClickToggle(u16 toggle);
u16 GamIsOptionsBoxOpen();
void GamPendingSetOptionsBoxOpen(u16 open);  // tests
void PlrUpdateStanceAndAim(u16 club, u16* swing);
void GamLoadSwingPreview(u16 swing);
void GamRefreshPlayControls();

// Commentary: 1 when it started, 0 when it could not.
u16 CmtStartup(u32 free_memory, const char* language);
void CmtShutdown();
void CmtPendingSetStartupResult(u16 result);  // tests
// The commentary's facts and player events: recorded for tests, nothing spoken. A new player
// record (CMT_PLAYER_SLOTS signed slots) has every slot "not set".
enum : u32 { CMT_PLAYER_SLOTS = 273 };
enum : i32 { CMT_NOT_SET = 1234567890 };
void CmtSetVariable(i32 id, i32 value);
void CmtAddToCounter(u16 n);
void CmtInitPlayerRecord(MEMHANDLE record);
void CmtHoleStart();
void CmtOnStroke(MEMHANDLE record);
void CmtOnMulligan(MEMHANDLE record);
// Tests: what the commentary was told since the reset.
struct CMT_PENDING_LOG {
  i32 variables[300];  // CMT_NOT_SET where none was given
  u32 counter;         // the sum of CmtAddToCounter's n
  u32 counter_calls, hole_starts, strokes, mulligans;
};
const CMT_PENDING_LOG* CmtPendingLog();
