#include "game/halloffame_pending.h"

void HofRegisterClasses() {}
u16 HofShowReplayResult(i32 rest[3], u16 rest_lie) {
  (void)rest;
  (void)rest_lie;
  return 0;
}
void HofReturnFromReplay() {}
u16 HofGoBack() { return 0; }
