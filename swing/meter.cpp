/*
 * Turns the depth of a backswing into a meter percent and draws that percent as a bar. The curves
 * hold no state. The drawing remembers, for both rows, how far it has got, so a call paints only
 * the pixels between the last value and the new one: upward in the backswing, then erasing
 * downward from near the peak. MouResetMeterRows must come between swings, because the first
 * downswing call marks the row as erasing.
 */
#include "swing/meter.h"

#include <algorithm>
#include <cmath>

#include "core/maths.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "swing/clubs.h"
#include "swing/lie.h"
#include "swing/mouse.h"

namespace {
const f64 MOU_PI = 3.1415927;
const f64 MOU_PUTT_ANGLE = 0.94247781;
}  // namespace

f64 MouMeterCurveLong(f64 u) { return u > 0 ? 125.0 * (1.0 - std::pow(0.2, u)) : 200.0 * u; }

f64 MouMeterCurvePutt(f64 u) {
  const f64 a = MOU_PUTT_ANGLE;
  if (u < 0) return 200.0 * u;
  if (u < 1) return (std::sin((u - 1) * a) / std::sin(a) + 1) * 100.0;
  // Chosen so that the slopes agree at u = 1: 25 * -b = 100 * a / sin(a), about 116.5 on both
  // sides.
  const f64 b = -100.0 * a / std::sin(a) / 25.0;
  return 125.0 - 25.0 * std::exp(b * (u - 1));
}

f64 MouMeterCurveForClub(u8 club, f64 u) {
  if (club == CLB_PUTT) return MouMeterCurvePutt(u);
  const f64 wood = PhyGetClub(CLB_1W).reach, putter = PhyGetClub(CLB_PUTT).reach;
  const f64 longer = MouMeterCurveLong(u);
  return longer +
         (MouMeterCurvePutt(u) - longer) * (PhyGetClub(club).reach - wood) / (putter - wood);
}

f64 MouMeterBackswingPercent(u8 club, f64 u, f64* ease_ratio) {
  if (u < 0) u = 0;
  if (u > 0 && u < 1) {
    // At u = 0.5 this gives 0.459 for the putter and 0.293 for other clubs. At 0, and from 1 up,
    // *ease_ratio is not written and keeps its earlier value.
    const f64 e = club == CLB_PUTT ? 1 - std::cos((1 + u) * MOU_PI / 4) / 0.70710678
                                   : 1 - std::cos(u * MOU_PI / 2);
    *ease_ratio = e != 0 ? e / u : 0;
    u = e;
  }
  return MouMeterCurveForClub(club, u);
}

namespace {
struct MOU_METER_ROW {
  i16 extent;   // the next pixel to draw
  i16 largest;  // the largest extent of the backswing; MOU_METER_CLEARED once erasing
};
const i16 MOU_METER_CLEARED = -32767;
const i16 MOU_METER_LOW_EDGE = 105;  // left of it only the downswing's way past the ball shows
MOU_METER_ROW mou_meter_rows[2] = {{MOU_METER_ZERO, MOU_METER_CLEARED},
                                   {MOU_METER_ZERO, MOU_METER_CLEARED}};
const i16 mou_meter_rows_y[2] = {466, 449};
// Palette colours of the three lines by style: backswing fill, overswing, the bar's track.
const u8 mou_meter_colours[4][3] = {{21, 22, 23}, {24, 25, 26}, {1, 1, 1}, {1, 1, 1}};

void MouFillMeterSpan(i16 y, i16 x0, i16 x1, u16 style) {
  const u8* colours = mou_meter_colours[style & 3];
  for (i16 line = 0; line < 3; ++line)
    ScrFillRect(0, colours[line], x0, static_cast<i16>(y + line), static_cast<i16>(x1 - x0 + 1), 1);
}
}  // namespace

i16 MouMeterPixel(f64 value) {
  // Gives short putts more of the bar: value 0.2 lands on pixel 176 instead of 151. Both formulas
  // reach 301 at 0.8, so there is no jump.
  if (MouGetLie()->club == CLB_PUTT && value > 0 && value < 0.8)
    return static_cast<i16>(MthTruncToI32(200 * std::pow(1.25 * value, 0.7) + MOU_METER_ZERO));
  return static_cast<i16>(MthTruncToI32(MOU_METER_ZERO + (value > 0 ? 250 : 94) * value));
}

void MouDrawMeterSpan(i16 y, i16 x0, i16 x1, u16 style) {
  if (x1 < x0) return;
  // Painted under both settings, and the setting is left at 1 whatever it was before.
  ScrSetWriteToDisplay(0);
  MouFillMeterSpan(y, x0, x1, style);
  ScrSetWriteToDisplay(1);
  MouFillMeterSpan(y, x0, x1, style);
}

void MouDrawMeterRange(i16 y, i16 from, i16 to, u16 style) {
  if (from > to) return;
  if (to >= MOU_METER_FULL) {
    MouDrawMeterSpan(y, static_cast<i16>(MOU_METER_BAR_X + from),
                     MOU_METER_BAR_X + MOU_METER_FULL - 1, style);
    from = MOU_METER_FULL;
    style |= 1;
  }
  // Pixels 98 to 104 are never painted here. Erasing 90..120 in style 2 clears 105..120, then
  // fills 90..97 in style 0.
  if (from < MOU_METER_LOW_EDGE) {
    MouDrawMeterSpan(y, MOU_METER_BAR_X + MOU_METER_LOW_EDGE,
                     static_cast<i16>(MOU_METER_BAR_X + to), style);
    to = 97;
    if (to < from) return;
    style = static_cast<u16>(style - 2);
  }
  MouDrawMeterSpan(y, static_cast<i16>(MOU_METER_BAR_X + from),
                   static_cast<i16>(MOU_METER_BAR_X + to), style);
}

void MouDrawPowerMeter(u16 row, u16 downswing, f64 value, f64 marker) {
  MOU_METER_ROW& r = mou_meter_rows[row & 1];
  const i16 y = mou_meter_rows_y[row & 1];
  const i16 pixel = MouMeterPixel(value);
  if (!downswing) {
    MouDrawMeterRange(y, r.extent, pixel, 0);
    r.extent = static_cast<i16>(pixel + 1);
    r.largest = std::max(r.largest, r.extent);
  } else {
    if (r.largest != MOU_METER_CLEARED) {
      // The extent is one past the last pixel drawn, so a peak at 200 starts the erasing at 198
      // and leaves 199 and 200 standing as a mark.
      r.extent = static_cast<i16>(r.largest - 3);
      r.largest = MOU_METER_CLEARED;
    }
    MouDrawMeterRange(y, pixel, r.extent, 2);
    r.extent = static_cast<i16>(pixel - 1);
  }
  const i16 mark = MouMeterPixel(marker);
  // Drawn after the range, so the fill or the erasing does not cover it. A marker at the zero
  // pixel is not shown.
  if (mark != MOU_METER_ZERO) {
    const i16 x = static_cast<i16>(mark + MOU_METER_BAR_X);
    MouDrawMeterSpan(y, x, x, 1);
  }
}

void MouResetMeterRows() {
  for (MOU_METER_ROW& r : mou_meter_rows) r = {MOU_METER_ZERO, MOU_METER_CLEARED};
}
