// The ground-effect file "GROUNDFX.TXT": a description of its sections and tables, the plain
// text made from it in the reader's row grammar, and the scrambled file of the installation.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "swing/clubs.h"
#include "tools/kit/formats/demo.h"

// A table as written: cells[row][column] for the 19 clubs and the All row (CLB_ALL), each at
// most 4 characters ("100", "0.85", "N", "C", "" for empty), right-aligned in the file.
struct DEMO_GROUND_TABLE {
  u16 columns;
  std::string cells[CLB_ROWS][CLB_POWER_COLUMNS];
};

struct DEMO_GROUND_SECTION {
  std::string name;
  bool read;  // false: the reader builds the ground as a blend; its text is `comment`
  std::string tc, gl[3];
  DEMO_GROUND_TABLE power, spin;
  std::string comment;
};

struct DEMO_GROUND_EFFECTS {
  std::string single[CLB_SINGLE_VALUES];     // the MISCELLANEOUS values, in key order
  std::vector<DEMO_GROUND_SECTION> grounds;  // the twelve grounds in file order
};

// The installation's ground effects: values that give the built-in club distances on the
// fairway with the flight model.
DEMO_GROUND_EFFECTS DemoGroundEffects();
// Its plain text (code page 437 bars, CR LF lines, "END" and a line end last); false with the
// reason when a section's text holds the name of a later section.
bool DemoGroundEffectsText(const DEMO_GROUND_EFFECTS& effects, std::string* text,
                           std::string* error);
// One row of a table: the label in 5 characters, each cell after a bar, the closing bar, CR LF.
std::string DemoGroundRow(const char* label, const std::string* cells, u16 columns);

// The scrambled file in the installation's program folder, read back through the program.
bool DemoWriteGroundEffects(const DEMO_TARGET& target);
