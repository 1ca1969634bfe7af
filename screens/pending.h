// Pending services of the front end and the intro, until those modules exist.
#pragma once

#include "core/types.h"

// The screen now shown (its top window's id), 0 while there is none.
u16 MnuGetCurrentScreen();
void MnuSetCurrentScreen(u16 screen);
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
// Tests: no screen shown, no intro time or clip.
void MnuPendingReset();

// ---- region: game screen ----
// The game screen until its panels exist: every window of the tree with its wid, class,
// parent, style, place, font, text and colours. Pictures come from the installation where it
// holds them (the flag's, the wind panel's, the ball marker, the video and presentation
// frames); every other picture window shows a flat framed stand-in of a fixed size. The top
// window 200 is created hidden. Each returns 0 or the first toolkit status, leaving the windows
// made so far.
enum : u16 {
  PNL_VIDEO_VIEW = 2,   // the view whose viewport is the video window's inner area
  PNL_VIDEO_INSET = 4,  // pixels on every side
};
// The after-shot bar's kinds (the mode without its outcome bits) and the hole's outcome in
// match play.
enum : u32 {
  PNL_BAR_IN_PLAY = 0,
  PNL_BAR_OUT_OF_PLAY = 2,
  PNL_BAR_REPLAY = 3,
  PNL_BAR_KIND_CLEAR = 0x7E0,  // bits cleared from the mode to leave the kind
  PNL_BAR_WON = 0x20,
  PNL_BAR_HALVED = 0x40,
  PNL_BAR_LOST = 0x80,
};
i16 PnlBuildGameScreen();
i16 PnlBuildHolePanels(u16 parent);
i16 PnlBuildHeightPanel(u16 parent);
// Window 216 with its children: the pictures, the two sliders with their value tables and
// the stance buttons.
i16 PnlBuildStanceBox(u16 parent);
// The after-shot bar 251 over the window of that id, and its information panel.
i16 PnlBuildAfterShotBar(u16 parent_wid, u32 mode);
i16 PnlBuildInfoPanel(u16 parent);
// Class 194, window 200: its destruction forgets its picture in the photo cache and frees the
// depth buffers and the cache; everything else goes to the picture window's procedure.
i16 PnlGameScreenProc(u16 window, u16 message, u16 wparam, u32 lparam);
// A flat picture of that size for the window, framed in palette colour 0 and filled with 52,
// in the screen's layout: the window takes its size. 0 or the allocation's status.
u16 PnlSetStandInPicture(u16 window, u16 width, u16 height);
// ---- end of region: game screen ----

// ---- region: boxes and menus ----
// The in-game boxes, the main menu and the swing test while they are pending: plain windows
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
// The screen to come back to (0 until one is set).
u16 MnuGetReturnScreen();
void MnuSetReturnScreen(u16 screen);
// The main menu: window 2 on the root with the text buttons 3 to 9 (classes 33 to 39) and the
// quit button 10 (class 40); 0 or the first toolkit error.
u16 MnuBuildMainMenu();
i16 PnlBuildSwingTestView();  // nothing to build yet: 0
void MnuPendingResetBoxes();  // tests: no return screen
// ---- end of region: boxes and menus ----
