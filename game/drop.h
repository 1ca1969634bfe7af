// Taking a drop: from where the ball lies (one penalty stroke) or, after a shot that ended out
// of play, from the last point of its flight in play (the shot and one penalty stroke). The drop
// point lies on the line from the pin through that reference point, a whole number of yards
// behind it, on the first spot where a ball may lie and the golfer can swing; the drop panel's
// step buttons (or the arrow keys) move it one legal spot at a time along the line, its confirm
// and cancel end the drop. Also the stroke-and-distance move back to the previous position, and
// the replay of a recorded drop's steps.
#pragma once

#include "core/types.h"

enum : u16 {
  DRP_CLASS_STEP = 59,    // the step buttons 1290 and 1291
  DRP_CLASS_BUTTON = 60,  // the confirm and cancel buttons 1292 and 1293
  DRP_WID_PANEL = 1295,
  DRP_WID_FORWARD = 1290,   // towards the hole
  DRP_WID_BACKWARD = 1291,  // away from it
  DRP_WID_CONFIRM = 1292,
  DRP_WID_CANCEL = 1293,
  // The drop modes.
  DRP_MODE_FROM_BALL = 1,
  DRP_MODE_OUT_OF_PLAY = 2,
  // The keys the panel takes: up and down step, left and right are swallowed.
  DRP_KEY_ESCAPE = 27,
  DRP_KEY_UP = 200,
  DRP_KEY_LEFT = 203,
  DRP_KEY_RIGHT = 205,
  DRP_KEY_DOWN = 208,
};
// One yard in 16.16 metres, half of it, and the farthest yard an outward search tries.
enum : i32 { DRP_YARD = 59926, DRP_HALF_YARD = 29963, DRP_FARTHEST_YARDS = 1000 };

// Sets up the line and finds the first legal drop point behind the reference point. With
// test_only: 1 when there is one, and neither the ball, the player's shot state nor the panel
// changes. Otherwise the ball is put there and the drop panel shown. 0 when no point is found,
// and always for a drop from the ball before the hole's second shot.
u16 DrpStartDrop(u16 from_ball, u16 test_only);
void DrpSetMode(u16 mode);
u16 DrpGetMode();

// Whether a ball may lie at the point: in play, shown by a photo in the golfer mode and with a
// swing nothing blocks. The point's height becomes the ground's; the lie and the photo come back.
// The move of a ball without a swing tests its positions with it too.
u16 DrpTestPosition(i32 point[3], u16* lie, u16* photo);
// The same after a sound poll, for a drop point: 1 with the photo that shows it.
u16 DrpIsLegalDropPoint(i32 point[3], u16* photo);
// The next legal point towards the hole (down to yard 1) or away from it (up to yard 1000, or the
// remembered limit), counted from the point's yard count: 1 with the point and its photo.
u16 DrpSearchNearer(const i32 point[3], i32 out[3], u16* photo);
u16 DrpSearchFarther(const i32 point[3], i32 out[3], u16* photo);
// Shows and enables each step button when a legal point lies in its direction from the point,
// else hides and disables it.
void DrpUpdateStepButtons(const i32 point[3]);
// When found: the step buttons for the point, the ball there with its lie, club, aim and photo,
// shown without a swing, and a redraw.
void DrpMoveDropPoint(i32 point[3], u16 found, u16 photo);
// One stroke, and a second one in drop mode 2.
void DrpAddPenalty();
// Stroke and distance: the player's previous position again, a stroke added, the shot prepared
// again. Nothing without a previous position.
void DrpReplayFromPrevious();
u16 DrpHasPreviousPosition();

// The line: the yard count of a point ((horizontal distance from the reference point + half a
// yard) / one yard), and the point n yards behind the reference point on the ground.
u16 DrpYardCount(const i32 point[3]);
void DrpPointBehind(i32 yards, i32 out[3]);
void DrpGetReferencePoint(i32 out[3]);
void DrpGetStep(i32 out[2]);  // x and z, one yard towards the pin
// The outward limit: 1 with the limit once an outward search has run out of yards, else 0.
u16 DrpGetOutwardLimit(i32* limit);

// A recorded drop's steps: clicks on the backward step while the ball's yard count is below
// steps + 1, stopping after a click that left the ball where it was, at most `steps` clicks.
// Then, where the current player's shot entry `next_entry` of this hole is a swing (0: none),
// the ball goes where that swing started, if it is a legal drop point here: the player's drop.
// The replayed reference point can lie a little off the player's (a replayed roll differs by
// the random numbers its ground contacts draw), and with it the yards the steps reach.
void DrpReplaySteps(u16 steps, u16 next_entry = 0);

// The drop panel, children of the game screen, hidden: the toolkit's status.
i16 DrpCreateDropPanel();
// Hides the panel with the info panels, the lie picture and the plan view; a panel that is not
// shown is left as it is.
void DrpHidePanel();
i16 DrpStepButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);  // class 59
i16 DrpWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);      // class 60

void DrpResetModule();  // no mode, no line, no limit
