/*
 * Turns a table of ground values into a text file of named sections, then stores it scrambled.
 * DemoGroundEffects expands the compact constants into full sections, and DemoGroundEffectsText
 * lays them out through the row and table helpers. DemoWriteGroundEffects runs both, scrambles and
 * writes the result, and then has the program load it. The constant arrays are matched by index,
 * so grounds, clubs and single values must keep the same order in each of them.
 */
#include "tools/kit/formats/groundfx.h"

#include <cstdio>

#include "tools/kit/formats/scramble.h"

namespace {
// Indexed by ground number like demo_values. The names also head the sections, so no name may
// occur in the body of an earlier section.
const char* const demo_ground_names[CLB_GROUNDS] = {
    "TEE",         "FAIRWAY",      "LIGHT_ROUGH", "MEDIUM_ROUGH", "HEAVY_ROUGH", "GOOD_SAND",
    "MEDIUM_SAND", "PLUGGED_SAND", "PATH",        "WASTE",        "EXTRA1",      "EXTRA2"};
// Indexed by club number, with the All row last. A label may have at most five characters, since
// DemoGroundRow cuts off the rest.
const char* const demo_row_labels[CLB_ROWS] = {"1W", "2W", "3W", "4W", "5W",   "6W", "7W",
                                               "1I", "2I", "3I", "4I", "5I",   "6I", "7I",
                                               "8I", "9I", "PW", "SW", "Putt", "All"};
const char* const demo_single_keys[CLB_SINGLE_VALUES] = {"LightRoughClosedness",
                                                         "HeavyRoughClosedness", "DuffShotPower",
                                                         "DuffShotLoft", "DuffShotDirection"};
// The clubs whose rows the reader takes; the others are filled in by it.
const u8 demo_read_clubs[9] = {CLB_1W, CLB_7W, CLB_1I, CLB_7I,  CLB_8I,
                               CLB_9I, CLB_PW, CLB_SW, CLB_PUTT};
// The single and the double vertical bar as raw code page 437 bytes, not UTF-8.
const char BAR[] = "\xB3", END_BAR[] = "\xBA", LINE[] = "\r\n";

// A ground's values: power column 0 for the read clubs (or one All cell), spin column 0's All.
struct DEMO_GROUND_VALUES {
  // Null marks a ground that the reader builds itself; DemoGroundEffects then ignores the other
  // members.
  const char* tc;
  const char* gl[3];
  // The order is that of demo_read_clubs. The first entry decides for all nine: when it is null,
  // none of them is copied.
  const char* power[9];  // null: power_all
  const char* power_all;
  const char* spin_all;
};

// One entry for each name in demo_ground_names. The empty entries are LIGHT_ROUGH, MEDIUM_ROUGH
// and MEDIUM_SAND.
const DEMO_GROUND_VALUES demo_values[CLB_GROUNDS] = {
    {"0.25", {"-0.30", "-0.20", "-0.10"}, {}, "100", "100"},  // TEE
    {"0.25", {"-0.30", "-0.20", "-0.10"}, {}, "100", "100"},  // FAIRWAY
    {},
    {},
    {"0.20",
     {"-0.50", "-0.40", "-0.30"},
     {"60", "72", "62", "75", "78", "80", "82", "85", "60"},
     "",
     "60"},  // HEAVY_ROUGH
    {"0.15",
     {"-0.40", "-0.30", "-0.20"},
     {"40", "52", "45", "65", "70", "75", "80", "92", "30"},
     "",
     "70"},  // GOOD_SAND
    {},
    {"0.10",
     {"-0.60", "-0.50", "-0.40"},
     {"20", "30", "25", "40", "45", "50", "55", "65", "20"},
     "",
     "40"},                                                   // PLUGGED_SAND
    {"0.25", {"-0.30", "-0.20", "-0.10"}, {}, "95", "0.90"},  // PATH: a fraction cell
    {"0.20",
     {"-0.40", "-0.30", "-0.20"},
     {"70", "78", "72", "82", "84", "86", "88", "90", "70"},
     "",
     "80"},                                                   // WASTE
    {"0.25", {"-0.30", "-0.20", "-0.10"}, {}, "100", "100"},  // EXTRA1
    // EXTRA2: column 0 computed by reach from the 1 Wood and the sand wedge.
    {"0.25",
     {"-0.30", "-0.20", "-0.10"},
     {"100", "", "", "", "", "", "", "100", "100"},
     "C",
     "100"},
};

std::string DemoRightAligned(const std::string& cell) {
  // "60" becomes two spaces and "60". A cell longer than four characters is not cut and would push
  // the bars after it out of line.
  return cell.size() >= 4 ? cell : std::string(4 - cell.size(), ' ') + cell;
}

std::string DemoTableText(const char* title, const DEMO_GROUND_TABLE& table) {
  std::string header[CLB_POWER_COLUMNS];
  for (u16 c = 0; c < table.columns; ++c) header[c] = std::to_string(c);
  std::string text = std::string(title) + LINE + DemoGroundRow("Club", header, table.columns);
  text += DemoGroundRow("All", table.cells[CLB_ALL], table.columns);
  // The rule repeats the layout of a row: five dashes under the label, then a crossing and four
  // dashes for each column, and a closing junction.
  std::string rule = "\xC4\xC4\xC4\xC4\xC4";
  for (u16 c = 0; c < table.columns; ++c) rule += "\xC5\xC4\xC4\xC4\xC4";
  rule += std::string("\xB6") + LINE;
  text += rule;
  for (u8 club = 0; club < TOTAL_CLUBS; ++club) {
    // The rule is repeated before the 1 iron to part the woods from the irons; the All row already
    // stands above the first rule.
    if (club == CLB_1I) text += rule;
    text += DemoGroundRow(demo_row_labels[club], table.cells[club], table.columns);
  }
  return text + LINE;
}

// The All row of a table.
void DemoFillAll(DEMO_GROUND_TABLE* table, const std::vector<std::string>& all) {
  // The list must hold at least as many entries as the table has columns.
  for (u16 c = 0; c < table->columns; ++c) table->cells[CLB_ALL][c] = all[c];
}
}  // namespace

std::string DemoGroundRow(const char* label, const std::string* cells, u16 columns) {
  std::string row = label;
  // Pads a short label to the fixed width, so that the first bar of every row is in the same
  // place.
  row.resize(5, ' ');
  for (u16 c = 0; c < columns; ++c) row += BAR + DemoRightAligned(cells[c]);
  return row + END_BAR + LINE;
}

DEMO_GROUND_EFFECTS DemoGroundEffects() {
  DEMO_GROUND_EFFECTS effects;
  // In the order of demo_single_keys: 0.2, for example, is the DuffShotPower.
  const char* single[CLB_SINGLE_VALUES] = {"3", "8", "0.2", "12", "10"};
  for (u16 k = 0; k < CLB_SINGLE_VALUES; ++k) effects.single[k] = single[k];
  for (u16 g = 0; g < CLB_GROUNDS; ++g) {
    const DEMO_GROUND_VALUES& v = demo_values[g];
    DEMO_GROUND_SECTION s;
    s.name = demo_ground_names[g];
    s.read = v.tc != nullptr;
    s.power.columns = CLB_POWER_COLUMNS;
    s.spin.columns = CLB_SPIN_COLUMNS;
    // Such a ground is still added, with its name and a comment line, so that the sections keep
    // their places in the file.
    if (!s.read) {
      s.comment = "// built by the program from other grounds";
      effects.grounds.push_back(s);
      continue;
    }
    s.tc = v.tc;
    for (u16 k = 0; k < 3; ++k) s.gl[k] = v.gl[k];
    DemoFillAll(&s.power, {v.power_all, "0", "0", "0", "60", "45", "30", "N", "90", "N", "N", "N",
                           "N", "N", "N"});
    // Only column 0 differs between the clubs. Clubs outside demo_read_clubs keep empty cells
    // here, and the other columns have values in the All row alone.
    if (v.power[0])
      for (u16 i = 0; i < 9; ++i) s.power.cells[demo_read_clubs[i]][0] = v.power[i];
    // Launch angle: level but for the putter, which would otherwise lift the ball off.
    DemoFillAll(&s.spin, {v.spin_all, "N", "", "0"});
    // The All cell of column 2 is empty, so the values stand in the rows of these three clubs.
    s.spin.cells[CLB_1W][2] = "0";
    s.spin.cells[CLB_SW][2] = "0";
    s.spin.cells[CLB_PUTT][2] = "-7";
    effects.grounds.push_back(s);
  }
  return effects;
}

bool DemoGroundEffectsText(const DEMO_GROUND_EFFECTS& effects, std::string* text,
                           std::string* error) {
  // names ends up one longer than bodies, because "END" has no body; names[i] belongs to
  // bodies[i].
  std::vector<std::string> names{"MISCELLANEOUS"}, bodies;
  std::string misc = LINE;
  for (u16 k = 0; k < CLB_SINGLE_VALUES; ++k)
    misc += std::string(demo_single_keys[k]) + " = " + effects.single[k] + LINE;
  bodies.push_back(misc + LINE);
  for (const DEMO_GROUND_SECTION& s : effects.grounds) {
    names.push_back(s.name);
    if (!s.read) {
      bodies.push_back(LINE + s.comment + LINE + LINE);
      continue;
    }
    std::string body = LINE;
    body += "tc = " + s.tc + LINE;
    body += "gl(beg,amt,pro) = " + s.gl[0] + ", " + s.gl[1] + ", " + s.gl[2] + LINE + LINE;
    body += DemoTableText("Power", s.power) + DemoTableText("Spin", s.spin);
    bodies.push_back(body);
  }
  names.push_back("END");
  text->clear();
  for (size_t i = 0; i < bodies.size(); ++i) {
    // A search by name from the top would stop too early if a body held the name of a later
    // section. The comparison is case-sensitive, so the key "LightRoughClosedness" does not clash
    // with LIGHT_ROUGH. "END" is the last name and is therefore checked against every body.
    for (size_t later = i + 1; later < names.size(); ++later)
      if (bodies[i].find(names[later]) != std::string::npos) {
        *error = "the " + names[i] + " section holds the name " + names[later];
        return false;
      }
    *text += names[i] + bodies[i];
  }
  *text += std::string("END") + LINE;
  return true;
}

bool DemoWriteGroundEffects(const DEMO_TARGET& target) {
  std::string plain, scrambled, error;
  // The steps run from left to right and stop at the first failure, so nothing is written unless
  // both the text and its scrambled form were made.
  if (!DemoGroundEffectsText(DemoGroundEffects(), &plain, &error) ||
      !DemoScramble(plain, &scrambled, &error) ||
      !DemoWriteFile(target.program + "/GROUNDFX.TXT", scrambled)) {
    std::fprintf(stderr, "verdant-data: GROUNDFX.TXT: %s\n", error.c_str());
    return false;
  }
  // Read back through the program (a fault is fatal).
  if (!DemoMapDrives(target)) return false;
  PhyInitClubTable();
  ClbLoadGroundEffects();
  return true;
}
