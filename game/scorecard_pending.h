// Pending scorecard and leaderboard, until they exist: each its top window and the button that
// leaves it, without scores. One file for both: they share the screen and the round flow.
#pragma once

#include "core/types.h"

enum : u16 {
  SCC_CLS_CONTINUE = 172,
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
