// The hole's photographs (their database in course/photodb.h): a cache of decoded pictures with
// their depth buffers, read loose or from the hole's packed data file, the background load of
// one photo in time slices through the prefetch list, the green-grid decision and the current
// photo.
#pragma once

#include <cstddef>

#include "core/types.h"
#include "course/photodb.h"

enum : u16 { PHO_MAX_SLOTS = 5, PHO_SMALL_SLOTS = 2, PHO_WIDTH = 640, PHO_HEIGHT = 480 };
// The prefetch item type of a photo load.
enum : u8 { PHO_PREFETCH_TYPE = 0x44 };

struct PHOTO_SLOT {
  PHOTO_KEY key;
  MEMHANDLE image;  // 640 x 480 in the screen layout
  MEMHANDLE depth;  // the photo's depth buffer as stored
  u32 stamp_high, stamp_low;
};

// Slot count (5, or 2 below memory class 4), every slot and the current key cleared; installs
// the name of the photo being loaded for the JPEG error texts.
void PhoInitCache();
void PhoFreeCache();  // every slot and the packed index

u16 PhoDefaultAimX();  // of the current photo

i16 PhoFindSlot(PHOTO_KEY key);  // -1 when not cached
MEMHANDLE PhoSlotImage(const PHOTO_KEY* key, u16* slot);
const PHOTO_SLOT* PhoGetSlot(u16 slot);  // null outside the slot count
u16 PhoGetSlotCount();

// Puts the photo into the cache and gives its image. wait 0 (the shot sequence only) leaves a
// plain key's load running in the background; a grid key always waits for it.
u16 PhoMakeCurrent(const PHOTO_KEY* key, MEMHANDLE* image, u32 wait);
void PhoSetSlotZBuffer(MEMHANDLE block, PHOTO_KEY key);
void PhoLoadZBuffer(PHOTO_KEY key, u16 depth_slot);
u16 PhoSetCurrent(PHOTO_KEY key);
void PhoGetCurrentKey(PHOTO_KEY* out);
u16 PhoSetViewsFromPhoto(PHOTO_KEY key);
u16 PhoSetSecondView(const PHOTO_KEY* key);
void PhoDecideGrid(PHOTO_KEY* key);

struct BITMAP_INFO;
u16 PhoLoadHolePhotoImage(u8 hole, u16 photo, BITMAP_INFO* out);
u16 PhoLoadHolePhotoNoGrid(u8 hole, u16 photo, BITMAP_INFO* out);
void PhoRedisplayCurrent();
void PhoForgetImage(MEMHANDLE image);

// The background load: the prefetch list's callback, the picture being loaded, the item id
// of the load (0 when none runs on the list) and the name of the file being read.
u16 PhoPrefetchCallback(u16 op, u32 arg, u16 slot_id);
MEMHANDLE PhoPrefetchImage();
u16 PhoPrefetchHandle();
void PhoPrefetchFileName(char* out, size_t size);
bool PhoLoadRunning();  // a load not yet finished or cancelled

void PhoResetModule();
