// Pending class procedures (see classes_pending.h).
#include "game/classes_pending.h"

#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
// The base procedures of the classes still pending; the rest take WinDefWindowProc.
struct GAM_PENDING_CLASS {
  u16 id;
  WINPROC base;
};
const GAM_PENDING_CLASS gam_pending_classes[] = {
    {58, WinBitmapProc},      {69, WinRadioButtonProc}, {70, WinRadioButtonProc},
    {72, WinRadioButtonProc},
    {165, WinSliderBarProc},  {166, WinSliderBarProc},
    {184, WinSliderBarProc},
    {185, WinSliderBarProc},
    {219, WinBitmapProc},     {220, WinTextEntryProc},
};
}  // namespace

WINPROC GamPendingClassProc(u16 class_id) {
  for (const GAM_PENDING_CLASS& c : gam_pending_classes)
    if (c.id == class_id) return c.base;
  return WinDefWindowProc;
}
