// Pending swing services (see pending.h).
#include "swing/pending.h"

#include "swing/mouse.h"

namespace {
u16 anm_alt_view_shown = 0;
}  // namespace

u16 AnmIsAltViewShown() { return anm_alt_view_shown; }
void AnmPendingSetAltViewShown(u16 shown) { anm_alt_view_shown = shown; }
