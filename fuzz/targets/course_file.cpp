// Course files: parsed as course 1's, then every course value for every hole and tee.
#include "course/course.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  (void)data, (void)size;
  CrsLoadCourseFile(1);
  for (u32 code = 0; code <= CRSINFO_HOLE_LENGTH + 1; ++code)
    for (u16 hole = 0; hole <= CRS_HOLES + 1; ++hole)
      for (u16 tee = 0; tee <= TEE_COUNT; ++tee) CrsGetInfo(code, hole, tee);
  CrsGetCourseTitle(0);
  CrsGetCourseTitle(1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "COURSES/COURSE01.INF", data, size, Body);
}
