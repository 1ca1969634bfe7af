// The golfer renderer of the data kit: a figure made of capsules, ellipsoids and boxes, drawn
// by a z-buffered rasteriser with 3 x 3 samples a pixel and Lambert shading with an ambient
// term from one fixed sun, and the same figure cast as a shadow along the sun onto a grid of
// ground cells. Distances are metres in the camera's frame: x to the camera's right, y up, z
// toward the camera.
#pragma once

#include <vector>

#include "core/types.h"

struct GOL_VEC {
  f64 x, y, z;
};
inline GOL_VEC operator+(GOL_VEC a, GOL_VEC b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline GOL_VEC operator-(GOL_VEC a, GOL_VEC b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline GOL_VEC operator*(GOL_VEC a, f64 k) { return {a.x * k, a.y * k, a.z * k}; }
inline f64 GolDot(GOL_VEC a, GOL_VEC b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline GOL_VEC GolCross(GOL_VEC a, GOL_VEC b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
f64 GolLength(GOL_VEC a);
GOL_VEC GolUnit(GOL_VEC a);  // a zero vector stays zero
// Turns v about a unit axis by degrees (right-handed: with the axis up, +x turns toward -z).
GOL_VEC GolTurn(GOL_VEC v, GOL_VEC axis, f64 degrees);

enum : u8 { GOL_CAPSULE, GOL_ELLIPSOID, GOL_BOX };
// A literal colour, or the shirt (shaded intensities that the shirt's tint colours).
struct GOL_PAINT {
  u8 r, g, b;
  bool shirt;
};
struct GOL_SHAPE {
  u8 kind;
  GOL_VEC a, b;     // a capsule's ends; the centre of an ellipsoid or a box in a
  f64 radius;       // a capsule's
  GOL_VEC axis[3];  // an ellipsoid's or a box's half axes, at right angles
  GOL_PAINT paint;
};
GOL_SHAPE GolCapsule(GOL_VEC a, GOL_VEC b, f64 radius, GOL_PAINT paint);
GOL_SHAPE GolEllipsoid(GOL_VEC centre, GOL_VEC x, GOL_VEC y, GOL_VEC z, GOL_PAINT paint);
GOL_SHAPE GolBox(GOL_VEC centre, GOL_VEC x, GOL_VEC y, GOL_VEC z, GOL_PAINT paint);
// Whether two figures are the same shapes (a frame that repeats the last draws the same).
bool GolSameShapes(const std::vector<GOL_SHAPE>& a, const std::vector<GOL_SHAPE>& b);
// Moves a shape: p -> origin + m[0] p.x + m[1] p.y + m[2] p.z (m a rotation).
GOL_SHAPE GolPlaceShape(const GOL_SHAPE& s, const GOL_VEC m[3], GOL_VEC origin);

// A parallel view: the world point at the top left corner of the picture, the directions of
// its columns and rows (unit, at right angles) and the direction it looks in.
struct GOL_VIEW {
  GOL_VEC corner, right, down, forward;
  f64 pixels_per_metre;
  i32 width, height;
};
// The sun's direction (unit, toward the sun) and the light: ambient + direct x cos.
extern const GOL_VEC gol_sun;
// The shaded picture: 5-6-5 colours (never the colour key in either pixel layout) and the
// colour key where fewer than half of a pixel's samples are covered; a shirt pixel (shirt
// byte 1) holds its intensity 0 to 255. The frame of covered pixels in *box (x0, y0, x1, y1,
// inclusive; x1 < x0 when none).
struct GOL_PICTURE {
  std::vector<u16> pixels;
  std::vector<u8> shirt;
  i32 box[4];
};
void GolRender(const GOL_VIEW& view, const std::vector<GOL_SHAPE>& shapes, GOL_PICTURE* out);
// A 5-6-5 pixel that is the colour key, or becomes it in 5-5-5 (which drops the lowest green
// bit); no literal pixel of a film may be one.
inline bool DemoIsKeyInEitherLayout(u16 pixel) {
  return (pixel & 0xF81F) == 0xF81F && ((pixel >> 5) & 0x3F) <= 1;
}
// A 5-6-5 colour that is never the colour key in either pixel layout.
u16 GolColour565(f64 r, f64 g, f64 b);

// Which cells of a grid the figure shades: cell (i, j) is the ground point corner + (i + 0.5)
// du + (j + 0.5) dv, shaded when the ray from it toward the sun meets a shape. cells: count_u
// x count_v bytes, row j after row j - 1, 1 for shaded.
void GolCastShadow(const std::vector<GOL_SHAPE>& shapes, GOL_VEC corner, GOL_VEC du, GOL_VEC dv,
                   i32 count_u, i32 count_v, std::vector<u8>* cells);
