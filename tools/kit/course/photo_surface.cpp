// The loaded ground for the course photos: every cell's spline patch worked out once from the
// surface block, so that a look-up costs the patch's evaluation alone. Heights and slopes come
// out bit for bit as the program's ground look-ups give them (the same fixed-point steps), and
// the table is read only, so that any number of threads can share it.
#include <cmath>
#include <cstring>

#include "core/bytes.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/ground.h"
#include "tools/kit/course/photo.h"

namespace {
const i32 CP_PARAMETER_SHIFT = 16;
const i32 CP_WARP_SHIFT = 10;
// 65535 >> 10 is 63, and CpWarp also reads the entry after it, so the table needs 65 entries.
const i32 CP_WARP_LAST = 65535;
// The spline basis and its transpose, as the program builds a cell's patch from them.
const i32 cp_basis[16] = {-16384, 114688, -114688, 16384, 32768, -180224, 163840, -16384,
                          -16384, 0,      16384,   0,     0,     65536,   0,      0};
// Each row is a column of cp_basis, so a change to one belongs in both. Together the rows give the
// second of four samples at parameter 0 and the third at 65536, which is why neighbouring cells
// meet.
const i32 cp_basis_transposed[16] = {-16384,  32768,  -16384, 0, 114688, -180224, 0, 65536,
                                     -114688, 163840, 16384,  0, 16384,  -16384,  0, 0};
const i32 cp_rate[3] = {-196608, 196608, 32768};

// The program's wrapping 32-bit steps.
inline i32 CpWrap(u64 v) { return static_cast<i32>(static_cast<u32>(v)); }
inline i32 CpAdd(i32 a, i32 b) {
  return CpWrap(static_cast<u64>(static_cast<u32>(a)) + static_cast<u32>(b));
}
// The 64-bit product cannot overflow, and the shift rounds down: raw -1 times raw 1 gives -1, not
// 0.
inline i32 CpMul(i32 a, i32 b) { return CpWrap(static_cast<u64>((static_cast<i64>(a) * b) >> 16)); }
inline i32 CpTimes(u32 k, i32 a) { return static_cast<i32>(k * static_cast<u32>(a)); }
inline i32 CpShift(i32 value, i32 shift) {
  if (shift >= 32) return value < 0 ? -1 : 0;
  if (shift >= 0) return value >> shift;
  if (shift <= -32) return 0;
  return static_cast<i32>(static_cast<u32>(value) << -shift);
}
inline i32 CpHorner(const i32* c, u32 stride, i32 t) {
  i32 r = CpAdd(CpMul(c[0], t), c[stride]);
  r = CpAdd(CpMul(r, t), c[2 * stride]);
  return CpAdd(CpMul(r, t), c[3 * stride]);
}

i32 CpWarp(const i32* table, i32 t) {
  if (t <= 0) return 0;
  if (t > CP_WARP_LAST) return 65536;
  const i32 i = t >> CP_WARP_SHIFT, r = t & ((1 << CP_WARP_SHIFT) - 1);
  return table[i] + (((table[i + 1] - table[i]) * r) >> CP_WARP_SHIFT);
}

// A region's box includes its far edge, where the shift gives count itself, so the index is held
// to the last cell. Nothing holds it from below: value must be at least min.
i32 CpIndexOf(i32 value, i32 min, i16 shift, i16 count) {
  const i64 index = (static_cast<i64>(value) - min) >> shift;
  return static_cast<i32>(index >= count ? count - 1 : index);
}

// Turns a slope per parameter step into one over the ground: scaled by the cell's size, then
// divided by the rate -3ss + 3s + 0.5, which is 0.5 at both ends of a cell and 1.25 in its middle.
i32 CpSlopeAlong(i32 slope, i16 shift, i32 s) {
  const i32 rate = CpMul(CpMul(cp_rate[0], s) + cp_rate[1], s) + cp_rate[2];
  return MthTruncToI32(CpShift(slope, shift - CP_PARAMETER_SHIFT) / (rate / 65536.0));
}
}  // namespace

// On false the surface is left empty. On true it holds copies and results only, with no pointer
// into the block.
bool CpBuildSurface(MEMHANDLE block, CP_SURFACE* surface) {
  *surface = CP_SURFACE{};
  void* p = nullptr;
  if (!block || MemGetPointerFromID(block, &p) != 0 || !p) return false;
  const u8* data = static_cast<const u8*>(p);
  const u32 size = MemGetSizeofMemoryBlock(block);
  // Has to come before any offset is followed: the loops below check no bounds of their own.
  if (!TerCheckGroundData(data, size)) return false;
  std::memcpy(surface->table, TerGetSplineTable(), sizeof surface->table);
  const i16 count = BytGetI16(data + TER_REGION_COUNT_OFFSET);
  for (i16 r = 0; r < count; ++r) {
    const u8* q = data + TER_REGIONS_OFFSET + TER_REGION_BYTES * static_cast<u32>(r);
    CP_PATCHES g;
    g.min_x = BytGetI32(q);
    g.max_x = BytGetI32(q + 4);
    g.min_z = BytGetI32(q + 8);
    g.max_z = BytGetI32(q + 12);
    g.columns = BytGetI16(q + 24);
    g.rows = BytGetI16(q + 26);
    g.x_shift = BytGetI16(q + 28);
    g.z_shift = BytGetI16(q + 30);
    const u32 heights = BytGetU32(q + 34);
    // A cell reads four heights each way, so a row holds three more than it has cells: with 4
    // columns there are 7, and cell 3 reads 3 to 6.
    const i32 stride = g.columns + 3;
    g.patches.resize(static_cast<size_t>(g.columns) * g.rows * 16);
    for (i32 row = 0; row < g.rows; ++row)
      for (i32 column = 0; column < g.columns; ++column) {
        const i32 index = column + stride * row;
        i32 grid[16], product[16];
        for (i32 k = 0; k < 4; ++k)
          for (i32 c = 0; c < 4; ++c)
            grid[4 * k + c] =
                BytGetI32(data + heights + 4 * static_cast<size_t>(index + stride * k + c));
        // Basis times heights times transposed basis: the patch's rows then run over the powers of
        // v and its columns over those of u, highest first.
        MthMatrixMul4x4(product, cp_basis, grid);
        MthMatrixMul4x4(&g.patches[(static_cast<size_t>(row) * g.columns + column) * 16], product,
                        cp_basis_transposed);
      }
    surface->regions.push_back(std::move(g));
  }
  return true;
}

bool CpSurfacePatch(const CP_SURFACE& s, i32 x, i32 z, CP_AT* at) {
  // Searched from the last region back, so where two overlap the later one wins.
  for (size_t r = s.regions.size(); r-- > 0;) {
    const CP_PATCHES& g = s.regions[r];
    if (x < g.min_x || z < g.min_z || x > g.max_x || z > g.max_z) continue;
    const i32 column = CpIndexOf(x, g.min_x, g.x_shift, g.columns);
    const i32 row = CpIndexOf(z, g.min_z, g.z_shift, g.rows);
    const i64 x0 = g.min_x + (static_cast<i64>(column) << g.x_shift);
    const i64 z0 = g.min_z + (static_cast<i64>(row) << g.z_shift);
    // Points into the surface, so it holds only while the regions stay as they are.
    at->patch = &g.patches[(static_cast<size_t>(row) * g.columns + column) * 16];
    // The offset in the cell as a 16.16 parameter: with x_shift 20, half a cell, 524288, becomes
    // 32768.
    at->u = CpWarp(s.table, CpShift(static_cast<i32>(x - x0), g.x_shift - CP_PARAMETER_SHIFT));
    at->v = CpWarp(s.table, CpShift(static_cast<i32>(z - z0), g.z_shift - CP_PARAMETER_SHIFT));
    at->x_shift = g.x_shift;
    at->z_shift = g.z_shift;
    return true;
  }
  return false;
}

i32 CpPatchHeight(const CP_AT& at) {
  const i32* patch = at.patch;
  i32 accumulator = 0, t = 0;
  for (int i = 0; i < 4; ++i) {
    const i32* c = patch + 4 * i;
    t = CpAdd(CpMul(c[0], at.u), c[1]);
    t = CpAdd(CpMul(t, at.u), c[2]);
    // Row i's cubic in u joins what the earlier rows gathered. The sum is multiplied by v for the
    // next row, but not after the last, which stands for power 0.
    t = CpAdd(CpAdd(CpMul(t, at.u), accumulator), c[3]);
    if (i < 3) accumulator = CpMul(t, at.v);
  }
  return t;
}

void CpPatchSlope(const CP_AT& at, i32* dx, i32* dz) {
  const i32* p = at.patch;
  const i32 u = at.u, v = at.v;
  // The slope in u is 3Auu + 2Bu + C, where A, B and C are the patch's columns evaluated at v. The
  // second half does the same by rows for v.
  i32 a = CpMul(CpTimes(3, CpHorner(p + 0, 4, v)), u);
  i32 b = CpMul(CpAdd(CpTimes(2, CpHorner(p + 1, 4, v)), a), u);
  *dx = CpSlopeAlong(CpAdd(CpHorner(p + 2, 4, v), b), at.x_shift, u);
  a = CpMul(CpTimes(3, CpHorner(p + 0, 1, u)), v);
  b = CpMul(CpAdd(CpTimes(2, CpHorner(p + 4, 1, u)), a), v);
  *dz = CpSlopeAlong(CpAdd(CpHorner(p + 8, 1, u), b), at.z_shift, v);
}

i32 CpSurfaceHeight(const CP_SURFACE& s, i32 x, i32 z) {
  CP_AT at;
  return CpSurfacePatch(s, x, z, &at) ? CpPatchHeight(at) : TER_OUTSIDE_HEIGHT;
}

f64 CpSurfaceMetres(const CP_SURFACE& s, f64 x, f64 z) {
  return CpSurfaceHeight(s, static_cast<i32>(std::lround(x * 65536.0)),
                         static_cast<i32>(std::lround(z * 65536.0))) /
         65536.0;
}
