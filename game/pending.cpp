// Pending round-play services (see pending.h). There are no players yet, so no ball
// position; the commentary has nothing to load and does not start.
#include "game/pending.h"

#include "core/settings.h"
#include "course/photo.h"
#include "course/sky.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
const u16 GAM_ROOT_CHILD_SLOTS = 4;

u16 cmt_startup_result = 0;
u8 plr_club = 0;
u16 plr_attributes[32] = {};
u16 gam_started = 0, gam_shut_down = 0;
}  // namespace

u16 PlrClearAllSlots(u16 free_memory) {
  (void)free_memory;
  return 0;
}
u16 PlrResetAll() { return 0; }
i32* PlrGetBallPositionOrZero(i32 out[3]) {
  out[0] = out[1] = out[2] = 0;
  return out;
}
u8 PlrGetClub() { return plr_club; }
u16 PlrGetAttribute(u16 attribute, u16 edit_buffer) {
  (void)edit_buffer;
  return attribute < 32 ? plr_attributes[attribute] : 0;
}
u16 PlrIsScratchOrBetter() { return static_cast<i16>(PlrGetAttribute(8, 0)) <= 0 ? 1 : 0; }
void PlrPendingSetClub(u8 club) { plr_club = club; }
void PlrPendingSetAttribute(u16 attribute, u16 value) {
  if (attribute < 32) plr_attributes[attribute] = value;
}
u8 PlrPendingGetHandednessDefault() { return CfgGetPlayerHandednessDefault(); }

u16 GamInit() {
  if (u16 status = WinStartup()) return status;
  WinCreateRootWindow(GAM_ROOT_CHILD_SLOTS);
  WinRegisterClass(CLS_LABEL, 2, GamLabelWindowProc);
  WinRegisterClass(CLS_SWATCH, 2, WinSwatchProc);
  WinRegisterClass(CLS_FEEDBACKBAR, 4, WinFeedbackBarProc);
  PhoInitCache();
  CldInit();
  gam_started = 1;
  return 0;
}

void GamShutdown() {
  if (gam_shut_down || !gam_started) return;
  u16 root = WIN_ROOT;
  WinDestroyWindow(&root);
  CldFree();
  PhoFreeCache();
  gam_shut_down = 1;
  gam_started = 0;
}

void GamPendingReset() {
  gam_started = gam_shut_down = 0;
  cmt_startup_result = 0;
  plr_club = 0;
  for (u16& a : plr_attributes) a = 0;
}
void GamGoToMainMenu() {}
void GamStartMusic(u16 which) { (void)which; }
void GamStopMusic(u16 fade_speed) { (void)fade_speed; }
void GamFadeOutMusic(u16 fade_speed) { (void)fade_speed; }

i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) return WinTextProc(window, message, wparam, lparam);
  return WinDefWindowProc(window, message, wparam, lparam);
}

u16 CmtStartup(u32 free_memory, const char* language) {
  (void)free_memory;
  (void)language;
  return cmt_startup_result;
}
void CmtShutdown() {}
void CmtPendingSetStartupResult(u16 result) { cmt_startup_result = result; }
