// Pending lesson services, until the lesson scripts' engine, the swing meters and the
// professional's feedback exist.
#pragma once

#include "core/types.h"
#include "screens/lessons/scripts.h"

// A swing's fault or tip code for the lesson's feedback: recorded, oldest first (tests read
// them; the record keeps the last 64).
void LesGiveSwingFeedback(u16 code);
u16 LesPendingFeedbackCount();
u16 LesPendingFeedbackCode(u16 index);
// Tests: no feedback recorded.
void LesPendingReset();

// The engine's ways through a script: the script's start run, the next row, back one or two
// sections, on to the next section. Each reaches the END row at once and leaves the lesson
// through GamGoBack.
void LesRunScriptFromStart();
void LesAdvanceRow();
void LesStepBackSections(u16 count);
void LesSkipToNextSection();
// The play window's hook after a lesson shot: nothing to run yet.
void LesAfterShot(u16 result);

// The feedback's speech and state, and the swing meters' samples and deadline: none kept yet.
void LesClearFeedbackSpeech();
void LesResetFeedback();
void LesPreloadFeedbackSpeech();
void LesSetSwingDeadline();
void LesResetSwingSamples();
// Class 113, the player's power bar: a plain bitmap window.
i16 LesPowerBarProc(u16 window, u16 message, u16 wparam, u32 lparam);
