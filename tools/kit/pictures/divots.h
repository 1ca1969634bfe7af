// The divot and splash sprites of a course: the packed file "divotNN.grp" in the course's
// "GENERAL" folder, holding the palette picture "NNdsc001.tga", the hot-spot list
// "hotspNN.txt" and the frames of every group as colour-mapped run-length TGA members.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "tools/kit/formats/containers.h"
#include "tools/kit/formats/demo.h"

// A colour-mapped run-length TGA (type 9, map type 1, 256 entries of blue, green, red, 8 bits
// a pixel, descriptor 0): width x height palette indices given top row first, stored bottom
// row first; an id field of the given bytes (at most 255).
std::string DemoEncodeMappedTga(u16 width, u16 height, const std::vector<u8>& indices,
                                const u8* bgr_map, const std::string& id = "");
// The 256 entries (blue, green, red): 0 the colour key, 1-15 spray whites whose green >> 4 is
// their own index (the water splash's whitening levels 1 to 15), then ramps of earth browns,
// turf greens, sand beiges and spray whites.
void DemoDivotPalette(u8* bgr);
enum : u8 {
  DEMO_DIV_KEY = 0,
  DEMO_DIV_EARTH = 16,   // 64 entries, dark to light
  DEMO_DIV_TURF = 80,    // 64
  DEMO_DIV_SAND = 144,   // 64
  DEMO_DIV_WHITE = 208,  // 48
};

// One group's frames: the member name's stem ("01ssn"), its hot spot, first frame number, the
// scale in metres and its frames (width x height indices, top row first).
struct DEMO_DIVOT_GROUP {
  std::string stem;
  i32 hot_x, hot_y, first;
  f32 scale;
  u16 width, height;
  std::vector<std::vector<u8>> frames;
};
std::vector<DEMO_DIVOT_GROUP> DemoDivotGroups(u32 course);
// The members of the packed file: the palette picture, the hot-spot list and the frames.
std::vector<DEMO_MEMBER> DemoDivotMembers(const std::vector<DEMO_DIVOT_GROUP>& groups, u32 course);
// "divot01.grp" in course 1's "GENERAL" folder on the disc and in the installation, and
// "divot00.grp" in the lesson course's on the disc.
bool DemoWriteDivots(const DEMO_TARGET& target);
