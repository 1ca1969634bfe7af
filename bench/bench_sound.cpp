// The sound poll that the whole program makes about 160 places, with sound started and nothing
// playing: on a clock that stands still it only compares, on the real clock it also pumps the
// device once a millisecond.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "audio/banks.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tools/harness/process.h"
#include "tools/kit/sound/sound.h"

namespace {
void BenchSoundPollIdle(benchmark::State& state, bool real_clock) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "verdant-bench-sound").string();
  std::filesystem::remove_all(folder);
  DemoResetProcess(folder.c_str());
  for (u32 bank = 0; bank < SOUND_BANKS; ++bank) DemoWriteBankFile(folder, bank, 22050, {});
  if (real_clock)
    PltClockReset();
  else
    PltClockSetVirtual(0, 0);
  if (SndInit(22050) != 1) {
    state.SkipWithError("sound did not start");
    return;
  }
  for (auto _ : state) SndPoll();
  SndShutdown();
  std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BenchSoundPollIdle, still_clock, false)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BenchSoundPollIdle, real_clock, true)->Unit(benchmark::kNanosecond);
}  // namespace
