// QGB stills: shown in a bitmap window, converted and drawn with their alpha plane or level.
#include "fuzz/harness.h"

namespace {
void Body(const u8*, size_t) { FuzzShowPicture("FUZZ.QGB"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_TOOLKIT, "DATA/FUZZ.QGB", data, size, Body);
}
