// The solid objects of a hole (see solids.h).
#include "course/solids.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/provider.h"
#include "course/viewtable.h"

namespace {
const f64 SOL_DEGREES = 57.29577866666166;  // 180 / pi
const f64 SOL_FIXED = 65536.0;
// The starting measure of a search, meant to lie beyond that of a real hit so the first one found
// replaces it.
const f64 SOL_NO_MEASURE = 9.0e15;
const i64 SOL_BOX_MARGIN = 163840;  // 2.5 m
const u16 SOL_LISTS = 4;
enum : u16 { SOL_COLL = 0, SOL_BMAP = 1 };

// The loaded hole. It owns the four list blocks and, through masks, the silhouettes; the records
// hold mere copies of silhouette handles, so freeing goes through masks and not through the
// records.
struct SOL_STATE {
  MEMHANDLE blocks[SOL_LISTS];  // COLL and BMAP lists, COLL and BMAP hidden lists
  i32 counts[2];
  bool installed;
  u32 course;
  u8 hole;
  std::vector<std::pair<u16, MEMHANDLE>> masks;  // {id word, silhouette}
  char folder[CFG_PATH_SIZE + 32];
};
SOL_STATE sol;

u8* SolBlockBytes(MEMHANDLE block) {
  void* p = nullptr;
  MemGetPointerFromID(block, &p);
  return static_cast<u8*>(p);
}

// Assembled byte by byte, low byte first, so p needs no alignment.
f64 SolGetF64(const u8* p) {
  u64 bits = 0;
  for (u32 i = 0; i < 8; ++i) bits |= static_cast<u64>(p[i]) << (8 * i);
  f64 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The list file's name for the fatal texts.
void SolListName(char* out, size_t size, u16 index) {
  static const char* const names[SOL_LISTS][2] = {
      {"COLL", "LST"}, {"BMAP", "LST"}, {"COLL", "HDN"}, {"BMAP", "HDN"}};
  std::snprintf(out, size, "%s%02u.%s", names[index][0], CrsGetCurrentHole(), names[index][1]);
}

// The abort keeps the promise not to return, which the checks below rely on: they carry on as if
// the tested condition held.
[[noreturn]] void SolRefuseList(u16 index, const char* why) {
  char name[16];
  SolListName(name, sizeof name, index);
  ErrFatalF("Object list %s is damaged: %s", name, why);
  std::abort();
}

// The record count of a list block whose records all lie within it.
i32 SolCheckRecords(u16 index, const u8* data, u32 size) {
  if (size < SOL_LIST_HEAD_BYTES) SolRefuseList(index, "no header");
  // The count is tested for being negative before it is widened, and the product is taken in 64
  // bits so that a huge count can't wrap round to a small size.
  const i32 n = BytGetI32(data);
  if (n < 0 || SOL_LIST_HEAD_BYTES + static_cast<u64>(n) * SOL_RECORD_BYTES > size)
    SolRefuseList(index, "records past the end");
  return n;
}

// Every shape's scales not 0 (the path test divides by them) and its turns finite; every
// model's faces and their vertices within the COLL list, each vertex within 65536 m of its
// reference point (as far as two points of the ground can lie apart), so that the path test's
// products stay numbers.
void SolCheckSolids(const u8* data, u32 size, i32 n) {
  // Byte offsets of the vertex and face tables from the start of the list block.
  const u32 vertices = BytGetU32(data + 4), faces = BytGetU32(data + 8);
  for (i32 i = 0; i < n; ++i) {
    const u8* r = data + SOL_LIST_HEAD_BYTES + SOL_RECORD_BYTES * static_cast<u32>(i);
    const u16 type = BytGetU16(r) >> SOL_TYPE_SHIFT & SOL_TYPE_MASK;
    if (type < SHP_POLYGONS && type != SHP_INERT)
      for (u32 k = 0; k < 3; ++k) {
        if (BytGetI32(r + SOL_AT_SCALE + 4 * k) == 0) SolRefuseList(0, "a shape of scale 0");
        if (!std::isfinite(BytGetF32(r + SOL_AT_TURN + 4 * k)))
          SolRefuseList(0, "a shape turned by no finite angle");
      }
    if (type != SHP_POLYGONS) continue;
    const i32 count = BytGetI32(r + SOL_AT_FACE_COUNT);
    // A model's first face is counted in 4-byte words. The sum is 64-bit so a large index can't
    // wrap back into the block.
    u64 at = faces + static_cast<u64>(BytGetU32(r + SOL_AT_FIRST_FACE)) * 4;
    if (count < 0) SolRefuseList(0, "a negative face count");
    for (i32 f = 0; f < count; ++f) {
      // The corner count must itself lie within the block before it is read; its vertex indices
      // are tested once the count is known.
      if (at + 4 > size) SolRefuseList(0, "faces past the end");
      const i32 corners = BytGetI32(data + at);
      if (corners < 3 || corners > 5) SolRefuseList(0, "a face without 3 to 5 vertices");
      if (at + 4 + 4 * static_cast<u64>(corners) > size) SolRefuseList(0, "faces past the end");
      for (i32 k = 0; k < corners; ++k) {
        const i32 v = BytGetI32(data + at + 4 + 4 * k);
        if (v < 0 || vertices + (static_cast<u64>(v) + 1) * SOL_VERTEX_BYTES > size)
          SolRefuseList(0, "a vertex past the end");
        const u8* vertex = data + vertices + SOL_VERTEX_BYTES * static_cast<u32>(v);
        // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
        for (u32 c = 0; c < 3; ++c)
          if (!(std::fabs(SolGetF64(vertex + 8 * c)) <= 65536.0))
            SolRefuseList(0, "a vertex beyond 65536 m or not a number");
      }
      // Faces vary in length: a count and one word per corner, so four corners take 20 bytes.
      at += 4 + 4 * static_cast<u64>(corners);
    }
  }
}

SOLID_OBJECT* SolRecords(u16 list) {
  u8* data = SolBlockBytes(sol.blocks[list]);
  return reinterpret_cast<SOLID_OBJECT*>(data + SOL_LIST_HEAD_BYTES);
}

// The record has room for a 16-bit handle. In a polygon model the same offset holds the extent of
// its box, which SolTestModel reads, so a handle must not be written there.
void SolSetHandle(SOLID_OBJECT* o, MEMHANDLE handle) {
  BytPutU16(o->bytes + SOL_AT_HANDLE, static_cast<u16>(handle));
}
MEMHANDLE SolHandle(const SOLID_OBJECT* o) { return BytGetU16(o->bytes + SOL_AT_HANDLE); }

void SolFreeLists() {
  for (MEMHANDLE& block : sol.blocks) MemFreeMemory(&block);
  sol.counts[0] = sol.counts[1] = 0;
}

// Marks the records of a hidden list's run for a photo.
void SolSelectList(u16 list, u16 photo) {
  // Without its hidden list the records keep the marks they have.
  if (!sol.blocks[list] || !sol.blocks[2 + list]) return;
  const u8* words = SolBlockBytes(sol.blocks[2 + list]);
  const u32 count = MemGetSizeofMemoryBlock(sol.blocks[2 + list]) / 2;
  SOLID_OBJECT* records = SolRecords(list);
  // All marks are cleared first, so those of the previous photo don't linger.
  for (i32 i = 0; i < sol.counts[list]; ++i)
    SolSetId(&records[i], SolId(&records[i]) & static_cast<u16>(~SOL_HIDDEN));
  u32 at = 0;
  while (at < count) {
    const u16 word = BytGetU16(words + 2 * at++);
    // A word with the hidden bit opens the run of the photo in its other bits, and the words after
    // it are record indices. Runs must ascend by photo, since the search gives up at the first
    // larger one. With runs 3: 5, 9 and 7: 2, photo 3 hides records 5 and 9, while photo 5 stops
    // at run 7 and hides none.
    if (word == SOL_RUN_END || (word & SOL_HIDDEN && (word & ~SOL_HIDDEN) > photo)) return;
    if (word != (SOL_HIDDEN | photo)) continue;
    for (; at < count; ++at) {
      const u16 index = BytGetU16(words + 2 * at);
      if (index & SOL_HIDDEN) return;
      if (index < sol.counts[list]) SolSetId(&records[index], SolId(&records[index]) | SOL_HIDDEN);
    }
  }
}

// The path's ends relative to an object's reference point, in metres; false when the end
// lies outside the object's box (its extent plus 2.5 m).
bool SolRelative(const SOLID_OBJECT* o, i64 extent, const i32 start[3], const i32 end[3], f64 a[3],
                 f64 b[3]) {
  i32 p[3];
  SolGetPosition(o, p);
  // Each axis is tested on its own, in 64 bits because two 32-bit positions can differ by more
  // than 32 bits hold.
  for (u32 i = 0; i < 3; ++i)
    if (std::llabs(static_cast<i64>(end[i]) - p[i]) > extent + SOL_BOX_MARGIN) return false;
  for (u32 i = 0; i < 3; ++i) {
    a[i] = (static_cast<f64>(start[i]) - p[i]) / SOL_FIXED;
    b[i] = (static_cast<f64>(end[i]) - p[i]) / SOL_FIXED;
  }
  return true;
}

// The path is turned into the bitmap's frame, where the bitmap is the plane z = 0 standing on its
// reference point. The crossing picks one silhouette cell, and an empty cell lets the path
// through.
void SolTestBitmap(const SOLID_OBJECT* o, const i32 start[3], const i32 end[3], SOL_HIT* best) {
  const i32 height = SolGetI32(o, SOL_AT_HEIGHT), half = SolGetI32(o, SOL_AT_HALF_WIDTH);
  f64 a[3], b[3];
  if (!SolRelative(o, height > half ? height : half, start, end, a, b)) return;
  // In radians, unlike the turns of the shapes, which are stored in degrees.
  const f64 f = SolGetF32(o, SOL_AT_FACING);
  SolRotatePair(&a[0], &a[2], -f);
  SolRotatePair(&b[0], &b[2], -f);
  f64 t;
  if (SolCrossingFraction(a[2], b[2], 0, &t) != 1) return;
  const f64 x = a[0] + (b[0] - a[0]) * t, y = a[1] + (b[1] - a[1]) * t;
  if (std::fabs(x) * SOL_FIXED > half || y * SOL_FIXED > height || y < 0) return;
  // The squared ground distance from the start to the crossing; height is left out.
  const f64 d = ((a[0] - b[0]) * (a[0] - b[0]) + (a[2] - b[2]) * (a[2] - b[2])) * t * t;
  // Strict, so of two bitmaps at the same distance the earlier record wins.
  if (!(d < best->measure)) return;
  const u8* mask = SolBlockBytes(SolHandle(o));
  const i32 w = SolMaskColumns(mask), h = SolMaskRows(mask);
  // Columns run against x and rows run downward. For 64 columns and a half width of 2 m, x = 1
  // gives 64 - 48 = column 16; for 100 rows, half the height gives row 99 - 50 = 49. The extreme
  // edges come out as column 64 or row -1 and are dropped below.
  const i32 column = w - MthTruncToI32(x / (half / SOL_FIXED) * w / 2.0 + w / 2);
  const i32 row = MthTruncToI32((h - 1.0) - y / (height / SOL_FIXED) * h);
  if (column < 0 || column >= w || row < 0 || row >= h) return;
  const u8 code = SolMaskCell(mask, static_cast<i16>(column), static_cast<i16>(row));
  if (code == 0) return;
  const u8* materials = o->bytes + SOL_AT_MATERIALS;
  // Starts straight out of the bitmap with weight 3; wood cells around the hit then tilt it.
  f64 normal[3] = {0, 0, 3.0};
  // The two materials may come in either order. Cell code 1 stands for the first and 2 for the
  // second, so fc and wc are the codes that mean foliage and wood here.
  const bool tree = (materials[0] == SOL_FOLIAGE && materials[1] == SOL_WOOD) ||
                    (materials[0] == SOL_WOOD && materials[1] == SOL_FOLIAGE);
  if (tree) {
    const u8 fc = materials[0] == SOL_FOLIAGE ? 1 : 2, wc = materials[0] == SOL_WOOD ? 1 : 2;
    i32 foliage = 0, wood = 0;
    if (code == fc) {
      // A hit on a leaf cell skips the neighbours and counts as fully surrounded, which gives a
      // damping of 0.1.
      foliage = 9;
    } else {
      // The neighbourhood is cut at the silhouette's edges, so a corner cell has four cells, not
      // nine.
      const i32 c0 = column > 0 ? column - 1 : 0, c1 = column + 1 < w ? column + 1 : w - 1;
      const i32 r0 = row > 0 ? row - 1 : 0, r1 = row + 1 < h ? row + 1 : h - 1;
      // The cells around the hit, each column read from the bottom up (rows r1 to r0); the
      // normal points away from the wood, a column's x falling as its index grows and a row's
      // y as its index grows.
      for (i32 c = c0; c <= c1; ++c) {
        SOL_MASK_READER reader;
        SolMaskRowReader(&reader, mask, static_cast<i16>(c));
        // Skips the codes below row r1, as a column's stream starts at its bottom row.
        for (i32 k = h - r1 - 1; k > 0; --k) SolMaskNextCode(&reader);
        for (i32 r = r1; r >= r0; --r) {
          const u8 cell = SolMaskNextCode(&reader);
          if (cell == fc) ++foliage;
          if (cell == wc) {
            ++wood;
            normal[0] += c - column;
            normal[1] += r - row;
          }
        }
      }
    }
    // Four wood cells of the nine make a solid trunk or branch. With fewer, three leaf cells make
    // foliage: 3 wood and 5 leaf cells give foliage with a damping of 0.5.
    if (wood >= 4) {
      best->kind = SOL_HIT_BITMAP;
      best->material = SOL_WOOD;
      best->tree = true;
      best->foliage = false;
    } else if (foliage >= 3) {
      best->kind = SOL_HIT_BITMAP;
      best->material = SOL_FOLIAGE;
      best->tree = best->foliage = true;
      best->damping = 1 - foliage / 10.0;
    }
  } else {
    best->kind = SOL_HIT_BITMAP;
    best->material = code == 1 ? materials[0] : materials[1];
    best->tree = best->foliage = false;
  }
  best->measure = d;
  // The point given for a bitmap is the start of the path in world metres, not the crossing.
  for (u32 i = 0; i < 3; ++i) best->point[i] = start[i] / SOL_FIXED;
  // Turns the normal back by the angle that was taken off the path.
  SolRotatePair(&normal[0], &normal[2], f);
  std::memcpy(best->normal, normal, sizeof normal);
  // Clears a shape left by an earlier hit, or SolFindObjectHit would transform this normal by that
  // shape's scales and turns.
  best->shape = nullptr;
}

void SolReadVertex(f64 out[3], const u8* list, u32 vertices, i32 index) {
  const u8* p = list + vertices + SOL_VERTEX_BYTES * static_cast<u32>(index);
  for (u32 i = 0; i < 3; ++i) out[i] = SolGetF64(p + 8 * i);
}

void SolSub(f64 out[3], const f64 a[3], const f64 b[3]) {
  for (u32 i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// A solid becomes the best hit: the point relative to its reference point (metres), the
// normal (a shape's in its frame), material 0 counting as 1.
void SolTakeSolidHit(const SOLID_OBJECT* o, f64 measure, u8 material, const f64 point[3],
                     const f64 normal[3], const SOLID_OBJECT* shape, SOL_HIT* best) {
  i32 ref[3];
  SolGetPosition(o, ref);
  best->measure = measure;
  best->kind = SOL_HIT_SOLID;
  best->tree = best->foliage = false;
  best->material = material ? material : 1;
  for (u32 i = 0; i < 3; ++i) {
    best->point[i] = ref[i] / SOL_FIXED + point[i];
    best->normal[i] = normal[i];
  }
  best->shape = shape;
}

// Tests the path against every face of a polygon model: first the face's plane, then each edge.
// Counts, offsets and indices are used unchecked because SolCheckSolids has passed them at load.
void SolTestModel(const SOLID_OBJECT* o, const i32 start[3], const i32 end[3], SOL_HIT* best) {
  f64 a[3], b[3];
  // For a model the handle field holds the extent of its box in 1/65536 m.
  if (!SolRelative(o, SolGetI32(o, SOL_AT_HANDLE), start, end, a, b)) return;
  const u8* list = SolBlockBytes(sol.blocks[SOL_COLL]);
  const u32 vertices = BytGetU32(list + 4);
  const i32 faces = SolGetI32(o, SOL_AT_FACE_COUNT);
  u32 at = BytGetU32(list + 8) + BytGetU32(o->bytes + SOL_AT_FIRST_FACE) * 4;
  f64 path[3];
  SolSub(path, b, a);
  for (i32 face = 0; face < faces; ++face) {
    const u8* rec = list + at;
    const i32 corners = BytGetI32(rec);
    at += 4 + 4 * static_cast<u32>(corners);
    f64 p[5][3];
    for (i32 k = 0; k < 5; ++k)  // a missing fourth or fifth vertex is the first
      SolReadVertex(p[k], list, vertices, BytGetI32(rec + 4 + 4 * (k < corners ? k : 0)));
    f64 n[3], e0[3];
    // Not of unit length, so the products with it below carry the factor length until it is
    // divided out.
    SolFaceNormal(n, p[0], p[1], p[2]);
    const f64 length = SolVecLength(n);
    if (length == 0) continue;  // a degenerate face has no plane
    SolSub(e0, p[0], a);
    const f64 da = SolVecDot(e0, n);
    SolSub(e0, p[0], b);
    const f64 db = SolVecDot(e0, n);
    // Equal signs put both ends on one side of the plane. An end exactly on the plane counts as
    // touching it.
    if ((da < 0 && db < 0) || (da > 0 && db > 0)) continue;
    const f64 da1 = da / length, db1 = db / length;
    // The measure is the squared distance from the start to the face's plane, so a farther plane
    // is dropped before the edge tests.
    if (da1 * da1 > best->measure) continue;
    // Signed distances of 3 and -1 give t = 0.75. A path nearly parallel to the plane is taken to
    // hit at its start instead of dividing by almost 0.
    const f64 t = std::fabs(db1 - da1) < 0.00001 ? 0 : -da1 / (db1 - da1);
    f64 x[3];
    for (u32 i = 0; i < 3; ++i) x[i] = a[i] + path[i] * t;
    f64 side[3];
    SolSub(side, p[2], p[1]);
    // Lets a crossing lie slightly outside an edge so that paths don't slip between neighbouring
    // faces. The value is scaled like s: for an edge as long as the one from p[1] to p[2] it
    // amounts to 1 mm.
    const f64 tolerance = -0.001 * length * SolVecLength(side);
    bool inside = true;
    f64 closing = 0;
    for (i32 k = 0; k < corners && inside; ++k) {
      const f64* pi = p[k];
      const f64* pj = p[k + 1 < corners ? k + 1 : 0];
      f64 edge[3], to[3], cross[3];
      SolSub(edge, pj, pi);
      SolSub(to, x, pi);
      const f64 zero[3] = {0, 0, 0};
      // With the first point at the origin this is the plain cross product of edge and to. Its
      // product with n is positive on the inner side, whichever way round the corners run,
      // provided the face is convex.
      SolFaceNormal(cross, zero, edge, to);
      const f64 s = SolVecDot(cross, n);
      if (s < 0 && s < tolerance) inside = false;
      closing = s;
    }
    if (!inside) continue;
    if (faces > 1) {
      // In a model of several faces the closing edge, from the last corner back to the first, gets
      // no tolerance.
      if (closing < 0) continue;
    } else {
      // A lone face: its normal along the path, the crossing a tenth of the path earlier.
      if (SolVecDot(path, n) < 0)
        for (f64& c : n) c = -c;
      for (u32 i = 0; i < 3; ++i) x[i] -= path[i] / 10;
    }
    SolTakeSolidHit(o, da1 * da1, o->bytes[SOL_AT_MODEL_MATERIAL], x, n, nullptr, best);
  }
}

// Moves the path into the shape's own frame, where each kind has a fixed size, runs the kind's
// test there and brings the hit point back to metres to compare it.
void SolTestShape(const SOLID_OBJECT* o, const i32 start[3], const i32 end[3], SOL_HIT* best) {
  const u16 type = SolType(o);
  i64 largest = 0;
  for (u32 i = 0; i < 3; ++i) {
    const i64 s = SolGetI32(o, SOL_AT_SCALE + 4 * i);
    largest = s > largest ? s : largest;
  }
  f64 a[3], b[3];
  // In its own frame a box reaches 5 from its centre on each axis, so a corner is 8.66 away; ten
  // times the largest scale covers that in any turn.
  if (!SolRelative(o, 10 * largest, start, end, a, b)) return;
  if (type == SHP_SQUARE) {
    const f64 turn = SolGetF32(o, SOL_AT_TURN);
    const bool flat = (turn > 89.99 && turn < 90.01) || (turn > -90.01 && turn < -89.99);
    // A square turned a quarter lies level, so a path with both ends above or both below its
    // reference height can't reach it.
    if (flat && !((a[1] <= 0 || b[1] <= 0) && (a[1] >= 0 || b[1] >= 0))) return;
  }
  // The frame helpers take a pointer two bytes into the record, just past the id word.
  const u8* fields = o->bytes + 2;
  f64 fa[3], fb[3], hit[3], normal[3];
  std::memcpy(fa, a, sizeof fa);
  std::memcpy(fb, b, sizeof fb);
  SolPointToObjectFrame(fa, fields);
  SolPointToObjectFrame(fb, fields);
  // Indexed by shape type, so the order must follow the SHP_ values. The null entry yields no hit.
  static u16 (*const tests[])(const f64*, const f64*, f64*, f64*) = {
      SolHitBox, SolHitSphere, SolHitCylinder, nullptr, SolHitSquare};
  if (!tests[type] || !tests[type](fa, fb, hit, normal)) return;
  f64 path[3];
  SolSub(path, fb, fa);
  // A path running along the normal is leaving the shape and doesn't count.
  if (SolVecDot(path, normal) > 0) return;
  // The frame is scaled, perhaps differently on each axis, so distances compare only after the
  // point is back in metres. The normal stays in the frame until SolFindObjectHit converts the
  // winner's.
  SolPointFromObjectFrame(hit, fields);
  const f64 measure = (hit[0] - a[0]) * (hit[0] - a[0]) + (hit[1] - a[1]) * (hit[1] - a[1]) +
                      (hit[2] - a[2]) * (hit[2] - a[2]);
  // An equal measure replaces the earlier hit, unlike in SolTestBitmap.
  if (measure > best->measure) return;
  SolTakeSolidHit(o, measure, o->bytes[SOL_AT_SHAPE_MATERIAL], hit, normal, o, best);
}
}  // namespace

u16 SolId(const SOLID_OBJECT* o) { return BytGetU16(o->bytes); }
void SolSetId(SOLID_OBJECT* o, u16 id) { BytPutU16(o->bytes, id); }
// The id word packs the hidden bit, the type and the number; the shift comes before the mask.
u16 SolType(const SOLID_OBJECT* o) { return SolId(o) >> SOL_TYPE_SHIFT & SOL_TYPE_MASK; }
u16 SolNumber(const SOLID_OBJECT* o) { return SolId(o) & SOL_NUMBER_MASK; }
void SolGetPosition(const SOLID_OBJECT* o, i32 out[3]) {
  for (u32 i = 0; i < 3; ++i) out[i] = BytGetI32(o->bytes + SOL_AT_POSITION + 4 * i);
}
void SolSetPosition(SOLID_OBJECT* o, const i32 position[3]) {
  for (u32 i = 0; i < 3; ++i)
    BytPutU32(o->bytes + SOL_AT_POSITION + 4 * i, static_cast<u32>(position[i]));
}
i32 SolGetI32(const SOLID_OBJECT* o, u32 at) { return BytGetI32(o->bytes + at); }
f32 SolGetF32(const SOLID_OBJECT* o, u32 at) { return BytGetF32(o->bytes + at); }
void SolPutF32(SOLID_OBJECT* o, u32 at, f32 value) { BytPutF32(o->bytes + at, value); }

// Takes over the four blocks. For the hole already installed they are freed and the present lists
// kept; otherwise they are checked, installed in place of the old ones, and each bitmap record is
// given its silhouette.
void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden) {
  const u32 course = CrsGetCurrentCourse();
  const u8 hole = CrsGetCurrentHole();
  // Set before the early return below; SolLoadObjectMask builds its file names from it.
  std::snprintf(sol.folder, sizeof sol.folder, "%scourse%02u\\hole%02d\\", PthGetPath(PTH_CD),
                course % 100, hole);
  MEMHANDLE blocks[SOL_LISTS] = {coll_list, bmap_list, coll_hidden, bmap_hidden};
  if (sol.installed && sol.course == course && sol.hole == hole) {
    for (MEMHANDLE& block : blocks) MemFreeMemory(&block);
    return;
  }
  i32 counts[2];
  for (u16 list = SOL_COLL; list <= SOL_BMAP; ++list)
    counts[list] =
        SolCheckRecords(list, SolBlockBytes(blocks[list]), MemGetSizeofMemoryBlock(blocks[list]));
  if (counts[SOL_COLL] == 0) SolRefuseList(SOL_COLL, "no flagstick");
  SolCheckSolids(SolBlockBytes(blocks[SOL_COLL]), MemGetSizeofMemoryBlock(blocks[SOL_COLL]),
                 counts[SOL_COLL]);
  const SOLID_OBJECT* bitmaps =
      reinterpret_cast<const SOLID_OBJECT*>(SolBlockBytes(bmap_list) + SOL_LIST_HEAD_BYTES);
  for (i32 i = 0; i < counts[SOL_BMAP]; ++i) {
    const u16 type = SolType(&bitmaps[i]);
    // SolLoadObjectMask subtracts SHP_BITMAP from the type to look up the name, so lower types
    // must be stopped here.
    if (type < SHP_BITMAP || !*MatBitmapName(type - SHP_BITMAP))
      SolRefuseList(SOL_BMAP, "a bitmap type without a bitmap name");
  }
  // The old lists go after the new ones have passed every check.
  SolFreeLists();
  std::memcpy(sol.blocks, blocks, sizeof blocks);
  sol.counts[SOL_COLL] = counts[SOL_COLL];
  sol.counts[SOL_BMAP] = counts[SOL_BMAP];
  sol.installed = true;
  sol.course = course;
  sol.hole = hole;
  SOLID_OBJECT* coll = SolRecords(SOL_COLL);
  SOLID_OBJECT* bmap = SolRecords(SOL_BMAP);
  // A handle word read from the file names no block: every silhouette is loaded here.
  for (i32 i = 0; i < sol.counts[SOL_BMAP]; ++i) SolSetHandle(&bmap[i], 0);
  // Limited to bitmap types, since in a polygon model this field is the box extent.
  for (i32 i = 0; i < sol.counts[SOL_COLL]; ++i)
    if (SolType(&coll[i]) >= SHP_BITMAP) SolSetHandle(&coll[i], 0);
  for (i32 i = 0; i < sol.counts[SOL_BMAP]; ++i) {
    // One silhouette is loaded per distinct id word. Twenty records of the same tree load one
    // file, and the later nineteen already have their handle when the loop reaches them.
    if (SolHandle(&bmap[i]) != 0) continue;
    const MEMHANDLE mask = SolLoadObjectMask(&bmap[i]);
    const u16 id = SolId(&bmap[i]);
    sol.masks.push_back({id, mask});
    for (i32 j = i; j < sol.counts[SOL_BMAP]; ++j)
      if (SolId(&bmap[j]) == id) SolSetHandle(&bmap[j], mask);
    for (i32 j = 0; j < sol.counts[SOL_COLL]; ++j)
      if (SolId(&coll[j]) == id) SolSetHandle(&coll[j], mask);
  }
  // A bitmap type in the COLL list gets its silhouette from a BMAP record with the same id;
  // without such a record loading fails.
  for (i32 j = 0; j < sol.counts[SOL_COLL]; ++j)
    if (SolType(&coll[j]) >= SHP_BITMAP && SolHandle(&coll[j]) == 0)
      ErrFatalF("Collision solids should not require a WTF!");
}

MEMHANDLE SolLoadObjectMask(const SOLID_OBJECT* object) {
  const char* bitmap = MatBitmapName(SolType(object) - SHP_BITMAP);
  size_t length = 0;
  for (; bitmap[length]; ++length) {
    const char c = bitmap[length];
    // The name becomes part of a file name, so it is limited to letters, digits and underscores,
    // which rules out separators and dots.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      ErrFatalF("Bad bitmap name \"%s\" for a silhouette", bitmap);
  }
  if (length == 0 || length >= MAT_BITMAP_NAME_BYTES)
    ErrFatalF("Bad bitmap name \"%s\" for a silhouette", bitmap);
  char name[CFG_PATH_SIZE + 64];
  std::snprintf(name, sizeof name, "%s%s%u.WTF", sol.folder, bitmap, SolNumber(object));
  MEMHANDLE block = 0;
  FilLoadWhole(name, &block, FIL_FATAL);
  const u8* data = SolBlockBytes(block);
  const u32 size = MemGetSizeofMemoryBlock(block);
  // The size tests go in steps, each making sure the next read lies within the block.
  if (size < 2 || BytGetU16(data) != SOL_MASK_MAGIC)
    ErrFatalF("Error in '%s' New game with old wtf", name);
  if (size < 8) ErrFatalF("Silhouette '%s' is cut short", name);
  const i16 w = SolMaskColumns(data), h = SolMaskRows(data);
  if (w < 1 || h < 1) ErrFatalF("Silhouette '%s' has no cells", name);
  // The table has one entry more than there are columns, as a column's stream ends where the next
  // entry begins.
  if (8 + 4 * (static_cast<u32>(w) + 1) > size)
    ErrFatalF("Silhouette '%s' is cut short in its column table", name);
  u32 previous = 0;
  for (i32 c = 0; c <= w; ++c) {
    // The low 18 bits are the stream's offset. Offsets must not fall, so every column's end lies
    // at or after its start.
    const u32 offset = BytGetU32(data + 8 + 4 * c) & 0x3FFFF;
    if (offset > size || offset < previous)
      ErrFatalF("Silhouette '%s' has a column outside the file", name);
    previous = offset;
  }
  // One zero byte past the last stream, for the reads that run into the next byte.
  const u16 rc = MemReallocMemory(&block, static_cast<i32>(size + 1));
  if (rc != 0) ErrFatal(rc);
  SolBlockBytes(block)[size] = 0;
  return block;
}

void SolFreeHole() {
  // Makes the next load install its lists even for the same course and hole.
  sol.installed = false;
  SolFreeLists();
  for (size_t i = 0; i < sol.masks.size(); ++i) {
    MEMHANDLE handle = sol.masks[i].second;
    if (handle == 0) continue;
    // Clears later copies of a handle so that each block is freed once.
    for (size_t j = i + 1; j < sol.masks.size(); ++j)
      if (sol.masks[j].second == handle) sol.masks[j].second = 0;
    MemFreeMemory(&handle);
  }
  sol.masks.clear();
  SolFreeViewTables();
}

const char* SolHoleFolder() { return sol.folder; }

// Gives null and a count of 0 for an unknown list, a list not loaded and an empty one, so callers
// can loop on the count alone.
SOLID_OBJECT* SolList(u16 list, i32* count) {
  *count = list <= SOL_BMAP && sol.blocks[list] ? sol.counts[list] : 0;
  return *count ? SolRecords(list) : nullptr;
}

MEMHANDLE SolListBlock(u16 index) { return index < SOL_LISTS ? sol.blocks[index] : 0; }

void SolSelectForPhoto(u16 photo) {
  SolSelectList(SOL_COLL, photo);
  SolSelectList(SOL_BMAP, photo);
}

void SolSelectForCurrentPhoto() {
  // The low 16 bits of the key are the photo number used in the hidden lists.
  SolSelectForPhoto(static_cast<u16>(PrvCurrentPhotoKey() & 0xFFFF));
}

// Bitmaps are tested first, then solids, all against the same best hit. Each test overwrites it
// when its own measure is smaller, or for solids equal.
bool SolFindObjectHit(const i32 start[3], const i32 end[3], SOL_HIT* best) {
  *best = SOL_HIT{};
  best->measure = SOL_NO_MEASURE;
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(SOL_BMAP, &count);
  for (i32 i = 0; i < count; ++i)
    if (!(SolId(&bmap[i]) & SOL_HIDDEN)) SolTestBitmap(&bmap[i], start, end, best);
  const SOLID_OBJECT* coll = SolList(SOL_COLL, &count);
  for (i32 i = 0; i < count; ++i) {
    const SOLID_OBJECT* o = &coll[i];
    const u16 type = SolType(o);
    // Bitmap types in the COLL list lie above SHP_POLYGONS and are passed over here.
    if (SolId(o) & SOL_HIDDEN || type == SHP_INERT || type > SHP_POLYGONS) continue;
    if (type == SHP_POLYGONS)
      SolTestModel(o, start, end, best);
    else
      SolTestShape(o, start, end, best);
  }
  if (best->kind == SOL_HIT_NONE) return false;
  if (best->shape) {
    // A normal is divided by the scales where a point is multiplied, or it would lean off the
    // surface: with scales 2, 1, 1 the normal (1, 1, 0) becomes (0.5, 1, 0). The result is not of
    // unit length.
    SolDivideByScale(best->normal, best->shape->bytes + 2);
    SolRotateFromObjectFrame(best->normal, best->shape->bytes + 2);
  }
  return true;
}

// Starts one column, in spite of the name. An entry's upper 14 bits count the empty cells at the
// bottom of the column, which are served as a run of code 0 before any byte is read: 5 << 18 | 300
// means 5 empty cells, then the stream at byte 300.
void SolMaskRowReader(SOL_MASK_READER* reader, const u8* silhouette, i16 column) {
  const u32 entry = BytGetU32(silhouette + 8 + 4 * column);
  const u32 next = BytGetU32(silhouette + 8 + 4 * (column + 1));
  reader->cursor = silhouette + (entry & 0x3FFFF);
  reader->end = silhouette + (next & 0x3FFFF);
  reader->bit = 0;
  reader->mode = 0;
  reader->count = static_cast<i32>(entry >> 18);
}

u8 SolMaskPeekBits(const u8* cursor, u16 bit) {
  // Away from a byte boundary the eight bits span two bytes, which is why a silhouette block
  // carries one byte past its last stream.
  const u32 pair = bit ? static_cast<u32>(cursor[0] | cursor[1] << 8) : cursor[0];
  return static_cast<u8>(pair >> bit);
}

void SolMaskSkipBits(const u8** cursor, u16* bit, u16 bits) {
  const u32 at = *bit + bits;
  *cursor += at / 8;
  *bit = static_cast<u16>(at % 8);
}

// Gives the next cell going up the column. The stream alternates between run tokens and 2-bit
// literals, and past its end the cells are 0. A run still being counted out is finished even when
// the cursor has reached the end.
u8 SolMaskNextCode(SOL_MASK_READER* r) {
  const bool at_end = r->cursor >= r->end;
  if (r->count == 0 && at_end) return 0;
  if (r->mode == SOL_MASK_LITERALS) {
    // Nothing is read at the end of the column: its codes are all 0 from there.
    if (at_end) return 0;
    // The pair 3 in literal mode is no cell but the switch back to runs, so the call goes on to
    // read a run token.
    if ((SolMaskPeekBits(r->cursor, r->bit) & 3) == 3) {
      SolMaskSkipBits(&r->cursor, &r->bit, 2);
      r->mode = 0;
      r->count = 0;
      if (r->cursor >= r->end) return 0;
    }
  }
  if (r->mode != SOL_MASK_LITERALS) {
    if (r->count <= 0) {
      const u8 b = SolMaskPeekBits(r->cursor, r->bit);
      if ((b & 3) < 3) {
        // A run token is eight bits: the code in the low two, the length less 4 in the rest. 0x09
        // is six cells of code 1. Low bits of 3 take just two bits and open literals instead.
        r->count = (b >> 2) + 4;
        SolMaskSkipBits(&r->cursor, &r->bit, 8);
        r->mode = b & 3;
      } else {
        SolMaskSkipBits(&r->cursor, &r->bit, 2);
        r->mode = SOL_MASK_LITERALS;
        r->count = 0;
      }
    }
    if (r->mode != SOL_MASK_LITERALS) {
      --r->count;
      return static_cast<u8>(r->mode);
    }
  }
  if (r->cursor >= r->end) return 0;
  const u8 b = SolMaskPeekBits(r->cursor, r->bit);
  SolMaskSkipBits(&r->cursor, &r->bit, 2);
  // The first pair can be 3 only when literals were opened in this same call, as otherwise the
  // test above has caught it. Two such pairs in a row are taken together as one empty cell.
  if ((b & 15) < 15) return b & 3;
  SolMaskSkipBits(&r->cursor, &r->bit, 2);
  return 0;
}

i16 SolMaskColumns(const u8* silhouette) { return BytGetI16(silhouette + 4); }
i16 SolMaskRows(const u8* silhouette) { return BytGetI16(silhouette + 6); }

u8 SolMaskCell(const u8* silhouette, i16 column, i16 row) {
  SOL_MASK_READER reader;
  SolMaskRowReader(&reader, silhouette, column);
  // There is no direct access to a cell: the codes below it are read and dropped. In 100 rows, row
  // 97 drops two and returns the third.
  for (i32 k = SolMaskRows(silhouette) - row - 1; k > 0; --k) SolMaskNextCode(&reader);
  return SolMaskNextCode(&reader);
}

// A positive angle turns the first axis towards the second: (1, 0) by a quarter turn becomes (0,
// 1). The order in which a pair is passed therefore sets the direction.
void SolRotatePair(f64* a, f64* b, f64 angle) {
  const f64 c = std::cos(angle), s = std::sin(angle);
  const f64 a0 = *a, b0 = *b;
  *a = a0 * c - b0 * s;
  *b = b0 * c + a0 * s;
}

namespace {
f64 SolTurn(const u8* fields, u32 axis) {
  // The - 2 makes up for fields starting after the id word. Turns are stored in degrees.
  return BytGetF32(fields + SOL_AT_TURN - 2 + 4 * axis) / SOL_DEGREES;
}
f64 SolScale(const u8* fields, u32 axis) {
  return BytGetI32(fields + SOL_AT_SCALE - 2 + 4 * axis) / SOL_FIXED;
}
}  // namespace

void SolDivideByScale(f64 v[3], const u8* fields) {
  for (u32 i = 0; i < 3; ++i) v[i] /= SolScale(fields, i);
}

// The exact reverse of SolPointFromObjectFrame: the turns are undone about z, y and x, and the
// scale comes off last. The two must change together.
void SolPointToObjectFrame(f64 v[3], const u8* fields) {
  const f64 x = SolTurn(fields, 0), y = SolTurn(fields, 1), z = SolTurn(fields, 2);
  if (z != 0) SolRotatePair(&v[0], &v[1], -z);
  SolRotatePair(&v[2], &v[0], -y);
  if (x != 0) SolRotatePair(&v[1], &v[2], -x);
  // The scales can't be 0 here, as SolCheckSolids refuses such shapes at load.
  SolDivideByScale(v, fields);
}

void SolRotateFromObjectFrame(f64 v[3], const u8* fields) {
  SolRotatePair(&v[1], &v[2], SolTurn(fields, 0));
  SolRotatePair(&v[2], &v[0], SolTurn(fields, 1));
  SolRotatePair(&v[0], &v[1], SolTurn(fields, 2));
}

void SolPointFromObjectFrame(f64 v[3], const u8* fields) {
  // Scaling comes before the turns because the scales belong to the shape's own axes.
  for (u32 i = 0; i < 3; ++i) v[i] *= SolScale(fields, i);
  SolRotateFromObjectFrame(v, fields);
}

f64 SolVecDot(const f64 a[3], const f64 b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
f64 SolVecLength(const f64 a[3]) { return std::sqrt(SolVecDot(a, a)); }
f64 SolVecDistance(const f64 a[3], const f64 b[3]) {
  f64 d[3];
  SolSub(d, a, b);
  return SolVecLength(d);
}

// The cross product of two sides, twice the triangle's area in length and 0 when the points are in
// line. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1); swapping two points flips it.
void SolFaceNormal(f64 out[3], const f64 p0[3], const f64 p1[3], const f64 p2[3]) {
  f64 u[3], v[3];
  SolSub(u, p1, p0);
  SolSub(v, p2, p0);
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

void SolVecNormalise(f64 a[3]) {
  const f64 length = SolVecLength(a);
  // Vectors shorter than 0.01 become the x axis, so a path without length still gives the callers
  // a direction and no division by 0.
  if (length < std::sqrt(0.0001)) {
    a[0] = 1;
    a[1] = a[2] = 0;
    return;
  }
  for (u32 i = 0; i < 3; ++i) a[i] /= length;
}

u16 SolCrossingFraction(f64 a, f64 b, f64 c, f64* t) {
  // Counts a crossing towards 0 only: falling through a plane at or above 0, or rising through one
  // at or below it. This is what makes shapes solid from outside alone. For a plane at 0 both
  // directions count.
  const bool enters = (c >= 0 && c <= a && b < c) || (c <= 0 && a < c && c < b);
  if (!enters) return 0;
  // The fraction is meaningful when 1 is returned; a step this small reports no crossing.
  if (std::fabs(b - a) < 0.0001) {
    *t = 0.5;
    return 0;
  }
  *t = (c - a) / (b - a);
  return 1;
}

namespace {
void SolAlong(f64 out[3], const f64 a[3], const f64 b[3], f64 t) {
  for (u32 i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}
}  // namespace

u16 SolHitBox(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]) {
  for (u32 axis = 0; axis < 3; ++axis) {
    // The face the path can enter by on this axis: moving down it is the one at +5, moving up the
    // one at -5. A path that starts inside enters neither and gives no hit.
    const f64 face = b[axis] - a[axis] <= 0 ? 5.0 : -5.0;
    f64 t;
    if (SolCrossingFraction(a[axis], b[axis], face, &t) != 1) continue;
    f64 p[3];
    SolAlong(p, a, b, t);
    const u32 u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (!(p[u] > -5 && p[u] < 5 && p[v] > -5 && p[v] < 5)) continue;
    std::memcpy(hit, p, sizeof p);
    normal[0] = normal[1] = normal[2] = 0;
    normal[axis] = face > 0 ? 1 : -1;
    return 1;
  }
  return 0;
}

u16 SolHitSphere(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]) {
  f64 d[3];
  SolSub(d, b, a);
  const f64 length2 = SolVecDot(d, d);
  SolVecNormalise(d);
  // tc is how far along the path its line passes closest to the centre, and q is 25 less the
  // square of that closest distance. From (-9, 3, 0) along x, tc is 9 and q is 16, so the entry is
  // at t = 5, the point (-4, 3, 0).
  const f64 tc = -SolVecDot(a, d);
  const f64 q = 25.0 - (SolVecDot(a, a) - tc * tc);
  if (q < 0) return 0;
  const f64 t = tc - std::sqrt(q);
  // A negative t means the sphere lies behind or the start is inside it; the second test drops
  // entries past the path's end.
  if (t < 0 || t * t > length2) return 0;
  for (u32 i = 0; i < 3; ++i) {
    hit[i] = a[i] + t * d[i];
    normal[i] = hit[i] / 5;
  }
  return 1;
}

u16 SolHitCylinder(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]) {
  // The cylinder stands on the y axis with radius 1 and ends at 2.5 and -2.5. The end facing the
  // path is tried first, then the side.
  const f64 cap = b[1] - a[1] <= 0 ? 2.5 : -2.5;
  f64 t;
  if (SolCrossingFraction(a[1], b[1], cap, &t) == 1) {
    f64 p[3];
    SolAlong(p, a, b, t);
    if (p[0] * p[0] + p[2] * p[2] <= 1.0) {
      std::memcpy(hit, p, sizeof p);
      normal[0] = normal[2] = 0;
      normal[1] = cap > 0 ? 1 : -1;
      return 1;
    }
  }
  // The side is tested in plan, without y. The start's height decides whether it counts and is
  // also the height of the hit, so a drop along the path is not followed.
  f64 d[3] = {b[0] - a[0], 0, b[2] - a[2]};
  const f64 length2 = SolVecDot(d, d);
  SolVecNormalise(d);
  const f64 flat[3] = {a[0], 0, a[2]};
  const f64 tc = -SolVecDot(flat, d);
  const f64 q = 1.0 - (SolVecDot(flat, flat) - tc * tc);
  if (q < 0) return 0;
  t = tc - std::sqrt(q);
  if (t < 0 || t * t > length2 || a[1] < -2.5 || a[1] > 2.5) return 0;
  hit[0] = a[0] + t * d[0];
  hit[1] = a[1];
  hit[2] = a[2] + t * d[2];
  // With radius 1 the plan position is already a unit normal.
  normal[0] = hit[0];
  normal[1] = 0;
  normal[2] = hit[2];
  return 1;
}

u16 SolHitSquare(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]) {
  f64 t;
  if (SolCrossingFraction(a[2], b[2], 0, &t) != 1) return 0;
  f64 p[3];
  SolAlong(p, a, b, t);
  if (p[0] < -5 || p[0] > 5 || p[1] < -5 || p[1] > 5) return 0;
  std::memcpy(hit, p, sizeof p);
  normal[0] = normal[1] = 0;
  // A square can be hit from either face, and its normal points to the side the path came from.
  normal[2] = a[2] - b[2] > 0 ? 1 : -1;
  return 1;
}

void SolResetModule() {
  // Forgets the handles without freeing their blocks; SolFreeHole is the call that frees them.
  sol = SOL_STATE{};
  SolViewResetModule();
}
