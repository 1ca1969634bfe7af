// Pending hall of fame, until it exists.
#pragma once

#include "core/types.h"

// Its classes: none yet.
void HofRegisterClasses();
// The replay panel of a saved shot: nothing to show yet, 0.
u16 HofShowReplayResult(i32 rest[3], u16 rest_lie);
// The return from a replay, and the back action (not taken: 0).
void HofReturnFromReplay();
u16 HofGoBack();
