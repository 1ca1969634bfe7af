// The golfer in the reverse views of a shot (the second photo, view 4, or the inset window,
// view 2): a still of the golfer from the nearest of twelve directions 30 degrees apart,
// scaled to the golfer's size at the ball in that view and shown in a keyed picture window
// placed with the still's ball on the ball, the parts that scenery in front hides (view 4) or
// that lie outside the inset (view 2) left out.
#pragma once

#include "core/types.h"

enum : u16 { ANM_CLS_ALTVIEWGOLFER = 228 };
enum : u16 { ANM_ALT_VIEW_PHOTO = 4, ANM_ALT_VIEW_INSET = 2 };
// Golfer scales outside these bounds show nothing (percent).
enum : u16 { ANM_ALT_MIN_PHOTO = 5, ANM_ALT_MIN_INSET = 10, ANM_ALT_MAX_SCALE = 200 };

// Loads and shows the still for the view the flags pick (bit 0 view 4, taking precedence;
// bit 1 view 2, which first destroys a window left from before): 0; EC_REVERSE_VIEW_ONLY for
// neither bit; EC_POSITION_NOT_IN_PHOTO when the ball does not fit the view (or its golfer
// is too small or too large there), and then nothing is shown; EC_BAD_SPRITE_FRAME for a still
// whose frame does not decode; or the status of an allocation, the window or the scaling.
// A damaged file is fatal, naming it.
u16 AnmLoadAltView(const i32 ball[3], u16 flags, u16 parent);
// Scales the still into its window again (view 2: measured anew and moved); a scale outside
// the bounds hides the window and gives 0. 0, EC_POSITION_NOT_IN_PHOTO or the window's status.
u16 AnmScaleAltView(const i32 ball[3], u16 view);
// Makes the hidden parts transparent and shows the window; always 1.
u16 AnmBuildAltViewMask(u16 flags);
// The still's angle for the view's camera, 0 to 330 in steps of 30.
u16 AnmAltViewAngle(u16 view);
void AnmFreeAltView();    // frees the still's pixels
u16 AnmCloseAltView();    // frees them, hides nothing more, destroys the window
u16 AnmIsAltViewShown();  // 0, or the view's shown state (1 view 4, 2 view 2)

// Tests: the still's name last loaded, the scale, and whether the view is marked invalid.
const char* AnmAltViewName();
u16 AnmAltViewScale();
u16 AnmAltViewInvalid();

void AnmSetAltViewShown(u16 shown);  // tests of the views that give way to the still

void AnmAltViewResetModule();  // back to the state at process start (the blocks are the memory's)
