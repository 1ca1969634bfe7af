/*
 * Slants a picture in place by stretching its columns downwards, each a little more than the one
 * before. TerSlopeShearBuild works out the tables for one width, height and shear;
 * TerSlopeShearApply then walks each column from the bottom up with them. Apply needs the same
 * three values as the last build, and a pixel buffer with room for h + shear rows.
 */
#include "course/shear.h"

#include <cstring>

#include "core/error.h"
#include "core/memory.h"

namespace {
// Set by the build, read by the apply and released by TerSlopeShearFree.
MEMHANDLE ter_steps = 0, ter_offsets = 0, ter_sources = 0;

// The table's block; null after the fatal error of a failed allocation (which names it).
enum TER_TABLE { TER_STEPS, TER_OFFSETS, TER_SOURCES };
template <class T>
T* TerAllocate(MEMHANDLE* handle, u32 bytes, TER_TABLE table) {
  void* p = nullptr;
  if (MemAllocateMemory(bytes, handle, &p, MID_RAVL, 0) == 0 && p) return static_cast<T*>(p);
  const long n = static_cast<long>(bytes);
  if (table == TER_STEPS) ErrFatalF("Unable to allocate shear table memory (%ld Bytes)\n", n);
  if (table == TER_OFFSETS) ErrFatalF("Unable to allocate shear offsets memory (%ld Bytes)\n", n);
  if (table == TER_SOURCES) ErrFatalF("Unable to allocate source offsets memory (%ld Bytes)\n", n);
  return nullptr;
}

template <class T>
T* TerPointer(MEMHANDLE handle) {
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);  // a bad handle is the memory manager's fatal error
  return static_cast<T*>(p);
}
}  // namespace

void TerSlopeShearBuild(u16 w, u16 h, u16 shear) {
  TerSlopeShearFree();
  const u32 rows = u32{h} + shear;
  u16* steps = TerAllocate<u16>(&ter_steps, u32{w} * rows * 2, TER_STEPS);
  i16* offsets = TerAllocate<i16>(&ter_offsets, u32{w} * 2, TER_OFFSETS);
  u8* sources = TerAllocate<u8>(&ter_sources, u32{w} * 4, TER_SOURCES);
  if (!steps || !offsets || !sources) return;
  for (u32 c = 0; c < w; ++c) {
    // Extra rows of column c: with w = 100 and shear = 20, column 50 gets 10 and column 99 gets
    // 19.
    offsets[c] = static_cast<i16>(c * shear / w);
    const i32 n = h + offsets[c];
    i32 last = h - 1;
    // For h = 4 and 2 extra rows, the steps from the bottom up are w, 0, w, w, 0, 0, so the six
    // output rows show source rows 0, 0, 1, 2, 2, 3.
    for (i32 r = n - 1; r >= 0; --r) {
      const i32 k = h * (r - 1) / n;
      steps[c * rows + r] = k == last ? 0 : w;
      last = k;
    }
    const u32 start = (h - 1u) * w + c;  // 4 bytes: beyond 16 bits for tall frames
    std::memcpy(sources + 4 * c, &start, 4);
  }
}

void TerSlopeShearApply(u16* pixels, u16 w, u16 h, u16 shear, i16 direction) {
  const u16* steps = TerPointer<u16>(ter_steps);
  const i16* offsets = TerPointer<i16>(ter_offsets);
  const u8* sources = TerPointer<u8>(ter_sources);
  const u32 rows = u32{h} + shear;
  for (u32 c = 0; c < w; ++c) {
    // The other direction mirrors only the amount of stretch; each column still reads its own
    // pixels.
    const u32 sc = direction >= 1 ? c : w - 1 - c;
    u32 start;
    std::memcpy(&start, sources + 4 * c, 4);
    i32 source = static_cast<i32>(start);
    // Must run upwards: the source row is at or above the row written, so no pixel is overwritten
    // before it is read.
    for (i32 r = h - 1 + offsets[sc]; r >= 0; --r) {
      pixels[static_cast<u32>(r) * w + c] = pixels[source];
      source -= steps[sc * rows + static_cast<u32>(r)];
      if (source < 0) source = static_cast<i32>(c);  // the top row repeats
    }
  }
}

void TerSlopeShearFree() {
  MemFreeMemory(&ter_steps);
  MemFreeMemory(&ter_offsets);
  MemFreeMemory(&ter_sources);
}

void TerShearResetModule() { ter_steps = ter_offsets = ter_sources = 0; }
