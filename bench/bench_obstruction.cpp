// The swing obstruction test, which the drop search runs for every candidate point: calls a
// second at points beside and between the 30 trees of the lined fairway, seen from a photo
// behind the tee.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_hole.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/scene/photo.h"
#include "swing/catalogue.h"
#include "swing/obstruction.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/hole_photos.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/golfer/swing.h"

namespace {
const i32 M = 65536;

void BenchSwingObstructed(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-obstruction").string();
  std::string error, ground, index, data;
  if (!BenchInstallLinedFairway(folder, "", &error) ||
      !DemoEncodeLnd(
          {{-64 * M, -64 * M, 64, 128, 17, 18}},
          [](i32 x, i32 z) { return (x / 8 + z / 16) % (M / 2); }, &ground, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A photo behind the tee looking down the line of play, and the demo swing catalogue.
  const CAMERA_VIEW camera = {0, 2 * M, 15 * M, 0, 16384, -1100, 16347, 600, 600};
  DemoWriteFile(folder + "/DISC/course01/GENERAL/HOLE01.DBF",
                DemoEncodePhotoDatabase({{1, 320, camera}}));
  if (!DemoPackHolePhotos(1, {{1, camera, "jpeg", "sky", "zb"}}, &index, &data, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  DemoWriteFile(folder + "/DISC/course01/HOLE01/HOLE01.IND", index);
  DemoWriteFile(folder + "/DISC/course01/HOLE01/HOLE01.CMP", data);
  CfgParseSwings("");
  DemoWriteFile(folder + "/DISC/SWINGS/MPLR0001/SWING.BIN", DemoEncodeOneSwingCatalogue());
  MEMHANDLE database = 0, surface = 0;
  u16 count = 0;
  void* p = nullptr;
  if (PhoLoadDatabase(1, &database, &count) != 0 || SwgLoadSwingInfo(1) != 0 ||
      MemAllocateMemory(static_cast<u32>(ground.size()), &surface, &p, MID_DATA, 0) != 0) {
    state.SkipWithError("the hole did not load");
    return;
  }
  std::copy(ground.begin(), ground.end(), static_cast<char*>(p));
  TerBuildSplineTable();
  TerUseGroundSurface(surface);
  CrsSetPhotoDatabase(database, count, count);
  // Candidate points a yard apart across the fairway, from the first trees to the last.
  std::vector<std::vector<i32>> points;
  for (i32 z = -20; z >= -290; z -= 9)
    for (i32 x = -14; x <= 14; ++x) points.push_back({x * 59926, 0, z * M});
  for (std::vector<i32>& point : points) point[1] = TerGroundHeight(point.data());
  i64 free_swings = 0;
  for (auto _ : state)
    for (const std::vector<i32>& point : points) {
      u8 lie[2] = {MAT_FAIRWAY, 1};
      free_swings += SolSwingObstructed(point.data(), 1, lie);
    }
  state.SetItemsProcessed(static_cast<i64>(state.iterations() * points.size()));
  state.counters["calls/s"] = benchmark::Counter(static_cast<f64>(points.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["free"] = static_cast<f64>(free_swings) / static_cast<f64>(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchSwingObstructed)->Unit(benchmark::kMillisecond);
}  // namespace
