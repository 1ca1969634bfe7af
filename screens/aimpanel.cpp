// The aim panel and the aim marker (see aimpanel.h).
#include "screens/aimpanel.h"

#include <algorithm>

#include "core/error.h"
#include "core/input.h"
#include "course/course.h"
#include "course/scene/flag.h"
#include "course/scene/plan.h"
#include "game/commentary/facts.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scoring.h"
#include "game/shotview.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"

namespace {
enum : u16 { PNL_CURSOR_ARROW = 0, PNL_CURSOR_CROSSHAIR = 4 };

// What the press leaves for the held and click messages.
struct PNL_AIM_PANEL {
  // The latest press, held or right-button point. The click tests this one against the plan
  // window, not its own parameter.
  u32 last_point;      // x in the low, y in the high 16 bits
  i16 pin[2];          // the pin's screen point in view 0 at the press
  u16 drag_origin;     // the marker x at the press
  u16 swing_at_press;  // the stance swing chosen then
};
PNL_AIM_PANEL pnl_aim{};

u16 PnlHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void PnlSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  if (WinIsWindowIDInUse(wid)) WinSendMessageByID(wid, message, wparam, lparam);
}
void PnlRepaintPlanWindow() {
  if (WinIsWindowIDInUse(WID_PLANVIEW)) WinRedrawWindow(PnlHandle(WID_PLANVIEW));
}
bool PnlOverPlanWindow(u32 point) { return PlnPointInWindow(WID_PLANVIEW, point) != 0; }
// Valid only after PnlStartDrag has read the pin, because the row derives from the pin's y.
i16 PnlMarkerRow() { return GamAimMarkerTop(pnl_aim.pin[1]); }

// The aim column for a pointer x: the marker x moved by the pointer's motion since the press,
// kept 12 pixels inside the panel's edges. Signed: a motion to the left of the press is negative.
u16 PnlAimColumn(u16 panel, i16 pointer_x) {
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  WinGetRect(panel, &x, &y, &w, &h);
  // The stored marker x stays the same until the release, and the press sets the pointer onto it,
  // so every held message measures from one start: with both at 300, a pointer at 260 gives 300 +
  // 260 - 300 = 260.
  const i32 column = i32{GamGetAimMarkerX()} + pointer_x - pnl_aim.drag_origin;
  // The panel must be at least 24 pixels wide, or the lower bound would pass the upper and
  // std::clamp would be undefined. A panel at x 0, 640 wide, allows columns 12 to 628.
  return static_cast<u16>(
      std::clamp<i32>(column, x + PNL_AIM_HALF_WIDTH, x + w - PNL_AIM_HALF_WIDTH));
}
void PnlMoveMarker(u16 column) {
  // The message takes the window's left edge, not the aim column: column 300 places the window at
  // x 288.
  PnlSend(WID_AIMMARKER, MSG_MOVE, 0,
          WinPackPoint(static_cast<i16>(column - PNL_AIM_HALF_WIDTH), PnlMarkerRow()));
}
bool PnlAimBlocked() { return GamGetRightClickMode() || GamIsOptionsBoxOpen(); }

void PnlStartDrag(u16 panel) {
  // While this flag is up, PnlAimMarkerProc puts off loading the golfer's swing.
  GamSetAimDragging(1);
  PnlSend(WID_FLAG, MSG_SHOW);
  CrsPinScreenPoint(pnl_aim.pin);
  u16 buttons = 0;
  i16 mouse_x = 0, mouse_y = 0;
  InpReadMouse(&buttons, &mouse_x, &mouse_y);
  pnl_aim.drag_origin = GamGetAimMarkerX();
  // The pointer jumps to the marker's x and keeps its y, so its distance from drag_origin is pure
  // motion and the marker does not leap to where the press landed.
  InpSetMousePosition(static_cast<i16>(pnl_aim.drag_origin), mouse_y);
  // A self-hide still pending from an earlier showing would take the marker away in the middle of
  // the drag.
  if (WinIsWindowIDInUse(WID_AIMMARKER)) WinKillTimers(PnlHandle(WID_AIMMARKER), MSG_GS_SENDSELF);
  PnlSend(WID_AIMMARKER, MSG_SHOW);
  PnlMoveMarker(pnl_aim.drag_origin);
  ScrHideCursor();
  PlrUpdateStanceAndAim(PlrGetClub(), &pnl_aim.swing_at_press);
  i16 x = 0, y = 0;
  u16 w = 0, h = 0;
  WinGetRect(panel, &x, &y, &w, &h);
  InpSetMouseWindow(x, y, static_cast<i16>(x + w - 1), static_cast<i16>(y + h - 1));
  PlnStartAimDrag(WinGetWindowID(panel));
  GamRenderBallViews();
  PnlRepaintPlanWindow();
}

void PnlEndDrag(u16 panel, i16 pointer_x) {
  FlgShowIfVisible();
  // Must come before the new marker x is stored: PnlAimColumn adds the motion to the stored x, so
  // a later call would count it twice.
  const u16 column = PnlAimColumn(panel, pointer_x);
  GamSetAimMarkerX(column);
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  PnlSend(WID_AIMMARKER, MSG_HIDE);
  PlnStopAimDrag();
  // The preview is loaded only when the new aim calls for another swing than the one noted at the
  // press.
  if (swing != pnl_aim.swing_at_press) GamLoadSwingPreview(swing);
  const i16 row = static_cast<i16>(PnlMarkerRow() + PNL_AIM_HALF_WIDTH);
  InpSetMousePosition(pointer_x, row);
  ScrSetCursorPosition(pointer_x, row);
  ScrSetCursor(PNL_CURSOR_ARROW);
  ScrShowCursor();
  GamSetAimDragging(0);
  WinRedrawAll();
}
}  // namespace

i16 PnlAimPanelProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_LBUTTONDOWN:
      pnl_aim.last_point = lparam;
      if (PnlOverPlanWindow(lparam)) {
        PnlSend(WID_PLANVIEW, message, wparam, lparam);
      } else if (!PnlAimBlocked()) {
        PnlStartDrag(window);
      }
      return 0;
    case MSG_LBUTTONHELD:
      pnl_aim.last_point = lparam;
      // Goes by the plan window's pressed state, not by the pointer's place, so a press begun
      // there keeps its held messages after the pointer slides off.
      if (PlnIsPressed()) {
        PnlSend(WID_PLANVIEW, message, wparam, lparam);
      } else if (!PnlAimBlocked() && GamIsAimDragging()) {
        PnlMoveMarker(PnlAimColumn(window, WinPointX(lparam)));
        if (WinIsWindowIDInUse(WID_AIMMARKER)) WinPaintAndFlip(PnlHandle(WID_AIMMARKER));
      }
      GamRenderBallViews();
      return 0;
    case MSG_CLICK:
      // Both must hold; a release over the plan window without a press there falls through to the
      // branches below.
      if (PnlOverPlanWindow(pnl_aim.last_point) && PlnIsPressed()) {
        PnlSend(WID_PLANVIEW, message, wparam, lparam);
      } else if (GamGetRightClickMode()) {
        GamSetRightClickToggle(!GamGetRightClickToggle());
      } else if (!GamIsOptionsBoxOpen() && GamIsAimDragging()) {
        PnlEndDrag(window, WinPointX(lparam));
      }
      GamRenderBallViews();
      return 0;
    case MSG_MOUSELEAVE:
      // A drag that leaves the panel is dropped without a new aim.
      PnlSend(WID_AIMMARKER, MSG_HIDE);
      PlnStopAimDrag();
      PnlRepaintPlanWindow();
      WinRedrawAll();
      ScrSetCursor(PNL_CURSOR_ARROW);
      ScrShowCursor();
      GamRedrawShotScene();
      GamSetAimDragging(0);
      return 0;
    case MSG_MOUSEENTER:
      if (PlnAimDragActive()) {
        PnlSend(WID_PLANVIEW, MSG_MOUSEENTER);
        PnlSend(WID_PLANVIEW, MSG_LBUTTONDOWN);
      }
      if (ScrGetCursor() != PNL_CURSOR_CROSSHAIR) {
        ScrSetCursor(PNL_CURSOR_ARROW);
        ScrUpdate();
      }
      return 0;
    case MSG_RBUTTONUP:
      // Drops a golfer swing still waiting on the game screen, including one that PnlAimMarkerProc
      // put off with its retry timer.
      if (WinIsWindowIDInUse(WID_GAMESCREEN))
        WinKillTimers(PnlHandle(WID_GAMESCREEN), MSG_GS_GOLFERSWING);
      pnl_aim.last_point = lparam;
      if (PnlOverPlanWindow(lparam)) {
        PnlSend(WID_PLANVIEW, message, wparam, lparam);
      } else if (!GamGetRightClickMode()) {
        PlnPickAimPoint();
      }
      return 0;
    default: return WinBitmapProc(window, message, wparam, lparam);
  }
}

i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = 0;
  if (GamTimedSceneMessage(window, message, wparam, &result)) return result;
  switch (message) {
    case MSG_MOVE:
    case MSG_ENABLE:
    case MSG_DESTROY:
    case MSG_DISABLE:
    case MSG_HIDE:
    case MSG_SHOW:
    case MSG_KEY: return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_PAINT: return WinBitmapProc(window, message, wparam, lparam);
    case MSG_COMMAND:
      if (wparam == CMD_SETSTATE) return 0;
      return WinBitmapProc(window, message, wparam, lparam);
    case MSG_GS_GOLFERSWING: {
      const u16 screen = PnlHandle(WID_GAMESCREEN);
      if (GamIsAimDragging()) {
        // The retry timer belongs to the game screen, not to this window, and wparam carries the
        // swing number on to the next try.
        WinSetTimer(PNL_AIM_GOLFER_SWING_RETRY_MS, screen, MSG_GS_GOLFERSWING, wparam, 0);
        return 0;
      }
      MEMHANDLE pixels = 0;
      WinGetBitmapPixels(screen, &pixels);
      AnmSetBackgroundImage(pixels);
      if (u16 status = AnmLoadSwing(wparam)) ErrFatal(status);
      return 0;
    }
    // Messages not listed are swallowed here, whereas the panel hands them to the bitmap
    // procedure.
    default: return 0;
  }
}

void PnlInstallAimProcs() {
  GamSetScreenClassProc(PNL_CLS_AIM_PANEL, PnlAimPanelProc);
  GamSetScreenClassProc(CLS_AIMMARKER, PnlAimMarkerProc);
}

// Clears only the press record; the dragging flag and the plan window's drag state are kept by
// other modules.
void PnlAimPanelResetModule() { pnl_aim = PNL_AIM_PANEL{}; }
