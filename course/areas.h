// The area list of a hole (".BRD"): 4 bytes not read, the i16 area count, the default material
// and kind, then 24-byte area records (u16 vertex count, i32 box min x, min z, max x, max z,
// u8 material, u8 kind, u32 offset of the vertex list from the start of the file) and, anywhere
// after them, the vertex lists of (i32 x, i32 z) pairs.
#pragma once

#include "core/types.h"

enum : u32 { TER_AREAS_OFFSET = 8, TER_AREA_BYTES = 24, TER_VERTEX_BYTES = 8 };

// 1 when the head and every record lie inside the data, and every area has at least one vertex
// (its count read as signed) with its whole list inside the data.
u16 TerCheckAreaList(const u8* data, u32 size);

// The lie word: bits 0-7 the material, 8-14 the ground code, 15 the in-play bit. Ground codes
// 0..11 are the grounds a ball lies on (those of the ground-effect tables).
enum : u16 {
  GND_TEE = 0,
  GND_FAIRWAY,
  GND_LIGHT_ROUGH,
  GND_MEDIUM_ROUGH,
  GND_HEAVY_ROUGH,
  GND_GOOD_SAND,
  GND_MEDIUM_SAND,
  GND_PLUGGED_SAND,
  GND_PATH,
  GND_WASTE,
  GND_EXTRA1,
  GND_EXTRA2,
  GND_REGION = 12,
  GND_FLIGHT_END = 14,
  GND_NONE = 22,
  LIE_IN_PLAY = 0x8000
};
// The ground code of a ground material (0..12); GND_NONE for material 0 and any other.
u8 TerGroundOfMaterial(u8 material);

// 1 in the area, 2 in its box but not in the area, 3 outside the box (kind 14: 1). The box
// ends are included; inside it the side of the outline is decided at the nearest vertex.
i16 TerPointInArea(i32 x, i32 z, const u8* list, i16 area);
// The index of the area's vertex nearest to the point (the lower on ties).
i16 TerNearestVertex(i32 x, i32 z, const u8* area, const u8* vertices);
// The lie at the point's x and z in the current hole's area list: the first special area
// (kind above 12) that holds it gives the ground code, the last ground region its material;
// else the list's default word. The second argument has no effect.
u16 TerLieAt(const i32 point[3], u32 unused);
u8 TerMaterialAt(const i32 point[3], u32 unused);
// The same for a moving ball, every box 1 m wider on each side; the current lie is kept.
u16 TerLieAtTracked(const i32 point[3], u16* current, u32 unused);
// Metres from the point's x and z to the nearest vertex of the first area of material GREEN;
// -1 when the hole has none.
f64 TerDistanceToGreenEdge(const i32 point[3]);
// Where the ball lies across the fairway on a circle through it about a centre 200 m behind
// the start: of the fairway outlines, tried from the end of the list, the first the circle
// cuts gives its first two crossings in vertex order, and the fraction runs from 0 at the
// crossing of larger bearing to 1 at the other. 1 with the fraction set; 0 when no outline
// gives two crossings (fraction unchanged).
u16 TerFairwayCrossing(const i32 ball[3], const i32 start[3], f64* fraction);
