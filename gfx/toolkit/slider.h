// Slider bars: the control art, loaded once when the toolkit starts and freed with the root
// window. Two art styles, each with four arrow strips of three frames (disabled, normal,
// pressed) and a track tile for each direction, and the seven radio-button looks (strips of
// two frames, off and on).
#pragma once

#include "core/types.h"
#include "gfx/image.h"

enum : u16 { WIN_ART_STYLES = 2, WIN_ARROW_DIRECTIONS = 4, WIN_RADIO_LOOKS = 7 };
// Arrow directions: the first (value down) and second (value up) arrow of a horizontal
// slider, at its left and right ends; of a vertical one, at its bottom and top ends.
enum : u16 { WIN_ARROW_LEFT = 0, WIN_ARROW_RIGHT = 1, WIN_ARROW_DOWN = 2, WIN_ARROW_UP = 3 };

// The slider art then the radio looks; the first non-zero status. A picture that cannot be
// read is fatal with its name (the status is returned during shutdown).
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

// The block named by a control's class-data word 0, which must be of that memory id (anything
// else is the fatal error EC_BAD_WINDOW_HANDLE; 0 is returned during shutdown).
MEMHANDLE WinGetControlRecord(u16 window, u8 memory_id);
// A control's record copied out of and back into its block (blocks are only 2-byte aligned);
// false, with the record zero-filled, when there is none.
bool WinReadControlBytes(u16 window, u8 memory_id, void* out, u32 size);
void WinWriteControlBytes(u16 window, u8 memory_id, const void* in, u32 size);
template <class T>
bool WinReadControl(u16 window, u8 memory_id, T* out) {
  return WinReadControlBytes(window, memory_id, out, sizeof(T));
}
template <class T>
void WinWriteControl(u16 window, u8 memory_id, const T& in) {
  WinWriteControlBytes(window, memory_id, &in, sizeof(T));
}
// A zero-filled record of that size and memory id into the window's class-data word 0; an
// allocation failure is fatal.
void WinAllocControlRecord(u16 window, u32 size, u8 memory_id);

// Back to the state at process start (for tests).
void WinResetSliderModule();
