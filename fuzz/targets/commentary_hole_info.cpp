// The commentary's per-hole info files: hole 1's "HOLE01.CIF" of course 1 on the disc, read
// while hole 2's values are held. A file taken holds what the kit's writer, given its values,
// writes again (hole 3's file, read back the same); a file refused leaves hole 2's values held.
#include <cstring>
#include <string>

#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "fuzz/harness.h"
#include "game/commentary/state.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/holeinfo.h"

namespace {
const char* const info_folder = "FZ/course01/GENERAL/";

static_assert(sizeof(CMT_HOLE_INFO) == sizeof(DEMO_HOLE_INFO), "the same values");

// Hole 2's values: each one of its own.
DEMO_HOLE_INFO HoleTwo() {
  DEMO_HOLE_INFO info{};
  for (u16 i = 0; i < DEMO_GENERAL_VALUES; ++i) info.general[i] = i ? 200 + i : 2;
  for (u16 t = 0; t < DEMO_INFO_TEE_SETS; ++t)
    for (u16 v = 0; v < DEMO_TEE_VALUES; ++v) info.tees[t][v] = 1000 * (t + 1) + v;
  return info;
}

// The values held, as the writer takes them.
DEMO_HOLE_INFO Held() {
  DEMO_HOLE_INFO info;
  std::memcpy(&info, CmtHoleInfo(), sizeof info);
  return info;
}

std::string FileOf(const DEMO_HOLE_INFO& info) {
  std::string bytes, error;
  if (!DemoHoleInfoFile(info, &bytes, &error)) FuzzFault("the writer refuses the values");
  return bytes;
}

void Body(const u8*, size_t) {
  PthSetPath(PTH_CD, "FZ\\");
  CfgClearCourseInstalled(1);
  CrsSetCourseNumber(1);
  CmtLoadHoleInfo(2);
  const std::string before = DemoHoleInfoText(Held());
  FuzzExpectSame(before, DemoHoleInfoText(HoleTwo()), "hole 2's file reads wrong");
  if (!FuzzSurvives([] { CmtLoadHoleInfo(1); })) {
    FuzzExpectSame(DemoHoleInfoText(Held()), before, "a refused file changes the values held");
    return;
  }
  const DEMO_HOLE_INFO taken = Held();
  DemoWriteFile(FuzzHostPath((std::string(info_folder) + "HOLE03.CIF").c_str()), FileOf(taken));
  CmtForgetHoleInfo();
  if (!FuzzSurvives([] { CmtLoadHoleInfo(3); }))
    FuzzFault("the file written of the values taken is refused");
  FuzzExpectSame(DemoHoleInfoText(Held()), DemoHoleInfoText(taken),
                 "the values taken read back differently");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string two = FileOf(HoleTwo());
  FuzzPutFile((std::string(info_folder) + "HOLE02.CIF").c_str(), two.data(), two.size());
  FuzzPutFile((std::string(info_folder) + "HOLE03.CIF").c_str(), "", 0);  // written by the body
  return FuzzInput(FUZZ_MEMORY, (std::string(info_folder) + "HOLE01.CIF").c_str(), data, size, Body);
}
