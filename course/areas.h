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
