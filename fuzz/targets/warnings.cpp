// The warnings file: loaded, every line read and shown in a message box, then the one line
// that takes a number raised as the fatal error it is for.
#include <cstring>

#include "core/error.h"
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) {
  if (ErrLoadWarnings() != 0) FuzzFault("the warnings file was not read");
  for (u16 line = 0; line <= ERR_WARNING_LINES; ++line) {
    if (std::strlen(ErrGetWarningLine(line)) >= ERR_WARNING_LINE_SIZE)
      FuzzFault("a warning line is not ended within its buffer");
    ErrMessageBox(line, 0);
  }
  ErrWarning(6, 12);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "WARNINGS.TXT", data, size, Body);
}
