// Input scripts: the file read as VERDANT_INPUT_SCRIPT names it, then its events run by the
// toolkit's main loop, which a timer ends after 3 s of the clock when the script has no quit.
// A script that would write a frame to an absolute or climbing path is only read, not run (a
// relative one lands in the current folder).
#include <string>

#include "fuzz/harness.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/script.h"

namespace {
bool DumpsOutside(const u8* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return text.find("dump") != std::string::npos &&
         (text.find('/') != std::string::npos || text.find("..") != std::string::npos);
}

void Body(const u8* data, size_t size) {
  std::string error;
  if (!PltScriptLoadFile(FuzzHostPath("FUZZ.SCR").c_str(), PltClockMs(), &error)) return;
  if (DumpsOutside(data, size)) return;
  WinSetTimer(3000, WIN_ROOT, MSG_QUIT, 0, 0);
  WinRunMainLoop();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "FUZZ.SCR", data, size, Body);
}
