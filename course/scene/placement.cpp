// The golfer on the lie and the ball sprite (see placement.h).
#include "course/scene/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/ground.h"
#include "course/provider.h"
#include "course/views.h"
#include "swing/catalogue.h"
#include "swing/shot.h"

namespace {
u8 bsp_sprite[BSP_FILE_BYTES];

// Which set each step of the camera depth takes: only sets 5 to 10.
const u16 bsp_set_table[12] = {10, 10, 10, 9, 9, 8, 8, 7, 6, 5, 5, 5};
// Per ball size, the sample row (and column) of each output pixel.
const u8 bsp_samples[BSP_MAX_SIZE + 1][BSP_OUT_SIDE] = {
    {}, {}, {1, 5}, {0, 2, 5}, {0, 1, 4, 5}, {0, 1, 2, 4, 5}, {0, 1, 2, 3, 4, 5},
};

// A sine or cosine in 2.14.
i16 TerFix14(f64 value) { return static_cast<i16>(static_cast<i32>(value * 16384 + 0.5)); }
// Turns (a, b) by an angle in radians.
void TerRotate(f64 angle, i32* a, i32* b) {
  MthRotatePoint14(TerFix14(std::sin(angle)), TerFix14(std::cos(angle)), a, b);
}

// The golfer unit at the ball: a record distance times it is a 16.16 world distance.
f32 TerGolferUnit(const i32 ball[3]) {
  return static_cast<f32>(CamGolferScaleRatio(ball)) * 655.36f;
}

// A foot at (x, 0, z) in golfer space stood on the filmed stance: turned by the stance angle,
// then tilted across and along.
void TerStandFoot(i32 foot[3], f64 angle, f64 across, f64 along) {
  TerRotate(angle, &foot[0], &foot[2]);
  TerRotate(across, &foot[1], &foot[0]);
  TerRotate(along, &foot[1], &foot[2]);
}

// Truncation toward 0, saturating at the i32 limits (a camera without a scale gives infinite
// leans): NaN as 0.
i32 TerTrunc(f64 value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<i32>(value);
}

i32 TerSign(i32 value) { return (value > 0) - (value < 0); }

// The ground's distance below a foot in 1/512 m, as the score counts it.
i32 TerFootGap(const i32 foot[3], i32* gap) {
  *gap = TerTrunc(static_cast<f64>(foot[1]) - TerGroundHeight(foot));
  return std::abs(static_cast<i32>(static_cast<i16>(MthShiftRight(*gap, 7))));
}

u16 TerSlopeClass(const SWING_IDENTITY& record) {
  if (record.slope_along < -10) return TER_SLOPE_ALONG_DOWN;
  if (record.slope_along > 10) return TER_SLOPE_ALONG_UP;
  if (record.slope_across < -10) return TER_SLOPE_ACROSS_DOWN;
  if (record.slope_across > 10) return TER_SLOPE_ACROSS_UP;
  return TER_SLOPE_LEVEL;
}

// The screen slope between a foot's projection before (a) and after (b) it was put on the
// ground, measured from the ball's column.
f64 TerFootSlope(const i16 a[2], const i16 b[2], i16 ball_x) {
  if (a[0] == ball_x) return 0;
  return static_cast<f64>(a[1] - b[1]) / static_cast<f64>(a[0] - ball_x);
}
}  // namespace

u8 TerChooseSwingForLie(const i32 ball[3], u8 club, i16 aim) {
  const u16 left = PrvIsLeftHanded();
  const f32 g = TerGolferUnit(ball);
  MEMHANDLE list = 0;
  const u16 count = SwgListValidSwings(&list, club);
  void* block = nullptr;
  if (!count || MemGetPointerFromID(list, &block) != 0) {
    MemFreeMemory(&list);
    ErrFatalF("No swing is listed for club %u\n", club);
    return 0;
  }
  const SWING_IDENTITY* swings = static_cast<const SWING_IDENTITY*>(block);
  if (aim < -20) aim = -20;
  if (aim > 20) aim = 20;
  i32 eye[3];
  CamGetEye(eye, 0);
  const f32 bearing = static_cast<f32>(
      std::atan2(static_cast<f32>(ball[0] - eye[0]), static_cast<f32>(eye[2] - ball[2])));
  i32 best_score = 32767;
  u16 chosen = 0;
  for (u16 k = 0; k < count; ++k) {
    const SWING_IDENTITY& r = swings[k];
    f32 s1 =
        static_cast<f32>(r.slope_across * 3.1415927f / 180.0f * 2.0f * TER_SWAP_THRESHOLD / 100.0f);
    const f32 s2 =
        static_cast<f32>(r.slope_along * 3.1415927f / 180.0f * 2.0f * TER_HILL_THRESHOLD / 100.0f);
    const f32 d1 = r.foot_across * g, o = r.foot_offset * g, d2 = r.foot_spacing * g;
    const f64 alpha = r.stance_angle * 0.01745329277777778;
    i32 x = TerTrunc(d1), angle = r.stance_angle;
    if (!left) {
      x = TerTrunc(-d1);
      angle = -angle;
      s1 = -s1;
    }
    const i32 e = (angle - aim) * (angle - aim) / 9;
    i32 feet[2][3] = {{x, 0, TerTrunc(-o)}, {x, 0, TerTrunc(d2 - o)}};
    i32 gaps[2], heights[2];
    for (int f = 0; f < 2; ++f) {
      i32* foot = feet[f];
      TerStandFoot(foot, alpha, s1, s2);
      TerRotate(bearing, &foot[0], &foot[2]);
      for (int i = 0; i < 3; ++i) foot[i] = TerTrunc(static_cast<f64>(foot[i]) + ball[i]);
      heights[f] = TerFootGap(foot, &gaps[f]);
    }
    const i32 high = std::max(heights[0], heights[1]), low = std::min(heights[0], heights[1]);
    const i32 score =
        TerSign(gaps[0]) == TerSign(gaps[1]) ? e + high - low / 2 : e + heights[0] + heights[1];
    if (score < best_score) {
      best_score = score;
      chosen = k;
    }
  }
  const SWING_IDENTITY record = swings[chosen];
  MemFreeMemory(&list);
  PrvSetFact(TER_SLOPE_FACT, TerSlopeClass(record));
  return record.swing_id;
}

f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed) {
  const f32 g = TerGolferUnit(ball);
  f32 s1 = static_cast<f32>(identity->slope_across * 3.1415927 / 180.0);
  const f32 s2 = static_cast<f32>(identity->slope_along * 3.1415927 / 180.0);
  const f32 d1 = identity->foot_across * g, o = identity->foot_offset * g;
  const f32 d2 = identity->foot_spacing * g;
  f64 alpha = identity->stance_angle * 0.01745329277777778;

  i32 centre[3];
  CamWorldToCamera(centre, ball, 0);
  i16 ball_screen[2];
  CamProjectPoint(ball, ball_screen, 0);
  const CAMERA_VIEW* camera = CamGetView(0);
  f32 across = 0, up = 0;
  CamRayCameraAngles(&across, &up, static_cast<i16>(ball_screen[0] - 320),
                     static_cast<i16>(ball_screen[1] - 240), camera);
  // The lean toward the eye that keeps the feet under the golfer's own line of sight.
  const f64 lean_x = std::tan(across + (left_handed ? 0.08 : -0.08));
  const f64 lean_y = std::tan(up + 0.2);
  i32 x = TerTrunc(d1);
  if (!left_handed) {
    x = TerTrunc(-d1);
    s1 = -s1;
    alpha = -alpha;
  }
  i32 feet[2][3] = {{x, 0, TerTrunc(d2 - o)}, {x, 0, TerTrunc(-o)}};
  i16 raised[2][2], grounded[2][2];
  for (int f = 0; f < 2; ++f) {
    i32* foot = feet[f];
    TerStandFoot(foot, alpha, s1, s2);
    foot[0] = TerTrunc(static_cast<f64>(foot[0]) - TerTrunc(foot[2] * lean_x) + centre[0]);
    foot[1] = TerTrunc(static_cast<f64>(foot[1]) - TerTrunc(foot[2] * lean_y) + centre[1]);
    foot[2] = TerTrunc(static_cast<f64>(foot[2]) + centre[2]);
    i32 world[3];
    CamCameraToWorld(world, foot, 0);
    for (int i = 0; i < 3; ++i) foot[i] = world[i];
  }
  // The second foot first, so that the last projection is the first foot on the ground.
  for (int f = 1; f >= 0; --f) CamProjectPoint(feet[f], raised[f], 0);
  for (int f = 1; f >= 0; --f) {
    feet[f][1] = TerGroundHeight(feet[f]);
    CamProjectPoint(feet[f], grounded[f], 0);
  }
  *depth = CamLastDepth();
  const f64 m1 = TerFootSlope(raised[0], grounded[0], ball_screen[0]);
  const f64 m2 = TerFootSlope(raised[1], grounded[1], ball_screen[0]);
  return left_handed ? std::max(m1, m2) : std::min(m1, m2);
}

u16 BspLoadBallSprite() {
  char name[CFG_PATH_SIZE + 16];
  std::snprintf(name, sizeof name, "%sBALL.B24", PthGetPath(PTH_DEFAULT));
  i16 handle = 0;
  if (FilOpen(&handle, name, FIL_READ | FIL_FATAL) != 0) return 0;
  const i32 got = FilRead(handle, bsp_sprite, BSP_FILE_BYTES);
  FilClose(handle);
  if (got != static_cast<i32>(BSP_FILE_BYTES))
    ErrFatalF("%s ball sprite file is the wrong size\n", name);
  return 0;
}

u16 BspCurrentSet() { return bsp_set_table[PhyCameraDepthSteps() % 12]; }

u16 BspBuildBall(u16 pixels[BSP_OUT_CELLS], u8 alpha[BSP_OUT_CELLS], u16 size, i16 phase) {
  for (u32 i = 0; i < BSP_OUT_CELLS; ++i) pixels[i] = 0, alpha[i] = 0;
  if (size < BSP_MIN_SIZE || size > BSP_MAX_SIZE) return 0;
  const u8* set = bsp_sprite + BspCurrentSet() * BSP_SET_BYTES;
  const u32 top = phase & 2 ? 0 : 1, left = phase & 1 ? 0 : 1;
  const bool layout_555 = DspColourDepth == 15;
  const u8* samples = bsp_samples[size];
  for (u32 r = 0; r < size; ++r) {
    for (u32 c = 0; c < size; ++c) {
      const u8* p = set + ((top + 2 * samples[r]) * BSP_SIDE + left + 2 * samples[c]) * 4;
      const u32 red = p[0] >> 3, blue = p[2] >> 3;
      pixels[r * BSP_OUT_SIDE + c] = static_cast<u16>(
          layout_555 ? red << 10 | (p[1] >> 3) << 5 | blue : red << 11 | (p[1] >> 2) << 5 | blue);
      alpha[r * BSP_OUT_SIDE + c] = p[3];
    }
  }
  return 0;
}

void TerPlacementResetModule() {
  for (u8& byte : bsp_sprite) byte = 0;
}
