/*
 * Answers questions about system version and physical memory from values that can be replaced at
 * run time. The version pair is plain stored state, while memory is asked of the host on each call
 * unless a figure was injected.
 */
#include "platform/sysinfo.h"

#include <sys/sysinfo.h>
#include <unistd.h>

namespace {
const u32 PLT_NATIVE_PLATFORM = 1;
const u32 PLT_NATIVE_VERSION = 0x501;
u32 plt_platform = PLT_NATIVE_PLATFORM;
u32 plt_version = PLT_NATIVE_VERSION;
// A separate flag, so that an injected 0 counts as a figure.
bool plt_memory_injected = false;
u64 plt_memory_injected_bytes = 0;

u64 PltHostPhysicalMemory() {
  struct sysinfo info;
  // totalram counts blocks of mem_unit bytes; widening first keeps the product in 64 bits.
  if (sysinfo(&info) == 0) return static_cast<u64>(info.totalram) * info.mem_unit;
  long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && page_size > 0) return static_cast<u64>(pages) * static_cast<u64>(page_size);
  return ~0ull;  // unknown: taken as plenty
}
}  // namespace

void PltGetSystemVersion(u32* platform, u32* version) {
  *platform = plt_platform;
  *version = plt_version;
}

void PltSetSystemVersion(u32 platform, u32 version) {
  plt_platform = platform;
  plt_version = version;
}

void PltResetSystemVersion() { PltSetSystemVersion(PLT_NATIVE_PLATFORM, PLT_NATIVE_VERSION); }

u32 PltGetPhysicalMemory() {
  u64 bytes = plt_memory_injected ? plt_memory_injected_bytes : PltHostPhysicalMemory();
  // Clamped because a plain cast would turn 4 GiB into 0.
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(bytes);
}

void PltSetPhysicalMemory(u64 bytes) {
  plt_memory_injected = true;
  plt_memory_injected_bytes = bytes;
}

void PltResetPhysicalMemory() { plt_memory_injected = false; }
