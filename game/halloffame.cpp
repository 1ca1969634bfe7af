// The saved-shot summary (see halloffame.h).
#include "game/halloffame.h"

#include <cstring>

namespace {
u8 hof_summary[SHR_HEADER_BYTES];
}  // namespace

void HofStoreShotSummary(const u8 header[SHR_HEADER_BYTES]) {
  std::memcpy(hof_summary, header, sizeof hof_summary);
}

void HofGetShotSummary(SHOT_RECORD_HEADER* out) { ShrDecodeHeader(hof_summary, out); }

void HofGetSavedShotPosition(i32 out[3]) {
  SHOT_RECORD_HEADER header;
  HofGetShotSummary(&header);
  std::memcpy(out, header.start, sizeof header.start);
}

void HofResetSummary() { std::memset(hof_summary, 0, sizeof hof_summary); }
