// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include "core/types.h"

// A picture held by a toolkit window. Format: the pixel layout in the low bits (1 8-bit
// palette indices, 6 16-bit pixels, 7 24-bit ones); 0x20 constant alpha, 0x40 alpha map,
// 0x80 keyed drawing.
struct BITMAP_INFO {
  u16 directory;
  char name[32];
  u8 format;
  u16 width;
  u16 height;
  MEMHANDLE pixels;
  i16 source_x;
  i16 source_y;
  u16 frame_width;
  u16 frame_height;
  MEMHANDLE copy;
  u16 alpha;
};

// The record of a text-bearing window. Flags 0x1000: the text is a game-text line number,
// else the handle of a block with the raw text.
struct TEXT_INFO {
  u16 first;
  u16 flags;
  u8 text_colour;
  u8 background_colour;
  u8 third_colour;
  u16 font;
  u16 text;
  u8 pressed;
};

// The record of a slider bar: steps 0 is a continuous slider, else the value table holds
// steps u32 values.
struct SLIDER_INFO {
  u16 first;
  u16 flags;
  u16 steps;
  u16 position;
  u32 min;
  u32 max;
  MEMHANDLE table;
  u16 parts[4];
};

// The built-in window classes' procedures: no class draws or acts yet; every message gets
// the default window procedure's handling.
i16 WinBitmapProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinTextProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinXButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinLabelToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleLabelProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderBarProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderArrowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderTrackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderThumbProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinRadioButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinGroupProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinDlgButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinTextEntryProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinMsgBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
