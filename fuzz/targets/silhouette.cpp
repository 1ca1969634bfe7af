// Silhouettes: the file of a tree standing on the hole, loaded through the hole's objects
// with the demo course's materials. A damaged file is refused; a file taken decodes column by
// column without reading past its block, and paths through the tree read its cells.
#include <algorithm>
#include <string>

#include "core/bytes.h"
#include "core/memory.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/materials.h"
#include "course/solids.h"
#include "fuzz/harness.h"
#include "swing/objecthits.h"
#include "tools/kit/course/files.h"
#include "tools/kit/course/objects.h"
#include "tools/kit/formats/scramble.h"

namespace {
const i32 FUZZ_METRE = 65536;

MEMHANDLE FuzzBlock(const std::string& bytes) {
  MEMHANDLE h = 0;
  void* p = nullptr;
  if (MemAllocateMemory(static_cast<u32>(bytes.size()), &h, &p, MID_DATA, 0) != 0)
    FuzzFault("no memory for a list");
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(p));
  return h;
}

void Body(const u8* data, size_t size) {
  (void)data;
  PthSetPath(PTH_CD, "DISC\\");
  MatLoadMaterials();
  const i32 pin[3] = {0, 0, 0}, foot[3] = {0, 0, -10 * FUZZ_METRE};
  DEMO_BITMAP tree = DemoTreeRecord(1, 6, 8.0, 10.0, foot);
  tree.facing_camera = 0;
  SolLoadObjectModels(FuzzBlock(DemoEncodeObjectList(
                          {DemoEncodeShapeRecord(DemoFlagstick(pin[0], pin[1], pin[2]))})),
                      FuzzBlock(DemoEncodeObjectList({DemoEncodeBitmapRecord(tree)})),
                      FuzzBlock(DemoEncodeHiddenList({})), FuzzBlock(DemoEncodeHiddenList({})));
  i32 count = 0;
  const SOLID_OBJECT* bmap = SolList(1, &count);
  const MEMHANDLE handle = BytGetU16(bmap[0].bytes + SOL_AT_HANDLE);
  void* p = nullptr;
  MemGetPointerFromID(handle, &p);
  const u8* mask = static_cast<const u8*>(p);
  if (MemGetSizeofMemoryBlock(handle) != size + 1) FuzzFault("the silhouette lacks its spare byte");
  const i32 w = std::min<i32>(SolMaskColumns(mask), 256), h = std::min<i32>(SolMaskRows(mask), 512);
  for (i16 c = 0; c < w; ++c) {
    SOL_MASK_READER r;
    SolMaskRowReader(&r, mask, c);
    for (i32 k = 0; k < h + 70; ++k) {
      if (SolMaskNextCode(&r) > 3) FuzzFault("a code above 3");
      if (r.cursor > mask + size) FuzzFault("the decoder passed the end of the block");
    }
  }
  // Paths across the tree's plane on a grid of its width and height.
  for (i32 i = -5; i <= 5; ++i)
    for (i32 j = 0; j <= 10; ++j) {
      const i32 a[3] = {i * FUZZ_METRE * 4 / 5, j * FUZZ_METRE, -9 * FUZZ_METRE};
      i32 b[3] = {a[0], a[1], -11 * FUZZ_METRE};
      f64 spin[3] = {0, 0, 0}, velocity[3] = {0, 0, -30};
      SolSegmentHitsObjects(a, b, spin, velocity, 0);
    }
  SolFreeHole();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string scrambled, error;
  if (!DemoScramble(DemoMaterialsText({"TREE"}, DemoGroundMaterialNames(), 0), &scrambled, &error))
    FuzzFault("the materials cannot be written");
  FuzzPutFile("DISC/course00/GENERAL/MATTER.TXT", scrambled.data(), scrambled.size());
  return FuzzInput(FUZZ_MEMORY, "DISC/course00/hole00/TREE1.WTF", data, size, Body);
}
