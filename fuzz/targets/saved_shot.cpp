// A saved shot: its header alone goes into the summary only from a file of a whole header and
// its version, the hall of fame's list takes exactly those files, and the full read restores it
// or refuses it with its status.
#include <cstring>

#include "core/error.h"
#include "fuzz/harness.h"
#include "game/hofpanels.h"
#include "game/shotrecords.h"

namespace {
void Body(const u8* data, size_t size) {
  const u16 header = ShrReadSavedShotHeader(0);
  if (header != 0 && header != EC_SHOT_RELOAD) FuzzFault("the header read answers another status");
  if ((ShrIsSavedShotReadable(1) != 0) != (header == 0))
    FuzzFault("the list's check and the header read disagree");
  if (header == 0) {
    if (size < SHR_HEADER_BYTES) FuzzFault("a header is taken from a file shorter than one");
    SHOT_RECORD_HEADER stored, summary;
    ShrDecodeHeader(data, &stored);
    HofGetShotSummary(&summary);
    u8 a[SHR_HEADER_BYTES], b[SHR_HEADER_BYTES];
    ShrEncodeHeader(&stored, a);
    ShrEncodeHeader(&summary, b);
    if (std::memcmp(a, b, sizeof a) != 0) FuzzFault("the summary is not the file's header");
  }
  const u16 load = ShrLoadSavedShot(0, 0);
  if (load == 0 && header != 0) FuzzFault("a shot is restored from a header the read refuses");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInput(FUZZ_MEMORY, "SAVED/SHOTS/SHOT0001.REC", data, size, Body);
}
