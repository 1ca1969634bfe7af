// Packed trajectories as stored with a shot: the check, and when it passes the three tracks
// decoded and the events read, all from the block alone.
#include "fuzz/harness.h"
#include "swing/shot.h"
#include "swing/trajectory.h"

namespace {
void Body(const u8* data, size_t size) {
  const u32 offset = 0;
  if (PhyCheckPackedTrajectory(data, static_cast<u32>(size), offset) != 0) return;
  const u8* cursor = data + offset;
  const u16 n = TrkReadU16(&cursor), e = TrkReadU16(&cursor);
  static i32 track[PHY_MAX_SAMPLES];
  for (u16 t = 0; t < 3; ++t) TrkDecodeTrack(track, &cursor, n);
  u32 sum = 0;
  for (u16 i = 0; i < 2 * e; ++i) sum += *cursor++;
  for (u16 i = 0; i < e + 2; ++i) sum += TrkReadU16(&cursor);
  if (cursor != data + offset + TrkPackedSize(n, e))
    FuzzFault("the packed size and the reads differ");
  (void)sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/PACKED.TRK", data, size, Body);
}
