#include "platform/clock.h"

#include <time.h>

namespace {
u64 PltMonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<u64>(t.tv_sec) * 1000u + static_cast<u64>(t.tv_nsec) / 1000000u;
}
const u64 plt_clock_start = PltMonotonicMs();
}  // namespace

u32 PltClockMs() { return static_cast<u32>(PltMonotonicMs() - plt_clock_start); }
