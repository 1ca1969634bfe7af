// Collision lists: loaded as the practice hole's with the data kit's other files. A damaged
// list is refused; a list taken is selected for photos, seen from a view and shot at from
// every side of every object, and a hit leaves the ball on an object's surface near its path
// (within twice the largest object's extent and 2.5 m of the path's box), its velocity and spin
// numbers.
#include <algorithm>

#include "core/memory.h"
#include "course/ground.h"
#include "course/solids.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  (void)data;
  (void)size;
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (!TerLoadGroundData(0, &hole)) FuzzFault("the practice ground's other files are refused");
  for (u16 photo : {0, 1, 2, 3, 9, 0x7FFF}) SolSelectForPhoto(photo);
  FuzzSeeObjects();
  i32 count = 0;
  const SOLID_OBJECT* coll = SolList(0, &count);
  i64 extent = 0;
  for (i32 i = 0; i < count; ++i) {
    const u16 type = SolType(&coll[i]);
    for (u32 k = 0; k < 3 && type < SHP_POLYGONS; ++k)
      extent =
          std::max<i64>(extent, 10 * static_cast<i64>(SolGetI32(&coll[i], SOL_AT_SCALE + 4 * k)));
    if (type == SHP_POLYGONS) extent = std::max<i64>(extent, SolGetI32(&coll[i], SOL_AT_HANDLE));
  }
  for (i32 i = 0; i < count && i < 64; ++i) {
    i32 at[3];
    SolGetPosition(&coll[i], at);
    FuzzShootThrough(at, 7, 2 * extent + 163840 + 2);
  }
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPracticeGroundInput("COLL00.LST", data, size, Body);
}
