// Pending drop (see drop_pending.h).
#include "game/drop_pending.h"

#include "game/player.h"

namespace {
u16 drp_mode = 0;
}

i16 DrpCreateDropPanel() { return 0; }
void DrpHidePanel() {}
void DrpSetMode(u16 mode) { drp_mode = mode; }
u16 DrpGetMode() { return drp_mode; }
// Both arguments are ignored, so a test_only question and a real start get the same answer: 0,
// with nothing moved or shown.
u16 DrpStartDrop(u16 from_ball, u16 test_only) {
  (void)from_ball;
  (void)test_only;
  return 0;
}
u16 DrpHasPreviousPosition() { return PlrGetPreviousPosition(nullptr); }
void DrpReplayFromPrevious() {}
