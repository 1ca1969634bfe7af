// Small built-in controls: the radio button (class 18), a two-state picture that a click
// flips; the rectangle (class 20), a filled, framed or bevelled box in palette colours that
// also serves as a highlight frame around another window; and the selection group (class 22),
// an invisible parent that keeps one of its children selected (the members whose
// WSTYLE_SELECTED bit is set count as chosen); and the text entry field (class 24), a one-line
// text window (a TEXT_INFO) in which the user types a line.
//
// The field is idle (keys pass to its parent, the cursor is free) until a click starts the
// edit: the field is selected, the cursor hidden, the mouse confined to the field, and the
// caret painted. Enter ends it. Only one field is edited at a time: the caret, a character
// index, is the toolkit's (-1 while unset). The edit works on a copy of at most 79 characters
// (a longer text is cut); typing stops at 78 characters and where the text would reach the
// parent's width less 5 pixels.
#pragma once

#include "core/types.h"

// The record of a radio button, in its class-data word 0 (MID_RADIO_B). The look's low three
// bits pick one of the seven radio looks (7 counts as 6); the state (0 off, 1 on) is also the
// frame drawn.
struct RADIO_INFO {
  u16 first;
  u16 look;
  u16 state;
};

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

enum : u16 {
  WIN_EDIT_BUFFER = 80,  // the working copy of a field's text, its zero included
  WIN_EDIT_MAX_TYPED = 78,
  KEY_BACKSPACE = 8,
  KEY_ENTER = 13,
  KEY_HOME = 199,
  KEY_LEFT = 203,
  KEY_RIGHT = 205,
  KEY_END = 207,
  KEY_INSERT = 210,
  KEY_DELETE = 211,
};

// Rectangles; a window without a rectangle record is the fatal error EC_BAD_WINDOW_HANDLE.
// Nothing is redrawn.
u16 WinSetRectStyle(u16 window, u16 style, u8 fill_colour, u8 frame_colour);
void WinSetRectColour(u16 window, u8 colour);
u8 WinGetRectColour(u16 window);
// A frame of four bands through the fill slot: top, left, right, bottom.
void WinDrawFrame(u8 colour, i16 x, i16 y, i16 width, i16 height, i16 thickness);

// Radio buttons; a window without a radio record is the fatal error EC_BAD_WINDOW_HANDLE.
// WinSetRadioLook sizes the window to one frame of the look.
u16 WinSetRadioLook(u16 window, u16 look);
u16 WinGetRadioState(u16 window);
// The look of the art a radio look number draws.
u16 WinRadioArtLook(u16 look);

// The first child in list order whose WSTYLE_SELECTED bit is set, 0 when there is none.
u16 WinGetGroupSelection(u16 group);

// The key's low byte for 32..122, Enter (13) and the edit keys; else 0.
u8 WinFilterEditChar(u16 key);
// 1 for Backspace (8), Home (199), Left (203), Right (205), End (207), 210 and Delete (211).
u16 WinIsEditKey(u16 key);
// The caret of the field being edited, -1 while unset.
i16 WinGetEditCaret();

i16 WinRadioButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinRectProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinGroupProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinTextEntryProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Back to the state at process start (for tests).
void WinResetControlsModule();
