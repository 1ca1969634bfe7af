// The compiler's names of the commentary's variables: the player record's slots (0 to 272,
// the working copy of the current player's record), the shared record's (273 to 336), and the
// script memories by scope and number. Any variable is also "v" and its number, any shared
// slot "shared_" and its slot number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/commentary/engine.h"
#include "game/commentary/facts.h"
#include "tools/kit/commentary/compiler.h"
#include "tools/kit/formats/holeinfo.h"

namespace {
struct CMC_NAME {
  const char* name;
  u16 variable;
};
const u16 S = CMT_SHARED_FIRST;

// Slots with a fixed use.
const CMC_NAME cmc_names[] = {
    // Round and hole statistics, kept in the memories' ranges.
    {"trouble_rests", 20},
    {"last_rest_trouble", 21},
    {"round_mulligans", 23},
    {"round_average_raise", 26},
    {"hole_average_sum", 27},
    {"round_average", 28},
    {"handicap_strokes_taken", 29},
    {"hole_class_sum", 34},
    {"hole_average", 35},
    {"hole_mulligans", 40},
    // The engine's own slots.
    {"new_round_mark", CMT_VAR_NEW_ROUND},
    {"new_hole_mark", CMT_VAR_NEW_HOLE},
    {"impact_mark", CMT_VAR_IMPACT},
    {"pre_shot_mark", CMT_VAR_PRE_SHOT},
    {"section", CMT_VAR_SECTION},
    {"choice_scratch", CMT_VAR_CHOICE},
    // The hole and the round so far.
    {"last_hole_number", 122},
    {"shot_stage", 123},
    {"pin_yards", 124},
    {"pin_feet", 125},
    {"pin_inches", 126},
    {"green_edge_yards", 127},
    {"pin_metres", 128},
    {"holes_up", 129},
    {"rival_gap", 130},
    {"strokes", CMT_VAR_STROKES},
    {"strokes_to_par", 132},
    {"net_strokes", 133},
    {"net_to_par", 134},
    {"eagles", 135},
    {"birdies", 136},
    {"pars", 137},
    {"bogeys", 138},
    {"double_bogeys", 139},
    {"holes_over_par", 140},
    {"eagle_run", 141},
    {"birdie_run", 142},
    {"par_run", 143},
    {"bogey_run", 144},
    {"double_bogey_run", 145},
    {"worst_over_par", 146},
    {"best_under_par", 147},
    {"last_hole_strokes", 148},
    {"last_hole_to_par", 149},
    {"last_par3_to_par", 150},
    {"last_par4_to_par", 151},
    {"last_par5_to_par", 152},
    {"last_same_par_to_par", 153},
    {"round_strokes", 154},
    {"round_to_par", 155},
    {"round_net_to_par", 156},
    {"round_to_par_less_strokes", 157},
    {"strokes_left", 158},
    {"no_strokes_left", 159},
    {"points_total", 160},
    // Facts handed over by the game and what the commentary makes of them.
    {"club", 163},
    {"lie_material", 165},
    {"lie_object", 166},
    {"putting", 167},
    {"replaced_shot_class", 173},
    {"shot_mulligans", 174},
    {"shot_yards", 187},
    {"hole_yards_left", 189},
    {"rest_material", 193},
    {"rest_object", 194},
    {"rough_contact", 203},
    {"first_contact_class", 204},
    {"ground_reached", 205},
    {"green_reached", 206},
    {"rest_feet", 207},
    {"shot_class", 211},
    {"putts", 216},
    {"strokes_received", 217},
    {"holed", 218},
    // Standings and projections.
    {"standing", 219},
    {"position", 220},
    {"tied_with", 221},
    {"rank", 222},
    {"rank_ties", 223},
    {"ahead_on_hole", 224},
    {"projected_high", 225},
    {"projected_low", 226},
    {"projected_net_high", 227},
    {"projected_net", 228},
    {"projected_gap", 229},
    {"projected_gap_before", 230},
    {"rival_net_strokes", 231},
    {"rival_to_par", 232},
    {"rival_holed", 233},
    {"rival_projected_low", 234},
    {"rival_projected_net", 235},
    {"rival_round", 236},
    // Codes worked out before each choice.
    {"hole_rating", 247},
    {"lie_code", 248},
    {"lie_code_b", 249},
    {"hole_finished", 250},
    {"rest_code", 251},
    {"side_code", 252},
    {"under_par_code", 253},
    {"lie_object_code", 254},
    {"lie_material_code", 255},
    {"strike_code", 256},
    {"bunker_code", 257},
    {"water_code", 258},
    {"same_section_count", 259},
    {"hole_and_par", 262},
    // The shared record.
    {"players_holed", S + 5},
    {"lead_on_hole", S + 6},
    {"field_hole_average", S + 7},
    {"frequency_penalty", CMT_SHARED_FREQUENCY},
    {"same_section", CMT_SHARED_SAME_SECTION},
    {"nothing_said_on_hole", CMT_SHARED_UNSAID},
    {"late_under_par", S + 17},
    {"late_in_reach", S + 18},
    {"rival_in_reach", S + 19},
    {"putt_close", S + 32},
    {"pin_close", S + 33},
    {"match_on_the_line", S + 34},
    {"players", CMT_SHARED_PLAYERS},
    {"holes", S + 36},
    {"holes_left", S + 37},
    {"holes_played", S + 38},
    {"stroke_play", S + 39},
    {"match_play", S + 40},
    {"points_play", S + 41},
    {"fact_1", S + 42},
    {"fact_3", S + 43},
    {"fact_4", S + 44},
    {"fact_2", S + 45},
    {"round_averages_ready", S + 46},
    {"round_average_all", S + 47},
    {"round_raise_all", S + 48},
    {"field_spread", S + 49},
    {"pressure", S + 50},
    {"last_hole_finished", S + 51},
    {"random", CMT_SHARED_RANDOM},
};

// The facts 6 to 54 by id, each "fact_" and its id: the slot it goes into (0: none).
// The hole's general values (slots 1-12) and those of the tee set in play (13-19), by the names
// of the per-hole info files.
const char* CmcHoleValueName(u32 number) {
  if (number >= CMT_SLOT_GENERAL && number < CMT_SLOT_TEE_SET)
    return DEMO_GENERAL_NAMES[number - CMT_SLOT_GENERAL];
  if (number >= CMT_SLOT_TEE_SET && number < CMT_SLOT_TEE_SET + DEMO_TEE_VALUES)
    return DEMO_TEE_NAMES[number - CMT_SLOT_TEE_SET];
  return nullptr;
}

// The script memories: names "<scope>_memory_<number>", the variable's number (the shared
// slot's in the shared record).
struct CMC_MEMORY {
  const char* scope;
  u16 first, last, base;
};
const CMC_MEMORY cmc_memories[] = {
    {"round", CMT_VAR_ROUND_MEMORY, CMT_VAR_HOLE_MEMORY - 1, 0},
    {"hole", CMT_VAR_HOLE_MEMORY, CMT_VAR_SHOT_MEMORY - 1, 0},
    {"shot", CMT_VAR_SHOT_MEMORY, CMT_VAR_SWING_MEMORY - 1, 0},
    {"swing", CMT_VAR_SWING_MEMORY, CMT_VAR_NEW_ROUND - 1, 0},
    {"shared_round", S, S, S},
    {"shared_hole", S + 1, S + 11, S},
};

// The number after a prefix, when the name is the prefix and digits only.
bool CmcNumberAfter(const std::string& name, const std::string& prefix, u32* number) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string digits = name.substr(prefix.size());
  if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *number = static_cast<u32>(std::strtoul(digits.c_str(), nullptr, 10));
  return true;
}
}  // namespace

bool CmcVariableNumber(const std::string& name, u32* number) {
  for (const CMC_NAME& n : cmc_names)
    if (name == n.name) return *number = n.variable, true;
  for (u32 v = CMT_SLOT_GENERAL; v < CMT_SLOT_TEE_SET + DEMO_TEE_VALUES; ++v)
    if (const char* hole_name = CmcHoleValueName(v))
      if (name == hole_name) return *number = v, true;
  u32 k = 0;
  if (CmcNumberAfter(name, "v", number)) return true;
  if (CmcNumberAfter(name, "shared_", &k)) return *number = S + k, true;
  if (CmcNumberAfter(name, "fact_", &k) && k < CMT_FACTS && CmtFactSlot(static_cast<i32>(k)))
    return *number = CmtFactSlot(static_cast<i32>(k)), true;
  for (const CMC_MEMORY& m : cmc_memories)
    if (CmcNumberAfter(name, std::string(m.scope) + "_memory_", &k) && k + m.base >= m.first &&
        k + m.base <= m.last)
      return *number = k + m.base, true;
  return false;
}

std::string CmcVariableName(u32 number) {
  for (const CMC_NAME& n : cmc_names)
    if (n.variable == number) return n.name;
  if (const char* hole_name = CmcHoleValueName(number)) return hole_name;
  for (u16 id = 0; id < CMT_FACTS; ++id)
    if (CmtFactSlot(id) == number) return "fact_" + std::to_string(id);
  for (const CMC_MEMORY& m : cmc_memories)
    if (number >= m.first && number <= m.last)
      return std::string(m.scope) + "_memory_" + std::to_string(number - m.base);
  if (number >= S && number < CMT_VARIABLES) return "shared_" + std::to_string(number - S);
  return "v" + std::to_string(number);
}
