// Pending services of round play, players and commentary, until those modules exist.
#pragma once

#include "core/types.h"
#include "game/game.h"  // the game-flow state, which its callers used to take from here
#include "gfx/toolkit/window.h"

// The automatic club choice: the putter on the green and the apron, the current club for a
// player who chooses his own, else the club whose distance on the lie comes nearest the pin
// (capped by the ground), with chip mode as the distance asks; made current through PlrSetClub.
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

// Music: none is started yet; a stop ends the stream that plays (the start-up music) at once.
void GamStartMusic(u16 which);
void GamStopMusic(u16 fade_speed);
void GamFadeOutMusic(u16 fade_speed);

// What the plan view asks of the game flow beyond its state: the stance and aim for a club (the
// swing the lie allows at the aim marker's bearing, and that bearing as the aim).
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
// The aim marker (class 83, window 250) until the aim panel exists: a bitmap window that carries
// out MSG_GS_SENDSELF (the message in wParam sent to itself), by which it hides itself.
i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam);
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
// The scorecard and the leaderboard while they are pending: each its top window and the button
// that leaves it, without scores.
enum : u16 {
  SCC_WID_SCORECARD = 400,
  SCC_WID_CONTINUE = 402,
  SCC_CLS_CONTINUE = 172,
  LDB_WID_LEADERBOARD = 3000,
  LDB_WID_DONE = 3002,
  LDB_CLS_DONE = 206,
};
// Window 400 with the continue button 402; 0 or the first toolkit error.
u16 SccBuildScorecard();
u16 SccToggleNine();        // one nine is all there is: 0
void SccShowMatchResult();  // no box
u16 SccAskSaveRound();      // no question: 0
// Class 172: a click continues the round (GamContinueAfterHoleOut, and GamEndRound when no hole
// is left) and destroys window 400. Other messages go to the text window's procedure.
i16 SccContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Window 3000 with the done button 3002; 0 or the first toolkit error.
u16 LdbBuildLeaderboard();
// Class 206: a click fades the leaderboard music out, starts the menu music, ends the round
// (GamQuitRound) and destroys window 3000. Other messages go to the text window's procedure.
i16 LdbDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The round flow the two buttons run; tests give their own (null: the round flow's).
struct SCC_ROUND_FLOW {
  u16 (*continue_after_hole_out)();
  void (*end_round)();
  void (*quit_round)();
};
void SccSetRoundFlow(const SCC_ROUND_FLOW* flow);
// ---- end of region: scorecard and leaderboard ----

// ---- region: after shot ----
// The drop until it exists: the mode is kept; no drop point is ever found, so neither the bar
// nor the options box offers a drop; the stroke-and-distance replay does nothing.
void DrpSetMode(u16 mode);
u16 DrpGetMode();
u16 DrpStartDrop(u16 from_ball, u16 test_only);  // 0: no drop point
u16 DrpHasPreviousPosition();                    // the player's saved previous position
void DrpReplayFromPrevious();
// 1 when the ball at rest is not holed and lies nearer to the pin than the current player's
// gimmie distance (centimetres; 0: no gimmies).
u16 PlrIsWithinGimmie();
// The hole's match-play result (0 open, 1 won, 2 halved, 3 lost): never decided yet.
u16 PlrMatchHoleResult(u16 hole, u16 final_flag);
// The current hole's played-out flag of the current player (1 holed out or picked up).
void PlrSetHoleFinished(u16 flag);
// Match play: which 0 puts the current player's ball in the hole (ground code 13, the
// material and in-play bit kept, played-out flag 0, the ball at the pin, a stroke added);
// which 1 does the same for the opponent unless his ball is holed, then stores his hole
// result. The current player stays current.
void PlrMatchHoleOut(u16 which);
// A shot entry of the player's temporary shot file: none is written; 0.
u16 SvrAppendShotEntry(u16 slot, u16 hole, u16 kind);
// What the after-shot choices hand on that is not kept yet: the shot's statistics, the
// commentary of a pick-up and of a decided match hole's scorecard, a saved shot (none
// written, 0), the hall of fame's return from a replay, the system options screen and the
// lessons' commands of the game screen's buttons (0).
void PlrRecordShotStats(const i32 rest[3], u16 rest_lie);
void CmtOnPickUp();
void CmtOnScorecardShown();
u16 ShrSaveShotToSaved();
void HofReturnFromReplay();
void GamShowSystemOptionsScreen();
u16 LesButtonCommand(u16 window, u16 message);
// ---- end of region: after shot ----

// ---- region: round flow ----
// A saved shot's header as the replay reads it (the stored record's fields it uses).
// Flag bits: the male bit, and player attribute 2 as stored (set for a left-hander).
enum : u8 { SHR_FLAG_MALE = 1, SHR_FLAG_LEFT_HANDED = 2 };
struct SHOT_RECORD_HEADER {
  char player_name[32];
  u16 course;
  u8 skill_level;
  u16 wind_speed, wind_variability, dryness;
  u8 hole, club;
  i32 start[3];
  u16 aim_x, lie, stance;
  u8 flags, golfer_model, shirt_colour, shot;
};
// Loads saved shot index + 1 for replay: 0 restored, EC_SHOT_RELOAD refused. Nothing is
// restored yet: every record is refused, unless tests give a loader of their own.
u16 ShrLoadSavedShot(u16 feedback, u16 index);
void ShrPendingSetLoader(u16 (*loader)(u16 feedback, u16 index));  // null: refuse
// The current player's hole result: his shot number becomes the strokes of the current hole.
void PlrRecordHoleResult();
// Match play: 1 when the match is decided (never, unless tests say so).
u16 PlrMatchIsDecided();
void PlrPendingSetMatchDecided(u16 decided);
// Statistics and handicaps at the end of a round: nothing changes yet.
void PlrRecordAllRoundStats();
void HcpStartRoundUpdates();
// The commentary's round start and hole end: nothing spoken.
void CmtRoundStart();
void CmtHoleEndEvent(u16 event);
// Tests: how often the round flow's pending services were called since the reset.
struct GAM_FLOW_PENDING_LOG {
  u32 round_starts, hole_end_events, round_stats, handicap_updates, ambient_stops;
};
const GAM_FLOW_PENDING_LOG* GamFlowPendingLog();
void GamFlowPendingReset();  // tests: the log cleared, every record refused, no match decided
// The ambient sound stops (there is none yet).
void GamStopAmbient();
// The lessons, the hall of fame and the player screens the way back asks: none of them runs
// or takes the back action yet; the player menu has nothing to fill.
void LesExitLesson();
u16 LesBackFromLessonsMenu();
u16 HofGoBack();
void GamShowPlayerMenuScreen();
u16 PlrFillPlayerFileList();
// Loads a recorded round into the slot: 0 (there are no round files yet).
u16 SvrLoadRecordedRound(u16 round, u16 slot);
// ---- end of region: round flow ----
