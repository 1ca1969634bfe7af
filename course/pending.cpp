// Pending course services (see pending.h).
#include "course/pending.h"

u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind) {
  (void)mask, (void)rectangle, (void)depth, (void)view, (void)cache_kind;
  return 0;
}
