// The golfer's shade files (".SHD"): per frame a 128 x 128 top view of how dark the ground is
// around the golfer, in the camera's frame (map x to the camera's right, map y toward the
// camera), laid out as the program lays the map on the ground around the ball: its 128 cells
// span 3.6 m, and the stored map point of the ball moves the grid so that the whole shadow
// fits.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/golfer/render.h"

enum : u32 { GOL_SHADE_SIDE = 128, GOL_SHADE_CELLS = 128 * 128, GOL_SHADE_HEAD = 46 };
enum : u16 { GOL_SHADE_VERSION = 0x105, GOL_SHADE_NONE = 63 };

struct GOL_SHADE {
  u16 ball_x, ball_y;  // the map point stored for the ball
  // Per frame the cells row by row, each 0 (darkest) to GOL_SHADE_NONE (no shadow).
  std::vector<std::vector<u8>> maps;
};

// The ground under the middle of map cell (mx, my), from the ball: metres to the camera's
// right (*x) and toward the camera (*z), for the stored ball point (bx, by).
void GolShadeCellPoint(u16 bx, u16 by, f64 mx, f64 my, f64* x, f64* z);
// The stored ball point that puts the middle of a ground extent (x0..x1 to the right,
// z0..z1 toward the camera, metres from the ball) at the middle of the map.
void GolShadeBallPoint(f64 x0, f64 x1, f64 z0, f64 z1, u16* bx, u16* by);
// The shadow of each frame's figure on the golfer's ground (the plane through the ball with
// the normal given), its edge softened over 2 cells.
void GolShadeFilm(const std::vector<std::vector<GOL_SHAPE>>& frames, GOL_VEC ground_normal,
                  GOL_SHADE* out);

// The run code of a frame: a control byte c below 128 and c + 1 literal bytes, or c from 128
// and one byte repeated c - 127 times.
std::string GolEncodeShadeRuns(const u8* bytes, u32 count);
// The file: head, the frames' code (each cell stored as its shade x 4), the frame index of
// {u32 offset, u16 0}. The sun field is 0, the width stretch 100 %.
std::string GolEncodeShade(const GOL_SHADE& shade, u16 size_percent);
