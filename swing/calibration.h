// The mouse calibration: the four largest motions per sample (left, right, up, down) that the
// swing scales the mouse by, kept in the settings file, handed to the input layer at start-up
// and measured by the calibration screen.
#pragma once

#include "core/types.h"

// Hands the stored calibration to the input layer, valid or not: 0 when it is valid (every
// extreme at least 20 counts out and made with the mouse there is now), 1 when the
// calibration screen is needed.
u16 MouLoadCalibration();

// The calibration screen, with its intro page when intro is 1: 0 when a calibration was
// accepted (stored in the settings, saved and handed to the input layer), EC_MOUSE_ABORT when
// Escape was pressed (the settings untouched unless it came after the acceptance). Its
// pictures are freed however it ends.
u16 MouCalibrationScreen(u16 intro);
