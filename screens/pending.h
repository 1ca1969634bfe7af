// Pending services of the front end, the intro and the swing test, until those modules exist.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

void IntSetIntroPending();
// The time base of the intro's timed steps: the tick clock now.
void IntMarkStartTime();
u32 IntGetStartTime();
void IntCloseIntro();
// The intro's clip: 1 while it plays (never, until the intro exists), and the intro's top
// window (none yet); tests set them.
u16 IntIsIntroPlaying();
u16 IntGetIntroWindow();
void IntPendingSetIntroPlaying(u16 playing, u16 window);
// Tests: no intro time or clip.
void MnuPendingReset();

// ---- region: boxes and menus ----
i16 PnlBuildSwingTestView();  // nothing to build yet: 0
// ---- end of region: boxes and menus ----

