// Hole files: hole 1 of course 1 as loose course data (plain or scrambled), on the practice
// ground of the data kit.
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/loader.h"
#include "fuzz/harness.h"
#include "gfx/image.h"
#include "tools/kit/course/files.h"

namespace {
void Body(const u8* data, size_t size) {
  (void)data, (void)size;
  TerBuildSplineTable();
  SysCourseDataSwitch = 0;
  PthSetPath(PTH_COURSE_DATA, "FZ\\coursexx\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CrsSetCurrentHole(1);
  BITMAP_INFO photo{};
  CrsLoadCurrentHole(&photo);
  i32 point[3];
  for (u16 tee = 0; tee < CRS_POSITIONS; ++tee) CrsGetTeePosition(point, tee);
  CrsFreeHoleData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (DEMO_FILE f : DemoPracticeGroundFiles()) {
    f.name.replace(4, 2, "01");
    FuzzPutFile(("FZ/course01/GENERAL/" + f.name).c_str(), f.bytes.data(), f.bytes.size());
  }
  const int result = FuzzInput(FUZZ_MEMORY, "FZ/course01/GENERAL/HOLE01.INF", data, size, Body);
  SysCourseDataSwitch = 1;
  return result;
}
