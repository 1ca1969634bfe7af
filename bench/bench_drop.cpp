// The drop's outward search at its worst, as the after-shot bar and the options box meet it when
// they ask whether a drop is possible: 1000 yards of fairway in play behind the reference point
// and no photo that shows any of them (every camera along the line looks towards the pin, the
// yards behind it), so that every yard runs the legal-point test through the photo choice.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_hole.h"
#include "core/bytes.h"
#include "core/memory.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/views.h"
#include "game/drop.h"
#include "game/player.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"

namespace {
const i32 M = 65536;
const u32 BENCH_PHOTO_RECORD_BYTES = 34;

void BenchDropSearchFarther(benchmark::State& state) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-drop").string();
  std::string error;
  if (!BenchInstallLinedFairway(folder, "", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The practice ground's files with an area list of fairway in play everywhere.
  std::string data = PthGetPath(PTH_DEFAULT);
  for (char& c : data)
    if (c == '\\') c = '/';
  for (const DEMO_FILE& f : DemoPracticeGroundFiles())
    DemoWriteFile(folder + "/" + data + f.name, f.name == "HOLE00.BRD"
                                                  ? DemoEncodeAreaList(MAT_FAIRWAY, 12 | 0x80, {})
                                                  : f.bytes);
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (TerLoadGroundData(0, &hole) != 1) {
    state.SkipWithError("the ground did not load");
    return;
  }
  // A camera every 15 m along the line from the reference point at the origin to 1000 yards
  // behind it (-z), 2 m up, each looking along +z towards the pin.
  const u16 cameras = 62;
  MEMHANDLE database = 0;
  void* p = nullptr;
  MemAllocateMemory(cameras * BENCH_PHOTO_RECORD_BYTES, &database, &p, MID_PHOTO, 0);
  u8* bytes = static_cast<u8*>(p);
  for (u16 i = 0; i < cameras; ++i) {
    const CAMERA_VIEW camera = {0,   2 * M, -(cameras - 1 - i) * 15 * M, 0, -16384, 0, 16384,
                                600, 600};
    BytPutU16(bytes, static_cast<u16>(i + 1));
    BytPutU16(bytes + 2, 0);
    BytPutU16(bytes + 4, 320);
    CamWriteRecord(bytes + 6, &camera);
    bytes += BENCH_PHOTO_RECORD_BYTES;
  }
  CrsSetPhotoDatabase(database, cameras, cameras);
  const i32 pin[3] = {0, 0, 200 * M};
  CrsSetPinPosition(pin);
  PlrResetAll();
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  slot.in_use = 1;
  u16 index = PLR_FIRST_FREE;
  PlrAddSlot(&slot, &index);
  PlrSelect(index, 0);
  const i32 reference[3] = {0, 0, 0};
  PlrSetBallPosition(reference);
  i64 found = 0;
  for (auto _ : state) found += DrpStartDrop(0, 1);
  i32 limit = -1;
  state.counters["found"] = static_cast<f64>(found);
  state.counters["limit"] = DrpGetOutwardLimit(&limit) ? limit : -1;
  state.counters["yards/s"] =
      benchmark::Counter(DRP_FARTHEST_YARDS, benchmark::Counter::kIsIterationInvariantRate);
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BenchDropSearchFarther)->Unit(benchmark::kMillisecond);
}  // namespace
