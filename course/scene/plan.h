// The plan view: a small overhead picture of the hole (window WID_PLANVIEW) with the pin and
// the ball, on which the player drags an arrow to aim; the drag moves the aim marker along
// the main photo. Its geometry comes from the hole's plan camera file, which sets view 5.
// A right click on the main photo picks a ground point there and shows a photo looking at it.
#pragma once

#include "core/types.h"

enum : u16 {
  CLS_PLANVIEW = 42,
  PLN_CLASS_DATA_BYTES = 4,
  PLN_VIEW = 5,
  PLN_WID_VIEWBOX = 280,  // a game screen window the plan closes when it switches the view
  PLN_BLINK_CODE = 26,    // MSG_COMMAND code of the blink timer
  PLN_BLINK_MS = 500,
  PLN_MSG_GOLFERSWING = 512,  // the game screen's private messages the plan cancels
  PLN_MSG_SENDSELF = 524,
  PLN_MSG_REDRAWSCENE = 520,
  PLN_PIN_COLOUR = 44,
  PLN_BALL_COLOUR = 1,
  PLN_BALL_BLINK_COLOUR = 20,
  PLN_ARROW_COLOUR = 7,
  PLN_LEFT_X = 10,
  PLN_RIGHT_X = 520,
  PLN_TOP_Y = 100,
};
// The plan camera file's tags: the 16-bit pairs (3, 1) eye, (4, 1) target, (12, 1) vertical
// field of view, stored big-endian; the values (big-endian f32) follow the tag's 4 bytes.
enum : u16 { PLN_TAG_EYE = 3, PLN_TAG_TARGET = 4, PLN_TAG_FOV = 12, PLN_TAG_SECOND = 1 };
// Statuses of the camera load: the file cannot be read, or it lacks a value.
enum : u16 { PLN_CANNOT_READ = 57, PLN_BAD_CONTENTS = 59 };
// An aim within this of the pin does not move the marker (16.16 m).
enum : i32 { PLN_NEAR_PIN = 0x190000 };
// The most an aim may turn from the view's direction (radians), and the marker's pixels per
// unit of its tangent.
constexpr f64 PLN_MAX_TURN = 0.3926990875;
constexpr f64 PLN_MARKER_SPAN = 800.0;

// The player comes from the world's player provider; unset, the ball lies on the championship
// tee with lie 0, the club is the 1 Wood and swing 1 is chosen. What else the plan asks of the
// play floor; unset: the aim marker at x 320 that nothing moves, no right-click mode, the
// options box closed, and nothing to tell, load or render.
struct PLN_HOOKS {
  u16 (*aim_marker_x)();
  void (*set_aim_marker_x)(u16 x);
  void (*set_aim_dragging)(u16 dragging);
  u16 (*right_click_mode)();
  void (*set_right_click_mode)(u16 mode);
  u16 (*right_click_toggle)();
  void (*set_right_click_toggle)(u16 toggle);
  u16 (*options_box_open)();
  void (*load_swing_preview)(u16 swing);
  void (*render_ball_views)();
  void (*redraw_shot_scene)();
};
void PlnSetHooks(const PLN_HOOKS* hooks);  // null: all unset

// The plan camera file's values as the program reads them: every tag is looked for at every
// byte offset and the last one whose values lie wholly inside the data wins; eye and target
// in 16.16 m. 0, or PLN_BAD_CONTENTS when a tag is missing, the field of view is -1.0 or a
// coordinate is not a number or lies outside what 16.16 holds (-32768 m to under 32768 m).
u16 PlnParseCamera(const u8* data, u32 size, i32 eye[3], i32 target[3], f32* field_of_view);
// "GPLANnn.CAM" of the current hole in the course's general folder.
void PlnCameraFileName(char* out, u32 out_size);
// Reads the current hole's plan camera into view 5, its viewport the plan window's rectangle
// less one pixel on each side, and the world units per plan pixel from the pin and the ball.
// 0, PLN_CANNOT_READ or PLN_BAD_CONTENTS (view 5 then as it was).
u16 PlnLoadCamera();
// The world units (16.16 m) per plan pixel along x and z (0 when pin or ball did not project).
void PlnGetUnitsPerPixel(i32* x_units, i32* z_units);

// Registers the plan window's class (CLS_PLANVIEW, 4 data bytes, PlnWindowProc).
void PlnRegisterClass();
i16 PlnWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Moves the plan window to the right (x 520) when the golfer sprite ends left of x 521 and the
// club bag is hidden, else to the left (x 10); a change of side reloads the camera.
void PlnPlaceWindow();
// The right click on the main view: right-click mode, the ground under the pointer in view 0,
// and the main view switched to a photo that looks at it when there is ground with a material.
void PlnPickAimPoint();
// The last pick: 1 with the ground point, else 0.
u16 PlnGetPickedPoint(i32 out[3]);

// The aim drag's accessors (the aim panel's).
void PlnStartAimDrag(u16 wid);
void PlnStopAimDrag();
u16 PlnAimDragActive();
void PlnSetPressed();
void PlnClearPressed();
u16 PlnIsPressed();
// 1 when the point (x | y << 16) lies inside the window's rectangle and it is not hidden.
u16 PlnPointInWindow(u16 wid, u32 point);
// 0 with the ball on the green or the apron or within PLN_NEAR_PIN of the pin, else 1.
u16 PlnAimAllowed();

// The geometry of the aim. The ball's plan point (view 5); the marker x for a plan point (the
// bearing from the ball against view 0's heading, held within PLN_MAX_TURN, where the pointer
// is put back to the last plan point), which updates the last plan point; the aim point at the
// club's distance toward the marker, which becomes the last plan point; the end of the arrow
// toward a point, cut at the last opaque pixel of the plan picture.
void PlnBallPlanPoint(i16 out[2]);
i16 PlnMarkerXFromPoint(i16 x, i16 y);
void PlnComputeAimPoint();
void PlnGetLastPlanPoint(i16 out[2]);
void PlnCutArrow(const i16 from[2], const i16 to[2], i16 out[2]);
// The blink word of the ball's dot.
u16 PlnBlinkWord();

// Back to the state at process start (the hooks stay).
void PlnResetModule();
