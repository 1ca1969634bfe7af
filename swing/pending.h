// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

// 0 when a valid mouse calibration is stored, 1 when the calibration screen is needed.
u16 MouLoadCalibration();
u16 MouCalibrationScreen(u16 intro);

// The collision solids of a hole: until they are built, the four object-list blocks the ground
// loader hands over (COLL and BMAP ".LST", COLL and BMAP ".HDN") are kept, the ones before
// them freed, and all four freed by SolFreeHole.
enum : u16 { SOL_LIST_BLOCKS = 4 };
void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden);
void SolFreeHole();
const MEMHANDLE* SolPendingLists();  // tests: the four blocks kept
void SolPendingReset();              // tests: none kept (the blocks are the memory's)

// Handling checks and tips: no fault, no tip.
u16 MouCheckSampleFaults(const SWING_SAMPLE* sample);
u16 MouChooseSwingTip(u16 force);
u16 MouGiveFeedback(u16 code);

// The flag: a fixed waving period of 5 steps, nothing to scale.
u16 FlgWaveSpeed();
void FlgScaleFrame();

// Pending services of the ball's flight, until their modules exist.
// The hole's solid objects on the ball's path: nothing is hit (0, everything unchanged).
i16 SolSegmentHitsObjects(const i32 start[3], i32 end[3], f64 spin[3], f64 velocity[3], u32 unused);
