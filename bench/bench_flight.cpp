// The ball's flight: steps of the flight integrator per second over full driver shots on flat
// fairway (relaunched whenever the ball rests, so flight, bounces and the roll are all in the
// mix), and whole shots simulated and evaluated by the shot driver per second. A shot view
// needs 40 steps a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "swing/clubs.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/demo_course.h"
#include "tools/demo_process.h"

namespace {
const i32 M = 65536;

// The practice hole as flat fairway far larger than a drive; false when it does not load.
bool SetUpFlatHole(const std::string& folder) {
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  std::string land, error;
  if (!DemoEncodeLnd(
          {{-512 * M, -1024 * M, 4, 6, 24, 24}}, [](i32, i32) { return 0; }, &land, &error))
    return false;
  std::filesystem::create_directories(folder + "/DATA");
  for (const DEMO_FILE& f : DemoPracticeGroundFiles()) {
    std::ofstream out(folder + "/DATA/" + f.name, std::ios::binary);
    out << (f.name.find(".LND") != std::string::npos ? land : f.bytes);
  }
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (TerLoadGroundData(0, &hole) != 1) return false;
  PhyInitClubTable();
  PHY_RESPONSE_TABLES* t = PhyResponseTables();
  for (u16 m = 0; m < PHY_MATERIALS; ++m) {  // the fairway's blend at dryness 66
    t->restitution[m] = 300;
    t->sliding[m] = 501;
    t->rolling[m] = 250;
  }
  const i32 pin[3] = {0, 0, -700 * M};
  CrsSetPinPosition(pin);
  return true;
}

// A full 1 Wood from the tee at the standard swing's power.
void LaunchDrive() {
  const i32 tee[3] = {0, 0, 0};
  PhySetBallStart(tee);
  PhyClubBallImpact(CLB_1W, 71.0 / 72, 0, 0, 0, 0);
  PhyAdjustLaunch(1.0, 0);
  PhySetInPlay(1);
}

void BenchFlightSteps(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-flight").string();
  if (!SetUpFlatHole(folder)) {
    state.SkipWithError("the test hole did not load");
    return;
  }
  BALL_STATE& b = *PhyGetBallState();
  LaunchDrive();
  for (auto _ : state) {
    if (b.motion >= BALL_AT_REST) LaunchDrive();
    PhyFlightStep(b.position, 0, 0.025, 1.0);
    ++b.sample_count;
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchFlightSteps)->Unit(benchmark::kNanosecond);

void BenchDriverShots(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-shots").string();
  if (!SetUpFlatHole(folder)) {
    state.SkipWithError("the test hole did not load");
    return;
  }
  for (auto _ : state) {
    LaunchDrive();
    while (!PhySimulateShot(0)) {
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchDriverShots)->Unit(benchmark::kMicrosecond);
}  // namespace
