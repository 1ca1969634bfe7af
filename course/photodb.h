// The hole's photo database: a camera and a default aim column per photo, the names of the photo
// files, and the index of the hole's packed photo file, loaded with the database.
#pragma once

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

// One record of the database, read field by field from its 34 stored bytes: photo, a word not
// read, the aim column, the camera.
struct PHOTO_RECORD {
  u16 photo;
  u16 unused;
  u16 aim_x;
  CAMERA_VIEW camera;
};

// Reads "HOLEhh.DBF" in the course's general folder into a MID_PHOTO block of its stored
// records; without "-j" loads the hole's packed photo index, whose result it returns. A hole
// without a database has none (block 0, count 0): its photos load as nothing.
u16 PhoLoadDatabase(u8 hole, MEMHANDLE* database, u16* count);
MEMHANDLE PhoDatabaseBlock();   // 0 when no database is loaded
u16 PhoRecordIndex(u16 photo);  // fatal without a database or for a photo it lacks
void PhoGetRecord(u16 index, PHOTO_RECORD* out);
void PhoDecodeRecord(const u8* bytes, PHOTO_RECORD* out);  // one stored record
// The photo's camera, valid until the next call.
u16 PhoGetCamera(u16 photo, MEMHANDLE database, CAMERA_VIEW* out);
const CAMERA_VIEW* PhoCameraBlock(u16 photo);
i32 PhoCameraEye(u16 photo, i32 eye[3]);  // the heading; the eye copied out
u16 PhoDatabaseCount();
void PhoGetPackIndex(CONCAT_HEADER* header, MEMHANDLE* types, MEMHANDLE* offsets);
void PhoFreePackIndex();

// "<CD path>courseNN\HOLEhh\hhpppp.JPG" of the current course, in a static buffer.
const char* PhoBuildJpegPath(const PHOTO_KEY* key);

void PhoDatabaseResetModule();
