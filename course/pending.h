// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

// Occlusion of a sprite's mask by the hole's objects and the photo's nearer ground: nothing
// is built yet, so nothing is hidden (0).
u16 OccBuildMask(MEMHANDLE mask, const i16 rectangle[4], f64 depth, i16 view, u16 cache_kind);
