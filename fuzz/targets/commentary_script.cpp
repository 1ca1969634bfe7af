// Commentary scripts: the script before the shot replaced, the commentary started on it and
// every section asked for (see FuzzCommentaryInput).
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzCommentaryInput("DATA/SHOTPREP.ENG", data, size);
}
