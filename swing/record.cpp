/*
 * Keeps one header block in static memory, read and written by byte offset, and turns it into a
 * storable block and back. Saving appends the samples and has the trajectory packed behind them;
 * loading checks the whole block before it overwrites the header, the history and the ball's
 * start. The loaded mark and count decide whether a save takes its sample count from the record or
 * from the live history.
 */
#include "swing/record.h"

#include <cmath>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "swing/mouse.h"
#include "swing/shot.h"
#include "swing/trajectory.h"

namespace {
u8 mou_header[MOU_HEADER_SIZE];
u16 mou_loaded, mou_loaded_count;

// The header's floats the replay computes with: the four launch values, the start point's
// angle and position, the impact power.
const u32 mou_replayed_floats[] = {MOU_HDR_SLICE,       MOU_HDR_FADE,  MOU_HDR_DIRECTION,
                                   MOU_HDR_POWER,       MOU_HDR_ANGLE, MOU_HDR_POSITION,
                                   MOU_HDR_IMPACT_POWER};

// Null when the field would cross the end, so that reads give 0 and writes do nothing. In 88
// bytes, a 4-byte field fits up to offset 84.
u8* MouField(u32 offset, u32 size) {
  return offset + size <= MOU_HEADER_SIZE ? mou_header + offset : nullptr;
}
}  // namespace

u8* MouHeaderBytes() { return mou_header; }

f32 MouHeaderGetF32(u32 offset) {
  const u8* p = MouField(offset, 4);
  return p ? BytGetF32(p) : 0.0f;
}

void MouHeaderSetF32(u32 offset, f32 value) {
  if (u8* p = MouField(offset, 4)) BytPutF32(p, value);
}

u16 MouHeaderGetU16(u32 offset) {
  const u8* p = MouField(offset, 2);
  return p ? BytGetU16(p) : 0;
}

void MouHeaderSetU16(u32 offset, u16 value) {
  if (u8* p = MouField(offset, 2)) BytPutU16(p, value);
}

u32 MouHeaderGetU32(u32 offset) {
  const u8* p = MouField(offset, 4);
  return p ? BytGetU32(p) : 0;
}

void MouHeaderSetU32(u32 offset, u32 value) {
  if (u8* p = MouField(offset, 4)) BytPutU32(p, value);
}

u16 MouRecordIsLoaded() { return mou_loaded; }
u16 MouRecordLoadedCount() { return mou_loaded_count; }

void MouRecordMarkLoaded(u16 count) {
  mou_loaded = 1;
  mou_loaded_count = count;
}

void MouRecordEndLoaded() { mou_loaded = 0; }

MEMHANDLE MouSaveSwingRecord() {
  const MOU_SWING* s = MouGetSwing();
  const u16 n = mou_loaded ? mou_loaded_count : s->history_count;
  const u32 size = MOU_HEADER_SIZE + 2u * n;
  MouHeaderSetU16(MOU_HDR_COUNT, n);
  MouHeaderSetU16(MOU_HDR_SAVED_WORD, 0);
  MEMHANDLE block = 0;
  void* p = nullptr;
  const u16 status = MemAllocateMemory(size, &block, &p, MID_KTZ3DATA, 0);
  if (status) ErrFatal(status);
  u8* out = static_cast<u8*>(p);
  std::memcpy(out, mou_header, MOU_HEADER_SIZE);
  for (u16 i = 0; i < n; ++i)
    BytPutU16(out + MOU_HEADER_SIZE + 2u * i, static_cast<u16>(s->history[i]));
  // The handle goes by address, so it is read back only after this call. The size is the offset
  // just past the samples, where loading starts to unpack.
  PhyPackTrajectory(&block, size);
  return block;
}

u16 MouCheckSwingRecord(MEMHANDLE block, u32 length) {
  void* p = nullptr;
  if (MemGetPointerFromID(block, &p)) return EC_SHOT_RELOAD;
  if (length < MOU_HEADER_SIZE || length > MemGetSizeofMemoryBlock(block)) return EC_SHOT_RELOAD;
  const u8* in = static_cast<const u8*>(p);
  const u32 n = BytGetU16(in + MOU_HDR_COUNT), samples_end = MOU_HEADER_SIZE + 2 * n;
  // Loading copies n samples into the history, so the count needs its own bound besides the
  // block's length.
  if (n > MOU_HISTORY_SIZE || samples_end > length) return EC_SHOT_RELOAD;
  const u32 interval = BytGetU32(in + MOU_HDR_INTERVAL);
  if (interval < MOU_INTERVAL_MIN || interval > MOU_INTERVAL_MAX) return EC_SHOT_RELOAD;
  // Any four stored bytes read as a float, including NaN and infinity, which would spread through
  // the replay's arithmetic.
  for (u32 offset : mou_replayed_floats)
    if (!std::isfinite(BytGetF32(in + offset))) return EC_SHOT_RELOAD;
  return PhyCheckPackedTrajectory(in, length, samples_end) ? EC_SHOT_RELOAD : 0;
}

u16 MouLoadSwingRecord(MEMHANDLE block, const i32 position[3]) {
  if (MouCheckSwingRecord(block, MemGetSizeofMemoryBlock(block))) return EC_SHOT_RELOAD;
  void* p = nullptr;
  // The status can be ignored because the check has just resolved the same handle.
  MemGetPointerFromID(block, &p);
  const u8* in = static_cast<const u8*>(p);
  std::memcpy(mou_header, in, MOU_HEADER_SIZE);
  const u16 n = MouHeaderGetU16(MOU_HDR_COUNT);
  MOU_SWING* s = MouGetSwing();
  for (u16 i = 0; i < n; ++i)
    s->history[i] = static_cast<i16>(BytGetU16(in + MOU_HEADER_SIZE + 2u * i));
  MouRecordMarkLoaded(n);
  PhySetBallStart(position);
  PhyUnpackTrajectory(block, MOU_HEADER_SIZE + 2u * n);
  return 0;
}

void MouRecordResetModule() {
  std::memset(mou_header, 0, sizeof mou_header);
  mou_loaded = mou_loaded_count = 0;
}
