// The camera and viewport records of the views, used by the projection helpers and by every
// photo, depth buffer and clip that carries a camera.
#pragma once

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
