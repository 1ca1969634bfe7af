// The hole loader: a course made current with its materials and divots, a hole's ground, hole
// file, photo database and first photo loaded, and the hole's data freed.
#pragma once

#include "core/types.h"

// Loads the course file (failures fatal), points an installed course's data path at it, and
// loads its materials and starts its divots afresh.
void CrsSetCurrentCourse(u32 course);
struct BITMAP_INFO;
// Frees the hole's blocks; loads its ground, its hole file and its photo database; sets the
// players up on the tee and loads the current player's photo into `out`, made current
// (failures fatal): 0.
u16 CrsLoadCurrentHole(BITMAP_INFO* out);
// Hole 0: the practice ground, the pin at (0, 0, -225 m); no hole file.
void CrsLoadPracticeHole();
// The current player's photo loaded again into the cleared record and made current: the
// status of making it current, or the photo number's error.
u16 CrsReloadStartPhoto(BITMAP_INFO* out);
// A photo loaded without the green grid and made current (failures fatal): the status of
// making it current.
u16 CrsLoadPhotoWithoutGrid(BITMAP_INFO* out, u16 photo);

// Frees the hole's blocks, depth buffers, collision objects and video.
void CrsFreeHoleData();
void CrsResetCourse();
void CrsShutdown();

// Makes a course on the CD current when its folder (and the hole's, for a hole other than 0)
// is reachable: its course file is loaded when it is not the current course, and a hole sets
// the disc state to its disc. 1, or 0 with nothing changed.
u16 CdrSelectCourse(u32 course, u16 hole);
