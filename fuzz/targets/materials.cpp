// Materials files: read as course 1's from its "GENERAL\" folder on the disc path, then every
// response set and bitmap name.
#include "course/materials.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  (void)data, (void)size;
  PthSetPath(PTH_CD, "FZ\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  MatLoadMaterials();
  if (MatMaterialCount() < 19 || MatMaterialCount() > 21)
    FuzzFault("a materials file loaded with a count out of 19..21");
  for (u16 m = 0; m <= MatMaterialCount(); ++m) MatResponse(m, 1);
  for (u16 n = 0; n < MAT_BITMAP_NAMES; ++n) MatBitmapName(n);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/course01/GENERAL/MATTER.TXT", data, size, Body);
}
