// JPEG whole files: decoded by the picture reader into a bitmap window and painted.
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) { FuzzShowPicture("FUZZ.JPG"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.JPG", data, size, Body);
}
