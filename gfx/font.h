// Bitmap fonts: the sixteen ".ADF" fonts of the data folder, glyphs of 16 intensity levels
// drawn through a shade ramp that runs from the colour key through blends of a background
// colour to the text colour, one pixel row at a time through the keyed picture slot.
//
// Characters are bytes of code page 850 (the pound sign is 156); glyphs exist for codes 32 to
// 255. Control codes in texts: 10 ends a line (lines are 2 pixels apart), 2 is followed by
// the palette indices of a text colour and its background, 3 by decimal digits that put the
// pen at that pixel column; other codes below 32 are ignored. A line is at most 640 pixels
// wide.
#pragma once

#include "core/types.h"

enum : u16 { FNT_FONTS = 16, FNT_COLOUR_SLOTS = 4, FNT_RAMP_LEVELS = 16 };
enum : u8 { FNT_FIRST_CHAR = 32 };
enum : u32 { FNT_HEADER_SIZE = 14, FNT_GLYPH_SIZE = 9, FNT_MAX_GLYPHS = 255 };

// A glyph entry as stored: the offset of its first intensity byte within the intensity data,
// the blank columns before it, the rows above it in the line, its size and its character.
struct FNT_GLYPH {
  u32 offset;
  u8 lead, top, width, height, code;
};
void FntParseGlyph(const u8* bytes, FNT_GLYPH* glyph);
void FntStoreGlyph(const FNT_GLYPH& glyph, u8* bytes);

// The file of each font index, in the data folder.
extern const char* const FntFileNames[FNT_FONTS];

// Frees the fonts loaded, loads all sixteen in order and selects font 0: 0, or the error of
// the first that fails (those before it stay loaded).
i16 FntLoadFonts();
// 0, the memory manager's error, or EC_FONT_LOAD for a file whose sizes do not fit its data,
// with more than 255 glyphs, a glyph below code 32 or a glyph outside the intensity data. A
// missing file is fatal. A later glyph of a character replaces an earlier one.
i16 FntLoadFont(u16 index, const char* file);
i16 FntFreeFont(u16 index);
// Makes a loaded font current; otherwise the current font stays.
void FntSelectFont(u16 index);
u16 FntGetCurrentFont();

// The size of a text in the current font: 0, or EC_TEXT_TOO_WIDE (width and height then as
// they were) as soon as a line passes 640 pixels. An empty text is 0 x 8; a space without a
// glyph is 8 wide and makes its line at least 8 high. A measurement that succeeds clears the
// capitals flag.
i16 FntMeasureText(const char* text, u16* width, u16* height);
// Draws the lines of a text (at most 1,023 characters) with its top-left corner at (x, y);
// empty lines take no room. 0, or EC_TEXT_TOO_WIDE with the lines before the wide one drawn.
i16 FntDrawText(const char* text, i16 x, i16 y);
// One line; its height in *height.
i16 FntDrawLine(const char* text, i16 x, i16 y, u16* height);

// Colours, by palette index of the current palette, for the current colour slot. Setting the
// text colour marks the slot as just used and resets its background to (255, 213, 158).
void FntSetTextColour(u8 colour);
// Index 0 stands for 9.
void FntSetTextBackground(u8 colour);
// Makes the slot that holds the colour current (1), or the least recently used one (0, for
// the caller to fill).
u16 FntSetColourSlot(u8 colour);
void FntBuildShadeRamp();
u16 FntGetColourSlot();
// Ramp entry 16 x slot + level, in the screen layout.
u16 FntGetRampEntry(u16 entry);

// While set, the next measurement takes each character by its capital.
u16 FntGetCapitals();
void FntSetCapitals(u16 on);
// The capital of a code page 850 character (the character itself when it has none).
u8 FntUpperCase(u8 c);

// Back to the state at process start (for tests).
void FntResetModule();
