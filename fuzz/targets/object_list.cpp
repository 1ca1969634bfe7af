// Collision lists: loaded as the practice hole's with the data kit's other files. A damaged
// list is refused; a list taken is selected for photos, seen from a view and shot at from
// every side of every object, and a hit leaves the ball on an object's surface near its path:
// within twice the largest object's extent and 2.5 m of the path's box.
#include <algorithm>
#include <cstdlib>

#include "core/memory.h"
#include "course/ground.h"
#include "course/views.h"
#include "fuzz/harness.h"
#include "swing/solids.h"
#include "swing/viewtable.h"

namespace {
const i64 FUZZ_METRE = 65536;

i32 FuzzClamp(i64 v) {
  return static_cast<i32>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Paths of 6 m through the reference point along each axis both ways.
void FuzzShootAt(const i32 at[3], i64 reach) {
  for (u32 axis = 0; axis < 3; ++axis)
    for (i64 side : {-1, 1}) {
      i32 a[3] = {at[0], at[1], at[2]}, b[3] = {at[0], at[1], at[2]};
      a[axis] = FuzzClamp(at[axis] + side * 3 * FUZZ_METRE);
      b[axis] = FuzzClamp(at[axis] - side * 3 * FUZZ_METRE + side);
      const i32 given[3] = {b[0], b[1], b[2]};
      f64 velocity[3] = {0, 0, 0}, spin[3] = {1, 2, 3};
      velocity[axis] = -30.0 * static_cast<f64>(side);
      if (!SolSegmentHitsObjects(a, b, spin, velocity, 0)) continue;
      for (u32 i = 0; i < 3; ++i) {
        const i64 low = std::min(a[i], given[i]), high = std::max(a[i], given[i]);
        if (b[i] < low - reach || b[i] > high + reach) FuzzFault("a hit moved the ball far off");
      }
    }
}

void Body(const u8* data, size_t size) {
  (void)data;
  (void)size;
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (!TerLoadGroundData(0, &hole)) FuzzFault("the practice ground's other files are refused");
  for (u16 photo : {0, 1, 2, 3, 9, 0x7FFF}) SolSelectForPhoto(photo);
  SolSelectForPhoto(0);
  const i32 eye[3] = {0, 2 * 65536, 30 * 65536}, target[3] = {0, 0, -30 * 65536};
  CamSetViewport(640, 480, 0, 0, 0);
  CamLookAt(eye, target, 1.0f, 0);
  SolBuildViewObjectTable(0);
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
    FuzzShootAt(at, 2 * extent + 163840 + 2);
  }
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPracticeGroundInput("COLL00.LST", data, size, Body);
}
