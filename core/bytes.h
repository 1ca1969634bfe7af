// Little-endian fields of stored records, read and written byte by byte (the fields of a
// packed record need not be aligned).
#pragma once

#include <cstring>

#include "core/types.h"

inline u16 BytGetU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline i16 BytGetI16(const u8* p) { return static_cast<i16>(BytGetU16(p)); }
inline u32 BytGetU32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
inline i32 BytGetI32(const u8* p) { return static_cast<i32>(BytGetU32(p)); }
inline f32 BytGetF32(const u8* p) {
  u32 bits = BytGetU32(p);
  f32 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void BytPutU16(u8* p, u16 value) {
  p[0] = static_cast<u8>(value);
  p[1] = static_cast<u8>(value >> 8);
}
inline void BytPutU32(u8* p, u32 value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}
inline void BytPutF32(u8* p, f32 value) {
  u32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  BytPutU32(p, bits);
}
