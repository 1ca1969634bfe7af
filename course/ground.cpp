#include "course/ground.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/solids.h"
#include "course/views.h"

namespace {
const i32 TER_PARAMETER_SHIFT = 16;  // a cell's fraction is 16.16
const i16 TER_LARGEST_SHIFT = 30;    // the cell size must fit a positive i32
const u32 TER_SPLINE_STEPS = 40;
const i32 TER_WARP_SHIFT = 10;  // 1024 parameter units between table entries
const i32 TER_WARP_LAST = 65535;
const u32 TER_LIE_MATERIALS = 13;

// The spline basis: the rows give the coefficients of s^3, s^2, s and 1 for the control
// values P0 to P3, and its transpose.
const i32 ter_basis[16] = {-16384, 114688, -114688, 16384, 32768, -180224, 163840, -16384,
                           -16384, 0,      16384,   0,     0,     65536,   0,      0};
const i32 ter_basis_transposed[16] = {-16384,  32768,  -16384, 0, 114688, -180224, 0, 65536,
                                      -114688, 163840, 16384,  0, 16384,  -16384,  0, 0};
// The rate of the position along a cell, f'(s) = -3 s^2 + 3 s + 0.5, from the basis.
const i32 ter_rate[3] = {-196608, 196608, 32768};
// Mask of the random offset of a resting ball by material (0 none to 12 EXTRA2).
const u32 ter_lie_masks[TER_LIE_MATERIALS] = {0,    511,  1022, 8191, 8191, 2047, 4095,
                                              8191, 2047, 2047, 2047, 2047, 2047};

struct TER_REGION {
  i32 min_x, max_x, min_z, max_z, cell_width, cell_depth;
  i16 columns, rows, x_shift, z_shift;
  u32 heights;  // offset of the control heights
};
// A cell of a region and its bounds (ends included).
struct TER_CELL {
  i32 region;  // -1: none
  i32 column, row;
  i64 x0, x1, z0, z1;
};

// The regions of the surface block, read once when it was loaded and checked.
std::vector<TER_REGION> ter_regions;
u32 ter_surface_size = 0;
u64 ter_walk_limit = 0;  // more cells than a segment can cross
HOLE_INFO ter_hole;
// The last look-up's cell, patch and spline parameters, kept by each thread for its own
// look-ups (the data kit renders photos on several).
thread_local TER_CELL ter_cell = {-1, 0, 0, 0, 0, 0, 0};
thread_local i32 ter_patch_region = -1, ter_patch_index = -1;
thread_local i32 ter_patch[16];
thread_local i32 ter_u = 0, ter_v = 0;
i32 ter_table[TER_SPLINE_TABLE_SIZE];

TER_REGION TerReadRegion(const u8* p) {
  TER_REGION r;
  r.min_x = BytGetI32(p);
  r.max_x = BytGetI32(p + 4);
  r.min_z = BytGetI32(p + 8);
  r.max_z = BytGetI32(p + 12);
  r.cell_width = BytGetI32(p + 16);
  r.cell_depth = BytGetI32(p + 20);
  r.columns = BytGetI16(p + 24);
  r.rows = BytGetI16(p + 26);
  r.x_shift = BytGetI16(p + 28);
  r.z_shift = BytGetI16(p + 30);
  r.heights = BytGetU32(p + 34);
  return r;
}

// One axis of a region: a cell of 2^shift units and an extent that ends in its last cell.
bool TerAxisFits(i32 min, i32 max, i32 cell, i16 shift, i16 count) {
  if (count < 1 || min > max || shift < 0 || shift > TER_LARGEST_SHIFT) return false;
  const i64 extent = static_cast<i64>(max) - min, cells = static_cast<i64>(count) << shift;
  return cell == (i32{1} << shift) && extent <= cells;
}

bool TerRegionFits(const TER_REGION& r, u32 size) {
  if (!TerAxisFits(r.min_x, r.max_x, r.cell_width, r.x_shift, r.columns) ||
      !TerAxisFits(r.min_z, r.max_z, r.cell_depth, r.z_shift, r.rows))
    return false;
  const u64 heights = static_cast<u64>(r.columns + 3) * static_cast<u64>(r.rows + 3) * 4;
  return r.heights + heights <= size;
}

void TerForgetCell() {
  ter_cell.region = -1;
  ter_patch_region = ter_patch_index = -1;
}

void TerForgetSurface() {
  ter_regions.clear();
  ter_surface_size = 0;
  ter_walk_limit = 0;
  ter_hole = HOLE_INFO{};
  TerForgetCell();
}

// Reads the regions of a loaded surface block; false when it is damaged.
bool TerTakeSurface(MEMHANDLE block) {
  void* data = nullptr;
  MemGetPointerFromID(block, &data);
  const u32 size = MemGetSizeofMemoryBlock(block);
  if (!data || !TerCheckGroundData(static_cast<const u8*>(data), size)) return false;
  const u8* p = static_cast<const u8*>(data);
  const i16 count = BytGetI16(p + TER_REGION_COUNT_OFFSET);
  for (i16 i = 0; i < count; ++i) {
    ter_regions.push_back(TerReadRegion(p + TER_REGIONS_OFFSET + TER_REGION_BYTES * i));
    ter_walk_limit +=
        2 * (static_cast<u64>(ter_regions.back().columns) + ter_regions.back().rows + 2);
  }
  ter_surface_size = size;
  return true;
}

void TerLoadFile(const char* folder, const char* stem, u8 hole, const char* extension,
                 MEMHANDLE* block) {
  char name[CFG_PATH_SIZE + 64];
  std::snprintf(name, sizeof name, "%s%s%02u.%s", folder, stem, static_cast<unsigned>(hole),
                extension);
  FilLoadWhole(name, block, FIL_FATAL);
}

// The last region that holds the point, max ends included or not; -1 for none.
i32 TerFindRegion(i32 x, i32 z, bool max_included) {
  for (i32 r = static_cast<i32>(ter_regions.size()) - 1; r >= 0; --r) {
    const TER_REGION& g = ter_regions[static_cast<size_t>(r)];
    if (x < g.min_x || z < g.min_z) continue;
    if (max_included ? x > g.max_x || z > g.max_z : x >= g.max_x || z >= g.max_z) continue;
    return r;
  }
  return -1;
}

// The column (row) of a coordinate inside a region: the far edge is in the last one.
i32 TerIndexOf(i32 value, i32 min, i16 shift, i16 count) {
  const i64 index = (static_cast<i64>(value) - min) >> shift;
  return static_cast<i32>(index >= count ? count - 1 : index);
}
void TerPlaceColumn(TER_CELL* c, i32 column) {
  const TER_REGION& g = ter_regions[static_cast<size_t>(c->region)];
  c->column = column;
  c->x0 = g.min_x + (static_cast<i64>(column) << g.x_shift);
  c->x1 = c->x0 + g.cell_width;
}
void TerPlaceRow(TER_CELL* c, i32 row) {
  const TER_REGION& g = ter_regions[static_cast<size_t>(c->region)];
  c->row = row;
  c->z0 = g.min_z + (static_cast<i64>(row) << g.z_shift);
  c->z1 = c->z0 + g.cell_depth;
}
void TerCellAt(TER_CELL* c, i32 region, i32 x, i32 z) {
  const TER_REGION& g = ter_regions[static_cast<size_t>(region)];
  c->region = region;
  TerPlaceColumn(c, TerIndexOf(x, g.min_x, g.x_shift, g.columns));
  TerPlaceRow(c, TerIndexOf(z, g.min_z, g.z_shift, g.rows));
}

// The cell of a point for the look-ups: within the region of the last one, only a column or
// row that changed is placed again. A point on the edge between two cells always takes the
// later one, whichever cell the last look-up used, so its height never depends on that.
// False off the map.
bool TerLocate(i32 x, i32 z) {
  MEM_ALLOCATION_OFF off;
  const i32 r = TerFindRegion(x, z, true);
  if (r < 0) return false;
  if (r != ter_cell.region) {
    TerCellAt(&ter_cell, r, x, z);
    return true;
  }
  const TER_REGION& g = ter_regions[static_cast<size_t>(r)];
  const i32 column = TerIndexOf(x, g.min_x, g.x_shift, g.columns);
  const i32 row = TerIndexOf(z, g.min_z, g.z_shift, g.rows);
  if (column != ter_cell.column) TerPlaceColumn(&ter_cell, column);
  if (row != ter_cell.row) TerPlaceRow(&ter_cell, row);
  return true;
}

const u8* TerSurface() {
  void* data = nullptr;
  MemGetPointerFromID(ter_hole.ground_surface, &data);
  if (data && MemGetSizeofMemoryBlock(ter_hole.ground_surface) < ter_surface_size) {
    ErrFatalF("The ground surface block no longer holds its regions\n");
    data = nullptr;
  }
  return static_cast<const u8*>(data);
}

// The patch of the cell: C = (M x G) x M transposed, over its 4 x 4 control heights G.
void TerLoadPatch(const TER_CELL& c) {
  const TER_REGION& g = ter_regions[static_cast<size_t>(c.region)];
  const i32 stride = g.columns + 3;
  const i32 index = c.column + stride * c.row;
  if (c.region == ter_patch_region && index == ter_patch_index) return;
  MEM_ALLOCATION_OFF off;
  const u8* data = TerSurface();
  if (!data) return;
  i32 grid[16];
  for (i32 r = 0; r < 4; ++r)
    for (i32 col = 0; col < 4; ++col)
      grid[4 * r + col] =
          BytGetI32(data + g.heights + 4 * static_cast<size_t>(index + stride * r + col));
  i32 product[16];
  MthMatrixMul4x4(product, ter_basis, grid);
  MthMatrixMul4x4(ter_patch, product, ter_basis_transposed);
  ter_patch_region = c.region;
  ter_patch_index = index;
}

// The patch parameter of a fraction across a cell (16.16): the inverse of the position.
i32 TerWarp(i32 t) {
  if (t <= 0) return 0;
  if (t > TER_WARP_LAST) return 65536;
  const i32 i = t >> TER_WARP_SHIFT, r = t & ((1 << TER_WARP_SHIFT) - 1);
  return ter_table[i] + (((ter_table[i + 1] - ter_table[i]) * r) >> TER_WARP_SHIFT);
}

void TerSetParameters(const TER_CELL& c, i32 x, i32 z) {
  const TER_REGION& g = ter_regions[static_cast<size_t>(c.region)];
  ter_u = TerWarp(MthShiftRight(static_cast<i32>(x - c.x0), g.x_shift - TER_PARAMETER_SHIFT));
  ter_v = TerWarp(MthShiftRight(static_cast<i32>(z - c.z0), g.z_shift - TER_PARAMETER_SHIFT));
}

// Locates the point and sets up its patch and parameters; false off the map.
bool TerEvaluateAt(i32 x, i32 z) {
  if (!TerLocate(x, z)) return false;
  TerLoadPatch(ter_cell);
  TerSetParameters(ter_cell, x, z);
  return true;
}

i32 TerHeightAt(i32 x, i32 z) {
  return TerEvaluateAt(x, z) ? MthBicubicValue(ter_u, ter_v, ter_patch) : TER_OUTSIDE_HEIGHT;
}

// A slope along the patch parameter s, per metre of the world.
i32 TerSlope(i32 slope, i16 shift, i32 s) {
  const i32 rate = MthFixedMul(MthFixedMul(ter_rate[0], s) + ter_rate[1], s) + ter_rate[2];
  return MthTruncToI32(MthShiftRight(slope, shift - TER_PARAMETER_SHIFT) / (rate / 65536.0));
}

i32 TerAdd(i32 a, i64 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }

// The coordinate a fraction t of the way from one value to another, truncated.
i32 TerAlong(i32 from, i32 to, f32 t) {
  return TerAdd(from, MthTruncToI32(static_cast<f32>(static_cast<i64>(to) - from) * t));
}

// The point of the segment from `from` to `to` whose coordinate `axis` (0 x, 2 z) is value:
// that coordinate exactly, the others by a 32-bit float fraction; the fraction.
f32 TerCrossing(i32 out[3], const i32 from[3], const i32 to[3], int axis, i32 value) {
  const f32 t = static_cast<f32>(static_cast<i64>(value) - from[axis]) /
                static_cast<f32>(static_cast<i64>(to[axis]) - from[axis]);
  for (int i = 0; i < 3; ++i) out[i] = i == axis ? value : TerAlong(from[i], to[i], t);
  return t;
}

// Which sides of region 0's box a point lies beyond: 1 left, 2 right, 4 near, 8 far.
u32 TerBeyond(const i32 p[3]) {
  const TER_REGION& g = ter_regions[0];
  u32 sides = p[0] < g.min_x ? 1u : p[0] > g.max_x ? 2u : 0u;
  if (p[2] < g.min_z) sides |= 4u;
  if (p[2] > g.max_z) sides |= 8u;
  return sides;
}

// Cuts the segment to region 0's box; false when it misses the box.
bool TerClip(i32 a[3], i32 b[3]) {
  const TER_REGION& g = ter_regions[0];
  for (int pass = 0; pass < 8; ++pass) {
    const u32 beyond_a = TerBeyond(a), beyond_b = TerBeyond(b);
    if (!(beyond_a | beyond_b)) return true;
    if (beyond_a & beyond_b) return false;
    i32* end = beyond_b ? b : a;
    const i32* other = beyond_b ? a : b;
    const u32 side = beyond_b ? beyond_b : beyond_a;
    i32 cut[3];
    if (side & 1)
      TerCrossing(cut, other, end, 0, g.min_x);
    else if (side & 2)
      TerCrossing(cut, other, end, 0, g.max_x);
    else if (side & 4)
      TerCrossing(cut, other, end, 2, g.min_z);
    else
      TerCrossing(cut, other, end, 2, g.max_z);
    for (int i = 0; i < 3; ++i) end[i] = cut[i];
  }
  return false;
}

// The next cell of a walk across the boundary just crossed at q (axis 0 x, 2 z; step +1 or
// -1): the same region steps its column or row, another one places the cell there; false
// when no region holds the probe just inside it (max ends excluded).
bool TerStepCell(TER_CELL* cell, const i32 q[3], int axis, i32 step_x, i32 step_z) {
  // One unit toward -x and -z where the segment moves that way, on either axis: a crossing
  // that lies on an edge of the other axis goes on into the cell ahead, not the one behind.
  const i32 probe_x = step_x < 0 ? q[0] - 1 : q[0];
  const i32 probe_z = step_z < 0 ? q[2] - 1 : q[2];
  const i32 step = axis == 0 ? step_x : step_z;
  const i32 r = TerFindRegion(probe_x, probe_z, false);
  if (r < 0) return false;
  const TER_REGION& g = ter_regions[static_cast<size_t>(r)];
  const i32 column = cell->column + (axis == 0 ? step : 0),
            row = cell->row + (axis == 2 ? step : 0);
  if (r != cell->region || column < 0 || column >= g.columns || row < 0 || row >= g.rows) {
    TerCellAt(cell, r, probe_x, probe_z);
  } else if (axis == 0) {
    TerPlaceColumn(cell, column);
  } else {
    TerPlaceRow(cell, row);
  }
  return true;
}

i32 TerSign(i32 from, i32 to) { return to > from ? 1 : to < from ? -1 : 0; }
}  // namespace

void TerBuildSplineTable() {
  for (u32 i = 0; i < TER_SPLINE_TABLE_SIZE; ++i) {
    const f32 y = static_cast<f32>(i) / 64.0f;
    f32 s = y <= 0.0f ? 0.0f : 1.0f;
    if (y > 0.0f && y < 1.0f) {
      s = 0.5f;
      f32 step = 0.25f;
      for (u32 k = 0; k < TER_SPLINE_STEPS; ++k) {
        const f32 position = -s * s * s + 1.5f * s * s + 0.5f * s;
        s = position >= y ? s - step : s + step;
        step = step / 2.0f;
      }
    }
    ter_table[i] = MthTruncToI32(s * 65536.0f);
  }
}

const i32* TerGetSplineTable() { return ter_table; }

u16 TerCheckGroundData(const u8* data, u32 size) {
  if (size < TER_REGIONS_OFFSET) return 0;
  const i16 count = BytGetI16(data + TER_REGION_COUNT_OFFSET);
  if (count < 1 || TER_REGIONS_OFFSET + static_cast<u64>(count) * TER_REGION_BYTES > size) return 0;
  for (i16 i = 0; i < count; ++i)
    if (!TerRegionFits(TerReadRegion(data + TER_REGIONS_OFFSET + TER_REGION_BYTES * i), size))
      return 0;
  return 1;
}

u16 TerLoadGroundData(u8 hole, HOLE_INFO* hole_info) {
  char folder[CFG_PATH_SIZE + 32];
  if (hole == 0)
    std::snprintf(folder, sizeof folder, "%s", PthGetPath(PTH_DEFAULT));
  else
    CrsGeneralFolder(-1, folder, sizeof folder);
  TerForgetSurface();
  TerLoadFile(folder, "HOLE", hole, "LND", &hole_info->ground_surface);
  if (!TerTakeSurface(hole_info->ground_surface)) {
    MemFreeMemory(&hole_info->ground_surface);
    return 0;
  }
  TerLoadFile(folder, "HOLE", hole, "BRD", &hole_info->area_list);
  void* areas = nullptr;
  MemGetPointerFromID(hole_info->area_list, &areas);
  if (!TerCheckAreaList(static_cast<const u8*>(areas),
                        MemGetSizeofMemoryBlock(hole_info->area_list))) {
    MemFreeMemory(&hole_info->area_list);
    MemFreeMemory(&hole_info->ground_surface);
    TerForgetSurface();
    return 0;
  }
  const u16 TER_OBJECT_LISTS = 4;
  const char* const lists[TER_OBJECT_LISTS][2] = {
      {"COLL", "LST"}, {"BMAP", "LST"}, {"COLL", "HDN"}, {"BMAP", "HDN"}};
  MEMHANDLE blocks[TER_OBJECT_LISTS] = {};
  for (u16 i = 0; i < TER_OBJECT_LISTS; ++i)
    TerLoadFile(folder, lists[i][0], hole, lists[i][1], &blocks[i]);
  SolLoadObjectModels(blocks[0], blocks[1], blocks[2], blocks[3]);
  ter_hole = *hole_info;
  return 1;
}

MEMHANDLE TerAreaList() { return ter_hole.area_list; }

u16 TerUseGroundSurface(MEMHANDLE block) {
  TerForgetSurface();
  if (!TerTakeSurface(block)) return 0;
  ter_hole.ground_surface = block;
  return 1;
}

i32 TerGroundHeight(const i32 point[3]) { return TerHeightAt(point[0], point[2]); }

void TerGroundSlope(const i32 point[3], i32* dx, i32* dz) {
  if (!TerEvaluateAt(point[0], point[2])) {
    *dx = *dz = 0;
    return;
  }
  TerGroundGradient(point, dx, dz);
}

void TerGroundGradient(const i32 point[3], i32* dx, i32* dz) {
  (void)point;
  if (ter_patch_region < 0) {
    *dx = *dz = 0;
    return;
  }
  const TER_REGION& g = ter_regions[static_cast<size_t>(ter_patch_region)];
  *dx = TerSlope(MthBicubicSlopeU(ter_u, ter_v, ter_patch), g.x_shift, ter_u);
  *dz = TerSlope(MthBicubicSlopeV(ter_u, ter_v, ter_patch), g.z_shift, ter_v);
}

i16 TerRayHitsGround(i16 view, i32 point[3]) {
  i32 a[3], b[3] = {point[0], point[1], point[2]};
  CamGetEye(a, view);
  if (TerFindRegion(a[0], a[2], true) < 0 || a[1] < TerHeightAt(a[0], a[2])) return 0;
  if (!TerClip(a, b)) return 0;
  const i32 step_x = TerSign(a[0], b[0]), step_z = TerSign(a[2], b[2]);
  TER_CELL cell;
  TerCellAt(&cell, TerFindRegion(a[0], a[2], true), a[0], a[2]);
  i32 p[3] = {a[0], a[1], a[2]};
  i64 above_p = static_cast<i64>(p[1]) - TerHeightAt(p[0], p[2]);
  for (u64 steps = 0; steps < ter_walk_limit; ++steps) {
    // The next point: where the segment leaves the cell across x, then across z, or its end.
    const f32 stays = std::numeric_limits<f32>::infinity();
    i32 across_x[3], across_z[3];
    f32 t_x = stays, t_z = stays;
    if (b[0] > cell.x1 || b[0] < cell.x0)
      t_x = TerCrossing(across_x, a, b, 0, static_cast<i32>(b[0] > cell.x1 ? cell.x1 : cell.x0));
    if (b[2] > cell.z1 || b[2] < cell.z0)
      t_z = TerCrossing(across_z, a, b, 2, static_cast<i32>(b[2] > cell.z1 ? cell.z1 : cell.z0));
    const int axis = t_x == stays && t_z == stays ? -1 : t_x <= t_z ? 0 : 2;
    const i32* q = axis == 0 ? across_x : axis == 2 ? across_z : b;
    const i64 above_q = static_cast<i64>(q[1]) - TerHeightAt(q[0], q[2]);
    if (above_q < 0) {
      const f32 t = static_cast<f32>(above_p) / static_cast<f32>(above_p - above_q);
      point[0] = TerAlong(p[0], q[0], t);
      point[2] = TerAlong(p[2], q[2], t);
      point[1] = TerHeightAt(point[0], point[2]);
      return 1;
    }
    if (axis < 0 || !TerStepCell(&cell, q, axis, step_x, step_z)) return 0;
    for (int i = 0; i < 3; ++i) p[i] = q[i];
    above_p = above_q;
  }
  return 0;
}

void TerRandomLieOffset(u16 material, i32* x, i32* z) {
  const u32 mask = material < TER_LIE_MATERIALS ? ter_lie_masks[material] : 0;
  const i32 half = static_cast<i32>(mask / 2);
  *x = TerAdd(*x, static_cast<i64>(MthRandNext() & mask) - half);
  *z = TerAdd(*z, static_cast<i64>(MthRandNext() & mask) - half);
}

void TerResetModule() {
  TerForgetSurface();
  for (i32& entry : ter_table) entry = 0;
  ter_u = ter_v = 0;
}
