/*
 * Answers what ground lies at a point, from the packed area list of the current hole, read in
 * place. A look-up walks the records, rejects an area by its box, decides the side of the outline
 * at the nearest vertex, and packs material, ground code and in-play bit into one word. The
 * queries use counts and offsets without testing them, so the list must meet the conditions of
 * TerCheckAreaList.
 */
#include "course/areas.h"

#include <algorithm>
#include <cmath>

#include "core/bytes.h"
#include "core/maths.h"
#include "core/memory.h"
#include "course/ground.h"
#include "course/materials.h"

namespace {
// Material to ground code, materials 0..12.
const u8 ter_remap[13] = {22, 1, 1, 1, 1, 2, 3, 4, 5, 8, 9, 10, 11};
const i32 TER_TRACK_MARGIN = 65536;

const u8* TerArea(const u8* list, i16 area) {
  return list + TER_AREAS_OFFSET + TER_AREA_BYTES * static_cast<u32>(area);
}

f64 TerBearing(f64 x, f64 z) { return std::atan2(x, z); }

f64 TerVertexX(const u8* vertices, i16 i) { return BytGetI32(vertices + 8 * i); }
f64 TerVertexZ(const u8* vertices, i16 i) { return BytGetI32(vertices + 8 * i + 4); }

// The octagonal estimate of a whole-unit offset, each part held within the i32 range.
f64 TerOctDistance(f64 dx, f64 dz) {
  auto held = [](f64 v) { return static_cast<i32>(std::clamp(v, -2147483647.0, 2147483647.0)); };
  return MthOctDistance(held(dx), held(dz));
}

// The in-area test with the box widened by margin on each side.
i16 TerPointInAreaWith(i32 x, i32 z, const u8* list, i16 index, i32 margin) {
  const u8* area = TerArea(list, index);
  const i64 min_x = BytGetI32(area + 2) - static_cast<i64>(margin);
  const i64 min_z = BytGetI32(area + 6) - static_cast<i64>(margin);
  const i64 max_x = BytGetI32(area + 10) + static_cast<i64>(margin);
  const i64 max_z = BytGetI32(area + 14) + static_cast<i64>(margin);
  // Kind 14 therefore holds a point outside its box as well as one inside its outline; only the
  // strip between outline and box answers 2.
  if (x < min_x || x > max_x || z < min_z || z > max_z) return (area[19] & 0x7F) == 14 ? 1 : 3;
  const u8* vertices = list + BytGetU32(area + 20);
  const i16 count = static_cast<i16>(BytGetU16(area));
  const i16 v = TerNearestVertex(x, z, area, vertices);
  const i16 a = v == 0 ? static_cast<i16>(count - 1) : static_cast<i16>(v - 1);
  const i16 b = v == count - 1 ? i16{0} : static_cast<i16>(v + 1);
  const f64 vx = TerVertexX(vertices, v), vz = TerVertexZ(vertices, v);
  // Angles are measured from the edge to the previous vertex, and the point is inside when it lies
  // in the sweep from there to the next edge. With the vertex at (0,0), previous (0,1) and next
  // (1,0), point (1,1) gives an eighth of a turn against a quarter, so 1. Vertex order matters:
  // listed the other way round, the same corner gives 2.
  const f64 theta0 = TerBearing(vx - TerVertexX(vertices, a), vz - TerVertexZ(vertices, a));
  f64 theta_b = TerBearing(vx - TerVertexX(vertices, b), vz - TerVertexZ(vertices, b)) - theta0;
  f64 theta_p = TerBearing(vx - x, vz - z) - theta0;
  if (theta_b < 0.0) theta_b += 6.2831854;
  if (theta_p < 0.0) theta_p += 6.2831854;
  return theta_b < theta_p ? 2 : 1;
}

const u8* TerList() {
  void* data = nullptr;
  MemGetPointerFromID(TerAreaList(), &data);
  return static_cast<const u8*>(data);
}

// The default word: the default material and kind; a region kind takes the remapped material.
u16 TerDefaultWord(const u8* list) {
  const u8 material = list[6], kind = list[7];
  // For example material 5 with kind 0x8C gives kind 12, code ter_remap[5] = 2 and the in-play
  // bit: word 0x8205.
  const u16 code = (kind & 0x7F) == GND_REGION ? TerGroundOfMaterial(material) : (kind & 0x7F);
  return static_cast<u16>(material | code << 8 | (kind & 0x80) << 8);
}

// Steps of the plain look-up: special areas first to last (when asked), then ground regions
// last to first.
u16 TerLookUp(const i32 point[3], bool special) {
  const u8* list = TerList();
  const i16 count = BytGetI16(list + 4);
  u16 code = GND_REGION, material = 0, in_play = 1;
  if (special)
    for (i16 i = 0; i < count; ++i) {
      const u8* area = TerArea(list, i);
      if ((area[19] & 0x7F) > GND_REGION &&
          TerPointInAreaWith(point[0], point[2], list, i, 0) == 1) {
        code = area[19] & 0x7F;
        in_play = area[19] >> 7;
        material = list[6];
        break;
      }
    }
  // Runs even after a special area was found, since the region still supplies the material;
  // walking backwards lets a later region cover an earlier one.
  for (i16 i = static_cast<i16>(count - 1); i >= 0; --i) {
    const u8* area = TerArea(list, i);
    if ((area[19] & 0x7F) == GND_REGION &&
        TerPointInAreaWith(point[0], point[2], list, i, 0) == 1) {
      material = area[18];
      in_play &= area[19] >> 7;
      if (code == GND_REGION) code = TerGroundOfMaterial(area[18]);
      break;
    }
  }
  // Neither loop found an area: special kinds are above 12 and TerGroundOfMaterial does not give
  // 12, so code keeps its starting value only then.
  if (code == GND_REGION) return TerDefaultWord(list);
  return static_cast<u16>(material | code << 8 | in_play << 15);
}
}  // namespace

u8 TerGroundOfMaterial(u8 material) {
  return material < sizeof ter_remap ? ter_remap[material] : static_cast<u8>(GND_NONE);
}

u16 TerCheckAreaList(const u8* data, u32 size) {
  if (!data || size < TER_AREAS_OFFSET) return 0;
  const i16 count = static_cast<i16>(BytGetU16(data + 4));
  if (count < 0 || TER_AREAS_OFFSET + static_cast<u64>(count) * TER_AREA_BYTES > size) return 0;
  for (i16 i = 0; i < count; ++i) {
    const u8* area = data + TER_AREAS_OFFSET + TER_AREA_BYTES * static_cast<u32>(i);
    const i16 vertices = static_cast<i16>(BytGetU16(area));
    // The sums are made in 64 bits, so a huge offset cannot wrap round and pass as lying inside
    // the data.
    const u64 offset = BytGetU32(area + 20);
    if (vertices < 1 || offset + static_cast<u64>(vertices) * TER_VERTEX_BYTES > size) return 0;
  }
  return 1;
}

i16 TerNearestVertex(i32 x, i32 z, const u8* area, const u8* vertices) {
  const i16 count = static_cast<i16>(BytGetU16(area));
  // The cheap estimate sorts out far vertices and the exact square decides among the rest. The
  // bound is 1.12 times the smallest estimate so far: after an estimate of 100 it is 112, so 115
  // is skipped while 110 is still measured.
  i64 bound = 0x7FFFFFFF;
  f64 best = 0;
  i16 nearest = 0;
  bool any = false;
  for (i16 i = 0; i < count; ++i) {
    const i64 dx = static_cast<i64>(x) - BytGetI32(vertices + 8 * i);
    const i64 dz = static_cast<i64>(z) - BytGetI32(vertices + 8 * i + 4);
    const i64 e = MthOctDistance(static_cast<i32>(dx), static_cast<i32>(dz));
    if (e >= bound) continue;
    const i64 widened = static_cast<i64>(static_cast<f64>(e) * 1.12);
    if (widened < bound) bound = widened;
    const f64 d =
        static_cast<f64>(dx) * static_cast<f64>(dx) + static_cast<f64>(dz) * static_cast<f64>(dz);
    if (!any || d < best) {
      best = d;
      nearest = i;
      any = true;
    }
  }
  return nearest;
}

i16 TerPointInArea(i32 x, i32 z, const u8* list, i16 area) {
  return TerPointInAreaWith(x, z, list, area, 0);
}

u16 TerLieAt(const i32 point[3], u32 unused) {
  (void)unused;
  return TerLookUp(point, true);
}

u8 TerMaterialAt(const i32 point[3], u32 unused) {
  (void)unused;
  // Special areas can be left out, as the material they supply is the list default, which the
  // default word gives as well.
  return static_cast<u8>(TerLookUp(point, false) & 0xFF);
}

u16 TerLieAtTracked(const i32 point[3], u16* current, u32 unused) {
  (void)current, (void)unused;
  const u8* list = TerList();
  const i16 count = BytGetI16(list + 4);
  u16 material = 0, code = GND_REGION, in_play = 1;
  bool region = false;
  for (i16 i = static_cast<i16>(count - 1); i >= 0; --i) {
    const u8* area = TerArea(list, i);
    const u16 kind = area[19] & 0x7F;
    if (kind < GND_REGION || TerPointInAreaWith(point[0], point[2], list, i, TER_TRACK_MARGIN) != 1)
      continue;
    // Each special area overwrites the code, so the first in the list wins, as in TerLookUp.
    // Unlike there, the in-play bits of all special areas holding the point are combined.
    if (kind > GND_REGION) {
      if (material == 0) material = list[6];
      code = kind;
      in_play &= area[19] >> 7;
    } else if (!region) {
      region = true;
      material = area[18];
      if (code == GND_REGION) code = TerGroundOfMaterial(area[18]);
      in_play &= area[19] >> 7;
    }
  }
  if (material == 0 && code == GND_REGION) return TerDefaultWord(list);
  return static_cast<u16>(material | code << 8 | in_play << 15);
}

f64 TerDistanceToGreenEdge(const i32 point[3]) {
  const u8* list = TerList();
  const i16 count = BytGetI16(list + 4);
  for (i16 i = 0; i < count; ++i) {
    const u8* area = TerArea(list, i);
    if (area[18] != MAT_GREEN) continue;
    const u8* vertices = list + BytGetU32(area + 20);
    const i16 v = TerNearestVertex(point[0], point[2], area, vertices);
    return std::hypot(point[0] - TerVertexX(vertices, v), point[2] - TerVertexZ(vertices, v)) /
           65536.0;
  }
  return -1.0;
}

u16 TerFairwayCrossing(const i32 ball[3], const i32 start[3], f64* fraction) {
  const f64 dx = static_cast<f64>(ball[0]) - start[0], dz = static_cast<f64>(ball[2]) - start[2];
  const f64 theta0 = std::atan2(dx, dz);
  // The centre lies 200 m (13107200 units) behind the start on the line through the ball, so from
  // it the ball has bearing theta0.
  const f64 cx = std::trunc(start[0] - 13107200.0 * std::sin(theta0));
  const f64 cz = std::trunc(start[2] - 13107200.0 * std::cos(theta0));
  const f64 radius = std::trunc(std::sqrt(dx * dx + dz * dz)) + 13107200.0;
  const f64 quick = std::trunc(radius * 1.12);
  const u8* list = TerList();
  struct CROSSING {
    i16 inside, outside;
  } crossing[2];
  int found = 0;
  const u8* vertices = nullptr;
  auto distance = [&](i16 i) {
    return std::hypot(TerVertexX(vertices, i) - cx, TerVertexZ(vertices, i) - cz);
  };
  for (i16 i = static_cast<i16>(BytGetI16(list + 4) - 1); i >= 0 && found == 0; --i) {
    const u8* area = TerArea(list, i);
    if (area[18] != MAT_FAIRWAY) continue;
    vertices = list + BytGetU32(area + 20);
    const i16 count = static_cast<i16>(BytGetU16(area));
    i16 last = static_cast<i16>(count - 1);
    bool inside = distance(last) < radius;
    for (i16 v = 0; v < count && found < 2; last = v, ++v) {
      // The estimate is taken to lie between the true distance and 1.12 times it: at or under the
      // radius the vertex is inside, at quick or more outside, which spares some exact distances.
      const f64 e = TerOctDistance(TerVertexX(vertices, v) - cx, TerVertexZ(vertices, v) - cz);
      if (inside && !(e <= radius || distance(v) < radius)) {
        crossing[found++] = {last, v};
        inside = false;
      } else if (!inside && e < quick && distance(v) < radius) {
        crossing[found++] = {v, last};
        inside = true;
      }
    }
  }
  if (found < 2) return 0;
  f64 alpha[2];
  for (int k = 0; k < 2; ++k) {
    const f64 d1 = distance(crossing[k].inside), d2 = distance(crossing[k].outside);
    // The circle is placed on the edge as if distance grew evenly along it: with 90 inside, 130
    // outside and radius 100, t is 0.25.
    const f64 t = d2 != d1 ? (radius - d1) / (d2 - d1) : 0.0;
    auto along = [&](f64 a, f64 b) { return std::trunc(a * (1.0 - t) + b * t); };
    const f64 x =
        along(TerVertexX(vertices, crossing[k].inside), TerVertexX(vertices, crossing[k].outside));
    const f64 z =
        along(TerVertexZ(vertices, crossing[k].inside), TerVertexZ(vertices, crossing[k].outside));
    alpha[k] = std::atan2(x - cx, z - cz) - theta0;
    if (alpha[k] < -3.1415927) alpha[k] += 6.2831854;
  }
  const f64 lo = std::min(alpha[0], alpha[1]), hi = std::max(alpha[0], alpha[1]);
  // The ball has angle 0 here, so edges at 0.1 and -0.3 give 0.1 / 0.4 = 0.25, and a ball beyond
  // an edge falls outside 0..1. Equal angles would divide by zero.
  if (hi == lo) return 0;
  *fraction = hi / (hi - lo);
  return 1;
}
