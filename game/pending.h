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

// What the plan view asks of the game flow beyond its state: the stance and aim for a club (the
// stance's swing until the stance choice exists).
void PlrUpdateStanceAndAim(u16 club, u16* swing);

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
// The commentary's pre-shot talk and its repeated talk: nothing is said yet.
void CmtPreShotComment(u32 longest_ms);
void CmtSayOrQueue(u16 section);
// The ambient sound of the play screen (none yet) and the drop panel (nothing to hide yet).
void GamStartAmbient();
void DrpHidePanel();
// The shot entries of the temporary shot files: there are none, so a read answers kind 0 (a
// swing) with status 0 and no drop-back steps. Tests give a reader that stands in for the file.
typedef u16 (*SVR_SHOT_ENTRY_READER)(u16 slot, u16 hole, u16 entry, u16* kind, u16* steps);
void SvrSetShotEntryReader(SVR_SHOT_ENTRY_READER reader);  // null: no entries
u16 SvrReadShotEntry(u16 slot, u16 hole, u16 entry, u16* kind);
u16 SvrGetDropBackSteps();          // of the last drop-back entry read
void SvrPendingResetShotEntries();  // tests: no reader, no steps
// The replay panel of a saved shot: nothing to show yet, 0.
u16 HofShowReplayResult(i32 rest[3], u16 rest_lie);
// ---- end of region: play window ----

// ---- region: clubs ----
// The bag of the current player: the club number of its n-th club (n from 1) in club order, 0
// for an empty bag and CLB_ALL when n is 0 or beyond its clubs; the number of its clubs before
// the current club (0 when that is not in the bag).
u16 PlrNthClubInBag(u16 n);
u16 PlrClubIndexInBag();
// A club's category: 0 the woods, 1 the irons and the pitching wedge, 2 the sand wedge, 3 the
// putter.
u16 PlrClubCategory(u16 club);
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
