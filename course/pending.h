// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

// A camera: eye position (16.16 metres), sine and cosine of heading and pitch (2.14), and
// the horizontal and vertical scales in pixels. 28 bytes in files, in this order.
struct CAMERA_VIEW {
  i32 eye_x, eye_y, eye_z;
  i16 sin_heading, cos_heading, sin_pitch, cos_pitch;
  i32 scale_x, scale_y;
};

void TerBuildSplineTable();
void CrsClearCourseData();
void CrsShutdown();
// The current course's title lines; null while no course is set, as before any course exists.
const char* CrsGetCourseTitle(u16 which);
