/*
 * Draws the plan window, turns a mouse drag on it into an aim, and switches the main view to a
 * photo of a picked ground point. The window procedure receives paint, blink and mouse messages
 * and passes them to helpers that share one state record, whose centre is the last plan point, the
 * tip of the aim arrow. A drag goes from press through held to release: the press records a
 * baseline, held messages move the marker window, and the release commits the marker x through the
 * hooks. Point and marker x convert into each other through view 5, so the plan camera must be
 * loaded first.
 */
#include "course/scene/plan.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/input.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/provider.h"
#include "course/scene/flag.h"
#include "course/scene/photo.h"
#include "course/scene/photochoice.h"
#include "course/views.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/distances.h"

namespace {
constexpr f64 PLN_PI = 3.14159265358979323846;

PLN_HOOKS pln_hooks{};

// The last plan point is written by the drag, by PlnComputeAimPoint and by PlnDrawArrow. The two x
// values taken at the press belong together: PlnDragMarkerX uses their difference, so one must not
// be refreshed without the other.
struct PLN_STATE {
  i32 picked[3];
  u16 picked_valid;
  i16 last[2];         // the last plan point
  i16 marker_at_down;  // the aim marker's x then
  i16 x_at_down;       // the marker x of the drag's first point
  u16 pressed;
  u16 drag_wid;  // 0: no drag
  u16 blink;
  i32 x_units, z_units;
};
PLN_STATE pln{};

void PlnBall(i32 out[3]) {
  if (PrvPlayer()->ball_position)
    PrvPlayer()->ball_position(out);
  else
    CrsGetTeePosition(out, TEE_CHM);
}
u16 PlnLie() { return PrvPlayer()->ball_lie ? PrvPlayer()->ball_lie() : 0; }
u16 PlnMarkerX() { return pln_hooks.aim_marker_x ? pln_hooks.aim_marker_x() : 320; }
u16 PlnRightClickMode() { return pln_hooks.right_click_mode ? pln_hooks.right_click_mode() : 0; }
u16 PlnOptionsBoxOpen() { return pln_hooks.options_box_open ? pln_hooks.options_box_open() : 0; }
void PlnRenderBallViews() {
  if (pln_hooks.render_ball_views) pln_hooks.render_ball_views();
}
void PlnRedrawShotScene() {
  if (pln_hooks.redraw_shot_scene) pln_hooks.redraw_shot_scene();
}

// The window of a wid, 0 when there is none.
u16 PlnHandle(u16 wid) { return WinIsWindowIDInUse(wid) ? WinGetWinHandleFromWindowID(wid) : 0; }
bool PlnShown(u16 wid) { return PlnHandle(wid) && WinIsShownByID(wid); }
// The window's bounds {left, top, right, bottom}, right and bottom one past; false without it.
bool PlnBounds(u16 wid, i16 bounds[4]) {
  return PlnHandle(wid) && WinGetBoundsFromWindowID(wid, bounds) == 0;
}

// A message to a window that does not exist is dropped silently, so callers need not test for the
// window first.
void PlnSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0) {
  if (const u16 window = PlnHandle(wid)) WinSendMessage(window, message, wparam, lparam);
}

u16 PlnBigEndian16(const u8* p) { return static_cast<u16>(p[0] << 8 | p[1]); }
f32 PlnBigEndianFloat(const u8* p) {
  // Each byte is widened to u32 before its shift; as a plain int, a first byte of 0x80 or more
  // would be shifted into the sign bit.
  const u32 bits = static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 |
                   static_cast<u32>(p[2]) << 8 | p[3];
  f32 value;
  std::memcpy(&value, &bits, 4);
  return value;
}
// A coordinate that 16.16 holds (-32768 m up to, not including, 32768 m; not NaN).
bool PlnFitsFixed(f32 metres) { return metres >= -32768.0f && metres < 32768.0f; }
// Converting a value outside the i32 range is undefined, so PlnFitsFixed has to pass first. The
// fraction is cut toward zero: 1.5 m becomes 98304.
i32 PlnToFixed(f32 metres) { return static_cast<i32>(static_cast<f64>(metres) * 65536.0); }

// The angle brought into 0..2 pi.
f64 PlnWrap(f64 a) {
  // fmod keeps the sign of its first argument: -0.5 stays -0.5, and the next line lifts it to
  // about 5.78.
  a = std::fmod(a, 2 * PLN_PI);
  return a < 0 ? a + 2 * PLN_PI : a;
}
// A full turn is 65536 heading units, so 16384 gives a quarter turn, pi / 2.
f64 PlnHeading0() { return CamViewHeading(0) * (2 * PLN_PI / 65536.0); }

// The aim panel's horizontal centre and the limits of the marker within it.
void PlnPanelSpan(i16* centre, i16* low, i16* high) {
  // PlnBounds leaves these values alone when there is no aim panel, which gives centre 320 and
  // limits 12 and 628.
  i16 b[4] = {0, 0, 640, 480};
  PlnBounds(WID_AIMPANEL, b);
  *centre = static_cast<i16>((b[0] + b[2]) / 2);
  *low = static_cast<i16>(b[0] + 12);
  *high = static_cast<i16>(b[2] - 12);
}
// Takes an i32 so that a sum beyond the i16 range is clamped before it is narrowed.
i16 PlnClampToPanel(i32 x) {
  i16 centre, low, high;
  PlnPanelSpan(&centre, &low, &high);
  return static_cast<i16>(x < low ? low : x > high ? high : x);
}

bool PlnOnGameScreen(u16 window) {
  return PlnShown(WID_GAMESCREEN) && !WinTestStyle(window, WSTYLE_HIDDEN);
}

// A cross of two diagonal 5 x 5 strokes.
void PlnDrawDot(const i16 p[2], u8 colour) {
  ScrDrawLine(static_cast<i16>(p[0] - 2), static_cast<i16>(p[1] - 2), static_cast<i16>(p[0] + 2),
              static_cast<i16>(p[1] + 2), colour);
  ScrDrawLine(static_cast<i16>(p[0] - 2), static_cast<i16>(p[1] + 2), static_cast<i16>(p[0] + 2),
              static_cast<i16>(p[1] - 2), colour);
}

// The arrow from the ball toward the aim point, cut at the plan picture's edge.
void PlnDrawArrow() {
  i16 ball[2], end[2];
  PlnBallPlanPoint(ball);
  PlnCutArrow(ball, pln.last, end);
  // Unless the drag started on the plan itself, the cut tip replaces the last plan point. During a
  // plan drag the point stays as the pointer set it.
  if (pln.drag_wid != WID_PLANVIEW) std::memcpy(pln.last, end, sizeof end);
  ScrDrawLine(ball[0], ball[1], end[0], end[1], PLN_ARROW_COLOUR);
  // Two strokes back from the tip: an eighth of the line turned by the 2.14 pairs (0.375,
  // -0.375) and (0.375, 0.375), 45 degrees either way at 0.53 of its length, doubled.
  const i32 dx = (ball[0] - end[0]) / 8, dy = (ball[1] - end[1]) / 8;
  const i32 turns[2][2] = {{6144, -6144}, {6144, 6144}};
  for (const auto& t : turns) {
    // For an arrow 80 pixels straight up, dx is 0 and dy is 10, so the pairs give (3, 3) and (-4,
    // 3): the shift rounds 3.75 down to 3 and -3.75 down to -4. Doubled, the strokes end 6 right
    // and 8 left of the tip, 6 below it. An arrow under 8 pixels in both directions gets no
    // visible head.
    const i32 x = (dx * t[0] - dy * t[1]) >> 14, y = (dx * t[1] + dy * t[0]) >> 14;
    ScrDrawLine(end[0], end[1], static_cast<i16>(end[0] + 2 * x), static_cast<i16>(end[1] + 2 * y),
                PLN_ARROW_COLOUR);
  }
}

void PlnPaint(u16 window) {
  // May move the window and reload view 5, so it has to come before anything is projected for this
  // paint.
  PlnPlaceWindow();
  if (!PlnOnGameScreen(window)) return;
  WinBitmapProc(window, MSG_PAINT, 0, 0);
  i32 pin[3];
  CrsGetPinPosition(pin);
  i16 p[2];
  if (CamProjectPoint(pin, p, PLN_VIEW) != CAM_BEHIND) PlnDrawDot(p, PLN_PIN_COLOUR);
  // Drawn before the ball's dot, which therefore stays on top of the arrow's start.
  if (pln.pressed && PlnAimAllowed()) PlnDrawArrow();
  PlnBallPlanPoint(p);
  PlnDrawDot(p, pln.blink ? u8{PLN_BALL_BLINK_COLOUR} : u8{PLN_BALL_COLOUR});
}

// The marker x of a drag point: the marker's x at the drag's start moved by the change of the
// point's marker x, kept within the aim panel.
i16 PlnDragMarkerX(i16 x, i16 y) {
  // With the marker at 300 and the first point's marker x at 320, a point worth 350 gives 330, so
  // the marker does not jump when the drag starts. The call to PlnMarkerXFromPoint also updates
  // the last plan point, which the next paint uses.
  return PlnClampToPanel(pln.marker_at_down + PlnMarkerXFromPoint(x, y) - pln.x_at_down);
}

void PlnShowMarkerAt(i16 x) {
  i16 pin[2];
  CrsPinScreenPoint(pin);
  PlnSend(WID_AIMMARKER, MSG_MOVE, 0,
          WinPackPoint(static_cast<i16>(x - 12), static_cast<i16>(pin[1] - 12)));
}

// Starts a drag from the existing aim, not from where the button went down: the pointer is moved
// to the arrow's tip. The cursor hidden and the pointer confined here are restored in PlnRelease,
// so each path that ends a drag must go through it.
void PlnButtonDown(u16 window) {
  if (PlnRightClickMode() || PlnOptionsBoxOpen()) return;
  if (pln_hooks.set_aim_dragging) pln_hooks.set_aim_dragging(1);
  PlnSend(WID_FLAG, MSG_SHOW);
  PlnSetPressed();
  InpSetMousePosition(pln.last[0], pln.last[1]);
  pln.marker_at_down = static_cast<i16>(PlnMarkerX());
  pln.x_at_down = PlnMarkerXFromPoint(pln.last[0], pln.last[1]);
  if (const u16 marker = PlnHandle(WID_AIMMARKER)) {
    WinKillTimers(marker, PLN_MSG_SENDSELF);
    PlnShowMarkerAt(pln.marker_at_down);
    WinSendMessage(marker, MSG_SHOW, 0, 0);
  }
  ScrHideCursor();
  i16 bounds[4] = {0, 0, 639, 479};
  PlnBounds(WID_PLANVIEW, bounds);
  InpSetMouseWindow(bounds[0], bounds[1], bounds[2], bounds[3]);
  if (const u16 screen = PlnHandle(WID_GAMESCREEN)) WinKillTimers(screen, PLN_MSG_GOLFERSWING);
  // Set before the repaint, because PlnDrawArrow compares this id with the plan's to decide
  // whether it may overwrite the last plan point.
  PlnStartAimDrag(WinGetWindowID(window));
  WinPaintAndFlip(window);
  PlnRenderBallViews();
}

void PlnButtonHeld(u16 window, u32 point) {
  const i16 x = WinPointX(point), y = WinPointY(point);
  // Leaving the window ends the drag: the pointer goes back to the last plan point and the window
  // sends itself the click message that runs PlnRelease.
  if (!PlnPointInWindow(WinGetWindowID(window), point)) {
    InpSetMousePosition(pln.last[0], pln.last[1]);
    if (pln.pressed) WinSendMessage(window, MSG_CLICK, 0, WinPackPoint(pln.last[0], pln.last[1]));
    return;
  }
  if (PlnRightClickMode() || PlnOptionsBoxOpen()) return;
  if (!PlnAimAllowed()) return;
  // PlnDragMarkerX stores the new plan point, so this has to precede the repaint for the arrow to
  // follow the pointer.
  PlnShowMarkerAt(PlnDragMarkerX(x, y));
  WinPaintAndFlip(window);
  PlnRenderBallViews();
}

// Commits the aim, or in right-click mode flips the toggle instead. The clean-up after the
// branches runs in both cases, also when aiming is not allowed.
void PlnRelease() {
  if (!PlnRightClickMode()) {
    if (!PlnOptionsBoxOpen()) FlgShowIfVisible();
    if (PlnAimAllowed()) {
      if (pln_hooks.set_aim_marker_x)
        pln_hooks.set_aim_marker_x(static_cast<u16>(PlnDragMarkerX(pln.last[0], pln.last[1])));
      // 1 stands for nothing to preview: a swing is loaded only if the player's update changes
      // this value.
      u16 swing = 1;
      const PRV_PLAYER_PROVIDER* player = PrvPlayer();
      if (player->update_stance_and_aim) player->update_stance_and_aim(PrvClub(), &swing);
      if (swing != 1 && pln_hooks.load_swing_preview) pln_hooks.load_swing_preview(swing);
    }
  } else if (pln_hooks.set_right_click_toggle) {
    pln_hooks.set_right_click_toggle(
        !(pln_hooks.right_click_toggle ? pln_hooks.right_click_toggle() : 0));
  }
  PlnSend(WID_AIMMARKER, MSG_HIDE);
  PlnStopAimDrag();
  PlnClearPressed();
  InpSetMouseWindow(0, 0, 639, 479);
  ScrSetCursor(0);
  WinRedrawAll();
  ScrShowCursor();
  PlnRedrawShotScene();
}

// The main view switched to a photo of the picked point.
void PlnSwitchMainView() {
  // Returns early only after a photo was chosen and installed. With no valid pick, or when the
  // selection fails, control falls through to the click on the view panel button at the end.
  const u16 screen = PlnHandle(WID_GAMESCREEN);
  if (screen) WinKillTimers(screen, PLN_MSG_REDRAWSCENE);
  if (u16 box = PlnHandle(PLN_WID_VIEWBOX)) WinDestroyWindow(&box);
  if (pln.picked_valid) {
    for (u16 m : {MSG_HIDE, MSG_SHOW, MSG_DISABLE, MSG_ENABLE}) PlnSend(WID_GAMESCREEN, m);
    PlnSend(WID_VIEWPANELBUTTON, MSG_ENABLE);
    PlnSend(WID_VIEWPANELBUTTON, MSG_SHOW);
    // A copy, so the selection cannot alter the pick that PlnGetPickedPoint hands out.
    i32 point[3] = {pln.picked[0], pln.picked[1], pln.picked[2]};
    PHOTO_KEY key = 0;
    if (PhoSelectForPosition(point, &key, PHO_MODE_AIM, 4) == 0) {
      PhoDecideGrid(&key);
      MEMHANDLE image = 0;
      PhoMakeCurrent(&key, &image, 1);
      PhoSetCurrent(key);
      if (screen) WinSetBitmapPixels(screen, image);
      // The golfer animation gets the same image as the window, so both work from one photo.
      AnmSetBackgroundImage(image);
      PlnSend(WID_VIEWPANELBUTTON, MSG_COMMAND, CMD_REFRESH, 1);
      i32 ball[3];
      PlnBall(ball);
      if (CamPointOnScreen(ball, 0)) PlnSend(WID_SHOTVIEW, MSG_SHOW);
      WinRedrawAll();
      PlnRedrawShotScene();
      return;
    }
  }
  PlnSend(WID_VIEWPANELBUTTON, MSG_CLICK);
  WinRedrawAll();
}
}  // namespace

// The table is copied, so the caller's struct need not outlive the call.
void PlnSetHooks(const PLN_HOOKS* hooks) { pln_hooks = hooks ? *hooks : PLN_HOOKS{}; }

// The outputs are written only after every check has passed, so on failure the caller's values are
// untouched.
u16 PlnParseCamera(const u8* data, u32 size, i32 eye[3], i32 target[3], f32* field_of_view) {
  bool have_eye = false, have_target = false, have_fov = false;
  f32 points[2][3] = {}, fov = 0;  // eye, target in metres
  // A tag counts only when its values lie inside the data.
  for (u32 at = 0; at + 4 <= size; ++at) {
    if (PlnBigEndian16(data + at + 2) != PLN_TAG_SECOND) continue;
    const u16 tag = PlnBigEndian16(data + at);
    const u8* v = data + at + 4;
    // The loop condition keeps at + 4 within size, so this subtraction cannot wrap. An eye at
    // offset 0 needs 16 bytes in all; with 15, only 11 follow the tag and it is ignored.
    if ((tag == PLN_TAG_EYE || tag == PLN_TAG_TARGET) && size - at - 4 >= 12) {
      // The comparison serves as the row index: 0 for the eye, 1 for the target.
      for (int k = 0; k < 3; ++k) points[tag == PLN_TAG_TARGET][k] = PlnBigEndianFloat(v + 4 * k);
      (tag == PLN_TAG_EYE ? have_eye : have_target) = true;
    } else if (tag == PLN_TAG_FOV && size - at - 4 >= 4) {
      fov = PlnBigEndianFloat(v);
      have_fov = true;
    }
  }
  if (!have_eye || !have_target || !have_fov || fov == -1.0f) return PLN_BAD_CONTENTS;
  for (const f32* point : points)
    for (int k = 0; k < 3; ++k)
      if (!PlnFitsFixed(point[k])) return PLN_BAD_CONTENTS;
  for (int k = 0; k < 3; ++k) {
    eye[k] = PlnToFixed(points[0][k]);
    target[k] = PlnToFixed(points[1][k]);
  }
  *field_of_view = fov;
  return 0;
}

void PlnCameraFileName(char* out, u32 out_size) {
  char folder[CFG_PATH_SIZE + 16];
  CrsGeneralFolder(-1, folder, sizeof folder);
  // Hole 7 gives GPLAN07.CAM. Nothing is put between folder and name, so the folder must already
  // end in its separator.
  std::snprintf(out, out_size, "%sGPLAN%02u.CAM", folder, CrsGetCurrentHole());
}

u16 PlnLoadCamera() {
  char name[CFG_PATH_SIZE + 32];
  PlnCameraFileName(name, sizeof name);
  u32 size = 0;
  if (FilSizeByName(name, &size) != 0) return PLN_CANNOT_READ;
  FIL_STREAM* stream = nullptr;
  if (FilFOpen(&stream, name, FIL_READ | FIL_BINARY) != 0 || !stream) return PLN_CANNOT_READ;
  std::vector<u8> data(size);
  // An empty file skips the read and is then turned down by the parser as bad contents, not as
  // unreadable.
  const u32 got = size ? FilFRead(data.data(), 1, size, stream) : 0;
  FilFClose(stream);
  if (got != size) return PLN_CANNOT_READ;
  i32 eye[3], target[3];
  f32 fov = 0;
  // Leaves before the viewport or the camera is touched, which keeps the previous view 5 usable.
  if (const u16 rc = PlnParseCamera(data.data(), size, eye, target, &fov)) return rc;
  i16 b[4];
  if (PlnBounds(WID_PLANVIEW, b))
    CamSetViewport(static_cast<i16>(b[2] - b[0] - 2), static_cast<i16>(b[3] - b[1] - 2),
                   static_cast<i16>(b[0] + 1), static_cast<i16>(b[1] + 1), PLN_VIEW);
  CamLookAt(eye, target, fov, PLN_VIEW);
  i32 pin[3], ball[3];
  CrsGetPinPosition(pin);
  PlnBall(ball);
  i16 ps[2], bs[2];
  // Cleared first, so the units stay 0 when pin or ball lies behind the camera.
  pln.x_units = pln.z_units = 0;
  if (CamProjectPoint(pin, ps, PLN_VIEW) != CAM_BEHIND &&
      CamProjectPoint(ball, bs, PLN_VIEW) != CAM_BEHIND) {
    const i32 dx = pin[0] - ball[0], dz = pin[2] - ball[2];
    // A pin 200 m away in x and 50 pixels across gives 13107200 / 50 = 262144, or 4 m per pixel.
    // The result is signed, and when both share a column the whole distance is kept, which avoids
    // dividing by zero.
    pln.x_units = ps[0] != bs[0] ? dx / (ps[0] - bs[0]) : dx;
    pln.z_units = ps[1] != bs[1] ? dz / (ps[1] - bs[1]) : dz;
  }
  return 0;
}

void PlnGetUnitsPerPixel(i32* x_units, i32* z_units) {
  *x_units = pln.x_units;
  *z_units = pln.z_units;
}

void PlnRegisterClass() { WinRegisterClass(CLS_PLANVIEW, PLN_CLASS_DATA_BYTES, PlnWindowProc); }

i16 PlnWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOVE:
    case MSG_ENABLE:
    case MSG_DISABLE: return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_PAINT: PlnPaint(window); return 1;
    case MSG_DESTROY:
    case MSG_HIDE:
      WinKillTimers(window, MSG_COMMAND);
      return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_SHOW:
      // The marker, club or ball may have changed while the window was hidden, so the arrow's tip
      // is worked out afresh.
      PlnComputeAimPoint();
      WinSetTimer(PLN_BLINK_MS, window, MSG_COMMAND, PLN_BLINK_CODE, 0);
      return WinDefWindowProc(window, message, wparam, lparam);
    case MSG_COMMAND:
      if (wparam == PLN_BLINK_CODE && PlnOnGameScreen(window)) {
        // Painted before the blink word flips, so a new colour appears with the next paint.
        WinPaintAndFlip(window);
        WinKillTimers(window, MSG_COMMAND);
        // Each tick arms the next one after the old timer is removed. In right-click mode it is
        // not armed again, and the blinking rests until the window is next shown.
        if (!PlnRightClickMode()) WinSetTimer(PLN_BLINK_MS, window, MSG_COMMAND, PLN_BLINK_CODE, 0);
        pln.blink = !pln.blink;
      }
      return 0;
    case MSG_LBUTTONDOWN: PlnButtonDown(window); return 0;
    case MSG_LBUTTONHELD: PlnButtonHeld(window, lparam); return 0;
    // Also reached from PlnButtonHeld when the pointer leaves the window.
    case MSG_CLICK: PlnRelease(); return 0;
    default: return 0;
  }
}

void PlnPlaceWindow() {
  const u16 window = PlnHandle(WID_PLANVIEW);
  if (!window) return;
  u16 gx = 0, gy = 0, gw = 0, gh = 0;
  AnmGetScreenPos(&gx, &gy);
  AnmGetFrameSize(&gw, &gh);
  // A golfer sprite at x 300 and 200 wide ends at 500, which leaves room on the right.
  const bool right = gx + gw < 521 && !PlnShown(WID_CLUBBAG);
  WIN_POINT at{};
  WinGetPosition(window, &at);
  const i16 x = right ? i16{PLN_RIGHT_X} : i16{PLN_LEFT_X};
  // PlnPaint calls this each time, so the usual case has to end here without a move or a file
  // read.
  if (at.x == x && at.y == PLN_TOP_Y) return;
  const bool moved = at.x != x;
  WinSendMessage(window, MSG_MOVE, 0, WinPackPoint(x, PLN_TOP_Y));
  if (moved) {
    // The viewport comes from the window's bounds, so the load follows the move; the aim point is
    // projected through view 5, so it follows the load.
    PlnLoadCamera();
    PlnComputeAimPoint();
  }
}

void PlnPickAimPoint() {
  if (pln_hooks.set_right_click_mode) pln_hooks.set_right_click_mode(1);
  u16 buttons = 0;
  i16 screen[2];
  InpReadMouse(&buttons, &screen[0], &screen[1]);
  // The material is looked up only when the pointer's ray met the ground, since otherwise there is
  // no point to test.
  pln.picked_valid = CamScreenToGround(screen, pln.picked, 0) && TerMaterialAt(pln.picked, 0) != 0;
  PlnSwitchMainView();
}

// The point is copied in either case, so callers must test the result before using it.
u16 PlnGetPickedPoint(i32 out[3]) {
  std::memcpy(out, pln.picked, sizeof pln.picked);
  return pln.picked_valid;
}

void PlnStartAimDrag(u16 wid) { pln.drag_wid = wid; }
// Tells the hook that dragging ended. PlnStartAimDrag does not tell it of the start; PlnButtonDown
// does that itself.
void PlnStopAimDrag() {
  pln.drag_wid = 0;
  if (pln_hooks.set_aim_dragging) pln_hooks.set_aim_dragging(0);
}
u16 PlnAimDragActive() { return pln.drag_wid != 0; }
void PlnSetPressed() { pln.pressed = 1; }
void PlnClearPressed() { pln.pressed = 0; }
u16 PlnIsPressed() { return pln.pressed; }

u16 PlnPointInWindow(u16 wid, u32 point) {
  i16 bounds[4];
  if (!PlnBounds(wid, bounds) || WinTestStyleByID(wid, WSTYLE_HIDDEN)) return 0;
  const i16 x = WinPointX(point), y = WinPointY(point);
  return x >= bounds[0] && x < bounds[2] && y >= bounds[1] && y < bounds[3];
}

u16 PlnAimAllowed() {
  // Only the low byte of the lie holds the material.
  const u8 material = static_cast<u8>(PlnLie() & 0xFF);
  if (material == 1 || material == 2) return 0;
  i32 ball[3];
  PlnBall(ball);
  // The limit is 25 m (0x19 in the whole part), and a ball at exactly 25 m may still be aimed.
  return CrsDistanceToPin(ball) >= PLN_NEAR_PIN;
}

void PlnBallPlanPoint(i16 out[2]) {
  i32 ball[3];
  PlnBall(ball);
  CamProjectPoint(ball, out, PLN_VIEW);
}

i16 PlnMarkerXFromPoint(i16 x, i16 y) {
  i16 b[2];
  PlnBallPlanPoint(b);
  // Screen y grows downward, so the difference is reversed. With dx as its first argument, atan2
  // then measures clockwise from straight up, as a heading does.
  const f64 dx = x - b[0], up = b[1] - y;
  const f64 bearing = up == 0 ? PLN_PI / 2 : std::atan2(dx, up);
  f64 a = PlnWrap(bearing - PlnHeading0());
  // Wrapped angles put a left turn near 2 pi: -0.1 becomes about 6.18, above the lower edge of
  // about 5.89, and passes. Anything between the two limits is turned too far and is set to the
  // nearer one, and the last plan point stays as it was.
  if (a > PLN_MAX_TURN && a < 2 * PLN_PI - PLN_MAX_TURN) {
    InpSetMousePosition(pln.last[0], pln.last[1]);
    a = a < PLN_PI ? PLN_MAX_TURN : 2 * PLN_PI - PLN_MAX_TURN;
  } else if (PlnPointInWindow(WID_PLANVIEW, WinPackPoint(x, y))) {
    pln.last[0] = x;
    pln.last[1] = y;
  }
  i16 centre, low, high;
  PlnPanelSpan(&centre, &low, &high);
  // A point 25 right of and 100 above the ball, with heading 0, has tangent 0.25 and lands about
  // 200 pixels right of centre. At the turn limit the offset is 331, which can pass the panel's
  // edge, so PlnDragMarkerX clamps the result.
  return static_cast<i16>(centre + static_cast<i32>(std::tan(a) * PLN_MARKER_SPAN));
}

// The reverse of PlnMarkerXFromPoint: the marker's offset gives the direction and the club gives
// the length.
void PlnComputeAimPoint() {
  i16 centre, low, high;
  PlnPanelSpan(&centre, &low, &high);
  const f64 direction = std::atan((PlnMarkerX() - centre) / PLN_MARKER_SPAN) + PlnHeading0();
  i32 ball[3], pin[3];
  PlnBall(ball);
  CrsGetPinPosition(pin);
  i16 b[2], p[2];
  PlnBallPlanPoint(b);
  CamProjectPoint(pin, p, PLN_VIEW);
  // Widened before subtracting, so that distant coordinates cannot overflow an i32.
  const f64 world =
      std::hypot(static_cast<f64>(pin[0]) - ball[0], static_cast<f64>(pin[2]) - ball[2]);
  const f64 plan = std::hypot(static_cast<f64>(p[0] - b[0]), static_cast<f64>(p[1] - b[1]));
  const f64 metres = static_cast<f64>(ClbGetMaxDistance(PrvClub()) >> 16);
  // The ball-to-pin line sets one scale for both axes: 400 m shown as 200 pixels makes a 250 m
  // club 125 pixels long. With the ball at the pin the length is 0 and the aim point falls on the
  // ball.
  const f64 pixels = world > 0 ? metres * 65536.0 * plan / world : 0;
  pln.last[0] = static_cast<i16>(b[0] + std::sin(direction) * pixels);
  pln.last[1] = static_cast<i16>(b[1] - std::cos(direction) * pixels);
}

void PlnGetLastPlanPoint(i16 out[2]) {
  out[0] = pln.last[0];
  out[1] = pln.last[1];
}

void PlnCutArrow(const i16 from[2], const i16 to[2], i16 out[2]) {
  // Starting at the ball gives an arrow of no length when there is no window or the very first
  // pixel fails.
  out[0] = from[0];
  out[1] = from[1];
  const u16 window = PlnHandle(WID_PLANVIEW);
  if (!window) return;
  i16 bounds[4];
  PlnBounds(WID_PLANVIEW, bounds);
  // The bounds are one past the edge, while the hit test is given the last column and row inside.
  const i16 inside[4] = {bounds[0], bounds[1], static_cast<i16>(bounds[2] - 1),
                         static_cast<i16>(bounds[3] - 1)};
  // A line walk from the ball: the last pixel on the screen over an opaque pixel of the picture.
  i32 x = from[0], y = from[1];
  // Bresenham's walk with dy kept negative. From (0, 0) to (4, 2) the error starts at 2 and the
  // walk visits (1, 1), (2, 1), (3, 2) and (4, 2).
  const i32 dx = std::abs(to[0] - x), dy = -std::abs(to[1] - y);
  const i32 sx = x < to[0] ? 1 : -1, sy = y < to[1] ? 1 : -1;
  i32 error = dx + dy;
  for (;;) {
    // Tested before the narrowing to i16 below. The walk ends at the first pixel that fails either
    // test, so opaque parts beyond a gap are not reached.
    if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
    if (!WinBitmapHitTest(window, WinPackPoint(static_cast<i16>(x), static_cast<i16>(y)), inside))
      return;
    out[0] = static_cast<i16>(x);
    out[1] = static_cast<i16>(y);
    if (x == to[0] && y == to[1]) return;
    // Taken once for both tests; recomputing it after the x step would change the path.
    const i32 e2 = 2 * error;
    if (e2 >= dy) error += dy, x += sx;
    if (e2 <= dx) error += dx, y += sy;
  }
}

u16 PlnBlinkWord() { return pln.blink; }

void PlnResetModule() { pln = PLN_STATE{}; }
