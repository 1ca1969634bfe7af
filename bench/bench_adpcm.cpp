// The ADPCM decoder on the stream's 1 MB ring (524288 samples): the work of refilling the
// whole ring, or of starting effects and phrases, inside a poll.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/adpcm.h"
#include "tools/kit/sound/sound.h"

namespace {
void BenchAdpcmDecode(benchmark::State& state) {
  const u32 samples = 1048576 / 2;
  std::vector<i16> pcm(samples);
  u32 seed = 1;
  for (i16& s : pcm)
    seed = seed * 1664525u + 1013904223u,
    s = static_cast<i16>(static_cast<i32>(seed >> 16) - 32768) / 4;
  const DEMO_ADPCM code = DemoAdpcmEncodeFrom(pcm.data(), samples, 0);
  std::vector<i16> out(samples);
  for (auto _ : state) {
    const u32* source = code.words.data();
    benchmark::DoNotOptimize(
        adpcm_decode(&source, out.data(), 0, static_cast<u32>(code.words.size())));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BenchAdpcmDecode)->Unit(benchmark::kMicrosecond);
}  // namespace
