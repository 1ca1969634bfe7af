/*
 * Serves milliseconds, waits, local time and wall time, each taken either from the host or from
 * values held in the statics below. The mode is settled lazily: a read, a wait or an advance first
 * calls PltClockDecide, which keeps a mode already chosen until PltClockReset. The overrides for
 * local time, wall clock and zone are independent of that mode and of each other.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
const u32 PLT_CLOCK_DEFAULT_STEP = 1;

u64 PltMonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<u64>(t.tv_sec) * 1000u + static_cast<u64>(t.tv_nsec) / 1000000u;
}
const u64 plt_clock_start = PltMonotonicMs();

int plt_clock_mode = -1;  // -1 not decided yet, 0 real, 1 virtual
u32 plt_clock_now = 0;
u32 plt_clock_step = 0;
u32 plt_clock_reads_per_step = 1, plt_clock_reads = 0;

void PltClockDecide() {
  if (plt_clock_mode >= 0) return;
  plt_clock_mode = 0;
  const char* setting = std::getenv("VERDANT_CLOCK");
  if (!setting || std::strncmp(setting, "virtual", 7) != 0) return;
  plt_clock_mode = 1;
  plt_clock_now = 0;
  plt_clock_step = PLT_CLOCK_DEFAULT_STEP;
  if (setting[7] == ':') {
    errno = 0;
    char* end = nullptr;
    unsigned long step = std::strtoul(setting + 8, &end, 10);
    // A malformed or too large step, such as "virtual:5x" or a bare "virtual:", leaves the default
    // of 1.
    if (errno == 0 && end != setting + 8 && *end == 0 && step <= 0xFFFFFFFFul)
      plt_clock_step = static_cast<u32>(step);
  }
}

u32 PltRealMs() { return static_cast<u32>(PltMonotonicMs() - plt_clock_start); }

bool plt_local_fixed = false;
PLT_LOCAL_TIME plt_local_time;
bool plt_wall_fixed = false;
u32 plt_wall_clock = 0;
bool plt_zone_fixed = false;
i32 plt_zone_east = 0;

PLT_LOCAL_TIME PltFromParts(const tm& parts) {
  return {static_cast<u16>(parts.tm_sec),  static_cast<u16>(parts.tm_min),
          static_cast<u16>(parts.tm_hour), static_cast<u16>(parts.tm_mday),
          static_cast<u16>(parts.tm_mon),  static_cast<u16>(parts.tm_wday),
          static_cast<u16>(parts.tm_yday), static_cast<u16>(parts.tm_year + 1900)};
}
}  // namespace

u32 PltClockMs() {
  PltClockDecide();
  if (plt_clock_mode == 0) return PltRealMs();
  // The value before the step is returned: with the counter at 100, a step of 5 and 3 reads per
  // step, three reads give 100 and the fourth gives 105.
  u32 now = plt_clock_now;
  if (++plt_clock_reads >= plt_clock_reads_per_step) {
    plt_clock_reads = 0;
    plt_clock_now += plt_clock_step;
  }
  return now;
}

void PltClockWaitUntil(u32 target) {
  PltClockDecide();
  if (plt_clock_mode == 1) {
    // The signed difference holds across the wrap: at 0xFFFFFFF0 with target 0x10 it is -32, so
    // the counter jumps forward. A target already passed never moves it back.
    if (static_cast<i32>(plt_clock_now - target) < 0) plt_clock_now = target;
    return;
  }
  // A signal can end nanosleep early, so the time left is worked out again after each sleep.
  for (;;) {
    i32 left = static_cast<i32>(target - PltRealMs());
    if (left <= 0) return;
    timespec pause = {left / 1000, (left % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

void PltClockSetVirtual(u32 now, u32 step) {
  plt_clock_mode = 1;
  plt_clock_now = now;
  plt_clock_step = step;
  plt_clock_reads_per_step = 1;
  plt_clock_reads = 0;
}

void PltClockSetReadsPerStep(u32 reads) {
  plt_clock_reads_per_step = reads ? reads : 1;
  plt_clock_reads = 0;
}

void PltClockAdvance(u32 ms) {
  PltClockDecide();
  if (plt_clock_mode == 1) plt_clock_now += ms;
}

bool PltClockIsVirtual() {
  PltClockDecide();
  return plt_clock_mode == 1;
}

void PltClockReset() {
  // The next call that needs the mode reads VERDANT_CLOCK again.
  plt_clock_mode = -1;
  plt_clock_now = plt_clock_step = plt_clock_reads = 0;
  plt_clock_reads_per_step = 1;
  plt_local_fixed = false;
  plt_zone_fixed = false;
  plt_zone_east = 0;
  plt_wall_fixed = false;
}

void PltLocalTime(PLT_LOCAL_TIME* out) {
  if (plt_local_fixed) {
    *out = plt_local_time;
    return;
  }
  // The fixed zone plays no part here; only PltLocalTimeOf applies it.
  const time_t now = time(nullptr);
  tm parts;
  std::memset(&parts, 0, sizeof parts);
  localtime_r(&now, &parts);
  *out = PltFromParts(parts);
}

void PltLocalTimeOf(u32 seconds, PLT_LOCAL_TIME* out) {
  tm parts;
  std::memset(&parts, 0, sizeof parts);
  if (plt_zone_fixed) {
    // Shifted seconds broken down as UTC give the zone's time: 0 seconds with 3600 east reads
    // 01:00.
    const time_t shifted = static_cast<time_t>(seconds) + plt_zone_east;
    gmtime_r(&shifted, &parts);
  } else {
    const time_t at = static_cast<time_t>(seconds);
    localtime_r(&at, &parts);
  }
  *out = PltFromParts(parts);
}

void PltClockSetZone(const i32* seconds_east) {
  plt_zone_fixed = seconds_east != nullptr;
  plt_zone_east = seconds_east ? *seconds_east : 0;
}

void PltClockSetLocalTime(const PLT_LOCAL_TIME* fixed) {
  plt_local_fixed = fixed != nullptr;
  if (fixed) plt_local_time = *fixed;
}

u32 PltWallClock() {
  if (plt_wall_fixed) return plt_wall_clock;
  return static_cast<u32>(time(nullptr));
}

void PltClockSetWallClock(const u32* fixed) {
  plt_wall_fixed = fixed != nullptr;
  if (fixed) plt_wall_clock = *fixed;
}
