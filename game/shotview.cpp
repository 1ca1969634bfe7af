// The shot view's frames, the other balls and pacing (see shotview.h).
#include "game/shotview.h"

#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/prefetch.h"
#include "core/soundhook.h"
#include "course/ground.h"
#include "course/scene/ballview.h"
#include "course/scene/divot.h"
#include "course/scene/overlay.h"
#include "game/game.h"
#include "game/player.h"
#include "game/shot_seam.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "swing/animation.h"

namespace {
// Draws the other players' balls, keeps the shot clock and times each presentation just ahead of a
// display refresh. GamPaceShotFrame sets the next target tick in gam_clock, and GamShotViewFrame
// turns that target into shot time by subtracting an offset that absorbs long delays. Both work on
// a wrapping 32-bit tick count, so times are compared by signed difference. The marker window
// keeps its own pending flag and renders only when a paint finds it uncovered.
const u32 GAM_SLOW_FRAME_PERIODS = 8;
const u32 GAM_LONGEST_WAIT_PERIODS = 80;
const u16 GAM_MOST_ADVANCES = 10;
const f64 GAM_FRAME_FACTOR = 1.05;
const f64 GAM_MARGIN_ONE_BLOCK = 4533.5767;  // 3.8 ms
const f64 GAM_MARGIN = 3579.1395;            // 3.0 ms
const i32 GAM_BUSY_TICKS = 19088;            // 16 ms
const u32 GAM_DEFAULT_PERIOD = 19884;        // 60 Hz, when nothing measured it
// The controls the ball marker never paints over.
const u16 GAM_MARKER_COVERS[] = {218, 212, 350, 214, 277, 204, 206};

GAM_SHOT_CLOCK gam_clock;
u16 gam_busy = 0, gam_memory_mode = 1, gam_render_pending = 0;

// a is before b on the wrapping tick clock.
bool GamBefore(u32 a, u32 b) { return static_cast<i32>(a - b) < 0; }

// The period is measured on first use and kept; setting it to 0 makes the next call measure again.
// A measurement of zero or less falls back to the default.
u32 GamPeriod() {
  if (gam_clock.period == 0) {
    const i32 measured = TimGetRetracePeriod();
    gam_clock.period = measured > 0 ? static_cast<u32>(measured) : GAM_DEFAULT_PERIOD;
  }
  return gam_clock.period;
}
}  // namespace

void GamRenderBallViews() {
  i32 ball[3];
  for (u16 slot = PlrFindOtherBallInPlay(ball, 0); slot != PLR_NO_SLOT;
       slot = PlrFindOtherBallInPlay(ball, static_cast<u16>(slot + 1))) {
    // The second point is the ball's own x and z at ground height, so a ball above the ground has
    // its shadow below it.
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
  // A restart drops the smoothing history and makes the elapsed time zero, so a pause before it
  // cannot stretch the next interval.
  if (restart) {
    c.last_presentation = now;
    c.ring = TIM_FRAME_RING{};
    c.target = now;
  }
  // Taken before the simulation and the wait, so the estimate leaves out this call's idle time;
  // the factor adds 5 percent.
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
    // A target more than 80 periods away is not waited for, about 1.3 s at the default period. A
    // moment already past gives a negative difference, and the loop ends at once.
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
  // The target moves by whole periods until it reaches the due tick, ten at most. With the target
  // at the presentation tick, a period of 19884 and a frame of 30000, two steps put it 39768
  // ahead.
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
  // Shot time advances by at most 8 periods a frame. If the target moved 10 periods of 19884, the
  // excess 39768 goes into the offset and shot time gains 159072.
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
  // The balls go into the back buffer first, so that the presentation made by the pacing includes
  // them.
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
    // A covered marker returns before the pending flag is cleared, so the render waits for a later
    // paint that finds it uncovered.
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
void GamSetShotMemoryMode(u16 mode) { gam_memory_mode = mode; }
const GAM_SHOT_CLOCK* GamGetShotClock() { return &gam_clock; }

void GamShotViewResetModule() {
  gam_clock = GAM_SHOT_CLOCK{};
  gam_busy = gam_render_pending = 0;
  gam_memory_mode = MemSelectMode();
}
