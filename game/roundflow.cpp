// The flow of holes and rounds (see roundflow.h).
#include "game/roundflow.h"

#include <cstring>
#include <initializer_list>

#include "core/error.h"
#include "core/input.h"
#include "core/options.h"
#include "core/seam.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "course/scene/shadow.h"
#include "game/commentary/facts.h"
#include "game/flow_seam.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "game/scorecard.h"
#include "game/scoring.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "game/show.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/crandom.h"
#include "screens/lessons/lessonmode.h"
#include "screens/framework.h"
#include "screens/mainmenu.h"
#include "screens/swingtest.h"
#include "swing/distances.h"
#include "swing/wind.h"
#include "video/clip.h"

namespace {
// Carries a round from one hole to the next: a holed ball is recorded for its player, after which
// the next shot, the next hole or the scorecard follows. GamFinishHole retires a completed hole by
// clearing its playable flag, and GamFirstHoleInPlay picks among the flags still set. The state
// kept here is this record and the table of two replaceable services, next shot and hole start. A
// saved-shot replay borrows the match set-up: it is copied here before the options change and
// given back when the replay ends. The remaining functions move between screens, hiding the old
// one before the new one becomes current.
struct GAM_ROUND_FLOW {
  u16 random_hole_flag = 1;
  i16 random_start = 0;
  u16 replay_setup_held = 0;
  MATCH_SETUP replay_setup{};  // the match set-up from before a saved-shot replay
};
GAM_ROUND_FLOW flow;

// The next shot and the hole start are called through this table, so that GamSetFlowServices can
// replace them; GamRoundFlowResetModule puts these two back.
const GAM_FLOW_SERVICES gam_real_flow_services = {GamNextShot, GamStartHole};
GAM_FLOW_SERVICES flow_services = gam_real_flow_services;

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

// Each caller clears both remembered pointer windows before it destroys a menu or options window
// that one of them could refer to.
void GamResetPointerWindows() {
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
}

bool GamIsMatchPlay() { return GopGetOption(GOP_MATCH_TYPE) == GAM_MATCH_PLAY; }

// The round start's steps: play orders, the music faded, the current hole made current again,
// the commentary's round start when asked, and the club distances loaded without wind (all but
// a lesson hole's).
u16 GamPrepareRoundSteps(bool commentary, bool distances) {
  PlrAssignPlayOrder();
  GamStopMusic(3);
  GamSetCurrentHole(CrsGetCurrentHole());
  if (commentary) CmtRoundStart();
  if (distances) {
    // The wind is off only while the distances load, and is switched on again whatever its state
    // was before.
    WndSetActive(0);
    ClbLoadDistances();
    WndSetActive(1);
  }
  return 0;
}
}  // namespace

u16 GamSetCurrentHole(u16 hole) {
  CrsSetCurrentHole(static_cast<u8>(hole));
  GamShowHoleNumber(hole);
  return 0;
}

u16 GamGetRandomHoleFlag() { return flow.random_hole_flag; }
void GamSetRandomHoleFlag(u16 flag) { flow.random_hole_flag = flag; }
i16 GamGetRandomStartIndex() { return flow.random_start; }

u16 GamFirstHoleInPlay(u16 hole) {
  // Holes count from 1 and indices from 0, so this is the given hole's own index. Hole 0 gives -1,
  // and the first index tried is then (-1 + 1 + 18) % 18 = 0, which is hole 1.
  i16 start = static_cast<i16>(hole) - 1;  // the index the search starts after
  if (GopGetOption(GOP_RANDOMISE_HOLES)) {
    // The drawn index stays until the flag is set again, so repeated calls in between start their
    // search from the same place.
    if (flow.random_hole_flag) {
      flow.random_start = static_cast<i16>(PltRand() % GOP_HOLES);
      flow.random_hole_flag = 0;
    }
    start = flow.random_start;
  }
  // The start index itself is tried last, so a single remaining hole is still found. From hole 18
  // the start is 17 and the first try is (17 + 1 + 18) % 18 = 0, hole 1.
  for (u16 n = 1; n <= GOP_HOLES; ++n) {
    const u16 index = static_cast<u16>((start + n + GOP_HOLES) % GOP_HOLES);
    if (GopGetPlayableHole(index)) return index + 1;
  }
  return 0;
}

u16 GamContinuePlay() { return flow_services.next_shot(1) ? 1 : GamGoToNextHole(); }
u16 GamContinueAfterHoleOut() { return GamContinuePlay(); }

u16 GamGoToNextHole() {
  if (OptGetOption(OPT_VIDEO)) VidClose();
  // The play order is renewed while the finished hole is still current; SvgResumeRound makes the
  // saved hole current for the same call.
  PlrOrderByLastHole();
  GamDestroyWindowByID(WID_CLUBBOX);
  // The old hole's data and shadows go before the search, so they are gone even when 0 is returned
  // and no new hole starts.
  CrsFreeHoleData();
  ShdFree();
  const u16 next = GamFirstHoleInPlay(CrsGetCurrentHole());
  if (next == 0) return 0;
  // A decided match ends the round even when playable holes remain.
  if (GamIsMatchPlay() && PlrMatchIsDecided()) return 0;
  GamSetCurrentHole(next);
  if (u16 status = flow_services.start_hole()) ErrFatal(status);
  return 1;
}

// In match play the scorecard comes as soon as this hole-out decides the hole, otherwise play goes
// on. In stroke play it comes when nobody is left to play the hole, and on the last hole after
// every player's hole-out.
void GamHoleOut(const i32 rest[3], u16 rest_lie) {
  if (GamIsMatchPlay()) {
    // Marked finished first, as in stroke play, so that the statistics count the hole.
    PlrSetHoleFinished(1);
    PlrRecordShotStats(rest, rest_lie);
    PlrSetBallPosition(rest);
    PlrSetBallLie(rest_lie);
    const bool decided = PlrMatchHoleResult(CrsGetCurrentHole(), 1) != 0;
    if (decided) PlrMatchHoleOut(1);
    PlrRecordHoleResult();
    if (decided)
      GamFinishHole();
    else
      GamContinuePlay();
    return;
  }
  PlrSetHoleFinished(1);
  PlrRecordShotStats(rest, rest_lie);
  PlrSetBallPosition(rest);
  PlrSetBallLie(rest_lie);
  PlrRecordHoleResult();
  u16 slot = 0;
  // With one hole left the scorecard appears although others may still have to play. GamFinishHole
  // asks PlrNextToPlay again, so the hole is not retired until the last of them is done.
  if (PlrNextToPlay(&slot) == PLR_NO_SLOT || GopGetOption(GOP_HOLES_LEFT) == 1)
    GamFinishHole();
  else
    GamContinueAfterHoleOut();
}

void GamFinishHole() {
  u16 slot = 0;
  // Only a hole that nobody has left to play is retired. Its flag is at the hole number less 1, so
  // hole 18 clears index 17; without this the wrapping search in GamFirstHoleInPlay could come
  // back to it.
  if (PlrNextToPlay(&slot) == PLR_NO_SLOT) {
    CmtHoleEndEvent(GAM_HOLE_END_EVENT);
    GopSetPlayableHole(CrsGetCurrentHole() - 1, 0);
    GopCountDownHolesLeft();
  }
  WinKillTimers(WIN_ANY, MSG_GS_COMMENTARY);
  if (u16 status = SccBuildScorecard()) ErrFatal(status);
  // Holes 10 to 18 turn the card just built to its other nine.
  if (CrsGetCurrentHole() >= 10)
    if (u16 status = SccToggleNine()) ErrFatal(status);
  const u16 screen = MnuGetCurrentScreen();
  // This must come before the scorecard becomes the current screen, because it hides whatever
  // screen is current at the time.
  GamLeaveCurrentScreen();
  MnuSetReturnScreen(screen);
  MnuSetCurrentScreen(WID_SCORECARD);
  ScrSetCursor(CUR_ARROW);
  GamStopAmbient();
  if (GamIsMatchPlay() && PlrMatchIsDecided())
    SccShowMatchResult();
  else
    SccAskSaveRound();
  // When the result or the save question has opened a message box, the pointer is left to that
  // box.
  if (!WinIsMessageBoxOpen()) {
    WinCentrePointer(WID_SCORECARDCONTINUE);
    WinRedrawAll();
  }
}

void GamPenaliseOutOfPlay() {
  PlrAddStroke();
  PlrAddStroke();
  GamContinuePlay();
}

u16 GamPrepareLoadedRound() { return GamPrepareRoundSteps(false, true); }
u16 GamPrepareRound() { return GamPrepareRoundSteps(true, true); }

void GamStartLessonHole() {
  GamPrepareRoundSteps(true, false);
  if (u16 status = flow_services.start_hole()) ErrFatal(status);
}

void GamEndRound() {
  PlrRecordAllRoundStats();
  GamShowLeaderboard();
}

void GamQuitRound() {
  // GamFinishHole cleared the flags of the completed holes one by one; the round is left with them
  // restored.
  GopRestorePlayableHoles();
  CrsResetCourse();
  SvrDeleteTempFiles();
  GamStopAmbient();
  GamGoToMainMenu();
  GamStartMusic(0);
  GamDestroyWindowByID(WID_GAMESCREEN);
  PlrResetAll();
}

void GamGoToMainMenu() {
  GamBusyPointer();
  GamStopAmbient();
  InpClearKeyboard();
  // A round started from the menu only hid it: the menu is built afresh.
  GamDestroyWindowByID(WID_MAINMENU);
  if (u16 status = MnuBuildMainMenu()) ErrFatal(status);
  WinKillTimers(WIN_ANY, WIN_ANY);
  // The screen id changes only at the end of this function, so this hides the screen being left.
  // If that was the main menu itself, the freshly built one is hidden here and the two messages
  // below show it again.
  GamLeaveCurrentScreen();
  if (const u16 menu = GamWindow(WID_MAINMENU)) {
    WinSendMessage(menu, MSG_ENABLE, 1, 0);
    WinSendMessage(menu, MSG_SHOW, 1, 0);
  }
  if (OptGetOption(OPT_VIDEO)) VidClose();
  if (GamWindow(GAM_WID_MAINMENU_DEFAULT)) WinCentrePointer(GAM_WID_MAINMENU_DEFAULT);
  GamStartMusic(0);
  ScrSetCursor(CUR_ARROW);
  WinRedrawAll();
  MnuSetCurrentScreen(WID_MAINMENU);
}

// Lessons, practice, the hall of fame and the swing test are asked first, before the screen id
// decides. The swing test runs under the game screen's id, so without its own test Escape there
// would clear the player slots as if a round were being left.
u16 GamGoBack() {
  if (LesIsLessonActive()) {
    WinSendMessageByID(GAM_WID_LESSON_QUIT, MSG_CLICK, 0, 0);
    ScrShowCursor();
    return 1;
  }
  if (LesIsPracticeActive()) {
    LesExitLesson();
    GamStopAmbient();
    return 1;
  }
  if (LesBackFromLessonsMenu() || HofGoBack()) return 1;
  // The swing test has no round to leave: back to the player creation screen.
  if (PnlIsSwingTestUp()) {
    WinSendMessageByID(PNL_WID_SWING_TEST_BACK, MSG_CLICK, 0, 0);
    return 1;
  }
  const u16 screen = MnuGetCurrentScreen();
  // The cases that break share the way to the main menu below. The others are finished here, and
  // on a screen not listed nothing happens, yet the result is 1.
  switch (screen) {
    case WID_MAINMENU: WinSendMessageByID(WID_MAINMENUQUIT, MSG_CLICK, 0, 0); return 0;
    case WID_GAMESCREEN:
    case GAM_WID_PLAYER_MENU:
    case GAM_WID_SYSTEM_OPTIONS: break;
    case GAM_WID_PLAYER_DETAILS: GamReturnToPlayerMenu(); return 1;
    case GAM_WID_MATCH_OPTIONS: GamShowPlayerMenuScreen(); return 1;
    default: return 1;
  }
  if (const u16 game = GamWindow(WID_GAMESCREEN)) {
    WinKillTimers(game, MSG_GS_GOLFERSWING);
    WinKillTimers(game, MSG_GS_COMMENTARY);
  }
  // System options opened during play return to the play screen; opened from the main menu, they
  // take the path to the menu further down.
  if (screen == GAM_WID_SYSTEM_OPTIONS && MnuGetReturnScreen() != WID_MAINMENU) {
    GamResetPointerWindows();
    GamSetupPlayScreen();
    GamDestroyWindowByID(GAM_WID_SYSTEM_OPTIONS);
    return 1;
  }
  if (screen == GAM_WID_PLAYER_MENU) {
    // The player menu is destroyed before GamGoToMainMenu, which then finds no window to hide for
    // the current screen.
    GamResetPointerWindows();
    GamDestroyWindowByID(GAM_WID_PLAYER_MENU);
    GamDestroyWindowByID(GAM_WID_PLAYER_DETAILS);
  } else if (screen == WID_GAMESCREEN) {
    GamDestroyWindowByID(WID_AFTERSHOTBAR);
    for (u16 wid : {u16{GAM_WID_PLAYWINDOW}, u16{WID_OPTIONSBOX}})
      if (const u16 w = GamWindow(wid)) WinSendMessage(w, MSG_HIDE, 0, 0);
    // Only leaving the game screen clears the players.
    PlrClearAllSlots(1);
  }
  GamGoToMainMenu();
  // The options window is destroyed after the menu is up, since GamGoToMainMenu still hides it as
  // the current screen.
  if (screen == GAM_WID_SYSTEM_OPTIONS) {
    GamResetPointerWindows();
    GamDestroyWindowByID(GAM_WID_SYSTEM_OPTIONS);
  }
  return 1;
}

void GamReturnToPlayerMenu() {
  u16 enabled[GAM_PLAYER_ROWS] = {};
  // The rows' states are read first, because enabling the menu further down reaches its children
  // too; each row is then put back to the state noted here.
  for (u16 n = 0; n < GAM_PLAYER_ROWS; ++n)
    enabled[n] = WinTestStyleByID(GAM_WID_PLAYER_FIRST_ROW + n, WSTYLE_ENABLED);
  GamLeaveCurrentScreen();
  const u16 menu = GamWindow(GAM_WID_PLAYER_MENU);
  if (menu) {
    WinSendMessage(menu, MSG_ENABLE, 1, 0);
    WinSendMessage(menu, MSG_SHOW, 1, 0);
  }
  MnuSetCurrentScreen(GAM_WID_PLAYER_MENU);
  for (u16 n = 0; n < GAM_PLAYER_ROWS; ++n)
    if (const u16 row = GamWindow(GAM_WID_PLAYER_FIRST_ROW + n))
      WinSendMessage(row, enabled[n] ? MSG_ENABLE : MSG_DISABLE, 1, 0);
  PlrFillPlayerFileList();
  WinRedrawAll();
}

void GamEnterSwingTest() {
  GamBusyPointer();
  GamStopMusic(3);
  if (u16 status = PnlBuildSwingTestView()) ErrFatal(status);
  GamLeaveCurrentScreen();
  // The return screen is read before the next line replaces the current one.
  MnuSetReturnScreen(MnuGetCurrentScreen());
  MnuSetCurrentScreen(WID_GAMESCREEN);
  WinCentrePointer(GAM_WID_SWING_TEST_DEFAULT);
  GamStartAmbient();
  ScrSetCursor(CUR_ARROW);
  WinRedrawAll();
}

u16 GamReplaySavedShot(u16 shot, const SHOT_RECORD_HEADER* header) {
  // The copy must precede the GopSetOption calls below, or the replay's own options would be what
  // comes back afterwards.
  GopCopySetup(&flow.replay_setup);
  flow.replay_setup_held = 1;
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  slot.in_use = 1;
  std::memcpy(slot.profile.name, header->player_name, sizeof slot.profile.name);
  // The name is cut to fit, so it ends with a zero byte even if the header's does not.
  slot.profile.name[sizeof slot.profile.name - 1] = 0;
  u16 index = PLR_FIRST_FREE;
  if (u16 status = PlrAddSlot(&slot, &index)) ErrFatal(status);
  // The attribute, club, lie, course and hole setters below act on the selected player, so the
  // replay player is selected before them.
  PlrSelect(index, 0);
  GamSetSavedShotReplay(1);

  PlrSetAttribute(1, header->flags & SHR_FLAG_MALE ? 1 : 0);
  PlrSetAttribute(2, header->flags & SHR_FLAG_LEFT_HANDED ? 1 : 0);
  PlrSetAttribute(10, header->shirt_colour);
  PlrSetAttribute(9, header->golfer_model);
  PlrSetAttribute(5, header->skill_level);
  PlrSetClub(header->club);
  PlrSetBallLie(header->lie);
  GamSetAimMarkerX(header->aim_x);
  PlrSetCourseNumber(header->course);
  PlrSetHoleNumber(header->hole);

  GopSetOption(GOP_MATCH_TYPE, GOP_MATCH_TYPE_REPLAY);
  GopSetOption(GOP_WIND_SPEED, header->wind_speed);
  GopSetOption(GOP_WIND_VARIABILITY, header->wind_variability);
  GopSetOption(GOP_WEATHER_DRYNESS, header->dryness);
  WndApplyOptions();
  CrsSetCurrentCourse(header->course);
  // The hole must be current before GamPrepareRound, which reads it back and makes it current
  // again.
  CrsSetCurrentHole(header->hole);

  if (u16 status = GamPrepareRound()) ErrFatal(status);
  if (u16 status = flow_services.start_hole()) ErrFatal(status);
  if (u16 status = ShrLoadSavedShot(0, shot)) {
    // A record the loader refuses is never replayed: the replay player goes and the set-up
    // comes back.
    PlrSelect(index, 0);
    // This frees the selected slot, hence the selection just before it; starting the hole may have
    // changed who is selected.
    PlrFreeCurrentSlot();
    GamSetSavedShotReplay(0);
    GamEndSavedShotReplay();
    return status;
  }
  GamSetAnnounceFlag(0);
  // Timers left by the hole start are removed before the replay's click is set; in the other order
  // the click would be removed with them.
  WinKillTimers(WIN_ANY, WIN_ANY);
  PlrSetShotNumber(header->shot);
  WinSetTimer(GAM_REPLAY_CLICK_DELAY, GamWindow(GAM_WID_PLAYWINDOW), MSG_CLICK, 0, 0);
  return 0;
}

void GamEndSavedShotReplay() {
  if (!flow.replay_setup_held) return;
  GopRestoreSetup(&flow.replay_setup);
  flow.replay_setup_held = 0;
}

void GamRecreateRecordedRound() {
  u16 entry = GAM_MATCH_PLAYERS;
  for (u16 i = 0; i < GAM_MATCH_PLAYERS && entry == GAM_MATCH_PLAYERS; ++i)
    if (GamGetMatchPlayerKind(i) == GAM_PLAYER_RECORDED) entry = i;
  if (entry == GAM_MATCH_PLAYERS) {
    ErrFatal(EC_TEXT, "Recreating a non-existent recorded round\n");
    return;
  }
  const i16 round = GamGetMatchPlayerRound(entry);
  // The round number comes from the match entry and the slot from the player table, and either
  // lookup can fail by itself.
  const u16 slot = PlrFirstRecordedSlot();
  if (slot == PLR_NO_SLOT) {
    ErrFatal(EC_TEXT, "Recreating a non-existent recorded round game member\n");
    return;
  }
  SvrRestoreRecordedRound(static_cast<u16>(round), slot);
}

void GamSetFlowServices(const GAM_FLOW_SERVICES* services) {
  flow_services = SemWithReal(services, gam_real_flow_services);
}

void GamRoundFlowResetModule() {
  // A held replay set-up is dropped here, not restored to the options.
  flow = GAM_ROUND_FLOW{};
  flow_services = gam_real_flow_services;
}
