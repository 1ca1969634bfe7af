// Pending services of the front end, intro and lessons, until those modules exist.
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
// Tests: no screen shown, no lesson, no intro time or clip, no speech block, no windows.
void MnuPendingReset();

// ---- region: game screen ----
// ---- end of region: game screen ----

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

// ---- region: boxes and menus ----
// ---- end of region: boxes and menus ----
