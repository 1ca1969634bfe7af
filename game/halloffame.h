// The hall of fame's saved-shot summary: a copy of the last shot record header read, which
// the saved-shot replay and the course world read.
#pragma once

#include "core/types.h"
#include "game/shotrecords.h"

void HofStoreShotSummary(const u8 header[SHR_HEADER_BYTES]);
void HofGetShotSummary(SHOT_RECORD_HEADER* out);
// The summary's start position: the tee of a saved shot's replay.
void HofGetSavedShotPosition(i32 out[3]);
void HofResetSummary();  // tests: all zero, as at the process start
