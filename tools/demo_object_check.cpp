// The demo installation's check of the hole objects through the program's own loaders.
#include <cstdio>

#include "core/bytes.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "swing/solids.h"
#include "tools/demo_objects.h"

namespace {
// Every record index of a hidden list's runs names a record of its list.
bool DemoHiddenIndexesFit(MEMHANDLE hidden, i32 records) {
  void* p = nullptr;
  MemGetPointerFromID(hidden, &p);
  const u8* words = static_cast<const u8*>(p);
  // The block's size in bytes bounds the walk at two bytes a word, so a list without its end word
  // cannot lead the loop past the block.
  const u32 count = MemGetSizeofMemoryBlock(hidden) / 2;
  for (u32 i = 0; i < count; ++i) {
    const u16 word = BytGetU16(words + 2 * i);
    if (word == SOL_RUN_END) return true;
    // A word with SOL_HIDDEN set heads a run and is no index. Of the others, with 5 records, 4
    // passes and 5 fails.
    if (!(word & SOL_HIDDEN) && word >= records) return false;
  }
  return false;  // no end word
}
}  // namespace

bool DemoCheckCourseObjects(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  CfgLoadSettings();
  TerBuildSplineTable();
  CrsSetCourseNumber(1);
  MatLoadMaterials();
  bool ok = true;
  for (u8 h = 1; h <= 18 && ok; ++h) {
    CrsSetCurrentHole(h);
    HOLE_INFO hole{};
    if (!TerLoadGroundData(h, &hole)) {
      std::fprintf(stderr, "verdant-data: hole %u: its ground does not load\n", h);
      return false;
    }
    i32 coll = 0, bmap = 0;
    SolList(0, &coll);
    const SOLID_OBJECT* bitmaps = SolList(1, &bmap);
    for (i32 i = 0; i < bmap && ok; ++i) ok = BytGetU16(bitmaps[i].bytes + SOL_AT_HANDLE) != 0;
    // List 2 holds indexes into list 0 and list 3 indexes into list 1, so each is checked against
    // its own count. A hole without bitmaps fails, while an empty list 0 is accepted.
    ok = ok && bmap > 0 && DemoHiddenIndexesFit(SolListBlock(2), coll) &&
         DemoHiddenIndexesFit(SolListBlock(3), bmap);
    if (!ok) std::fprintf(stderr, "verdant-data: hole %u: its objects are incomplete\n", h);
    // Reached after a failed object check too, so the hole's blocks are released before ok ends
    // the loop.
    MemFreeMemory(&hole.ground_surface);
    MemFreeMemory(&hole.area_list);
    SolFreeHole();
  }
  return ok;
}
