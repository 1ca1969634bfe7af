// The course photos: one photo of the fixture design rendered with its sky mask, depth buffer
// and JPEG, the fixture's cameras placed and proved, and the whole quick installation written
// into a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/loader.h"
#include "tools/harness/process.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/photo.h"
#include "tools/kit/course/photo_place.h"

namespace {
// The quick course written into a temporary folder and its fixture hole loaded and sampled,
// with its cameras placed; false (the benchmark skipped) on a fault.
struct BENCH_FIXTURE {
  std::string folder;
  CB_COURSE course;
  CB_BUILT built;
  HOLE_INFO info{};
  CP_GRID grid;
  CP_CAMERAS cameras;
};
bool BenchLoadFixture(benchmark::State& state, const char* name, BENCH_FIXTURE* f) {
  f->folder = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(f->folder);
  DemoResetProcess(f->folder.c_str());
  std::string error;
  const DEMO_TARGET target{f->folder + "/verdant", f->folder + "/cd", true};
  if (!CbParseCourse(CbCourseOneText(), &f->course, &error) ||
      !CbBuildCourse(f->course, CB_BUILD{}, true, &f->built, &error) ||
      !CbWriteHoles(target, f->course, f->built.holes, &error) || !DemoMapDrives(target)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  CfgLoadSettings();
  CrsSetCurrentCourse(f->course.number);
  if (!CbLoadHole(1, &f->info) || !CpSampleGround(f->info.ground_surface, 2.0, 0.5, &f->grid)) {
    state.SkipWithError("the fixture does not load");
    return false;
  }
  if (!CpPlaceCameras(f->built.designs.begin()->second, f->grid, CpPlaceOptions(true), &f->cameras,
                      &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}
void BenchFreeFixture(BENCH_FIXTURE* f) {
  CbFreeHole(&f->info);
  std::filesystem::remove_all(f->folder);
}

void BenchCoursePhotoOne(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-photo", &f)) return;
  std::string error;
  for (auto _ : state) {
    CP_PHOTO photo;
    if (!CpMakePhoto(f.cameras.views[0], f.grid, CP_LOOK{0.0}, &photo, &error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(photo.jpeg.data());
  }
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCoursePhotoOne)->Unit(benchmark::kMillisecond);

// The fixture's cameras placed (the greedy cover and its re-check rounds), and the proof of
// them with the segment test.
void BenchCoursePlaceFixture(benchmark::State& state) {
  BENCH_FIXTURE f;
  if (!BenchLoadFixture(state, "verdant-bench-place", &f)) return;
  const CB_HOLE& hole = f.built.designs.begin()->second;
  std::string error;
  for (auto _ : state) {
    CP_CAMERAS cameras;
    if (!CpPlaceCameras(hole, f.grid, CpPlaceOptions(true), &cameras, &error))
      state.SkipWithError(error.c_str());
    CP_PROOF proof;
    CpProveDesign(hole, f.grid, cameras, 1.0, &proof);
    benchmark::DoNotOptimize(proof.samples);
  }
  BenchFreeFixture(&f);
}
BENCHMARK(BenchCoursePlaceFixture)->Unit(benchmark::kSecond)->Iterations(1);

// The data tool itself, as the tests run it.
void BenchCourseQuickInstallation(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-quick").string();
  const std::string command = std::string(VERDANT_DATA_TOOL) + " --quick " + folder + " >/dev/null";
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    if (std::system(command.c_str()) != 0) state.SkipWithError("the data tool failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchCourseQuickInstallation)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
