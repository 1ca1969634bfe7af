// The system options: loaded, every option read, saved and loaded again, which must read the
// same options.
#include <string>

#include "core/options.h"
#include "fuzz/harness.h"

namespace {
std::string OptionValues() {
  std::string v = std::to_string(OptGetIdCounter());
  for (u16 n = 0; n <= OPT_COUNT; ++n) v += "," + std::to_string(OptGetOption(n));
  return v + std::to_string(OptAnyPostShotOption());
}

void Body(const u8*, size_t) {
  OptLoadOptions();
  const std::string first = OptionValues();
  OptSaveOptions();
  OptLoadOptions();
  FuzzExpectSame(first, OptionValues(), "the saved options read back differently");
  OptAdvanceIdCounter();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SYSOPTS.CFG", data, size, Body);
}
