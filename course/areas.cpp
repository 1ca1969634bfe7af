#include "course/areas.h"

#include "core/bytes.h"

u16 TerCheckAreaList(const u8* data, u32 size) {
  if (!data || size < TER_AREAS_OFFSET) return 0;
  const i16 count = static_cast<i16>(BytGetU16(data + 4));
  if (count < 0 || TER_AREAS_OFFSET + static_cast<u64>(count) * TER_AREA_BYTES > size) return 0;
  for (i16 i = 0; i < count; ++i) {
    const u8* area = data + TER_AREAS_OFFSET + TER_AREA_BYTES * static_cast<u32>(i);
    const i16 vertices = static_cast<i16>(BytGetU16(area));
    const u64 offset = BytGetU32(area + 20);
    if (vertices < 1 || offset + static_cast<u64>(vertices) * TER_VERTEX_BYTES > size) return 0;
  }
  return 1;
}
