// Hidden lists: the collision list's, loaded as the practice hole's with the data kit's other
// files (its one record the flagstick). Every photo's selection reads the words inside the
// list, marks only records that exist and leaves the list's records otherwise as they were.
#include "core/memory.h"
#include "course/ground.h"
#include "course/solids.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (!TerLoadGroundData(0, &hole)) FuzzFault("the practice ground's other files are refused");
  i32 count = 0;
  const SOLID_OBJECT* coll = SolList(0, &count);
  for (u32 photo = 0; photo < 40; ++photo) {
    SolSelectForPhoto(static_cast<u16>(photo));
    // The flagstick is hidden exactly when the photo's run (the first one) names index 0.
    bool expected = false, in_run = false;
    for (size_t at = 0; at + 1 < size; at += 2) {
      const u16 word = static_cast<u16>(data[at] | data[at + 1] << 8);
      if (word == 0xFFFF || (word & 0x8000 && (word & 0x7FFF) > photo)) break;
      if (word & 0x8000) {
        if (in_run) break;
        in_run = (word & 0x7FFF) == photo;
        continue;
      }
      expected = expected || (in_run && word == 0);
    }
    if (((SolId(coll) & SOL_HIDDEN) != 0) != expected)
      FuzzFault("the flagstick's hidden bit disagrees with its photo's run");
  }
  (void)count;
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPracticeGroundInput("COLL00.HDN", data, size, Body);
}
