// The extra clips of a swing loaded in the background while the swing plays: a reading item of
// the prefetch list reads the clip's header and frames, a building item reads its frame index
// and builds the clip for the scene stage by stage in the time left in each frame, and one call
// then makes the built clip the drawn animation. From the building item's freeing of the old
// frames until AnmRefreshGolferMatte the loaded animation must not be drawn.
#pragma once

#include "core/types.h"

// Queue the reading item, then (once it has finished and its slot is removed) the building
// item of the same clip, an extra clip number of the loaded catalogue swing; 0. A full list
// queues nothing: what the module holds is closed and freed and the animation marked for
// reading again.
u16 AnmPrefetchSwing(u32 clip);
u16 AnmPrefetchSwingBuild(u32 clip);
// The slot id of the item last queued while it runs; 0 when none.
u16 AnmGetPrefetchSlot();
// Abandons the module's own reading or building item (other slots are left alone): the file
// closed, the read block freed, the animation marked for reading again.
void AnmCancelPrefetch(u16 slot_id);
// Makes a clip built since the last call the drawn animation: its header, sprite position,
// occlusion mask and matte. Nothing without such a build.
void AnmRefreshGolferMatte();

// Tests: the stage of the item running or last run, the frames built so far, whether a file is
// held open, and the sprite position the refresh will take.
u16 AnmGetPrefetchStage();
u32 AnmGetPrefetchFrame();
u16 AnmIsPrefetchFileOpen();
void AnmGetPendingScreenPos(i16* x, i16* y);

void AnmPrefetchResetModule();  // back to the state at process start (the blocks are the memory's)
