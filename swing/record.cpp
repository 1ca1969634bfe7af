#include "swing/record.h"

#include <cstring>

#include "core/bytes.h"

namespace {
u8 mou_header[MOU_HEADER_SIZE];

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

void MouRecordResetModule() { std::memset(mou_header, 0, sizeof mou_header); }
