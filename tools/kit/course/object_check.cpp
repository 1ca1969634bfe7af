// The demo installation's check of the hole objects through the program's own loaders.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/solids.h"
#include "platform/png.h"
#include "tools/kit/course/objects.h"

namespace {
// A sheet of the test hole's tree pictures on a plain background, each beside its silhouette
// as the program's decoder reads it from the file's bytes (foliage green, wood brown).
bool DemoWriteTreeSheet(const std::string& path) {
  DEMO_HOLE_OBJECTS objects;
  std::string error;
  if (!DemoBuildHoleObjects(DemoTestHoleObjects(1), 1, &objects, &error)) return false;
  const i32 count = static_cast<i32>(objects.trees.size());
  const i32 s = DEMO_TREE_PICTURE_SCALE, gap = 12, per_row = 4;
  // Every cell is as large as the largest tree needs, with room for the picture, a gap and a
  // silhouette of the same width.
  i32 cell_w = 0, cell_h = 0;
  for (const DEMO_TREE& t : objects.trees) {
    cell_w = std::max<i32>(cell_w, 2 * t.picture_width + gap);
    cell_h = std::max<i32>(cell_h, t.picture_height);
  }
  // Rounds up, so the last row may be part filled: 8 trees give (8 + 3) / 4 = 2 rows.
  const i32 rows = (count + per_row - 1) / per_row;
  const i32 width = gap + per_row * (cell_w + gap), height = gap + rows * (cell_h + gap);
  std::vector<u8> rgb(static_cast<size_t>(width) * height * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 176;
    rgb[i + 1] = 200;
    rgb[i + 2] = 224;
  }
  // Does no range check. Callers must keep x and y inside the cell sizes worked out above.
  auto put = [&](i32 x, i32 y, const u8* colour) {
    std::copy(colour, colour + 3, &rgb[(static_cast<size_t>(y) * width + x) * 3]);
  };
  const u8 leaves[3] = {60, 130, 50}, bark[3] = {110, 75, 45};
  for (i32 k = 0; k < count; ++k) {
    const DEMO_TREE& t = objects.trees[static_cast<size_t>(k)];
    const i32 x0 = gap + (k % per_row) * (cell_w + gap), y0 = gap + (k / per_row) * (cell_h + gap);
    for (i32 y = 0; y < t.picture_height; ++y)
      for (i32 x = 0; x < t.picture_width; ++x) {
        const u8* p = &t.rgba[(static_cast<size_t>(y) * t.picture_width + x) * 4];
        // A pixel with any alpha is copied whole, without blending; fully transparent ones leave
        // the background showing.
        if (p[3]) put(x0 + x, y0 + y, p);
      }
    // Trees and silhouettes are appended together by DemoBuildHoleObjects, so one index names
    // both.
    const u8* mask =
        reinterpret_cast<const u8*>(objects.silhouettes[static_cast<size_t>(k)].bytes.data());
    for (i16 c = 0; c < SolMaskColumns(mask); ++c)
      for (i16 r = 0; r < SolMaskRows(mask); ++r) {
        const u8 code = SolMaskCell(mask, c, r);
        if (!code) continue;
        // A mask cell stands for s by s picture pixels, which draws the silhouette at the
        // picture's own scale.
        for (i32 y = 0; y < s; ++y)
          for (i32 x = 0; x < s; ++x)
            put(x0 + t.picture_width + gap + c * s + x, y0 + r * s + y, code == 1 ? leaves : bark);
      }
  }
  return PltWritePng(path.c_str(), width, height, rgb);
}

// Every record index of a hidden list's runs names a record of its list.
bool DemoHiddenIndexesFit(MEMHANDLE hidden, i32 records) {
  void* p = nullptr;
  MemGetPointerFromID(hidden, &p);
  const u8* words = static_cast<const u8*>(p);
  const u32 count = MemGetSizeofMemoryBlock(hidden) / 2;
  for (u32 i = 0; i < count; ++i) {
    const u16 word = BytGetU16(words + 2 * i);
    // The end word is tested first, and only reaching it counts as success.
    if (word == SOL_RUN_END) return true;
    // A word with SOL_HIDDEN set opens a photo's run and holds no index, so it is passed over. Of
    // the words 0x8002, 0, 3, 0xFFFF, the index 3 fits a list of 4 records but fails one of 3.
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
    // The files are written with a handle of 0, so a value other than 0 shows that loading
    // attached the silhouette.
    for (i32 i = 0; i < bmap && ok; ++i) ok = BytGetU16(bitmaps[i].bytes + SOL_AT_HANDLE) != 0;
    ok = ok && DemoHiddenIndexesFit(SolListBlock(2), coll) &&
         DemoHiddenIndexesFit(SolListBlock(3), bmap);
    if (ok && h == 1 && !target.quick) {
      // The sheet goes beside the installation folder: "out/demo" gives "out/trees.png". With no
      // slash, npos + 1 wraps to 0 and the name is plain "trees.png".
      const std::string sheet =
          target.program.substr(0, target.program.find_last_of('/') + 1) + "trees.png";
      ok = DemoWriteTreeSheet(sheet);
      if (!ok) std::fprintf(stderr, "verdant-data: cannot write %s\n", sheet.c_str());
    }
    if (!ok) std::fprintf(stderr, "verdant-data: hole %u: its objects are incomplete\n", h);
    // Runs for a failed hole too, since ok ends the loop only at its next test.
    MemFreeMemory(&hole.ground_surface);
    MemFreeMemory(&hole.area_list);
    SolFreeHole();
  }
  return ok;
}
