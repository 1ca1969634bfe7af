// Club distance files: course 1's file at the default dryness (66) in its GENERAL folder, scrambled
// as installed; the same bytes as unscrambled text through the parser.
#include "swing/distances.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  i32 clubs[19], putts[CLB_PUTT_READINGS];
  ClbParseDistances(reinterpret_cast<const char*>(data), static_cast<u32>(size), clubs, putts);
  SysCourseDataSwitch = 0;
  PthSetPath(PTH_COURSE_DATA, "FZ\\coursexx\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  ClbLoadDistances();
  f32 step = 0;
  u16 notches[CLB_NOTCHES];
  ClbPuttScale(&step, notches);
  ClbPuttFraction(65536);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int result = FuzzInput(FUZZ_MEMORY, "FZ/course01/GENERAL/01_066.CFG", data, size, Body);
  SysCourseDataSwitch = 1;
  return result;
}
