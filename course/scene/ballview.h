// The ball's painting in the shot view: one ball drawn at its projected place (sized by its
// distance, hidden where the golfer, the flag or the scenery stand in front of it) with its
// shadow point, the pixels they covered kept in the ball drawing blocks and put back, and the
// two pages' records of a flipping display. The overlays draw the ball in flight with it, the
// play floor the other players' balls and the ball marker.
#pragma once

#include "core/types.h"
#include "course/scene/overlay.h"

enum : u16 {
  GAM_DRAW_TO_BACK_BUFFER = 32767,  // GamRenderShotView's target for the back buffer
  GAM_BALL_WINDOW_WIDTH = 6,        // the ball sprite's rows, also what a target window receives
  GAM_BALL_DRAWING_ID = 49,         // memory id of the ball drawing blocks
};

// The ball drawing blocks, in allocation order: the 6 x 6 mask and its scratch, the 6 x 6 and
// one-pixel saves of the page drawn, then those of the other page when the display flips.
enum : u16 {
  GAM_BLOCK_MASK,
  GAM_BLOCK_MASK_SCRATCH,
  GAM_BLOCK_SAVE,
  GAM_BLOCK_PIXEL,
  GAM_BLOCK_BACK_SAVE,
  GAM_BLOCK_BACK_PIXEL,
  GAM_BALL_BLOCKS,
};
MEMHANDLE GamGetBallDrawingBlock(u16 block);  // 0 when not allocated
// The game's start-up allocates the blocks through its allocator (the six blocks on a page
// flipping display, the first four otherwise; a refused block is fatal), its shutdown frees
// them: the masks first, then the 6 x 6 saves, then the one-pixel ones.
typedef u16 (*GAM_BLOCK_ALLOCATOR)(u32 size, MEMHANDLE* handle, void** pointer, u8 memory_id,
                                   u8 flags);
void GamAllocateBallBlocks(u16 page_flipping, GAM_BLOCK_ALLOCATOR allocate);
void GamFreeBallBlocks(void (*free)(MEMHANDLE* handle));

// One ball and its shadow point, as the record's visible words ask; what they covered is kept
// in the ball drawing blocks for GamDrawSavedImages. target: GAM_DRAW_TO_BACK_BUFFER, or a
// bitmap window that receives the ball and is moved onto it. On a flipping display the record
// is swapped with the other page's (restart: that one's visible words cleared first).
void GamRenderShotView(const i32 ball[3], const i32 ground[3], u16 restart,
                       OVL_BALL_DRAWING* record, u16 target);
void GamDrawSavedImages(OVL_BALL_DRAWING* record);

// The ball's size in pixels at a distance in front of the camera in whole metres.
u16 GamBallSizeAt(i32 metres);
// While the hole video plays, no ball is drawn that overlaps its window.
void GamSetVideoClipStarted(u16 started);

// The state at process start: no blocks, the other page's record cleared, no video playing.
void GamBallViewResetModule();
