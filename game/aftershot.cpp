// The after-shot bar, its buttons, the options button and the moves without a swing.
#include "game/aftershot.h"

#include "game/game.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/window.h"

namespace {
u16 gam_picked_up = 0;
GAM_AFTERSHOT_SERVICES gam_services;

u16 GamNoNextShot(u16) { return 0; }
u16 GamNoContinue() { return 0; }
void GamNothing() {}
u16 GamNoGoBack() { return 1; }
u16 GamNoEntry(u16, u16, u16, u16* kind) {
  *kind = SHT_NORMAL;
  return 0;
}
u16 GamNoSteps() { return 0; }
u16 GamNoAppend(u16, u16, u16) { return 0; }
u16 GamNoDrop(u16, u16) { return 0; }
u16 GamNoResult(u16, u16) { return 0; }

const GAM_AFTERSHOT_SERVICES gam_real_services = {
    GamNoNextShot, GamNoContinue, GamNothing,  GamNothing, GamNothing,  GamNoGoBack,
    GamNoEntry,    GamNoSteps,    GamNoAppend, GamNoDrop,  GamNoResult,
};
}  // namespace

u16 GamShowShotResult(const i32 rest[3], u16 rest_lie) {
  (void)rest;
  (void)rest_lie;
  return 0;
}
u16 GamReplayRecordedShot(const i32 rest[3], u16 rest_lie, u16 shot_type) {
  (void)shot_type;
  return GamShowShotResult(rest, rest_lie);
}
void GamReplayAfterDrop() { GamSetAfterShotMode(2); }

i16 GamContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinXButtonProc(window, message, wparam, lparam);
}
i16 GamScorecardButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinXButtonProc(window, message, wparam, lparam);
}
i16 GamMulliganButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamPickUpButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamNextShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamSaveShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamPenaltyButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamDropButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinLabelToggleProc(window, message, wparam, lparam);
}
i16 GamOptionsBoxProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return WinDefWindowProc(window, message, wparam, lparam);
}
u32 GamOptionsBoxMask() { return GAM_OPT_PLAY; }
void GamPanelCommand(u16 window, u16 message) {
  (void)window;
  (void)message;
}

u16 GamPlayShotWithoutSwing(i32 position[3], u16 mode, u16 keep) {
  (void)position;
  (void)mode;
  (void)keep;
  return 0;
}

u16 GamIsPickedUp() { return gam_picked_up; }

void GamSetAfterShotServices(const GAM_AFTERSHOT_SERVICES* services) {
  gam_services = services ? *services : gam_real_services;
}

void GamAfterShotResetModule() {
  gam_picked_up = 0;
  GamSetAfterShotServices(nullptr);
}
