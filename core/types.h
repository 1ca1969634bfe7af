// The fixed-width types, and the handle of a memory block.
#pragma once

#include "platform/types.h"

// Handle of a memory block (0 = none).
typedef u16 MEMHANDLE;
