// Pending course services (see pending.h): no course or hole files are read yet.
#include "course/pending.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "course/views.h"

namespace {
const char CRS_DISC_COURSE_FOLDER[] = "coursexx\\";
const char CRS_GENERAL_FOLDER[] = "GENERAL\\";

i32 crs_pin[3];
u32 crs_course = 0;
u16 crs_hole = 0;
f64 ter_slope = 0;
OCC_MASK_FAKE occ_fake = nullptr;
}  // namespace

void CrsGetPinPosition(i32 out[3]) { std::memcpy(out, crs_pin, sizeof crs_pin); }
void CrsPendingSetPin(const i32 pin[3]) { std::memcpy(crs_pin, pin, sizeof crs_pin); }

void CrsGeneralFolder(i32 course, char* out, size_t out_size) {
  const u32 number = course < 0 ? crs_course : static_cast<u32>(course);
  std::string folder = CfgIsCourseInstalled(static_cast<u8>(number))
                           ? std::string(PthGetPath(PTH_COURSE_DATA))
                           : std::string(PthGetPath(PTH_CD)) + CRS_DISC_COURSE_FOLDER;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02u\\", number);
  folder.replace(folder.size() < 3 ? 0 : folder.size() - 3, 3, digits);
  std::snprintf(out, out_size, "%s%s", folder.c_str(), CRS_GENERAL_FOLDER);
}

void CrsPendingSetCourse(u32 course) { crs_course = course; }
void CrsClearCourseData() {}
void CrsShutdown() {}

void CrsPendingReset() {
  crs_pin[0] = crs_pin[1] = crs_pin[2] = 0;
  crs_course = 0;
  crs_hole = 0;
  ter_slope = 0;
  occ_fake = nullptr;
}

f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed) {
  (void)identity, (void)left_handed;
  i32 camera[3];
  CamWorldToCamera(camera, ball, 0);
  *depth = camera[2];
  return ter_slope;
}
void TerPendingSetSlope(f64 slope) { ter_slope = slope; }
u16 CrsGetCurrentHole() { return crs_hole; }
void CrsPendingSetHole(u16 hole) { crs_hole = hole; }
u16 ShdLoad(const char* name) {
  (void)name;
  return 0;
}
u16 ShdLoadChecked(const char* name) { return ShdLoad(name); }
void ShdFree() {}

u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind) {
  return occ_fake ? occ_fake(mask, rectangle, depth, view, cache_kind) : 0;
}
void OccPendingSetMask(OCC_MASK_FAKE fake) { occ_fake = fake; }
