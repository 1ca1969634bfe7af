// The one millisecond clock every clock of the program derives from.
#pragma once

#include "core/types.h"

// Milliseconds since the process started, wrapping at 2^32.
u32 PltClockMs();
