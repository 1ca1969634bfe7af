// Slider bars: a class-14 window holding two arrow buttons at its ends (class 15), the track
// between them (class 16) and a thumb dragged along it (class 17). A slider lies
// horizontally or vertically and is continuous (a position 0..65535 mapped linearly onto
// min..max) or stepped (a position that indexes a table of values the caller fills). The
// arrows step by a small step, a click on the bare track by a large one towards the click,
// and dropping the thumb sets the position from where it was dropped. The thumb's place is
// only a picture of the position, recomputed after every change; moving it repaints nothing.
//
// Also the control art, loaded once when the toolkit starts and freed with the root window:
// two art styles, each with four arrow strips of three frames (disabled, normal, pressed) and
// a track tile for each direction, and the seven radio-button looks (strips of two frames,
// off and on).
#pragma once

#include "core/types.h"
#include "gfx/image.h"

enum : u16 { WIN_ART_STYLES = 2, WIN_ARROW_DIRECTIONS = 4, WIN_RADIO_LOOKS = 7 };
// Arrow directions: the first (value down) and second (value up) arrow of a horizontal
// slider, at its left and right ends; of a vertical one, at its bottom and top ends.
enum : u16 { WIN_ARROW_LEFT = 0, WIN_ARROW_RIGHT = 1, WIN_ARROW_DOWN = 2, WIN_ARROW_UP = 3 };

// Slider flags: the art style (0 or 1; 2 and 3 draw as 1), vertical, no thumb; the second
// arrow's own copy of the flags has SLD_SECOND_ARROW.
enum : u16 { SLD_STYLE_MASK = 3, SLD_VERTICAL = 4, SLD_NO_THUMB = 8, SLD_SECOND_ARROW = 0x10 };
// Parts of a slider, in its child list in this order.
enum : u16 { SLD_PART_FIRST_ARROW, SLD_PART_SECOND_ARROW, SLD_PART_TRACK, SLD_PART_THUMB };
enum : u16 { SLD_TOP = 65535 };  // the last position of a continuous slider
// Arrow states, also the frame of the strip drawn.
enum : u16 { SLD_ARROW_DISABLED = 0, SLD_ARROW_NORMAL = 1, SLD_ARROW_PRESSED = 2 };

// The record of a slider bar, in its class-data word 0 (MID_SLIDERBAR). Steps 0 is a
// continuous slider; else the value table (a MID_WIN block) holds steps u32 values.
struct SLIDER_INFO {
  u16 first;
  u16 flags;
  u16 steps;
  u16 position;
  u32 min;
  u32 max;
  MEMHANDLE table;
  u16 parts[4];  // first arrow, second arrow, track, thumb (0 without one)
};
// The record of an arrow, in its class-data word 0 (MID_SLDARROW).
struct SLIDER_ARROW {
  u16 first;
  u16 flags;  // the slider's, with SLD_SECOND_ARROW on the second
  u16 state;
};

// Every operation on a slider handle checks that its class-data word 0 is a SLIDER_INFO;
// anything else is the fatal error EC_BAD_WINDOW_HANDLE, and so are a stepped operation
// without value table, WinGetSliderSteps on a continuous slider and WinSetSliderLimit on a
// stepped one.

// Builds the arrows, track and thumb inside a class-14 window already at its final place and
// size; a vertical slider wider than high is fatal. A stepped slider gets a zero-filled table
// for the caller to fill (and then a value to set); a continuous one has its thumb placed.
u16 WinCreateSliderBar(u16 slider, u16 flags, u16 steps, u16 position);
// Stores the flags, sizes the arrow to one frame of its strip and puts it at its end.
void WinSetupSliderArrow(u16 arrow, u16 flags);
// A new zero-filled table of that many steps (0: continuous); a position at or beyond a
// non-zero count becomes count - 1, and one at or beyond 0 from a stepped slider 65535.
u16 WinSetSliderStepCount(u16 slider, u16 steps, u16 position);
u16 WinGetSliderSteps(u16 slider, u16* steps, MEMHANDLE* table);
// which 0: the minimum, else the maximum.
void WinSetSliderLimit(u16 slider, u32 value, u16 which);

// Stepped: the table entry at the position; continuous: min + position x (max - min) / 65535
// in unsigned 32-bit arithmetic.
u32 WinGetSliderValue(u16 slider);
// Stepped: the first entry at or past the value in the table's direction; continuous: the
// value taken as a percentage (above 100 counts as 100). The thumb moves.
void WinSetSliderValue(u16 slider, u32 value);
// The position at that percentage (above 100 counts as 100) of the scale; the thumb moves.
void WinSetSliderPercent(u16 slider, u32 percent);
// One step by a command code 14 to 17; 1 when the position changed, 0 at the end of the scale
// or when the step is 0 (a track too short for a step); 1 for any other code.
u16 WinStepSlider(u16 slider, u16 code);
// Moves the thumb (MSG_MOVE) to where the position puts it; vertical sliders count from the
// bottom. A track no longer than the thumb keeps it at the track's start.
void WinPlaceSliderThumb(u16 slider);

u16 WinGetSliderPart(u16 slider, u16 n);
u16 WinIsSliderHorizontal(u16 slider);
u16 WinGetSliderStyle(u16 slider);  // flags & 3, as stored
u16 WinIsSecondArrow(u16 arrow);
u16 WinGetArrowDirection(u16 arrow);
u16 WinGetSliderArrowState(u16 arrow);
// 0 without thumb; horizontal: 1 when the point is at or right of the thumb's x; vertical: 1
// when it is above the thumb's y.
u16 WinIsPastSliderThumb(u16 slider, u32 point);
// The art style that slider flags draw with (0 or 1).
u16 WinSliderArtStyle(u16 flags);
// The thumb picture of slider flags: "SLDMKHZs.TGA" or "SLDMKVTs.TGA", s the art style + 1
// (13 bytes at least).
void WinThumbName(u16 flags, char* name);
// The thumb being dragged, 0 when none.
u16 WinGetDraggedThumb();

i16 WinSliderBarProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderArrowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderTrackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderThumbProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The slider art then the radio looks; the first non-zero status. A picture that cannot be
// read is fatal with its name.
u16 WinLoadControlArt();
u16 WinLoadSliderArt();
u16 WinLoadRadioArt();
void WinFreeControlArt();

// "SLBA00sd.QGB", s the style + 1, d the direction + 1.
const BITMAP_INFO* WinGetArrowStrip(u16 style, u16 direction);
// "SLBARCLs.TGA" (horizontal tracks) and "SLBARRWs.TGA" (vertical tracks).
const IMAGE_DESC* WinGetTrackTile(u16 style, u16 vertical);
// "RADB00l1.QGB", l the look + 1.
const BITMAP_INFO* WinGetRadioLook(u16 look);
// The file names of the art; written into `name` (13 bytes at least).
void WinArrowStripName(u16 style, u16 direction, char* name);
void WinTrackTileName(u16 style, u16 vertical, char* name);
void WinRadioLookName(u16 look, char* name);

// Draws frame n of a strip keyed at (x, y), one frame wide and high; a frame beyond the
// strip's last draws its last, and nothing is drawn without pixels.
void WinDrawStripFrame(const BITMAP_INFO* strip, u16 frame, i16 x, i16 y);

// Back to the state at process start (for tests).
void WinResetSliderModule();
