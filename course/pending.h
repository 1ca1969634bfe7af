// Pending services of the course world, until those modules exist.
#pragma once

#include <cstddef>

#include "core/types.h"

// A camera: eye position (16.16 metres), sine and cosine of heading and pitch (2.14), and
// the horizontal and vertical scales in pixels. 28 bytes in files, in this order.
struct CAMERA_VIEW {
  i32 eye_x, eye_y, eye_z;
  i16 sin_heading, cos_heading, sin_pitch, cos_pitch;
  i32 scale_x, scale_y;
};

// The screen rectangle of a view: centre, then left, right, top and bottom (inclusive).
struct VIEWPORT {
  i16 centre_x, centre_y, left, right, top, bottom;
};
enum : i16 { CAM_VIEWS = 7 };

// Views: the viewport of views 0 to 6 (view 7 and above are ignored).
void CamSetViewport(i16 width, i16 height, i16 x, i16 y, i16 view);
const VIEWPORT* CamGetViewport(i16 view);  // null outside 0 to 6
// The screen row of the pin in a view. No course is loaded yet, so there is no pin to
// project: the centre row of the view's viewport.
i16 CamPinScreenY(i16 view);
void CamPendingReset();  // tests

void TerBuildSplineTable();
void CrsClearCourseData();
void CrsShutdown();
// The current course's title lines; null while no course is set, as before any course exists.
const char* CrsGetCourseTitle(u16 which);

// The name of the photo file the background loader is reading, copied into out. No photo is
// ever loaded in the background yet: always the empty name.
void PhoPrefetchFileName(char* out, size_t size);
