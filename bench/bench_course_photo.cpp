// The course photos: one photo of the fixture design rendered with its sky mask, depth buffer
// and JPEG, and the whole quick installation written into a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "tools/course_builder.h"
#include "tools/course_photo.h"
#include "tools/course_photo_place.h"
#include "tools/demo_process.h"

namespace {
void BenchCoursePhotoOne(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-photo").string();
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  CB_COURSE course;
  CB_BUILT built;
  std::string error;
  const DEMO_TARGET target{folder + "/verdant", folder + "/cd", true};
  HOLE_INFO info{};
  CP_GRID grid;
  if (!CbParseCourse(CbCourseOneText(), &course, &error) ||
      !CbBuildCourse(course, CB_BUILD{}, true, &built, &error) ||
      !CbWriteHoles(target, course, built.holes, &error) || !DemoMapDrives(target)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CfgLoadSettings();
  CrsSetCurrentCourse(course.number);
  if (!CbLoadHole(1, &info) || !CpSampleGround(info.ground_surface, 2.0, 0.5, &grid)) {
    state.SkipWithError("the fixture does not load");
    return;
  }
  CP_CAMERAS cameras;
  if (!CpPlaceCameras(built.designs.begin()->second, grid, CpPlaceOptions(true), &cameras,
                      &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const CAMERA_VIEW camera = cameras.views[0];
  for (auto _ : state) {
    CP_PHOTO photo;
    if (!CpMakePhoto(camera, grid, CP_LOOK{0.0}, &photo, &error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(photo.jpeg.data());
  }
  CbFreeHole(&info);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchCoursePhotoOne)->Unit(benchmark::kMillisecond);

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
