// The ball's painting in the shot view (see ballview.h).
#include "course/scene/ballview.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/error.h"
#include "core/memory.h"
#include "course/occlusion.h"
#include "course/scene/flag.h"
#include "course/scene/placement.h"
#include "course/views.h"
#include "gfx/blend.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"

namespace {
const u16 GAM_W = GAM_BALL_WINDOW_WIDTH;
const f64 GAM_SHADOW_HEIGHT = 1310.72;  // 0.02 m
const i16 GAM_SCREEN_W = 640, GAM_SCREEN_H = 480;
const i16 GAM_SHADED_BELOW_Y = 240;
const i32 GAM_SIZES[] = {60, 30, 15, 7, 0};
// The sizes of the ball drawing blocks, by block.
const u32 gam_block_bytes[GAM_BALL_BLOCKS] = {36, 36, 72, 2, 72, 2};
// Freed in the order of their sizes: the masks, the 6 x 6 saves, the one-pixel saves.
const u16 gam_free_order[GAM_BALL_BLOCKS] = {GAM_BLOCK_MASK,  GAM_BLOCK_MASK_SCRATCH,
                                             GAM_BLOCK_SAVE,  GAM_BLOCK_BACK_SAVE,
                                             GAM_BLOCK_PIXEL, GAM_BLOCK_BACK_PIXEL};

MEMHANDLE gam_blocks[GAM_BALL_BLOCKS];
u16 gam_two_pages = 0;  // the blocks of both pages, the records swapped at every ball
OVL_BALL_DRAWING gam_other_page;
u16 gam_page = 0;  // the page drawn next: 0 the first blocks, 1 the other page's
u16 gam_clip_started = 0;
u16 gam_sprite[BSP_OUT_CELLS];  // the blended ball, rows GAM_W apart

u8* GamPointer(MEMHANDLE block) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(block, &p)) ErrFatal(status);
  return static_cast<u8*>(p);
}
u8* GamBlock(u16 block) { return GamPointer(GamGetBallDrawingBlock(block)); }

bool GamShownWid(u16 wid) { return WinIsWindowIDInUse(wid) && WinIsShownByID(wid); }

// Inside the screen and, while the hole video plays, wholly outside its window.
bool GamMayDraw(i16 x, i16 y, i16 w, i16 h) {
  if (x < 0 || y < 0 || x + w > GAM_SCREEN_W || y + h > GAM_SCREEN_H) return false;
  if (!gam_clip_started || !WinIsWindowIDInUse(WID_VIDEO)) return true;
  i16 v[4];
  if (WinGetBoundsFromWindowID(WID_VIDEO, v) != 0) return true;
  return x + w <= v[0] || x >= v[2] || y + h <= v[1] || y >= v[3];
}

// Clears the bytes of a w x h mask at x, y (rows w apart) that the golfer, the flag and the
// scenery hide at a camera depth; cache: the occlusion's mask cache.
void GamCutMask(u8* mask, i16 x, i16 y, i16 w, i16 h, i32 depth, i16 view, u32 cache) {
  const MEMHANDLE mask_block = GamGetBallDrawingBlock(GAM_BLOCK_MASK);
  if (GamShownWid(WID_GOLFERSPRITE)) {
    u8* matte = GamBlock(GAM_BLOCK_MASK_SCRATCH);
    std::memset(matte, 0, BSP_OUT_CELLS);
    const i16 rect[4] = {x, y, w, h};
    if (u16 status = AnmCopyGolferMask(GamGetBallDrawingBlock(GAM_BLOCK_MASK_SCRATCH), rect, 0))
      ErrFatal(status);
    for (i32 i = 0; i < w * h; ++i)
      if (matte[i]) mask[i] = 0;
  }
  const i32 metres = -depth >> 16;
  if (u16 status = FlgMaskSprite(mask, static_cast<u16>(std::max(metres, 0)), x, y, w, h))
    ErrFatal(status);
  const i16 inclusive[4] = {x, y, static_cast<i16>(x + w - 1), static_cast<i16>(y + h - 1)};
  OccMaskSprite(mask_block, inclusive, depth, view, cache);
}

// The shadow point under the ball: a pixel darkened toward black by what stays of its mask.
u16 GamDrawShadow(const i32 ball[3], const i32 ground[3], OVL_BALL_DRAWING* record) {
  if (ball[1] - ground[1] < GAM_SHADOW_HEIGHT) return 0;
  i16 screen[2];
  if (CamProjectPoint(ground, screen, 0) != 0) return 0;
  const i32 depth = CamLastDepth();
  const i16 x = screen[0], y = screen[1];
  if (!GamMayDraw(x, y, 1, 1)) return 0;
  u8* mask = GamBlock(GAM_BLOCK_MASK);
  std::memset(mask, 0, BSP_OUT_CELLS);
  mask[0] = 255;
  GamCutMask(mask, x, y, 1, 1, depth, 0, 2);
  if (mask[0] == 0) return 0;
  ScrGrabRectToHandle(record->shadow_saved, x, y, 1, 1);
  const u16 under = *reinterpret_cast<const u16*>(GamPointer(record->shadow_saved));
  const u16 black = 0;
  u16 pixel;
  ScrBlendImageConstant(&pixel, &black, &under, mask[0], 1);
  ScrDrawImage(&pixel, x, y, 1, 1);
  record->shadow_x = x;
  record->shadow_y = y;
  return 1;
}

// Copies the ball into a target window's picture when it holds room for it, then sizes the
// window to the ball and moves it there.
void GamBallIntoWindow(u16 window, i16 x, i16 y, u16 size) {
  BITMAP_INFO* info = nullptr;
  const u32 count = static_cast<u32>(GAM_W) * size;
  if (WinGetBitmapInfo(window, &info) == 0 && info && WinBitmapBytesPerPixel(info->format) == 2 &&
      static_cast<u32>(info->width) * info->height >= count) {
    u8* pixels = WinBlockPointer(info->pixels, 2 * count);
    if (pixels) {
      std::memcpy(pixels, gam_sprite, 2 * count);
      info->width = GAM_W;
      info->height = size;
      info->frame_width = info->frame_height = 0;
      info->source_x = info->source_y = 0;
    }
  }
  WinSetSize(window, GAM_W, size);
  const WIN_POINT at = {x, y};
  WinSetPosition(window, &at);
}

// The ball in view 1 (half pixels): 1 when it was drawn, with its place in the record.
u16 GamDrawBall(const i32 ball[3], OVL_BALL_DRAWING* record, u16* size_out) {
  i16 screen[2];
  if (CamProjectPoint(ball, screen, 1) != 0) return 0;
  const i32 depth = CamLastDepth();
  const u16 size = GamBallSizeAt(-depth >> 16);
  const i16 phase = static_cast<i16>((screen[0] & 1) + 2 * (screen[1] & 1));
  const i16 x = static_cast<i16>(screen[0] / 2 - size / 2 + 1);
  const i16 y = static_cast<i16>(screen[1] / 2 - size + 1);
  if (!GamMayDraw(x, y, static_cast<i16>(size), static_cast<i16>(size))) return 0;
  u8* mask = GamBlock(GAM_BLOCK_MASK);
  BspBuildBall(gam_sprite, mask, size, phase);
  const i16 h = static_cast<i16>(size);
  GamCutMask(mask, x, y, GAM_W, h, depth, 1, 1);
  ScrGrabRectToHandle(record->ball_saved, x, y, GAM_W, h);
  const u16* under = reinterpret_cast<const u16*>(GamPointer(record->ball_saved));
  const u32 count = static_cast<u32>(GAM_W) * size;
  if (y < GAM_SHADED_BELOW_Y)
    ScrBlendImagesShaded(gam_sprite, gam_sprite, under, mask, count);
  else
    ScrBlendImages(gam_sprite, gam_sprite, under, mask, count);
  record->ball_x = x;
  record->ball_y = y;
  *size_out = size;
  return 1;
}
}  // namespace

MEMHANDLE GamGetBallDrawingBlock(u16 block) {
  return block < GAM_BALL_BLOCKS ? gam_blocks[block] : MEMHANDLE{0};
}

void GamAllocateBallBlocks(u16 page_flipping, GAM_BLOCK_ALLOCATOR allocate) {
  gam_two_pages = page_flipping;
  const u16 count = page_flipping ? GAM_BALL_BLOCKS : GAM_BLOCK_BACK_SAVE;
  for (u16 i = 0; i < count; ++i) {
    void* pointer = nullptr;
    if (u16 status = allocate(gam_block_bytes[i], &gam_blocks[i], &pointer, GAM_BALL_DRAWING_ID, 0))
      ErrFatal(status);
  }
}

void GamFreeBallBlocks(void (*free)(MEMHANDLE* handle)) {
  for (u16 block : gam_free_order)
    if (gam_blocks[block]) free(&gam_blocks[block]);
}

u16 GamBallSizeAt(i32 metres) {
  u16 index = 0;
  while (index + 1 < static_cast<u16>(sizeof GAM_SIZES / sizeof GAM_SIZES[0]) &&
         GAM_SIZES[index] > metres)
    ++index;
  return static_cast<u16>(index + BSP_MIN_SIZE);
}

void GamRenderShotView(const i32 ball[3], const i32 ground[3], u16 restart,
                       OVL_BALL_DRAWING* record, u16 target) {
  record->ball_saved = GamGetBallDrawingBlock(gam_page ? GAM_BLOCK_BACK_SAVE : GAM_BLOCK_SAVE);
  record->shadow_saved = GamGetBallDrawingBlock(gam_page ? GAM_BLOCK_BACK_PIXEL : GAM_BLOCK_PIXEL);
  ScrSetWriteToDisplay(0);
  u16 size = 0;
  const u16 ball_visible = record->ball_active ? GamDrawBall(ball, record, &size) : 0;
  const u16 shadow_visible = record->shadow_active ? GamDrawShadow(ball, ground, record) : 0;
  if (ball_visible) {
    if (target == GAM_DRAW_TO_BACK_BUFFER)
      ScrDrawImageKeyed(gam_sprite, record->ball_x, record->ball_y, GAM_W, static_cast<i16>(size));
    else
      GamBallIntoWindow(target, record->ball_x, record->ball_y, size);
  }
  record->shadow_active = shadow_visible;
  record->ball_active = ball_visible;
  record->ball_width = GAM_W;
  record->ball_height = size;
  if (gam_two_pages) {
    if (restart) gam_other_page.ball_active = gam_other_page.shadow_active = 0;
    std::swap(*record, gam_other_page);
    gam_page ^= 1;
  }
}

void GamDrawSavedImages(OVL_BALL_DRAWING* record) {
  ScrSetWriteToDisplay(0);
  if (record->ball_active)
    ScrDrawImageHandle(record->ball_saved, record->ball_x, record->ball_y,
                       static_cast<i16>(record->ball_width), static_cast<i16>(record->ball_height));
  if (record->shadow_active)
    ScrDrawImageHandle(record->shadow_saved, record->shadow_x, record->shadow_y, 1, 1);
}

void GamSetVideoClipStarted(u16 started) { gam_clip_started = started; }

void GamBallViewResetModule() {
  for (MEMHANDLE& block : gam_blocks) block = 0;
  gam_two_pages = 0;
  gam_other_page = OVL_BALL_DRAWING{};
  gam_page = 0;
  gam_clip_started = 0;
}
