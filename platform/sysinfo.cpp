#include "platform/sysinfo.h"

namespace {
const u32 PLT_NATIVE_PLATFORM = 1;
const u32 PLT_NATIVE_VERSION = 0x501;
u32 plt_platform = PLT_NATIVE_PLATFORM;
u32 plt_version = PLT_NATIVE_VERSION;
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
