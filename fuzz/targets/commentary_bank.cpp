// The commentary's speech index and bank: the input's first 5330 bytes the index, the rest the
// bank; the commentary started on them and every section and the test phrase said (see
// FuzzCommentaryInput).
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCommentaryInput("SFX/DSIDXENG.22A", data, size);
}
