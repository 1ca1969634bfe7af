// Pending class procedures (see classes_pending.h).
#include "game/classes_pending.h"

#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
// The base procedures of the classes still pending; the rest take WinDefWindowProc.
struct GAM_PENDING_CLASS {
  u16 id;
  WINPROC base;
};
const GAM_PENDING_CLASS gam_pending_classes[] = {
    {58, WinBitmapProc},
};
}  // namespace

WINPROC GamPendingClassProc(u16 class_id) {
  for (const GAM_PENDING_CLASS& c : gam_pending_classes)
    if (c.id == class_id) return c.base;
  return WinDefWindowProc;
}
