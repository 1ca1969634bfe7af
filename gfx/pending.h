// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include "core/types.h"

// Toolkit: there are no windows and no timed messages yet.
u16 WinRunMainLoop();
void WinRedrawAll();
u16 WinKillTimers(u16 window, u16 message);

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
