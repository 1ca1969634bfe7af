// The shot's read-out of lesson mode (see feedback.h).
#include "screens/lessons/feedback.h"

#include <cstring>

#include "core/maths.h"
#include "course/materials.h"
#include "game/distance.h"
#include "game/player.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/lessonscreens.h"
#include "screens/lessons/media.h"
#include "screens/lessons/scripts.h"

namespace {
enum : u16 {
  LES_STYLE_GREEN = 4,
  LES_STYLE_SHOT = 8,
  LES_DISTANCE_FLAGS = 0x800,
  LES_LIE_MATERIAL = 0xFF,
};
i32 les_measure[3] = {0, 0, 0};
i32 les_shot_start[3] = {0, 0, 0};

// The ball's start and rest of the shot just played.
void LesKeepShot(const i32 rest[3]) {
  PlrGetBallPosition(les_shot_start);
  std::memcpy(les_measure, rest, sizeof les_measure);
}
}  // namespace

void LesSetMeasurePosition(const i32 position[3]) {
  std::memcpy(les_measure, position, sizeof les_measure);
}
const i32* LesGetMeasurePosition() { return les_measure; }
const i32* LesGetShotStart() { return les_shot_start; }

i32 LesShowShotDistance(const i32 point[3]) {
  const i32 d = MthDistance3D(les_measure, point);
  char text[GAM_DISTANCE_TEXT_BYTES];
  const bool green = (PlrGetBallLie() & LES_LIE_MATERIAL) == MAT_GREEN;
  GamFormatDistance(text, d, green ? LES_STYLE_GREEN : LES_STYLE_SHOT);
  if (WinIsWindowIDInUse(LES_WID_DISTANCE))
    WinSetTextString(LesHandleOf(LES_WID_DISTANCE), text, LES_DISTANCE_FLAGS);
  return d;
}

void LesAfterBallStops(i32 rest[3]) {
  switch (LesGetCurrentOpcode()) {
    case LES_OP_TRY: LesKeepShot(rest); return;
    case LES_OP_DEMO_INTRO:
      while (LesStepTextChannels() != TYP_ALL_DONE) {
      }
      return;
    default:
      if (!LesIsPracticeActive()) return;
      LesKeepShot(rest);
      LesShowShotDistance(les_shot_start);
  }
}

void LesFeedbackResetModule() {
  std::memset(les_measure, 0, sizeof les_measure);
  std::memset(les_shot_start, 0, sizeof les_shot_start);
}
