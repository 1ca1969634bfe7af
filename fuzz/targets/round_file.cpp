// A round file: read by number, it ends the run unless the check takes it whole; a file taken
// has a set-up the checks take, a slot the decoder takes, and a temporary file that ends the
// file and passes its own check.
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "game/options.h"
#include "game/shotfiles.h"

namespace {
void Body(const u8* data, size_t size) {
  SVR_ROUND_FILE checked;
  const bool taken = SvrCheckRoundFile(data, static_cast<u32>(size), &checked) == 0;
  SVR_ROUND_FILE read;
  std::vector<u8> bytes;
  const bool survived = FuzzSurvives([&] { SvrReadRoundFile(1, &read, &bytes); });
  if (taken != survived) FuzzFault("the read by number and the check disagree");
  if (!taken) return;
  if (!GopCheckSetup(&read.setup)) FuzzFault("a set-up the checks refuse is taken");
  u8 slot[PLR_SLOT_BYTES];
  PlrEncodeSlot(&read.slot, slot);
  PLAYER_SLOT again;
  if (PlrDecodeSlot(slot, &again) != 0) FuzzFault("a slot taken does not decode again");
  u32 temp = 0;
  if (!SvrCheckTempFile(data + read.temp_at, static_cast<u32>(size - read.temp_at), &temp) ||
      read.temp_at + temp != size)
    FuzzFault("a round file's temporary file is taken without its check");
  ROUND_FILE_HEADER header;
  if (SvrReadRoundHeader("SAVED\\ROUNDS\\RND00001.RND", &header) != 0)
    FuzzFault("the header of a file taken is refused");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SAVED/ROUNDS/RND00001.RND", data, size, Body);
}
