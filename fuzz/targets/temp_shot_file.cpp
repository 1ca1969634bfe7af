// A player's temporary shot file: the check takes it whole or not at all. A file taken has
// every entry's record inside its hole; it is copied byte for byte, its entries are read by
// number without a fault, and after its last entry is taken back and a drop back added it
// still passes. A file refused ends every reader and is left as it was.
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "game/aftershot.h"
#include "game/shotfiles.h"

namespace {
const char kFile[] = "SAVED/TEMP/PLR00000.TMP";

bool Passes(const std::string& file) {
  u32 size = 0;
  return SvrCheckTempFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()),
                          &size) &&
         size == file.size();
}

void Body(const u8* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<u8> copy;
  const bool copied = FuzzSurvives([&] { SvrCopyTempData(&copy, 0); });
  if (!Passes(input)) {
    if (copied) FuzzFault("a refused file is copied");
    FuzzExpectSame(input, FuzzReadFile(kFile), "a refused file changed");
    return;
  }
  if (!copied) FuzzFault("a file taken is not copied");
  FuzzExpectSame(input, std::string(copy.begin(), copy.end()), "the copy differs");
  SVR_TEMP_HEADER h;
  SvrDecodeTempHeader(data, &h);
  for (u16 hole = 0; hole < SVR_HOLES; ++hole) {
    const u32 records = h.bytes[hole] - SVR_ENTRY_BYTES * h.count[hole];
    for (u32 k = 0; k < h.count[hole]; ++k) {
      SHOT_ENTRY e;
      SvrDecodeShotEntry(data + h.offset[hole] + records + SVR_ENTRY_BYTES * k, &e);
      if (u64{e.offset} + e.size > records) FuzzFault("a record outside its hole is taken");
      u16 kind = 0;
      // A shot is restored only for a current player on its course and hole: without one the
      // read of its record ends the run, which is a refusal, not a fault.
      if (e.kind == SHT_DROPBACK || e.kind == SHT_PREVIOUS || e.kind == SHT_NO_RECORD ||
          e.kind == SHT_PENALTY_MARK) {
        if (!FuzzSurvives([&] { SvrReadShotEntry(0, static_cast<u16>(hole + 1), k + 1, &kind); }) ||
            kind != e.kind)
          FuzzFault("an entry of a file taken is not read");
      }
    }
  }
  for (u16 hole = 1; hole <= SVR_HOLES; ++hole) {
    if (h.count[hole - 1] == 0) continue;
    SvrRemoveLastShotEntry(0, hole);
    SvrAppendDropBackEntry(0, hole, 3);
    if (!Passes(FuzzReadFile(kFile))) FuzzFault("a file changed by the writers fails the check");
    break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, kFile, data, size, Body);
}
