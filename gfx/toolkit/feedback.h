// The play screen's feedback bar, where the swing's power and accuracy are shown, with the
// putting scale of up to 19 notches and number labels it carries for putts; the queries that
// decide whether swing feedback is shown; the cut of the bar's shape out of a byte mask; and
// the 24 shirt-colour swatches of the player creation screen.
#pragma once

#include "core/types.h"

enum : u16 {
  CLS_SWATCH = 68,       // a rectangle drawn with the shirt palette
  CLS_FEEDBACKBAR = 88,  // 4 bytes of class data, as a bitmap window
  WID_FIRSTNOTCH = 361,  // notch i of the putting scale: 361 + i
  WID_FIRSTLABEL = 381,  // its label: 381 + i
  WID_SHIRTBUTTON = 695,
  WID_SWATCHES = 704,
};
enum : u16 {
  FBB_SCALE_ENTRIES = 19,
  FBB_FONT = 15,  // the labels' font, also the one their widths are measured in
  FBB_TEXT_FLAGS = 0x800,
  FBB_SWATCHES = 24,
  FBB_SWATCH_SELECTED_FRAME = 255,
  FBB_SWATCH_FRAME = 252,
};
// Commands: to the bar, lay the putting scale out; from a swatch to the shirt button, the
// colour chosen in lParam.
enum : u16 { CMD_PUTT_SCALE = 37, CMD_SHIRT_COLOUR = 22 };
// Feedback mode bits: feedback shown; the putting scale shown on the bar.
enum : u16 { FBB_MODE_FEEDBACK = 2, FBB_MODE_PUTT_SCALE = 8 };

// What the bar and the feedback queries read of the current player and the clubs: the club in
// hand, a player attribute (of the edit buffer when edit_buffer is 1), whether the player is
// scratch or better, and the putting scale (the step in metres, feet with imperial units, and
// the bar's x of the notch for putts of 1 to 19 steps, FBB_NO_NOTCH beyond the putter's
// reach). Installed by the game; unset, there is no player: club 0, every attribute 0, scratch,
// and no notches.
struct FBB_PROVIDER {
  u8 (*club)();
  u16 (*attribute)(u16 attribute, u16 edit_buffer);
  u16 (*scratch_or_better)();
  void (*putt_scale)(f32* step, u16 out[19]);
};
enum : u16 { FBB_NO_NOTCH = 0xFFFF };
void WinSetFeedbackProvider(const FBB_PROVIDER* provider);  // null: none

// The bar (hidden, at (138, 460), the size of "FBBAR.P24", keyed) with its 19 notches
// ("NOTCH.TGA") and 19 labels (class 30, "  ", font 15, colours 46 and 6), all hidden: 0 or
// the first toolkit error (the windows made so far stay).
i16 WinCreateFeedbackBar(u16 parent);
i16 WinFeedbackBarProc(u16 window, u16 message, u16 wparam, u32 lparam);

// 5 without the swing-feedback option; 10 for a player of skill level 0 or 1; 6 for a player
// of level 2, 5 when that player is scratch or better.
u16 WinGetFeedbackMode();
u16 WinIsFeedbackOn();
// 1 while the bar (which must exist) is shown.
u16 WinIsFeedbackBarShown();
// Clears the bytes of the mask that lie under the bar's opaque pixels. rect: left, top,
// right, bottom of the area the mask covers, edges included, rows right - left + 1 bytes.
// Nothing happens without a mask pointer or a bar picture, or when the block is too small
// for the rectangle.
void WinMaskFeedbackBar(MEMHANDLE mask, const i16 rect[4]);

// Group 704 at (172, 370) with 24 swatches in two rows of 12 on an 11-pixel pitch, swatch i
// filled with shirt colour i and framed in 255 when it is the selected colour, else in 252:
// 0 or the first toolkit error.
i16 WinCreateSwatches(u16 parent, u8 selected);
i16 WinSwatchProc(u16 window, u16 message, u16 wparam, u32 lparam);
