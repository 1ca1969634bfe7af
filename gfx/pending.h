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

// Fonts: no font files exist yet, so every font is one without glyphs. Measuring follows
// the rules for characters without a glyph (a space is 8 pixels wide and 8 high, others
// nothing; an empty text is 0 x 8); drawing puts no pixel on the screen.
i16 FntLoadFonts();
i16 FntFreeFont(u16 index);
void FntSelectFont(u16 index);
void FntSetTextColour(u8 colour);
i16 FntMeasureText(const char* text, u16* width, u16* height);
i16 FntDrawText(const char* text, i16 x, i16 y);

// JPEG decoding: there is no decoder yet; every file fails as the decoder's start-up would.
i16 JpgLoadFile(const char* name, MEMHANDLE* pixels, u16* width, u16* height);
