// Pending services of the course world, until those modules exist.
#pragma once

#include <cstddef>

#include "core/types.h"

// The current hole: title, bearing and wind (radians), the positions of the women's, men's,
// medal and championship tees, the special position and the pin (16.16 metres), the photo
// numbering, two colours and the blocks of the photo database, the ground surface (".LND")
// and the area list (".BRD").
enum : u16 { CRS_PIN = 5, CRS_POSITIONS = 6 };
struct HOLE_INFO {
  char title[32];
  f32 bearing, wind;
  i32 positions[CRS_POSITIONS][3];
  u16 last_ordinary_photo, second_number, photo_count;
  u8 water_colour, fairway_colour;
  MEMHANDLE photo_database, ground_surface, area_list;
};

// The pin of the current hole. No hole file is read yet: (0, 0, 0) until tests set one.
void CrsGetPinPosition(i32 out[3]);
void CrsPendingSetPin(const i32 pin[3]);  // tests
// The folder of a course's hole files (a negative course: the current one): the course data
// path when the course is installed, else the CD path and "coursexx\", its last three
// characters replaced by the course as "%02u\", then "GENERAL\". No course is chosen yet:
// the current course is 0 until tests set one.
void CrsGeneralFolder(i32 course, char* out, size_t out_size);
void CrsPendingSetCourse(u32 course);  // tests
void CrsClearCourseData();
void CrsShutdown();
void CrsPendingReset();  // tests

// Occlusion of a sprite's mask by the hole's objects and the photo's nearer ground: nothing
// is built yet, so nothing is hidden (0).
u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind);
typedef u16 (*OCC_MASK_FAKE)(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view,
                             u16 cache_kind);
void OccPendingSetMask(OCC_MASK_FAKE fake);  // tests: what OccBuildMask does instead

// The golfer's feet on the lie: the screen slope across the stance and the camera depth of
// the feet. No ground placement yet: slope 0 (or the one tests set) and the ball's depth.
struct SWING_IDENTITY;
f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed);
void TerPendingSetSlope(f64 slope);  // tests
// The current hole's number; 0 until tests set one.
u16 CrsGetCurrentHole();
void CrsPendingSetHole(u16 hole);  // tests
// The golfer's shadow: none yet.
u16 ShdLoad(const char* name);
u16 ShdLoadChecked(const char* name);
void ShdFree();
