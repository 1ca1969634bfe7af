// The power meter's curves: the meter percent shown for a depth of the backswing (u: 0 at
// address, 1 at a full backswing, beyond it an overswing).
#pragma once

#include "core/types.h"

// 125 x (1 - 0.2^u) for u > 0 (100 at u = 1, approaching 125); 200 u otherwise.
f64 MouMeterCurveLong(f64 u);
// The putter's: 200 u below 0; a sine rising to 100 at u = 1; then approaching 125 with the
// same slope at 100.
f64 MouMeterCurvePutt(f64 u);
// The curve of a club: the putter's for the putter; for any other club the long curve moved
// toward the putter's by the club's reach between the 1 Wood's and the putter's.
f64 MouMeterCurveForClub(u8 club, f64 u);
// The backswing's meter: u (at least 0) eased when 0 < u < 1 (the putter on a slower start),
// the ratio of the eased to the raw depth then kept in *ease_ratio, and read on the club's
// curve. The club table must be filled.
f64 MouMeterBackswingPercent(u8 club, f64 u, f64* ease_ratio);

// The meter on the feedback bar (row 0 at y 466, row 1 at 449): the value and the timing
// marker as meter percent / 125.
enum : i16 { MOU_METER_ZERO = 101, MOU_METER_FULL = 301, MOU_METER_BAR_X = 138 };
void MouDrawPowerMeter(u16 row, u16 downswing, f64 value, f64 marker);
// From and to are meter pixels; style 0 backswing fill, 1 overswing, 2 and 3 erase.
void MouDrawMeterRange(i16 y, i16 from, i16 to, u16 style);
void MouDrawMeterSpan(i16 y, i16 x0, i16 x1, u16 style);
// The meter pixel of a value.
i16 MouMeterPixel(f64 value);
// Both rows empty: drawn extent 101, largest extent -32767.
void MouResetMeterRows();
