// The materials file ("MATTER.TXT" in the course's "GENERAL\" folder, scrambled): the bitmap
// names of the collision objects and, per material, the dry and wet response sets.
#pragma once

#include <cstddef>

#include "core/types.h"

enum : u16 {
  MAT_NULL = 0,
  MAT_GREEN = 1,
  MAT_FAIRWAY = 4,
  MAT_GROUND_LAST = 12,
  MAT_OBJECT_FIRST = 13,
  MAT_LIMIT = 23,  // the index at which the file has too many
  MAT_BITMAP_NAMES = 64,
  MAT_BITMAP_NAME_BYTES = 8,
};

// Restitution, sliding and rolling friction in thousandths, for dry (0) and wet (1) ground.
struct MAT_RESPONSE {
  u16 restitution, sliding, rolling;
};

// The search used while the file is read: the token within the window bytes from the cursor,
// never over the text's last byte; found, the cursor moves to it. Either way the cursor then
// moves on by the token's length. 1 when found.
u16 MatFindToken(const char** cursor, const char* end, const char* token, u32 window);
// Reads the current course's materials file; every problem is fatal.
void MatLoadMaterials();
u16 MatMaterialCount();
const MAT_RESPONSE* MatResponse(u16 material, u16 set);  // sets 0 (dry) and 1 (wet)
// The bitmap name of collision-object type 6 + index ("" past the names read).
const char* MatBitmapName(u16 index);
void MatResetModule();
