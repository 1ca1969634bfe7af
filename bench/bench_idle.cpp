// The cost of an idle screen: the processor time the real program takes for 5 s of its main
// loop while nothing happens (the logo and the arrow on the screen), headless and, when
// DISPLAY names one, with a window on that display. Each figure is the processor time of a
// run whose input script quits after 5 s less that of a run that quits at the first pass, so
// the start-up is not counted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const double kIdleSeconds = 5.0;

// Processor time, user and system, of the waited-for children so far.
double ChildSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A demo installation for this run of the benchmark; empty when the data tool failed.
const std::string& DemoFolder() {
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "verdant-bench-idle").string();
    std::filesystem::remove_all(path);
    std::string make = "'" VERDANT_DATA_TOOL "' --quick '" + path + "' >/dev/null";
    return std::system(make.c_str()) == 0 ? path : std::string();
  }();
  return folder;
}

// The processor time of one run that quits `quit_ms` after its window appears; negative when
// the run failed.
double RunSeconds(const std::string& demo, const char* environment, int quit_ms) {
  const std::string script = demo + "/quit.txt";
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fprintf(f, "%d quit\n", quit_ms);
    std::fclose(f);
  }
  const std::string run = "cd '" + demo + "/verdant' && env -u VERDANT_DRIVES " + environment +
                          " VERDANT_LOCK_FILE='" + demo + "/instance.lock' VERDANT_INPUT_SCRIPT='" +
                          script + "' '" VERDANT_PROGRAM "' -j >/dev/null 2>&1";
  const double before = ChildSeconds();
  if (std::system(run.c_str()) != 0) return -1;
  return ChildSeconds() - before;
}

void BenchIdleMainLoop(benchmark::State& state, bool display) {
  const std::string& demo = DemoFolder();
  if (demo.empty()) {
    state.SkipWithError("the data tool could not write the demo installation");
    return;
  }
  if (display && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: DISPLAY is not set");
    return;
  }
  const char* environment = display ? "VERDANT_HEADLESS=0 VERDANT_WINDOW=1" : "VERDANT_HEADLESS=1";
  for (auto _ : state) {
    const double idle = RunSeconds(demo, environment, static_cast<int>(kIdleSeconds * 1000));
    const double start = RunSeconds(demo, environment, 0);
    if (idle < 0 || start < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.counters["idle_cpu_s"] = idle - start;
    state.counters["core_percent"] = (idle - start) / kIdleSeconds * 100;
  }
}
BENCHMARK_CAPTURE(BenchIdleMainLoop, headless, false)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BenchIdleMainLoop, display, true)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
}  // namespace
