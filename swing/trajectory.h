// The stored form of a shot's recording: the sample and event counts, the x, y and z tracks
// each packed by a 4-bit adaptive delta codec, the events, the shot hint and the rest lie. The
// ground track is not stored: unpacking rebuilds it from the terrain, with the rest of the
// shot's results.
#pragma once

#include "core/types.h"

enum : u16 { TRK_STEPS = 60 };
extern const i32 TRK_STEP_TABLE[TRK_STEPS];

// The packed size of n samples and e events.
u32 TrkPackedSize(u32 samples, u32 events);
// One track: its u16 start index, then a code a sample, two to a byte, the first of each pair
// in the low nibble; a half-filled last byte is written out. The cursor moves past it.
void TrkEncodeTrack(u8** cursor, const i32* track, i32 n);
// The n values of a packed track (the increments of the encoder's prediction); the cursor
// moves to the byte after it. The start index must be below TRK_STEPS.
void TrkDecodeTrack(i32* track, const u8** cursor, i32 n);
u16 TrkReadU16(const u8** cursor);

// 0 when the packed trajectory at offset of the size bytes is whole: counts within the
// recorder's limits, every byte the counts give inside the block, every start index within
// the step table; else EC_SHOT_RELOAD. Reads nothing outside the block, changes nothing.
u16 PhyCheckPackedTrajectory(const u8* block, u32 size, u32 offset);
// Grows the block to offset + the packed size and writes the shot driver's recording there.
void PhyPackTrajectory(MEMHANDLE* block, u32 offset);
// Reads a checked packed trajectory into the shot driver's recording and rebuilds the ground
// track, the rest, the rest lie (holed when the ball ends over the hole), the distances and
// the rating of the shot.
void PhyUnpackTrajectory(MEMHANDLE block, u32 offset);
