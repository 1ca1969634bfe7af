// The hole's photographs: the photo database (a camera and a default aim column per photo),
// the names of the photo files (loose, or members of the hole's packed data file), a cache of
// decoded pictures with their depth buffers, the background load of one photo in time slices
// through the prefetch list, the green-grid decision and the current photo.
#pragma once

#include <cstddef>

#include "core/camera.h"
#include "core/packfile.h"
#include "core/types.h"

// A key: bits 0-15 the photo, 16-20 the hole, 21-28 the course's low 8 bits, 29 the grid flag.
// The same photo with and without the flag are two cache entries, grid twins.
typedef u32 PHOTO_KEY;
enum : u32 { PHO_GRID_FLAG = 1u << 29 };
inline PHOTO_KEY PhoMakeKey(u16 photo, u32 hole, u32 course) {
  return photo | (hole & 31) << 16 | (course & 0xFF) << 21;
}
inline u16 PhoKeyPhoto(PHOTO_KEY key) { return static_cast<u16>(key & 0xFFFF); }
inline u32 PhoKeyHole(PHOTO_KEY key) { return key >> 16 & 31; }

enum : u32 {
  PHO_HEADER_SIZE = 12,
  PHO_COUNT_OFFSET = 6,
  PHO_RECORD_SIZE = 34,
  PHO_CAMERA_OFFSET = 6
};
enum : u16 { PHO_MAX_SLOTS = 5, PHO_SMALL_SLOTS = 2, PHO_WIDTH = 640, PHO_HEIGHT = 480 };
// The prefetch item type of a photo load.
enum : u8 { PHO_PREFETCH_TYPE = 0x44 };

// One record of the database, read field by field from its 34 stored bytes: photo, a word not
// read, the aim column, the camera.
struct PHOTO_RECORD {
  u16 photo;
  u16 unused;
  u16 aim_x;
  CAMERA_VIEW camera;
};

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

// Reads "HOLEhh.DBF" in the course's general folder into a MID_PHOTO block of its stored
// records; without "-j" loads the hole's packed photo index, whose result it returns. A hole
// without a database has none (block 0, count 0): its photos load as nothing.
u16 PhoLoadDatabase(u8 hole, MEMHANDLE* database, u16* count);
u16 PhoRecordIndex(u16 photo);  // fatal without a database or for a photo it lacks
void PhoGetRecord(u16 index, PHOTO_RECORD* out);
void PhoDecodeRecord(const u8* bytes, PHOTO_RECORD* out);  // one stored record
// The photo's camera, valid until the next call.
u16 PhoGetCamera(u16 photo, MEMHANDLE database, CAMERA_VIEW* out);
const CAMERA_VIEW* PhoCameraBlock(u16 photo);
i32 PhoCameraEye(u16 photo, i32 eye[3]);  // the heading; the eye copied out
u16 PhoDatabaseCount();
u16 PhoDefaultAimX();  // of the current photo
void PhoGetPackIndex(CONCAT_HEADER* header, MEMHANDLE* types, MEMHANDLE* offsets);

// "<CD path>courseNN\HOLEhh\hhpppp.JPG" of the current course, in a static buffer.
const char* PhoBuildJpegPath(const PHOTO_KEY* key);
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
