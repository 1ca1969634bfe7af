// Swing records as the shot files and the lessons store them: the check, and the load that
// must refuse exactly what the check refuses, on the practice ground of the data kit.
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "course/ground.h"
#include "fuzz/harness.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "tools/kit/course/files.h"

namespace {
void Body(const u8* data, size_t size) {
  TerBuildSplineTable();
  HOLE_INFO hole{};
  if (TerLoadGroundData(0, &hole) != 1) FuzzFault("the practice ground does not load");
  MEMHANDLE block = 0;
  void* p = nullptr;
  if (MemAllocateMemory(size ? static_cast<u32>(size) : 1, &block, &p, MID_KTZ3DATA, 0)) return;
  std::memcpy(p, data, size);
  const u32 length = static_cast<u32>(size);
  const u16 checked = MouCheckSwingRecord(block, length);
  const i32 start[3] = {0, 0, 0};
  if (size == 0) {
    if (!checked) FuzzFault("an empty block passes the check");
  } else if (MouLoadSwingRecord(block, start) != checked) {
    FuzzFault("the loader and its check disagree");
  } else if (!checked) {
    const u16 n = BytGetU16(data + MOU_HDR_COUNT);
    const MOU_SWING* s = MouGetSwing();
    for (u16 i = 0; i < n; ++i)
      if (s->history[i] != static_cast<i16>(BytGetU16(data + MOU_HEADER_SIZE + 2u * i)))
        FuzzFault("the loaded samples differ from the record's");
  }
  MemFreeMemory(&block);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const DEMO_FILE& f : DemoPracticeGroundFiles())
    FuzzPutFile(("DATA/" + f.name).c_str(), f.bytes.data(), f.bytes.size());
  return FuzzInput(FUZZ_MEMORY, "FZ/SWING.REC", data, size, Body);
}
