// Ground-effect files: read from the program folder, then every table checked for what the
// reader promises of any file it accepts.
#include "course/areas.h"
#include "fuzz/harness.h"
#include "swing/clubs.h"

namespace {
void Body(const u8*, size_t) {
  PhyInitClubTable();
  ClbLoadGroundEffects();
  const CLB_GROUND_TABLES* t = ClbGroundTables();
  for (u16 g : {GND_LIGHT_ROUGH, GND_MEDIUM_ROUGH, GND_MEDIUM_SAND})
    for (u8 c = 0; c < TOTAL_CLUBS; ++c) {
      for (i16 v : t->power[g][c])
        if (v == CLB_NO_VALUE) FuzzFault("a blended ground holds a missing power value");
      for (i16 v : t->spin[g][c])
        if (v == CLB_NO_VALUE) FuzzFault("a blended ground holds a missing spin value");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "GROUNDFX.TXT", data, size, Body);
}
