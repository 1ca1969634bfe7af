// The photo choice's test seam, for the tests of its callers.
#pragma once

#include "core/types.h"

// What PhoChoosePhoto does instead; null is the choice itself.
typedef u16 (*PHO_CHOOSE_FAKE)(i32 point[3], u16* photo, u32 mode, u8 material);
void PhoSetChooserOverride(PHO_CHOOSE_FAKE fake);
