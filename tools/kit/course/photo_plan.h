// The plan view's files of a built course: for every design, an overhead camera straight above
// the hole's middle ("GPLANnn.CAM": the eye, the target and the vertical field of view as
// tagged big-endian values) and the picture it sees ("PLANnn.P24", coloured by lie, the colour
// key outside the in-play region), written for every hole that plays the design in the
// course's "GENERAL\" on the disc and in the installation.
#pragma once

#include <string>

#include "core/types.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

// Where the plan window stands when the picture is drawn (the right-hand place), its width,
// its most height, and the eye's height above the pin.
enum : u16 { CPL_WINDOW_X = 520, CPL_WINDOW_Y = 100, CPL_WIDTH = 116, CPL_MAX_HEIGHT = 250 };
constexpr f64 CPL_EYE_HEIGHT = 400.0;

// A plan camera and its picture.
struct CPL_PLAN {
  f32 eye[3], target[3], field_of_view;  // metres, radians
  DEMO_PICTURE picture;
  i16 pin[2];  // the pin's pixel in the picture
};

// The camera file's bytes: each tag once, followed by its values; a value whose bytes would
// let the reader find a later tag is moved by a hair until the file reads back as written.
// False when it cannot be made to.
bool CplEncodeCamera(f32 eye[3], f32 target[3], f32* field_of_view, std::string* out);
// The plan of a built hole loaded as the current hole (ground and areas): the camera fitted to
// the hole from the back tee to behind the green, view 5 set as the program sets it for the
// window at (CPL_WINDOW_X, CPL_WINDOW_Y), and the picture drawn through it.
void CplMakePlan(const CB_HOLE& hole, CPL_PLAN* plan);
// Both files of every hole of a written course (its drives mapped), each camera read back
// through the program's loader; review: a folder for each design's picture ("" none).
bool CplWriteCoursePlans(const DEMO_TARGET& target, const CB_COURSE& course,
                         const std::vector<const CB_HOLE*>& holes, const std::string& review,
                         std::string* error);
