// Pending scoring services (see scoring_pending.h).
#include "game/scoring_pending.h"

#include "course/course.h"
#include "game/player.h"

namespace {
// Fixed answers for match play with real stroke keeping: hole results stay open, and the decided
// flag is whatever the setter last stored.
u16 plr_match_decided = 0;
}  // namespace

u16 PlrMatchHoleResult(u16 hole, u16 final_flag) {
  (void)hole;
  (void)final_flag;
  return 0;
}
void PlrRecordHoleResult() {
  PLAYER_SLOT* s = PlrCurrentSlot();
  const u16 hole = CrsGetCurrentHole();
  // Holes count from 1, the strokes array from 0.
  if (hole >= 1 && hole <= 18) s->strokes[hole - 1] = static_cast<i8>(s->shot);
}
u16 PlrMatchIsDecided() { return plr_match_decided; }
void PlrPendingSetMatchDecided(u16 decided) { plr_match_decided = decided; }
