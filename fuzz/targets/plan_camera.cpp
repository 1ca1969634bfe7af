// Plan camera files: hole 1's "GPLAN01.CAM" of course 1 on the disc, read into view 5.
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/scene/plan.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  (void)data, (void)size;
  PthSetPath(PTH_CD, "FZ\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CrsSetCurrentHole(1);
  PlnLoadCamera();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/course01/GENERAL/GPLAN01.CAM", data, size, Body);
}
