// The system options' window ids, until their screen's module owns them.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_SYSOPTIONS = 730,
  MNU_WID_SYSOPTIONS_DONE = 738,
};

