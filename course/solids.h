// The solid objects of a hole: the bitmap objects photographed into the pictures (trees,
// bushes) with their silhouettes, the shapes and polygon models of the collision list (the
// flagstick first), the per-photo lists of objects that do not count, and the test of the
// ball's path against all of them with the rebound at the surface hit.
// Positions are 16.16 metres (y up); the geometry of the tests is in doubles, metres.
#pragma once

#include "core/types.h"

enum : u16 {
  SHP_BOX = 0,
  SHP_SPHERE = 1,
  SHP_CYLINDER = 2,
  SHP_INERT = 3,
  SHP_SQUARE = 4,
  SHP_POLYGONS = 5,
  SHP_BITMAP = 6,  // and every higher type: 6 + the index of the bitmap name
};
enum : u16 {
  SOL_NUMBER_MASK = 0x3FF,
  SOL_TYPE_SHIFT = 10,
  SOL_TYPE_MASK = 0x1F,
  SOL_HIDDEN = 0x8000,  // in the id: does not count in the current photo
  SOL_RUN_END = 0xFFFF,
  SOL_MASK_MAGIC = 7855,
};
enum : u32 { SOL_RECORD_BYTES = 46, SOL_LIST_HEAD_BYTES = 12, SOL_VERTEX_BYTES = 24 };
// The materials of the object surfaces the rules name.
enum : u8 { SOL_FOLIAGE = 13, SOL_WOOD = 14, SOL_WATER = 15, SOL_METAL = 16 };

// A record of either list, as stored: bytes 0-1 the id word, 2-33 the fields of its kind,
// 34-45 the reference point. Read and written field by field through the accessors.
struct SOLID_OBJECT {
  u8 bytes[SOL_RECORD_BYTES];
};
// Offsets of the fields within a record.
enum : u32 {
  SOL_AT_HANDLE = 2,  // bitmap: the loaded silhouette; model: the bounding radius
  SOL_AT_FACING_FLAG = 4,
  SOL_AT_MATERIALS = 6,  // bitmap: the materials of codes 1 and 2
  SOL_AT_HEIGHT = 8,
  SOL_AT_HALF_WIDTH = 12,
  SOL_AT_FACING = 16,
  SOL_AT_SCALE = 6,  // shape: three scales, then three turns (degrees) and the material
  SOL_AT_TURN = 18,
  SOL_AT_SHAPE_MATERIAL = 30,
  SOL_AT_FACE_COUNT = 6,  // model: face count, first face (words), material
  SOL_AT_FIRST_FACE = 10,
  SOL_AT_MODEL_MATERIAL = 14,
  SOL_AT_POSITION = 34,
};
u16 SolId(const SOLID_OBJECT* o);
void SolSetId(SOLID_OBJECT* o, u16 id);
u16 SolType(const SOLID_OBJECT* o);
u16 SolNumber(const SOLID_OBJECT* o);
void SolGetPosition(const SOLID_OBJECT* o, i32 out[3]);
void SolSetPosition(SOLID_OBJECT* o, const i32 position[3]);
i32 SolGetI32(const SOLID_OBJECT* o, u32 at);
f32 SolGetF32(const SOLID_OBJECT* o, u32 at);
void SolPutF32(SOLID_OBJECT* o, u32 at, f32 value);

// Installs the objects of the current hole from the four blocks the ground loader read
// (COLL and BMAP ".LST", COLL and BMAP ".HDN"), taking them over, and loads the silhouettes.
// Damaged lists are fatal, with the file named.
void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden);
// Loads the silhouette of a bitmap record from the hole folder (every problem fatal).
MEMHANDLE SolLoadObjectMask(const SOLID_OBJECT* object);
// Frees the objects, the silhouettes and the view tables.
void SolFreeHole();
// The hole folder's text ("<disc>courseNN\holeHH\"), set by SolLoadObjectModels.
const char* SolHoleFolder();

// The installed records of a list (0 COLL, 1 BMAP) and their count; null when none.
SOLID_OBJECT* SolList(u16 list, i32* count);
// The four blocks installed, in the order handed over (tests, the water probe).
MEMHANDLE SolListBlock(u16 index);

// Marks the records that do not count in a photo (the current photo, as the scene provider
// gives it: its key's low 16 bits).
void SolSelectForPhoto(u16 photo);
void SolSelectForCurrentPhoto();

// The nearest hit of a path test (the rebound: swing/objecthits.h).
enum : u16 { SOL_HIT_NONE, SOL_HIT_BITMAP, SOL_HIT_SOLID };
struct SOL_HIT {
  f64 measure;
  u16 kind;
  u8 material;
  bool tree, foliage;
  f64 damping;
  f64 point[3];   // world metres
  f64 normal[3];  // the shape's frame for a shape while testing, the world's once found
  const SOLID_OBJECT* shape;
};
// The path from start to end against every object counting in the current photo: the nearest
// hit, its normal in the world's frame; false when nothing is hit.
bool SolFindObjectHit(const i32 start[3], const i32 end[3], SOL_HIT* best);

// The decoder of a silhouette's column (the silhouette block as loaded, its header first).
struct SOL_MASK_READER {
  const u8* cursor;
  const u8* end;
  u16 bit;   // 0..7 within the cursor's byte
  u16 mode;  // 0, 1, 2: a run of that code; 3: literals
  i32 count;
};
enum : u16 { SOL_MASK_LITERALS = 3 };
void SolMaskRowReader(SOL_MASK_READER* reader, const u8* silhouette, i16 column);
u8 SolMaskNextCode(SOL_MASK_READER* reader);
u8 SolMaskPeekBits(const u8* cursor, u16 bit);
void SolMaskSkipBits(const u8** cursor, u16* bit, u16 bits);
// The silhouette's columns and rows.
i16 SolMaskColumns(const u8* silhouette);
i16 SolMaskRows(const u8* silhouette);
// The code of a cell (row 0 at the top).
u8 SolMaskCell(const u8* silhouette, i16 column, i16 row);

// Geometry.
void SolRotatePair(f64* a, f64* b, f64 angle);
void SolPointToObjectFrame(f64 v[3], const u8* fields);  // fields: bytes 2 to 33
void SolPointFromObjectFrame(f64 v[3], const u8* fields);
void SolRotateFromObjectFrame(f64 v[3], const u8* fields);
void SolDivideByScale(f64 v[3], const u8* fields);
f64 SolVecLength(const f64 a[3]);
f64 SolVecDistance(const f64 a[3], const f64 b[3]);
f64 SolVecDot(const f64 a[3], const f64 b[3]);
void SolFaceNormal(f64 out[3], const f64 p0[3], const f64 p1[3], const f64 p2[3]);
void SolVecNormalise(f64 a[3]);
u16 SolCrossingFraction(f64 a, f64 b, f64 c, f64* t);
u16 SolHitBox(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]);
u16 SolHitSphere(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]);
u16 SolHitCylinder(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]);
u16 SolHitSquare(const f64 a[3], const f64 b[3], f64 hit[3], f64 normal[3]);

// Back to the state at process start, nothing installed (the blocks are the memory's).
void SolResetModule();
