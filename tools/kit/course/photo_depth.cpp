// The depth buffer of a course photo: each column's bearing is marched over the ground from the
// eye to the map's edge, keeping the greatest elevation seen so far; where the ground falls
// below it, the crest that hides it becomes a span.
#include <algorithm>
#include <cmath>

#include "course/ground.h"
#include "course/views.h"
#include "tools/kit/course/photo.h"

namespace {
const f64 CP_UNIT = 65536.0;
const f64 CP_HEADING_RADIANS = 9.587380065917968e-5;  // binary units as the program reads them
const f64 CP_COLUMN_SHARE = 0.98;                     // a column is a little under a pixel wide
const i32 CP_MARGIN_COLUMNS = 4;                      // beyond the picture's corners on each side
const f64 CP_HIDDEN_BELOW = 5e-6;   // radians under the greatest elevation that hide ground
const f64 CP_FIRST_DISTANCE = 0.5;  // metres from the eye
const f64 CP_NEAR_STEP = 0.2;       // metres, and at least this share of a column far out
const f64 CP_FAR_STEP_SHARE = 0.75;
const f64 CP_CELL_STEP = 0.25;  // of the ground's cell: within one the patch is a smooth cubic
const u32 CP_COLUMN_SPANS = 255, CP_ALL_SPANS = 65535;
// A packed span's elevation stays within this share of a column's angle of the crest's, so that
// ground just behind a crest stays hidden.
const f64 CP_DELTA_LOWEST = 0.01;

// Keeps at most `most` spans of a column, dropping those that rise least above the span before.
void CpThinColumn(std::vector<ZBF_SPAN>* column, u32 most) {
  while (column->size() > most) {
    size_t weakest = 1;
    for (size_t i = 2; i < column->size(); ++i)
      if ((*column)[i].elevation - (*column)[i - 1].elevation <
          (*column)[weakest].elevation - (*column)[weakest - 1].elevation)
        weakest = i;
    if (column->size() == 1) weakest = 0;
    column->erase(column->begin() + static_cast<std::ptrdiff_t>(weakest));
  }
}
}  // namespace

DEMO_ZB CpDepthBuffer(const CAMERA_VIEW& camera, const CP_GRID& grid) {
  DEMO_ZB b{};
  b.camera = camera;
  b.kept_word = 0;
  b.kept_half = 0;
  b.no_occluder_row = CP_NO_OCCLUDER_ROW;
  b.delta_lowest = CP_DELTA_LOWEST;
  b.angle = static_cast<f32>(std::atan(1.0 / camera.scale_x) * CP_COLUMN_SHARE);
  // The widest bearing any corner of the picture shows.
  f64 widest = 0;
  for (i32 dx : {-CP_CENTRE_X, +CP_CENTRE_X})
    for (i32 dy : {-CP_CENTRE_Y, +CP_CENTRE_Y}) {
      f32 bearing = 0;
      CamRayHeadingOffset(&bearing, static_cast<i16>(dx), static_cast<i16>(dy), &camera);
      widest = std::max(widest, std::fabs(static_cast<f64>(bearing)));
    }
  const i32 half = static_cast<i32>(std::ceil(widest / b.angle)) + CP_MARGIN_COLUMNS;
  const i32 n = 2 * half;
  b.first_column = 0;
  b.end_column = static_cast<i16>(n);
  const f32 heading = static_cast<f32>(CamBlockHeading(&camera) * CP_HEADING_RADIANS);
  const f64 ex = camera.eye_x / CP_UNIT, ey = camera.eye_y / CP_UNIT, ez = camera.eye_z / CP_UNIT;
  b.columns.resize(static_cast<size_t>(n));
  for (i32 c = 0; c < n; ++c) {
    const f64 bearing = heading + (c + 0.5 - n / 2.0) * b.angle;
    const f64 sx = std::sin(bearing), sz = -std::cos(bearing);
    std::vector<ZBF_SPAN>& column = b.columns[static_cast<size_t>(c)];
    f64 most = -10.0, crest_d = 0, crest_y = 0, edge_d = 0, edge_y = 0;
    bool hidden = false;
    auto span = [&](f64 d, f64 y) {
      column.push_back(
          {static_cast<f32>((d * d + y * y) * CP_UNIT * CP_UNIT), static_cast<f32>(most)});
      hidden = true;
    };
    // Elevations compared by their tangents: the greatest so far, and the one below it that
    // hides ground.
    f64 most_tan = -1e30, hidden_tan = -1e30;
    f64 cell = 0;  // the size of the ground's cell at the last step
    for (f64 d = CP_FIRST_DISTANCE;;
         d += std::max({CP_NEAR_STEP, d * b.angle * CP_FAR_STEP_SHARE, cell * CP_CELL_STEP})) {
      const f64 x = ex + sx * d, z = ez + sz * d;
      if (x < grid.min_x || x > grid.max_x || z < grid.min_z || z > grid.max_z) break;
      CP_AT at;
      if (!CpSurfacePatch(*grid.surface, static_cast<i32>(std::lround(x * CP_UNIT)),
                          static_cast<i32>(std::lround(z * CP_UNIT)), &at))
        break;
      cell = std::ldexp(1.0, at.x_shift) / CP_UNIT;
      const f64 y = CpPatchHeight(at) / CP_UNIT - ey;
      const f64 tangent = y / d;
      edge_d = d;
      edge_y = y;
      if (tangent > most_tan) {
        most = std::atan2(y, d);
        most_tan = tangent;
        hidden_tan = std::tan(most - CP_HIDDEN_BELOW);
        crest_d = d;
        crest_y = y;
        hidden = false;
      } else if (!hidden && tangent < hidden_tan) {
        span(crest_d, crest_y);
      }
    }
    // The photo shows sky beyond the map's edge: there the last crest is the skyline, and
    // anything beyond the edge below it is hidden.
    if (edge_d > 0 && !hidden) span(edge_d, edge_y);
    CpThinColumn(&column, CP_COLUMN_SPANS);
  }
  // Within the whole buffer's limit, the same share for every column.
  for (u32 most = CP_COLUMN_SPANS;; --most) {
    u64 total = 0;
    for (const std::vector<ZBF_SPAN>& column : b.columns) total += column.size();
    if (total <= CP_ALL_SPANS) break;
    for (std::vector<ZBF_SPAN>& column : b.columns) CpThinColumn(&column, most);
  }
  return b;
}
