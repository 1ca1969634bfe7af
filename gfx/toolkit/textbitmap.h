// Text and bitmap windows: the records that carry a window's picture (BITMAP_INFO) and its line
// of text (TEXT_INFO), the built-in classes that draw them (class 2 pictures, class 4 texts),
// the game text by line number, loading pictures and animation strips into windows, and a few
// operations on window pictures: copying a rectangle out, the pixel hit test, byte masks.
//
// Both records are blocks a window owns through its first class-data word (memory ids
// MID_BITMAP and MID_TEXTINFO); the window's destruction frees them with their blocks. Making
// a record where that word holds a block of another kind is the fatal error
// EC_BAD_WINDOW_HANDLE; readers take such a window as one without the record.
#pragma once

#include "core/types.h"
#include "gfx/image.h"  // BITMAP_INFO

// Text flags: the background style in bits 0..2 (1 filled, 2 stippled), the button type
// (skin number + 1) in bits 3..6, then alignment, tight margins, game-text line numbers and
// capitals.
enum : u16 {
  TXT_BACKGROUND_MASK = 0x0007,
  TXT_FILLED = 1,
  TXT_STIPPLED = 2,
  TXT_BUTTON_TYPE_MASK = 0x0018,  // as WinGetButtonType gives it
  TXT_BUTTON_TYPE_SHIFT = 3,
  TXT_LEFT = 0x0100,
  TXT_CENTRED = 0x0200,
  TXT_RIGHT = 0x0400,
  TXT_TIGHT = 0x0800,
  TXT_BY_ID = 0x1000,
  TXT_CAPITALS = 0x2000,
};
// The button types of WinGetButtonType.
enum : u16 { BTN_BACK = 8, BTN_NEXT = 16, BTN_THIRD = 24 };

// The record of every text-bearing window. The text is a game-text line number (TXT_BY_ID) or
// the handle of a MID_WIN block with the raw text (0 for none).
struct TEXT_INFO {
  u16 first;
  u16 flags;
  u8 text_colour;
  u8 background_colour;  // also the blend colour of the glyph edges
  u8 third_colour;
  u16 font;
  u16 text;
  u8 pressed;  // 1 while a button built on this record is held down
};

// The record of a window, or null (none, or a first class-data word of another kind). Valid
// while the window keeps the record.
BITMAP_INFO* WinGetBitmapRecord(u16 window);
TEXT_INFO* WinGetTextRecord(u16 window);
// The record in a block (null unless it is one of that kind).
BITMAP_INFO* WinBitmapFromBlock(MEMHANDLE block);
TEXT_INFO* WinTextFromBlock(MEMHANDLE block);
// Bytes a pixel of a picture record, from the layout in its format: 5 and 6 give 2, 7 gives 3,
// any other 1.
u32 WinBitmapBytesPerPixel(u8 format);
// The pixel layout of the screen as a format's low bits: 1, 6 or 7 for 1, 2 or 3 bytes a pixel.
u8 WinScreenLayout();

// Game text: an id at or beyond the line count gives the last line.
const char* WinGetTextByID(u16 id);
// The text a record shows: its game-text line or its raw block ("" for none).
const char* WinRecordText(const TEXT_INFO* info);

// Text windows. A window without TEXT_INFO is left alone by the setters; the getters answer 0.
// WinSetText: a raw-text block becomes the window's (freed with it); an id where the window
// holds raw text, or the reverse, is fatal. The stored flags, colours and font of an existing
// record stay; a new record takes the flags, the current font and the default colours of its
// background style. The window grows (never shrinks) to the text with its margins.
u16 WinSetText(u16 window, u16 text, u16 flags);
u16 WinSetTextString(u16 window, const char* text, u16 flags);
// A whole text file (path index, name) as the window's raw text, flags 0x800.
u16 WinLoadTextFile(u16 window, u16 path, const char* name);
// WinSetText on child slot 1 (the label of a labelled toggle); 56 with fewer child slots.
u16 WinSetSecondChildText(u16 window, u16 text, u16 flags);
// The text copied into the buffer of that many bytes, cut to fit and always ended by a zero
// (nothing is written when size is 0); "" when there is none.
u16 WinGetText(u16 window, char* buffer, u32 size);
// String length + 1, or 0 when there is no text.
u16 WinGetTextLength(u16 window, u32* length);
// The text's size in the window's font (0 x 0 without TEXT_INFO); the current font stays.
u16 WinGetTextSize(u16 window, u16* width, u16* height);
// A new font: the window grows to the text's size in it (no margins); the current font stays.
void WinSetFont(u16 window, u16 font);
u16 WinGetFont(u16 window);
// The button-type bits of the text flags, unshifted: BTN_BACK, BTN_NEXT, BTN_THIRD or 0.
u16 WinGetButtonType(u16 window);
u8 WinGetTextColour3(u16 window);
// Colour setters store the bytes and redraw nothing; a window that is not there is fatal.
void WinSetTextColour(u16 window, u8 colour);
void WinSetTextColour2(u16 window, u8 colour);
void WinSetTextColour3(u16 window, u8 colour);
void WinSetTextColours(u16 window, u8 text_colour, u8 background_colour);
// Background style 2 (stippled) when the argument is non-zero, else 1 (filled).
void WinSetTextBackgroundStyle(u16 window, u16 stippled);
// Draws a TEXT_INFO for the window in that table slot: background, then the text in the
// record's font (which becomes current), placed by the flags. A capital text of 120
// characters or more, and a text that cannot be measured, are fatal.
void WinDrawText(u16 slot, MEMHANDLE text_info);

// Bitmap windows. A picture that does not load is fatal with its path, and so is a name of 32
// characters or more. A window of size 0 x 0 takes the picture's (or the frame's) size.
u16 WinSetBitmapFromFile(u16 window, u16 directory, const char* name, u16 keyed);
u16 WinSetAnimBitmapFromFile(u16 window, u16 directory, const char* name, u16 keyed);
// The record is copied into the window's (made when missing) and sizes the window.
u16 WinSetBitmapInfo(u16 window, const BITMAP_INFO* record);
u16 WinSetBitmapPixels(u16 window, MEMHANDLE pixels);
// EC_NO_BITMAP_INFO (and 0) without a record.
u16 WinGetBitmapPixels(u16 window, MEMHANDLE* out);
// EC_NO_WINDOW_BITMAP (and null) without a record, a pixel block or a format.
u16 WinGetBitmapInfo(u16 window, BITMAP_INFO** out);
u16 WinHasBitmapByID(u16 wid);
u16 WinHasBitmapData(u16 window);
// Frames of a strip: a frame height of 0 is one frame; a frame beyond the last shows frame 0.
// 56 without a record.
u16 WinSetAnimFrame(u16 window, u16 frame);
u16 WinSetAnimFrameByID(u16 wid, u16 frame);
// The number of frames (count_wanted non-zero) or the frame shown.
u16 WinGetAnimFrame(u16 window, u16* out, u16 count_wanted);
u16 WinGetAnimFrameByID(u16 wid, u16* out, u16 count_wanted);
// New window and picture size, the pixel block resized to it; 1, or 0 without a picture or
// when the resize fails.
u16 WinResizeBitmap(u16 window, u16 width, u16 height);
// The screen rectangle (x, y, w, h) out of the window's picture placed at the window's
// position, packed into destination (w x h pixels of the picture's size); what lies outside
// the picture, or everything without one, is 0.
u16 WinCopyBitmapRect(u16 window, i16 x, i16 y, i16 width, i16 height, u8* destination);
// The same into a destination of that many bytes (nothing is written past it).
u16 WinCopyBitmapRectSized(u16 window, i16 x, i16 y, i16 width, i16 height, u8* destination,
                           u32 destination_bytes);
// 1 when the point lies in the rectangle {left, top, right, bottom} (edges included) on a pixel
// of the window's picture that is not transparent (0 in 8-bit pictures, the colour key in
// 16-bit ones, near magenta in 24-bit ones).
u16 WinBitmapHitTest(u16 window, u32 point, const i16 rectangle[4]);

// Byte masks, 255 set. WinMaskFromPixels: 255 where the pixel is not the colour key (option 1
// reverses it; option 2 mirrors the row). WinMaskClipRect: the mask covers {left, top, right,
// bottom} (edges included); the clip rectangle's right and bottom are exclusive. 0 is written
// with option 2, else 255; inside the clip rectangle with option 1, else outside it.
u16 WinMaskFromPixels(u8* mask, const u16* pixels, u32 count, u32 options);
u16 WinMaskClipRect(const i16 mask_rect[4], const i16 clip_rect[4], MEMHANDLE mask, u32 options);

// The class procedures.
i16 WinBitmapProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinTextProc(u16 window, u16 message, u16 wparam, u32 lparam);

// Shared with the button and message box classes.
// The first steps of setting a text: the record reused (its raw text freed, its font selected)
// or made (the flags and the current font; a button's colours stay 0), the id-or-raw rule, the
// text stored and measured in the current font (in capitals with the stored flag 0x2000).
u16 WinStoreText(u16 window, u16 text, u16 flags, bool button, TEXT_INFO** out, u16* width,
                 u16* height);
// The picture record in a class-data word, made (zero-filled) when the word is empty: null with
// the status when it cannot be made, fatal when the word holds a block of another kind.
BITMAP_INFO* WinMakeBitmapRecord(u16 window, u16 word, u16* status);
// A zero-filled block of that size and memory id, or the existing one grown to it.
u16 WinEnsureBlock(MEMHANDLE* handle, u32 size, u8 memory_id);
// The pixels of a block (null when it does not resolve or is smaller than bytes).
u8* WinBlockPointer(MEMHANDLE handle, u32 bytes);
// Draws w x h pixels of a block at (x, y), keyed or not; nothing when the block is smaller.
void WinDrawPixels(MEMHANDLE pixels, u32 offset_pixels, i16 x, i16 y, u16 w, u16 h, bool keyed);
