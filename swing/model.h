// The swing model: the club's motion along its arc from the samples of the controller, the
// golfer's frame, the power with its overswing, the swing sounds, the moment the club reaches
// the ball and the release that times the strike.
#pragma once

#include "core/types.h"
#include "swing/catalogue.h"

// Runs the model on every due sample; 1 when the golfer's whole frame changed.
u16 MouSwingStep();
// One sample of club motion; the frame position.
i16 MouClubKinematics(i16 speed, u16 downswing);
// Meter percent of a depth (backswing) or of the club's way back (downswing).
f64 MouMeterPercent(f64 depth, u16 downswing);
// Look-ups in the linkage rows.
i16 MouFrameFromMeter(const SWING_LINKAGE_ROW rows[], i16 value);
i16 MouDownswingStartFrame(const SWING_LINKAGE_ROW rows[], i16 value);
i16 MouFinishFrame(const SWING_LINKAGE_ROW rows[], i16 value);
// The club at the start point as the swing record stores it: the angle and the position, and
// the backswing's lowest point and power there (the start point is always a new low).
void MouTakeStartPoint(f64 angle, f64 position);
// The launch when the club reaches the ball: the path's slice and fade, the power, and the
// launch (live) or the stored flight (replay).
void MouLaunchAtBall();
