// Pending lesson services, until the lesson scripts' engine exists.
#pragma once

#include "core/types.h"
#include "screens/lessons/scripts.h"

// The scripts: each one END row, so that every lesson ends as it starts.
const LESSON_SCRIPT_ROW* LesScriptRows(LES_SCRIPT script);
// The engine's ways through a script: the script's start run, the next row, back one or two
// sections, on to the next section. Each reaches the END row at once and leaves the lesson
// through GamGoBack.
void LesRunScriptFromStart();
void LesAdvanceRow();
void LesStepBackSections(u16 count);
void LesSkipToNextSection();
// The play window's hook after a lesson shot: nothing to run yet.
void LesAfterShot(u16 result);
