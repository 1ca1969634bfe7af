// Photo databases: hole 1's "HOLE01.DBF" of course 1 as loose course data, loaded, every
// record read and looked up by its photo number, and each camera's eye and heading taken.
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/scene/photo.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) {
  SysCourseDataSwitch = 0;
  PthSetPath(PTH_COURSE_DATA, "FZ\\coursexx\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CrsSetCurrentHole(1);
  MEMHANDLE database = 0;
  u16 count = 0;
  PhoLoadDatabase(1, &database, &count);
  for (u16 i = 0; i < count; ++i) {
    PHOTO_RECORD record;
    PhoGetRecord(i, &record);
    if (PhoRecordIndex(record.photo) > i) FuzzFault("a photo found after its own record");
    i32 eye[3];
    PhoCameraEye(record.photo, eye);
  }
  MemFreeMemory(&database);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = FuzzInput(FUZZ_MEMORY, "FZ/course01/GENERAL/HOLE01.DBF", data, size, Body);
  SysCourseDataSwitch = 1;
  return result;
}
