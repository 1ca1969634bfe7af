// The shot view: one frame of a shot (the overlays composed, then every other player's ball
// drawn; the ball's painting is course/scene/ballview), the pacing of the presentations to the
// display's refresh with the shot clock, and the ball marker window of the play screen.
#pragma once

#include "core/maths.h"
#include "core/types.h"

enum : u16 {
  GAM_VIEW_RENDER = 37,  // MSG_COMMAND code: render the ball at the next paint
};

// One frame of a shot: the shot clock kept (a frame later than 8 refresh periods moves the
// offset by the excess), the effects stamped, the overlays composed and presented, the other
// balls drawn. 1 restarts the clocks.
void GamShotViewFrame(u16 restart);
// Presents the back buffer at the next target tick, giving the time before it to the ball's
// simulation and the background loads, and sets the following target.
void GamPaceShotFrame(u16 restart);
void GamRedrawShotScene();              // GamRenderBallViews, then GamPaceShotFrame (1)
void GamSetShotClockOffset(i32 ticks);  // shot time = target tick - offset, modulo 2^32
// Every other player's resting ball (in play, off the tee, not holed, not on the green).
void GamRenderBallViews();
i16 GamViewWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The shot driver's state that the pacing reads: the refresh period (0: the measured one), the
// shot-view-busy flag, and the memory mode (1: one heap allocation a block, the larger margin
// before a presentation).
void GamSetShotRefreshPeriod(u32 ticks);
void GamSetShotViewBusy(u16 busy);
void GamSetShotMemoryMode(u16 mode);

struct GAM_SHOT_CLOCK {
  u32 target;             // tick of the next presentation
  u32 last_presentation;  // tick of the last one
  u32 previous_target;    // the target of the previous frame
  i32 offset;
  u32 period;
  TIM_FRAME_RING ring;
};
const GAM_SHOT_CLOCK* GamGetShotClock();

// The state at process start: no clock, the memory mode of the memory manager.
void GamShotViewResetModule();
