// Area lists: loaded as the practice hole's with the data kit's other five files. The loader
// must take exactly what its check accepts; then the look-ups over the map.
#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/solids.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8* data, size_t size) {
  TerBuildSplineTable();
  HOLE_INFO hole{};
  const u16 loaded = TerLoadGroundData(0, &hole);
  if (loaded != TerCheckAreaList(data, static_cast<u32>(size)))
    FuzzFault("the area list loader and its check disagree");
  if (!loaded) return;
  u16 current = 0;
  const i32 start[3] = {0, 0, 0};
  for (i32 x = -4; x <= 4; ++x)
    for (i32 z = -4; z <= 4; ++z) {
      const i32 point[3] = {x * 50 * 65536, 0, z * 50 * 65536};
      TerLieAt(point, 0);
      TerMaterialAt(point, 0);
      TerLieAtTracked(point, &current, 0);
      TerDistanceToGreenEdge(point);
      f64 fraction = 0;
      TerFairwayCrossing(point, start, &fraction);
    }
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPracticeGroundInput("HOLE00.BRD", data, size, Body);
}
