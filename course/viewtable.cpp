// The view object tables and the cell tables (see viewtable.h).
#include "course/viewtable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/camera.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/provider.h"
#include "course/solids.h"
#include "course/views.h"

namespace {
const f64 VWT_PI = 3.1415927, VWT_TWO_PI = 6.2831854;
const i32 VWT_NEAREST = -196608;  // 3 m in front of the camera
const u32 VWT_CELL_BYTES = 8;

// The count has meaning only while rows holds a block; SolViewObjectCount reports 0 without one.
struct VWT_TABLE {
  MEMHANDLE rows;
  i16 count;
};
VWT_TABLE vwt_tables[2];
CELL_TABLE vwt_cells[3];

// One added turn is enough because an atan2 result lies within half a turn of zero and the heading
// is kept from 0 up to one turn. A raw bearing of -3 with a heading of 6 gives -9, which becomes
// about -2.717.
f64 VwtWrapped(f64 bearing) { return bearing <= -VWT_PI ? bearing + VWT_TWO_PI : bearing; }

// Saturates instead of wrapping, so an extreme coordinate difference keeps its sign and the object
// stays on its own side of the eye.
i32 VwtClamp(i64 v) {
  return static_cast<i32>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

void VwtFatalUnlessZero(u16 rc) {
  if (rc != 0) ErrFatal(rc);
}

// The flagstick (record 0 of the COLL list) at the pin, standing on it; hidden when the flag
// is not shown.
void VwtPlaceFlagstick() {
  i32 count = 0;
  SOLID_OBJECT* coll = SolList(0, &count);
  if (!coll) return;
  // The hidden bit is cleared first and set again only when needed, so a flagstick hidden by an
  // earlier build comes back once the flag is shown.
  const u16 id = SolId(coll) & static_cast<u16>(~SOL_HIDDEN);
  const bool shown = PrvFlagShown() != 0;
  SolSetId(coll, shown ? id : id | SOL_HIDDEN);
  i32 pin[3];
  CrsGetPinPosition(pin);
  // The raise is 2.5 times the record's second scale value: a stored 65536 lifts the position by
  // 163840, which is 2.5 m.
  pin[1] =
      VwtClamp(pin[1] + static_cast<i64>(MthTruncToI32(SolGetI32(coll, SOL_AT_SCALE + 4) * 2.5)));
  SolSetPosition(coll, pin);
}

// The row of a bitmap record seen from a camera; false when it does not stand in the view.
bool VwtRow(SOLID_OBJECT* o, const CAMERA_VIEW* camera, f64 heading, const f64 view_range[4],
            VIEW_OBJECT* row) {
  i32 position[3];
  SolGetPosition(o, position);
  const i32 eye[3] = {camera->eye_x, camera->eye_y, camera->eye_z};
  i32 d[3];
  for (u32 i = 0; i < 3; ++i) d[i] = VwtClamp(static_cast<i64>(position[i]) - eye[i]);
  const bool facing_camera = BytGetU16(o->bytes + SOL_AT_FACING_FLAG) != 0;
  f64 f;
  // A board that turns to the camera gets its facing from the eye's position, and the angle is
  // written back to the record. The record therefore keeps the facing of the view built last, even
  // when the row is rejected further down.
  if (facing_camera) {
    f = std::atan2(static_cast<f64>(d[0]), -static_cast<f64>(d[2]));
    SolPutF32(o, SOL_AT_FACING, static_cast<f32>(f));
  } else {
    f = SolGetF32(o, SOL_AT_FACING);
  }
  row->facing_sin = std::sin(f);
  row->facing_cos = std::cos(f);
  const i32 half = SolGetI32(o, SOL_AT_HALF_WIDTH), height = SolGetI32(o, SOL_AT_HEIGHT);
  // The half width is laid out at right angles to the facing. With f = 0, toward -z, c is the half
  // width and s is 0, so end1 lies at -x and end2 at +x.
  const i32 c = MthTruncToI32(half * std::cos(f)), s = MthTruncToI32(half * std::sin(f));
  i32 end1[3] = {VwtClamp(static_cast<i64>(d[0]) - c), d[1], VwtClamp(static_cast<i64>(d[2]) - s)};
  i32 end2[3] = {VwtClamp(static_cast<i64>(d[0]) + c), d[1], VwtClamp(static_cast<i64>(d[2]) + s)};
  row->left_bearing =
      VwtWrapped(std::atan2(static_cast<f64>(end1[0]), -static_cast<f64>(end1[2])) - heading);
  row->right_bearing =
      VwtWrapped(std::atan2(static_cast<f64>(end2[0]), -static_cast<f64>(end2[2])) - heading);
  // Reversed bearings on a board turned to the camera mean that the wrap at half a turn falls
  // between its ends, so it stands behind the view. A fixed board is merely seen from its other
  // side: its ends are swapped to keep left below right.
  if (row->right_bearing < row->left_bearing) {
    if (facing_camera) return false;
    std::swap(row->left_bearing, row->right_bearing);
    row->facing_sin = -row->facing_sin;
    row->facing_cos = -row->facing_cos;
  }
  if (!(view_range[0] < row->right_bearing && view_range[1] > row->left_bearing)) return false;
  auto flat2 = [](const i32 e[3]) {
    return static_cast<f64>(e[0]) * e[0] + static_cast<f64>(e[2]) * e[2];
  };
  // Both elevations use the horizontal distance of the farther end.
  const f64 dist = std::sqrt(std::max(flat2(end1), flat2(end2)));
  row->base_elevation = std::atan2(static_cast<f64>(d[1]), dist);
  row->top_elevation = std::atan2(static_cast<f64>(d[1]) + height, dist);
  if (!(view_range[2] < row->top_elevation && view_range[3] > row->base_elevation)) return false;
  // The depths are measured at half height, since the pitch rotation mixes height into depth.
  end1[1] = end2[1] = VwtClamp(static_cast<i64>(d[1]) + height / 2);
  i32 x2 = 0;
  for (i32* e : {end1, end2}) {
    // Heading first, then pitch: the second rotation leaves e[0] alone, so x2 ends up as the
    // sideways offset of end2, the last one handled.
    MthRotatePoint14(camera->sin_heading, camera->cos_heading, &e[2], &e[0]);
    x2 = e[0];
    MthRotatePoint14(camera->sin_pitch, camera->cos_pitch, &e[2], &e[1]);
  }
  // Depth is negative in front, so the larger value is the nearer end: of -5 m and -8 m, -5 m is
  // near.
  row->near_depth = std::max(end1[2], end2[2]);
  row->far_depth = std::min(end1[2], end2[2]);
  // Follows a fixed board's line from end2 to the middle of the view, so the nearness test below
  // uses the depth there. In a level view with heading 0, a facing of 45 degrees and end2 2 m to
  // the right at -10 m, the tangent is -1 and the depth becomes -12 m. The stored near and far
  // depths are already taken and do not change.
  if (!facing_camera)
    end2[2] = VwtClamp(static_cast<i64>(end2[2]) +
                       MthTruncToI32(x2 / std::tan(f - VWT_PI / 2 - heading)));
  if (!(end2[2] < VWT_NEAREST)) return false;
  row->distance = std::sqrt(flat2(d));
  return true;
}

void VwtFreeCells(CELL_TABLE* table) {
  MemFreeMemory(&table->column_records);
  MemFreeMemory(&table->cells);
}
}  // namespace

void SolBuildViewObjectTable(i16 view) {
  const i16 v = view == 0 ? 0 : 1;
  const CAMERA_VIEW* camera = CamGetView(v);
  const VIEWPORT* port = CamGetViewport(v);
  // The heading is brought to 0 up to one turn, the range VwtWrapped relies on.
  f64 heading = CamBlockHeading(camera) * VWT_PI / 32768;
  if (heading < 0) heading += VWT_TWO_PI;
  const i16 left = static_cast<i16>(port->left - port->centre_x);
  const i16 right = static_cast<i16>(port->right - port->centre_x);
  const i16 top = static_cast<i16>(port->top - port->centre_y);
  const i16 bottom = static_cast<i16>(port->bottom - port->centre_y);
  // On a pitched camera the side edges reach different bearings at the top and bottom of the
  // screen, so the sign of the pitch picks the row that sets both side limits.
  const i16 bearing_row = camera->sin_pitch < 0 ? bottom : top;
  f32 lv, rv, eb, et;
  CamRayHeadingOffset(&lv, left, bearing_row, camera);
  CamRayHeadingOffset(&rv, right, bearing_row, camera);
  CamRayElevation(&eb, left, bottom, camera);
  CamRayElevation(&et, left, top, camera);
  const f64 range[4] = {lv, rv, eb, et};
  VwtPlaceFlagstick();
  i32 count = 0;
  SOLID_OBJECT* bmap = SolList(1, &count);
  VWT_TABLE& table = vwt_tables[v];
  // Room for every record plus one, so that an empty list still asks for a block of some size; it
  // is cut to the rows kept below.
  VwtFatalUnlessZero(
      MemReallocMemory(&table.rows, static_cast<i32>((count + 1) * sizeof(VIEW_OBJECT))));
  MemSetMemoryID(table.rows, MID_KTZ2DATA);
  std::vector<VIEW_OBJECT> rows;
  rows.reserve(static_cast<size_t>(count));
  {
    // Held while the raw pointer into the block is used; the scope closes before the block is
    // resized again.
    MEM_ALLOCATION_OFF off;
    for (i32 i = 0; i < count; ++i) {
      // Skipped records still advance i, so a row's object stays the index in the full list.
      if (SolId(&bmap[i]) & SOL_HIDDEN) continue;
      VIEW_OBJECT row{};
      row.object = static_cast<i16>(i);
      if (VwtRow(&bmap[i], camera, heading, range, &row)) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [](const VIEW_OBJECT& a, const VIEW_OBJECT& b) {
      return SolCompareLeftBearing(&a, &b) < 0;
    });
    // The block holds the rows packed (it need not be aligned for them).
    void* p = nullptr;
    MemGetPointerFromID(table.rows, &p);
    if (!rows.empty()) std::memcpy(p, rows.data(), rows.size() * sizeof(VIEW_OBJECT));
    table.count = static_cast<i16>(rows.size());
  }
  // The extra byte keeps the request above zero when no object stands in the view.
  VwtFatalUnlessZero(
      MemReallocMemory(&table.rows, static_cast<i32>(table.count * sizeof(VIEW_OBJECT) + 1)));
  // A build of either view empties both of these caches; the temporary table is left alone.
  VwtFatalUnlessZero(SolAllocCellTable(6, 6, &vwt_cells[SOL_CELL_BALL - 1]));
  VwtFatalUnlessZero(SolAllocCellTable(1, 2, &vwt_cells[SOL_CELL_PIXEL - 1]));
}

i32 SolCompareLeftBearing(const VIEW_OBJECT* a, const VIEW_OBJECT* b) {
  return a->left_bearing < b->left_bearing ? -1 : a->left_bearing > b->left_bearing ? 1 : 0;
}

u16 SolAllocCellTable(i16 columns, i16 rows, CELL_TABLE* table) {
  // Eight bytes per column here and per cell below, plus one: 6 by 6 takes 49 and 289 bytes.
  u16 rc = MemReallocMemory(&table->column_records, columns * 8 + 1);
  if (rc == 0) rc = MemReallocMemory(&table->cells, columns * rows * VWT_CELL_BYTES + 1);
  if (rc != 0) return rc;
  MemSetMemoryID(table->column_records, MID_KTZ4DATA);
  MemSetMemoryID(table->cells, MID_KTZ4DATA);
  table->columns = columns;
  table->rows = rows;
  table->head = 0;
  table->first_column = table->last_column = SOL_CELLS_NONE;
  return 0;
}

void SolFreeViewTables() {
  for (VWT_TABLE& table : vwt_tables) {
    MemFreeMemory(&table.rows);
    table.count = 0;
  }
  for (CELL_TABLE& cells : vwt_cells) VwtFreeCells(&cells);
}

i16 SolViewObjectCount(i16 view) {
  const VWT_TABLE& table = vwt_tables[view == 0 ? 0 : 1];
  return table.rows ? table.count : 0;
}

void SolViewObjectAt(i16 view, i16 index, VIEW_OBJECT* out) {
  const VWT_TABLE& table = vwt_tables[view == 0 ? 0 : 1];
  void* p = nullptr;
  MemGetPointerFromID(table.rows, &p);
  // Copied out bytewise because the block need not be aligned for the row type; the index is not
  // checked here.
  std::memcpy(out, static_cast<const u8*>(p) + sizeof(VIEW_OBJECT) * static_cast<size_t>(index),
              sizeof *out);
}

CELL_TABLE* SolCellTable(u16 kind) {
  return kind >= 1 && kind <= 3 ? &vwt_cells[kind - 1] : nullptr;
}

void SolViewResetModule() {
  for (VWT_TABLE& table : vwt_tables) table = {};
  for (CELL_TABLE& cells : vwt_cells) cells = {};
}
