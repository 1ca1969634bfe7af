// Occlusion masks (see occlusion.h).
//
// Each pixel's ray is met with every candidate cut-out on its own, so a cell's value does not
// depend on how a column's rows were split between calls: the cached columns of the ball's
// tables give exactly what a fresh table gives. The candidates' bounds (depths, bearings,
// elevations) are taken wide enough that no object a pixel's ray meets is left out.
#include "course/occlusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/camera.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/soundhook.h"
#include "course/solids.h"
#include "course/views.h"
#include "course/viewtable.h"
#include "course/zbuffer.h"

namespace {
const f64 OCC_PI = 3.1415927, OCC_TWO_PI = 6.2831854;
const f64 OCC_ALLOWANCE = 16384;  // the sprite is taken 0.25 m farther for the objects
const f64 OCC_BEARING_SLACK = 1e-5, OCC_DEPTH_SLACK = 64;
const u32 OCC_SLOT_BYTES = 8, OCC_CELL_BYTES = 8;

OCC_MASK_FAKE occ_fake = nullptr;
u32 occ_drawn = 0;

f64 OccNothing() {
  const u64 bits = 0x432E848000000000ull;
  f64 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

f64 OccWrapped(f64 angle) {
  while (angle > OCC_PI) angle -= OCC_TWO_PI;
  while (angle <= -OCC_PI) angle += OCC_TWO_PI;
  return angle;
}

template <class T>
T* OccPointer(MEMHANDLE handle) {
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);
  return static_cast<T*>(p);
}

// The cells and column records of a table, as pointers for the call.
struct OCC_TABLE {
  CELL_TABLE* table;
  u8* slots;
  u8* cells;
};
f32 OccSlotDepth(const OCC_TABLE& t, i32 s) { return BytGetF32(t.slots + s * OCC_SLOT_BYTES); }
i16 OccSlotTop(const OCC_TABLE& t, i32 s) { return BytGetI16(t.slots + s * OCC_SLOT_BYTES + 4); }
i16 OccSlotBottom(const OCC_TABLE& t, i32 s) { return BytGetI16(t.slots + s * OCC_SLOT_BYTES + 6); }
void OccSetSlot(const OCC_TABLE& t, i32 s, f32 depth, i16 top, i16 bottom) {
  u8* p = t.slots + s * OCC_SLOT_BYTES;
  BytPutF32(p, depth);
  BytPutU16(p + 4, static_cast<u16>(top));
  BytPutU16(p + 6, static_cast<u16>(bottom));
}
u8* OccCell(const OCC_TABLE& t, i32 s, i32 index) {
  return t.cells + (static_cast<size_t>(s) * t.table->rows + index) * OCC_CELL_BYTES;
}
f64 OccGetCell(const OCC_TABLE& t, i32 s, i32 index) {
  f64 v;
  std::memcpy(&v, OccCell(t, s, index), sizeof v);
  return v;
}
void OccPutCell(const OCC_TABLE& t, i32 s, i32 index, f64 v) {
  std::memcpy(OccCell(t, s, index), &v, sizeof v);
}
void OccEmptySlot(const OCC_TABLE& t, i32 s) {
  OccSetSlot(t, s, 0, SOL_CELLS_NONE, SOL_CELLS_NONE);
}

// Shifts the cache to hold the columns left..right; the slot of left. A rectangle wider than
// the table starts afresh: its first columns are used before their slots are taken again.
i32 OccShiftCache(const OCC_TABLE& t, i16 left, i16 right) {
  CELL_TABLE& c = *t.table;
  const i32 C = c.columns, width = right - left + 1;
  auto empty_from = [&](i32 slot, i32 n) {
    for (i32 i = 0; i < n; ++i) OccEmptySlot(t, (slot + i) % C);
  };
  if (width > C) {
    c.head = 0;
    c.first_column = left;
    c.last_column = static_cast<i16>(left + C - 1);
    empty_from(0, C);
    return 0;
  }
  if (left < c.first_column) {
    i32 n = c.first_column - left;
    if (n < C) {
      i32 head = c.head - n;
      if (head < 0) head += C;
      if (head < 0) ErrFatalF("MaskErr1");
      c.head = static_cast<i16>(head);
    } else {
      n = C;
      c.head = 0;
    }
    c.first_column = left;
    c.last_column = static_cast<i16>(left + C - 1);
    empty_from(c.head, n);
    return c.head;
  }
  if (right > c.last_column) {
    i32 n = right - c.last_column;
    const i32 old_head = c.head;
    i32 slot;
    if (n < C) {
      i32 head = c.head + n;
      if (head >= C) head -= C;
      c.head = static_cast<i16>(head);
      slot = head - width;
      if (slot < 0) slot += C;
    } else {
      n = C;
      c.head = 0;
      slot = C - width;
    }
    c.last_column = right;
    c.first_column = static_cast<i16>(right - C + 1);
    empty_from(n == C ? 0 : old_head, n);
    return slot;
  }
  const i32 slot = (left - c.first_column + c.head) % C;
  if (slot >= C) ErrFatalF("caught in the act!");
  return slot;
}

// After a rectangle wider than the table: the table holds its last columns.
void OccKeepLastColumns(CELL_TABLE* c, i16 right, i32 width) {
  if (width <= c->columns) return;
  c->head = static_cast<i16>((width - c->columns) % c->columns);
  c->first_column = static_cast<i16>(right - c->columns + 1);
  c->last_column = right;
}

// A candidate object of the call: its row, its cut-out, its silhouette and the decoder of the
// silhouette column last read, and wide bounds of its depths (16.16, negative in front) and
// world elevations.
struct OCC_CANDIDATE {
  VIEW_OBJECT row;
  OCC_CUTOUT cutout;
  const u8* silhouette;
  f64 near_depth, far_depth, base_elevation, top_elevation;
  SOL_MASK_READER reader;
  i16 reader_column;
  i32 delivered;  // codes the reader has given
  u8 last_code;   // the last of them
  bool alive;
};

// The camera-space depth of a point relative to the eye.
f64 OccDepth(const CAMERA_VIEW* camera, f64 x, f64 y, f64 z) {
  i32 p[3] = {MthTruncToI32(x), MthTruncToI32(y), MthTruncToI32(z)};
  MthRotatePoint14(camera->sin_heading, camera->cos_heading, &p[2], &p[0]);
  MthRotatePoint14(camera->sin_pitch, camera->cos_pitch, &p[2], &p[1]);
  return p[2];
}

void OccBound(OCC_CANDIDATE* k, const CAMERA_VIEW* camera) {
  const OCC_CUTOUT& o = k->cutout;
  const f64 f = o.facing_camera ? o.bearing : o.facing;
  const f64 c = o.half_width * std::cos(f), s = o.half_width * std::sin(f);
  const f64 ends[2][2] = {{o.dx - c, o.dz - s}, {o.dx + c, o.dz + s}};
  k->near_depth = -1e300;
  k->far_depth = 1e300;
  for (const auto& e : ends)
    for (const f64 y : {o.dy, o.dy + o.height}) {
      const f64 z = OccDepth(camera, e[0], y, e[1]);
      k->near_depth = std::max(k->near_depth, z + OCC_DEPTH_SLACK);
      k->far_depth = std::min(k->far_depth, z - OCC_DEPTH_SLACK);
    }
  // Horizontal distances over the segment: the farther end, and the nearest point.
  const f64 ex = ends[1][0] - ends[0][0], ez = ends[1][1] - ends[0][1];
  const f64 len2 = ex * ex + ez * ez;
  f64 u = len2 > 0 ? -(ends[0][0] * ex + ends[0][1] * ez) / len2 : 0;
  u = std::min(1.0, std::max(0.0, u));
  const f64 nearest = std::hypot(ends[0][0] + u * ex, ends[0][1] + u * ez);
  const f64 farthest =
      std::max(std::hypot(ends[0][0], ends[0][1]), std::hypot(ends[1][0], ends[1][1]));
  const f64 top = o.dy + o.height;
  k->top_elevation = std::atan2(top, top > 0 ? nearest : farthest) + OCC_BEARING_SLACK;
  k->base_elevation = std::atan2(o.dy, o.dy < 0 ? nearest : farthest) - OCC_BEARING_SLACK;
}

// The code of a silhouette cell for the candidate, its decoder moving up the column.
u8 OccCode(OCC_CANDIDATE* k, i16 column, i16 row) {
  const i32 index = k->cutout.rows - 1 - row;
  if (column == k->reader_column && index == k->delivered - 1) return k->last_code;
  if (column != k->reader_column || index < k->delivered) {
    SolMaskRowReader(&k->reader, k->silhouette, column);
    k->reader_column = column;
    k->delivered = 0;
  }
  while (k->delivered <= index) {
    k->last_code = SolMaskNextCode(&k->reader);
    ++k->delivered;
  }
  return k->last_code;
}

// Draws a candidate into the cells of rows r0..r1 (relative) of a slot whose range starts at
// top: each cell its ray meets on a non-empty silhouette cell keeps the nearer distance.
void OccDraw(OCC_CANDIDATE* k, const OCC_TABLE& t, i32 slot, i16 top, i16 r0, i16 r1,
             const f64* bearings, const f64* tangents) {
  ++occ_drawn;
  for (i32 r = r1; r >= r0; --r) {
    const i32 index = r - top;
    f64 column, row, squared;
    if (!OccCutoutPlace(&k->cutout, bearings[index], tangents[index], &column, &row, &squared))
      continue;
    if (!OccCode(k, static_cast<i16>(column), static_cast<i16>(row))) continue;
    if (squared < OccGetCell(t, slot, index)) OccPutCell(t, slot, index, squared);
  }
}

struct OCC_CALL {
  const CAMERA_VIEW* camera;
  i16 view;
  f64 d;                         // the objects' depth: the sprite's, 0.25 m farther
  f64 depth;                     // the sprite's, for the ground
  i16 left, top, right, bottom;  // relative to the viewport's centre
  i16 screen_bottom;
  i16 view_top, view_bottom;  // the viewport's rows, relative
  i32 width, height;
  u8* mask;
  std::vector<OCC_CANDIDATE>* candidates;
};

// The relative bearing range of a column over every row it may be asked for.
void OccColumnBearings(const OCC_CALL& call, i16 x, i32 rows, f64* low, f64* high) {
  const i16 r0 = static_cast<i16>(std::min<i32>(call.view_top, call.top - rows));
  const i16 r1 = static_cast<i16>(std::max<i32>(call.view_bottom, call.bottom + rows));
  f32 a0, a1;
  CamRayHeadingOffset(&a0, x, r0, call.camera);
  CamRayHeadingOffset(&a1, x, r1, call.camera);
  *low = std::min<f64>(a0, a1) - OCC_BEARING_SLACK;
  *high = std::max<f64>(a0, a1) + OCC_BEARING_SLACK;
}

// Brings a column's cached rows to cover the wanted ones; the rows that are new.
bool OccUpdateRows(const OCC_TABLE& t, i32 slot, const OCC_CALL& call, i16* top, i16* bottom,
                   bool* all_new) {
  const i32 R = t.table->rows;
  const i16 t0 = OccSlotTop(t, slot), u0 = OccSlotBottom(t, slot);
  const f64 nothing = OccNothing();
  if (t0 == SOL_CELLS_NONE || call.bottom < t0 || call.top > u0) {
    *top = call.top;
    *bottom = call.bottom;
    *all_new = true;
    for (i32 i = 0; i < call.height; ++i) OccPutCell(t, slot, i, nothing);
    return true;
  }
  *all_new = false;
  i32 nt = std::min<i32>(call.top, t0), nb;
  if (call.bottom > u0) {
    nb = call.bottom;
    if (nb - nt + 1 > R) nt = nb - R + 1;
  } else {
    nb = u0;
    if (nb - nt + 1 > R) nb = nt + R - 1;
  }
  *top = static_cast<i16>(nt);
  *bottom = static_cast<i16>(nb);
  if (nt == t0 && nb == u0) return false;
  // Move the kept cells to their new places (the shift's direction decides the order).
  std::vector<f64> kept(static_cast<size_t>(nb - nt + 1), nothing);
  for (i32 r = std::max<i32>(nt, t0); r <= std::min<i32>(nb, u0); ++r)
    kept[static_cast<size_t>(r - nt)] = OccGetCell(t, slot, r - t0);
  for (i32 i = 0; i <= nb - nt; ++i) OccPutCell(t, slot, i, kept[static_cast<size_t>(i)]);
  return true;
}

u16 OccColumn(const OCC_CALL& call, const OCC_TABLE& t, i32 slot, i16 x) {
  i16 old_top = OccSlotTop(t, slot), old_bottom = OccSlotBottom(t, slot);
  f32 old_depth = OccSlotDepth(t, slot);
  i16 top, bottom;
  bool all_new;
  const bool any_new = OccUpdateRows(t, slot, call, &top, &bottom, &all_new);
  if (all_new) old_depth = 0, old_top = SOL_CELLS_NONE, old_bottom = SOL_CELLS_NONE;
  const f32 d = static_cast<f32>(call.d);
  // The cells were built for every object at least as near as the build depth: a sprite not
  // farther needs nothing more.
  if (any_new || d < old_depth) {
    OccSetSlot(t, slot, d, top, bottom);
    f64 low, high;
    OccColumnBearings(call, x, t.table->rows, &low, &high);
    f32 e0, e1;
    CamRayElevation(&e0, x, top, call.camera);
    CamRayElevation(&e1, x, bottom, call.camera);
    const f64 elev_low = std::min<f64>(e0, e1), elev_high = std::max<f64>(e0, e1);
    std::vector<f64> bearings, tangents;
    for (OCC_CANDIDATE& k : *call.candidates) {
      if (!k.alive) continue;
      if (k.row.right_bearing + OCC_BEARING_SLACK < low) {
        k.alive = false;
        continue;
      }
      if (k.row.left_bearing - OCC_BEARING_SLACK > high) continue;
      if (!(elev_low <= k.top_elevation && elev_high >= k.base_elevation)) continue;
      if (bearings.empty()) {
        for (i32 r = top; r <= bottom; ++r) {
          f32 b;
          tangents.push_back(CamRayBearingAndTan(&b, x, static_cast<i16>(r), call.camera));
          bearings.push_back(b);
        }
      }
      if (!all_new && k.far_depth > old_depth) {
        // Wholly counted before: only the new rows.
        if (top < old_top)
          OccDraw(&k, t, slot, top, top, static_cast<i16>(old_top - 1), bearings.data(),
                  tangents.data());
        if (bottom > old_bottom)
          OccDraw(&k, t, slot, top, static_cast<i16>(old_bottom + 1), bottom, bearings.data(),
                  tangents.data());
      } else {
        OccDraw(&k, t, slot, top, top, bottom, bearings.data(), tangents.data());
      }
    }
  }
  u16 result = 0;
  const i32 column = x - call.left;
  // The sprite's squared distance along each row's ray: its depth over the cosines of the
  // ray's camera angles, squared.
  const f64 scale2 = static_cast<f64>(call.camera->scale_x) * call.camera->scale_x;
  for (i32 r = call.top; r <= call.bottom; ++r) {
    const f64 reach2 = call.d * call.d * (1 + (static_cast<f64>(x) * x + r * r) / scale2);
    if (OccGetCell(t, slot, r - top) < reach2) {
      call.mask[(r - call.top) * call.width + column] = 0;
      result |= 1;
    }
  }
  // The ground: the rows below the top of nearer ground in this column.
  f32 across, up;
  CamRayCameraAngles(&across, &up, x, call.bottom, call.camera);
  const i32 ground = ZbfOccluderRow(across, up, static_cast<f32>(call.depth), call.view);
  const i32 g = std::min<i32>(call.screen_bottom - ground, call.height);
  if (g > 0) {
    for (i32 r = call.height - g; r < call.height; ++r) call.mask[r * call.width + column] = 0;
    result |= static_cast<u16>(g);
  }
  return result;
}
}  // namespace

u16 OccCutoutPlace(const OCC_CUTOUT* o, f64 bearing, f64 tan_elevation, f64* column, f64* row,
                   f64* squared) {
  const f64 e = OccWrapped(bearing - o->bearing);
  f64 along, across;
  if (o->facing_camera) {
    const f64 ce = std::cos(e);
    if (ce <= 0) return 0;
    along = o->distance / ce;
    across = along * std::sin(e);
  } else {
    // The ray met with the vertical plane through the object at its facing.
    const f64 p = o->facing - OCC_PI / 2 - o->bearing;
    const f64 sp = std::sin(p - e);
    if (std::fabs(sp) <= 0.001) {
      along = o->distance;
      across = 0;
    } else {
      along = o->distance * std::sin(p) / sp;
      across = -o->distance * std::sin(e) / sp;
    }
    if (along <= 0) return 0;
  }
  const f64 c = (1.0 - across / o->half_width) * o->columns / 2.0;
  if (!(c >= 0 && c < o->columns)) return 0;
  const f64 y = along * tan_elevation, top = o->dy + o->height;
  if (!(y >= o->dy && y <= top) || o->height <= 0) return 0;
  *column = c;
  *row = std::min((top - y) / o->height * o->rows, o->rows - 0.5);
  *squared = along * along + y * y;
  return 1;
}

void OccCutoutOfObject(const SOLID_OBJECT* object, const i32 eye[3], OCC_CUTOUT* out) {
  i32 position[3];
  SolGetPosition(object, position);
  out->dx = static_cast<f64>(position[0]) - eye[0];
  out->dy = static_cast<f64>(position[1]) - eye[1];
  out->dz = static_cast<f64>(position[2]) - eye[2];
  out->distance = std::hypot(out->dx, out->dz);
  out->bearing = std::atan2(out->dx, -out->dz);
  out->height = SolGetI32(object, SOL_AT_HEIGHT);
  out->half_width = SolGetI32(object, SOL_AT_HALF_WIDTH);
  out->facing = SolGetF32(object, SOL_AT_FACING);
  out->facing_camera = BytGetU16(object->bytes + SOL_AT_FACING_FLAG) != 0;
  const MEMHANDLE handle = BytGetU16(object->bytes + SOL_AT_HANDLE);
  const u8* silhouette = OccPointer<const u8>(handle);
  out->columns = SolMaskColumns(silhouette);
  out->rows = SolMaskRows(silhouette);
}

u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind) {
  occ_drawn = 0;
  if (occ_fake) return occ_fake(mask, rectangle, depth, view, cache_kind);
  const CAMERA_VIEW* camera = CamGetView(view);
  const VIEWPORT* port = CamGetViewport(view);
  if (!camera || !port || camera->scale_x <= 0) return 0;  // no camera: nothing is in front
  OCC_CALL call{};
  call.camera = camera;
  call.view = view;
  call.left = static_cast<i16>(rectangle[0] - port->centre_x);
  call.top = static_cast<i16>(rectangle[1] - port->centre_y);
  call.right = static_cast<i16>(rectangle[2] - port->centre_x);
  call.bottom = static_cast<i16>(rectangle[3] - port->centre_y);
  call.screen_bottom = rectangle[3];
  call.view_top = static_cast<i16>(port->top - port->centre_y);
  call.view_bottom = static_cast<i16>(port->bottom - port->centre_y);
  call.width = call.right - call.left + 1;
  call.height = call.bottom - call.top + 1;
  if (call.width <= 0 || call.height <= 0) return 0;
  call.depth = depth;
  call.d = depth - OCC_ALLOWANCE;

  // The table: the kind's own when the rectangle's rows fit it, else one for the call.
  CELL_TABLE temporary{};
  CELL_TABLE* table = cache_kind == SOL_CELL_BALL || cache_kind == SOL_CELL_PIXEL
                          ? SolCellTable(cache_kind)
                          : nullptr;
  if (!table || !table->cells || table->rows < call.height) {
    table = &temporary;
    const u16 rc =
        SolAllocCellTable(static_cast<i16>(call.width), static_cast<i16>(call.height), table);
    if (rc != 0) ErrFatal(rc);
  }

  // The candidates: the objects whose bearings meet the rectangle's and whose near end is
  // at least as near as the sprite, 0.25 m farther.
  i32 record_count = 0;
  const SOLID_OBJECT* records = SolList(1, &record_count);
  const i16 count = records ? SolViewObjectCount(0) : 0;
  std::vector<OCC_CANDIDATE> candidates;
  candidates.reserve(static_cast<size_t>(count));
  f64 low, high, unused;
  OccColumnBearings(call, call.left, table->rows, &low, &unused);
  OccColumnBearings(call, call.right, table->rows, &unused, &high);
  const i32 eye[3] = {camera->eye_x, camera->eye_y, camera->eye_z};
  for (i16 i = 0; i < count; ++i) {
    OCC_CANDIDATE k{};
    SolViewObjectAt(0, i, &k.row);
    if (k.row.left_bearing - OCC_BEARING_SLACK > high) break;
    if (k.row.right_bearing + OCC_BEARING_SLACK < low || k.row.object >= record_count) continue;
    const SOLID_OBJECT* object = &records[k.row.object];
    OccCutoutOfObject(object, eye, &k.cutout);
    OccBound(&k, camera);
    // Not nearer than the sprite, or wholly behind the eye (a table built for another camera).
    if (k.near_depth < call.d || k.far_depth >= 0) continue;
    k.silhouette = OccPointer<const u8>(BytGetU16(object->bytes + SOL_AT_HANDLE));
    k.reader_column = -1;
    k.alive = true;
    candidates.push_back(k);
  }
  call.candidates = &candidates;
  call.mask = OccPointer<u8>(mask);
  if (MemGetSizeofMemoryBlock(mask) < static_cast<u32>(call.width * call.height))
    ErrFatal(EC_BAD_INDEX);

  u16 result = 0;
  {
    MEM_ALLOCATION_OFF off;
    const OCC_TABLE t{table, OccPointer<u8>(table->column_records), OccPointer<u8>(table->cells)};
    i32 slot = OccShiftCache(t, call.left, call.right);
    for (i32 x = call.left; x <= call.right; ++x) {
      if (x - call.left >= table->columns) OccEmptySlot(t, slot);  // taken again in this call
      result |= OccColumn(call, t, slot, static_cast<i16>(x));
      if (++slot >= table->columns) slot = 0;
    }
    OccKeepLastColumns(table, call.right, call.width);
  }
  if (table == &temporary) {
    MemFreeMemory(&temporary.column_records);
    MemFreeMemory(&temporary.cells);
  }
  return result;
}

u16 OccMaskSprite(MEMHANDLE mask, const i16 rectangle[4], i32 depth, i16 view, u32 flags) {
  SndPoll();
  return OccBuildMask(mask, rectangle, depth, view, static_cast<u16>(flags));
}

u32 OccObjectsDrawn() { return occ_drawn; }

void OccSetMaskFake(OCC_MASK_FAKE fake) { occ_fake = fake; }

void OccResetModule() {
  occ_fake = nullptr;
  occ_drawn = 0;
}
