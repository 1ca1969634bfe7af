// Pending services of the swing and ball physics, until those modules exist.
#pragma once

#include "core/types.h"

void ClbLoadGroundEffects();
void ClbStartup();
void WndSetActive(u16 active);
// 0 when a valid mouse calibration is stored, 1 when the calibration screen is needed.
u16 MouLoadCalibration();
u16 MouCalibrationScreen(u16 intro);
// The putting scale of the feedback bar: the step in metres (feet with imperial units) and
// the bar's x of the notch for putts of 1 to 19 steps (0xFFFF beyond the putter's reach).
// Until club distances are loaded: the built-in tables, 2.0 m or 10 ft.
void ClbPuttScale(f32* step, u16 out[19]);
// Tests: the scale to give instead (null: the built-in tables again).
void ClbPendingSetPuttScale(const f32* step, const u16* positions);

// The collision solids of a hole: until they are built, the four object-list blocks the ground
// loader hands over (COLL and BMAP ".LST", COLL and BMAP ".HDN") are kept, the ones before
// them freed, and all four freed by SolFreeHole.
enum : u16 { SOL_LIST_BLOCKS = 4 };
void SolLoadObjectModels(MEMHANDLE coll_list, MEMHANDLE bmap_list, MEMHANDLE coll_hidden,
                         MEMHANDLE bmap_hidden);
void SolFreeHole();
const MEMHANDLE* SolPendingLists();  // tests: the four blocks kept
void SolPendingReset();              // tests: none kept (the blocks are the memory's)

// The stance a club starts with on a ground code, written into the stance word (bit 15, chip
// mode, kept). Until the club weights exist: every field 0, but a tee height of 3 on the tee.
void MouDefaultStance(u16* stance, u8 club, u8 ground);
