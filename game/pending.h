// Pending services of round play, players and commentary, until those modules exist.
#pragma once

#include "core/types.h"
#include "game/game.h"  // the game-flow state, which its callers used to take from here
#include "gfx/toolkit/window.h"

// The club choice: the putter on the green and the apron, the current club elsewhere; made
// current through PlrSetClub.
u8 PlrAutoSelectClub();

// The procedure of a class the start-up registers before its module exists: the base
// procedure it will be built on, which gets every message (WinDefWindowProc for the others).
WINPROC GamPendingClassProc(u16 class_id);
// The hall of fame's classes: none yet.
void HofRegisterClasses();
// The save folders (0: there is nothing to make yet), the temporary shot files of an earlier
// run (none) and the saved-round index (none to free).
u16 SvrCreateSaveFolders();
void SvrDeleteTempFiles();
void SvrFreeRoundIndex();

void GamPendingReset();  // tests: no commentary

// The main menu and music.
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
// What the plan view asks of the game flow beyond its state: the stance and aim for a club (the
// stance's swing until the stance choice exists); the swing preview and the refresh of the play
// controls (nothing to do yet).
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

// ---- region: shot ----
// The commentary's speech during and after a shot: nothing is spoken. CmtSpeakPending answers
// 2000 (the commentary is off), CmtSpeakSection 0 (nothing said). Tests read what was asked.
i32 CmtSpeakPending(u32 longest_ms);
u32 CmtSpeakSection(u16 section, u32 longest_ms);
struct CMT_SPEECH_LOG {
  u16 pending_calls, section_calls;
  u32 pending_ms[64];  // the first 64 CmtSpeakPending arguments
  u16 sections[8];     // the first 8 sections asked for
  u32 section_ms[8];
};
const CMT_SPEECH_LOG* CmtSpeechLog();
void CmtSpeechReset();
// ---- end of region: shot ----

// ---- region: play window ----
// ---- end of region: play window ----

// ---- region: clubs ----
// ---- end of region: clubs ----

// ---- region: drop panel ----
// The drop panel's windows: none until the drop exists; 0.
i16 DrpCreateDropPanel();
// ---- end of region: drop panel ----

// ---- region: scorecard and leaderboard ----
// ---- end of region: scorecard and leaderboard ----

// ---- region: after shot ----
// ---- end of region: after shot ----

// ---- region: round flow ----
// ---- end of region: round flow ----
