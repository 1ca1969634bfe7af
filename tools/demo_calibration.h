// The demo installation's mouse calibration: the calibration stored in its settings and the
// pictures of the calibration screen.
#pragma once

#include <vector>

#include "core/settings.h"
#include "tools/demo.h"
#include "tools/demo_course.h"

// A calibration well beyond the limits the start-up accepts, made with the mouse the input
// layer reports (status -1), so that the calibration screen is not forced.
const MOUSE_SETTINGS& DemoMouseCalibration();
// "CALIB_BD.P24" and "CAL_MSE1.P24" to "CAL_MSE4.P24", name and bytes.
std::vector<DEMO_FILE> DemoCalibrationPictures();
// Writes them in the data folder.
bool DemoWriteCalibrationPictures(const DEMO_TARGET& target);
