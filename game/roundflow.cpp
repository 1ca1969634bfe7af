// The flow of holes and rounds (see roundflow.h).
#include "game/roundflow.h"

#include <cstring>

#include "core/error.h"
#include "core/input.h"
#include "core/options.h"
#include "course/course.h"
#include "course/shadow.h"
#include "game/game.h"
#include "game/options.h"
#include "game/pending.h"
#include "game/player.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "platform/crandom.h"
#include "screens/pending.h"
#include "swing/distances.h"
#include "swing/wind.h"
#include "video/clip.h"

namespace {
struct GAM_ROUND_FLOW {
  u16 random_hole_flag = 1;
  i16 random_start = 0;
  u16 replay_setup_held = 0;
  MATCH_SETUP replay_setup{};  // the match set-up from before a saved-shot replay
};
GAM_ROUND_FLOW flow;

// Window by id: its handle, 0 when there is none.
u16 GamWindow(u16 wid) { return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : 0; }

void GamDestroyWindowByID(u16 wid) {
  u16 window = GamWindow(wid);
  if (window) WinDestroyWindow(&window);
}

// Disables and hides the current screen with its children, when there is one.
void GamLeaveCurrentScreen() {
  const u16 screen = GamWindow(MnuGetCurrentScreen());
  if (!screen) return;
  WinSendMessage(screen, MSG_DISABLE, 1, 0);
  WinSendMessage(screen, MSG_HIDE, 1, 0);
}

void GamBusyPointer() {
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
}
}  // namespace

u16 GamSetCurrentHole(u16 hole) {
  CrsSetCurrentHole(static_cast<u8>(hole));
  return 0;
}

u16 GamGetRandomHoleFlag() { return flow.random_hole_flag; }
void GamSetRandomHoleFlag(u16 flag) { flow.random_hole_flag = flag; }
i16 GamGetRandomStartIndex() { return flow.random_start; }

u16 GamFirstHoleInPlay(u16 hole) {
  i16 start = static_cast<i16>(hole) - 1;  // the index the search starts after
  if (GopGetOption(GOP_RANDOMISE_HOLES)) {
    if (flow.random_hole_flag) {
      flow.random_start = static_cast<i16>(PltRand() % GOP_HOLES);
      flow.random_hole_flag = 0;
    }
    start = flow.random_start;
  }
  for (u16 n = 1; n <= GOP_HOLES; ++n) {
    const u16 index = static_cast<u16>((start + n + GOP_HOLES) % GOP_HOLES);
    if (GopGetPlayableHole(index)) return index + 1;
  }
  return 0;
}

u16 GamContinuePlay() { return GamGoToNextHole(); }
u16 GamContinueAfterHoleOut() { return GamContinuePlay(); }

u16 GamGoToNextHole() {
  if (OptGetOption(OPT_VIDEO)) VidClose();
  PlrOrderByLastHole();
  GamDestroyWindowByID(GAM_WID_CLUB_BOX);
  CrsFreeHoleData();
  ShdFree();
  const u16 next = GamFirstHoleInPlay(CrsGetCurrentHole());
  if (next == 0) return 0;
  if (GopGetOption(GOP_MATCH_TYPE) == 1 && PlrMatchIsDecided()) return 0;
  GamSetCurrentHole(next);
  return 1;
}

void GamHoleOut(const i32 rest[3], u16 rest_lie) {
  PlrSetBallPosition(rest);
  PlrSetBallLie(rest_lie);
  PlrRecordHoleResult();
}

void GamFinishHole() {
  u16 slot = 0;
  if (PlrNextToPlay(&slot) == PLR_NO_SLOT) {
    CmtHoleEndEvent(GAM_HOLE_END_EVENT);
    GopSetPlayableHole(CrsGetCurrentHole() - 1, 0);
    GopCountDownHolesLeft();
  }
}

void GamPenaliseOutOfPlay() {
  PlrAddStroke();
  PlrAddStroke();
  GamContinuePlay();
}

u16 GamPrepareLoadedRound() {
  PlrAssignPlayOrder();
  GamStopMusic(3);
  GamSetCurrentHole(CrsGetCurrentHole());
  WndSetActive(0);
  ClbLoadDistances();
  WndSetActive(1);
  return 0;
}

u16 GamPrepareRound() {
  PlrAssignPlayOrder();
  GamStopMusic(3);
  GamSetCurrentHole(CrsGetCurrentHole());
  CmtRoundStart();
  WndSetActive(0);
  ClbLoadDistances();
  WndSetActive(1);
  return 0;
}

void GamStartLessonHole() {
  PlrAssignPlayOrder();
  GamStopMusic(3);
  GamSetCurrentHole(CrsGetCurrentHole());
  CmtRoundStart();
}

void GamEndRound() {
  PlrRecordAllRoundStats();
  HcpStartRoundUpdates();
}

void GamQuitRound() {
  GopRestorePlayableHoles();
  CrsResetCourse();
  SvrDeleteTempFiles();
  GamStopAmbient();
  GamGoToMainMenu();
  GamStartMusic(0);
  GamDestroyWindowByID(GAM_WID_GAMESCREEN);
  PlrResetAll();
}

void GamGoToMainMenu() {
  GamBusyPointer();
  GamStopAmbient();
  InpClearKeyboard();
  WinKillTimers(WIN_ANY, WIN_ANY);
  GamLeaveCurrentScreen();
  if (OptGetOption(OPT_VIDEO)) VidClose();
  GamStartMusic(0);
  ScrSetCursor(CUR_ARROW);
  WinRedrawAll();
  MnuSetCurrentScreen(GAM_WID_MAINMENU);
}

u16 GamGoBack() {
  if (MnuGetCurrentScreen() == GAM_WID_MAINMENU) {
    WinSendMessageByID(GAM_WID_MAINMENU_QUIT, MSG_CLICK, 0, 0);
    return 0;
  }
  return 1;
}

void GamReturnToPlayerMenu() {}
void GamEnterSwingTest() {}

u16 GamReplaySavedShot(u16 shot, const SHOT_RECORD_HEADER* header) {
  (void)header;
  GopCopySetup(&flow.replay_setup);
  flow.replay_setup_held = 1;
  const u16 status = ShrLoadSavedShot(0, shot);
  if (status != 0) GamEndSavedShotReplay();
  return status;
}

void GamEndSavedShotReplay() {
  if (!flow.replay_setup_held) return;
  GopRestoreSetup(&flow.replay_setup);
  flow.replay_setup_held = 0;
}

void GamRecreateRecordedRound() {
  for (u16 i = 0; i < GAM_MATCH_PLAYERS; ++i)
    if (GamGetMatchPlayerKind(i) == GAM_PLAYER_RECORDED) return;
  ErrFatal(EC_TEXT, "Recreating a non-existent recorded round\n");
}

void GamRoundFlowResetModule() { flow = GAM_ROUND_FLOW{}; }
