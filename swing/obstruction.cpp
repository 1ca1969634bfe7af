/*
 * Judges whether a golfer has room to stand and swing at a ball, using the photo's camera and the
 * objects around. SolSwingObstructed works out the golfer's scale and the places of golfer and
 * club, then tests water, slope, solid boxes and flat bitmaps, stopping at the first that blocks.
 * It answers 1 when the swing is free; a 0 comes with a reason in the lie's high byte, except for
 * water, where the lie is left alone. Positions are fixed point, 65536 to a metre.
 */
#include "swing/obstruction.h"

#include <algorithm>
#include <cmath>

#include "core/bytes.h"

#include "core/camera.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/photodb.h"
#include "course/provider.h"
#include "course/solids.h"
#include "course/views.h"
#include "swing/animation.h"
#include "swing/catalogue.h"
#include "swing/clubs.h"
#include "swing/objecthits.h"

namespace {
const f64 SOL_PI = 3.1415927;
const f64 SOL_HALF_PI = 1.57079635;
const i32 SOL_M = 65536;
const u16 SOL_OBSTRUCTION_VIEW = 6;

i32 SolTrunc(f64 value) { return MthTruncToI32(value); }

bool SolCounts(const SOLID_OBJECT& o) { return !(SolId(&o) & SOL_HIDDEN); }

// The lie's high byte becomes the code, its bit 7 kept.
u16 SolBlocked(u8 lie[2], u8 code) {
  // Returns 0 so that callers can hand it on as their own blocked answer. A high byte of 0x85 and
  // a code of 3 give 0x83; the code has to stay below 0x80 to leave bit 7 alone.
  lie[1] = static_cast<u8>((lie[1] & 0x80) + code);
  return 0;
}

// The foot distance across of the first swing that serves the club (of the catalogue's first
// swing when none does), golfer units.
u8 SolFootAcross(u8 club) {
  MEMHANDLE list = 0;
  u8 across = 0;
  if (SwgListValidSwings(&list, club) > 0) {
    void* p = nullptr;
    MemGetPointerFromID(list, &p);
    across = static_cast<const SWING_IDENTITY*>(p)->foot_across;
  } else if (SwgGetSwingCount() > 0) {
    SWING_IDENTITY first{};
    SwgGetSwingInfo(&first, 0);
    across = first.foot_across;
  }
  MemFreeMemory(&list);
  return across;
}

bool SolIsTree(const SOLID_OBJECT& o) {
  const u8 a = o.bytes[SOL_AT_MATERIALS], b = o.bytes[SOL_AT_MATERIALS + 1];
  return (a == SOL_FOLIAGE && b == SOL_WOOD) || (a == SOL_WOOD && b == SOL_FOLIAGE);
}

struct SOL_SWING {
  i32 ball[3];
  i32 forward[3];  // F, x and z
  i32 place[3];    // A, the golfer's place
  i32 club[3];     // C
  i32 eye[3];
  i16 side;  // q
  f64 reach;
};

// The silhouette cells in the golfer's span along a flat object's plane: 1 when the object
// blocks.
bool SolSilhouetteBlocks(const SOL_SWING& s, const SOLID_OBJECT& o) {
  i32 at[3];
  SolGetPosition(&o, at);
  f64 p[2], q[2];
  // p runs along the object's plane and q across it. A fixed object has its own facing; one that
  // turns to the viewer takes the line from the eye as q and its perpendicular as p.
  if (BytGetU16(o.bytes + SOL_AT_FACING_FLAG) == 0) {
    const f64 r = SolGetF32(&o, SOL_AT_FACING) + SOL_HALF_PI;
    p[0] = SolTrunc(std::sin(r) * SOL_M);
    p[1] = SolTrunc(-std::cos(r) * SOL_M);
    q[0] = SolTrunc(std::sin(r + SOL_HALF_PI) * SOL_M);
    q[1] = SolTrunc(-std::cos(r + SOL_HALF_PI) * SOL_M);
  } else {
    const f64 ex = static_cast<f64>(at[0]) - s.eye[0], ez = static_cast<f64>(at[2]) - s.eye[2];
    const f64 e = std::sqrt(ex * ex + ez * ez);
    p[0] = SolTrunc(-ez * SOL_M / e);
    p[1] = SolTrunc(ex * SOL_M / e);
    q[0] = ex;
    q[1] = ez;
  }
  const f64 wx = static_cast<f64>(at[0]) - s.place[0], wz = static_cast<f64>(at[2]) - s.place[2];
  const f64 denominator = p[1] * q[0] - p[0] * q[1];
  if (denominator == 0) return false;
  // Where the golfer's line along q crosses the plane, as a distance from the object's centre; p
  // has length 65536, so t is in metres. A golfer more than 32768, half a metre, from that
  // crossing is not blocked.
  const f64 t = (q[1] * wx - q[0] * wz) / denominator;
  const i64 hx = SolTrunc(at[0] + p[0] * t) - i64{s.place[0]};
  const i64 hz = SolTrunc(at[2] + p[1] * t) - i64{s.place[2]};
  if (std::sqrt(static_cast<f64>(hx * hx + hz * hz)) > 32768) return false;
  // 0.7 m of the span lie toward the ball.
  const f64 span[2] = {s.side > 0 ? t - 0.5 : t - 0.7, s.side > 0 ? t + 0.7 : t + 0.5};
  // The golfer is taken from the feet to 1.6 m above them, measured from the object's base.
  const f64 low = (static_cast<f64>(s.place[1]) - at[1]) / SOL_M;
  const f64 heights[2] = {low, low + 1.6};
  void* p_mask = nullptr;
  const MEMHANDLE handle = BytGetU16(o.bytes + SOL_AT_HANDLE);
  if (!handle || MemGetPointerFromID(handle, &p_mask) != 0 || !p_mask) return false;
  const u8* mask = static_cast<const u8*>(p_mask);
  const i32 w = SolMaskColumns(mask), h = SolMaskRows(mask);
  if (w < 1 || h < 1) return false;
  const f64 half_width = SolGetI32(&o, SOL_AT_HALF_WIDTH) / static_cast<f64>(SOL_M);
  const f64 height = SolGetI32(&o, SOL_AT_HEIGHT) / static_cast<f64>(SOL_M);
  i32 columns[2], cells[2];
  for (int i = 0; i < 2; ++i) {
    // The object's centre falls on column w / 2. With 64 columns and a half width of 2 m, a span
    // of -0.3 to 0.9 m covers columns 27 to 46.
    columns[i] = std::min(std::max(SolTrunc(w / 2.0 + span[i] / half_width * w / 2.0), 0), w - 1);
    cells[i] = std::min(std::max(SolTrunc(heights[i] / height * h), 0), h - 1);
  }
  // A span wholly beyond one edge is clamped to a single column or row, so the silhouette does not
  // reach the golfer.
  if (columns[0] == columns[1] || cells[0] == cells[1]) return false;
  u16 allowances = SOL_SWING_ALLOWANCES;
  for (i32 c = columns[0]; c <= columns[1]; ++c) {
    SOL_MASK_READER reader;
    // The mask is read from the opposite side to the span, hence w - 1 - c. The reader only moves
    // forward, so the cells below the golfer's feet are read and dropped first.
    SolMaskRowReader(&reader, mask, static_cast<i16>(w - 1 - c));
    for (i32 k = 0; k < cells[0]; ++k) SolMaskNextCode(&reader);
    for (i32 k = cells[0]; k <= cells[1]; ++k) {
      if (!SolMaskNextCode(&reader)) continue;
      // SOL_SWING_ALLOWANCES filled cells are let pass over the whole rectangle; the next one
      // blocks.
      if (allowances == 0) return true;
      --allowances;
    }
  }
  return false;
}
}  // namespace

u16 SolPointInWaterSolid(const i32 point[3]) {
  const i32 ground = TerGroundHeight(point);
  i32 count = 0;
  const SOLID_OBJECT* list = SolList(0, &count);
  bool found = false;
  i64 lowest = 0, highest = 0;
  for (i32 i = 0; list && i < count; ++i) {
    const SOLID_OBJECT& o = list[i];
    const u16 type = SolType(&o);
    if (!SolCounts(o) || (type != SHP_SQUARE && type != SHP_POLYGONS) ||
        o.bytes[SOL_AT_SHAPE_MATERIAL] != SOL_WATER)
      continue;
    i32 at[3];
    SolGetPosition(&o, at);
    const i64 half_x = SolGetI32(&o, SOL_AT_SCALE), half_y = SolGetI32(&o, SOL_AT_SCALE + 4);
    const i64 half_z = SolGetI32(&o, SOL_AT_SCALE + 8);
    // The point has to lie over the box, and the ground there below its top.
    if (std::llabs(i64{at[0]} - point[0]) > half_x || std::llabs(i64{at[2]} - point[2]) > half_z ||
        ground >= at[1] + half_y)
      continue;
    lowest = found ? std::min(lowest, at[1] - half_y) : at[1] - half_y;
    highest = found ? std::max(highest, at[1] + half_y) : at[1] + half_y;
    found = true;
  }
  if (!found) return 0;
  // The height is walked in steps of 131072, 2 m, with an overlap of 256 so that no surface falls
  // between two. With ground and lowest at 0 and highest at 300000 the segments are -256 to
  // 131072, 130816 to 262144 and 261888 to 300512.
  const i64 top = highest + 256;
  i64 y = std::max<i64>(ground, lowest) - 256;
  const i64 segments = (top - y) >> 17;
  for (i64 n = 0; n <= segments; ++n) {
    const i64 end_y = n < segments ? y + 131328 : highest + 512;
    const i32 start[3] = {point[0], static_cast<i32>(y), point[2]};
    i32 end[3] = {point[0], static_cast<i32>(end_y), point[2]};
    // With zero velocity the ball is never leaving a face, so the direction test in
    // SolSegmentHitsObjects cannot discard a hit.
    f64 spin[3] = {0, 0, 0}, velocity[3] = {0, 0, 0};
    if (SolSegmentHitsObjects(start, end, spin, velocity, 0)) return 1;
    if (n < segments) y += 131072;
  }
  return 0;
}

// Tests whether an upright cylinder reaches into an ellipse around the origin of v. The vector is
// shortened by the radius in place, so callers pass one they can lose; a radius larger than the
// distance counts as inside at once.
u16 SolInsideSwingEllipse(i32 v[3], const i32 forward[3], i32 across, i32 along, i32 radius) {
  const f64 length = std::sqrt(static_cast<f64>(v[0]) * v[0] + static_cast<f64>(v[2]) * v[2]);
  if (length == 0) return 1;
  const f64 m = (length - radius) / length;
  if (m < 0) return 1;
  v[0] = SolTrunc(v[0] * m);
  v[2] = SolTrunc(v[2] * m);
  // u is the part of v along forward, w the part across. Scaling u by across / along turns the
  // ellipse into a circle: with 0.3 across and 0.65 along, 0.5 m forward becomes about 0.23 and is
  // inside.
  const i64 u = (i64{v[0]} * (forward[0] >> 6) + i64{v[2]} * (forward[2] >> 6)) / 1024;
  const i64 w = (i64{v[0]} * (forward[2] >> 6) - i64{v[2]} * (forward[0] >> 6)) / 1024;
  const i64 u2 = along ? SolTrunc(static_cast<f64>(u) * across / along) : 0;
  return std::sqrt(static_cast<f64>(u2) * u2 + static_cast<f64>(w) * w) < across ? 1 : 0;
}

u16 SolSwingObstructed(const i32 ball[3], u16 photo, u8 lie[2]) {
  if (SolPointInWaterSolid(ball)) return 0;
  SOL_SWING s{};
  for (int i = 0; i < 3; ++i) s.ball[i] = ball[i];
  CAMERA_VIEW camera{};
  PhoGetCamera(photo, CrsGetPhotoDatabase(2), &camera);
  CamSetView(&camera, SOL_OBSTRUCTION_VIEW);
  CamGetEye(s.eye, SOL_OBSTRUCTION_VIEW);
  f64 k = 0;
  {
    const MEM_ALLOCATION_OFF off;
    const f64 fx = camera.sin_heading, fz = -static_cast<f64>(camera.cos_heading);
    const f64 f = std::sqrt(fx * fx + fz * fz);
    s.forward[0] = f ? SolTrunc(fx * SOL_M / f) : 0;
    s.forward[2] = f ? SolTrunc(fz * SOL_M / f) : -SOL_M;
    i16 screen[2];
    CamProjectPoint(ball, screen, SOL_OBSTRUCTION_VIEW);
    // k compares the golfer's scale with the plain scale at the ball's depth, and the foot
    // distances below are stretched by it.
    const i32 raw = CamDepthToScale(CamLastDepth());
    const u16 golfer =
        CamGolferScale(static_cast<u16>(std::min<i32>(std::max<i32>(raw, 0), 65535)));
    k = raw ? static_cast<f64>(golfer) / raw : 0;
  }
  // foot_across counts in hundredths: 80 gives 52428, or 0.8 m, when k is 1.
  const i32 r1 = SolTrunc(SolFootAcross(CLB_1W) * 655.36 * k);
  const i32 rp = SolTrunc(SolFootAcross(CLB_PUTT) * 655.36 * k);
  // The golfer stands on the photo's left of the ball for a right-handed player.
  s.side = PrvIsLeftHanded() ? -1 : 1;
  s.reach = PhyGetClub(CLB_1W).reach;

  const MEM_ALLOCATION_OFF off;
  const i32* f = s.forward;
  if (lie[0] != MAT_GREEN) {
    const f64 tan40 = std::tan(40 * SOL_PI / 180);
    // The ground is probed toward the golfer's side in three directions, each at the putter's foot
    // distance, the driver's and their mean.
    for (const f64 degrees : {-30.0, 0.0, 30.0}) {
      const f64 t = degrees * SOL_PI / 180 + SOL_HALF_PI;
      i32 dx = SolTrunc(f[0] * std::cos(t) + f[2] * std::sin(t));
      i32 dz = SolTrunc(f[2] * std::cos(t) - f[0] * std::sin(t));
      if (s.side < 0) dx = -dx, dz = -dz;
      for (const i32 r : {rp, (r1 + rp) / 2, r1}) {
        i32 probe[3] = {static_cast<i32>(ball[0] + i64{dx / 256} * r / 256), 0,
                        static_cast<i32>(ball[2] + i64{dz / 256} * r / 256)};
        probe[1] = TerGroundHeight(probe);
        if (r == r1 && SolPointInWaterSolid(probe)) return 0;
        // More than 40 degrees between ball and probe leaves no stand: at 0.8 m the limit is a
        // height difference of about 0.67 m.
        if (tan40 * r < std::fabs(static_cast<f64>(probe[1]) - ball[1]))
          return SolBlocked(lie, GND_TOO_CLOSE);
      }
    }
  }
  // U = (F.z, -F.x) points to the photo's left.
  const f64 ux = f[2], uz = -static_cast<f64>(f[0]);
  s.place[0] = SolTrunc(ball[0] + ux * s.side * 0.75 * r1 / SOL_M);
  s.place[2] = SolTrunc(ball[2] + uz * s.side * 0.75 * r1 / SOL_M);
  s.place[1] = TerGroundHeight(s.place);
  s.club[0] = SolTrunc(ball[0] + ux * 0.15 * s.reach * s.side);
  s.club[2] = SolTrunc(ball[2] + uz * 0.15 * s.reach * s.side);
  s.club[1] = ball[1];

  i32 count = 0;
  const SOLID_OBJECT* solids = SolList(0, &count);
  for (i32 i = 1; solids && i < count; ++i) {  // record 0, the flagstick, never blocks
    const SOLID_OBJECT& o = solids[i];
    if (!SolCounts(o) || SolType(&o) > SHP_SQUARE) continue;
    i32 at[3];
    SolGetPosition(&o, at);
    const i64 scale[3] = {SolGetI32(&o, SOL_AT_SCALE), SolGetI32(&o, SOL_AT_SCALE + 4),
                          SolGetI32(&o, SOL_AT_SCALE + 8)};
    // Boxes that end less than 10000, about 0.15 m, above the golfer's feet are ignored; others
    // block when the golfer's place is inside them or within 0.25 m on each axis.
    if (i64{at[1]} + scale[1] - s.place[1] < 10000) continue;
    bool near = true;
    for (int a = 0; a < 3; ++a)
      near = near && std::llabs(i64{at[a]} - s.place[a]) <= scale[a] + 16384;
    if (near) return SolBlocked(lie, GND_TOO_CLOSE);
  }

  const SOLID_OBJECT* bitmaps = SolList(1, &count);
  const i32 reach_limit = 10 * SolTrunc(0.65 * s.reach * SOL_M);
  for (i32 i = 0; bitmaps && i < count; ++i) {
    const SOLID_OBJECT& o = bitmaps[i];
    if (!SolCounts(o)) continue;
    i32 at[3];
    SolGetPosition(&o, at);
    const i64 half_width = SolGetI32(&o, SOL_AT_HALF_WIDTH);
    if (std::llabs(i64{at[0]} - s.place[0]) > reach_limit + half_width ||
        std::llabs(i64{at[2]} - s.place[2]) > reach_limit + half_width)
      continue;
    const bool fixed = BytGetU16(o.bytes + SOL_AT_FACING_FLAG) == 0;
    // Trees and fixed bitmaps are judged by their silhouette alone; the rest are treated below as
    // upright cylinders of radius half_width.
    if (SolIsTree(o) || fixed) {
      if (SolSilhouetteBlocks(s, o)) return SolBlocked(lie, GND_OBSTRUCTED);
      continue;
    }
    const i64 top = i64{at[1]} + SolGetI32(&o, SOL_AT_HEIGHT) - ball[1];
    const i32 radius = static_cast<i32>(half_width);
    i32 from_place[3] = {at[0] - s.place[0], 0, at[2] - s.place[2]};
    if (SolInsideSwingEllipse(from_place, f, SolTrunc(0.3 * s.reach * SOL_M),
                              SolTrunc(0.65 * s.reach * SOL_M), radius) &&
        top > 10000)
      return SolBlocked(lie, GND_TOO_CLOSE);
    i32 from_club[3] = {at[0] - s.club[0], 0, at[2] - s.club[2]};
    const f64 dx = static_cast<f64>(at[0]) - ball[0], dz = static_cast<f64>(at[2]) - ball[2];
    // Around the club the object must also be high for its distance: with its edge 2 m from the
    // ball it blocks when its top is more than 1 m above the ball.
    if (SolInsideSwingEllipse(from_club, f, SolTrunc(0.2 * s.reach * SOL_M),
                              SolTrunc(1.0 * s.reach * SOL_M), radius) &&
        2.0 * top > std::sqrt(dx * dx + dz * dz) - half_width)
      return SolBlocked(lie, GND_TOO_CLOSE);
  }
  return 1;
}
