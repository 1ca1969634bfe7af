// Pending swing services (see pending.h).
#include "swing/pending.h"

#include "swing/mouse.h"

namespace {
u16 flg_shown = 1;
}  // namespace

u16 FlgIsShown() { return flg_shown; }
void FlgPendingSetShown(u16 shown) { flg_shown = shown; }

u16 FlgWaveSpeed() { return 5; }
void FlgScaleFrame() {}
