// The procedures of the play screen's windows: the golfer and its swing clip clock, the video
// window and the ball drawn into its clip, the small labels, the flag top's timer, the chip
// toggle, the view panel button and the close-the-hole text; the stance box and the choice of
// a club from the bag.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

enum : u16 {
  GAM_CLASS_GOLFER = 27,
  GAM_CLASS_VIDEO = 31,
  GAM_CLASS_CHIP_TOGGLE = 86,
  GAM_CLASS_INFO_TEXT = 135,
  GAM_CLASS_CLOSE_HOLE_YES = 136,  // the button of the close-the-hole question
};

// Window ids the procedures address.
enum : u16 {
  GAM_WID_STANCE_TOGGLE = 329,
  GAM_WID_STANCE_FEET = 330,
  GAM_WID_TEE_SLIDER = 336,
  GAM_WID_TEE_PICTURE = 337,
  GAM_WID_STANCE_OK = 352,
  GAM_WID_LABEL_SHOWN_AFTER = 616,  // shown when 617 hides on command 28
  GAM_WID_LABEL_HIDE_AND_SHOW = 617,
  GAM_WID_LABEL_HIDE = 619,
};

enum : u16 { GAM_TEXT_CLOSE_HOLE_QUESTION = 449 };

// MSG_COMMAND codes of the golfer window (242). 29 and 30 take the analysis clip in lParam;
// 37 the frame time to draw.
enum : u16 {
  GAM_GOLFER_SHADOW = 4,        // repaint the shadow with the last frame
  GAM_GOLFER_PREFETCH = 29,     // start reading the clip in the background
  GAM_GOLFER_BUILD = 30,        // start building it
  GAM_GOLFER_START_CLOCK = 31,  // the clip starts now
  GAM_GOLFER_STEP = 32,         // paint the frame due: 0 once the clip is over, else 1
  GAM_GOLFER_DRAW = 37,         // draw the frame at lParam, shadow with it
};
// MSG_COMMAND codes of a video window; lParam first frame (low half) and last (high half).
enum : u16 {
  GAM_VIDEO_SHOT_STEP = 23,   // the hole clip's frame at the shot clock's target
  GAM_VIDEO_OPEN = 24,        // open the hole's clip
  GAM_VIDEO_START = 25,       // seek to the first frame, paint it, start the clip clock
  GAM_VIDEO_SHOW = 34,        // show the named clip's frame in lParam, start the clock
  GAM_VIDEO_NAMED_STEP = 35,  // the named clip's frame due
  GAM_VIDEO_RESTART = 36,     // the clip clock starts now
};
// The flag top's timer command (CMD_SETSTATE).
enum : u16 { GAM_FLAG_TIMER_CODE = CMD_SETSTATE };
// Label commands.
enum : u16 { GAM_LABEL_HIDE_AND_SHOW = 28, GAM_LABEL_HIDE = 33 };

enum : u32 {
  GAM_GOLFER_FRAME_TICKS = 15907,  // an analysis clip frame (1/75 s)
  GAM_VIDEO_FRAME_TICKS = 99420,   // a hole clip frame
  GAM_VIDEO_LEAD_TICKS = 49710,    // the clip runs this far ahead of the shot clock
};
inline u32 GamPackFrames(u16 first, u16 last) { return first | static_cast<u32>(last) << 16; }

i16 GamGolferWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamVideoWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// One pixel of the ball at the shot time in the video window's inner area, unless the clip's
// depth matte hides it; with restore 0 the pixel the last ball covered is put back first.
void GamDrawBallInVideo(u16 restore);
i16 GamLabelWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamFlagTimerWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamChipToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamViewPanelButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 GamInfoTextProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Refreshes the stance box and shows it, the tee slider only on the tee.
void GamShowStanceBox();
// The club of club box button `button` (4311 + its place in the bag) made current, unless it
// is current already or the ball is on the green; with update the swing for it is chosen and
// its preview started.
void GamChooseClubFromBag(u16 update, u16 button);

// Tests: the clip clocks' state.
struct GAM_CLIP_CLOCKS {
  u32 golfer_start;    // tick the analysis clip started
  i16 golfer_last;     // frame last painted, -1 before the first
  u32 video_start;     // tick the video clip started
  u32 video_time;      // the shot's clip time
  u16 repaint;         // a repaint pending on a page-flipping display
  i16 ball_x, ball_y;  // the video ball's last pixel (-1: none)
};
const GAM_CLIP_CLOCKS* GamGetClipClocks();

void GamWindowsResetModule();  // the state at process start
