// Pending drop, until the drop exists.
#pragma once

#include "core/types.h"

// The drop panel's windows: none until the drop exists; 0. Nothing to hide yet.
i16 DrpCreateDropPanel();
void DrpHidePanel();
// The mode is kept; no drop point is ever found, so neither the bar nor the options box offers
// a drop; the stroke-and-distance replay does nothing.
void DrpSetMode(u16 mode);
u16 DrpGetMode();
u16 DrpStartDrop(u16 from_ball, u16 test_only);  // 0: no drop point
u16 DrpHasPreviousPosition();                    // the player's saved previous position
void DrpReplayFromPrevious();
