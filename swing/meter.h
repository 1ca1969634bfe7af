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
