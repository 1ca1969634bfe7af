// The stored player records: a slot (444 bytes) and a profile (286 bytes) decoded from the
// front of the input; a record taken is encoded again and must decode to the same bytes.
#include <cstring>

#include "fuzz/harness.h"
#include "game/player.h"

namespace {
void Body(const u8* data, size_t size) {
  if (size >= PLR_PROFILE_BYTES) {
    PLAYER_PROFILE profile;
    if (PlrDecodeProfile(data, &profile) == 0) {
      u8 once[PLR_PROFILE_BYTES], twice[PLR_PROFILE_BYTES];
      PlrEncodeProfile(&profile, once);
      if (PlrDecodeProfile(once, &profile) != 0) FuzzFault("an encoded profile is refused");
      PlrEncodeProfile(&profile, twice);
      if (std::memcmp(once, twice, sizeof once) != 0) FuzzFault("a profile changes on its way");
    }
  }
  if (size >= PLR_SLOT_BYTES) {
    PLAYER_SLOT slot;
    if (PlrDecodeSlot(data, &slot) == 0) {
      if (slot.commentary != 0) FuzzFault("a decoded slot holds a commentary handle");
      u8 once[PLR_SLOT_BYTES], twice[PLR_SLOT_BYTES];
      PlrEncodeSlot(&slot, once);
      if (PlrDecodeSlot(once, &slot) != 0) FuzzFault("an encoded slot is refused");
      PlrEncodeSlot(&slot, twice);
      if (std::memcmp(once, twice, sizeof once) != 0) FuzzFault("a slot changes on its way");
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "DATA/PLAYER.SLT", data, size, Body);
}
