// Pending services of the front end, the intro and the in-game boxes, until those modules
// exist.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

void IntSetIntroPending();
// The time base of the intro's timed steps: the tick clock now.
void IntMarkStartTime();
u32 IntGetStartTime();
void IntCloseIntro();
// The intro's clip: 1 while it plays (never, until the intro exists), and the intro's top
// window (none yet); tests set them.
u16 IntIsIntroPlaying();
u16 IntGetIntroWindow();
void IntPendingSetIntroPlaying(u16 playing, u16 window);
// Tests: no intro time or clip.
void MnuPendingReset();

// ---- region: boxes and menus ----
// The in-game boxes and the swing test while they are pending: plain windows
// with their ids, classes and texts.
enum : u16 {
  PNL_CLS_CLUB_BUTTON = 85,
};
// The club box on its parent (the club bag 214): group 4300 with one button 4311 + n (class 85)
// for the n-th club of the current player's bag, labelled with the club's name; 0 or the first
// toolkit error.
i16 PnlBuildClubBox(u16 parent);
// Class 85: a click on a button that is not selected selects it in its group and makes its club
// current (GamChooseClubFromBag); everything else goes to the default procedure.
i16 PnlClubButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
void PnlRefreshStanceBox();       // nothing to refresh yet
u16 PnlShowHandicapStrokesBox();  // 0: no box is shown
// The options box on its parent: container 239 with one row per set bit of the mask, lowest
// bit at the bottom, each the entry window of its bit; 0 or the first toolkit error. A count
// that is not the number of rows is fatal.
i16 PnlBuildOptionsBox(u16 parent, u16 count, u32 mask);
// The quit-round question: nothing opens and the round goes on (0).
i16 PnlAskQuitRound(u16 parent, u16 yes_class);
i16 PnlBuildSwingTestView();  // nothing to build yet: 0
// ---- end of region: boxes and menus ----

// ---- region: player menu services ----
// The player menu's services while its screen is pending: each call is recorded and answers 0.
struct ROUND_FILE_HEADER;
// The scroll bar of the saved players (kind 1) or of the saved rounds (0) recounted.
i16 MnuRefillSavedList(u16 kind);
// A round's header described in the saved-round panel 547.
i16 MnuShowSavedRoundDetails(const ROUND_FILE_HEADER* header);
// Tests: the calls since the reset, in order: "refill <kind>", "details <player name>".
const std::vector<std::string>& MnuPendingPlayerMenuCalls();
// ---- end of region: player menu services ----
