// The cup: near the pin the ball is moved by a small model of the hole (a capture circle of
// 0.06 m, a rounded rim, a wall and a floor 0.15 m below the pin) with its own gravity and
// 1 ms sub-steps. Lengths are metres in doubles here.
#pragma once

#include "core/types.h"

// Moves the ball from position through dt when the cup concerns it, writing the new position
// (x, y, z, ground) to out: 1. 0 when the ball is not in the cup and does not enter it (out
// untouched).
u16 PhyCupStep(const i32 position[4], i32 out[4], f64 dt);
// A vector turned into the frame whose +y is the normal, and back.
void PhyToNormalFrame(f64 vector[3], const f64 normal[3]);
void PhyFromNormalFrame(f64 vector[3], const f64 normal[3]);
