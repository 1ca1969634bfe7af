// Pending round-play services (see pending.h). The commentary has nothing to load and does
// not start.
#include "game/pending.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/flag.h"
#include "course/photo.h"
#include "course/placement.h"
#include "course/shadow.h"
#include "course/sky.h"
#include "game/player.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "screens/pending.h"
#include "swing/clubs.h"
#include "video/presentation.h"

namespace {
const u16 GAM_ROOT_CHILD_SLOTS = 4;

const u16 GOP_OPTIONS = 13;
const u16 gop_defaults[GOP_OPTIONS] = {0, 3, 18, 46, 3, 0, 18, 18, 8, 8, 66, 0, 0};

u16 cmt_startup_result = 0;
CMT_PENDING_LOG cmt_log;
u16 gop_options[GOP_OPTIONS];
u16 gam_aim_marker_x = 0, gam_saved_shot_replay = 0;
u16 gam_started = 0, gam_shut_down = 0;
u16 gam_aim_dragging = 0;
u16 gam_right_click_mode = 0, gam_right_click_toggle = 0, gam_options_box_open = 0;
const u16 GAM_WID_GAMESCREEN = 200;

void CmtPendingClearLog() {
  cmt_log = CMT_PENDING_LOG{};
  for (i32& v : cmt_log.variables) v = CMT_NOT_SET;
}
}  // namespace

u16 GopGetOption(u16 option) { return option < GOP_OPTIONS ? gop_options[option] : 0; }
void GopPendingSetOption(u16 option, u16 value) {
  if (option < GOP_OPTIONS) gop_options[option] = value;
}

u8 PlrAutoSelectClub() {
  const u8 material = PlrLieMaterial(PlrGetBallLie());
  const u8 club =
      material == PLR_MAT_GREEN || material == PLR_MAT_APRON ? u8{CLB_PUTT} : PlrGetClub();
  PlrSetClub(club);
  return club;
}

u16 GamGetAimMarkerX() { return gam_aim_marker_x; }
void GamSetAimMarkerX(u16 x) { gam_aim_marker_x = x; }
u16 GamIsSavedShotReplay() { return gam_saved_shot_replay; }
u16 GamGetRightClickMode() { return gam_right_click_mode; }
void GamSetRightClickMode(u16 mode) { gam_right_click_mode = mode; }
u16 GamGetRightClickToggle() { return gam_right_click_toggle; }
void GamSetRightClickToggle(u16 toggle) { gam_right_click_toggle = toggle; }
u16 GamIsOptionsBoxOpen() { return gam_options_box_open; }
void GamPendingSetOptionsBoxOpen(u16 open) { gam_options_box_open = open; }
void PlrUpdateStanceAndAim(u16 club, u16* swing) {
  (void)club;
  *swing = PlrGetStanceSwing();
}
void GamLoadSwingPreview(u16 swing) { (void)swing; }
void GamRefreshPlayControls() {}
void GamPendingSetSavedShotReplay(u16 replay) { gam_saved_shot_replay = replay; }

u16 GamInit() {
  if (u16 status = WinStartup()) return status;
  WinCreateRootWindow(GAM_ROOT_CHILD_SLOTS);
  WinRegisterClass(CLS_LABEL, 2, GamLabelWindowProc);
  WinRegisterClass(CLS_SWATCH, 2, WinSwatchProc);
  WinRegisterClass(CLS_FEEDBACKBAR, 4, WinFeedbackBarProc);
  WinRegisterClass(CLS_SHADOW, SHD_CLASS_BYTES, ShdWindowProc);
  BspLoadBallSprite();
  QcbRegisterClasses();
  WinRegisterClass(CLS_FLAGTIMER, 4, GamFlagTimerWindowProc);
  if (u16 status = FlgInit()) return status;
  PhoInitCache();
  CldInit();
  gam_started = 1;
  return 0;
}

void GamShutdown() {
  if (gam_shut_down || !gam_started) return;
  FlgFree();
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
  CmtPendingClearLog();
  std::copy(gop_defaults, gop_defaults + GOP_OPTIONS, gop_options);
  gam_aim_marker_x = gam_saved_shot_replay = 0;
  gam_aim_dragging = 0;
  gam_right_click_mode = gam_right_click_toggle = gam_options_box_open = 0;
}
void GamGoToMainMenu() {}
void GamStartMusic(u16 which) { (void)which; }
void GamStopMusic(u16 fade_speed) { (void)fade_speed; }
void GamFadeOutMusic(u16 fade_speed) { (void)fade_speed; }

i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_PAINT) return WinTextProc(window, message, wparam, lparam);
  return WinDefWindowProc(window, message, wparam, lparam);
}

i16 GamFlagTimerWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_DESTROY) {
    WinKillTimers(window, MSG_COMMAND);
    return WinBitmapProc(window, message, wparam, lparam);
  }
  if (message != MSG_COMMAND || wparam != GAM_FLAG_TIMER_CODE)
    return WinBitmapProc(window, message, wparam, lparam);
  if (MnuGetCurrentScreen() != GAM_WID_GAMESCREEN) return 0;
  if (!gam_aim_dragging && FlgWaveValue()) {
    FlgScaleFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
    WinSendMessage(window, MSG_PAINT, 0, 0);
  }
  WinKillTimers(window, MSG_COMMAND);
  WinSetTimer(u32{FlgWaveSpeed()} * 25, window, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0);
  return 0;
}
void GamSetAimDragging(u16 dragging) { gam_aim_dragging = dragging; }
u16 GamIsAimDragging() { return gam_aim_dragging; }

u16 CmtStartup(u32 free_memory, const char* language) {
  (void)free_memory;
  (void)language;
  return cmt_startup_result;
}
void CmtShutdown() {}
void CmtPendingSetStartupResult(u16 result) { cmt_startup_result = result; }

void CmtSetVariable(i32 id, i32 value) {
  if (id >= 0 && id < static_cast<i32>(sizeof cmt_log.variables / sizeof(i32)))
    cmt_log.variables[id] = value;
}
void CmtAddToCounter(u16 n) {
  cmt_log.counter += n;
  ++cmt_log.counter_calls;
}
void CmtInitPlayerRecord(MEMHANDLE record) {
  void* p = nullptr;
  if (MemGetPointerFromID(record, &p) != 0) return;
  u8* slots = static_cast<u8*>(p);
  for (u32 i = 0; i < CMT_PLAYER_SLOTS; ++i) BytPutU32(slots + 4 * i, CMT_NOT_SET);
}
void CmtHoleStart() { ++cmt_log.hole_starts; }
void CmtOnStroke(MEMHANDLE record) {
  (void)record;
  ++cmt_log.strokes;
}
void CmtOnMulligan(MEMHANDLE record) {
  (void)record;
  ++cmt_log.mulligans;
}
const CMT_PENDING_LOG* CmtPendingLog() { return &cmt_log; }
