// Pending lessons, until lesson mode and the lesson screens exist.
#pragma once

#include "core/types.h"

// The lessons' commands of the game screen's buttons (0), and the way back: no lesson runs,
// and the lessons menu does not take the back action (0).
u16 LesButtonCommand(u16 window, u16 message);
void LesExitLesson();
u16 LesBackFromLessonsMenu();
