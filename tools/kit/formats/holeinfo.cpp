/*
 * Formats the numbers of one hole as a braced text block, one line for the general values and one
 * for each tee set, and passes that text to the scrambler for the stored form.
 */
#include "tools/kit/formats/holeinfo.h"

#include "tools/kit/formats/scramble.h"

// The names run parallel to the values; a null entry marks a position without a name.
const char* const DEMO_GENERAL_NAMES[DEMO_GENERAL_VALUES] = {
    "hole_number",        "hole_dogleg", "hole_bunkers", "hole_water",
    "hole_out_of_bounds", "green_area",  "green_slope",  "hole_rise",
    "green_bunkers",      "hole_design", nullptr,        "hole_difficulty"};
const char* const DEMO_TEE_NAMES[DEMO_TEE_VALUES] = {
    "hole_yards", "par", "stroke_index", "length_rank", "first_hazard_yards", "tee_carry", nullptr};

namespace {
// "  { a, b, ... }  // names" for a list of values.
std::string DemoInfoLine(const i32* values, u16 count, const char* const* names,
                         const std::string& what) {
  std::string line = "  {";
  for (u16 i = 0; i < count; ++i) line += (i ? ", " : " ") + std::to_string(values[i]);
  line += " }  // " + what + ":";
  // An unnamed position is shown as 0, so the comment keeps as many entries as the list. Values 4
  // and 1 with the first two general names give "{ 4, 1 }  // general: hole_number, hole_dogleg".
  for (u16 i = 0; i < count; ++i) line += std::string(i ? ", " : " ") + (names[i] ? names[i] : "0");
  return line + "\r\n";
}
}  // namespace

std::string DemoHoleInfoText(const DEMO_HOLE_INFO& info) {
  std::string text = "// The commentary's values of hole " + std::to_string(info.general[0]) +
                     "\r\nPW_PerHoleGeneral\r\n{\r\n";
  text += DemoInfoLine(info.general, DEMO_GENERAL_VALUES, DEMO_GENERAL_NAMES, "general");
  for (u16 t = 0; t < DEMO_INFO_TEE_SETS; ++t)
    text +=
        DemoInfoLine(info.tees[t], DEMO_TEE_VALUES, DEMO_TEE_NAMES, "tee set " + std::to_string(t));
  return text + "}\r\n";
}

bool DemoHoleInfoFile(const DEMO_HOLE_INFO& info, std::string* bytes, std::string* error) {
  return DemoScramble(DemoHoleInfoText(info), bytes, error);
}
