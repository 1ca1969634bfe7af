// Whether the golfer could swing at a ball lying at a point, as seen from a photo: the ground
// beside the ball within the club's reach, solids where the golfer stands, silhouettes filling
// the golfer's place and objects inside the sweep of the club. Positions are 16.16 metres.
#pragma once

#include "core/types.h"

// The ground codes a blocked swing writes into the lie's high byte (its bit 7 kept).
enum : u8 { GND_TOO_CLOSE = 17, GND_OBSTRUCTED = 19 };
// How many silhouette cells in the golfer's place a swing allows.
enum : u16 { SOL_SWING_ALLOWANCES = 20 };

// 1 when the golfer can swing at the ball from that photo; 0 when something blocks it, with
// GND_TOO_CLOSE or GND_OBSTRUCTED in lie[1] (lie[0] is the material), except for a ball in
// water, which leaves the lie unchanged. The golfer stands on the photo's left of the ball
// for a right-handed player and on its right for a left-handed one.
u16 SolSwingObstructed(const i32 ball[3], u16 photo, u8 lie[2]);
// 1 when a vertical probe through the point meets an object around a water solid.
u16 SolPointInWaterSolid(const i32 point[3]);
// Whether the nearer edge (radius) of an object at offset (x and z; shortened in place by the
// radius) lies inside the ellipse with half axes `along` along forward (length 65536) and
// `across` across it. An offset of length 0 gives 1.
u16 SolInsideSwingEllipse(i32 offset[3], const i32 forward[3], i32 across, i32 along, i32 radius);
