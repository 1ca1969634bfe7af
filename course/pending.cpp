// Pending course services (see pending.h): no course or hole files are read yet.
#include "course/pending.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/paths.h"
#include "core/settings.h"

namespace {
const char CRS_DISC_COURSE_FOLDER[] = "coursexx\\";
const char CRS_GENERAL_FOLDER[] = "GENERAL\\";

i32 crs_pin[3];
u32 crs_course = 0;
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
}

u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind) {
  (void)mask, (void)rectangle, (void)depth, (void)view, (void)cache_kind;
  return 0;
}
