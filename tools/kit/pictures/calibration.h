// The pictures of the mouse calibration screen (the calibration the demo installation's settings
// store is DemoMouseCalibration, tools/kit/formats/demo.h).
#pragma once

#include <vector>

#include "tools/kit/formats/demo.h"

// "CALIB_BD.P24" and "CAL_MSE1.P24" to "CAL_MSE4.P24", name and bytes.
std::vector<DEMO_FILE> DemoCalibrationPictures();
// Writes them in the data folder.
bool DemoWriteCalibrationPictures(const DEMO_TARGET& target);
