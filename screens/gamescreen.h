// The game screen: the window tree of the play screen (the course photograph in the top window
// 200 with the flag, the golfer, the ball marker, the plan window, the presentation, the aim
// marker, the panels of the current player, the wind, the lie, the height, the options button,
// the view toggle, the drop panel, the chip bar, the club bag, the stance box, the aim panel and
// the video window), the after-shot bar with its information panel, the top window's procedure
// and three small procedures of its panels.
//
// Every builder makes its windows in creation order, selects the font of each text window
// before making it and ends with font 0; it returns 0 or the first non-zero toolkit status,
// leaving the windows made so far (the callers raise it). Pictures come from the installation's
// data path 0; strips (".QGB", ".ANM") frame by frame.
#pragma once

#include "core/types.h"

enum : u16 {
  PNL_VIDEO_VIEW = 2,   // the view whose viewport is the video window's inner area
  PNL_VIDEO_INSET = 4,  // pixels on every side
  PNL_CLS_TOGGLEVIEW = 84,
  PNL_CLS_RECSYMBOL = 231,
  PNL_RECORD_STEP_MS = 200,     // the record symbol's own blinking
  PNL_CMD_ANIMATION_TICK = 37,  // the shot animation's tick, with TimGetTicks units
};
// The shot animation's step of the record symbol: 0.2 s of TimGetTicks units.
enum : u32 { PNL_RECORD_STEP_TICKS = 238600 };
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

// The whole tree, its top window 200 hidden under the root; then view 2's viewport is the video
// window's rectangle inset by 4 on every side. The record symbol 321 is made (hidden) only when
// the match holds a recorded player.
i16 PnlBuildGameScreen();
// The hole number, name and information panels; the height panel (parent handles).
i16 PnlBuildHolePanels(u16 parent);
i16 PnlBuildHeightPanel(u16 parent);
// The after-shot bar 251 (hidden) over the window of that id: its picture and top strip by kind,
// the information panel, then the buttons of the kind: next shot and mulligan always (the
// mulligan enabled only with one left, its label 32, 25 or 12 on 31 for more than one, one or
// none); out of play penalty and drop; otherwise save shot, pick up (disabled) and continue
// (class 89 with text 273, 274 or 275 at x 262 for a decided match hole, else class 51 with
// text 4 at x 272; y 332, or 257 for a replay).
i16 PnlBuildAfterShotBar(u16 parent_wid, u32 mode);
// The two information plates and their texts, all hidden but for the plates.
i16 PnlBuildInfoPanel(u16 parent);

// Class 194, window 200. Its destruction forgets its photo in the photo cache and frees the
// depth buffers and the cache. Escape, after killing the flag timer's timers, goes to the first
// that applies: the back action in practice, a lesson or the swing test; stop the presentation;
// nothing during a saved-shot replay or a recorded player's turn; the drop panel's cancel when it
// shows; close an open message box; else the quit-round question. "." and the arrows go to the
// drop panel's cancel while it shows (the "." dropped), F4 is dropped; the rest is the game's
// picture window procedure's.
i16 PnlGameScreenProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 84, the view toggle 212: a click swaps the club panel (club bag, chip bar, club box) and
// the view panel (the plan window, when the plan view option is on); the stance box closes on
// the way to the view panel and the hide-stance button on the way back.
i16 PnlToggleViewProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 228, the alternative views' golfer 232: while a view shows it, painted only while the
// flag is hidden and repainted on the animation tick when shown.
i16 PnlAltViewGolferProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 231, the record symbol 321: CMD_SETSTATE shows the frame given and steps on by itself
// every 200 ms; the animation tick (command 37, ticks in lParam) restarts at frame 0 when the
// count goes back and steps when it is more than 0.2 s on; hiding it stops the blinking.
i16 PnlRecordSymbolProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The three panel procedures, for their classes (GamSetScreenClassProc).
void PnlInstallGameScreenProcs();
// The record symbol's frame count and last tick back to the start's.
void PnlGameScreenResetModule();
