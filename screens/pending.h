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
u16 LesIsLessonMarkerPresent();
u16 LesStartLessonMode();
void LesEnableSpeech();
