// The overlays' test seam: the ball's painting that a frame calls, watched by tests and the
// frame benchmark.
#pragma once

#include "course/scene/overlay.h"

// Null entries (or a null table) are the real functions; the overlays' reset puts them back.
struct OVL_BALL_SEAM {
  void (*render_shot_view)(const i32 ball[3], const i32 ground[3], u16 restart,
                           OVL_BALL_DRAWING* record, u16 target);  // GamRenderShotView
  void (*draw_saved_images)(OVL_BALL_DRAWING* record);             // GamDrawSavedImages
};
void OvlSetBallSeam(const OVL_BALL_SEAM* seam);
