// The renderer of the course photos: the mesh of the ground's dense samples is rasterised with
// a depth buffer to find where each pixel's ray first meets it, the hit is refined on the ground
// itself (a ray near a crest the mesh rounds off marches the samples from a little before), and
// its colour comes from the lie there, a texture fixed to the world, the light of one sun and the
// haze of its distance. Pixels whose neighbours differ in what they show get extra samples.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "course/occlusion.h"
#include "tools/kit/course/photo.h"

namespace {
const f64 CP_UNIT = 65536.0;
const f64 CP_PI = 3.14159265358979;
const f64 CP_ONE = 16384.0;           // 1.0 in 2.14
const f64 CP_NEAREST = 0.3;           // metres: rays start this far from the eye
const f64 CP_STEP_ANGLE = 0.0015;     // a march step is at least this fraction of the distance
const f64 CP_REFINED = 0.01;          // a hit is refined to 1 cm along the ray
const f64 CP_REFINED_HEIGHT = 0.001;  // or to 1 mm from the ground
const f64 CP_GRID_MARGIN = 0.03;      // metres above the grid within which the ground is asked
const f64 CP_LEAST_STEP = 0.02;
const f64 CP_MARGIN_REACH = 60.0;  // metres from the eye where the margin applies
const u32 CP_REFINE_STEPS = 40;
// The mesh's hit lies this near the ground's (a share of the distance and metres).
const f64 CP_MESH_SHARE = 0.002, CP_MESH_SLACK = 0.01;
// A neighbour's mesh this much nearer marks a crest, where the ray is marched.
const f64 CP_CREST_SHARE = 0.98;
const u16 CP_WATER_CODE = 18;
const u16 CP_SKY_CLASS = 0xFFFF;
const u16 CP_TREE_CLASS = 0xFFFE;  // what a sample showing a tree shows, for the edges
const i32 CP_CORNERS = -8;         // the level of the lie cache that holds the metre's corners
// The sun: from the south-west, 40 degrees up (x, y, z, unit).
const f64 cp_sun[3] = {-0.5417, 0.6428, 0.5417};
const f64 CP_HAZE_DISTANCE = 1400.0;  // metres at which 1 - 1/e of the colour is haze
// The sky's clearness as the program paints it for the gradient (0 to 256).
const u32 CP_SKY_CLEARNESS = 160;

struct CP_COLOUR {
  f64 r, g, b;
};
// Colour of each material (0 none, 1 GREEN to 12 EXTRA2), how strong its grain is and how
// wide its mown stripes are (0: none).
struct CP_PAINT {
  CP_COLOUR colour;
  f64 grain, stripe;
};
const CP_PAINT cp_paints[13] = {
    {{58, 104, 40}, 0.10, 0},    // none: as medium rough
    {{92, 168, 70}, 0.04, 3.0},  // GREEN
    {{84, 156, 62}, 0.06, 0},    // APRON
    {{82, 152, 60}, 0.06, 2.0},  // TEE
    {{80, 146, 56}, 0.07, 9.0},  // FAIRWAY
    {{66, 124, 46}, 0.10, 0},    // LGT_ROUGH
    {{56, 106, 38}, 0.13, 0},    // MED_ROUGH
    {{46, 88, 32}, 0.16, 0},     // HVY_ROUGH
    {{222, 206, 164}, 0.06, 0},  // SAND
    {{160, 146, 120}, 0.08, 0},  // PATH
    {{150, 128, 96}, 0.12, 0},   // WASTE
    {{80, 146, 56}, 0.07, 0},    // EXTRA1
    {{80, 146, 56}, 0.07, 0},    // EXTRA2
};
const CP_COLOUR cp_water = {70, 104, 132};
const i32 cp_neighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const CP_COLOUR cp_water_sky = {196, 212, 226};

// The lie at a point: looked up once per cell of a size fitting the distance. Under a metre,
// a metre's cell whose four corners share one lie takes it without a look-up of its own.
const u16 CP_LIE_UNKNOWN = 0xFFFF;  // no lie has every bit set
// 2^level metres, for the levels of the lies' cells (-6 to 4).
f64 CpCellSize(i32 level) {
  static const f64 sizes[11] = {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 0.25, 0.5,
                                1.0,      2.0,      4.0,      8.0,     16.0};
  return sizes[level + 6];
}
u16 CpLieOfCell(CP_LIES* lies, i32 level, i64 ix, i64 iz) {
  // The corners level holds the corners of the metre's cells; the others are looked up at their
  // middle.
  const bool corner = level == CP_CORNERS;
  std::atomic<u16>* shared = nullptr;
  if (lies->table && (corner || level >= 0)) {
    CP_LIE_TABLE& t = *lies->table;
    const int k = corner ? 0 : 1 + level;
    const i64 c = ix - t.first_column[k], r = iz - t.first_row[k];
    if (c >= 0 && r >= 0 && c < t.columns[k] && r < t.rows[k]) {
      shared = &t.cells[k][static_cast<size_t>(r * t.columns[k] + c)];
      const u16 known = shared->load(std::memory_order_relaxed);
      if (known != CP_LIE_UNKNOWN) return known;
    }
  }
  const u64 key = static_cast<u64>(level - CP_CORNERS) << 56 ^
                  (static_cast<u64>(ix) & 0xFFFFFFF) << 28 ^ (static_cast<u64>(iz) & 0xFFFFFFF);
  if (!shared) {
    auto found = lies->fine.find(key);
    if (found != lies->fine.end()) return found->second;
  }
  const f64 size = corner ? 1.0 : CpCellSize(level), middle = corner ? 0.0 : 0.5;
  const i32 point[3] = {static_cast<i32>(std::lround((ix + middle) * size * CP_UNIT)), 0,
                        static_cast<i32>(std::lround((iz + middle) * size * CP_UNIT))};
  const u16 lie = lies->areas ? CpIndexedLie(*lies->areas, point) : TerLieAt(point, 0);
  if (shared)
    shared->store(lie, std::memory_order_relaxed);
  else
    lies->fine.emplace(key, lie);
  return lie;
}
u16 CpLieAt(CP_LIES* lies, f64 x, f64 z, f64 footprint) {
  i32 level = -6;  // cells of 2^level metres
  while (level < 4 && CpCellSize(level) < footprint) ++level;
  if (level < 0) {
    const i64 ix = static_cast<i64>(std::floor(x)), iz = static_cast<i64>(std::floor(z));
    const u16 corner = CpLieOfCell(lies, CP_CORNERS, ix, iz);
    if (CpLieOfCell(lies, CP_CORNERS, ix + 1, iz) == corner &&
        CpLieOfCell(lies, CP_CORNERS, ix, iz + 1) == corner &&
        CpLieOfCell(lies, CP_CORNERS, ix + 1, iz + 1) == corner)
      return corner;
  }
  const f64 size = CpCellSize(level);
  return CpLieOfCell(lies, level, static_cast<i64>(std::floor(x / size)),
                     static_cast<i64>(std::floor(z / size)));
}

f64 CpGround(const CP_GRID& g, f64 x, f64 z) { return CpSurfaceMetres(*g.surface, x, z); }

// A layer's height at a point (bilinear); false outside it.
bool CpLayerHeight(const CP_LAYER& g, f64 x, f64 z, f64* height) {
  if (g.heights.empty() || x < g.min_x || x > g.max_x || z < g.min_z || z > g.max_z) return false;
  const f64 fx = (x - g.min_x) / g.step, fz = (z - g.min_z) / g.step;
  u32 i = static_cast<u32>(fx), j = static_cast<u32>(fz);
  if (i >= g.columns - 1) i = g.columns - 2;
  if (j >= g.rows - 1) j = g.rows - 2;
  const f64 u = fx - i, v = fz - j;
  const f32* p = &g.heights[static_cast<size_t>(j) * g.columns + i];
  const f64 a = p[0] + (p[1] - p[0]) * u;
  const f64 b = p[g.columns] + (p[g.columns + 1] - p[g.columns]) * u;
  *height = a + (b - a) * v;
  return true;
}
// The grid's height: the fine layer where it lies, else the map's; false off the map.
bool CpGridHeight(const CP_GRID& g, f64 x, f64 z, f64* height) {
  return CpLayerHeight(g.fine, x, z, height) || CpLayerHeight(g.map, x, z, height);
}

// Samples a box of the ground into a layer; the steepest rise between neighbours.
f64 CpSampleLayer(const CP_GRID& g, const i32 box[4], f64 step, CP_LAYER* layer, f64* highest) {
  layer->min_x = box[0] / CP_UNIT;
  layer->max_x = box[1] / CP_UNIT;
  layer->min_z = box[2] / CP_UNIT;
  layer->max_z = box[3] / CP_UNIT;
  layer->step = step;
  layer->columns = static_cast<u32>(std::ceil((layer->max_x - layer->min_x) / step)) + 1;
  layer->rows = static_cast<u32>(std::ceil((layer->max_z - layer->min_z) / step)) + 1;
  layer->heights.assign(static_cast<size_t>(layer->columns) * layer->rows, 0.0f);
  for (u32 j = 0; j < layer->rows; ++j)
    for (u32 i = 0; i < layer->columns; ++i) {
      const f64 h = CpGround(g, std::min(layer->max_x, layer->min_x + i * step),
                             std::min(layer->max_z, layer->min_z + j * step));
      layer->heights[static_cast<size_t>(j) * layer->columns + i] = static_cast<f32>(h);
      *highest = std::max(*highest, h);
    }
  f64 steepest = 0;
  for (u32 j = 0; j + 1 < layer->rows; ++j)
    for (u32 i = 0; i + 1 < layer->columns; ++i) {
      const f32* q = &layer->heights[static_cast<size_t>(j) * layer->columns + i];
      steepest = std::max(
          {steepest, std::fabs(q[1] - q[0]) / step, std::fabs(q[layer->columns] - q[0]) / step});
    }
  layer->block_columns = (layer->columns - 1 + CP_BLOCK - 1) / CP_BLOCK;
  layer->block_rows = (layer->rows - 1 + CP_BLOCK - 1) / CP_BLOCK;
  layer->block_low.assign(static_cast<size_t>(layer->block_columns) * layer->block_rows, 1e30f);
  layer->block_high.assign(layer->block_low.size(), -1e30f);
  for (u32 j = 0; j < layer->rows; ++j)
    for (u32 i = 0; i < layer->columns; ++i) {
      const f32 h = layer->heights[static_cast<size_t>(j) * layer->columns + i];
      // A sample on a block's edge belongs to the blocks either side.
      for (u32 bj = (j ? j - 1 : 0) / CP_BLOCK; bj <= std::min(j, layer->rows - 2) / CP_BLOCK; ++bj)
        for (u32 bi = (i ? i - 1 : 0) / CP_BLOCK; bi <= std::min(i, layer->columns - 2) / CP_BLOCK;
             ++bi) {
          const size_t b = static_cast<size_t>(bj) * layer->block_columns + bi;
          layer->block_low[b] = std::min(layer->block_low[b], h);
          layer->block_high[b] = std::max(layer->block_high[b], h);
        }
    }
  return steepest;
}

// The ceilings and slopes over the map's blocks (CP_GRID::ceiling, CP_GRID::slope).
void CpBlockBounds(CP_GRID* grid) {
  const CP_LAYER& map = grid->map;
  const size_t blocks = static_cast<size_t>(map.block_columns) * map.block_rows;
  std::vector<f32> high = map.block_high, rise(blocks, 0.0f);
  const f64 width = map.step * CP_BLOCK;
  // Each sample's height and its rise to the next along x and z, into the block it lies in.
  for (const CP_LAYER* layer : {&grid->map, &grid->fine})
    for (u32 j = 0; j < layer->rows; ++j)
      for (u32 i = 0; i < layer->columns; ++i) {
        const f64 x = std::min(layer->max_x, layer->min_x + i * layer->step);
        const f64 z = std::min(layer->max_z, layer->min_z + j * layer->step);
        const u32 bi = std::min(map.block_columns - 1, static_cast<u32>((x - map.min_x) / width));
        const u32 bj = std::min(map.block_rows - 1, static_cast<u32>((z - map.min_z) / width));
        const size_t b = static_cast<size_t>(bj) * map.block_columns + bi;
        const f32* q = &layer->heights[static_cast<size_t>(j) * layer->columns + i];
        high[b] = std::max(high[b], q[0]);
        if (i + 1 < layer->columns)
          rise[b] = std::max(rise[b], static_cast<f32>(std::fabs(q[1] - q[0]) / layer->step));
        if (j + 1 < layer->rows)
          rise[b] = std::max(
              rise[b], static_cast<f32>(std::fabs(q[layer->columns] - q[0]) / layer->step));
      }
  grid->ceiling.assign(blocks, 0.0f);
  grid->slope.assign(blocks, 0.0f);
  for (u32 bj = 0; bj < map.block_rows; ++bj)
    for (u32 bi = 0; bi < map.block_columns; ++bi) {
      f32 top = -1e30f, steepest = 0.0f;
      for (u32 nj = bj ? bj - 1 : 0; nj <= std::min(bj + 1, map.block_rows - 1); ++nj)
        for (u32 ni = bi ? bi - 1 : 0; ni <= std::min(bi + 1, map.block_columns - 1); ++ni) {
          const size_t n = static_cast<size_t>(nj) * map.block_columns + ni;
          top = std::max(top, high[n]);
          steepest = std::max(steepest, rise[n]);
        }
      const size_t b = static_cast<size_t>(bj) * map.block_columns + bi;
      grid->ceiling[b] = top + 1.0f;
      grid->slope[b] = std::min(static_cast<f32>(grid->steepest), steepest * 1.25f + 0.02f);
    }
}

// How far (level metres) a ray at a point, `over` metres above the grid and falling `descent` a
// level metre, can go before any ground could rise to it: within a block's width of the point,
// by the slopes there, or the whole width when it is above the ceiling there.
f64 CpSafeReach(const CP_GRID& g, f64 x, f64 y, f64 z, f64 over, f64 descent) {
  const f64 anywhere = over / (g.steepest + descent);
  const CP_LAYER& map = g.map;
  if (g.ceiling.empty()) return anywhere;
  const f64 width = map.step * CP_BLOCK;
  const u32 bi = std::min(map.block_columns - 1, static_cast<u32>((x - map.min_x) / width));
  const u32 bj = std::min(map.block_rows - 1, static_cast<u32>((z - map.min_z) / width));
  const size_t b = static_cast<size_t>(bj) * map.block_columns + bi;
  const f64 clear = y - g.ceiling[b];
  const f64 by_ceiling = clear <= 0 ? 0 : descent > 0 ? clear / descent : width;
  return std::max(anywhere, std::min(width, std::max(over / (g.slope[b] + descent), by_ceiling)));
}

// The mesh of the sampled ground as a camera sees it: a world point's place on the screen in
// the units of the pixels' samples (CpPixelRay), and its depth along the camera's forward axis.
struct CP_VIEWER {
  f64 eye[3];
  f64 inverse[3][3];  // from the eye's offset to (depth, across, down) of the pixels' rays
  f64 scale_x, scale_y;
  // The samples of the area's columns and rows, and its screen edges.
  std::vector<f64> column_at, row_at;
  f64 left, right, top, bottom;
};
// The sample offset (in pixels from the centre) a column or row shows (see CpOffset below).
f64 CpOffset(f64 pixel, f64 centre);

CP_VIEWER CpViewer(const CAMERA_VIEW& c, u32 left, u32 top, u32 width, u32 height) {
  CP_VIEWER v{};
  v.eye[0] = c.eye_x / CP_UNIT;
  v.eye[1] = c.eye_y / CP_UNIT;
  v.eye[2] = c.eye_z / CP_UNIT;
  const f64 sh = c.sin_heading / CP_ONE, ch = c.cos_heading / CP_ONE;
  const f64 sp = c.sin_pitch / CP_ONE, cp = c.cos_pitch / CP_ONE;
  // A ray is forward + right u - up w: the columns of the matrix the offset solves against.
  const f64 m[3][3] = {{sh * cp, ch, sh * sp}, {sp, 0, -cp}, {-ch * cp, sh, -ch * sp}};
  const f64 det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                  m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                  m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int a = (j + 1) % 3, b = (j + 2) % 3, p = (i + 1) % 3, q = (i + 2) % 3;
      v.inverse[i][j] = (m[a][p] * m[b][q] - m[a][q] * m[b][p]) / det;
    }
  v.scale_x = c.scale_x;
  v.scale_y = c.scale_y;
  for (u32 x = 0; x < width; ++x) v.column_at.push_back(CpOffset(left + x + 0.5, CP_CENTRE_X));
  for (u32 y = 0; y < height; ++y) v.row_at.push_back(CpOffset(top + y + 0.5, CP_CENTRE_Y));
  v.left = v.column_at.front() - 1;
  v.right = v.column_at.back() + 1;
  v.top = v.row_at.front() - 1;
  v.bottom = v.row_at.back() + 1;
  return v;
}

// A point's depth, and its place on the screen when it lies in front of the nearest distance.
struct CP_PROJECTED {
  f64 depth, u, w;
};
CP_PROJECTED CpProjectTo(const CP_VIEWER& v, f64 x, f64 y, f64 z) {
  const f64 d[3] = {x - v.eye[0], y - v.eye[1], z - v.eye[2]};
  CP_PROJECTED p;
  p.depth = v.inverse[0][0] * d[0] + v.inverse[0][1] * d[1] + v.inverse[0][2] * d[2];
  const f64 across = v.inverse[1][0] * d[0] + v.inverse[1][1] * d[1] + v.inverse[1][2] * d[2];
  const f64 down = v.inverse[2][0] * d[0] + v.inverse[2][1] * d[1] + v.inverse[2][2] * d[2];
  p.u = p.depth > 0 ? across / p.depth * v.scale_x : 0;
  p.w = p.depth > 0 ? down / p.depth * v.scale_y : 0;
  return p;
}

// Whether a box may show in the area: not when all its corners lie behind the nearest distance
// or beyond one side of the picture.
bool CpBoxInView(const CP_VIEWER& v, const f64 low[3], const f64 high[3]) {
  u32 behind = 0, left = 0, right = 0, above = 0, below = 0;
  for (int k = 0; k < 8; ++k) {
    const f64 x = k & 1 ? high[0] : low[0], y = k & 2 ? high[1] : low[1],
              z = k & 4 ? high[2] : low[2];
    const f64 d[3] = {x - v.eye[0], y - v.eye[1], z - v.eye[2]};
    const f64 a = v.inverse[0][0] * d[0] + v.inverse[0][1] * d[1] + v.inverse[0][2] * d[2];
    const f64 b = v.inverse[1][0] * d[0] + v.inverse[1][1] * d[1] + v.inverse[1][2] * d[2];
    const f64 c = v.inverse[2][0] * d[0] + v.inverse[2][1] * d[1] + v.inverse[2][2] * d[2];
    behind += a < CP_NEAREST;
    left += b * v.scale_x < v.left * a;
    right += b * v.scale_x > v.right * a;
    above += c * v.scale_y < v.top * a;
    below += c * v.scale_y > v.bottom * a;
  }
  return behind < 8 && left < 8 && right < 8 && above < 8 && below < 8;
}

// One triangle into the area's buffer of the nearest 1 / depth at each pixel's sample.
void CpRasterise(const CP_VIEWER& v, const CP_PROJECTED* p[3], u32 width, u32 height,
                 std::vector<f32>* nearest) {
  for (int k = 0; k < 3; ++k)
    if (p[k]->depth < CP_NEAREST) return;
  const f64 area =
      (p[1]->u - p[0]->u) * (p[2]->w - p[0]->w) - (p[1]->w - p[0]->w) * (p[2]->u - p[0]->u);
  if (std::fabs(area) < 1e-12) return;
  const f64 u0 = std::min({p[0]->u, p[1]->u, p[2]->u}), u1 = std::max({p[0]->u, p[1]->u, p[2]->u});
  const f64 w0 = std::min({p[0]->w, p[1]->w, p[2]->w}), w1 = std::max({p[0]->w, p[1]->w, p[2]->w});
  if (u1 < v.left || u0 > v.right || w1 < v.top || w0 > v.bottom) return;
  const f64 ox = v.column_at.front(), oy = v.row_at.front();
  const i64 c0 = std::max<i64>(0, static_cast<i64>(std::floor(u0 - ox)) - 2);
  const i64 c1 = std::min<i64>(width - 1, static_cast<i64>(std::ceil(u1 - ox)) + 2);
  const i64 r0 = std::max<i64>(0, static_cast<i64>(std::floor(w0 - oy)) - 2);
  const i64 r1 = std::min<i64>(height - 1, static_cast<i64>(std::ceil(w1 - oy)) + 2);
  const f64 sign = area > 0 ? 1.0 : -1.0;
  const f64 inv[3] = {1 / p[0]->depth, 1 / p[1]->depth, 1 / p[2]->depth};
  for (i64 r = r0; r <= r1; ++r) {
    const f64 w = v.row_at[static_cast<size_t>(r)];
    if (w < w0 || w > w1) continue;
    for (i64 c = c0; c <= c1; ++c) {
      const f64 u = v.column_at[static_cast<size_t>(c)];
      if (u < u0 || u > u1) continue;
      const f64 e0 =
          ((p[2]->u - p[1]->u) * (w - p[1]->w) - (p[2]->w - p[1]->w) * (u - p[1]->u)) * sign;
      const f64 e1 =
          ((p[0]->u - p[2]->u) * (w - p[2]->w) - (p[0]->w - p[2]->w) * (u - p[2]->u)) * sign;
      const f64 e2 =
          ((p[1]->u - p[0]->u) * (w - p[0]->w) - (p[1]->w - p[0]->w) * (u - p[0]->u)) * sign;
      if (e0 < 0 || e1 < 0 || e2 < 0) continue;
      const f32 value =
          static_cast<f32>((e0 * inv[0] + e1 * inv[1] + e2 * inv[2]) / std::fabs(area));
      f32& best = (*nearest)[static_cast<size_t>(r) * width + static_cast<size_t>(c)];
      if (value > best) best = value;
    }
  }
}

// The mesh of a layer's cells, but for the cells inside the box left to a finer layer.
void CpRasteriseLayer(const CP_VIEWER& v, const CP_LAYER& g, const f64* inner, u32 width,
                      u32 height, std::vector<f32>* nearest) {
  if (g.heights.empty()) return;
  std::vector<CP_PROJECTED> row_a(g.columns), row_b(g.columns);
  for (u32 bj = 0; bj < g.block_rows; ++bj)
    for (u32 bi = 0; bi < g.block_columns; ++bi) {
      const size_t b = static_cast<size_t>(bj) * g.block_columns + bi;
      const u32 i0 = bi * CP_BLOCK, j0 = bj * CP_BLOCK;
      const u32 i1 = std::min(g.columns - 1, i0 + CP_BLOCK),
                j1 = std::min(g.rows - 1, j0 + CP_BLOCK);
      const f64 low[3] = {g.min_x + i0 * g.step, g.block_low[b], g.min_z + j0 * g.step};
      const f64 high[3] = {std::min(g.max_x, g.min_x + i1 * g.step), g.block_high[b],
                           std::min(g.max_z, g.min_z + j1 * g.step)};
      if (!CpBoxInView(v, low, high)) continue;
      auto project_row = [&](u32 j, std::vector<CP_PROJECTED>* row) {
        const f64 z = std::min(g.max_z, g.min_z + j * g.step);
        for (u32 i = i0; i <= i1; ++i)
          (*row)[i] = CpProjectTo(v, std::min(g.max_x, g.min_x + i * g.step),
                                  g.heights[static_cast<size_t>(j) * g.columns + i], z);
      };
      project_row(j0, &row_a);
      for (u32 j = j0; j < j1; ++j) {
        project_row(j + 1, &row_b);
        for (u32 i = i0; i < i1; ++i) {
          if (inner) {
            const f64 x = g.min_x + i * g.step, z = g.min_z + j * g.step;
            if (x >= inner[0] && x + g.step <= inner[2] && z >= inner[1] && z + g.step <= inner[3])
              continue;
          }
          const CP_PROJECTED* first[3] = {&row_a[i], &row_a[i + 1], &row_b[i]};
          const CP_PROJECTED* second[3] = {&row_a[i + 1], &row_b[i + 1], &row_b[i]};
          CpRasterise(v, first, width, height, nearest);
          CpRasterise(v, second, width, height, nearest);
        }
        row_a.swap(row_b);
      }
    }
}

// Whether the mesh's first hit of each pixel can be taken as the ground's, from the nearest
// 1 / depth of the pixels (0: no triangle): not where a neighbour's mesh is more than a share
// nearer than both the pixel's own and what the opposite neighbour's continues to (on a plane
// 1 / depth is linear across the screen, so smooth ground passes and a crest line the mesh
// rounds off, where the neighbour below leaps nearer, does not).
std::vector<u8> CpPlainHits(const std::vector<f32>& inverse, u32 width, u32 height) {
  std::vector<u8> plain(inverse.size(), 0);
  const i32 pairs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  auto at = [&](i64 x, i64 y) -> f64 {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return inverse[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
  };
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x) {
      const f64 own = at(x, y);
      if (own <= 0) continue;
      bool ok = true;
      for (const auto& p : pairs)
        for (i32 side = -1; side <= 1 && ok; side += 2) {
          const f64 a = at(static_cast<i64>(x) + side * p[0], static_cast<i64>(y) + side * p[1]);
          const f64 b = at(static_cast<i64>(x) - side * p[0], static_cast<i64>(y) - side * p[1]);
          const f64 expected = b > 0 ? std::max(own, 2 * own - b) : own;
          ok = a <= expected / CP_CREST_SHARE;
        }
      plain[static_cast<size_t>(y) * width + x] = ok;
    }
  return plain;
}

// Each pixel's distance along its ray to the mesh of the sampled ground (0: no triangle), and
// whether that hit can be taken as the ground's (CpPlainHits).
std::vector<f32> CpMeshDistances(const CAMERA_VIEW& camera, const CP_GRID& grid, u32 left, u32 top,
                                 u32 width, u32 height, std::vector<u8>* plain) {
  const CP_VIEWER v = CpViewer(camera, left, top, width, height);
  std::vector<f32> nearest(static_cast<size_t>(width) * height, 0.0f);
  const f64 inner[4] = {grid.fine.min_x, grid.fine.min_z, grid.fine.max_x, grid.fine.max_z};
  CpRasteriseLayer(v, grid.map, grid.fine.heights.empty() ? nullptr : inner, width, height,
                   &nearest);
  CpRasteriseLayer(v, grid.fine, nullptr, width, height, &nearest);
  *plain = CpPlainHits(nearest, width, height);
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x) {
      f32& n = nearest[static_cast<size_t>(y) * width + x];
      if (n <= 0) continue;
      // From the depth along the forward axis to the distance along the ray.
      const f64 u = v.column_at[x] / v.scale_x, w = v.row_at[y] / v.scale_y;
      n = static_cast<f32>(std::sqrt(1 + u * u + w * w) / n);
    }
  return nearest;
}

// How far a ray from the eye along a direction is above the ground at a distance.
struct CP_RAY {
  const CP_GRID* grid;
  const f64* eye;
  const f64* d;
  f64 operator()(f64 t) const {
    return eye[1] + d[1] * t - CpGround(*grid, eye[0] + d[0] * t, eye[2] + d[2] * t);
  }
};

// Regula falsi (Illinois) on the ground between a point above it (t0, a0 > 0) and one under it
// (t1, b1 <= 0): the root of the last chord, nearer than either end.
f64 CpRefineHit(const CP_RAY& above, f64 t0, f64 a0, f64 t1, f64 b1) {
  int side = 0;
  for (u32 k = 0; k < CP_REFINE_STEPS && t1 - t0 > CP_REFINED && -b1 > CP_REFINED_HEIGHT; ++k) {
    f64 tm = t0 + (t1 - t0) * a0 / (a0 - b1);
    if (!(tm > t0 && tm < t1)) tm = 0.5 * (t0 + t1);
    const f64 am = above(tm);
    if (am > 0 && am < CP_REFINED_HEIGHT) return tm;  // as near the ground from above
    if (am > 0) {
      t0 = tm;
      a0 = am;
      if (side == 1) b1 *= 0.5;
      side = 1;
    } else {
      t1 = tm;
      b1 = am;
      if (side == -1) a0 *= 0.5;
      side = -1;
    }
  }
  return a0 - b1 > 0 ? t0 + (t1 - t0) * a0 / (a0 - b1) : t1;
}

// Where a ray from the eye first meets the ground, marching from `from` metres; false for sky.
// The grid decides where the ray may be near the ground; there the ground itself is asked.
bool CpMarch(const CP_GRID& g, const f64 eye[3], const f64 d[3], f64 from, f64* hit) {
  const f64 level = std::sqrt(d[0] * d[0] + d[2] * d[2]);
  const f64 descent = std::max(0.0, -d[1]) / std::max(level, 1e-6);
  const CP_RAY above{&g, eye, d};
  f64 t = from;
  // A start under the ground goes back toward the eye.
  for (f64 back = 0.1; t > CP_NEAREST && above(t) <= 0; back *= 2)
    t = std::max(CP_NEAREST, t * 0.99 - back);
  f64 previous = t, previous_above = above(t);
  if (previous_above <= 0) return false;
  while (true) {
    const f64 x = eye[0] + d[0] * t, y = eye[1] + d[1] * t, z = eye[2] + d[2] * t;
    f64 h = 0;
    if (!CpGridHeight(g, x, z, &h)) return false;
    const f64 over = y - h;
    // Near the eye the grid's smoothing of banks and lips shows; far out it is under a pixel.
    const f64 margin = t < CP_MARGIN_REACH ? CP_GRID_MARGIN : 0.0;
    if (over < margin || over <= 0) {
      const f64 a1 = above(t);
      if (a1 <= 0) {
        *hit = CpRefineHit(above, previous, previous_above, t, a1);
        return true;
      }
      previous_above = a1;
    } else {
      previous_above = over;
    }
    if (d[1] >= 0 && y > g.highest) return false;
    previous = t;
    // No ground can rise to the ray within over / (steepest + descent) of level distance.
    const f64 safe = CpSafeReach(g, x, y, z, std::max(0.0, over - margin), descent) * level;
    t += std::max({CP_STEP_ANGLE * t, safe, CP_LEAST_STEP});
  }
}

// The first hit of a ray that the mesh puts at `near` metres, where no nearer mesh lies round
// it: the ray above the ground just before it and under it just after, the hit refined between;
// else the march from a little before it.
bool CpHitNear(const CP_GRID& g, const f64 eye[3], const f64 d[3], f64 near, f64* hit,
               bool above_is_sky = false) {
  const CP_RAY above{&g, eye, d};
  const f64 t0 = std::max(CP_NEAREST, near * (1 - CP_MESH_SHARE) - CP_MESH_SLACK);
  const f64 t1 = near * (1 + CP_MESH_SHARE) + CP_MESH_SLACK;
  const f64 a0 = above(t0);
  if (a0 > 0) {
    const f64 b1 = above(t1);
    if (b1 <= 0) {
      *hit = CpRefineHit(above, t0, a0, t1, b1);
      return true;
    }
    if (above_is_sky) return false;
  }
  return CpMarch(g, eye, d, std::max(CP_NEAREST, near * 0.99 - 0.1), hit);
}

CP_COLOUR CpMix(const CP_COLOUR& a, const CP_COLOUR& b, f64 f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// A repeatable value in -1 .. 1 for a lattice point.
f64 CpHash(i64 x, i64 z, u32 seed) {
  u64 h = static_cast<u64>(x) * 0x9E3779B97F4A7C15ull ^
          static_cast<u64>(z) * 0xC2B2AE3D27D4EB4Full ^ seed * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return (h & 0xFFFFFF) / 8388607.5 - 1.0;
}
// Smooth value noise of a world position at a wavelength (metres).
f64 CpNoise(f64 x, f64 z, f64 wavelength, u32 seed) {
  const f64 fx = x / wavelength, fz = z / wavelength;
  const f64 ix = std::floor(fx), iz = std::floor(fz);
  f64 u = fx - ix, v = fz - iz;
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  const i64 i = static_cast<i64>(ix), j = static_cast<i64>(iz);
  const f64 a = CpHash(i, j, seed) + (CpHash(i + 1, j, seed) - CpHash(i, j, seed)) * u;
  const f64 b = CpHash(i, j + 1, seed) + (CpHash(i + 1, j + 1, seed) - CpHash(i, j + 1, seed)) * u;
  return a + (b - a) * v;
}
// Noise at a wavelength, faded out where a pixel covers more than a fraction of it.
f64 CpGrain(f64 x, f64 z, f64 wavelength, f64 footprint, u32 seed) {
  const f64 fade = std::min(1.0, std::max(0.0, 1.5 - footprint / wavelength * 2.0));
  return fade > 0 ? fade * CpNoise(x, z, wavelength, seed) : 0.0;
}

// The sky the program paints on row y of a photo whose sky reaches `sky_rows` rows.
CP_COLOUR CpSkyColour(f64 y, u32 sky_rows) {
  const f64 h = std::min<u32>(sky_rows, 160);
  const f64 level = std::min(63.0, (y - h) / 8 + 50);
  const f64 half = level / 2;
  const f64 blue = half + (31 - half) * CP_SKY_CLEARNESS / 256.0;
  return {half * 255 / 31, level * 255 / 63, blue * 255 / 31};
}

// A sample: its colour, the ground's lie (or CP_SKY_CLASS) with its distance and hit, and
// whether a tree stands in front of them.
struct CP_SAMPLE {
  CP_COLOUR colour;
  u16 kind;
  f64 t;
  f64 hit[3];
  bool tree;
};
u16 CpShown(const CP_SAMPLE& s) { return s.tree ? CP_TREE_CLASS : s.kind; }

// A tree as a camera sees it: its cut-out and how far either side of its bearing it reaches.
struct CP_CUT {
  OCC_CUTOUT cutout;
  f64 reach;
  const DEMO_TREE* tree;
};

struct CP_SCENE {
  const CAMERA_VIEW* camera;
  const CP_GRID* grid;
  const CP_LOOK* look;
  f64 eye[3];
  std::vector<CP_CUT> cuts;
  // The cuts whose reach overlaps each bin of bearings, in their order.
  std::vector<std::vector<u32>> bins;
};
const u32 CP_BEARING_BINS = 2048;
u32 CpBearingBin(f64 bearing) {
  const f64 turn = bearing / (2 * CP_PI);
  const i64 bin = static_cast<i64>(std::floor((turn - std::floor(turn)) * CP_BEARING_BINS));
  return static_cast<u32>(std::min<i64>(bin, CP_BEARING_BINS - 1));
}

// The trees in front of the eye (not within a metre of it).
void CpCutTrees(CP_SCENE* s) {
  s->cuts.clear();
  if (!s->look->trees) return;
  for (const CP_TREE& t : *s->look->trees) {
    CP_CUT k{};
    OCC_CUTOUT& c = k.cutout;
    c.dx = t.foot[0] - s->eye[0];
    c.dy = t.foot[1] - s->eye[1];
    c.dz = t.foot[2] - s->eye[2];
    c.distance = std::hypot(c.dx, c.dz);
    if (c.distance < 1.0) continue;
    c.bearing = std::atan2(c.dx, -c.dz);
    c.height = t.height;
    c.half_width = t.half_width;
    c.facing_camera = 1;
    c.columns = t.tree->mask.columns;
    c.rows = t.tree->mask.rows;
    k.reach = std::atan2(t.half_width, c.distance) + 1e-6;
    k.tree = t.tree;
    s->cuts.push_back(k);
  }
  s->bins.assign(CP_BEARING_BINS, {});
  const f64 width = 2 * CP_PI / CP_BEARING_BINS;
  for (u32 i = 0; i < s->cuts.size(); ++i) {
    const CP_CUT& k = s->cuts[i];
    // One bin more either side, for the rounding of the bin's edges.
    const i64 n = static_cast<i64>(std::ceil(2 * k.reach / width)) + 2;
    const u32 first = CpBearingBin(k.cutout.bearing - k.reach - width);
    for (i64 j = 0; j <= std::min<i64>(n, CP_BEARING_BINS - 1); ++j)
      s->bins[(first + j) % CP_BEARING_BINS].push_back(i);
  }
}

f64 CpHaze(f64 t) { return 0.85 * (1.0 - std::exp(-t / CP_HAZE_DISTANCE)); }
const CP_COLOUR cp_haze = {178, 196, 214};

// The nearest tree in front of what a ray from the eye along a unit direction shows: its
// picture where its silhouette is not empty and the picture not clear, lit and hazed.
void CpTreeOver(const CP_SCENE* s, const f64 d[3], CP_SAMPLE* out) {
  out->tree = false;
  const f64 flat = std::hypot(d[0], d[2]);
  if (s->cuts.empty() || flat < 1e-9) return;
  const f64 bearing = std::atan2(d[0], -d[2]), tangent = d[1] / flat;
  f64 nearest = out->kind == CP_SKY_CLASS ? 1e300 : out->t;
  for (u32 index : s->bins[CpBearingBin(bearing)]) {
    const CP_CUT& k = s->cuts[index];
    f64 e = bearing - k.cutout.bearing;
    if (e > CP_PI) e -= 2 * CP_PI;
    if (e < -CP_PI) e += 2 * CP_PI;
    if (std::fabs(e) > k.reach) continue;
    const DEMO_TREE& art = *k.tree;
    const OCC_CUTOUT& c = k.cutout;
    f64 column, row, squared;
    if (!OccCutoutPlace(&c, bearing, tangent, &column, &row, &squared)) continue;
    const f64 along = std::sqrt(squared);
    if (along >= nearest) continue;
    const i32 cx = static_cast<i32>(column), cy = static_cast<i32>(row);
    if (!art.mask.cells[static_cast<size_t>(cy * c.columns + cx)]) continue;
    const u32 px = std::min<u32>(art.picture_width - 1,
                                 static_cast<u32>(column * art.picture_width / c.columns));
    const u32 py =
        std::min<u32>(art.picture_height - 1, static_cast<u32>(row * art.picture_height / c.rows));
    const u8* rgba = &art.rgba[(static_cast<size_t>(py) * art.picture_width + px) * 4];
    if (rgba[3] < 128) continue;  // soft edges thin a tree inside its cells, never widen it
    nearest = along;
    // Lit as the ground is, the crown's surface taken to face up and toward the eye.
    f64 n[3] = {-d[0] / flat * 0.5, 1.0, -d[2] / flat * 0.5};
    const f64 lit = (n[0] * cp_sun[0] + n[1] * cp_sun[1] + n[2] * cp_sun[2]) /
                    std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const f64 shade = 0.45 + 0.55 * std::max(0.0, lit) / cp_sun[1];
    out->colour =
        CpMix({rgba[0] * shade, rgba[1] * shade, rgba[2] * shade}, cp_haze, CpHaze(along));
    out->tree = true;
  }
}

// One sample along a pixel's ray: near > 0, the ground near that distance (CpHitNear; with
// above_is_sky, a ray above the ground past it shows sky); else the march from `from`.
void CpShadeGround(CP_SCENE* s, const f64 d[3], f64 from, f64 near, CP_SAMPLE* out,
                   bool above_is_sky = false) {
  f64 t = 0;
  if (!(near > 0 ? CpHitNear(*s->grid, s->eye, d, near, &t, above_is_sky)
                 : CpMarch(*s->grid, s->eye, d, from, &t))) {
    out->kind = CP_SKY_CLASS;
    out->t = 0;
    return;
  }
  out->t = t;
  const f64 x = s->eye[0] + d[0] * t, z = s->eye[2] + d[2] * t;
  out->hit[0] = x;
  out->hit[2] = z;
  CP_AT at{};
  const bool on_map = CpSurfacePatch(*s->grid->surface, static_cast<i32>(std::lround(x * CP_UNIT)),
                                     static_cast<i32>(std::lround(z * CP_UNIT)), &at);
  out->hit[1] = (on_map ? CpPatchHeight(at) : TER_OUTSIDE_HEIGHT) / CP_UNIT;
  const f64 footprint = t / CP_SCALE;
  const u16 lie = CpLieAt(&s->grid->lies, x, z, footprint);
  out->kind = lie & 0x7FFF;
  const u16 code = (lie >> 8) & 0x7F;
  const u8 material = static_cast<u8>(lie & 0xFF);
  CP_COLOUR c;
  if (code == CP_WATER_CODE) {
    // A flat surface reflecting a pale sky, more at a grazing look.
    const f64 grazing = std::pow(1.0 - std::min(1.0, std::fabs(d[1])), 6.0);
    c = CpMix(cp_water, cp_water_sky, 0.25 + 0.6 * grazing);
    const f64 ripple = CpGrain(x, z * 3, 0.7, footprint, 7) * 0.05;
    c = {c.r * (1 + ripple), c.g * (1 + ripple), c.b * (1 + ripple)};
  } else {
    const CP_PAINT& surface = cp_paints[material < 13 ? material : 0];
    f64 shade = 1.0;
    shade += surface.grain * (0.6 * CpGrain(x, z, 0.35, footprint, material) +
                              0.8 * CpGrain(x, z, 2.5, footprint, 31 + material) +
                              0.6 * CpGrain(x, z, 11.0, footprint, 61));
    if (surface.stripe > 0) {
      const f64 h = s->look->play_heading;
      const f64 across = x * std::cos(h) + z * std::sin(h);
      const f64 phase = across / surface.stripe;
      const f64 band = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
      const f64 fade = std::min(1.0, std::max(0.0, 1.5 - footprint / surface.stripe * 4.0));
      shade += 0.045 * band * fade;
    }
    // The sun through the ground's slope.
    i32 sx = 0, sz = 0;
    if (on_map) CpPatchSlope(at, &sx, &sz);
    f64 n[3] = {-sx / CP_UNIT, 1.0, -sz / CP_UNIT};
    const f64 length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const f64 lit = (n[0] * cp_sun[0] + n[1] * cp_sun[1] + n[2] * cp_sun[2]) / length;
    shade *= 0.45 + 0.55 * std::max(0.0, lit) / cp_sun[1];
    c = {surface.colour.r * shade, surface.colour.g * shade, surface.colour.b * shade};
  }
  // Haze toward the sky's colour at the horizon.
  out->colour = CpMix(c, cp_haze, CpHaze(t));
}

u8 CpByte(f64 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

// The sample offset (in pixels from the centre) a column or row shows: truncation toward zero
// puts k to k + 1 at 320 + k, -(k + 1) to -k at 320 - k, and -1 to 1 at the centre.
f64 CpOffset(f64 pixel, f64 centre) {
  const f64 k = std::floor(pixel);
  const f64 within = pixel - k;  // 0.5 for the middle of the pixel
  const f64 offset = k - centre;
  if (offset > 0) return offset + within;
  if (offset < 0) return offset - 1 + within;
  return (within - 0.5) * 2;
}
}  // namespace

std::vector<CP_TREE> CpTreesOf(const DEMO_HOLE_OBJECTS& objects) {
  std::vector<CP_TREE> trees;
  for (size_t i = 0; i < objects.bitmaps.size() && i < objects.trees.size(); ++i) {
    const DEMO_BITMAP& b = objects.bitmaps[i];
    trees.push_back({&objects.trees[i],
                     {b.position[0] / CP_UNIT, b.position[1] / CP_UNIT, b.position[2] / CP_UNIT},
                     b.height / CP_UNIT,
                     b.half_width / CP_UNIT});
  }
  return trees;
}

bool CpSampleGround(MEMHANDLE surface, f64 step, f64 fine_step, CP_GRID* grid) {
  void* p = nullptr;
  if (!surface || MemGetPointerFromID(surface, &p) != 0 || !p) return false;
  // The program builds its spline table at start-up; without it every cell of the ground is
  // level at its corner's height.
  TerBuildSplineTable();
  auto exact = std::make_shared<CP_SURFACE>();
  if (!CpBuildSurface(surface, exact.get())) return false;
  grid->surface = exact;
  const u8* data = static_cast<const u8*>(p);
  const i16 regions = BytGetI16(data + TER_REGION_COUNT_OFFSET);
  if (regions < 1 || TER_REGIONS_OFFSET + TER_REGION_BYTES * static_cast<u32>(regions) >
                         MemGetSizeofMemoryBlock(surface))
    return false;
  auto record = [&](i16 r) {
    return data + TER_REGIONS_OFFSET + TER_REGION_BYTES * static_cast<u32>(r);
  };
  auto box = [&](i16 r, i32 out[4]) {
    for (int k = 0; k < 4; ++k) out[k] = BytGetI32(record(r) + 4 * k);
  };
  grid->regions.clear();
  for (i16 r = 0; r < regions; ++r) {
    const u8* q = record(r);
    grid->regions.push_back({BytGetI32(q) / CP_UNIT, BytGetI32(q + 8) / CP_UNIT,
                             BytGetI32(q + 4) / CP_UNIT, BytGetI32(q + 12) / CP_UNIT,
                             BytGetI32(q + 16) / CP_UNIT, BytGetI32(q + 20) / CP_UNIT,
                             BytGetI16(q + 24), BytGetI16(q + 26)});
  }
  i32 edges[4];
  box(0, edges);
  grid->highest = -1e9;
  grid->lies.fine.clear();
  grid->steepest = CpSampleLayer(*grid, edges, step, &grid->map, &grid->highest);
  grid->min_x = grid->map.min_x;
  grid->max_x = grid->map.max_x;
  grid->min_z = grid->map.min_z;
  grid->max_z = grid->map.max_z;
  auto table = std::make_shared<CP_LIE_TABLE>();
  table->x0 = std::floor(grid->min_x);
  table->z0 = std::floor(grid->min_z);
  for (int k = 0; k < 6; ++k) {
    const f64 size = k == 0 ? 1.0 : CpCellSize(k - 1);
    table->first_column[k] = static_cast<i64>(std::floor(table->x0 / size));
    table->first_row[k] = static_cast<i64>(std::floor(table->z0 / size));
    table->columns[k] = static_cast<i64>(std::ceil((grid->max_x - table->x0) / size)) + 2;
    table->rows[k] = static_cast<i64>(std::ceil((grid->max_z - table->z0) / size)) + 2;
    table->cells[k] =
        std::vector<std::atomic<u16>>(static_cast<size_t>(table->columns[k] * table->rows[k]));
    for (std::atomic<u16>& cell : table->cells[k])
      cell.store(CP_LIE_UNKNOWN, std::memory_order_relaxed);
  }
  grid->lies.table = table;
  grid->lies.areas = CpIndexAreas();
  grid->fine = CP_LAYER{};
  if (regions > 1) {
    box(1, edges);
    grid->steepest = std::max(grid->steepest,
                              CpSampleLayer(*grid, edges, fine_step, &grid->fine, &grid->highest));
  }
  // The spline overshoots the samples a little between them.
  grid->steepest = grid->steepest * 1.25 + 0.02;
  grid->highest += 1.0;
  CpBlockBounds(grid);
  return true;
}

bool CpRayHit(const CP_GRID& grid, const f64 eye[3], const f64 direction[3], f64* distance) {
  return CpMarch(grid, eye, direction, CP_NEAREST, distance);
}

void CpPixelRay(const CAMERA_VIEW& c, f64 column, f64 row, f64 out[3]) {
  const f64 sh = c.sin_heading / CP_ONE, ch = c.cos_heading / CP_ONE;
  const f64 sp = c.sin_pitch / CP_ONE, cp = c.cos_pitch / CP_ONE;
  const f64 u = CpOffset(column, CP_CENTRE_X) / c.scale_x;
  const f64 w = CpOffset(row, CP_CENTRE_Y) / c.scale_y;
  const f64 forward[3] = {sh * cp, sp, -ch * cp};
  const f64 right[3] = {ch, 0, sh};
  const f64 up[3] = {-sh * sp, cp, ch * sp};
  f64 length = 0;
  for (int k = 0; k < 3; ++k) {
    out[k] = forward[k] + right[k] * u - up[k] * w;
    length += out[k] * out[k];
  }
  length = std::sqrt(length);
  for (int k = 0; k < 3; ++k) out[k] /= length;
}

void CpRender(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look, CP_RENDER* out) {
  CpRenderArea(camera, grid, look, 0, 0, CP_WIDTH, CP_HEIGHT, out);
}

void CpRenderArea(const CAMERA_VIEW& camera, const CP_GRID& grid, const CP_LOOK& look, u32 left,
                  u32 top, u32 width, u32 height, CP_RENDER* out) {
  const u32 pixels = width * height;
  CP_SCENE s{&camera, &grid,
             &look,   {camera.eye_x / CP_UNIT, camera.eye_y / CP_UNIT, camera.eye_z / CP_UNIT},
             {},      {}};
  CpCutTrees(&s);
  std::vector<CP_SAMPLE> samples(pixels);
  out->sky.assign(pixels, 0);
  out->tree.assign(pixels, 0);
  out->hit.assign(pixels * 3, 0.0f);
  out->distance.assign(pixels, 0.0f);
  // A ray starts a little before the nearest first hit on the mesh of the pixel and its
  // neighbours (a crest the mesh rounds off shows in a neighbour); one that meets no triangle,
  // nor do its neighbours', is sky when it looks up and is marched from the eye when it looks
  // down (ground under the nearest triangles).
  std::vector<u8> plain_hits;
  const std::vector<f32> mesh =
      CpMeshDistances(camera, grid, left, top, width, height, &plain_hits);
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x) {
      f64 nearest = 1e30;
      const f64 own = mesh[static_cast<size_t>(y) * width + x];
      for (i32 dy = -1; dy <= 1; ++dy)
        for (i32 dx = -1; dx <= 1; ++dx) {
          const i64 nx = static_cast<i64>(x) + dx, ny = static_cast<i64>(y) + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const f32 t = mesh[static_cast<size_t>(ny) * width + static_cast<size_t>(nx)];
          if (t > 0) nearest = std::min<f64>(nearest, t);
        }
      CP_SAMPLE& sample = samples[y * width + x];
      f64 d[3];
      CpPixelRay(camera, left + x + 0.5, top + y + 0.5, d);
      if (nearest == 1e30 && d[1] >= 0) {
        sample.kind = CP_SKY_CLASS;
        sample.t = 0;
        CpTreeOver(&s, d, &sample);
      } else {
        const f64 from = nearest == 1e30 ? CP_NEAREST : std::max(CP_NEAREST, nearest * 0.99 - 0.1);
        const bool plain = plain_hits[static_cast<size_t>(y) * width + x] != 0;
        CpShadeGround(&s, d, from, plain ? own : 0, &sample);
        CpTreeOver(&s, d, &sample);
      }
      out->tree[y * width + x] = sample.tree;
      if (sample.kind != CP_SKY_CLASS) {
        for (int k = 0; k < 3; ++k)
          out->hit[(y * width + x) * 3 + k] = static_cast<f32>(sample.hit[k]);
        out->distance[y * width + x] = static_cast<f32>(sample.t);
      } else {
        out->sky[y * width + x] = 1;
      }
    }
  u32 last_sky_row = 0;
  bool any_sky = false;
  for (u32 i = 0; i < pixels; ++i)
    if (out->sky[i]) {
      last_sky_row = top + i / width;
      any_sky = true;
    }
  const u32 sky_rows = any_sky ? std::min<u32>(last_sky_row + 1, CP_HEIGHT - 1) + 1 : 1;
  out->picture = DemoMakePicture(width, height, 0, 0, 0);
  // Extra samples where a neighbour shows something else.
  const f64 offsets[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x) {
      const CP_SAMPLE& centre = samples[y * width + x];
      bool edge = false;
      f64 nearest = centre.t > 0 ? centre.t : 1e9;
      for (const auto& n : cp_neighbours) {
        const i32 nx = static_cast<i32>(x) + n[0], ny = static_cast<i32>(y) + n[1];
        if (nx < 0 || ny < 0 || nx >= static_cast<i32>(width) || ny >= static_cast<i32>(height))
          continue;
        const CP_SAMPLE& other = samples[ny * width + nx];
        if (CpShown(other) != CpShown(centre)) edge = true;
        if (other.t > 0) nearest = std::min(nearest, other.t);
      }
      CP_COLOUR sum =
          CpShown(centre) == CP_SKY_CLASS ? CpSkyColour(top + y + 0.5, sky_rows) : centre.colour;
      u32 count = 1;
      if (edge) {
        for (const auto& o : offsets) {
          CP_SAMPLE extra;
          // Between four samples on the ground with no crest between them, the hit near the
          // distance they give there; else the march from a little before the nearest.
          const i64 x2 = static_cast<i64>(x) + (o[0] < 0.5 ? -1 : 1);
          const i64 y2 = static_cast<i64>(y) + (o[1] < 0.5 ? -1 : 1);
          f64 near = 0;
          bool sky_past = false;
          if (x2 >= 0 && y2 >= 0 && x2 < width && y2 < height) {
            const f64 t[4] = {centre.t, samples[y * width + static_cast<size_t>(x2)].t,
                              samples[static_cast<size_t>(y2) * width + x].t,
                              samples[static_cast<size_t>(y2) * width + static_cast<size_t>(x2)].t};
            const f64 low = std::min({t[0], t[1], t[2], t[3]});
            const f64 high = std::max({t[0], t[1], t[2], t[3]});
            const f64 fx = std::fabs(o[0] - 0.5), fy = std::fabs(o[1] - 0.5);
            const bool plain = plain_hits[y * width + x] &&
                               plain_hits[y * width + static_cast<size_t>(x2)] &&
                               plain_hits[static_cast<size_t>(y2) * width + x] &&
                               plain_hits[static_cast<size_t>(y2) * width + static_cast<size_t>(x2)];
            if (low > 0 && (plain || low >= high * CP_CREST_SHARE)) {
              // 1 / distance is nearly linear across the screen on smooth ground.
              near = 1 / ((1 / t[0] * (1 - fx) + 1 / t[1] * fx) * (1 - fy) +
                          (1 / t[2] * (1 - fx) + 1 / t[3] * fx) * fy);
            } else if (low == 0 && high > 0) {
              // At the skyline: the ground nearest it, or past it the sky (the extra samples only
              // smooth the edge; the sky mask keeps the pixels' own).
              near = high;
              for (f64 v : t)
                if (v > 0) near = std::min(near, v);
              sky_past = true;
            }
          }
          f64 d[3];
          CpPixelRay(camera, left + x + o[0], top + y + o[1], d);
          CpShadeGround(&s, d,
                        nearest < 1e9 ? std::max(CP_NEAREST, nearest * 0.99 - 0.1) : CP_NEAREST,
                        near, &extra, sky_past);
          CpTreeOver(&s, d, &extra);
          const CP_COLOUR c =
              CpShown(extra) == CP_SKY_CLASS ? CpSkyColour(top + y + o[1], sky_rows) : extra.colour;
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
          ++count;
        }
      }
      DemoSetPixel(&out->picture, static_cast<i32>(x), static_cast<i32>(y), CpByte(sum.r / count),
                   CpByte(sum.g / count), CpByte(sum.b / count));
    }
}
