// Pending lessons and practice, until lesson mode, its hooks and the lesson screens exist.
#pragma once

#include "core/types.h"

// The lessons' commands of the game screen's buttons (0), and the way back: no lesson runs,
// and the lessons menu does not take the back action (0).
u16 LesButtonCommand(u16 window, u16 message);
void LesExitLesson();
u16 LesBackFromLessonsMenu();

u16 LesIsLessonMarkerPresent();
u16 LesStartLessonMode();
void LesEnableSpeech();
// Lessons: 1 while a lesson runs (never, until lessons exist; tests set it).
u16 LesIsLessonActive();
void LesPendingSetLessonActive(u16 active);
// In a lesson or practice: 1 and the lesson panel's rectangle (left, top, right, bottom
// exclusive); otherwise 0 and the rectangle untouched.
u16 LesGetPanelRect(i16 rectangle[4]);
// A swing's fault or tip code for the lesson's feedback: recorded, oldest first (tests read
// them; the record keeps the last 64).
void LesGiveSwingFeedback(u16 code);
u16 LesPendingFeedbackCount();
u16 LesPendingFeedbackCode(u16 index);
// The top window of the lesson intro screen, where lesson videos play (none yet; tests set it).
u16 LesGetVideoWindow();
void LesPendingSetVideoWindow(u16 window);
// Steps typewriter channel 1 with the lesson's speech block and, when that is over (3),
// channel 0 with the same block; the last state.
i16 LesStepTextChannels();
MEMHANDLE* LesPendingSpeechBlock();  // tests: the lesson's speech block
// A deleted player file: lessons keep nothing of players yet; the number is recorded (tests
// read the last one, 0 until one is deleted).
void LesForgetDeletedPlayer(u16 file_number);
u16 LesPendingForgottenPlayer();
// Tests: no lesson, no feedback, no video window, no speech block, no deleted player.
void LesPendingReset();

// ---- region: lesson hooks of the shot ----
// The lesson's part in a shot: the current script row's opcode (0 until lessons exist; tests set
// it) and the hiding of the lesson panel (nothing to hide; counted for tests).
u8 LesGetCurrentOpcode();
void LesHideLessonPanel();
void LesPendingSetCurrentOpcode(u8 opcode);
u16 LesPendingPanelHides();
void LesShotHooksReset();
// ---- end of region: lesson hooks of the shot ----

// ---- region: lesson hooks of the play window ----
// Practice: 1 while it runs (never, until lessons exist; tests set it).
u16 LesIsPracticeActive();
void LesPendingSetPracticeActive(u16 active);
// What the shot cycle asks of a lesson or practice: no lesson runs, so nothing happens.
void LesPrepareShot();
void LesPrepareNextShot();
void LesShowPanelAfterShot();
void LesWaitForKeyIfPending();
void LesAfterBallStops(i32 rest[3]);
void LesAfterShot(u16 result);
// ---- end of region: lesson hooks of the play window ----
