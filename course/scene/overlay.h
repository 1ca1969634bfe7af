// Depth-sorted overlays of the shot view: the effect sprites of a frame (divots, splashes) and
// the ball, drawn farthest first over the photo with the pixels that nearer things hide (the
// golfer, the hole's objects and ground, the flag, the panels) left out, then put back once
// the frame has been shown. Also the byte-mask operations the overlays and the golfer's
// shadow share.
#pragma once

#include "core/types.h"

// A byte mask and the screen rectangle it covers (right and bottom exclusive); the block holds
// (right - left) x (bottom - top) bytes, row by row. In a finished overlay mask a non-zero
// byte means hidden.
struct MASK_RECT {
  MEMHANDLE mask;
  i16 left, top, right, bottom;
};

// MskCombine's operations: AND keeps the destination only where the source is non-zero, OR
// sets it to 255 where the source is non-zero, CLEAR and SET write 0 and 255 without reading
// the source.
enum : u16 { MSK_AND = 1, MSK_OR = 2, MSK_CLEAR = 3, MSK_SET = 4 };
// Over the overlap of the two rectangles clipped to the screen: 0 when it is empty, else 1
// (also for an unknown operation, which changes nothing). Each rectangle addresses its own
// block with its own row width. A block that does not resolve is fatal.
u16 MskCombine(MASK_RECT* destination, const MASK_RECT* source, u16 operation);
// Every byte of the mask; nothing for a mask without block.
void MskFill(const MASK_RECT* mask, u8 value);
void MskInvert(const MASK_RECT* mask);
// destination := 255 wherever the source byte of the same index is non-zero, over the
// destination's size.
void MskMerge(const MASK_RECT* destination, const MASK_RECT* source);

// One effect sprite, kept by its client. Depth: camera depth in 16.16 m, negative in front
// (more negative is farther); the draw callback paints into the image (0: nothing to draw this
// frame). The rectangle is the sprite's screen area this frame (x1, y1 exclusive). The blocks:
// image and saved background 2 bytes a pixel, mask and cached mask 1 byte a pixel.
struct OVERLAY_SPRITE;
typedef u16 (*OVL_DRAW)(OVERLAY_SPRITE* sprite);
struct OVERLAY_SPRITE {
  i32 depth;
  OVL_DRAW draw;
  void* user;
  i16 x0, y0, x1, y1;
  MEMHANDLE image, mask, saved, cached_mask;
  u32 generation;  // the overlay generation it was allocated in
  u32 capacity;    // pixels the blocks hold
  u16 wants_cached_mask;
  u16 cached_mask_built;
};
enum : u16 { OVL_MAX_SPRITES = 24 };

// 0 when a block is already there or an allocation fails (the sprite is then left without
// blocks); a capacity of 0 allocates nothing. A wanted cached mask is allocated as
// OvlAllocCachedMask does.
u16 OvlAllocSprite(OVERLAY_SPRITE* sprite, u32 capacity, u16 wants_cached_mask);
// With capacity 0 this always fails (0): the first growth in OvlAddToFrame makes the block.
u16 OvlAllocCachedMask(OVERLAY_SPRITE* sprite);
void OvlFreeSprite(OVERLAY_SPRITE* sprite);
// A shot's bracket: the client allocates its sprites before, frees them after; the end moves
// the generation on, so that no sprite of the finished shot joins a later frame.
void OvlBeginShot();
void OvlEndShot();
// Called by the client for each sprite it wants drawn this frame: 1 added, 0 refused (another
// generation, growth failed, no callback, or OVL_MAX_SPRITES already listed).
u16 OvlAddToFrame(OVERLAY_SPRITE* sprite);
// One frame of the shot view at a shot time in ticks: add, save backgrounds, draw (the ball in
// its place in depth order, painted by course/scene/ballview), pace and present, restore.
void OvlComposeFrame(u16 restart, u32 shot_time);

// The ball-drawing record, ten 16-bit words: the ball {visible, x, y, saved pixels, width,
// height}, then its shadow point {visible, x, y, saved pixel}.
struct OVL_BALL_DRAWING {
  u16 ball_active;
  i16 ball_x, ball_y;
  MEMHANDLE ball_saved;
  u16 ball_width, ball_height;
  u16 shadow_active;
  i16 shadow_x, shadow_y;
  MEMHANDLE shadow_saved;
};
// What the overlays ask of the play floor. Unset: pacing presents the back buffer, and no
// lesson panel is shown.
struct OVL_HOOKS {
  void (*pace_shot_frame)(u16 restart);
  u16 (*lesson_panel_rect)(i16 rectangle[4]);  // 1 and left, top, right, bottom, or 0
};
void OvlSetHooks(const OVL_HOOKS* hooks);  // null: all unset
// The client whose sprites the overlays draw: its shot bracket and its sprites of a frame.
// Unset: the divots and splashes; a null entry does nothing.
struct OVL_CLIENT {
  void (*begin_shot)();
  void (*end_shot)();
  void (*add_sprites)();
};
void OvlSetClient(const OVL_CLIENT* client);  // null: the divots and splashes
// The current generation, and the state at process start (the memory's reset releases the
// blocks; the hooks stay, the ball seam is the real painting).
u32 OvlGetGeneration();
void OvlResetModule();
