// The pin flag: a pole with a waving flag on top, placed and scaled by projecting the pin into
// the current photo, mirrored when the wind blows the other way, hidden behind the golfer and
// whatever the occlusion masks call nearer, and hiding the ball and the effects behind it. A
// pin outside the picture shows an arrow at that edge. Each placement tells the commentary how
// much of the flag can be seen.
#pragma once

#include "core/types.h"

// The flag's windows (made by the game screen) and class.
enum : u16 {
  WID_FLAGLEFT = 343,  // arrows at the screen edges
  WID_FLAGRIGHT = 345,
  CLS_FLAG = 32,
};
// The commentary fact a placement reports: 0 off screen or behind, 1 the pin's foot seen but
// part of the flag hidden, 2 nothing of it hidden.
enum : i32 { FLG_FACT_VISIBILITY = 6 };
// Code of the MSG_COMMAND sent to the alternative-view golfer before the flag paints.
enum : u16 { FLG_ALT_GOLFER_COMMAND = 37 };
// The pin's height in 16.16 m (2.3 m).
enum : i32 { FLG_PIN_HEIGHT = 150732 };

// What the flag asks of the play floor. Unset: no commentary, a ball that is not on the green.
struct FLG_HOOKS {
  void (*set_fact)(i32 id, i32 value);
  u16 (*ball_lie)();  // the current player's lie; material in the low byte (1 the green)
};
void FlgSetHooks(const FLG_HOOKS* hooks);  // null: all unset

// Start-up: registers CLS_FLAG and loads "FLAGTOP.QGB" and "FLAGPOLE.TGA" from the default
// data path; 0 or the load's status.
u16 FlgInit();
void FlgFree();
// Places and scales the flag for the current view; an arrow for a pin off the picture.
// Scaling and allocation failures are fatal.
void FlgPlace();
// Hides the flag with the ball on the green or the pin not placed, else shows it: 1 shown.
u16 FlgShowIfVisible();
// The next frame of the strip, scaled into the flag top.
void FlgScaleFrame();
// One waving step of a shot frame when due.
void FlgAnimate(u32 ticks);
// Waving period in steps of 25 ms: 5 calm, then 4, 3, 2 as the wind rises.
u16 FlgWaveSpeed();
// 0 with hold, the flag not shown or not placed; else whether waving is allowed.
u16 FlgWaveValue();
// 1 when the shown flag top overlaps one of the panels above.
u16 FlgOverlapsPanels();
// Lets the flag hide a sprite whose distance (whole metres) is not less than the pin's: the
// mask bytes (rows of the rectangle's width) under the flag top's opaque pixels and under the
// whole pole become 0. Always 0: masking cannot fail.
u16 FlgMaskSprite(u8* mask, u16 distance, i16 x, i16 y, i16 w, i16 h);
void FlgClearGolferMask();
i16 FlgWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Accessors. Mode 0 while the photo is the golfer's own, 1 once the flight moved the view.
void FlgSetMode(u16 mode);
void FlgSetWaveHold(u16 hold);
u16 FlgGetWaveHold();
void FlgSetWaveValue(u16 allowed);
u16 FlgGetVisibleWord();  // placed
u16 FlgIsShown();
u16 FlgIsOnScreen();  // WID_FLAG exists and is not hidden
MEMHANDLE FlgGetOcclusionMask();
i32 FlgGetDepth();
void FlgSetLastWaveTime(u32 ticks);
// Tests: the flag rectangle (x, y, w, h), the pole's offset in it, whether it is mirrored and
// the next frame of the strip.
void FlgGetRect(i16 rect[4]);
u16 FlgGetPoleOffset();
u16 FlgIsMirrored();
u16 FlgGetFrameIndex();
void FlgSetShown(u16 shown);
// The state at process start (the memory's reset releases the blocks; the hooks stay).
void FlgResetModule();
