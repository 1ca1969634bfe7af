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
// The in-game boxes while they are pending: plain windows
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
void PnlRefreshStanceBox();  // nothing to refresh yet
// The stance box 216 (hidden) and its children on the parent: the windows with their ids,
// classes, styles and places, each picture a flat framed stand-in of a fixed size, the two
// sliders with their value tables (ball position -16 to 16 in steps of 4, tee height 0 to 5);
// 0 or the first toolkit status.
i16 PnlBuildStanceBox(u16 parent);
// A flat picture of that size for the window, framed in palette colour 0 and filled with 52,
// in the screen's layout: the window takes its size. 0 or the allocation's status.
u16 PnlSetStandInPicture(u16 window, u16 width, u16 height);
// The options box on its parent: container 239 with one row per set bit of the mask, lowest
// bit at the bottom, each the entry window of its bit; 0 or the first toolkit error. A count
// that is not the number of rows is fatal.
i16 PnlBuildOptionsBox(u16 parent, u16 count, u32 mask);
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
