// The per-hole info files of the commentary ("HOLEnn.CIF"): after "PW_PerHoleGeneral", a braced
// block of the hole's twelve general values and four braced lists of seven, the values of tee
// sets 0 to 3, each line with a comment naming its values; stored scrambled.
#pragma once

#include <string>

#include "core/types.h"

enum : u16 { DEMO_GENERAL_VALUES = 12, DEMO_TEE_VALUES = 7, DEMO_INFO_TEE_SETS = 4 };
// The values' names, as the commentary's scripts know them (null: always 0, no name).
// General: hole number; dogleg (0 straight, 1 left, 2 right); bunkers on the hole; water (0
// none, 1 beside the fairway, 2 across the line, 3 by the green); out of bounds close to the
// line; green area in tens of square metres; green slope in tenths of a percent; rise from the
// back tee to the green in metres; bunkers guarding the green; the hole's design; -; difficulty
// 1 to 20. Per tee set: length in yards; par; stroke index (1 the hardest); length rank (1 the
// longest); yards from the tee to the first hazard on the line (0 none); carry the tee shot
// needs over water or heavy rough (0 none); -.
extern const char* const DEMO_GENERAL_NAMES[DEMO_GENERAL_VALUES];
extern const char* const DEMO_TEE_NAMES[DEMO_TEE_VALUES];

struct DEMO_HOLE_INFO {
  i32 general[DEMO_GENERAL_VALUES];
  i32 tees[DEMO_INFO_TEE_SETS][DEMO_TEE_VALUES];
};
// The plain text of a hole's file.
std::string DemoHoleInfoText(const DEMO_HOLE_INFO& info);
// Its scrambled bytes; false with the reason.
bool DemoHoleInfoFile(const DEMO_HOLE_INFO& info, std::string* bytes, std::string* error);
