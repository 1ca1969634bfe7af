// The path test of the ball against a hole's objects: a drive's 25 ms steps down a fairway
// lined with 30 trees and bushes (their silhouettes decoded cell by cell where the path
// crosses them) besides the flagstick and a few solids.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "swing/solids.h"
#include "tools/demo.h"
#include "tools/demo_course.h"
#include "tools/demo_objects.h"
#include "tools/demo_process.h"
#include "tools/demo_scramble.h"

namespace {
const i32 M = 65536;

MEMHANDLE BenchBlock(const std::string& bytes) {
  MEMHANDLE h = 0;
  void* p = nullptr;
  MemAllocateMemory(static_cast<u32>(bytes.size()), &h, &p, MID_DATA, 0);
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(p));
  return h;
}

// The lined fairway with a wall and a pond.
std::string BenchHole() {
  return DemoLinedFairwayObjects() +
         "box 0 1 -150 6 2 0.5 0 0 0 17 wall\nwater 20 0 -200 20 0.2 30 0 0 0 15 pond\n";
}

void BenchPathTest(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-solids").string();
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  std::string scrambled, error;
  DEMO_HOLE_OBJECTS objects;
  if (!DemoScramble(DemoMaterialsText({"tree", "pine", "bush"}, DemoGroundMaterialNames(), 0),
                    &scrambled, &error) ||
      !DemoBuildHoleObjects(BenchHole(), 1, &objects, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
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
  // A drive's flight: 60 m/s down the line, slightly drawn, rising and falling, in 25 ms steps.
  std::vector<std::vector<i32>> points;
  for (i32 k = 0; k <= 240; ++k) {
    const f64 t = k * 0.025;
    points.push_back({static_cast<i32>(t * t * 1.5 * M),
                      static_cast<i32>((20 * t - 4.9 * t * t) * M), static_cast<i32>(-55 * t * M)});
  }
  i64 hits = 0;
  for (auto _ : state) {
    for (size_t k = 1; k < points.size(); ++k) {
      i32 end[3] = {points[k][0], points[k][1], points[k][2]};
      f64 spin[3] = {0, 0, 0}, velocity[3] = {0, 0, -55};
      hits += SolSegmentHitsObjects(points[k - 1].data(), end, spin, velocity, 0) != 0;
    }
  }
  state.counters["steps"] = static_cast<f64>(points.size() - 1);
  benchmark::DoNotOptimize(hits);
  SolFreeHole();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchPathTest)->Unit(benchmark::kMicrosecond);
}  // namespace
