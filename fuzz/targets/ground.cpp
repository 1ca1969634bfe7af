// Ground files: loaded as the practice hole's, its other five files from the data kit. The
// loader must take exactly what its check accepts; then heights, slopes and segments across
// the map and beyond its edges.
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/ground.h"
#include "course/solids.h"
#include "course/views.h"
#include "fuzz/harness.h"

namespace {
const i32 FUZZ_SAMPLES = 17;  // points along each side of the map
const i64 FUZZ_METRE = 65536;

i32 FuzzClamp(i64 v) {
  return static_cast<i32>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

void Body(const u8* data, size_t size) {
  TerBuildSplineTable();
  HOLE_INFO hole{};
  const u16 loaded = TerLoadGroundData(0, &hole);
  if (loaded != TerCheckGroundData(data, static_cast<u32>(size)))
    FuzzFault("the ground loader and its check disagree");
  if (!loaded) return;
  // Region 0's box, and a tenth of it beyond each edge.
  const u8* region = data + TER_REGIONS_OFFSET;
  const i64 min_x = BytGetI32(region), max_x = BytGetI32(region + 4);
  const i64 min_z = BytGetI32(region + 8), max_z = BytGetI32(region + 12);
  const i64 margin_x = (max_x - min_x) / 10 + 1, margin_z = (max_z - min_z) / 10 + 1;
  std::vector<std::vector<i32>> points;
  for (i32 i = 0; i < FUZZ_SAMPLES; ++i)
    for (i32 j = 0; j < FUZZ_SAMPLES; ++j) {
      const i32 x =
          FuzzClamp(min_x - margin_x + (max_x - min_x + 2 * margin_x) * i / (FUZZ_SAMPLES - 1));
      const i32 z =
          FuzzClamp(min_z - margin_z + (max_z - min_z + 2 * margin_z) * j / (FUZZ_SAMPLES - 1));
      const i32 point[3] = {x, 0, z};
      const i32 height = TerGroundHeight(point);
      i32 dx, dz;
      TerGroundSlope(point, &dx, &dz);
      TerGroundGradient(point, &dx, &dz);
      points.push_back({x, height, z});
    }
  // Segments from 10 m above the ground at two corners and the middle to the far corners,
  // 100 m below the lowest sample.
  i32 lowest = INT32_MAX;
  for (const std::vector<i32>& p : points) lowest = p[1] < lowest ? p[1] : lowest;
  const size_t last = points.size() - 1, middle = points.size() / 2;
  const size_t from[] = {FUZZ_SAMPLES + 1, middle}, to[] = {last - FUZZ_SAMPLES - 1, 1};
  for (size_t k = 0; k < 2; ++k) {
    const std::vector<i32>& a = points[from[k]];
    const CAMERA_VIEW eye = {a[0], FuzzClamp(a[1] + 10 * FUZZ_METRE), a[2], 0, 16384, 0, 16384, 600,
                             600};
    CamSetView(&eye, 0);
    i32 target[3] = {points[to[k]][0], FuzzClamp(lowest - 100 * FUZZ_METRE), points[to[k]][2]};
    TerRayHitsGround(0, target);
  }
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPracticeGroundInput("HOLE00.LND", data, size, Body);
}
