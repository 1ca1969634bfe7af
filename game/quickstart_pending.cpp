// Pending quick start set-up (see quickstart_pending.h).
#include "game/quickstart_pending.h"

#include <algorithm>

namespace {
// Keeps a fixed list of up to 64 player numbers in static storage, replaced as a whole by the
// setter and read through the two getters.
const u16 QCK_PLAYERS_KEPT = 64;
u16 qck_count = 0;
u16 qck_numbers[QCK_PLAYERS_KEPT];
}  // namespace

u16 QckGetPlayerCount() { return qck_count; }
u16 QckGetPlayerFileNumber(u16 i) { return i < qck_count ? qck_numbers[i] : 0; }
void QckPendingSetPlayers(u16 count, const u16* file_numbers) {
  qck_count = std::min(count, QCK_PLAYERS_KEPT);
  std::copy(file_numbers, file_numbers + qck_count, qck_numbers);
}
