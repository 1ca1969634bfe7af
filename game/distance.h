// Every distance the player reads, in yards, feet and inches or in metres.
#pragma once

#include "core/types.h"

enum : u16 {
  GAM_DISTANCE_TEXT_BYTES = 16,  // the least a caller's buffer holds
  GAM_TEXT_YARDS = 400,          // the unit word after a number of yards
  // The style word: the low four bits choose the style (0, 1, 2, 4 or 8; others write nothing).
  GAM_DISTANCE_STYLE_MASK = 15,
  GAM_DISTANCE_NO_UNIT = 16,
  GAM_DISTANCE_NO_HUNDREDTHS = 2 | 8,  // in metres
};

// Writes distance (16.16 metres, shown by its absolute value) by the units option and style.
void GamFormatDistance(char* out, i32 distance, u16 style);
// The hundredths of a 16.16 value's magnitude, truncated.
u16 GamFormatHundredths(i32 value);
