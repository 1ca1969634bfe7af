// The path test of the ball against a hole's objects: a drive's 25 ms steps down a fairway
// lined with 30 trees and bushes (their silhouettes decoded cell by cell where the path
// crosses them) besides the flagstick and a few solids.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_hole.h"
#include "course/solids.h"
#include "swing/objecthits.h"

namespace {
const i32 M = 65536;

void BenchPathTest(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-solids").string();
  std::string error;
  // The lined fairway with a wall and a pond.
  if (!BenchInstallLinedFairway(
          folder, "box 0 1 -150 6 2 0.5 0 0 0 17 wall\nwater 20 0 -200 20 0.2 30 0 0 0 15 pond\n",
          &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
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
