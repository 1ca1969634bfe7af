// Taking a drop (see drop.h).
#include "game/drop.h"

#include <cstring>

#include "core/maths.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/scene/photochoice.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/shotfiles.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/obstruction.h"
#include "swing/shot.h"

namespace {
enum : u16 {
  DRP_WID_LIEPICTURE = 277,
  DRP_BUTTON_FONT = 7,
  DRP_TEXT_CONFIRM = 184,
  DRP_TEXT_CANCEL = 6,
  DRP_TEXT_NORMAL = 32,
  DRP_TEXT_BACKGROUND = 35,
  DRP_TEXT_UNDER_POINTER = 47,
  // A plain push button of the third type (96 pixels), its caption a centred game text.
  DRP_BUTTON_FLAGS = TXT_BY_ID | TXT_CENTRED | 3 << TXT_BUTTON_TYPE_SHIFT,
};

// One drop in progress. Candidate points lie on the line through the reference point and the pin,
// at whole yards behind the reference point, and are named by that yard count.
struct DRP_STATE {
  i32 reference[3];
  // One yard towards the pin; DrpPointBehind subtracts it to go away from the hole.
  i32 step[2];  // x and z
  u16 mode;
  // The yard count beyond which an outward search has found nothing; it counts only while
  // limit_set is 1.
  i32 limit;
  u16 limit_set;
  // Taken by DrpStartDrop together with the rest lie, and put back by DrpCancel.
  u8 shot_state[PLR_SHOT_STATE_BYTES];
  u16 rest_lie;
  u16 club_bag_shown;
};
DRP_STATE drp{};

u16 DrpHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void DrpSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  WinSendMessageByID(wid, message, wparam, lparam);
}
void DrpShowEnabled(u16 wid, bool on) {
  DrpSend(wid, on ? MSG_SHOW : MSG_HIDE);
  DrpSend(wid, on ? MSG_ENABLE : MSG_DISABLE);
}

// The horizontal vector from the reference point towards the pin, one yard long; due +z when
// the pin is less than one unit away.
void DrpSetLine(const i32 reference[3]) {
  std::memcpy(drp.reference, reference, sizeof drp.reference);
  i32 pin[3];
  CrsGetPinPosition(pin);
  const f64 dx = static_cast<f64>(pin[0]) - reference[0];
  const f64 dz = static_cast<f64>(pin[2]) - reference[2];
  const f64 length = MthSqrt(dx * dx + dz * dz);
  // Keeps the division below away from a zero length.
  if (length < 1.0) {
    drp.step[0] = 0;
    drp.step[1] = DRP_YARD;
    return;
  }
  // A pin 30 yards off in x and 40 in z is 50 yards away, so the step is 0.6 and 0.8 of a yard.
  drp.step[0] = MthTruncToI32(dx * DRP_YARD / length);
  drp.step[1] = MthTruncToI32(dz * DRP_YARD / length);
}

// The ball on the point with its photo, shown without a swing (keeping the re-view button).
void DrpPlaceBall(i32 point[3], u16 photo) {
  // The position is set first, so that the lie, club and aim are refreshed for the new point.
  PlrSetBallPosition(point);
  PlrRefreshLieClubAndAim();
  PlrSetPhotoNumber(photo);
  GamPlayShotWithoutSwing(point, GAM_KEEP_POSITION, 1);
}

// The panel is shown but not enabled: the hit test takes the first enabled child under the
// pointer, and the panel, made before its controls, would take their clicks. Its controls show
// last, once the step buttons are set.
void DrpShowPanel() {
  DrpSend(DRP_WID_PANEL, MSG_COMMAND, CMD_REFRESH, 1);
  DrpSend(DRP_WID_PANEL, MSG_SHOW);
  i32 ball[3];
  DrpUpdateStepButtons(PlrGetBallPosition(ball));
  DrpShowEnabled(DRP_WID_CANCEL, true);
  DrpShowEnabled(DRP_WID_CONFIRM, true);
  GamShowInfoPanels();
  DrpSend(DRP_WID_LIEPICTURE, MSG_SHOW);
  DrpShowEnabled(WID_PLANVIEW, true);
}

// A step from the ball's yard count: towards the hole or away from it.
void DrpStep(bool nearer) {
  i32 ball[3], point[3];
  u16 photo = 0;
  PlrGetBallPosition(ball);
  const u16 found =
      nearer ? DrpSearchNearer(ball, point, &photo) : DrpSearchFarther(ball, point, &photo);
  // When the search failed the point and photo are of no use, and DrpMoveDropPoint ignores them
  // because found is 0.
  DrpMoveDropPoint(point, found, photo);
}

// The keys both kinds of the panel's windows take: 1 when the key was theirs.
bool DrpStepKey(u16 key) {
  switch (key) {
    case DRP_KEY_UP: DrpStep(true); return true;
    case DRP_KEY_DOWN: DrpStep(false); return true;
    case DRP_KEY_LEFT:
    // Taken without effect, so these keys do not reach the default window handling during a drop.
    case DRP_KEY_RIGHT: return true;
    default: return false;
  }
}

// Makes the drop final: it is noted in the shot file unless the player is a recorded one, the
// penalty is added, and play goes on from the dropped ball.
void DrpConfirm() {
  if (!PlrIsRecorded()) {
    i32 ball[3];
    const u16 yards = DrpYardCount(PlrGetBallPosition(ball));
    // Stores one less than the yard count, as DrpReplaySteps expects: a ball at yard 8 is stored
    // as 7, and the replay stops at yard 7 + 1. A count of 0 stays 0 instead of wrapping.
    SvrAppendDropBackEntry(PlrGetCurrentIndex(), CrsGetCurrentHole(),
                           static_cast<u16>(yards ? yards - 1 : 0));
  }
  DrpAddPenalty();
  PlrClearPreviousState();
  PlrRefreshLieClubAndAim();
  GamRebuildClubBox();
  GamSetAfterShotMode(0);
  GamNextShot(1);
}

void DrpCancel() {
  // Puts back what DrpStartDrop saved, before the ball position is read for the two ways out.
  PlrRestoreShotState(drp.shot_state);
  PhySetRestLie(&drp.rest_lie);
  i32 ball[3];
  PlrGetBallPosition(ball);
  // A drop chosen from the ball's place returns straight to the shot; the other kind goes back to
  // the shot's result, where the player can choose again.
  if (drp.mode == DRP_MODE_FROM_BALL) {
    DrpHidePanel();
    GamPlayShotWithoutSwing(ball, GAM_KEEP_POSITION, 0);
    GamNextShot(0);
    return;
  }
  if (!PlrIsRecorded()) SvrRemoveLastShotEntry(PlrGetCurrentIndex(), CrsGetCurrentHole());
  DrpSend(WID_GOLFERSPRITE, MSG_HIDE);
  DrpHidePanel();
  GamPlayShotWithoutSwing(ball, GAM_KEEP_POSITION, 1);
  DrpSend(WID_SHOTVIEW, MSG_HIDE);
  i32 rest[3];
  PhyGetRestPosition(rest);
  GamShowShotResult(rest, drp.rest_lie);
}

i16 DrpCreatePicture(u16 wid, u16 class_id, i16 x, i16 y, const char* file, bool strip) {
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, wid, class_id, WSTYLE_HIDDEN, x, y, 0, 0,
                                   DrpHandle(WID_GAMESCREEN), 0))
    return static_cast<i16>(status);
  return static_cast<i16>(strip ? WinSetAnimBitmapFromFile(window, PTH_DEFAULT, file, 1)
                                : WinSetBitmapFromFile(window, PTH_DEFAULT, file, 1));
}
i16 DrpCreateButton(u16 wid, i16 x, i16 y, u16 text) {
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, wid, DRP_CLASS_BUTTON, WSTYLE_HIDDEN, x, y, 0, 0,
                                   DrpHandle(WID_GAMESCREEN), 0))
    return static_cast<i16>(status);
  if (u16 status = WinSetButtonText(window, text, DRP_BUTTON_FLAGS))
    return static_cast<i16>(status);
  WinSetTextColours(window, DRP_TEXT_NORMAL, DRP_TEXT_BACKGROUND);
  return 0;
}
}  // namespace

// Sets up the line and looks for the first legal point behind the reference point; 0 means there
// is none. The caller sets the mode separately with DrpSetMode. A test run leaves the saved shot
// state, ball and windows alone, but it does replace the reference point, step and limit.
u16 DrpStartDrop(u16 from_ball, u16 test_only) {
  i32 ball[3];
  PlrGetBallPosition(ball);
  if (!test_only) {
    PlrSaveShotState(drp.shot_state);
    drp.rest_lie = PhyGetRestLie();
  }
  // A limit from an earlier drop belongs to another line and would cut this search short.
  drp.limit_set = 0;
  // A flight with no point in play leaves the reference point at the ball.
  i32 reference[3] = {ball[0], ball[1], ball[2]};
  if (from_ball) {
    // Before the second shot the ball has not been played, so there is no drop from it.
    if (PlrGetShotNumber() < 2) return 0;
  } else {
    PhyLastPlayablePoint(reference);
  }
  DrpSetLine(reference);
  i32 point[3];
  u16 photo = 0;
  if (!DrpSearchFarther(reference, point, &photo)) return 0;
  if (test_only) return 1;

  drp.club_bag_shown = WinIsShownByID(WID_CLUBBAG) ? 1 : 0;
  // Painting waits until the ball, controls and panel are all in place, and then the screen is
  // drawn once.
  WinLockPaint();
  if (drp.club_bag_shown) DrpSend(WID_VIEWTOGGLE, MSG_CLICK);
  DrpPlaceBall(point, photo);
  GamHidePlayControls();
  DrpShowPanel();
  WinUnlockPaint();
  WinRedrawAll();
  return 1;
}

void DrpSetMode(u16 mode) { drp.mode = mode; }
u16 DrpGetMode() { return drp.mode; }

u16 DrpTestPosition(i32 point[3], u16* lie, u16* photo) {
  // Writes the ground height into the caller's point, so a point that passes is ready to place the
  // ball on.
  point[1] = TerGroundHeight(point);
  *lie = TerLieAt(point, 0);
  // The cheap test comes first: a photo is sought only for a lie in play, and the swing is tested
  // only with a photo, whose number it needs.
  if (!(*lie & LIE_IN_PLAY)) return 0;
  if (PhoChoosePhoto(point, photo, PHO_MODE_GOLFER, PlrLieMaterial(*lie)) != 0) return 0;
  u8 bytes[2] = {PlrLieMaterial(*lie), static_cast<u8>(*lie >> 8)};
  return SolSwingObstructed(point, *photo, bytes) ? 1 : 0;  // 1: the golfer can swing there
}

u16 DrpIsLegalDropPoint(i32 point[3], u16* photo) {
  // A search may test many points in one call, so sound is polled at each of them.
  SndPoll();
  u16 lie = 0;
  return DrpTestPosition(point, &lie, photo);
}

u16 DrpYardCount(const i32 point[3]) {
  const i64 dx = static_cast<i64>(point[0]) - drp.reference[0];
  const i64 dz = static_cast<i64>(point[2]) - drp.reference[2];
  const i64 distance = static_cast<i64>(MthSqrt(static_cast<f64>(dx * dx + dz * dz)));
  // Rounds to the nearest yard, which absorbs the small loss from the truncated step, so that a
  // point made for yard n counts as n again. Height plays no part in the distance.
  const i64 yards = (distance + DRP_HALF_YARD) / DRP_YARD;
  return static_cast<u16>(yards > 0xFFFF ? 0xFFFF : yards);
}

void DrpPointBehind(i32 yards, i32 out[3]) {
  // The product is formed in 64 bits, since many yards of 16.16 steps could pass the range of an
  // i32 before the subtraction.
  out[0] = static_cast<i32>(drp.reference[0] - static_cast<i64>(yards) * drp.step[0]);
  out[1] = 0;
  out[2] = static_cast<i32>(drp.reference[2] - static_cast<i64>(yards) * drp.step[1]);
  out[1] = TerGroundHeight(out);
}

u16 DrpSearchNearer(const i32 point[3], i32 out[3], u16* photo) {
  // From yard 5 this tries 4, 3, 2 and 1; the reference point itself, yard 0, is never offered.
  for (i32 n = DrpYardCount(point) - 1; n >= 1; --n) {
    DrpPointBehind(n, out);
    if (DrpIsLegalDropPoint(out, photo)) return 1;
  }
  return 0;
}

u16 DrpSearchFarther(const i32 point[3], i32 out[3], u16* photo) {
  const i32 start = DrpYardCount(point);
  for (i32 n = start + 1; n <= DRP_FARTHEST_YARDS; ++n) {
    // Stops before testing points that an earlier search has already found useless, which matters
    // because the step buttons search again after each move.
    if (drp.limit_set && n > drp.limit) return 0;
    DrpPointBehind(n, out);
    if (DrpIsLegalDropPoint(out, photo)) return 1;
  }
  // Set once for a drop. If nothing is legal beyond yard 12 the limit becomes 12, and a later
  // search from yard 9 tries just 10, 11 and 12.
  if (!drp.limit_set) {
    drp.limit = start;
    drp.limit_set = 1;
  }
  return 0;
}

// Runs both searches just to learn whether a step exists, so a step button is shown exactly when
// its click would find a point.
void DrpUpdateStepButtons(const i32 point[3]) {
  i32 other[3];
  u16 photo = 0;
  DrpShowEnabled(DRP_WID_FORWARD, DrpSearchNearer(point, other, &photo) != 0);
  DrpShowEnabled(DRP_WID_BACKWARD, DrpSearchFarther(point, other, &photo) != 0);
}

void DrpMoveDropPoint(i32 point[3], u16 found, u16 photo) {
  if (!found) return;
  DrpUpdateStepButtons(point);
  DrpPlaceBall(point, photo);
  WinRedrawAll();
}

void DrpAddPenalty() {
  PlrAddStroke();
  // Two strokes in all for a ball out of play, one in the other modes.
  if (drp.mode == DRP_MODE_OUT_OF_PLAY) PlrAddStroke();
}

void DrpReplayFromPrevious() {
  if (!DrpHasPreviousPosition()) return;
  PlrRestorePreviousState();
  i32 ball[3];
  GamPlayShotWithoutSwing(PlrGetBallPosition(ball), GAM_KEEP_POSITION, 0);
  PlrAddStroke();
  GamNextShot(0);
}

u16 DrpHasPreviousPosition() { return PlrGetPreviousPosition(nullptr); }

void DrpGetReferencePoint(i32 out[3]) { std::memcpy(out, drp.reference, sizeof drp.reference); }
void DrpGetStep(i32 out[2]) { std::memcpy(out, drp.step, sizeof drp.step); }
u16 DrpGetOutwardLimit(i32* limit) {
  // Without a limit the caller's variable is left as it was.
  if (drp.limit_set) *limit = drp.limit;
  return drp.limit_set;
}

// Repeats a recorded drop by clicking the backward button, starting from the point DrpStartDrop
// chose. That point may already lie several yards back and a click can jump over illegal yards, so
// the clicks needed may be fewer than the steps.
void DrpReplaySteps(u16 steps, u16 next_entry) {
  for (u16 clicks = 0; clicks < steps; ++clicks) {
    i32 before[3], after[3];
    PlrGetBallPosition(before);
    // The recorded count is one below the yard: 7 steps end once the ball is at yard 8 or beyond.
    if (DrpYardCount(before) >= steps + 1) break;
    DrpSend(DRP_WID_BACKWARD, MSG_CLICK);
    PlrGetBallPosition(after);
    // A click that moves nothing means that no farther point exists, so more clicks would change
    // nothing.
    if (std::memcmp(before, after, sizeof before) == 0) break;
  }
  i32 dropped[3], ball[3];
  u16 photo = 0;
  // The start of the next recorded swing is the exact place. If it differs from where the clicks
  // led and is a legal point, the ball is moved there.
  if (next_entry &&
      SvrReadSwingStart(PlrGetCurrentIndex(), CrsGetCurrentHole(), next_entry, dropped) &&
      std::memcmp(dropped, PlrGetBallPosition(ball), sizeof ball) != 0 &&
      DrpIsLegalDropPoint(dropped, &photo))
    DrpMoveDropPoint(dropped, 1, photo);
}

i16 DrpCreateDropPanel() {
  if (i16 status = DrpCreatePicture(DRP_WID_PANEL, CLS_PICTURE, 193, 448, "DROPBACK.QGB", true))
    return status;
  if (i16 status =
          DrpCreatePicture(DRP_WID_FORWARD, DRP_CLASS_STEP, 200, 452, "FORWARD.TGA", false))
    return status;
  if (i16 status =
          DrpCreatePicture(DRP_WID_BACKWARD, DRP_CLASS_STEP, 230, 452, "BACKWARD.TGA", false))
    return status;
  // Selected while the two text buttons are made, then set back to font 0.
  FntSelectFont(DRP_BUTTON_FONT);
  if (i16 status = DrpCreateButton(DRP_WID_CONFIRM, 263, 451, DRP_TEXT_CONFIRM)) return status;
  if (i16 status = DrpCreateButton(DRP_WID_CANCEL, 387, 451, DRP_TEXT_CANCEL)) return status;
  FntSelectFont(0);
  return 0;
}

void DrpHidePanel() {
  // Nothing is hidden unless the panel is up, so a needless call does not take away the info
  // panels or plan view used elsewhere.
  if (!WinIsShownByID(DRP_WID_PANEL)) return;
  for (u16 wid :
       {DRP_WID_PANEL, DRP_WID_FORWARD, DRP_WID_BACKWARD, DRP_WID_CONFIRM, DRP_WID_CANCEL})
    DrpShowEnabled(wid, false);
  GamHideInfoPanels();
  DrpSend(DRP_WID_LIEPICTURE, MSG_HIDE);
  DrpShowEnabled(WID_PLANVIEW, false);
}

i16 DrpStepButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CLICK) {
    // Both step buttons share this procedure, and the window's number tells the direction.
    DrpStep(WinGetWindowID(window) == DRP_WID_FORWARD);
    return 0;
  }
  if (message == MSG_KEY && DrpStepKey(wparam)) return 0;
  return GamPictureWindowProc(window, message, wparam, lparam);
}

i16 DrpWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window,
                       message == MSG_MOUSEENTER ? DRP_TEXT_UNDER_POINTER : DRP_TEXT_NORMAL);
      WinRedrawWindow(window);
      return 0;
    case MSG_CLICK: {
      const u16 wid = WinGetWindowID(window);
      if (wid != DRP_WID_CONFIRM && wid != DRP_WID_CANCEL) break;
      // The button handles its own click before the action, which may hide it.
      WinButtonProc(window, message, wparam, lparam);
      if (wid == DRP_WID_CONFIRM)
        DrpConfirm();
      else
        DrpCancel();
      return 0;
    }
    case MSG_KEY:
      if (wparam == DRP_KEY_ESCAPE) {
        // Escape goes through the Cancel button's click, so both take the same path.
        DrpSend(DRP_WID_CANCEL, MSG_CLICK);
        return 0;
      }
      if (DrpStepKey(wparam)) return 0;
      break;
    default: break;
  }
  return WinButtonProc(window, message, wparam, lparam);
}

void DrpResetModule() { drp = DRP_STATE{}; }
