// The loaded area list for the course builder: each area's vertices binned in square cells, so
// that the vertex nearest a point is found among a few cells instead of the whole outline. The
// lies come out as the program's look-ups give them: its scan skips a vertex only when its
// octagonal estimate is 1.12 times past the best so far, at most sqrt(5) / 2 times the true
// distance, so beyond a few centimetres that scan keeps the true nearest vertex (the lower
// index on ties), which the cells find; nearer than that the program's own scan decides.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/areas.h"
#include "course/ground.h"
#include "tools/kit/course/photo.h"

namespace {
const i32 CP_TRACK_MARGIN = 65536;  // a moving ball's boxes are a metre wider each side
// Nearer than this (16.16 units) to its nearest vertex a point takes the program's scan.
const f64 CP_EXACT_FROM = 4096.0;
// An area this wide (16.16 units) or wider takes the program's scan (its offsets could wrap).
const i64 CP_WIDEST = i64{1} << 29;
const f64 CP_LEAST_CELL = 65536.0;

f64 CpBearing(f64 x, f64 z) { return std::atan2(x, z); }
}  // namespace

struct CP_AREA_INDEX {
  struct AREA {
    const u8* record;    // in `bytes`
    const u8* vertices;  // in `bytes`
    i16 count;
    i64 min_x, min_z, max_x, max_z;  // the record's box
    bool scan;                        // the program's scan only
    i64 grid_x, grid_z;               // the low corner of the vertices' cells
    f64 cell;
    i64 columns, rows;
    std::vector<u32> first;    // each cell's first entry in `in_cells`, one more at the end
    std::vector<i16> in_cells;  // vertex indices, cell after cell, each cell's ascending
  };
  std::vector<u8> bytes;
  std::vector<AREA> areas;
};

namespace {
i32 CpVertexX(const CP_AREA_INDEX::AREA& a, i16 i) { return BytGetI32(a.vertices + 8 * i); }
i32 CpVertexZ(const CP_AREA_INDEX::AREA& a, i16 i) { return BytGetI32(a.vertices + 8 * i + 4); }

// The cell of an offset from the box's low edge, held to the grid.
i64 CpCellIndex(f64 offset, f64 cell, i64 cells) {
  return std::clamp<i64>(static_cast<i64>(std::floor(offset / cell)), 0, cells - 1);
}

i16 CpNearestVertex(const CP_AREA_INDEX::AREA& a, i32 x, i32 z) {
  if (a.scan) return TerNearestVertex(x, z, a.record, a.vertices);
  const i64 cx = CpCellIndex(static_cast<f64>(x - a.grid_x), a.cell, a.columns);
  const i64 cz = CpCellIndex(static_cast<f64>(z - a.grid_z), a.cell, a.rows);
  f64 best = -1;
  i16 nearest = 0;
  auto visit = [&](i64 i, i64 j) {
    const size_t c = static_cast<size_t>(j * a.columns + i);
    for (u32 e = a.first[c]; e < a.first[c + 1]; ++e) {
      const i16 v = a.in_cells[e];
      const i64 dx = static_cast<i64>(x) - CpVertexX(a, v);
      const i64 dz = static_cast<i64>(z) - CpVertexZ(a, v);
      const f64 d =
          static_cast<f64>(dx) * static_cast<f64>(dx) + static_cast<f64>(dz) * static_cast<f64>(dz);
      if (best < 0 || d < best || (d == best && v < nearest)) best = d, nearest = v;
    }
  };
  // Ring r of cells round the point's (held) cell lies at least r - 1 cells from the point.
  for (i64 r = 0; r <= std::max(a.columns, a.rows); ++r) {
    const f64 reach = static_cast<f64>(r - 1) * a.cell;
    if (best >= 0 && reach > 0 && reach * reach > best * 1.000001 + 4) break;
    for (i64 j = std::max<i64>(0, cz - r); j <= std::min(a.rows - 1, cz + r); ++j) {
      if (j == cz - r || j == cz + r) {
        for (i64 i = std::max<i64>(0, cx - r); i <= std::min(a.columns - 1, cx + r); ++i)
          visit(i, j);
        continue;
      }
      if (cx - r >= 0) visit(cx - r, j);
      if (r > 0 && cx + r < a.columns) visit(cx + r, j);
    }
  }
  if (best < CP_EXACT_FROM * CP_EXACT_FROM) return TerNearestVertex(x, z, a.record, a.vertices);
  return nearest;
}

// 1 in the area, 2 in its box (widened by the margin) but not in the area, 3 outside the box
// (kind 14: 1), as the program decides.
i16 CpInArea(const CP_AREA_INDEX::AREA& a, i32 x, i32 z, i32 margin) {
  if (x < a.min_x - margin || x > a.max_x + margin || z < a.min_z - margin ||
      z > a.max_z + margin)
    return (a.record[19] & 0x7F) == GND_FLIGHT_END ? 1 : 3;
  const i16 v = CpNearestVertex(a, x, z);
  const i16 p = v == 0 ? static_cast<i16>(a.count - 1) : static_cast<i16>(v - 1);
  const i16 n = v == a.count - 1 ? i16{0} : static_cast<i16>(v + 1);
  const f64 vx = CpVertexX(a, v), vz = CpVertexZ(a, v);
  const f64 theta0 = CpBearing(vx - CpVertexX(a, p), vz - CpVertexZ(a, p));
  f64 theta_b = CpBearing(vx - CpVertexX(a, n), vz - CpVertexZ(a, n)) - theta0;
  f64 theta_p = CpBearing(vx - x, vz - z) - theta0;
  if (theta_b < 0.0) theta_b += 6.2831854;
  if (theta_p < 0.0) theta_p += 6.2831854;
  return theta_b < theta_p ? 2 : 1;
}

u16 CpDefaultWord(const u8* list) {
  const u8 material = list[6], kind = list[7];
  const u16 code = (kind & 0x7F) == GND_REGION ? TerGroundOfMaterial(material) : (kind & 0x7F);
  return static_cast<u16>(material | code << 8 | (kind & 0x80) << 8);
}
}  // namespace

std::shared_ptr<const CP_AREA_INDEX> CpIndexAreas() {
  void* p = nullptr;
  const MEMHANDLE list = TerAreaList();
  if (!list || MemGetPointerFromID(list, &p) != 0 || !p) return nullptr;
  auto index = std::make_shared<CP_AREA_INDEX>();
  const u8* data = static_cast<const u8*>(p);
  index->bytes.assign(data, data + MemGetSizeofMemoryBlock(list));
  if (!TerCheckAreaList(index->bytes.data(), static_cast<u32>(index->bytes.size()))) return nullptr;
  const u8* bytes = index->bytes.data();
  const i16 count = BytGetI16(bytes + 4);
  for (i16 k = 0; k < count; ++k) {
    CP_AREA_INDEX::AREA a;
    a.record = bytes + TER_AREAS_OFFSET + TER_AREA_BYTES * static_cast<u32>(k);
    a.vertices = bytes + BytGetU32(a.record + 20);
    a.count = static_cast<i16>(BytGetU16(a.record));
    a.min_x = BytGetI32(a.record + 2);
    a.min_z = BytGetI32(a.record + 6);
    a.max_x = BytGetI32(a.record + 10);
    a.max_z = BytGetI32(a.record + 14);
    // The vertices' own box: the cells cover every vertex, whatever the record's box says.
    i64 low_x = a.min_x, low_z = a.min_z, high_x = a.max_x, high_z = a.max_z;
    for (i16 v = 0; v < a.count; ++v) {
      low_x = std::min<i64>(low_x, CpVertexX(a, v)), high_x = std::max<i64>(high_x, CpVertexX(a, v));
      low_z = std::min<i64>(low_z, CpVertexZ(a, v)), high_z = std::max<i64>(high_z, CpVertexZ(a, v));
    }
    a.scan = high_x - low_x >= CP_WIDEST || high_z - low_z >= CP_WIDEST;
    if (!a.scan) {
      // About two vertices a cell.
      const f64 w = static_cast<f64>(high_x - low_x) + 1, h = static_cast<f64>(high_z - low_z) + 1;
      a.cell = std::max(CP_LEAST_CELL, std::sqrt(w * h / std::max(1, a.count / 2)));
      a.columns = static_cast<i64>(w / a.cell) + 1;
      a.rows = static_cast<i64>(h / a.cell) + 1;
      a.grid_x = low_x, a.grid_z = low_z;
      std::vector<u32> cell_of(static_cast<size_t>(a.count));
      a.first.assign(static_cast<size_t>(a.columns * a.rows) + 1, 0);
      for (i16 v = 0; v < a.count; ++v) {
        const i64 i = CpCellIndex(static_cast<f64>(CpVertexX(a, v) - a.grid_x), a.cell, a.columns);
        const i64 j = CpCellIndex(static_cast<f64>(CpVertexZ(a, v) - a.grid_z), a.cell, a.rows);
        cell_of[static_cast<size_t>(v)] = static_cast<u32>(j * a.columns + i);
        ++a.first[cell_of[static_cast<size_t>(v)] + 1];
      }
      for (size_t c = 1; c < a.first.size(); ++c) a.first[c] += a.first[c - 1];
      std::vector<u32> next(a.first.begin(), a.first.end() - 1);
      a.in_cells.resize(static_cast<size_t>(a.count));
      for (i16 v = 0; v < a.count; ++v) a.in_cells[next[cell_of[static_cast<size_t>(v)]]++] = v;
    }
    index->areas.push_back(std::move(a));
  }
  return index;
}

u16 CpIndexedLie(const CP_AREA_INDEX& index, const i32 point[3]) {
  const u8* list = index.bytes.data();
  const i16 count = static_cast<i16>(index.areas.size());
  u16 code = GND_REGION, material = 0, in_play = 1;
  // Special areas first to last, then ground regions last to first.
  for (i16 i = 0; i < count; ++i) {
    const CP_AREA_INDEX::AREA& a = index.areas[static_cast<size_t>(i)];
    if ((a.record[19] & 0x7F) > GND_REGION && CpInArea(a, point[0], point[2], 0) == 1) {
      code = a.record[19] & 0x7F;
      in_play = a.record[19] >> 7;
      material = list[6];
      break;
    }
  }
  for (i16 i = static_cast<i16>(count - 1); i >= 0; --i) {
    const CP_AREA_INDEX::AREA& a = index.areas[static_cast<size_t>(i)];
    if ((a.record[19] & 0x7F) == GND_REGION && CpInArea(a, point[0], point[2], 0) == 1) {
      material = a.record[18];
      in_play &= a.record[19] >> 7;
      if (code == GND_REGION) code = TerGroundOfMaterial(a.record[18]);
      break;
    }
  }
  if (code == GND_REGION) return CpDefaultWord(list);
  return static_cast<u16>(material | code << 8 | in_play << 15);
}

u16 CpIndexedLieTracked(const CP_AREA_INDEX& index, const i32 point[3]) {
  const u8* list = index.bytes.data();
  u16 material = 0, code = GND_REGION, in_play = 1;
  bool region = false;
  for (size_t k = index.areas.size(); k-- > 0;) {
    const CP_AREA_INDEX::AREA& a = index.areas[k];
    const u16 kind = a.record[19] & 0x7F;
    if (kind < GND_REGION || CpInArea(a, point[0], point[2], CP_TRACK_MARGIN) != 1) continue;
    if (kind > GND_REGION) {
      if (material == 0) material = list[6];
      code = kind;
      in_play &= a.record[19] >> 7;
    } else if (!region) {
      region = true;
      material = a.record[18];
      if (code == GND_REGION) code = TerGroundOfMaterial(a.record[18]);
      in_play &= a.record[19] >> 7;
    }
  }
  if (material == 0 && code == GND_REGION) return CpDefaultWord(list);
  return static_cast<u16>(material | code << 8 | in_play << 15);
}
