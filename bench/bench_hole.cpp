/*
 * Builds the hole in memory before writing it out, so a failed build returns with the reason in
 * error and no course files on the disc. The order matters: the emptied folder and the process
 * reset come first, then the files, then the path and course selection under which they are
 * loaded.
 */
#include "bench/bench_hole.h"

#include <filesystem>

#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/solids.h"
#include "tools/harness/process.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// Copies the bytes into a newly allocated memory block and returns its handle; the four object
// lists are handed over in this form.
MEMHANDLE BenchBlock(const std::string& bytes) {
  MEMHANDLE h = 0;
  void* p = nullptr;
  MemAllocateMemory(static_cast<u32>(bytes.size()), &h, &p, MID_DATA, 0);
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(p));
  return h;
}
}  // namespace

bool BenchInstallLinedFairway(const std::string& folder, const std::string& extra_objects,
                              std::string* error) {
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  std::string scrambled;
  DEMO_HOLE_OBJECTS objects;
  // The extra lines follow the fairway's own description, so both end up in the same lists and
  // silhouettes.
  if (!DemoScramble(DemoMaterialsText({"tree", "pine", "bush"}, DemoGroundMaterialNames(), 0),
                    &scrambled, error) ||
      !DemoBuildHoleObjects(DemoLinedFairwayObjects() + extra_objects, 1, &objects, error))
    return false;
  DemoWriteFile(folder + "/DISC/course01/GENERAL/MATTER.TXT", scrambled);
  for (const DEMO_FILE& f : objects.silhouettes)
    DemoWriteFile(folder + "/DISC/course01/HOLE01/" + f.name, f.bytes);
  PthSetPath(PTH_CD, "DISC\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CrsSetCurrentHole(1);
  MatLoadMaterials();
  SolLoadObjectModels(BenchBlock(objects.lists[0].bytes), BenchBlock(objects.lists[1].bytes),
                      BenchBlock(objects.lists[2].bytes), BenchBlock(objects.lists[3].bytes));
  return true;
}
