// The golfer's shadow. Each swing animation has a shade file (".SHD") holding, per frame, a
// 128 x 128 map of how dark the ground is around the golfer. The map is laid on the ground as
// a grid of 17 x 9 world points around the ball, turned to the view and the sun, projected
// into the photo and scan-converted into a map index per pixel of the shadow's box; each swing
// frame the map is decoded and the photo under the shadow window darkened by it, except where
// the golfer, the flag or nearer ground and the hole's objects hide the shadow.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

enum : u16 {
  WID_SHADOW = 152,
  CLS_SHADOW = 171,
  SHD_CLASS_BYTES = 4,
  SHD_VERSION = 0x105,
  SHD_COMMAND_FRAME = 4,   // MSG_COMMAND code: the golfer's frame in the 32-bit parameter
  SHD_MAX_ROWS = 270,      // of the box
  SHD_MAX_EDGES = 63,      // of a scan row
  SHD_NO_SHADOW = 0xFFFF,  // an index block entry outside the shadow
  SHD_BLANK_SIDE = 20,     // of the hidden window's first bitmap
};
enum : u32 {
  SHD_HEAD_BYTES = 46,
  SHD_MAP_SIDE = 128,
  SHD_MAP_BYTES = SHD_MAP_SIDE * SHD_MAP_SIDE,
  SHD_INDEX_ENTRY_BYTES = 6,
};
// Where the fields of the file head lie.
enum : u32 {
  SHD_AT_VERSION = 4,
  SHD_AT_FRAMES = 22,
  SHD_AT_BALL_X = 28,
  SHD_AT_BALL_Y = 30,
  SHD_AT_INDEX = 32,
  SHD_AT_SUN = 36,
  SHD_AT_STRETCH = 38,
  SHD_AT_SIZE = 40,
  SHD_AT_DATA_LENGTH = 42,
};

// The player comes from the world's player provider, whether a lesson runs from the play mode.
// What else the shadow asks of the floors above; unset: return screen 0, no lesson view, and the
// window painted as a plain bitmap window.
struct SHD_HOOKS {
  u16 (*return_screen)();
  void (*lesson_view_rect)(i16 out[4]);  // left, top, right, bottom (exclusive)
  WINPROC picture_proc;
};
void ShdSetHooks(const SHD_HOOKS* hooks);  // null: none

// The flag as the shadow sees it: shown on the screen, its hold word, and its occlusion mask
// (a byte a pixel of WID_FLAG's bounds, non-zero where the flag shows): the pin flag's own
// unless tests give another.
struct SHD_FLAG_SOURCE {
  u16 (*on_screen)();
  u16 (*hold)();
  MEMHANDLE (*occlusion_mask)();
};
void ShdSetFlagSource(const SHD_FLAG_SOURCE* source);  // tests; null: the pin flag

// The hidden window under a parent, with its blank keyed bitmap: a toolkit status.
i16 ShdCreateWindow(u16 parent);
i16 ShdWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// After the options changed: the loaded swing's shade file with the shadows on (not while the
// return screen is 2), the window hidden and everything freed with them off.
void ShdApplyOption();
// The shade file of an animation (its name with the extension made ".SHD"), only with the
// shadows on: the whole file; or the head and the data after it with the frame count taken as
// 1 (the swing-test view). A missing, short or damaged file, or another version, leaves the
// shadow hidden. 1 when loaded.
u16 ShdLoad(const char* name);
// The golfer's scale over the raw perspective scale at a camera depth (1 where the raw scale is
// 0).
f64 ShdScaleRatio(i32 depth);
u16 ShdLoadChecked(const char* name);
// The whole file through the prefetch list: 1 when queued.
u16 ShdPrefetch(const char* name);
u16 ShdLoadPending();
void ShdWaitForLoad();
void ShdFree();
void ShdHideAndFree();
void ShdHideWindow();
void ShdInvalidatePicture();

// The shape for the current ball (1, or 0 and the shadow hidden and freed), and the picture
// of a frame into the window's bitmap (a frame past the last is the last).
u16 ShdBuildShape();
u16 ShdDrawPicture(u32 frame);
// Tests: the box (left, top, right, bottom exclusive) and its index block of the last shape.
void ShdGetBox(i16 out[4]);
MEMHANDLE ShdGetIndexBlock();
// Cuts a box (left, top, right, bottom exclusive) to the edge table's rows: half the excess,
// rounded up, from the top and the rest from the bottom.
void ShdFitRows(i16 box[4]);
// Decodes the frame's run code into a 16384-byte map: 0 when the frame lies outside the data.
u16 ShdDecodeFrame(const u8* file, u32 size, u32 frame, u16 head_only, u8* map);

void ShdResetModule();  // tests: nothing loaded (hooks kept)
