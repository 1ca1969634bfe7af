// The golfer on the photographed ground and the ball sprite. Before a shot the swing whose
// filmed stance best fits the ground under the feet and the aim is chosen; when the golfer is
// drawn, the chosen swing's feet are put on the ground to give the slope the sprite stands
// at. The ball, a few pixels across, is built from "BALL.B24" with sub-pixel placement.
//
// Sides: the films show a left-handed golfer, mirrored for a right-handed player, so a
// right-handed player's golfer stands left of the ball on the screen (camera x negative) and a
// left-handed player's right of it.
#pragma once

#include "core/types.h"

struct SWING_IDENTITY;

enum : u16 {
  TER_SWAP_THRESHOLD = 72,  // percent of the stance's slope across that the choice weighs
  TER_HILL_THRESHOLD = 65,  // percent of the slope along
  TER_SLOPE_FACT = 9,       // the commentary fact of the stance's slope class
};
// The slope classes the choice hands to the commentary: level, downhill and uphill along the
// stance, then ball above or below the feet across it.
enum : u16 {
  TER_SLOPE_LEVEL = 0,
  TER_SLOPE_ALONG_DOWN = 1,
  TER_SLOPE_ALONG_UP = 2,
  TER_SLOPE_ACROSS_UP = 3,
  TER_SLOPE_ACROSS_DOWN = 4,
};

// The player's handedness and the commentary come from the world's player provider (unset: a
// right-handed player, and no fact is told).
// The swing id of the club's swing that best fits the ground at the ball for an aim (degrees
// from the view, counted within -20..20); tells the commentary the chosen stance's slope
// class. A club without a swing is fatal; when no swing scores, the first listed.
u8 TerChooseSwingForLie(const i32 ball[3], u8 club, i16 aim);
// The screen slope the golfer stands at on the ground at the ball, from the swing's feet put
// on it in view 0; *depth: the camera depth of the first foot on the ground. A foot that
// projects to the ball's own column counts as slope 0.
f64 TerPlaceGolferFeet(const i32 ball[3], i32* depth, const SWING_IDENTITY* identity,
                       u16 left_handed);

// "BALL.B24" in the PTH_DEFAULT folder: sets of 12 x 12 pixels of red, green, blue and alpha
// bytes, rows top-down.
enum : u32 {
  BSP_SIDE = 12,
  BSP_SETS = 15,
  BSP_SET_BYTES = BSP_SIDE * BSP_SIDE * 4,
  BSP_FILE_BYTES = BSP_SETS * BSP_SET_BYTES,
  BSP_OUT_SIDE = 6,  // the built ball's rows are this many entries apart
  BSP_OUT_CELLS = BSP_OUT_SIDE * BSP_OUT_SIDE,
};
enum : u16 { BSP_MIN_SIZE = 2, BSP_MAX_SIZE = 6 };
// Reads the file, kept for the run: 0. A missing file is fatal, a short one fatal with the
// wrong-size text naming it.
u16 BspLoadBallSprite();
// The set for the camera depth of the last projected point.
u16 BspCurrentSet();
// The ball of size x size pixels (2..6) at a sub-pixel phase (bit 0 an odd x, bit 1 an odd
// y) in the screen's pixel layout, and its alpha; both 6 x 6, 0 outside the ball. 0.
u16 BspBuildBall(u16 pixels[BSP_OUT_CELLS], u8 alpha[BSP_OUT_CELLS], u16 size, i16 phase);

void TerPlacementResetModule();  // tests: no sprite read (hooks kept)
