// Pending music and ambient sound, until that module exists.
#pragma once

#include "core/types.h"

// Music: none is started yet; a stop ends the stream that plays (the start-up music) at once.
void GamStartMusic(u16 which);
void GamStopMusic(u16 fade_speed);
void GamFadeOutMusic(u16 fade_speed);
// The ambient sound of the play screen: none starts yet, and a stop stops nothing (counted in
// the round flow's pending log).
void GamStartAmbient();
void GamStopAmbient();
