// The decoding of one 640 x 480 photo: through the program's strip-wise path into the 16-bit
// screen layout, as the background photo loader runs it during a shot, and through libjpeg-turbo
// alone into 24-bit rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/options.h"
#include "gfx/jpeg.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
// Encoded once, on first use, so that both benchmarks decode the same bytes and the encoding stays
// outside their timed loops.
const std::string& BenchPhoto() {
  static const std::string photo = [] {
    std::string jpeg;
    DemoEncodeJpeg(DemoMakePhoto(JPG_STRIP_WIDTH, JPG_STRIP_HEIGHT, 7), 85, &jpeg);
    return jpeg;
  }();
  return photo;
}

void BenchStripPath(benchmark::State& state) {
  const std::string& photo = BenchPhoto();
  MemResetModule();
  OptSetOption(OPT_PHOTO_GAMMA, 0);
  JpgResetModule();
  MEMHANDLE compressed = 0, picture = 0;
  void* p;
  MemAllocateMemory(static_cast<u32>(photo.size()), &compressed, &p, MID_RDJPEG, 0);
  // The copy has to come before the next allocation, which overwrites p with the address of the
  // picture block.
  std::memcpy(p, photo.data(), photo.size());
  // Two bytes a pixel: 640 x 480 x 2 = 614400 bytes.
  MemAllocateMemory(JPG_STRIP_WIDTH * JPG_STRIP_HEIGHT * 2, &picture, &p, MID_RDJPEG, 0);
  u32 strips = 0;
  for (auto _ : state) {
    // Both records are built anew in each pass, so every decode starts at the head of the same
    // compressed block and writes to the same picture.
    JPEG_SOURCE source{compressed, static_cast<u32>(photo.size()), static_cast<u32>(photo.size())};
    JPEG_TARGET target{picture, 0, 0};
    if (JpgStripBegin(&source) != 0) {
      state.SkipWithError("the photo does not begin");
      break;
    }
    u16 step = JPG_STATE_START;
    // Cleared in each pass, so the counter reports the calls needed for one photo and not their
    // sum over the run.
    strips = 0;
    do {
      // The call moves step on through its pointer; the loop ends when step reaches the done
      // state.
      JpgStripContinue(&target, &source, &step);
      ++strips;
    } while (step != JPG_STATE_DONE);
  }
  state.counters["strips"] = strips;
  MemFreeMemory(&compressed);
  MemFreeMemory(&picture);
}
BENCHMARK(BenchStripPath)->Unit(benchmark::kMillisecond);

void BenchLibjpegAlone(benchmark::State& state) {
  const std::string& photo = BenchPhoto();
  // Declared outside the loop so that later passes can reuse its storage.
  std::vector<u8> bgr;
  for (auto _ : state) {
    u32 width, height;
    if (!DemoDecodeJpeg(photo, &width, &height, &bgr)) {
      state.SkipWithError("the photo does not decode");
      break;
    }
    benchmark::DoNotOptimize(bgr.data());
  }
}
BENCHMARK(BenchLibjpegAlone)->Unit(benchmark::kMillisecond);
}  // namespace
