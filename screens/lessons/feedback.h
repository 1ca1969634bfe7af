// What the lesson does when a lesson or practice ball stops: the shot's start and rest kept for
// the read-out of the shot's length on the lesson panel.
#pragma once

#include "core/types.h"

// The measure position (the placed ball before a shot, its rest after) and the shot's start.
void LesSetMeasurePosition(const i32 position[3]);
const i32* LesGetMeasurePosition();
const i32* LesGetShotStart();
// The distance from the measure position to the point, shown in 1262 (style 4 on the green,
// else 8): the distance, 16.16 m.
i32 LesShowShotDistance(const i32 point[3]);
// The play window's hook after a lesson or practice shot.
void LesAfterBallStops(i32 rest[3]);

void LesFeedbackResetModule();
