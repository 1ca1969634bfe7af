// Pending services of the front end, intro and lessons, until those modules exist.
#pragma once

#include "core/types.h"

void IntSetIntroPending();
void IntCloseIntro();
u16 LesIsLessonMarkerPresent();
u16 LesStartLessonMode();
void LesEnableSpeech();
