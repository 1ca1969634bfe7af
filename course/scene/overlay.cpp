// Depth-sorted overlays and the byte-mask operations (see overlay.h).
#include "course/scene/overlay.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/seam.h"
#include "course/occlusion.h"
#include "course/scene/ballview.h"
#include "course/scene/divot.h"
#include "course/scene/flag.h"
#include "course/scene/overlay_seam.h"
#include "course/views.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/shot.h"
#include "swing/wind.h"

namespace {
// Room for one more than is accepted: an addition is refused when the count would reach it.
const u16 OVL_LIST_ROOM = OVL_MAX_SPRITES + 1;
// How far behind the current generation a freed sprite is stamped, so that OvlAddToFrame's
// equality test refuses it. At generation 0 the unsigned subtraction wraps to 4294967291, which
// still differs.
const u32 OVL_FREED_GENERATIONS = 5;
const OVL_BALL_SEAM ovl_real_ball = {GamRenderShotView, GamDrawSavedImages};

OVERLAY_SPRITE* ovl_list[OVL_LIST_ROOM];
// Valid for one frame: OvlComposeFrame sets it to 0 and the client's OvlAddToFrame calls fill the
// list again. The list holds borrowed pointers, so a sprite must outlive the frame it joined.
u16 ovl_count = 0;
u32 ovl_generation = 0;
// Set once the ball is painted in a frame; it keeps the ball from being painted twice and tells
// OvlComposeFrame to put its saved pixels back.
u16 ovl_ball_drawn = 0;
OVL_BALL_DRAWING ovl_ball_drawing;
OVL_BALL_SEAM ovl_ball_seam = ovl_real_ball;
OVL_HOOKS ovl_hooks;
const OVL_CLIENT ovl_divots = {DivOverlayBeginShot, DivOverlayEndShot, DivOverlayAddSprites};
OVL_CLIENT ovl_client = ovl_divots;

template <typename T>
T* OvlPointer(MEMHANDLE handle) {
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(handle, &p)) ErrFatal(status);
  return static_cast<T*>(p);
}

u32 MskBytes(const MASK_RECT* mask) {
  // An empty or inverted rectangle counts as 0 bytes. Columns 10 to 14 and rows 20 to 23, both
  // ends exclusive, give 4 x 3 = 12.
  const i32 w = mask->right - mask->left, h = mask->bottom - mask->top;
  return w > 0 && h > 0 ? static_cast<u32>(w * h) : 0;
}

void OvlDefaultPaceShotFrame(u16 restart) {
  (void)restart;
  ScrUpdate();
}

void OvlRenderBallView(const i32 ball[3], const i32 ground[3]) {
  ovl_ball_seam.render_shot_view(ball, ground, 0, &ovl_ball_drawing, GAM_DRAW_TO_BACK_BUFFER);
  ovl_ball_drawn = 1;
}

void OvlBallAtTime(u32 shot_time, i32 ball[3], i32 ground[3]) {
  const u16 active = PhyBallAtTime(static_cast<i32>(shot_time), ball, ground);
  ovl_ball_drawing.ball_active = ovl_ball_drawing.shadow_active = active;
}

void OvlClearWindow(MASK_RECT* mask, u16 wid) {
  // The block handle stays 0, which MSK_CLEAR allows because it does not read the source. Passing
  // &window.left as an array relies on left, top, right and bottom lying in that order.
  MASK_RECT window{};
  if (WinIsWindowIDInUse(wid) && WinGetBoundsFromWindowID(wid, &window.left) == 0)
    MskCombine(mask, &window, MSK_CLEAR);
}

// Clears the bytes of a visible-is-non-zero mask that nearer scenery or a panel hides.
void OvlApplyOccluders(MASK_RECT* mask, i32 depth) {
  // These edges are inclusive while MASK_RECT's are exclusive: columns 10 to 20 become 10 to 19.
  const i16 inclusive[4] = {mask->left, mask->top, static_cast<i16>(mask->right - 1),
                            static_cast<i16>(mask->bottom - 1)};
  OccMaskSprite(mask->mask, inclusive, depth, 0, 3);
  // Greater depth is nearer: a flag at -100 m hides a sprite at -150 m, since -100 > -150.
  if (FlgIsOnScreen() && FlgGetDepth() > depth) {
    OvlClearWindow(mask, WID_POLE);
    OvlClearWindow(mask, WID_FLAGTIMER);
  }
  if (WinIsWindowIDInUse(WID_FEEDBACKBAR) && WinIsFeedbackBarShown())
    WinMaskFeedbackBar(mask->mask, inclusive);
  MASK_RECT panel{};
  if (ovl_hooks.lesson_panel_rect && ovl_hooks.lesson_panel_rect(&panel.left))
    MskCombine(mask, &panel, MSK_CLEAR);
  if (WinIsWindowIDInUse(WID_WIND) && WinIsShownByID(WID_WIND)) OvlClearWindow(mask, WID_WIND);
}

// The sprite's mask at a depth, non-zero where the sprite is hidden.
void OvlBuildMask(OVERLAY_SPRITE* s, i32 depth) {
  // The mask starts as all visible (0) and is rebuilt each time the sprite is drawn, since the
  // golfer's part of it can change from frame to frame.
  MASK_RECT m{s->mask, s->x0, s->y0, s->x1, s->y1};
  MskFill(&m, 0);
  // At equal depth the golfer counts as in front of the sprite.
  if (AnmGetGolferDepth() >= depth) {
    const i16 rect[4] = {s->x0, s->y0, static_cast<i16>(s->x1 - s->x0),
                         static_cast<i16>(s->y1 - s->y0)};
    AnmCopyGolferMask(s->mask, rect, 0);
  }
  if (!s->wants_cached_mask) {
    // OvlApplyOccluders clears bytes where something hides the sprite, so it needs non-zero to
    // mean visible. A visible 0 is flipped to 255, cleared to 0 by an occluder, and flipped back
    // to 255, hidden.
    MskInvert(&m);
    OvlApplyOccluders(&m, depth);
    MskInvert(&m);
    return;
  }
  if (!s->cached_mask) return;
  MASK_RECT c{s->cached_mask, s->x0, s->y0, s->x1, s->y1};
  // The occluders are worked out once and reused until OvlAllocCachedMask clears the flag, so the
  // sprite's rectangle and depth are expected to stay put meanwhile. The golfer's part is not
  // cached.
  if (!s->cached_mask_built) {
    MskFill(&c, 255);
    OvlApplyOccluders(&c, depth);
    MskInvert(&c);
    s->cached_mask_built = 1;
  }
  MskMerge(&m, &c);
}

void OvlFreeBlocks(OVERLAY_SPRITE* s) {
  for (MEMHANDLE* h : {&s->image, &s->mask, &s->cached_mask, &s->saved})
    if (*h) MemFreeMemory(h);
}

u16 OvlAllocate(MEMHANDLE* handle, u32 bytes, u8 memory_id) {
  void* p = nullptr;
  // Turns the memory status round: 1 means success here, while MemAllocateMemory returns 0 for it.
  return MemAllocateMemory(bytes, handle, &p, memory_id, 0) == 0 ? 1 : 0;
}

// A block grown keeping its contents; a new one (made for a zero handle) gets the memory id.
u16 OvlGrow(MEMHANDLE* handle, u32 bytes, u8 memory_id) {
  // Noted before the reallocation, which replaces a zero handle with the new block's.
  const bool made = *handle == 0;
  if (MemReallocMemory(handle, static_cast<i32>(bytes)) != 0) return 0;
  if (made)
    MemSetMemoryID(*handle, memory_id);
  else
    MemSetMemoryIDIfUnset(*handle, memory_id);
  return 1;
}

void OvlDrawFrame(u32 shot_time) {
  ovl_ball_drawn = 0;
  i32 ball[3], ground[3];
  OvlBallAtTime(shot_time, ball, ground);
  i16 screen[2];
  const bool visible = CamProjectPoint(ball, screen, 0) != CAM_BEHIND;
  // CamLastDepth belongs to the projection just made, so no other projection may come between
  // them.
  const i32 ball_depth = visible ? CamLastDepth() : 0;
  // Ascending depth puts the most negative, farthest sprite first; the stable sort keeps sprites
  // of equal depth in the order the client added them.
  std::stable_sort(
      ovl_list, ovl_list + ovl_count,
      [](const OVERLAY_SPRITE* a, const OVERLAY_SPRITE* b) { return a->depth < b->depth; });
  for (u16 i = 0; i < ovl_count; ++i) {
    OVERLAY_SPRITE* s = ovl_list[i];
    // The ball goes in before the first sprite nearer than itself. With sprites at -50 m and -20 m
    // and the ball at -30 m the order is -50, ball, -20. This comes before the skip below, so a
    // sprite without an image still marks the ball's place.
    if (!ovl_ball_drawn && visible && ball_depth < s->depth) {
      OvlBallAtTime(shot_time, ball, ground);
      OvlRenderBallView(ball, ground);
    }
    if (!s->draw || !s->image) continue;
    const i16 w = static_cast<i16>(s->x1 - s->x0), h = static_cast<i16>(s->y1 - s->y0);
    u16* image = OvlPointer<u16>(s->image);
    // The image starts as a copy of the screen, so the callback paints over whatever farther
    // sprites and the ball have left there.
    ScrGrabRect(image, s->x0, s->y0, w, h);
    if (!s->draw(s)) continue;
    OvlBuildMask(s, s->depth);
    // The handle is resolved anew, so nothing depends on the block staying put across the callback
    // and the mask building.
    image = OvlPointer<u16>(s->image);
    const u8* mask = OvlPointer<u8>(s->mask);
    const u32 pixels = static_cast<u32>(w) * static_cast<u32>(h);
    // Hidden pixels become the colour key, which the keyed draw leaves out.
    for (u32 p = 0; p < pixels; ++p)
      if (mask[p]) image[p] = DspColourKey;
    ScrDrawImageKeyed(image, s->x0, s->y0, w, h);
  }
  // Reached when the ball is nearer than the listed sprites, is behind the camera, or has no
  // sprites to sort among.
  if (!ovl_ball_drawn) OvlRenderBallView(ball, ground);
}
}  // namespace

u16 MskCombine(MASK_RECT* destination, const MASK_RECT* source, u16 operation) {
  i16 overlap[4];
  if (!ScrIntersectRects(overlap, &destination->left, &source->left)) return 0;
  if (operation < MSK_AND || operation > MSK_SET) return 1;
  u8* d = OvlPointer<u8>(destination->mask);
  // Only AND and OR resolve the source block, so CLEAR and SET accept a source without one. The
  // test relies on the order of the MSK_ values.
  const u8* s = operation <= MSK_OR ? OvlPointer<u8>(source->mask) : nullptr;
  const i32 dw = destination->right - destination->left, sw = source->right - source->left;
  for (i32 y = overlap[1]; y < overlap[3]; ++y)
    for (i32 x = overlap[0]; x < overlap[2]; ++x) {
      // For a destination at left 10, top 20 and 30 wide, screen pixel (12, 21) is byte 1 x 30 + 2
      // = 32.
      u8& out = d[(y - destination->top) * dw + (x - destination->left)];
      const u8 in = s ? s[(y - source->top) * sw + (x - source->left)] : 0;
      switch (operation) {
        case MSK_AND:
          if (!in) out = 0;
          break;
        case MSK_OR:
          if (in) out = 255;
          break;
        case MSK_CLEAR: out = 0; break;
        default: out = 255; break;
      }
    }
  return 1;
}

void MskFill(const MASK_RECT* mask, u8 value) {
  if (mask->mask) std::memset(OvlPointer<u8>(mask->mask), value, MskBytes(mask));
}

void MskInvert(const MASK_RECT* mask) {
  if (!mask->mask) return;
  u8* p = OvlPointer<u8>(mask->mask);
  // Only 0 and 255 swap between clear and set; a byte of 1 would become 254 and still count as
  // set.
  for (u32 i = 0, n = MskBytes(mask); i < n; ++i) p[i] = static_cast<u8>(~p[i]);
}

void MskMerge(const MASK_RECT* destination, const MASK_RECT* source) {
  u8* d = OvlPointer<u8>(destination->mask);
  const u8* s = OvlPointer<u8>(source->mask);
  // Bytes are paired by index, not by screen position, so both masks need the same rectangle size.
  for (u32 i = 0, n = MskBytes(destination); i < n; ++i)
    if (s[i]) d[i] = 255;
}

u16 OvlAllocSprite(OVERLAY_SPRITE* sprite, u32 capacity, u16 wants_cached_mask) {
  if (sprite->image || sprite->mask || sprite->saved) return 0;
  sprite->wants_cached_mask = 0;
  sprite->generation = ovl_generation;
  sprite->capacity = capacity;
  // This returns before the cached mask request is recorded. A client that starts with capacity 0
  // and wants one calls OvlAllocCachedMask itself, which sets the flag although it returns 0.
  if (capacity == 0) return 1;
  if (!OvlAllocate(&sprite->image, 2 * capacity, MID_MAT15) ||
      !OvlAllocate(&sprite->mask, capacity, MID_MAT16) ||
      !OvlAllocate(&sprite->saved, 2 * capacity, MID_MAT17) ||
      (wants_cached_mask && !OvlAllocCachedMask(sprite))) {
    OvlFreeBlocks(sprite);
    return 0;
  }
  return 1;
}

u16 OvlAllocCachedMask(OVERLAY_SPRITE* sprite) {
  sprite->wants_cached_mask = 1;
  sprite->cached_mask_built = 0;
  if (sprite->capacity == 0) return 0;
  if (sprite->cached_mask) MemFreeMemory(&sprite->cached_mask);
  return OvlAllocate(&sprite->cached_mask, sprite->capacity, MID_MAT18);
}

void OvlFreeSprite(OVERLAY_SPRITE* sprite) {
  OvlFreeBlocks(sprite);
  sprite->generation = ovl_generation - OVL_FREED_GENERATIONS;
  sprite->capacity = 0;
}

void OvlBeginShot() {
  if (ovl_client.begin_shot) ovl_client.begin_shot();
}

void OvlEndShot() {
  if (ovl_client.end_shot) ovl_client.end_shot();
  // Moved on after the client's end_shot, so sprites freed there are stamped relative to the
  // finished shot's generation.
  ++ovl_generation;
}

u16 OvlAddToFrame(OVERLAY_SPRITE* sprite) {
  if (sprite->generation != ovl_generation) return 0;
  const i32 w = sprite->x1 - sprite->x0, h = sprite->y1 - sprite->y0;
  const u32 area = w > 0 && h > 0 ? static_cast<u32>(w * h) : 0;
  // Blocks grow and are not shrunk: a 40 x 30 sprite needs 1200 mask bytes and 2400 for each of
  // image and saved background.
  if (area > sprite->capacity) {
    if (!OvlGrow(&sprite->mask, area, MID_MAT16) || !OvlGrow(&sprite->image, 2 * area, MID_MAT15) ||
        !OvlGrow(&sprite->saved, 2 * area, MID_MAT17) ||
        (sprite->wants_cached_mask && !OvlGrow(&sprite->cached_mask, area, MID_MAT18))) {
      OvlFreeBlocks(sprite);
      return 0;
    }
    sprite->capacity = area;
  }
  if (!sprite->draw) return 0;
  // With room for 25, a count of 23 gives 24 and is accepted as the 24th sprite; a count of 24
  // gives 25 and is refused.
  if (ovl_count + 1 >= OVL_LIST_ROOM) return 0;
  ovl_list[ovl_count++] = sprite;
  return 1;
}

void OvlComposeFrame(u16 restart, u32 shot_time) {
  ovl_count = 0;
  if (ovl_client.add_sprites) ovl_client.add_sprites();
  // Every background is grabbed before anything is drawn, so overlapping sprites each hold the
  // bare picture rather than one another.
  for (u16 i = 0; i < ovl_count; ++i) {
    const OVERLAY_SPRITE* s = ovl_list[i];
    if (s->saved)
      ScrGrabRect(OvlPointer<u16>(s->saved), s->x0, s->y0, static_cast<i16>(s->x1 - s->x0),
                  static_cast<i16>(s->y1 - s->y0));
  }
  OvlDrawFrame(shot_time);
  if (ovl_hooks.pace_shot_frame)
    ovl_hooks.pace_shot_frame(restart);
  else
    OvlDefaultPaceShotFrame(restart);
  // The ball goes back first: it was painted in the middle of the frame, so its saved pixels may
  // show farther sprites, which the backgrounds restored after it then cover.
  if (ovl_ball_drawn) ovl_ball_seam.draw_saved_images(&ovl_ball_drawing);
  for (u16 i = 0; i < ovl_count; ++i) {
    const OVERLAY_SPRITE* s = ovl_list[i];
    if (s->saved)
      ScrDrawImageKeyed(OvlPointer<u16>(s->saved), s->x0, s->y0, static_cast<i16>(s->x1 - s->x0),
                        static_cast<i16>(s->y1 - s->y0));
  }
}

// The table is copied, so the caller's own need not outlive the call.
void OvlSetHooks(const OVL_HOOKS* hooks) { ovl_hooks = hooks ? *hooks : OVL_HOOKS{}; }
void OvlSetBallSeam(const OVL_BALL_SEAM* seam) { ovl_ball_seam = SemWithReal(seam, ovl_real_ball); }
void OvlSetClient(const OVL_CLIENT* client) { ovl_client = client ? *client : ovl_divots; }

u32 OvlGetGeneration() { return ovl_generation; }

void OvlResetModule() {
  ovl_count = 0;
  ovl_generation = 0;
  ovl_ball_drawn = 0;
  ovl_ball_drawing = OVL_BALL_DRAWING{};
  ovl_ball_seam = ovl_real_ball;
}
