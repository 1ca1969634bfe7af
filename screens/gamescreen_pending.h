// Pending game screen, until its panels exist.
#pragma once

#include "core/types.h"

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
