// Distance texts (see distance.h).
#include "game/distance.h"

#include <cstdio>

#include "core/options.h"
#include "gfx/toolkit/textbitmap.h"

namespace {
const f64 GAM_YARDS_PER_METRE = 1.0936133;
const i64 GAM_ONE = 65536;
// Limits in feet below which a smaller unit is shown.
const i32 GAM_FEET_FOR_YARDS = 7, GAM_FEET_FOR_FEET = 2, GAM_FEET_FOR_INCHES_STYLE = 20;
const u16 GAM_METRES_FOR_HUNDREDTHS = 20;

// Works in 64 bits, where even the lowest i32 has a positive counterpart.
i64 GamMagnitude(i64 value) { return value < 0 ? -value : value; }
// A whole count of a 16.16 value scaled by factor, kept as the 16-bit value it is shown as.
u16 GamWhole(i64 value, i64 factor) {
  // Scaling before the division keeps the fraction: 1.5 yards (98304) times 36 gives 54 inches,
  // where whole yards first would give 36. The result is truncated, not rounded.
  return static_cast<u16>(GamMagnitude(value * factor / GAM_ONE));
}

void GamFormatYards(char* out, i32 yards, bool unit) {
  if (unit)
    std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%3d %s", yards, WinGetTextByID(GAM_TEXT_YARDS));
  else
    std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%3d", yards);
}
void GamFormatInches(char* out, i32 inches) {
  std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%2d\"", inches);
}

void GamFormatImperial(char* out, i32 distance, u16 style, bool unit) {
  // Ten metres (655360) become 716710, which is 10 yards, 32 feet or 393 inches; each is the whole
  // distance in that unit, not a remainder.
  const i64 y = static_cast<i64>(distance * GAM_YARDS_PER_METRE);
  const u16 yards = GamWhole(y, 1), feet = GamWhole(y, 3), inches = GamWhole(y, 36);
  switch (style) {
    case 0:
      // Half a metre is 1 foot when truncated, so it shows as 19 inches.
      if (feet < GAM_FEET_FOR_FEET)
        GamFormatInches(out, inches);
      else if (feet < GAM_FEET_FOR_YARDS)
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%3d'", feet);
      else
        GamFormatYards(out, yards, unit);
      break;
    case 1: GamFormatYards(out, yards, unit); break;
    case 2:
      // Five metres are 16 feet and 196 inches, shown as 16' 4" since 196 % 12 is 4. Ten metres
      // pass the limit and show 10 yards and 32 % 3 = 2 feet.
      if (feet < GAM_FEET_FOR_INCHES_STYLE)
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%2d' %2d\"", feet, inches % 12);
      else if (unit)
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%3d %s %2d'", yards,
                      WinGetTextByID(GAM_TEXT_YARDS), feet % 3);
      else
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%3d %2d'", yards, feet % 3);
      break;
    case 4:
      if (feet < GAM_FEET_FOR_FEET)
        GamFormatInches(out, inches);
      else
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%d'", feet);
      break;
    case 8:
      if (yards < 1)
        std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%2d'", feet);
      else
        GamFormatYards(out, yards, unit);
      break;
  }
}

void GamFormatMetres(char* out, i32 distance, u16 style_word, bool unit) {
  const i64 whole = GamMagnitude(distance / GAM_ONE);
  int n = std::snprintf(out, GAM_DISTANCE_TEXT_BYTES, "%lld", static_cast<long long>(whole));
  // The mask covers bits 2 and 8, so those two styles show whole metres at any distance. In the
  // others 12.75 m keeps its hundredths, and from 20 m on they are dropped.
  if (!(style_word & GAM_DISTANCE_NO_HUNDREDTHS) && whole < GAM_METRES_FOR_HUNDREDTHS)
    n +=
        std::snprintf(out + n, GAM_DISTANCE_TEXT_BYTES - n, ".%02u", GamFormatHundredths(distance));
  if (unit) std::snprintf(out + n, GAM_DISTANCE_TEXT_BYTES - n, " m");
}
}  // namespace

void GamFormatDistance(char* out, i32 distance, u16 style_word) {
  const u16 style = style_word & GAM_DISTANCE_STYLE_MASK;
  if (style != 0 && style != 1 && style != 2 && style != 4 && style != 8) return;
  const bool unit = !(style_word & GAM_DISTANCE_NO_UNIT);
  if (OptGetOption(OPT_IMPERIAL_UNITS) == 1)
    GamFormatImperial(out, distance, style, unit);
  else
    GamFormatMetres(out, distance, style_word, unit);
}

u16 GamFormatHundredths(i32 value) {
  // Taking the magnitude first makes -1.25 give 25 like 1.25; masking the negative value itself
  // would give 75.
  return static_cast<u16>((GamMagnitude(value) & 0xFFFF) * 100 / GAM_ONE);
}
