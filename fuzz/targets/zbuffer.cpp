// Depth buffers, plain or compressed: loaded whole and expanded into slot 0, then asked about
// directions across every column and beyond, points around the eye and occluder rows. The
// expanded buffer loaded again as a plain one must come back as it is (up to its last span).
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/files.h"
#include "core/memory.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "fuzz/harness.h"

namespace {
const u32 FUZZ_MOST_COLUMNS = 400;  // columns asked about, spread over the buffer's
const f32 FUZZ_METRE = 65536.0f;

i32 FuzzOffset(i32 value, i64 by) {
  return static_cast<i32>(static_cast<u32>(value) + static_cast<u32>(by));
}

std::string FuzzBlockBytes(MEMHANDLE block) {
  void* p = nullptr;
  MemGetPointerFromID(block, &p);
  return std::string(static_cast<const char*>(p), MemGetSizeofMemoryBlock(block));
}

void Body(const u8*, size_t) {
  char name[64];
  std::snprintf(name, sizeof name, "%s", FuzzDataPath("FUZZ.ZB"));
  MEMHANDLE file = 0;
  FilLoadWhole(name, &file, FIL_FATAL);
  const MEMHANDLE held = ZbfLoad(file, 0);
  MemFreeMemory(&file);
  const std::string buffer = FuzzBlockBytes(held);
  const u8* b = reinterpret_cast<const u8*>(buffer.data());
  CAMERA_VIEW camera;
  CamReadRecord(b, &camera);
  CamSetViewport(640, 480, 0, 0, 0);
  CamSetView(&camera, 0);
  const u32 n = BytGetU16(b + ZBF_COLUMNS);
  const f32 angle = BytGetF32(b + ZBF_ANGLE);
  const f32 heading = static_cast<f32>(CamBlockHeading(&camera) * 9.587380065917968e-5);
  const u32 step = n / FUZZ_MOST_COLUMNS + 1;
  for (i64 c = -2; c < static_cast<i64>(n) + 2; c += step) {
    const f32 across = (static_cast<f32>(c) - n / 2.0f + 0.5f) * angle;
    for (f32 up : {-0.5f, -0.05f, 0.0f, 0.05f, 0.5f}) {
      for (f32 metres : {1.0f, 20.0f, 300.0f}) {
        const f32 squared = metres * FUZZ_METRE * metres * FUZZ_METRE;
        ZbfDirectionVisible(across + heading, up, squared, 0);
        ZbfOccluderRow(across, up, -metres * FUZZ_METRE, 0);
      }
    }
    // About the eye: along x by the column, 1 m down and 50 m ahead (wrapping, as positions do).
    const i32 point[3] = {FuzzOffset(camera.eye_x, c * 65536), FuzzOffset(camera.eye_y, -65536),
                          FuzzOffset(camera.eye_z, -50 * 65536)};
    ZbfPointVisible(point, 0);
  }
  // A buffer whose head reads as a compressed one is not taken for a plain one.
  if ((BytGetU32(b) & 0xFFFFFF00u) == ZBF_MAGIC) return;
  MEMHANDLE copy = 0;
  void* p = nullptr;
  if (MemAllocateMemory(static_cast<u32>(buffer.size()), &copy, &p, MID_DATA, 0) != 0) return;
  std::memcpy(p, buffer.data(), buffer.size());
  const std::string plain = FuzzBlockBytes(ZbfLoad(copy, 2));
  MemFreeMemory(&copy);
  // A compressed buffer may say it expands to more than its spans fill.
  FuzzExpectSame(buffer.substr(0, plain.size()), plain,
                 "an expanded depth buffer does not copy as it is");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/FUZZ.ZB", data, size, Body);
}
