// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"

// The green grid drawn into a photo: nothing yet.
void GrdDrawGreenGrid(MEMHANDLE image, u16 photo);
