// Hole presentation scripts: hole 1's English script read into its frame records, whose names
// and numbers are then checked against their fields.
#include <cstring>

#include "fuzz/harness.h"
#include "video/presentation.h"

namespace {
void Body(const u8*, size_t) {
  QCB_SCRIPT script;
  if (!QcbReadScript("C:\\FZ\\HOLE01.ENG", &script)) return;
  if (script.last >= QCB_FRAMES) FuzzFault("a last frame outside the records");
  for (const QCB_FRAME& f : script.frames) {
    if (!std::memchr(f.section, 0, sizeof f.section) || !std::memchr(f.chalk, 0, sizeof f.chalk))
      FuzzFault("a name that fills its field");
    if (std::strpbrk(f.chalk, "\\/:") || std::strstr(f.chalk, ".."))
      FuzzFault("a chalk file name that leaves its folder");
  }
  if (!std::memchr(script.commentary, 0, sizeof script.commentary))
    FuzzFault("a commentary name that fills its field");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "FZ/HOLE01.ENG", data, size, Body);
}
