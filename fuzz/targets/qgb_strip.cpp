// QGB animation strips: loaded into a bitmap window and shown frame by frame.
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) { FuzzShowStrip("FUZZ.QGB"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.QGB", data, size, Body);
}
