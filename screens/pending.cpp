// Pending front-end services (see pending.h). There is no intro to close and lesson mode
// cannot start yet, so the game main falls back to the main menu.
#include "screens/pending.h"

#include "core/maths.h"
#include "game/shotfiles.h"

namespace {
u32 int_start_time = 0;
u16 int_playing = 0;
u16 int_window = 0;
}  // namespace

void IntSetIntroPending() {}
void IntMarkStartTime() { int_start_time = TimGetTicks(); }
u32 IntGetStartTime() { return int_start_time; }
void IntCloseIntro() {}
u16 IntIsIntroPlaying() { return int_playing; }
u16 IntGetIntroWindow() { return int_window; }
void IntPendingSetIntroPlaying(u16 playing, u16 window) {
  int_playing = playing;
  int_window = window;
}

void MnuPendingReset() {
  int_start_time = 0;
  int_playing = int_window = 0;
}

