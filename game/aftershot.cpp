// The after-shot bar, its buttons, the options button and the moves without a swing.
#include "game/aftershot.h"

#include <cstdio>

#include "core/error.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/seam.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/ballview.h"
#include "course/scene/flag.h"
#include "course/scene/loader.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/solids.h"
#include "course/viewtable.h"
#include "game/aftershot_seam.h"
#include "game/commentary/facts.h"
#include "game/distance.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/scorecard.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shotfiles.h"
#include "game/shotrecords.h"
#include "game/shotview.h"
#include "game/show.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/gamescreen.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/ingameboxes.h"
#include "screens/questionboxes.h"
#include "swing/mouse.h"
#include "swing/obstruction.h"
#include "swing/shot.h"

namespace {
enum : u16 {
  GAM_WID_OPTIONS_TEXT = 248,
  GAM_WID_OPTIONS_LABEL = 249,
  GAM_POINTER_ARROW = 0,
  GAM_POINTER_BUSY = 8,
  GAM_TEXT_DIM = 25,  // the mulligan's label with fewer than two left
  GAM_TEXT_NORMAL = 32,
  GAM_RECORDED_CLICK_MS = 100,
  GAM_SAVE_SHOT_WAIT_MS = 200,
  GAM_BEEP_REFUSED = 3,
};
// The distance styles: feet and inches near the green, yards elsewhere.
enum : u16 { GAM_STYLE_GREEN = 4, GAM_STYLE_FAIRWAY = 8 };

// Kept apart from the lie because a picked-up ball is given a holed lie and then looks like any
// hole-out. The flag alone lets the continue button write SHT_PICKUP rather than SHT_NORMAL.
u16 gam_picked_up = 0;

// Filled by position, so the order must follow GAM_AFTERSHOT_SERVICES. Several entries share a
// signature, such as continue_play and go_back or start_drop and match_hole_result, and swapping
// two of those would still compile.
const GAM_AFTERSHOT_SERVICES gam_real_services = {
    GamNextShot, GamContinuePlay,    GamHoleOut,   GamPenaliseOutOfPlay, GamFinishHole,
    GamGoBack,   SvrAppendShotEntry, DrpStartDrop, PlrMatchHoleResult,
};
// The procedures below reach the shot cycle and the round flow through this copy and not by the
// functions' own names, so a fake set by a test takes effect everywhere in the file.
GAM_AFTERSHOT_SERVICES gam_services = gam_real_services;

// Looked up at each use and not stored, since the bar and the options box are destroyed and built
// again and a kept handle would go stale.
u16 GamHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void GamSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  WinSendMessageByID(wid, message, wparam, lparam);
}
void GamShowAll(u16 wid) { GamSend(wid, MSG_SHOW, 1); }
// Draws the busy pointer at once, before the caller's work holds up the main loop. Each caller
// sets GAM_POINTER_ARROW again before it returns.
void GamBusy() {
  ScrSetCursor(GAM_POINTER_BUSY);
  ScrUpdate();
}

// A lie is a packed value, with the ground from bit 8 up and LIE_IN_PLAY as a flag beside it.
// GamPickUpButtonProc puts one together by hand and must stay in step with these three tests.
u16 GamIsHoled(u16 lie) { return PlrLieGround(lie) == PLR_GND_HOLED; }
u16 GamIsInPlay(u16 lie) { return (lie & LIE_IN_PLAY) != 0; }
u16 GamOnGreen(u16 lie) { return PlrLieMaterial(lie) == PLR_MAT_GREEN; }

// A shot entry for this hole, written for a human player only.
void GamAppendEntry(u16 kind) {
  // A replayed choice goes through the same button procedures as a human's, so without this test a
  // recorded round would append its own entries again while it is being read.
  if (!PlrIsRecorded())
    gam_services.append_shot_entry(PlrGetCurrentIndex(), CrsGetCurrentHole(), kind);
}

// What every choice on the bar does first: the commentary's repeats stop and the bar goes.
void GamLeaveBar() {
  // The pointer's previous window may be one of the bar's buttons, so it is forgotten once the bar
  // is destroyed. Callers finish any work on their own button window before coming here.
  WinKillTimers(GamHandle(WID_GAMESCREEN), MSG_GS_COMMENTARY);
  u16 bar = GamHandle(WID_AFTERSHOTBAR);
  WinDestroyWindow(&bar);
  WinResetPreviousPointerWindow();
}
// The shot played again without the bar: a human sees the play screen's entry, a recorded
// player's swing comes from its timer.
void GamRepeatShot() {
  // The after-shot mode tells the next step how the bar was left: 2 for the same shot again, 1
  // from the next-shot button, 0 from continue and the scorecard, 3 while a pick-up is under way.
  GamSetAfterShotMode(2);
  GamSetAnnounceFlag(!PlrIsRecorded());
}
void GamStopFlagTimer() { WinKillTimers(GamHandle(WID_FLAGTIMER), MSG_COMMAND); }

// " " and the distance in a text window, which keeps its flags.
u16 GamWriteDistance(u16 wid, i32 distance, u16 style) {
  // The extra byte is for the leading space, as the distance is formatted from text + 1.
  char text[GAM_DISTANCE_TEXT_BYTES + 1] = " ";
  GamFormatDistance(text + 1, distance, style);
  const u16 window = GamHandle(wid);
  const TEXT_INFO* info = WinGetTextRecord(window);
  // TXT_BY_ID is taken out of the kept flags because the window now gets a string and not the id
  // of one. A window with no text record gets flags 0.
  return WinSetTextString(window, text, info ? info->flags & ~TXT_BY_ID : 0);
}

// The bar's mode for the ball at rest: its kind, and in match play the hole's outcome.
u32 GamBarMode(u16 rest_lie) {
  // The kind and the outcome are separate bits of one mode: a ball holed to win the hole gives
  // PNL_BAR_IN_PLAY | PNL_BAR_WON, while a hole still open (result 0) leaves the kind alone.
  u32 mode = GamIsInPlay(rest_lie) ? PNL_BAR_IN_PLAY : PNL_BAR_OUT_OF_PLAY;
  if (GopGetOption(GOP_MATCH_TYPE) == 1) {
    switch (gam_services.match_hole_result(CrsGetCurrentHole(), GamIsHoled(rest_lie))) {
      case 1: mode |= PNL_BAR_WON; break;
      case 2: mode |= PNL_BAR_HALVED; break;
      case 3: mode |= PNL_BAR_LOST; break;
      default: break;
    }
  }
  return mode;
}

// The press of a labelled toggle as the mouse makes it: entered, held down, drawn, clicked.
void GamPressToggle(u16 wid) {
  // These buttons act on CMD_TOGGLE_CLICKED and not on MSG_CLICK, unlike those pressed by
  // GamPressButton. The redraw comes between the two halves so that the pressed state is seen
  // during a replay.
  GamSend(wid, MSG_COMMAND, CMD_TOGGLE_ENTERED);
  GamSend(wid, MSG_LBUTTONDOWN);
  WinRedrawAll();
  GamSend(wid, MSG_COMMAND, CMD_TOGGLE_CLICKED);
}
void GamPressButton(u16 wid) {
  GamSend(wid, MSG_LBUTTONDOWN);
  WinRedrawAll();
  GamSend(wid, MSG_CLICK);
}

// Opens the box with the entries that apply now. The aim panel stays disabled until
// GamShutOptionsBox enables it, so the two must be called in pairs; the open flag, set last, is
// what GamOptionsBoxProc uses to pick between them.
void GamOpenOptionsBox() {
  GamSend(WID_AIMPANEL, MSG_DISABLE);
  const u32 mask = GamOptionsBoxMask();
  u16 count = 0;
  // Each step clears the lowest set bit, so the loop runs once per entry: GAM_OPT_PRACTICE, 0x24,
  // goes to 0x20 and then 0, which counts 2.
  for (u32 bits = mask; bits; bits &= bits - 1) ++count;
  if (i16 status = PnlBuildOptionsBox(GamHandle(WID_GAMESCREEN), count, mask))
    ErrFatal(static_cast<u16>(status));
  if (!WinIsShownByID(WID_PLANVIEW)) {
    GamSend(WID_PLANVIEW, MSG_HIDE);
    GamSend(WID_PLANVIEW, MSG_DISABLE);
  }
  WinRedrawWindow(GamHandle(WID_OPTIONSROWS));
  GamSetOptionsBoxOpen(1);
}

void GamShutOptionsBox() {
  GamSend(WID_AIMPANEL, MSG_ENABLE);
  u16 box = GamHandle(WID_OPTIONSROWS);
  WinDestroyWindow(&box);
  // The option is read now and not remembered from the opening, so a change made while the box was
  // open takes effect as it closes.
  if (OptGetOption(OPT_PLAN_VIEW)) {
    GamSend(WID_PLANVIEW, MSG_SHOW);
    GamSend(WID_PLANVIEW, MSG_ENABLE);
  }
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  WinRedrawAll();
  GamSetOptionsBoxOpen(0);
}
}  // namespace

// Must run before the player's position and lie are updated for this shot, because both are read
// here as the place the ball was played from.
u16 GamFillShotResult(i32 rest[3], u16 rest_lie, u32 mode) {
  i32 start[3];
  PlrGetBallPosition(start);
  const u16 old_lie = PlrGetBallLie();
  const bool holed = GamIsHoled(rest_lie);
  // A holed ball is measured to the pin and not to its resting point, so the shot's length is the
  // whole distance that was left and the new distance left is exactly 0.
  const i32 length = holed ? CrsDistanceToPin(start) : MthDistance3D(start, rest);
  const i32 left = holed ? 0 : CrsDistanceToPin(rest);

  if (i16 status = PnlBuildAfterShotBar(WID_GAMESCREEN, mode)) ErrFatal(static_cast<u16>(status));
  // Either end on the green is enough for the distance left, but the length looks only at the lie
  // played from. An approach from the fairway onto the green thus shows its length in yards and
  // what is left in feet and inches.
  const bool near_green = GamOnGreen(old_lie) || GamOnGreen(rest_lie);
  if (u16 status = GamWriteDistance(GAM_WID_DISTANCE_LEFT, left,
                                    near_green ? GAM_STYLE_GREEN : GAM_STYLE_FAIRWAY))
    return status;
  GamShowLie(GAM_WID_REST_LIE, rest_lie);
  if (u16 status = GamWriteDistance(GAM_WID_SHOT_LENGTH, length,
                                    GamOnGreen(old_lie) ? GAM_STYLE_GREEN : GAM_STYLE_FAIRWAY))
    ErrFatal(status);
  return 0;
}

u16 GamShowShotResult(i32 rest[3], u16 rest_lie) {
  const u32 mode = GamBarMode(rest_lie);
  // The match outcome bits are masked off first; compared whole, an out-of-play ball on a decided
  // hole would not equal PNL_BAR_OUT_OF_PLAY.
  const bool out_of_play = (mode & ~PNL_BAR_KIND_CLEAR) == PNL_BAR_OUT_OF_PLAY;
  const bool holed = GamIsHoled(rest_lie);
  if (u16 status = GamFillShotResult(rest, rest_lie, mode)) return status;

  FlgSetMode(0);
  GamShowAll(WID_AFTERSHOTBAR);
  GamSend(WID_AFTERSHOTBAR, MSG_ENABLE);
  GamSend(GAM_WID_NEXTSHOT, MSG_ENABLE);
  if (!out_of_play) GamSend(GAM_WID_SAVESHOT, MSG_ENABLE);
  if (OptGetOption(OPT_VIDEO)) GamSend(WID_VIDEO, MSG_HIDE);

  if (out_of_play) {
    // The second argument 1 only asks whether a drop point exists and starts nothing. A ball whose
    // ground is GND_FLIGHT_END is refused a drop without asking.
    const bool drop = PlrLieGround(rest_lie) != GND_FLIGHT_END && gam_services.start_drop(0, 1);
    GamSend(GAM_WID_DROP, drop ? MSG_ENABLE : MSG_DISABLE);
  } else {
    GamSend(GAM_WID_CONTINUE, MSG_ENABLE);
  }

  GamSend(WID_GOLFERSPRITE, MSG_HIDE);
  GamSend(WID_FEEDBACKBAR, MSG_HIDE);
  GamSetVideoClipStarted(0);
  if (!out_of_play && !holed && PlrIsWithinGimmie()) GamSend(GAM_WID_PICKUP, MSG_ENABLE);

  GamSend(WID_AFTERSHOTBAR, MSG_COMMAND, CMD_REFRESH, 1);
  // The pointer is put on the likely choice. Out of play that is the penalty, since the drop
  // button may just have been disabled.
  if (out_of_play) {
    WinCentrePointer(GAM_WID_PENALTY);
  } else {
    GamSend(GAM_WID_CONTINUE, MSG_COMMAND, CMD_REFRESH, 1);
    WinCentrePointer(GAM_WID_CONTINUE);
  }
  WinRedrawAll();
  return 0;
}

// The choice is replayed by pressing the real button, so a recorded round runs through the same
// procedures as a human's. Only the four kinds below can end a shot on the bar; another kind,
// SHT_PREVIOUS included, is fatal.
u16 GamReplayRecordedShot(i32 rest[3], u16 rest_lie, u16 shot_type) {
  if (u16 status = GamShowShotResult(rest, rest_lie)) ErrFatal(status);
  switch (shot_type) {
    case SHT_NORMAL: GamPressButton(GAM_WID_CONTINUE); break;
    case SHT_PICKUP: GamPressToggle(GAM_WID_PICKUP); break;
    case SHT_PENALTY: GamPressToggle(GAM_WID_PENALTY); break;
    case SHT_DROP: {
      GamPressToggle(GAM_WID_DROP);
      u16 kind = 0;
      // A drop takes two entries, the SHT_DROP and the SHT_DROPBACK after it. With shot number 3
      // the second is read at 4, and DrpReplaySteps is given 5.
      const u16 status = SvrReadShotEntry(PlrGetCurrentIndex(), CrsGetCurrentHole(),
                                          PlrGetShotNumber() + 1, &kind);
      if (status) ErrFatal(status);
      if (kind != SHT_DROPBACK) {
        // The return keeps the steps of a wrong entry from being replayed should ErrFatalF come
        // back.
        ErrFatalF("Invalid saved shot: Should be SHT_DROPBACK");
        return 0;
      }
      DrpReplaySteps(SvrGetDropBackSteps(), static_cast<u16>(PlrGetShotNumber() + 2));
      GamSend(WID_DROPCONFIRM, MSG_MOUSEENTER);
      GamPressButton(WID_DROPCONFIRM);
      break;
    }
    default: ErrFatalF("Unknown shot type in recorded round : %u.", shot_type); break;
  }
  return 0;
}

// There is no bar to destroy here, so only the parts of GamLeaveBar that still apply are done, and
// the announce flag is left as it is.
void GamReplayAfterDrop() {
  PlrClearPreviousState();
  WinKillTimers(GamHandle(WID_GAMESCREEN), MSG_GS_COMMENTARY);
  WinResetPreviousPointerWindow();
  GamSetAfterShotMode(2);
  gam_services.next_shot(0);
}

i16 GamContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinXButtonProc(window, message, wparam, lparam);
  SndPoll();
  GamBusy();
  // While a saved shot is being shown, the button only ends the replay and goes back to the hall
  // of fame. No entry is written and the player's ball is not moved.
  if (GamIsSavedShotReplay()) {
    GamSetSavedShotReplay(0);
    GamEndSavedShotReplay();
    HofReturnFromReplay();
    ScrSetCursor(GAM_POINTER_ARROW);
    return 0;
  }
  // The button handles its own click first, because GamLeaveBar destroys the bar.
  WinXButtonProc(window, message, wparam, lparam);
  const u16 lie = PhyGetRestLie();
  GamAppendEntry(gam_picked_up ? SHT_PICKUP : SHT_NORMAL);
  gam_picked_up = 0;
  GamLeaveBar();
  GamSetAfterShotMode(0);
  i32 rest[3];
  PhyGetRestPosition(rest);
  // Out of play is tested before holed. A picked-up ball carries both LIE_IN_PLAY and the holed
  // ground, so it goes to hole_out like a ball that dropped.
  if (!GamIsInPlay(lie)) {
    gam_services.penalise_out_of_play();
  } else if (GamIsHoled(lie)) {
    gam_services.hole_out(rest, lie);
  } else {
    // The statistics come first, while the player still holds the position and lie the shot was
    // played from; the setters below overwrite them.
    PlrRecordShotStats(rest, lie);
    PlrSetBallPosition(rest);
    PlrCommitStroke();
    PlrSetBallLie(lie);
    gam_services.continue_play();
  }
  ScrSetCursor(GAM_POINTER_ARROW);
  return 0;
}

// Ends a match hole from the bar: the shot's statistics, the match hole-out and the hole's result
// are recorded in that order, and only then does finish_hole move the round on.
i16 GamScorecardButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinXButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  GamBusy();
  GamLeaveBar();
  GamSetAfterShotMode(0);
  i32 rest[3];
  PhyGetRestPosition(rest);
  const u16 lie = PhyGetRestLie();
  // A holed ball marks the hole finished before its statistics, which then count the hole.
  if (GamIsHoled(lie)) PlrSetHoleFinished(1);
  PlrRecordShotStats(rest, lie);
  if (GamIsHoled(lie))
    PlrSetBallLie(lie);
  else
    PlrMatchHoleOut(0);
  PlrMatchHoleOut(1);
  CmtOnScorecardShown();
  PlrRecordHoleResult();
  gam_services.finish_hole();
  ScrSetCursor(GAM_POINTER_ARROW);
  return 0;
}

// Goes to the next shot without committing this one: no stroke, position or entry is written here.
// The play window is then clicked at once, so its entry is not waited for.
i16 GamNextShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND || wparam != CMD_TOGGLE_CLICKED)
    return WinLabelToggleProc(window, message, wparam, lparam);
  GamLeaveBar();
  GamSetAfterShotMode(1);
  GamSetAnnounceFlag(0);
  gam_services.next_shot(0);
  GamSend(GAM_WID_PLAYWINDOW, MSG_CLICK);
  GamStopFlagTimer();
  return 0;
}

i16 GamMulliganButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_COMMAND && wparam == CMD_TOGGLE_CLICKED) {
    PlrUseMulligan();
    PlrClearPreviousState();
    GamLeaveBar();
    GamRepeatShot();
    gam_services.next_shot(0);
    return 0;
  }
  // Leaving the toggle is handled here and not by WinLabelToggleProc, so that the label goes back
  // to the right colour: dim with 1 left, normal with 2.
  if (message == MSG_COMMAND && wparam == CMD_TOGGLE_LEFT) {
    if (u16 label = WinGetChildSlot(window, 1))
      WinSetTextColour(label, PlrGetMulligansLeft() < 2 ? GAM_TEXT_DIM : GAM_TEXT_NORMAL);
    WinRedrawWindow(window);
    return 0;
  }
  return WinLabelToggleProc(window, message, wparam, lparam);
}

i16 GamPenaltyButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND || wparam != CMD_TOGGLE_CLICKED)
    return WinLabelToggleProc(window, message, wparam, lparam);
  GamAppendEntry(SHT_PENALTY);
  GamLeaveBar();
  // One stroke for the shot just played and one as the penalty. The ball's position is not
  // changed, so a tee shot lost this way is followed by the third stroke from the same tee.
  PlrAddStroke();
  PlrAddStroke();
  GamRepeatShot();
  gam_services.next_shot(0);
  // A recorded player has nobody to click the play window, so a timer does it 100 ms later, after
  // this procedure has returned.
  if (PlrIsRecorded())
    WinSetTimer(GAM_RECORDED_CLICK_MS, GamHandle(GAM_WID_PLAYWINDOW), MSG_CLICK, 0, 0);
  GamStopFlagTimer();
  return 0;
}

i16 GamDropButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND || wparam != CMD_TOGGLE_CLICKED)
    return WinLabelToggleProc(window, message, wparam, lparam);
  GamAppendEntry(SHT_DROP);
  GamLeaveBar();
  GamRepeatShot();
  GamSend(WID_GOLFERSPRITE, MSG_SHOW);
  GamStopFlagTimer();
  // The mode is set before the drop starts: 2 for a drop from the bar, 1 for one from the options
  // box. The strokes are not touched here.
  DrpSetMode(2);
  gam_services.start_drop(0, 0);
  return 0;
}

// Turns the ball at rest into a holed one and lets the continue button do the rest. The flag and
// the lie must be in place before the click is sent, as that procedure reads both; it also sets
// the after-shot mode from 3 to 0.
i16 GamPickUpButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND || wparam != CMD_TOGGLE_CLICKED)
    return WinLabelToggleProc(window, message, wparam, lparam);
  PlrAddStroke();
  PlrSetHoleFinished(1);
  // Only the low byte of the old lie is kept. The ground is replaced, and LIE_IN_PLAY is set so
  // that the continue button does not take the ball for one out of play.
  const u16 lie = static_cast<u16>((PhyGetRestLie() & 0xFF) | PLR_GND_HOLED << 8 | LIE_IN_PLAY);
  PhySetRestLie(&lie);
  gam_picked_up = 1;
  GamSetAfterShotMode(3);
  CmtOnPickUp();
  GamSend(GAM_WID_CONTINUE, MSG_CLICK);
  return 0;
}

i16 GamSaveShotButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND || wparam != CMD_TOGGLE_CLICKED)
    return WinLabelToggleProc(window, message, wparam, lparam);
  GamBusy();
  MouWaitMilliseconds(GAM_SAVE_SHOT_WAIT_MS);
  ShrSaveShotToSaved();
  ScrSetCursor(GAM_POINTER_ARROW);
  return 0;
}

void GamCloseOptionsBox() {
  // The same click opens a closed box, so it is sent only when the box is open.
  if (GamIsOptionsBoxOpen()) GamSend(WID_OPTIONSBOX, MSG_CLICK);
}

// In a match of type 1 with the ball on the tee, the mask is 0x3A | 0x200 | 0x100 = 0x33A before
// the previous-position and drop entries. start_drop is called here with test_only 1, so asking
// for the mask starts no drop.
u32 GamOptionsBoxMask() {
  u32 mask = GAM_OPT_PRACTICE;
  if (!LesIsPracticeActive()) {
    mask = GAM_OPT_PLAY;
    if (GopGetOption(GOP_MATCH_TYPE) == 1) mask |= GAM_OPT_CLOSE_HOLE;
    if (PlrLieGround(PlrGetBallLie()) == PLR_GND_TEE) mask |= GAM_OPT_PRESENTATION;
  }
  if (DrpHasPreviousPosition()) mask |= GAM_OPT_PREVIOUS;
  if (gam_services.start_drop(1, 1)) mask |= GAM_OPT_DROP;
  return mask;
}

i16 GamOptionsBoxProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_PAINT:
    case MSG_SHOW:
      // The button's two texts are sent its paint and show messages too, so they appear and vanish
      // with it. A show still needs the default handling, a paint does not.
      GamSend(GAM_WID_OPTIONS_TEXT, message, wparam);
      GamSend(GAM_WID_OPTIONS_LABEL, message, wparam);
      return message == MSG_SHOW ? WinDefWindowProc(window, message, wparam, lparam) : 0;
    case MSG_RBUTTONUP: return 0;
    case MSG_CLICK:
      if (GamIsOptionsBoxOpen())
        GamShutOptionsBox();
      else
        GamOpenOptionsBox();
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// The window's own id is the command. The lessons see every message first, and the answer is 1
// even for a message or an id that is not handled.
i16 GamPanelCommand(u16 window, u16 message) {
  LesButtonCommand(window, message);
  if (message != MSG_CLICK) return 1;
  switch (WinGetWindowID(window)) {
    case GAM_CMD_SYSTEM_OPTIONS:
      GamCloseOptionsBox();
      GamShowSystemOptionsScreen();
      break;
    case GAM_CMD_QUIT_ROUND:
      GamStopFlagTimer();
      GamCloseOptionsBox();
      if (i16 status = PnlAskQuitRound(GamHandle(WID_GAMESCREEN), PNL_CLS_QUIT_YES))
        ErrFatal(static_cast<u16>(status));
      break;
    case GAM_CMD_LEAVE:
      GamBusy();
      GamStopFlagTimer();
      GamCloseOptionsBox();
      gam_services.go_back();
      GamStopAmbient();
      GamStartMusic(0);
      ScrSetCursor(GAM_POINTER_ARROW);
      break;
    case GAM_CMD_REVIEW: {
      i32 position[3];
      PlrGetBallPosition(position);
      const u16 lie = PlrGetBallLie();
      GamBusy();
      u16 photo = PlrGetPhotoNumber();
      // When no other photo is chosen, the player's number stays and the present view is set up
      // again.
      if (PhoChoosePhoto(position, &photo, PHO_MODE_NEXT_VIEW, PlrLieMaterial(lie)) == 0)
        PlrSetPhotoNumber(photo);
      GamPlayShotWithoutSwing(position, GAM_KEEP_POSITION, 0);
      ScrSetCursor(GAM_POINTER_ARROW);
      WinRedrawAll();
      break;
    }
    case GAM_CMD_DROP_BACK:
      GamCloseOptionsBox();
      DrpSetMode(1);
      gam_services.start_drop(1, 0);
      break;
    case GAM_CMD_PREVIOUS:
      GamCloseOptionsBox();
      // Written before DrpReplayFromPrevious changes the player's state, so that the entry belongs
      // to the shot being given up.
      GamAppendEntry(SHT_PREVIOUS);
      DrpReplayFromPrevious();
      break;
    case GAM_CMD_TOGGLE_NINE:
      if (u16 status = SccToggleNine()) ErrFatal(status);
      WinRedrawAll();
      break;
    default: break;
  }
  return 1;
}

u16 GamPlayShotWithoutSwing(i32 position[3], u16 mode, u16 keep) {
  u16 lie = PlrGetBallLie();
  if (mode != GAM_KEEP_POSITION) {
    u16 photo = 0;
    // A refusal returns before anything of the player is changed, so the old position, lie and
    // photo still hold.
    if (!DrpTestPosition(position, &lie, &photo)) {
      GamBeep(GAM_BEEP_REFUSED);
      return GAM_POSITION_REFUSED;
    }
    PlrSetPhotoNumber(photo);
    PlrSetBallPosition(position);
    PlrSetBallLie(lie);
    PlrAutoSelectClub();
  }

  BITMAP_INFO photo{};
  // The photo number must be settled by now, since the aim column, solids, flag and object table
  // that follow are all set up for the photo loaded here.
  if (u16 status = CrsReloadStartPhoto(&photo)) ErrFatal(status);
  GamSetAimMarkerX(PhoDefaultAimX());  // the aim column of the player's photo
  SolSelectForCurrentPhoto();
  FlgShowIfVisible();
  SolBuildViewObjectTable(0);
  WinSetBitmapInfo(GamHandle(WID_GAMESCREEN), &photo);
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  GamLoadSwingPreview(swing);
  FlgPlace();

  if (!keep) {
    // A view number of 0 means there is no other view to offer, and the button that toggles views
    // is disabled and hidden.
    if (const u8 view = PhoReselectForCurrentPlayer()) {
      char number[8];
      std::snprintf(number, sizeof number, "%d", view);
      const u16 text = GamHandle(WID_TOGGLEVIEWNUMBER);
      const TEXT_INFO* info = WinGetTextRecord(text);
      WinSetTextString(text, number, info ? info->flags & ~TXT_BY_ID : 0);
      GamSend(GAM_CMD_REVIEW, MSG_ENABLE, 1);
      GamShowAll(GAM_CMD_REVIEW);
    } else {
      GamSend(GAM_CMD_REVIEW, MSG_DISABLE, 1);
      GamSend(GAM_CMD_REVIEW, MSG_HIDE, 1);
    }
  } else {
    WinKillTimers(GamHandle(WID_GAMESCREEN), MSG_GS_GOLFERSWING);
  }

  GamShowLie(WID_LIETEXT, lie);
  GamFillPlayerPanel();
  GamRefreshPlayControls();
  GamSend(WID_SHOTVIEW, GamIsInPlay(lie) ? MSG_SHOW : MSG_HIDE);
  // Gives the caller the player's final position. With GAM_KEEP_POSITION this replaces whatever
  // was passed in.
  PlrGetBallPosition(position);
  return 0;
}

u16 GamIsPickedUp() { return gam_picked_up; }

void GamSetAfterShotServices(const GAM_AFTERSHOT_SERVICES* services) {
  // The table is merged into a copy, so the caller's need not outlive the call. A null table puts
  // every real function back, which GamAfterShotResetModule relies on.
  gam_services = SemWithReal(services, gam_real_services);
}
const GAM_AFTERSHOT_SERVICES* GamGetAfterShotServices() { return &gam_services; }

void GamAfterShotResetModule() {
  gam_picked_up = 0;
  GamSetAfterShotServices(nullptr);
}
