// Pending swing services (see pending.h).
#include "swing/pending.h"

#include "swing/mouse.h"

namespace {
u16 anm_alt_view_shown = 0;
u16 anm_alt_view_angle = 0;
}  // namespace

u16 AnmIsAltViewShown() { return anm_alt_view_shown; }
void AnmPendingSetAltViewShown(u16 shown) { anm_alt_view_shown = shown; }

// The view argument has no effect: one angle serves for each view, and it is 0 until the setter
// below is called.
u16 AnmAltViewAngle(u16 view) {
  (void)view;
  return anm_alt_view_angle;
}
void AnmPendingSetAltViewAngle(u16 angle) { anm_alt_view_angle = angle; }
