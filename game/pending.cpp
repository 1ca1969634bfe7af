// Pending round-play services (see pending.h). The commentary has nothing to load and does
// not start.
#include "game/pending.h"

#include "core/bytes.h"
#include "core/memory.h"
#include "course/flag.h"
#include "game/game.h"
#include "game/player.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "screens/pending.h"
#include "swing/clubs.h"

namespace {
u16 cmt_startup_result = 0;
CMT_PENDING_LOG cmt_log;

// The base procedures of the classes still pending; the rest take WinDefWindowProc.
struct GAM_PENDING_CLASS {
  u16 id;
  WINPROC base;
};
const GAM_PENDING_CLASS gam_pending_classes[] = {
    {28, WinBitmapProc},      {31, WinBitmapProc},      {33, WinTextProc},
    {34, WinTextProc},        {35, WinTextProc},        {36, WinTextProc},
    {37, WinTextProc},        {38, WinTextProc},        {39, WinTextProc},
    {40, WinXButtonProc},     {44, WinXButtonProc},     {46, WinLabelToggleProc},
    {47, WinLabelToggleProc}, {48, WinLabelToggleProc}, {49, WinLabelToggleProc},
    {50, WinXButtonProc},     {51, WinXButtonProc},     {55, WinLabelToggleProc},
    {56, WinLabelToggleProc}, {58, WinBitmapProc},      {62, WinSliderBarProc},
    {64, WinNavButtonProc},   {69, WinRadioButtonProc}, {70, WinRadioButtonProc},
    {72, WinRadioButtonProc}, {83, WinBitmapProc},      {84, WinBitmapProc},
    {89, WinXButtonProc},     {142, WinSliderBarProc},  {143, WinSliderBarProc},
    {145, WinNavButtonProc},  {152, WinNavButtonProc},  {158, WinNavButtonProc},
    {165, WinSliderBarProc},  {166, WinSliderBarProc},  {169, WinButtonProc},
    {172, WinButtonProc},     {173, WinNavButtonProc},  {174, WinButtonProc},
    {180, WinButtonProc},     {184, WinSliderBarProc},  {185, WinSliderBarProc},
    {202, WinButtonProc},     {203, WinButtonProc},     {205, WinButtonProc},
    {219, WinBitmapProc},     {220, WinTextEntryProc},  {224, WinTextProc},
    {225, WinTextProc},       {228, WinBitmapProc},     {230, WinBitmapProc},
    {231, WinBitmapProc},     {86, WinRadioButtonProc},
};

void CmtPendingClearLog() {
  cmt_log = CMT_PENDING_LOG{};
  for (i32& v : cmt_log.variables) v = CMT_NOT_SET;
}
}  // namespace

WINPROC GamPendingClassProc(u16 class_id) {
  for (const GAM_PENDING_CLASS& c : gam_pending_classes)
    if (c.id == class_id) return c.base;
  return WinDefWindowProc;
}
void HofRegisterClasses() {}
u16 SvrCreateSaveFolders() { return 0; }
void SvrDeleteTempFiles() {}
void SvrFreeRoundIndex() {}

u8 PlrAutoSelectClub() {
  const u8 material = PlrLieMaterial(PlrGetBallLie());
  const u8 club =
      material == PLR_MAT_GREEN || material == PLR_MAT_APRON ? u8{CLB_PUTT} : PlrGetClub();
  PlrSetClub(club);
  return club;
}

void PlrUpdateStanceAndAim(u16 club, u16* swing) {
  (void)club;
  *swing = PlrGetStanceSwing();
}
void GamLoadSwingPreview(u16 swing) { (void)swing; }
void GamRefreshPlayControls() {}

void GamPendingReset() {
  cmt_startup_result = 0;
  CmtPendingClearLog();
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
  if (!GamIsAimDragging() && FlgWaveValue()) {
    FlgScaleFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
    WinSendMessage(window, MSG_PAINT, 0, 0);
  }
  WinKillTimers(window, MSG_COMMAND);
  WinSetTimer(u32{FlgWaveSpeed()} * 25, window, MSG_COMMAND, GAM_FLAG_TIMER_CODE, 0);
  return 0;
}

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

// ---- region: shot ----
namespace {
CMT_SPEECH_LOG cmt_speech;
}  // namespace
i32 CmtSpeakPending(u32 longest_ms) {
  if (cmt_speech.pending_calls < 64) cmt_speech.pending_ms[cmt_speech.pending_calls] = longest_ms;
  ++cmt_speech.pending_calls;
  return 2000;
}
u32 CmtSpeakSection(u16 section, u32 longest_ms) {
  if (cmt_speech.section_calls < 8) {
    cmt_speech.sections[cmt_speech.section_calls] = section;
    cmt_speech.section_ms[cmt_speech.section_calls] = longest_ms;
  }
  ++cmt_speech.section_calls;
  return 0;
}
const CMT_SPEECH_LOG* CmtSpeechLog() { return &cmt_speech; }
void CmtSpeechReset() { cmt_speech = CMT_SPEECH_LOG{}; }
// ---- end of region: shot ----

// ---- region: play window ----
// ---- end of region: play window ----

// ---- region: clubs ----
// ---- end of region: clubs ----

// ---- region: drop panel ----
i16 DrpCreateDropPanel() { return 0; }
// ---- end of region: drop panel ----

// ---- region: scorecard and leaderboard ----
// ---- end of region: scorecard and leaderboard ----

// ---- region: after shot ----
// ---- end of region: after shot ----

// ---- region: round flow ----
// ---- end of region: round flow ----
