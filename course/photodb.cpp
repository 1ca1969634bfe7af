/*
 * Reads a hole's photo database into one block of raw 34-byte records and answers lookups by photo
 * number or by index, decoding a record when it is asked for. PhoLoadDatabase sets the module's
 * handle, count and pack index, which the lookups then share, so it has to run first. The path
 * builder writes into one static buffer and depends on the current course.
 */
#include "course/photodb.h"

#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/views.h"

namespace {
MEMHANDLE pho_database = 0;
u16 pho_count = 0;
u8 pho_hole = 0;
CONCAT_HEADER pho_pack{};
MEMHANDLE pho_pack_types = 0, pho_pack_offsets = 0;
char pho_path[PRE_NAME_SIZE];

// The stored record at an index of the database block.
const u8* PhoRecordBytes(u16 index) {
  void* pointer = nullptr;
  if (!pho_database || MemGetPointerFromID(pho_database, &pointer) != 0 || !pointer)
    ErrFatalF("Photo database not loaded, or memory corrupted!");
  return static_cast<const u8*>(pointer) + u32{index} * PHO_RECORD_SIZE;
}
}  // namespace

u16 PhoLoadDatabase(u8 hole, MEMHANDLE* database, u16* count) {
  char name[CFG_PATH_SIZE + 64];
  CrsGeneralFolder(-1, name, sizeof name);
  const size_t at = std::strlen(name);
  std::snprintf(name + at, sizeof name - at, "HOLE%02u.DBF", hole);
  *database = 0;
  *count = 0;
  // Cleared before the file is opened, so a hole without a file keeps nothing of the previous one.
  // The old record block is only forgotten here, not freed.
  pho_database = 0;
  pho_count = 0;
  PhoFreePackIndex();
  // An installation without the hole's photos shows none.
  i16 file = -1;
  if (FilOpen(&file, name, FIL_READ) != 0) return 0;
  u8 head[PHO_HEADER_SIZE];
  const i32 length = FilLength(file);
  if (length < static_cast<i32>(PHO_HEADER_SIZE) ||
      FilRead(file, head, PHO_HEADER_SIZE) != static_cast<i32>(PHO_HEADER_SIZE))
    ErrFatalF("Bad photo data base: %s", name);
  const u16 records = BytGetU16(head + PHO_COUNT_OFFSET);
  // The file must hold every record its header counts: 10 records need 12 + 10 * 34 = 352 bytes. A
  // longer file passes.
  if (static_cast<u32>(length) < PHO_HEADER_SIZE + u32{records} * PHO_RECORD_SIZE)
    ErrFatalF("Bad photo data base: %s", name);
  void* pointer = nullptr;
  const u32 bytes = u32{records} * PHO_RECORD_SIZE;
  if (records == 0 || MemAllocateMemory(bytes, database, &pointer, MID_PHOTO, 0) != 0)
    ErrFatalF("Unable to allocate photo data base memory\n");
  if (FilRead(file, pointer, bytes) != static_cast<i32>(bytes))
    ErrFatalF("Bad photo data base: %s", name);
  FilClose(file);
  *count = records;
  pho_database = *database;
  pho_count = records;
  pho_hole = hole;
  if (SysCourseDataSwitch == 0) return 0;
  char index[CFG_PATH_SIZE + 64];
  // Photo 1 serves only to get the folder: for hole 7 the tail "HOLE07\070001.JPG" is cut after
  // the backslash and becomes "HOLE07\HOLE07.IND".
  PHOTO_KEY key = PhoMakeKey(1, hole, CrsGetCurrentCourse());
  std::snprintf(index, sizeof index, "%s", PhoBuildJpegPath(&key));
  char* slash = std::strrchr(index, '\\');
  const size_t folder = slash ? static_cast<size_t>(slash - index + 1) : 0;
  std::snprintf(index + folder, sizeof index - folder, "HOLE%02u.IND", hole);
  return PakOpenConcatFile(index, &pho_pack, &pho_pack_types, &pho_pack_offsets);
}

void PhoDecodeRecord(const u8* bytes, PHOTO_RECORD* out) {
  out->photo = BytGetU16(bytes);
  out->unused = BytGetU16(bytes + 2);
  out->aim_x = BytGetU16(bytes + 4);
  CamReadRecord(bytes + PHO_CAMERA_OFFSET, &out->camera);
}

void PhoGetRecord(u16 index, PHOTO_RECORD* out) { PhoDecodeRecord(PhoRecordBytes(index), out); }

u16 PhoRecordIndex(u16 photo) {
  // Called for its check alone: without a database the loop would run zero times and the error
  // would blame the photo number.
  PhoRecordBytes(0);
  for (u16 i = 0; i < pho_count; ++i)
    if (BytGetU16(PhoRecordBytes(i)) == photo) return i;
  ErrFatalF("Unable to find photo offset from photo number!");
  return 0;
}

// The index is searched in the loaded database but applied to the block passed in, so both must
// hold the same records in the same order.
u16 PhoGetCamera(u16 photo, MEMHANDLE database, CAMERA_VIEW* out) {
  void* pointer = nullptr;
  const u16 rc = MemGetPointerFromID(database, &pointer);
  if (rc != 0) return rc;
  CamReadRecord(static_cast<const u8*>(pointer) + u32{PhoRecordIndex(photo)} * PHO_RECORD_SIZE +
                    PHO_CAMERA_OFFSET,
                out);
  return 0;
}

const CAMERA_VIEW* PhoCameraBlock(u16 photo) {
  // Each call overwrites this record, calls through PhoCameraEye included, so a caller that needs
  // two cameras must copy the first.
  static PHOTO_RECORD record;
  PhoGetRecord(PhoRecordIndex(photo), &record);
  return &record.camera;
}

i32 PhoCameraEye(u16 photo, i32 eye[3]) {
  const CAMERA_VIEW* camera = PhoCameraBlock(photo);
  eye[0] = camera->eye_x;
  eye[1] = camera->eye_y;
  eye[2] = camera->eye_z;
  return CamBlockHeading(camera);
}

u16 PhoDatabaseCount() { return pho_count; }

MEMHANDLE PhoDatabaseBlock() { return pho_database; }

void PhoGetPackIndex(CONCAT_HEADER* header, MEMHANDLE* types, MEMHANDLE* offsets) {
  *header = pho_pack;
  *types = pho_pack_types;
  *offsets = pho_pack_offsets;
}

void PhoFreePackIndex() {
  MemFreeMemory(&pho_pack_types);
  MemFreeMemory(&pho_pack_offsets);
  pho_pack = CONCAT_HEADER{};
}

const char* PhoBuildJpegPath(const PHOTO_KEY* key) {
  const u32 hole = PhoKeyHole(*key);
  // Course 5, hole 3, photo 12 ends in "course05\HOLE03\030012.JPG".
  std::snprintf(pho_path, sizeof pho_path, "%scourse%02u\\HOLE%02u\\%02u%04u.JPG",
                PthGetPath(PTH_CD), CrsGetCurrentCourse() % 100, hole, hole, PhoKeyPhoto(*key));
  return pho_path;
}

void PhoDatabaseResetModule() {
  pho_database = 0;
  pho_count = 0;
  pho_hole = 0;
  pho_pack = CONCAT_HEADER{};
  pho_pack_types = pho_pack_offsets = 0;
  pho_path[0] = 0;
}
