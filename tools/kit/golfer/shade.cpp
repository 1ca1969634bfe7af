#include "tools/kit/golfer/shade.h"

#include <algorithm>
#include <cmath>

#include "tools/kit/formats/demo.h"

namespace {
// The program's grid: 16 steps of 230/1024 m across and 8 of 230/512 m along the view, the
// ball's map point moving it by (point - 64) / 128 of 3.6 m.
const f64 GOL_STEP_ACROSS = 230.0 / 1024, GOL_STEP_ALONG = 230.0 / 512;
const f64 GOL_BALL_SPAN = 3.5999755859375;
const f64 GOL_FOOT_HEIGHT = 0.15;

f64 GolBallShift(u16 point) { return (point - 64.0) / 128 * GOL_BALL_SPAN; }

}  // namespace

void GolShadeCellPoint(u16 bx, u16 by, f64 mx, f64 my, f64* x, f64* z) {
  // Grid point (i, j) lies at the grid's middle + (i - 8) across steps + (4 - j) along steps,
  // with map x = i x 127 / 16 and map y = 127 - j x 127 / 8; the middle lies at the ball +
  // (by's shift) toward the camera - (bx's shift) to the right.
  *x = (mx * 16 / 127 - 8) * GOL_STEP_ACROSS - GolBallShift(bx);
  *z = (4 - (127 - my) * 8 / 127) * GOL_STEP_ALONG + GolBallShift(by);
}

void GolShadeBallPoint(f64 x0, f64 x1, f64 z0, f64 z1, u16* bx, u16* by) {
  // The middle of the map is the middle of the grid.
  const f64 x = (x0 + x1) / 2, z = (z0 + z1) / 2;
  *bx = static_cast<u16>(std::clamp(std::lround(64 - x / GOL_BALL_SPAN * 128), 0L, 127L));
  *by = static_cast<u16>(std::clamp(std::lround(64 + z / GOL_BALL_SPAN * 128), 0L, 127L));
}

void GolShadeFilm(const std::vector<std::vector<GOL_SHAPE>>& frames, GOL_VEC ground_normal,
                  GOL_SHADE* out) {
  const GOL_VEC n = GolUnit(ground_normal);
  auto height = [&](f64 x, f64 z) { return -(n.x * x + n.z * z) / n.y; };
  // The extent of the golfer's feet and his shadows on the ground over the whole film, the
  // shadows cast on a grid of twice the map's span.
  f64 x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  auto extend = [&](f64 x, f64 z, f64 reach) {
    x0 = std::min(x0, x - reach);
    x1 = std::max(x1, x + reach);
    z0 = std::min(z0, z - reach);
    z1 = std::max(z1, z + reach);
  };
  const i32 side = GOL_SHADE_SIDE;
  const f64 wide = 2 * GOL_BALL_SPAN / side;
  std::vector<u8> cells;
  for (size_t f = 0; f < frames.size(); ++f) {
    // The golfer stands on the map: the shapes near the ground (his feet).
    for (const GOL_SHAPE& s : frames[f]) {
      f64 reach = s.radius;
      for (const GOL_VEC& axis : s.axis) reach += GolLength(axis);
      for (const GOL_VEC& p : {s.a, s.b})
        if (p.y - height(p.x, p.z) < GOL_FOOT_HEIGHT) extend(p.x, p.z, reach);
    }
    if (f > 0 && GolSameShapes(frames[f], frames[f - 1])) continue;
    const f64 c = -GOL_BALL_SPAN;
    GolCastShadow(frames[f], {c, height(c, c), c}, {wide, height(wide, 0), 0},
                  {0, height(0, wide), wide}, side, side, &cells);
    for (i32 v = 0; v < side; ++v)
      for (i32 u = 0; u < side; ++u)
        if (cells[v * side + u]) extend(c + (u + 0.5) * wide, c + (v + 0.5) * wide, wide);
  }
  GolShadeBallPoint(x0, x1, z0, z1, &out->ball_x, &out->ball_y);
  // Cell (mx, my) on the ground plane: heights from the plane, rows toward the camera.
  f64 cx, cz, ex, ez;
  GolShadeCellPoint(out->ball_x, out->ball_y, 0, 0, &cx, &cz);
  GolShadeCellPoint(out->ball_x, out->ball_y, 1, 1, &ex, &ez);
  const f64 step_x = ex - cx, step_z = ez - cz;
  const GOL_VEC corner{cx, height(cx, cz), cz};
  const GOL_VEC du{step_x, height(step_x, 0), 0}, dv{0, height(0, step_z), step_z};
  out->maps.clear();
  for (size_t f = 0; f < frames.size(); ++f) {
    if (f > 0 && GolSameShapes(frames[f], frames[f - 1])) {
      out->maps.push_back(out->maps.back());
      continue;
    }
    GolCastShadow(frames[f], corner, du, dv, side, side, &cells);
    // Softened: each cell the share of shaded cells among its 3 x 3 neighbours.
    std::vector<u8> map(GOL_SHADE_CELLS, GOL_SHADE_NONE);
    for (i32 y = 0; y < side; ++y)
      for (i32 x = 0; x < side; ++x) {
        i32 shaded = 0;
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx) {
            const i32 u = x + dx, v = y + dy;
            if (u >= 0 && u < side && v >= 0 && v < side) shaded += cells[v * side + u];
          }
        map[y * side + x] = static_cast<u8>(GOL_SHADE_NONE - (shaded * GOL_SHADE_NONE + 4) / 9);
      }
    out->maps.push_back(map);
  }
}

std::string GolEncodeShadeRuns(const u8* bytes, u32 count) {
  std::string out;
  u32 i = 0, literal = 0;  // literal: where the pending literal bytes start
  auto flush = [&](u32 end) {
    while (literal < end) {
      const u32 n = std::min<u32>(128, end - literal);
      out.push_back(static_cast<char>(n - 1));
      out.append(reinterpret_cast<const char*>(bytes + literal), n);
      literal += n;
    }
  };
  while (i < count) {
    u32 run = 1;
    while (i + run < count && run < 128 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 3) {
      flush(i);
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out.push_back(static_cast<char>(bytes[i]));
      i += run;
      literal = i;
    } else {
      i += run;
    }
  }
  flush(count);
  return out;
}

std::string GolEncodeShade(const GOL_SHADE& shade, u16 size_percent) {
  const u32 frames = static_cast<u32>(shade.maps.size());
  std::string data, index;
  for (const std::vector<u8>& map : shade.maps) {
    DemoPut32(&index, GOL_SHADE_HEAD + static_cast<u32>(data.size()));
    DemoPut16(&index, 0);
    std::vector<u8> stored(map.size());
    for (size_t i = 0; i < map.size(); ++i) stored[i] = static_cast<u8>(map[i] << 2);
    data += GolEncodeShadeRuns(stored.data(), static_cast<u32>(stored.size()));
  }
  // Every byte the program does not read is 0.
  std::string head;
  DemoPut32(&head, 0);
  DemoPut16(&head, GOL_SHADE_VERSION);
  head.append(16, '\0');
  DemoPut16(&head, frames);
  DemoPut32(&head, 0);
  DemoPut16(&head, shade.ball_x);
  DemoPut16(&head, shade.ball_y);
  DemoPut32(&head, GOL_SHADE_HEAD + static_cast<u32>(data.size()));
  DemoPut16(&head, 0);    // the sun, from the camera's heading
  DemoPut16(&head, 100);  // the width stretch
  DemoPut16(&head, size_percent);
  DemoPut32(&head, static_cast<u32>(data.size() + index.size()));
  return head + data + index;
}
