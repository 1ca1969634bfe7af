// The shot view's frames, ball drawing and pacing (see shotview.h).
#include "game/shotview.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/prefetch.h"
#include "core/soundhook.h"
#include "course/divot.h"
#include "course/flag.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "course/placement.h"
#include "course/views.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "gfx/blend.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/shot.h"

namespace {
const u16 GAM_W = GAM_BALL_WINDOW_WIDTH;
const u32 GAM_SLOW_FRAME_PERIODS = 8;
const u32 GAM_LONGEST_WAIT_PERIODS = 80;
const u16 GAM_MOST_ADVANCES = 10;
const f64 GAM_FRAME_FACTOR = 1.05;
const f64 GAM_MARGIN_ONE_BLOCK = 4533.5767;  // 3.8 ms
const f64 GAM_MARGIN = 3579.1395;            // 3.0 ms
const i32 GAM_BUSY_TICKS = 19088;            // 16 ms
const f64 GAM_SHADOW_HEIGHT = 1310.72;       // 0.02 m
const u32 GAM_DEFAULT_PERIOD = 19884;        // 60 Hz, when nothing measured it
const i16 GAM_SCREEN_W = 640, GAM_SCREEN_H = 480;
const i16 GAM_SHADED_BELOW_Y = 240;
const i32 GAM_SIZES[] = {60, 30, 15, 7, 0};
// The controls the ball marker never paints over.
const u16 GAM_MARKER_COVERS[] = {218, 212, 350, 214, 277, 204, 206};

GAM_SHOT_CLOCK gam_clock;
OVL_BALL_DRAWING gam_other_page;
u16 gam_page = 0;  // the page drawn next: 0 the first blocks, 1 the other page's
u16 gam_busy = 0, gam_clip_started = 0, gam_memory_mode = 1, gam_render_pending = 0;
u16 gam_sprite[BSP_OUT_CELLS];  // the blended ball, rows GAM_W apart

// a is before b on the wrapping tick clock.
bool GamBefore(u32 a, u32 b) { return static_cast<i32>(a - b) < 0; }

u32 GamPeriod() {
  if (gam_clock.period == 0) {
    const i32 measured = TimGetRetracePeriod();
    gam_clock.period = measured > 0 ? static_cast<u32>(measured) : GAM_DEFAULT_PERIOD;
  }
  return gam_clock.period;
}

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
  if (GamIsPageFlipping()) {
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

void GamRenderBallViews() {
  i32 ball[3];
  for (u16 slot = PlrFindOtherBallInPlay(ball, 0); slot != PLR_NO_SLOT;
       slot = PlrFindOtherBallInPlay(ball, static_cast<u16>(slot + 1))) {
    const i32 ground[3] = {ball[0], TerGroundHeight(ball), ball[2]};
    OVL_BALL_DRAWING record{};
    record.ball_active = record.shadow_active = 1;
    GamRenderShotView(ball, ground, 1, &record, GAM_DRAW_TO_BACK_BUFFER);
    if (GamIsPageFlipping()) GamRenderShotView(ball, ground, 0, &record, GAM_DRAW_TO_BACK_BUFFER);
  }
}

void GamPaceShotFrame(u16 restart) {
  GAM_SHOT_CLOCK& c = gam_clock;
  const u32 period = GamPeriod();
  u32 now = TimGetTicks();
  if (restart) {
    c.last_presentation = now;
    c.ring = TIM_FRAME_RING{};
    c.target = now;
  }
  i32 frame = static_cast<i32>(
      TimSmoothFrameTime(static_cast<i32>(now - c.last_presentation), &c.ring) * GAM_FRAME_FACTOR);
  const GAM_SHOT_SEAM* phy = GamShotSeam();
  if (OptAnyPostShotOption() && (GamBefore(now, c.target) || !phy->is_ball_moving())) {
    if (phy->simulate_shot(c.target)) PreService(c.target);
  }
  if (!restart) {
    const f64 margin = gam_memory_mode == 1 ? GAM_MARGIN_ONE_BLOCK : GAM_MARGIN;
    const u32 until = c.target - static_cast<u32>(margin);
    now = TimGetTicks();
    if (static_cast<i32>(until - now) <= static_cast<i32>(GAM_LONGEST_WAIT_PERIODS * period)) {
      while (GamBefore(now, until)) {
        SndPoll();
        now = TimGetTicks();
      }
    }
  }
  c.target = ScrUpdate();
  SndPoll();
  c.last_presentation = TimGetTicks();
  const bool busy = gam_busy || PreGetItemCount() != 0;
  if (busy) {
    frame += GAM_BUSY_TICKS;
    if (phy->shot_hint() != -1) frame += GAM_BUSY_TICKS;
  }
  const u32 due = c.last_presentation + static_cast<u32>(frame);
  u16 advances = 0;
  while (advances < GAM_MOST_ADVANCES && GamBefore(c.target, due)) {
    c.target += period;
    ++advances;
  }
  if (advances == 1 && busy) c.target += period;
}

void GamShotViewFrame(u16 restart) {
  GAM_SHOT_CLOCK& c = gam_clock;
  SndPoll();
  if (restart) c.previous_target = c.target;
  const u32 slow = GAM_SLOW_FRAME_PERIODS * GamPeriod();
  const u32 elapsed = c.target - c.previous_target;
  if (static_cast<i32>(elapsed) > static_cast<i32>(slow))
    c.offset = static_cast<i32>(static_cast<u32>(c.offset) + (elapsed - slow));
  c.previous_target = c.target;
  const u32 shot_time = c.target - static_cast<u32>(c.offset);
  DivSetFrameTime(shot_time);
  OvlComposeFrame(restart, shot_time);
  // The restart's presentation starts the clock afresh: the next frame is measured from it,
  // not from a target left over from before the restart.
  if (restart) c.previous_target = c.last_presentation;
  GamRenderBallViews();
}

void GamRedrawShotScene() {
  GamRenderBallViews();
  GamPaceShotFrame(1);
}

void GamSetShotClockOffset(i32 ticks) { gam_clock.offset = ticks; }

i16 GamViewWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_COMMAND && wparam == GAM_VIEW_RENDER) {
    gam_render_pending = 1;
    return 0;
  }
  if (message == MSG_SHOW) WinSendMessage(window, MSG_COMMAND, GAM_VIEW_RENDER, 0);
  if (message == MSG_PAINT) {
    for (u16 wid : GAM_MARKER_COVERS)
      if (WinIsWindowIDInUse(wid) && WinRectsOverlap(window, WinGetWinHandleFromWindowID(wid), 1))
        return 0;
    if (gam_render_pending) {
      if (u16 status = AnmBuildStanceMask()) ErrFatal(status);
      i32 ball[3];
      PlrGetBallPosition(ball);
      OVL_BALL_DRAWING record{};
      record.ball_active = 1;
      GamRenderShotView(ball, ball, 1, &record, window);
      gam_render_pending = 0;
    }
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

void GamSetShotRefreshPeriod(u32 ticks) { gam_clock.period = ticks; }
void GamSetShotViewBusy(u16 busy) { gam_busy = busy; }
void GamSetVideoClipStarted(u16 started) { gam_clip_started = started; }
void GamSetShotMemoryMode(u16 mode) { gam_memory_mode = mode; }
const GAM_SHOT_CLOCK* GamGetShotClock() { return &gam_clock; }

void GamShotViewResetModule() {
  gam_clock = GAM_SHOT_CLOCK{};
  gam_other_page = OVL_BALL_DRAWING{};
  gam_page = 0;
  gam_busy = gam_clip_started = gam_render_pending = 0;
  gam_memory_mode = MemSelectMode();
}
