// The hole loader (see loader.h).
#include "course/scene/loader.h"

#include <cstdio>
#include <string>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/scene/divot.h"
#include "course/scene/photo.h"
#include "course/solids.h"
#include "course/zbuffer.h"
#include "gfx/image.h"

namespace {
const char CRS_DISC_COURSE_FOLDER[] = "coursexx\\";
// 16.16 fixed point: -225 times 65536 is -14745600.
const i32 CRS_PRACTICE_PIN_Z = -225 * 65536;

void CrsFatalUnlessZero(u16 rc) {
  if (rc != 0) ErrFatal(rc);
}

u16 CrsCopyPhotoNumber(u16* photo) {
  *photo = 0;
  // Without the hook the number stays 0 and the call still succeeds.
  const CRS_HOOKS* hooks = CrsGetHooks();
  return hooks->copy_photo_number ? hooks->copy_photo_number(photo) : 0;
}

PHOTO_KEY CrsPhotoKey(u16 photo) {
  return PhoMakeKey(photo, CrsGetCurrentHole(), CrsGetCurrentCourse());
}

// Loads a photo of the current hole into the record (failure fatal), waits for a background
// photo load to end, and makes the photo current with its grid decided: the status of that.
u16 CrsShowPhoto(BITMAP_INFO* out, u16 photo) {
  CrsFatalUnlessZero(PhoLoadHolePhotoImage(CrsGetCurrentHole(), photo, out));
  // A cache hit returns at once even when that picture is still being filled, so a load under way
  // is waited for here; PhoSetCurrent below needs the depth buffer, which the load brings in last.
  const u16 loading = PhoPrefetchHandle();
  if (loading != 0) {
    PreWaitForItem(loading);
    PreRemoveItem(loading);
  }
  PHOTO_KEY key = CrsPhotoKey(photo);
  // Repeats the decision PhoLoadHolePhotoImage made, so that the key carries the same grid flag as
  // the cached slot.
  PhoDecideGrid(&key);
  return PhoSetCurrent(key);
}

void CrsFreeHoleBlocks() {
  HOLE_INFO* hole = CrsEditHoleInfo();
  MemFreeMemory(&hole->photo_database);
  MemFreeMemory(&hole->ground_surface);
  MemFreeMemory(&hole->area_list);
}
}  // namespace

void CrsSetCurrentCourse(u32 course) {
  CrsFatalUnlessZero(CrsLoadCourseFile(course));
  if (CfgIsCourseInstalled(static_cast<u8>(course)))
    PthSetPath(PTH_COURSE_DATA, CrsNumberFolder(PthGetPath(PTH_COURSE_DATA), course, true).c_str());
  CrsSetCourseNumber(course);
  MatLoadMaterials();
  DivStopAll();
  DivInit();
}

u16 CrsLoadCurrentHole(BITMAP_INFO* out) {
  // The old hole's blocks go first, because the loads below put new handles into the same
  // HOLE_INFO.
  CrsFreeHoleBlocks();
  HOLE_INFO* hole = CrsEditHoleInfo();
  const u8 number = CrsGetCurrentHole();
  if (!TerLoadGroundData(number, hole)) ErrFatalF("Problem loading ground data");
  CrsLoadHoleInfo();
  // The database has to be in before CrsShowPhoto runs, because without one PhoLoadHolePhotoImage
  // only clears the record and reports success.
  CrsFatalUnlessZero(PhoLoadDatabase(number, &hole->photo_database, &hole->photo_count));
  const CRS_HOOKS* hooks = CrsGetHooks();
  if (hooks->setup_for_hole) CrsFatalUnlessZero(hooks->setup_for_hole(number));
  u16 photo = 0;
  CrsFatalUnlessZero(CrsCopyPhotoNumber(&photo));
  CrsFatalUnlessZero(CrsShowPhoto(out, photo));
  return 0;
}

void CrsLoadPracticeHole() {
  CrsFreeHoleBlocks();
  if (!TerLoadGroundData(0, CrsEditHoleInfo())) ErrFatalF("Problem loading the HOLE00 data");
  const i32 pin[3] = {0, 0, CRS_PRACTICE_PIN_Z};
  CrsSetPinPosition(pin);
}

u16 CrsReloadStartPhoto(BITMAP_INFO* out) {
  *out = BITMAP_INFO{};
  u16 photo = 0;
  const u16 rc = CrsCopyPhotoNumber(&photo);
  // Only the photo number's error comes back to the caller this way; a failed load inside
  // CrsShowPhoto is still fatal.
  if (rc != 0) return rc;
  return CrsShowPhoto(out, photo);
}

u16 CrsLoadPhotoWithoutGrid(BITMAP_INFO* out, u16 photo) {
  CrsFatalUnlessZero(PhoLoadHolePhotoNoGrid(CrsGetCurrentHole(), photo, out));
  // The key stays as PhoMakeKey builds it, without PhoDecideGrid, to match the slot
  // PhoLoadHolePhotoNoGrid filled.
  return PhoSetCurrent(CrsPhotoKey(photo));
}

void CrsFreeHoleData() {
  CrsFreeHoleBlocks();
  ZbfFreeAll();
  SolFreeHole();
  const CRS_HOOKS* hooks = CrsGetHooks();
  if (hooks->close_video) hooks->close_video();
}

void CrsResetCourse() {
  CrsFreeHoleData();
  DivStopAll();
  CrsForgetCourse();
}

void CrsShutdown() {
  CrsResetCourse();
  CrsFreeCourseList();
}

u16 CdrSelectCourse(u32 course, u16 hole) {
  std::string folder =
      CrsNumberFolder(std::string(PthGetPath(PTH_CD)) + CRS_DISC_COURSE_FOLDER, course, false);
  if (hole != 0) {
    char digits[16];
    // Hole 7 gives \HOLE07; the remainder keeps the number to two digits.
    std::snprintf(digits, sizeof digits, "\\HOLE%02u", hole % 100);
    folder += digits;
  }
  if (FilStatAnyDrive(folder.c_str()) != 0) {
    CdrClearPendingRequest();
    return 0;
  }
  // Decided before the course number is set below, since the full switch at the end depends on the
  // old answer.
  const bool changed = course != CrsGetCurrentCourse();
  if (changed) {
    CrsLoadCourseFile(course);
    CrsSetCourseNumber(course);
  }
  // The disc is looked up in the course info, so the course file has to be loaded by now.
  if (hole != 0) CdrSetDiscState(CrsGetInfo(CRSINFO_DISC, hole, TEE_WOM));
  CdrSetCourseNumber(course);
  if (changed) CrsSetCurrentCourse(course);
  return 1;
}
