// The cost of one frame of a shot on the demo hole: GamShotViewFrame with a drive in flight
// over hole 1's photo on the game screen (the overlays composed, the ball placed, sized,
// masked, blended and put back, the frame presented), headless on a virtual clock that moves a
// millisecond at every read, so that the pacing's waits end at once and take no processor
// time. The playback starts again whenever the ball rests. No golfer stands on the tee.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "course/scene/ballview.h"
#include "course/scene/overlay_seam.h"
#include "game/shotview.h"
#include "platform/clock.h"
#include "swing/shot.h"
#include "tools/harness/process.h"
#include "tools/harness/shot_scene.h"

namespace {
// The frames whose ball was drawn, counted around the real drawing.
u32 bench_drawn = 0;
void BenchRender(const i32 ball[3], const i32 ground[3], u16 restart, OVL_BALL_DRAWING* record,
                 u16 target) {
  GamRenderShotView(ball, ground, restart, record, target);
  bench_drawn += record->ball_active;
}
const OVL_BALL_SEAM kCounted = {BenchRender, nullptr};

// A quick demo installation for this run; empty when the data tool failed.
const std::string& BenchInstallation() {
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "verdant-bench-shot").string();
    std::filesystem::remove_all(path);
    std::string make = "'" VERDANT_DATA_TOOL "' --quick '" + path + "' >/dev/null";
    return std::system(make.c_str()) == 0 ? path : std::string();
  }();
  return folder;
}

void BenchShotFrame(benchmark::State& state) {
  const std::string& installation = BenchInstallation();
  if (installation.empty()) {
    state.SkipWithError("the data tool could not write the demo installation");
    return;
  }
  setenv("VERDANT_HEADLESS", "1", 1);
  const std::string scratch =
      (std::filesystem::temp_directory_path() / "verdant-bench-shot-process").string();
  std::filesystem::remove_all(scratch);
  DemoResetProcess(scratch.c_str());
  PltClockSetVirtual(1000, 1);
  std::string error;
  if (!DemoStartShotScene(installation, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  OvlSetBallSeam(&kCounted);
  DemoLaunchSceneDrive();
  GamShotViewFrame(1);
  bench_drawn = 0;
  for (auto _ : state) {
    GamShotViewFrame(0);
    if (!PhyIsBallMoving()) {
      state.PauseTiming();
      PhyRestartPlayback();
      GamShotViewFrame(1);
      state.ResumeTiming();
    }
  }
  // The share of the frames that drew the ball (the playback starts again at the rest).
  state.counters["ball_drawn"] = static_cast<double>(bench_drawn) / state.iterations();
  DemoStopShotScene();
  std::filesystem::remove_all(scratch);
}
BENCHMARK(BenchShotFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
