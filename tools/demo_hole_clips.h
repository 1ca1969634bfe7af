// The hole clips of the data kit: the clip list and camera track files written with the
// program's own record writers, and the clip maker that films one clip a hole from a camera
// tower behind the green.
#pragma once

#include <string>
#include <vector>

#include "core/camera.h"
#include "core/types.h"
#include "video/hole_clip.h"

// "HOLEnn.LST": the records one after another.
std::string DemoEncodeClipList(const std::vector<VID_CLIP_RECORD>& records);
// "HOLEnnB.VID": the header of the eye and the frame count, then each camera's record (its
// scale x; the eye is the header's).
std::string DemoEncodeClipCameras(const i32 eye[3], const std::vector<CAMERA_VIEW>& cameras);
