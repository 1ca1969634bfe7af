// The in-game boxes of the game screen: the club box on the club bag (one button per club of the
// current player's bag, with its name, its club pictogram and its longest carry), the stance box
// (the open or closed stance of the feet, the ball's place in the stance and the tee height,
// which make up the stance word) and the options box (a column of entries over the bottom left
// corner, opened and closed by the options button 206).
//
// The builders stop at the first non-zero toolkit status and return it (the callers raise it).
#pragma once

#include "core/types.h"

enum : u16 {
  PNL_CLS_CLUB_BUTTON = 85,
  PNL_CLS_STANCE_TOGGLE = 141,  // the show and hide buttons 326 and 327 on the chip bar
  PNL_CLS_BALL_POSITION = 142,
  PNL_CLS_TEE_HEIGHT = 143,
  PNL_CLS_STANCE_FEET = 144,
  PNL_CLS_PLAN_VIEW_OPTION = 224,
  PNL_CLS_GREEN_GRID_OPTION = 225,
};
// The club button's text colours: selected, not selected, under the pointer.
enum : u8 { PNL_CLUB_SELECTED = 22, PNL_CLUB_NORMAL = 32, PNL_CLUB_HOT = 20 };
// The stance word: the open stance (bits 0-5) and the ball's place (6-11), signed; the tee
// height (12-14).
enum : u16 {
  PNL_STANCE_OPEN_SHIFT = 0,
  PNL_STANCE_BALL_SHIFT = 6,
  PNL_STANCE_FIELD_MASK = 0x3F,
  PNL_STANCE_TEE_SHIFT = 12,
  PNL_STANCE_TEE_MASK = 7,
  PNL_STANCE_LIMIT = 16,  // the open stance and the ball's place run -16..16 in steps of 4
  PNL_STANCE_STEP = 4,
  PNL_FEET_CENTRE_X = 492,
};
// A signed 6-bit field of the stance word.
i16 PnlStanceField(u16 stance, u16 shift);

// The club box: group 4300 on the parent (the club bag 214), one button 4311 + n of class 85 for
// the n-th club of the bag in two columns of 84 x 14 at 15-pixel rows, each with its name (game
// text 136 + club), a radio button of the club's category look (3 to 6) and its longest carry
// ("%3u" in metres, or yards with the imperial units option, truncated).
i16 PnlBuildClubBox(u16 parent);
// Class 85: a click on a button that is not selected selects it alone, makes its club current
// (nothing changes on the green), refreshes the chip indicator and the stance box and redraws
// the shot scene; selection colours its texts 22 (else 32, and 20 under the pointer); disabling
// and hiding are ignored (the box hides with the club bag).
i16 PnlClubButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The stance box 216 (hidden) on the parent (the game screen): its picture, the stance picture,
// the slider backs, the ball-position slider 352 (-16..16 in steps of 4, at step 5), the
// tee-height slider 336 (0..5, at step 3, no thumb), the tee picture 337, the open and closed
// stance buttons 329 and 330 and the feet 331 and 332.
i16 PnlBuildStanceBox(u16 parent);
// The box's controls from the stance word; the ball's place and the tee height rounded to the
// sliders' steps and written back.
void PnlRefreshStanceBox();
// Class 141: the show button opens the box (GamShowStanceBox), the hide button closes it; the
// clicked button gives way to the other.
i16 PnlStanceToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 142: the slider's value after a step or a drop becomes the ball's place.
i16 PnlBallPositionProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 143: the slider's value after an arrow step becomes the tee height and the tee
// picture's frame; the page steps and the dropped thumb are ignored.
i16 PnlTeeHeightProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 144: the open (329) and closed (330) stance buttons: a click turns the stance 4 more
// open or closed within -16..16 and moves the feet to 492 -+ v/4.
i16 PnlStanceFeetProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The options box: container 239 on the parent with one row per set bit of the mask, stacking
// upwards from y 420 with an overlap of 2 pixels, the lowest bit at the bottom; the container
// covers the rows. A count that is not the number of rows is fatal.
i16 PnlBuildOptionsBox(u16 parent, u16 count, u32 mask);
// Class 224: the plan window option flipped, the box closed through the options button.
i16 PnlPlanViewOptionProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 225: the box closed, the green grid switched (busy cursor meanwhile).
i16 PnlGreenGridOptionProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The procedures of the boxes' classes (GamSetScreenClassProc).
void PnlInstallBoxProcs();
