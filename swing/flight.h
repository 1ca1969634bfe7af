// One step of the ball: flight under gravity, drag and lift from spin and wind; the landing on
// the spline ground and its bounce by the material's restitution and friction; rolling and
// sliding in contact; grass drag; water and special areas; the hole's solid objects; the cup;
// and the rule that decides the ball has come to rest. Works on the one BALL_STATE; positions
// are 16.16 metres (x, y, z and the ground height under it), everything else doubles.
#pragma once

#include "core/types.h"

// Per-material response of the ground and objects in thousandths, blended per shot for the
// match's dryness: restitution, sliding friction at a bounce, rolling friction.
enum : u16 { PHY_MATERIALS = 23 };
struct PHY_RESPONSE_TABLES {
  u16 restitution[PHY_MATERIALS];
  u16 sliding[PHY_MATERIALS];
  u16 rolling[PHY_MATERIALS];
};
PHY_RESPONSE_TABLES* PhyResponseTables();
void PhyFlightResetModule();  // every response 0, as at process start

// Grass drag in thousandths per m/s of a ground material (sand only for a ball in contact),
// 0 for none.
u16 PhyGrassDrag(u8 material, u16 in_contact);

// One step of length dt from position (updated in place); deadline is handed on to the lie
// look-ups; done is the fraction of the step already used (1.0 for a full step).
void PhyFlightStep(i32 position[4], u32 deadline, f64 dt, f64 done);
// The bounce on a surface whose normal is +y of the frame of velocity and spin (both updated);
// sets the bounce result and the pending event. object 1 for an object surface.
void PhyBounce(f64 velocity[3], f64 spin[3], u8 material, u16 object, f64 dt);
// A bounce off a solid object: the bounce result leaves ground contact.
void PhyBounceOffObject(f64 velocity[3], f64 spin[3], u8 material);
// Where the segment from start to end meets the ground (hit written): the fraction of the
// vertical way, 0..1. An end off the map: 1.0 and the end.
f64 PhySegmentGroundHit(const i32 start[4], i32 hit[4], const i32 end[4]);
// Counts a landing at the point; the first one keeps its sample, the point and the carry
// from the start: 1 for it.
u16 PhyCountLanding(const i32 point[3]);
// Stops a ball whose velocity or spin has run away (999 m/s, 9999 rad/s).
void PhyClampRunaway();
