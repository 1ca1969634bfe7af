/*
 * Keeps a small cache of hole photos, each slot holding a decoded picture and its depth buffer,
 * and sets the camera views from them. PhoMakeCurrent answers from the cache, copies the plain
 * version of a gridded photo, or evicts a slot and starts a load. The single load lives in
 * pho_load and advances by phases: JPEG read and decoded, sky rendered into the picture, depth
 * buffer read and handed to the slot. The prefetch list drives it through PhoPrefetchCallback;
 * when that list is full, PhoRunLoadNow does. The hole's photo database must be in place before a
 * photo can be shown.
 */
#include "course/scene/photo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/scene/greengrid.h"
#include "course/sky.h"
#include "course/views.h"
#include "course/zbuffer.h"
#include "gfx/image.h"
#include "gfx/jpeg.h"
#include "gfx/screen.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"

namespace {
const f32 PHO_GRID_DISTANCE = 2696670.0f;  // 16.16, about 41 m
const u16 PHO_PATH_SIZE = PRE_NAME_SIZE;

PHOTO_SLOT pho_slots[PHO_MAX_SLOTS];
// Slots from this count on are not used or searched.
u16 pho_slot_count = PHO_MAX_SLOTS;
PHOTO_KEY pho_current = 0;

// The phases of a background load.
enum PHO_PHASE : u16 {
  PHASE_IDLE,
  PHASE_READ_JPEG,
  PHASE_BEGIN_DECODE,
  PHASE_DECODE,
  PHASE_OPEN_SKY,
  PHASE_READ_SKY,
  PHASE_SKY_SETUP,
  PHASE_SKY_PROCESS,
  PHASE_OPEN_DEPTH,
  PHASE_READ_DEPTH,
  PHASE_FINISH,
};

// The one load the callback runs.
struct PHO_LOAD {
  u16 phase;
  char name[PHO_PATH_SIZE];
  // -1 when no file is open. A packed hole keeps its one data file open from the picture to the
  // depth buffer.
  i16 file;
  // Set by PhoOpenMember so that the first read step after an opening does nothing, which keeps
  // the cost of opening and reading in separate steps.
  bool skip_read;
  PRE_READ_STATE read;
  // The same handle PhoMakeCurrent puts into the cache slot, so the slot's picture fills up while
  // the load runs.
  MEMHANDLE picture;
  JPEG_SOURCE source;
  JPEG_TARGET target;
  u16 decode_state;
  PHOTO_KEY key;
  u16 item;  // the prefetch item id; 0 when run without one
};
PHO_LOAD pho_load{PHASE_IDLE, {}, -1, false, {}, 0, {}, {}, 0, 0, 0};

bool PhoPacked() { return SysCourseDataSwitch != 0; }

PHOTO_SLOT* PhoSlotOf(PHOTO_KEY key) {
  const i16 i = PhoFindSlot(key);
  return i < 0 ? nullptr : &pho_slots[i];
}

// The stamp is what PhoPickSlot compares, so a slot touched on each use is the last to be evicted.
void PhoTouch(PHOTO_SLOT* slot) {
  WIN_CLOCK now{};
  WinGetClock(&now);
  slot->stamp_high = now.high;
  slot->stamp_low = now.low;
}

void PhoClearSlot(PHOTO_SLOT* slot) {
  MemFreeMemory(&slot->image);
  MemFreeMemory(&slot->depth);
  *slot = PHOTO_SLOT{};
}

PHOTO_SLOT* PhoPickSlot() {
  // A slot with neither block is free and taken first; only a full cache gives up its least
  // recently used photo.
  for (u16 i = 0; i < pho_slot_count; ++i)
    if (!pho_slots[i].image && !pho_slots[i].depth) return &pho_slots[i];
  PHOTO_SLOT* oldest = &pho_slots[0];
  for (u16 i = 1; i < pho_slot_count; ++i) {
    const PHOTO_SLOT& s = pho_slots[i];
    // The two halves compare as one clock value, high word first: {1, 5} is older than {1, 9}, and
    // both are older than {2, 0}.
    if (s.stamp_high < oldest->stamp_high ||
        (s.stamp_high == oldest->stamp_high && s.stamp_low < oldest->stamp_low))
      oldest = &pho_slots[i];
  }
  return oldest;
}

u16 PhoAllocate(u32 size, MEMHANDLE* block, u8 id) {
  void* pointer = nullptr;
  const u16 rc = MemAllocateMemory(size, block, &pointer, id, 0);
  // A failed allocation leaves a zero handle, so later tests see no block.
  if (rc != 0) *block = 0;
  return rc;
}

// The background load's phases. Each returns 0 or the error that is fatal.
void PhoCloseFile() {
  if (pho_load.file >= 0) FilClose(pho_load.file);
  pho_load.file = -1;
}

// Opens the load's current file (a member of the hole's data file, or loose) and allocates its
// block; the length in *length.
u16 PhoOpenMember(u32* length, u8 id) {
  if (PhoPacked()) {
    CONCAT_HEADER pack{};
    MEMHANDLE pack_types = 0, pack_offsets = 0;
    PhoGetPackIndex(&pack, &pack_types, &pack_offsets);
    char member[PHO_PATH_SIZE];
    std::snprintf(member, sizeof member, "%s", pho_load.name);
    const i32 offset = PakFindMember(member, &pack, pack_types, pack_offsets);
    const i32 size = PakGetMemberSize(member, &pack, pack_types, pack_offsets);
    if (offset < 0 || size <= 0) ErrFatalF("Unable to find %s in the photo pack", pho_load.name);
    // Only the first member opens the data file; the sky and the depth buffer just seek in it.
    if (pho_load.file < 0) {
      char data[PHO_PATH_SIZE];
      std::snprintf(data, sizeof data, "%s", pho_load.name);
      char* slash = std::strrchr(data, '\\');
      const size_t at = slash ? static_cast<size_t>(slash - data + 1) : 0;
      // Keeps the folder and replaces the file name, so hole 7 reads HOLE07.CMP beside the photo's
      // own path.
      std::snprintf(data + at, sizeof data - at, "HOLE%02u.CMP", PhoKeyHole(pho_load.key));
      FilOpen(&pho_load.file, data, FIL_READ | FIL_FATAL);
    }
    if (FilSeek(pho_load.file, offset, 0) < 0) return EC_DECRUSHER;
    *length = static_cast<u32>(size);
  } else {
    FilOpen(&pho_load.file, pho_load.name, FIL_READ | FIL_FATAL);
    const i32 size = FilLength(pho_load.file);
    if (size <= 0) return EC_DECRUSHER;
    *length = static_cast<u32>(size);
  }
  pho_load.read = PRE_READ_STATE{0, *length, 0};
  const u16 rc = PhoAllocate(*length, &pho_load.read.block, id);
  if (rc != 0) PhoCloseFile();
  pho_load.skip_read = true;
  return rc;
}

// A read phase: true when the file is in.
bool PhoReadStep(u32 deadline, u16* rc) {
  if (pho_load.skip_read) {
    pho_load.skip_read = false;
    return false;
  }
  *rc = PreReadStep(pho_load.file, &pho_load.read, deadline);
  // An error leaves through *rc with false, so the phase does not advance and PhoRunPhase returns
  // the code.
  return *rc == 0 && pho_load.read.read >= pho_load.read.total;
}

void PhoReplaceExtension(const char* extension) {
  char* dot = std::strrchr(pho_load.name, '.');
  if (dot) *dot = 0;
  // The bound leaves room for the terminating zero. One stem serves all three files: X.JPG becomes
  // X.SKY and later X.ZB.
  std::strncat(pho_load.name, extension, sizeof pho_load.name - std::strlen(pho_load.name) - 1);
}

u16 PhoStart() {
  const u16 bytes = ScrGetBytesPerPixel();
  u32 length = 0;
  u16 rc = PhoOpenMember(&length, MID_RDJPEG);
  if (rc != 0) return rc;
  // The decoder's source shares the read block's handle and starts with 0 bytes read; the count is
  // filled in when the read phase ends.
  pho_load.source = JPEG_SOURCE{pho_load.read.block, length, 0};
  // The picture is allocated at the start, not when decoding begins, because PhoMakeCurrent takes
  // its handle as soon as PhoBeginLoad is done. A pixel size of 0 is taken as 2 bytes.
  rc = PhoAllocate(static_cast<u32>(PHO_WIDTH) * PHO_HEIGHT * (bytes ? bytes : 2),
                   &pho_load.picture, MID_RDJPEG);
  if (rc != 0) {
    PhoCloseFile();
    MemFreeMemory(&pho_load.read.block);
    return rc;
  }
  pho_load.phase = PHASE_READ_JPEG;
  return 0;
}

// Each call does one step of the current phase and moves on when that phase is complete. The
// deadline goes to the reads and the sky rendering; a decode step has none.
u16 PhoRunPhase(u32 deadline) {
  u16 rc = 0;
  switch (pho_load.phase) {
    case PHASE_READ_JPEG:
      if (PhoReadStep(deadline, &rc)) {
        // A packed file stays open, since the sky and the depth buffer come from it too.
        if (!PhoPacked()) PhoCloseFile();
        pho_load.source.read = pho_load.read.read;
        pho_load.phase = PHASE_BEGIN_DECODE;
      }
      return rc;
    case PHASE_BEGIN_DECODE:
      rc = static_cast<u16>(JpgStripBegin(&pho_load.source));
      pho_load.target = JPEG_TARGET{pho_load.picture, 0, 0};
      pho_load.decode_state = JPG_STATE_START;
      pho_load.phase = PHASE_DECODE;
      return rc;
    case PHASE_DECODE:
      rc = static_cast<u16>(
          JpgStripContinue(&pho_load.target, &pho_load.source, &pho_load.decode_state));
      if (rc == 0 && pho_load.decode_state == JPG_STATE_DONE) {
        // source.block and read.block name the same block. It is freed through one and the other
        // is set to 0, so that a cancel does not free it again.
        MemFreeMemory(&pho_load.source.block);
        pho_load.read.block = 0;
        pho_load.phase = PHASE_OPEN_SKY;
      }
      return rc;
    case PHASE_OPEN_SKY: {
      PhoReplaceExtension(".SKY");
      u32 length = 0;
      rc = PhoOpenMember(&length, MID_MAT2);
      // The sky data stays locked until the rendering is over; both the normal end and
      // PhoCancelLoad unlock it before freeing it.
      if (rc == 0) rc = MemLockMemoryBlock(pho_load.read.block);
      pho_load.phase = PHASE_READ_SKY;
      return rc;
    }
    case PHASE_READ_SKY:
      if (PhoReadStep(deadline, &rc)) {
        if (!PhoPacked()) PhoCloseFile();
        pho_load.phase = PHASE_SKY_SETUP;
      }
      return rc;
    case PHASE_SKY_SETUP:
      CldPrepare(PhoKeyPhoto(pho_load.key), pho_load.picture, pho_load.read.block);
      pho_load.phase = PHASE_SKY_PROCESS;
      return 0;
    case PHASE_SKY_PROCESS:
      // Non-zero means there is sky left to render, and the phase is repeated on the next step.
      if (!CldRender(PhoKeyPhoto(pho_load.key), pho_load.picture, pho_load.read.block, deadline)) {
        MemUnLockMemoryBlock(pho_load.read.block);
        MemFreeMemory(&pho_load.read.block);
        pho_load.phase = PHASE_OPEN_DEPTH;
      }
      return 0;
    case PHASE_OPEN_DEPTH: {
      PhoReplaceExtension(".ZB");
      u32 length = 0;
      rc = PhoOpenMember(&length, MID_PHOTO);
      pho_load.phase = PHASE_READ_DEPTH;
      return rc;
    }
    case PHASE_READ_DEPTH:
      if (PhoReadStep(deadline, &rc)) {
        PhoCloseFile();
        // The depth block now belongs to the cache, so the load forgets its handle.
        PhoSetSlotZBuffer(pho_load.read.block, pho_load.key);
        pho_load.read.block = 0;
        pho_load.phase = PHASE_FINISH;
      }
      return rc;
    case PHASE_FINISH:
      PreSetItemState(pho_load.item, PRE_FINISHED);
      // With the item at 0, PhoPrefetchHandle reports that there is nothing left to wait for.
      pho_load.item = 0;
      pho_load.phase = PHASE_IDLE;
      return 0;
    default: return 0;
  }
}

void PhoFatalUnlessZero(u16 rc) {
  if (rc != 0) ErrFatal(rc);
}

// A new load of the named file; item is the prefetch id (0: none).
void PhoBeginLoad(const char* name, u16 item) {
  PhoCloseFile();
  pho_load.phase = PHASE_IDLE;
  std::snprintf(pho_load.name, sizeof pho_load.name, "%s", name);
  const size_t n = std::strlen(pho_load.name);
  auto tail = [&](size_t count) { return n >= count ? pho_load.name + n - count : pho_load.name; };
  // The key is read back from fixed places at the end of the name. For a name ending in
  // 07\HOLE05\050012.JPG, the last 8 characters give photo 12, the last 10 give 50012 / 10000 =
  // hole 5, and the last 20 give course 7. A shorter name is read from its start.
  const u32 photo = static_cast<u32>(std::strtoul(tail(8), nullptr, 10));
  const u32 hole = static_cast<u32>(std::strtoul(tail(10), nullptr, 10) / 10000);
  const u32 course = static_cast<u32>(std::strtoul(tail(20), nullptr, 10));
  pho_load.key = PhoMakeKey(static_cast<u16>(photo), hole, course);
  pho_load.item = item;
  // The previous picture belongs to its cache slot by now, so the handle is dropped and not freed.
  pho_load.picture = 0;
  pho_load.read = PRE_READ_STATE{};
  PhoFatalUnlessZero(PhoStart());
}

// A load whose list slot was not to be had runs to its end at once.
void PhoRunLoadNow() {
  while (pho_load.phase != PHASE_IDLE) {
    SndPoll();
    // A deadline this far ahead lets the timed phases run on instead of stopping for lack of time,
    // and the sound is polled between steps.
    PhoFatalUnlessZero(PhoRunPhase(TimGetTicks() + 0x40000000u));
  }
}

// Ends a load under way: its file closed, its blocks freed and its cache slot emptied.
void PhoCancelLoad() {
  if (pho_load.phase == PHASE_IDLE) return;
  PhoCloseFile();
  // The decoder and the sky renderer are told to let go while their blocks still exist; the
  // freeing comes after.
  if (pho_load.phase == PHASE_DECODE) JpgStripAbandon();
  if (pho_load.phase == PHASE_SKY_PROCESS) CldAbandon(pho_load.read.block);
  if (pho_load.read.block && MemIsMemoryLocked(pho_load.read.block))
    MemUnLockMemoryBlock(pho_load.read.block);
  MemFreeMemory(&pho_load.read.block);
  // A slot left with a half-made picture would pass for a cache hit in PhoFindSlot, so it is
  // emptied.
  for (u16 i = 0; i < pho_slot_count; ++i)
    if (pho_slots[i].image == pho_load.picture && pho_load.picture) PhoClearSlot(&pho_slots[i]);
  MemFreeMemory(&pho_load.picture);
  pho_load.phase = PHASE_IDLE;
  pho_load.item = 0;
}

void PhoFillRecord(BITMAP_INFO* out, MEMHANDLE image) {
  out->pixels = image;
  out->format = ScrGetBytesPerPixel() == 1 ? 1 : 6;
  out->width = PHO_WIDTH;
  out->height = PHO_HEIGHT;
  out->source_x = out->source_y = 0;
  out->frame_width = out->frame_height = 0;
}
}  // namespace

void PhoInitCache() {
  pho_slot_count = MemGetMemoryClass() < 4 ? PHO_SMALL_SLOTS : PHO_MAX_SLOTS;
  // Slots are overwritten without freeing, so blocks still held must go through PhoFreeCache
  // first.
  for (PHOTO_SLOT& s : pho_slots) s = PHOTO_SLOT{};
  pho_current = 0;
  JpgSetSourceNameHook(PhoPrefetchFileName);
}

void PhoFreeCache() {
  // The load goes first because it writes into a picture that one of the slots holds.
  PhoCancelLoad();
  for (PHOTO_SLOT& s : pho_slots) PhoClearSlot(&s);
  PhoFreePackIndex();
}

u16 PhoDefaultAimX() {
  if (!PhoDatabaseBlock()) return PHO_WIDTH / 2;
  PHOTO_RECORD record;
  PhoGetRecord(PhoRecordIndex(PhoKeyPhoto(pho_current)), &record);
  return record.aim_x;
}

i16 PhoFindSlot(PHOTO_KEY key) {
  // The key alone does not decide: an emptied slot has key 0, so it must also hold a block to
  // match.
  for (u16 i = 0; i < pho_slot_count; ++i)
    if ((pho_slots[i].image || pho_slots[i].depth) && pho_slots[i].key == key)
      return static_cast<i16>(i);
  return -1;
}

MEMHANDLE PhoSlotImage(const PHOTO_KEY* key, u16* slot) {
  const i16 i = PhoFindSlot(*key);
  // A miss also reports slot 0, so callers have to judge by the returned image.
  if (slot) *slot = i < 0 ? 0 : static_cast<u16>(i);
  return i < 0 ? 0 : pho_slots[i].image;
}

const PHOTO_SLOT* PhoGetSlot(u16 slot) {
  return slot < pho_slot_count ? &pho_slots[slot] : nullptr;
}
u16 PhoGetSlotCount() { return pho_slot_count; }

// Gets the photo into the cache and returns its image. Despite the name it leaves pho_current
// alone; PhoSetCurrent changes that.
u16 PhoMakeCurrent(const PHOTO_KEY* key, MEMHANDLE* image, u32 wait) {
  if (PHOTO_SLOT* cached = PhoSlotOf(*key)) {
    // The hit may be a photo whose background load has not ended, and its picture is returned
    // without waiting.
    PhoTouch(cached);
    *image = cached->image;
    return 0;
  }
  // One load at a time: the running one ends before a slot is evicted (its owner removes it).
  if (pho_load.phase != PHASE_IDLE) {
    if (pho_load.item)
      PreWaitForItem(pho_load.item);
    else
      PhoRunLoadNow();
  }
  PHOTO_SLOT* slot = PhoPickSlot();
  PhoClearSlot(slot);
  slot->key = *key;
  const bool grid = (*key & PHO_GRID_FLAG) != 0;
  // Looked up after the eviction, so a plain version that was just evicted is not found and the
  // photo is loaded from file.
  const PHOTO_SLOT* twin = grid ? PhoSlotOf(*key & ~PHO_GRID_FLAG) : nullptr;
  if (twin && twin->image) {
    // The grid is drawn into the picture itself, so it goes on a copy and the plain photo stays as
    // it is.
    PhoFatalUnlessZero(MemDuplicateBlock(twin->image, &slot->image));
    if (twin->depth) PhoFatalUnlessZero(MemDuplicateBlock(twin->depth, &slot->depth));
  } else {
    u16 item = 0;
    const char* name = PhoBuildJpegPath(key);
    const u16 rc =
        PreAddItem(name, PHO_PREFETCH_TYPE, PRE_PRIORITY_HIGHEST, PhoPrefetchCallback, &item);
    if (rc == EC_PREFETCH_FULL) {
      PhoBeginLoad(name, 0);
      // PhoBeginLoad took the key from the file name alone, so the full key, grid flag included,
      // is put back. The slot gets its picture before the load runs, because PhoSetSlotZBuffer
      // finds the slot by key and only among slots that hold a block.
      pho_load.key = *key;
      slot->image = pho_load.picture;
      PhoRunLoadNow();
    } else {
      PhoFatalUnlessZero(rc);
      pho_load.key = *key;
      // Relies on PreAddItem having made the start call to PhoPrefetchCallback before returning,
      // since that call allocates the picture.
      slot->image = pho_load.picture;
      // A grid has to wait even when the caller does not, as it needs the finished picture and its
      // depth buffer. Otherwise the caller gets a picture that is still being filled.
      if (wait || grid) {
        PreWaitForItem(item);
        PreRemoveItem(item);
      }
    }
  }
  PhoTouch(slot);
  if (grid) {
    // The grid drawing needs this photo's camera and depth buffer, so views 0 and 1 change here
    // even though pho_current does not.
    PhoSetViewsFromPhoto(*key);
    GrdDrawGreenGrid(slot->image, PhoKeyPhoto(*key));
  }
  *image = slot->image;
  return 0;
}

// Takes ownership of the block. The slot with this key keeps it and the version with the opposite
// grid flag gets a copy; if only that other version is cached it takes the block, and if neither
// is, the block is freed.
void PhoSetSlotZBuffer(MEMHANDLE block, PHOTO_KEY key) {
  PHOTO_SLOT* own = PhoSlotOf(key);
  PHOTO_SLOT* twin = PhoSlotOf(key ^ PHO_GRID_FLAG);
  if (!own) {
    if (twin) {
      MemFreeMemory(&twin->depth);
      twin->depth = block;
    } else {
      MemFreeMemory(&block);
    }
    return;
  }
  MemFreeMemory(&own->depth);
  own->depth = block;
  if (twin) {
    MemFreeMemory(&twin->depth);
    PhoFatalUnlessZero(MemDuplicateBlock(block, &twin->depth));
  }
}

void PhoLoadZBuffer(PHOTO_KEY key, u16 depth_slot) {
  const PHOTO_SLOT* slot = PhoSlotOf(key);
  // The plain and gridded versions share the same depths, so either one's buffer will do; having
  // neither is fatal.
  if (!slot || !slot->depth) slot = PhoSlotOf(key ^ PHO_GRID_FLAG);
  if (!slot || !slot->depth) ErrFatal(EC_BAD_HANDLE);
  ZbfLoad(slot->depth, static_cast<i16>(depth_slot));
}

u16 PhoSetViewsFromPhoto(PHOTO_KEY key) {
  CAMERA_VIEW camera{};
  const u16 rc = PhoGetCamera(PhoKeyPhoto(key), PhoDatabaseBlock(), &camera);
  // On a camera error the views and the depth buffer stay as they were.
  if (rc != 0) return rc;
  CamSetView(&camera, 0);
  CamSetView(&camera, 1);
  PhoLoadZBuffer(key, 0);
  return 0;
}

u16 PhoSetCurrent(PHOTO_KEY key) {
  // The key is stored even when setting the views then fails, and without a database storing it is
  // all that happens.
  pho_current = key;
  return PhoDatabaseBlock() ? PhoSetViewsFromPhoto(key) : 0;
}

void PhoGetCurrentKey(PHOTO_KEY* out) { *out = pho_current; }

u16 PhoSetSecondView(const PHOTO_KEY* key) {
  CAMERA_VIEW camera{};
  const u16 rc = PhoGetCamera(PhoKeyPhoto(*key), PhoDatabaseBlock(), &camera);
  if (rc != 0) return rc;
  // View 4 and depth slot 4 are separate from the current photo's views 0 and 1 and depth slot 0.
  CamSetView(&camera, 4);
  PhoLoadZBuffer(*key, 4);
  return 0;
}

void PhoDecideGrid(PHOTO_KEY* key) {
  *key &= ~PHO_GRID_FLAG;
  if (!OptGetOption(OPT_GREEN_GRID) || !PhoDatabaseBlock()) return;
  const CAMERA_VIEW* camera = PhoCameraBlock(PhoKeyPhoto(*key));
  i32 pin[3];
  CrsGetPinPosition(pin);
  // Computed in floating point because squares of 16.16 values do not fit 32 bits. Height is
  // ignored: 30 m in x and 25 m in z give about 39 m.
  const f64 dx = static_cast<f64>(camera->eye_x) - pin[0];
  const f64 dz = static_cast<f64>(camera->eye_z) - pin[2];
  const f32 distance = static_cast<f32>(std::sqrt(dx * dx + dz * dz));
  const i32 eye[3] = {camera->eye_x, camera->eye_y, camera->eye_z};
  // The grid is on when the camera is within the limit of the pin or stands over green material.
  // The flag was cleared at the top, so an earlier decision does not linger.
  if (distance <= PHO_GRID_DISTANCE || TerMaterialAt(eye, 0) == MAT_GREEN) *key |= PHO_GRID_FLAG;
}

u16 PhoLoadHolePhotoImage(u8 hole, u16 photo, BITMAP_INFO* out) {
  *out = BITMAP_INFO{};
  // Without a database the caller gets a cleared record and status 0, so success does not prove
  // there is an image.
  if (!PhoDatabaseBlock()) return 0;
  PHOTO_KEY key = PhoMakeKey(photo, hole, CrsGetCurrentCourse());
  PhoDecideGrid(&key);
  MEMHANDLE image = 0;
  const u16 rc = PhoMakeCurrent(&key, &image, 1);
  PhoFillRecord(out, image);
  return rc;
}

u16 PhoLoadHolePhotoNoGrid(u8 hole, u16 photo, BITMAP_INFO* out) {
  *out = BITMAP_INFO{};
  if (!PhoDatabaseBlock()) return 0;
  const PHOTO_KEY key = PhoMakeKey(photo, hole, CrsGetCurrentCourse());
  MEMHANDLE image = 0;
  const u16 rc = PhoMakeCurrent(&key, &image, 1);
  MemDisableAllocation(1);
  PhoFillRecord(out, image);
  MemDisableAllocation(0);
  return rc;
}

void PhoRedisplayCurrent() {
  if (!PhoKeyPhoto(pho_current) || !PhoDatabaseBlock()) return;
  // Changes the current key in place, so a switch of the grid option selects the other cached
  // version or makes it.
  PhoDecideGrid(&pho_current);
  MEMHANDLE image = 0;
  PhoMakeCurrent(&pho_current, &image, 1);
  // The game window and the golfer's background both take the handle, since the old picture may
  // have just been evicted.
  if (const u16 window = WinGetWinHandleFromWindowID(WID_GAMESCREEN))
    WinSetBitmapPixels(window, image);
  AnmSetBackgroundImage(image);
}

void PhoForgetImage(MEMHANDLE image) {
  for (u16 i = 0; i < pho_slot_count; ++i)
    if (pho_slots[i].image == image) {
      // The block is not freed here. A slot that still has a depth buffer remains in use under its
      // key.
      pho_slots[i].image = 0;
      return;
    }
}

// The meaning of arg depends on op: the start block to read for a start, the deadline for a step,
// and unused for a cancel. Load errors are fatal inside, so the return value is 0 throughout.
u16 PhoPrefetchCallback(u16 op, u32 arg, u16 slot_id) {
  SndPoll();
  if (op == PRE_OP_START) {
    PRE_START_BLOCK start{};
    if (!PreReadStartBlock(arg, &start)) return 0;
    // The id from the start block is preferred when there is one; slot_id is the fallback.
    PhoBeginLoad(start.name, start.slot_id ? *start.slot_id : slot_id);
  } else if (op == PRE_OP_STEP) {
    if (pho_load.phase != PHASE_IDLE)
      PhoFatalUnlessZero(PhoRunPhase(arg));
    else
      PreSetItemState(slot_id, PRE_FINISHED);  // a start that found no start block
  } else if (op == PRE_OP_CANCEL) {
    PhoCancelLoad();
  }
  return 0;
}

MEMHANDLE PhoPrefetchImage() { return pho_load.picture; }
u16 PhoPrefetchHandle() { return pho_load.item; }
void PhoPrefetchFileName(char* out, size_t size) {
  if (size) std::snprintf(out, size, "%s", pho_load.name);
}
bool PhoLoadRunning() { return pho_load.phase != PHASE_IDLE; }

void PhoResetModule() {
  PhoCloseFile();
  pho_load = PHO_LOAD{PHASE_IDLE, {}, -1, false, {}, 0, {}, {}, 0, 0, 0};
  // Only the file is closed; the block handles in the slots and the load are dropped without being
  // freed.
  for (PHOTO_SLOT& s : pho_slots) s = PHOTO_SLOT{};
  pho_slot_count = PHO_MAX_SLOTS;
  pho_current = 0;
}
