// The course builder: building one design (its ground sampled region by region through the
// program's look-ups, its areas and tree sites), and the whole course written and checked as
// the full installation does it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "tools/harness/process.h"
#include "tools/kit/course/builder.h"
#include "tools/kit/course/writer.h"

namespace {
void BenchCourseDesign(benchmark::State& state, const char* name) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  DemoResetProcess(folder.c_str());
  CB_COURSE course;
  std::string error;
  if (!CbParseCourse(CbCourseOneText(), &course, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CB_BUILD build;
  build.only = name;
  for (auto _ : state) {
    CB_BUILT built;
    if (!CbBuildCourse(course, build, false, &built, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(built.holes.data());
  }
}
BENCHMARK_CAPTURE(BenchCourseDesign, Fixture, "fixture")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BenchCourseDesign, LongAcre, "acre")->Unit(benchmark::kMillisecond);

void BenchCourseWriteAndCheck(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-course").string();
  CB_COURSE course;
  std::string error;
  if (!CbParseCourse(CbCourseOneText(), &course, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    DemoResetProcess(folder.c_str());
    const DEMO_TARGET target{folder + "/verdant", folder + "/cd", false};
    if (!CbWriteCourse(target, course, {}, &error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchCourseWriteAndCheck)->Unit(benchmark::kSecond)->Iterations(1);
}  // namespace
