/*
 * Answers the saved-round calls with no effect; loading returns 0.
 */
#include "game/savedrounds_pending.h"

void SvrFreeRoundIndex() {}
u16 SvrLoadRecordedRound(u16 round, u16 slot) {
  (void)round;
  (void)slot;
  return 0;
}
void SvrSetRescanNeeded() {}
