// Small built-in controls: the rectangle (class 20), a filled, framed or bevelled box in
// palette colours that also serves as a highlight frame around another window.
#pragma once

#include "core/types.h"

// The record of a rectangle, in its class-data word 0 (MID_RECT_INFO). The fill colour is
// also the frame's colour of a box framed but not filled, whose frame byte is then the
// frame's thickness (taken as 1 to 250).
struct RECT_INFO {
  u16 first;
  u16 style;
  u8 fill_colour;
  u8 frame_colour;
};
enum : u16 { RECT_FILLED = 1, RECT_FRAMED = 4, RECT_BEVELLED = 0x10 };
enum : u8 { RECT_MAX_THICKNESS = 250, RECT_BEVEL_COLOUR = 1 };

// Rectangles; a window without a rectangle record is the fatal error EC_BAD_WINDOW_HANDLE.
// Nothing is redrawn.
u16 WinSetRectStyle(u16 window, u16 style, u8 fill_colour, u8 frame_colour);
void WinSetRectColour(u16 window, u8 colour);
u8 WinGetRectColour(u16 window);
// A frame of four bands through the fill slot: top, left, right, bottom.
void WinDrawFrame(u8 colour, i16 x, i16 y, i16 width, i16 height, i16 thickness);

i16 WinRectProc(u16 window, u16 message, u16 wparam, u32 lparam);
