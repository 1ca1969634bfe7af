// The flow of holes and rounds: who plays next and when a hole ends, which hole comes next,
// the start, end and abandoning of a round, the way back from each screen, and the replay of
// a saved shot with the way back from it.
#pragma once

#include "core/types.h"
#include "game/playwindow.h"  // GAM_WID_PLAYWINDOW
#include "game/shotrecords.h"

enum : u16 {
  GAM_WID_MAINMENU_DEFAULT = 5,
  GAM_WID_PLAYER_MENU = 500,
  GAM_WID_PLAYER_FIRST_ROW = 521,
  GAM_PLAYER_ROWS = 9,
  GAM_WID_PLAYER_DETAILS = 600,
  GAM_WID_SYSTEM_OPTIONS = 730,
  GAM_WID_MATCH_OPTIONS = 800,
  GAM_WID_LESSON_QUIT = 1283,
  GAM_WID_SWING_TEST_DEFAULT = 1935,
  GAM_REPLAY_CLICK_DELAY = 100,  // ms from a replay's set-up to its click on the play window
  GAM_HOLE_END_EVENT = 2900,
  GAM_MATCH_PLAY = 1,  // the match type of match play
};

// Makes the hole current and writes its number on the play screen; 0. An illegal number is
// fatal in the course.
u16 GamSetCurrentHole(u16 hole);
// The first playable hole after the given one (0: from hole 1), wrapping after 18; 0 when none
// is playable. With randomised holes the search starts after the random start index, drawn
// anew (from the runtime's generator) when the random-hole flag is set, which clears it.
u16 GamFirstHoleInPlay(u16 hole);
// The random-hole flag (1 at program start; every hole start sets it) and the index drawn last.
u16 GamGetRandomHoleFlag();
void GamSetRandomHoleFlag(u16 flag);
i16 GamGetRandomStartIndex();

// The next shot on this hole, else the next hole: 0 when the round has no hole left (or the
// match is decided), else 1. GamContinueAfterHoleOut is the scorecard's entry to the same.
u16 GamContinuePlay();
u16 GamContinueAfterHoleOut();
// 1 when a next hole was started, 0 when none is left or the match is decided.
u16 GamGoToNextHole();
// The current player's ball rests in the hole (rest position 16.16 m and rest lie, a pick-up's
// too): the hole ends for him, and the hole ends or play goes on.
void GamHoleOut(const i32 rest[3], u16 rest_lie);
// The end of a hole (or a player's hole-out on the last hole): the scorecard.
void GamFinishHole();
// Out of play: two strokes, the ball stays where it was played from, and play goes on.
void GamPenaliseOutOfPlay();

// Before the first hole of a new round (and of a loaded one, without the commentary's round
// start); 0.
u16 GamPrepareRound();
u16 GamPrepareLoadedRound();
// The round start of a lesson hole, then the hole.
void GamStartLessonHole();
// The end of a round: the leaderboard.
void GamEndRound();
// Abandons the round for the main menu.
void GamQuitRound();
// Builds and shows the main menu.
void GamGoToMainMenu();
// The back (Escape) action of the current screen: 0 when it clicked the main menu's quit button,
// else 1.
u16 GamGoBack();
// From the player details screen back to the player menu.
void GamReturnToPlayerMenu();
// The swing-test view of the player creation screen.
void GamEnterSwingTest();

// Replays saved shot n (from 0) of the hall of fame with a replay player made from its header:
// 0 when the shot was restored and its click posted. Any other status is the loader's refusal:
// nothing is posted and the match set-up is as before.
u16 GamReplaySavedShot(u16 shot, const SHOT_RECORD_HEADER* header);
// The end of a saved-shot replay: the match set-up from before it comes back (nothing when no
// replay set-up is held).
void GamEndSavedShotReplay();
// Loads the recorded round of the match's recorded player into his slot; fatal (EC_TEXT) when
// there is none.
void GamRecreateRecordedRound();

// The state at program start, the real services (tests).
void GamRoundFlowResetModule();
