// The ball's flight: steps of the flight integrator per second over full driver shots on flat
// fairway (relaunched whenever the ball rests, so flight, bounces and the roll are all in the
// mix), and whole shots simulated and evaluated by the shot driver per second. A shot view
// needs 40 steps a second. The steps are timed again on the same fairway lined with 30 trees
// and bushes, whose silhouettes the path test reads wherever the ball crosses their planes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/paths.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/solids.h"
#include "swing/clubs.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/harness/process.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"
#include "tools/kit/pictures/pictures.h"

namespace {
const i32 M = 65536;

// The practice hole as flat fairway far larger than a drive, with the objects of a description
// (the flagstick alone when empty); false when it does not load.
bool SetUpFlatHole(const std::string& folder, const std::string& objects = "") {
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  std::string land, error, scrambled;
  if (!DemoEncodeLnd(
          {{-512 * M, -1024 * M, 4, 6, 24, 24}}, [](i32, i32) { return 0; }, &land, &error))
    return false;
  std::vector<DEMO_FILE> files = DemoPracticeGroundFiles();
  if (!objects.empty()) {
    DEMO_HOLE_OBJECTS built;
    if (!DemoScramble(DemoMaterialsText({"tree", "pine", "bush"}, DemoGroundMaterialNames(), 0),
                      &scrambled, &error) ||
        !DemoBuildHoleObjects(objects, 0, &built, &error) ||
        !DemoWriteFile(folder + "/DISC/course01/GENERAL/MATTER.TXT", scrambled))
      return false;
    for (const DEMO_FILE& f : built.silhouettes)
      if (!DemoWriteFile(folder + "/DISC/course01/HOLE00/" + f.name, f.bytes)) return false;
    files.insert(files.end(), built.lists.begin(), built.lists.end());  // written last, kept
    PthSetPath(PTH_CD, "DISC\\");
    CrsSetCourseNumber(1);
    CrsSetCurrentHole(0);
    MatLoadMaterials();
  }
  std::string data = PthGetPath(PTH_DEFAULT);  // the course disc's when no data is installed
  std::replace(data.begin(), data.end(), '\\', '/');
  for (const DEMO_FILE& f : files)
    if (!DemoWriteFile(folder + "/" + data + f.name,
                       f.name.find(".LND") != std::string::npos ? land : f.bytes))
      return false;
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

// Flight steps of drives relaunched whenever the ball rests, on the hole of a description.
void FlightSteps(benchmark::State& state, const char* name, const std::string& objects) {
  const std::string folder = (std::filesystem::temp_directory_path() / name).string();
  if (!SetUpFlatHole(folder, objects)) {
    state.SkipWithError("the test hole did not load");
    return;
  }
  i32 plants = 0;
  SolList(1, &plants);
  state.counters["plants"] = plants;
  BALL_STATE& b = *PhyGetBallState();
  LaunchDrive();
  for (auto _ : state) {
    if (b.motion >= BALL_AT_REST) LaunchDrive();
    PhyFlightStep(b.position, 0, 0.025, 1.0);
    ++b.sample_count;
  }
  state.SetItemsProcessed(state.iterations());
  SolFreeHole();
  std::filesystem::remove_all(folder);
}

void BenchFlightSteps(benchmark::State& state) { FlightSteps(state, "verdant-bench-flight", ""); }
BENCHMARK(BenchFlightSteps)->Unit(benchmark::kNanosecond);

void BenchFlightStepsAmongTrees(benchmark::State& state) {
  FlightSteps(state, "verdant-bench-flight-trees", DemoLinedFairwayObjects());
}
BENCHMARK(BenchFlightStepsAmongTrees)->Unit(benchmark::kNanosecond);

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
