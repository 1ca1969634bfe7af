// Bitmap-object lists: loaded as the practice hole's with the data kit's other files, the
// materials naming the bitmaps "tree", "pine" and "bush", and a sample silhouette for every
// record's name and number. A damaged list is refused; a list taken loads one silhouette per
// id word, whatever its records carry in their handle words, and is seen from a view and shot
// at across every object: a hit leaves the ball within its path's box, its velocity and spin
// numbers.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/solids.h"
#include "fuzz/harness.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/scramble.h"

namespace {
const char* const fuzz_names[] = {"tree", "pine", "bush"};
const u32 FUZZ_MOST_SILHOUETTES = 64;

// The records of a list within its bytes (at most `most`).
u32 FuzzRecords(const u8* data, size_t size, u32 most) {
  if (size < SOL_LIST_HEAD_BYTES) return 0;
  const i64 n = BytGetI32(data), whole = (size - SOL_LIST_HEAD_BYTES) / SOL_RECORD_BYTES;
  return static_cast<u32>(std::max<i64>(0, std::min<i64>({n, whole, most})));
}

void Body(const u8* data, size_t size) {
  MatLoadMaterials();
  TerBuildSplineTable();
  std::set<u16> ids;
  for (u32 i = 0; i < FuzzRecords(data, size, UINT32_MAX); ++i)
    ids.insert(BytGetU16(data + SOL_LIST_HEAD_BYTES + SOL_RECORD_BYTES * i));
  HOLE_INFO hole{};
  const i32 before = MemCountBlocks(MID_FILELOAD);
  if (!TerLoadGroundData(0, &hole)) FuzzFault("the practice ground's other files are refused");
  // The ground, the areas, the four lists and one silhouette for each id word.
  if (MemCountBlocks(MID_FILELOAD) - before != static_cast<i32>(6 + ids.size()))
    FuzzFault("the silhouettes loaded are not one for each id word");
  FuzzSeeObjects();
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  for (i32 i = 0; i < count && i < 64; ++i)
    for (i64 eighths : {1, 4}) {  // a tree's trunk and its foliage
      i32 at[3];
      SolGetPosition(&bmap[i], at);
      at[1] = static_cast<i32>(std::clamp<i64>(
          at[1] + SolGetI32(&bmap[i], SOL_AT_HEIGHT) * eighths / 8, INT32_MIN, INT32_MAX));
      FuzzShootThrough(at, 5, 2);  // across x and z: the ball stays on its path
    }
  SolFreeHole();
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  if (MemCountBlocks(MID_FILELOAD) != before) FuzzFault("the hole kept blocks");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string materials;
  std::string error;
  if (materials.empty() &&
      !DemoScramble(DemoMaterialsText({fuzz_names[0], fuzz_names[1], fuzz_names[2]},
                                      DemoGroundMaterialNames(), 0),
                    &materials, &error))
    FuzzFault("the materials cannot be written");
  FuzzPutFile("course00/GENERAL/MATTER.TXT", materials.data(), materials.size());
  static std::map<std::string, std::string> masks;  // by file
  std::set<std::string> put;
  for (u32 i = 0; i < FuzzRecords(data, size, FUZZ_MOST_SILHOUETTES); ++i) {
    const u16 id = BytGetU16(data + SOL_LIST_HEAD_BYTES + SOL_RECORD_BYTES * i);
    const u32 kind = (id >> SOL_TYPE_SHIFT & SOL_TYPE_MASK) - SHP_BITMAP;
    if (kind >= 3) continue;
    const std::string file = "course00/hole00/" + std::string(fuzz_names[kind]) +
                             std::to_string(id & SOL_NUMBER_MASK) + ".WTF";
    if (!put.insert(file).second) continue;
    std::string& mask = masks[file];
    if (mask.empty()) mask = DemoSampleSilhouette(fuzz_names[kind], id & SOL_NUMBER_MASK);
    FuzzPutFile(file.c_str(), mask.data(), mask.size());
  }
  return FuzzPracticeGroundInput("BMAP00.LST", data, size, Body);
}
