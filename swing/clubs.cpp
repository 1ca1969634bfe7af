#include "swing/clubs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/scramble.h"
#include "course/areas.h"

namespace {
const f64 PHY_PI = 3.1415927;

// Head speed, loft, plane angle (degrees) and reach.
const f64 phy_club_values[TOTAL_CLUBS][4] = {
    {45.0, 11, 45, 1.56},    // CLB_1W
    {43.0, 13, 43, 1.53},    // CLB_2W
    {42.0, 15, 41, 1.52},    // CLB_3W
    {39.0, 17, 39, 1.51},    // CLB_4W
    {39.0, 20, 37, 1.50},    // CLB_5W
    {35.0, 23, 35.5, 1.49},  // CLB_6W
    {33.0, 26, 34.5, 1.48},  // CLB_7W
    {42.0, 16, 44, 1.45},    // CLB_1I
    {41.0, 19, 43, 1.44},    // CLB_2I
    {40.0, 22, 42, 1.43},    // CLB_3I
    {39.0, 25, 41, 1.42},    // CLB_4I
    {38.0, 28, 40, 1.41},    // CLB_5I
    {37.0, 32, 38.5, 1.40},  // CLB_6I
    {36.0, 36, 37, 1.39},    // CLB_7I
    {35.0, 40, 36, 1.38},    // CLB_8I
    {34.0, 44, 35.5, 1.37},  // CLB_9I
    {32.0, 48, 34.5, 1.36},  // CLB_PW
    {31.0, 55, 34.5, 1.35},  // CLB_SW
    {9.0, 10, 15, 1.25},     // CLB_PUTT
};

CLUB_PHYSICS phy_clubs[TOTAL_CLUBS];
}  // namespace

void PhyInitClubTable() {
  for (u32 c = 0; c < TOTAL_CLUBS; ++c) {
    const f64* v = phy_club_values[c];
    phy_clubs[c] = {v[0], v[1] * PHY_PI / 180, v[2] * PHY_PI / 180, v[3]};
  }
}

const CLUB_PHYSICS& PhyGetClub(u8 club) {
  return phy_clubs[club < TOTAL_CLUBS ? club : u8{CLB_PUTT}];
}

void PhyResetModule() { std::memset(phy_clubs, 0, sizeof phy_clubs); }

// The ground-effect file. Sections, in this order, each from just after its name to the next
// name: MISCELLANEOUS (the single values as "Name = value"), then one per ground with "tc =",
// "gl(beg,amt,pro) =" (three values after ", ") and two tables, power then spin, each headed by
// a line starting "Club". A table row is its label in 5 characters, then for each cell a bar
// 0xB3 and the cell right-aligned in 4 characters ("100", "0.85" a fraction, "N", "C", or
// blanks for empty), a closing bar 0xBA and CR LF. The text ends after "END".
namespace {
const char CLB_BAR = '\xB3', CLB_END_BAR = '\xBA';
const char* const clb_file_name = "GROUNDFX.TXT";
const char* const clb_ground_prefix = "Error in GROUNDFX.TXT at ";
const char* const clb_section_names[] = {"MISCELLANEOUS", "TEE",         "FAIRWAY",   "LIGHT_ROUGH",
                                         "MEDIUM_ROUGH",  "HEAVY_ROUGH", "GOOD_SAND", "MEDIUM_SAND",
                                         "PLUGGED_SAND",  "PATH",        "WASTE",     "EXTRA1",
                                         "EXTRA2",        "END"};
const u16 CLB_SECTIONS = sizeof clb_section_names / sizeof clb_section_names[0];
const char* const clb_row_labels[CLB_ROWS] = {"1W", "2W", "3W", "4W", "5W",   "6W", "7W",
                                              "1I", "2I", "3I", "4I", "5I",   "6I", "7I",
                                              "8I", "9I", "PW", "SW", "Putt", "All"};
const char* const clb_single_keys[CLB_SINGLE_VALUES] = {
    "LightRoughClosedness =", "HeavyRoughClosedness =", "DuffShotPower =", "DuffShotLoft =",
    "DuffShotDirection ="};

static_assert(CLB_ROWS == TOTAL_CLUBS + 1,
              " definition mismatch between TOTAL_CLUBS (player) and _ALL_CLUBS (clubs)");

CLB_GROUND_TABLES clb_tables;
// Where the file is being read, for the fatal texts.
const char* clb_section = "MISCELLANEOUS";
const char* clb_location = "";
// The start of the scanners' fatal texts: the file scanned, and for the ground effects "at".
char clb_prefix[160] = "Error in GROUNDFX.TXT at ";

// The first character of the set at or after p; null at the text's end.
char* ClbNextOf(char* p, const char* set) { return std::strpbrk(p, set); }

bool ClbIsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number with an optional sign and fraction at p (blanks skipped): false when no
// digit is there; else *end after it.
bool ClbParseNumber(char* p, f64* value, char** end) {
  while (*p == ' ' || *p == '\t') ++p;
  f64 sign = 1;
  if (*p == '-' || *p == '+') sign = *p++ == '-' ? -1 : 1;
  f64 v = 0, scale = 1;
  bool digits = false, fraction = false;
  for (;; ++p) {
    if (ClbIsDigit(*p)) {
      digits = true;
      if (v < 1e9) v = v * 10 + (*p - '0');
      if (fraction) scale *= 10;
    } else if (*p == '.' && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  *value = sign * v / scale;
  *end = p;
  return digits;
}

i16 ClbToI16(f64 value) {
  const i32 v = MthTruncToI32(value);
  return static_cast<i16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// A cell at the cursor (its first significant character); after the bar before it.
i16 ClbReadCell(char* cell, char* after_bar, i16 row) {
  if (*cell == '.') {
    f64 v;
    char* end;
    ClbParseNumber(after_bar, &v, &end);
    return ClbToI16(v * 100);
  }
  if (*cell == 'C') return CLB_BY_REACH;
  if (*cell == 'N') return CLB_NO_VALUE;
  if (*cell == CLB_BAR || *cell == CLB_END_BAR) return CLB_EMPTY;
  const char* next = ClbNextOf(cell, ".\xB3\xBA");
  if (!next) {
    ErrFatalF("%s%s%s: Expecting `\xB3' or `\xBA' (%s)", clb_prefix, clb_section, clb_location,
              clb_row_labels[row]);
    return CLB_EMPTY;
  }
  f64 v;
  char* end;
  ClbParseNumber(after_bar, &v, &end);
  return ClbToI16(*next == '.' ? v * 100 : v);
}

// A value read x 100 truncated, as a number again.
f64 ClbReadHundredths(char** cursor, const char* name) {
  return ClbReadValue(cursor, name) / 100.0;
}

// A table of a ground: rows to empty, the All row and the read club rows, each column
// completed.
void ClbReadTable(char** cursor, i16 columns, i16 table[CLB_ROWS][CLB_POWER_COLUMNS]) {
  for (u16 r = 0; r < TOTAL_CLUBS; ++r)
    for (u16 c = 0; c < CLB_POWER_COLUMNS; ++c) table[r][c] = CLB_EMPTY;
  ClbFindText(cursor, "Club");
  ClbFindText(cursor, "All");
  *cursor -= 4;
  ClbReadTableRow(cursor, columns, table, CLB_ALL);
  ClbFindText(cursor, "\n");
  ClbReadTableRow(cursor, columns, table, CLB_1W);
  ClbFindText(cursor, "\n");
  ClbReadTableRow(cursor, columns, table, CLB_7W);
  ClbReadTableRow(cursor, columns, table, CLB_1I);
  ClbFindText(cursor, "\n");
  for (u8 club : {CLB_7I, CLB_8I, CLB_9I, CLB_PW, CLB_SW, CLB_PUTT})
    ClbReadTableRow(cursor, columns, table, club);
  for (i16 c = 0; c < columns; ++c) ClbFillColumn(c, table);
}

void ClbReadGround(char* cursor, u16 ground) {
  clb_location = " header";
  ClbFindText(&cursor, "tc =");
  clb_tables.tc[ground] = ClbReadHundredths(&cursor, "tc");
  ClbFindText(&cursor, "gl(beg,amt,pro) =");
  for (u16 s = 0; s < CLB_SKILLS; ++s) {
    if (s > 0 && *cursor) ++cursor;  // the separator
    clb_tables.gl[ground][s] = ClbReadHundredths(&cursor, "gl");
  }
  clb_location = " power table";
  ClbReadTable(&cursor, CLB_POWER_COLUMNS, clb_tables.power[ground]);
  clb_location = " spin table";
  i16 spin[CLB_ROWS][CLB_POWER_COLUMNS];
  ClbReadTable(&cursor, CLB_SPIN_COLUMNS, spin);
  for (u16 r = 0; r < TOTAL_CLUBS; ++r)
    std::memcpy(clb_tables.spin[ground][r], spin[r], sizeof clb_tables.spin[ground][r]);
}

void ClbReadSingleValues(char* cursor) {
  clb_location = "";
  for (u16 k = 0; k < CLB_SINGLE_VALUES; ++k) {
    char* p = cursor;
    ClbFindText(&p, clb_single_keys[k]);
    const i16 v = ClbReadValue(&p, clb_single_keys[k]);
    clb_tables.single[k] = k <= CLB_HEAVY_ROUGH_CLOSEDNESS ? v : v / 100.0;
  }
}

// The per-step follow-through values of every ground and club.
void ClbDeriveSteps() {
  for (u16 g = 0; g < CLB_GROUNDS; ++g)
    for (u16 c = 0; c < TOTAL_CLUBS; ++c) {
      const i16* spin = clb_tables.spin[g][c];
      clb_tables.spin_step[g][c] =
          spin[1] == CLB_NO_VALUE ? 1.0 : MthExp(MthLog(spin[1] / 100.0) / -20);
      clb_tables.turn_step[g][c] = spin[3] / -20.0;
    }
}

// Each section in turn over the NUL-ended text.
void ClbParseText(char* text) {
  char* from = text;
  for (u16 s = 0; s + 1 < CLB_SECTIONS; ++s) {
    clb_section = clb_section_names[s];
    clb_location = "";
    ClbFindText(&from, clb_section_names[s]);
    char* end = std::strstr(from, clb_section_names[s + 1]);
    if (!end) return ClbFindText(&from, clb_section_names[s + 1]);  // fatal
    const char kept = *end;
    *end = 0;
    if (s == 0)
      ClbReadSingleValues(from);
    else if (s - 1 != GND_LIGHT_ROUGH && s - 1 != GND_MEDIUM_ROUGH && s - 1 != GND_MEDIUM_SAND)
      ClbReadGround(from, static_cast<u16>(s - 1));
    *end = kept;
    from = end;
  }
}

// *p at the next character of the braced-data set, past "//" comments: false at the text's end.
bool ClbSkipToBracedData(char** p) {
  for (;;) {
    char* q = ClbNextOf(*p, "0123456789+-/{}");
    if (!q) return false;
    *p = q;
    if (q[0] != '/' || q[1] != '/') return true;
    q = std::strchr(q, '\n');
    if (!q) return false;
    *p = q;
  }
}

u16 ClbExpectCharacter(char** cursor, char c) {
  char* p = *cursor;
  if (!ClbSkipToBracedData(&p) || *p != c) return EC_TEXT_STRING_MISSING;
  *cursor = p + 1;
  return 0;
}
}  // namespace

const CLB_GROUND_TABLES* ClbGroundTables() { return &clb_tables; }

void ClbFindText(char** cursor, const char* text) {
  char* found = std::strstr(*cursor, text);
  if (!found) {
    ErrFatalF("%s%s%s scanning for \"%s\"", clb_prefix, clb_section, clb_location, text);
    return;
  }
  *cursor = found + std::strlen(text);
}

i16 ClbReadValue(char** cursor, const char* name) {
  f64 v;
  char* end;
  if (!ClbParseNumber(*cursor, &v, &end)) {
    ErrFatalF("%s%s%s for value of %s", clb_prefix, clb_section, clb_location, name);
    return 0;
  }
  *cursor = end;
  return ClbToI16(v * 100);
}

void ClbReadTableRow(char** cursor, i16 columns, i16 table[][CLB_POWER_COLUMNS], i16 row) {
  ClbFindText(cursor, clb_row_labels[row]);
  char* p = *cursor;
  for (i16 c = 0; c < columns; ++c) {
    char* bar = ClbNextOf(p, "\xB3\xBA\r\n");
    if (!bar || *bar != CLB_BAR || bar - p >= 5)
      return ErrFatalF("%s%s%s; can't find column %d (%s)", clb_prefix, clb_section, clb_location,
                       c, clb_row_labels[row]);
    char* cell = ClbNextOf(bar + 1, "NC%.0123456789\xB3\xBA");
    if (!cell || cell - (bar + 1) >= 5)
      return ErrFatalF("%s%s%s; column %d invalid (%s)", clb_prefix, clb_section, clb_location, c,
                       clb_row_labels[row]);
    table[row][c] = ClbReadCell(cell, bar + 1, row);
    p = cell;
  }
  // The rest of the last cell, its closing bar, and the line end.
  char* bar = ClbNextOf(p, "\xB3\xBA");
  if (!bar || bar[1] != '\r' || bar[2] != '\n')
    return ErrFatalF("%s%s%s: Invalid end of line (%s)", clb_prefix, clb_section, clb_location,
                     clb_row_labels[row]);
  *cursor = bar + 3;
}

void ClbFillColumn(i16 column, i16 table[][CLB_POWER_COLUMNS]) {
  const i16 all = table[CLB_ALL][column];
  auto reach = [](u8 club) { return PhyGetClub(club).reach; };
  if (all == CLB_BY_REACH) {
    const f64 first = table[CLB_1W][column], last = table[CLB_SW][column];
    for (u8 c = CLB_2W; c <= CLB_PW; ++c)
      table[c][column] = ClbToI16(first + (reach(CLB_1W) - reach(c)) * (last - first) /
                                              (reach(CLB_1W) - reach(CLB_PUTT)));
  } else if (all == CLB_EMPTY) {
    if (table[CLB_1W][column] == CLB_EMPTY || table[CLB_SW][column] == CLB_EMPTY) {
      ErrFatalF("%s%s%s;\n     Interpolation needs values for 1 Wood and S.Wedge in column %d",
                clb_prefix, clb_section, clb_location, column);
      return;
    }
    u8 previous = CLB_1W;
    for (u8 c = CLB_2W; c <= CLB_SW; ++c) {
      if (table[c][column] == CLB_EMPTY) continue;
      const f64 step =
          static_cast<f64>(table[c][column] - table[previous][column]) / (c - previous);
      f64 sum = table[previous][column];
      for (u8 r = static_cast<u8>(previous + 1); r < c; ++r) {
        sum += step;
        table[r][column] = ClbToI16(sum);
      }
      previous = c;
    }
  } else {
    for (u8 c = 0; c < TOTAL_CLUBS; ++c) table[c][column] = all;
  }
}

void ClbBlendGrounds(u16 target, f32 weight, u16 a, u16 b) {
  const f64 w = weight, v = 1 - w;
  clb_tables.tc[target] = w * clb_tables.tc[a] + v * clb_tables.tc[b];
  for (u16 s = 0; s < CLB_SKILLS; ++s)
    clb_tables.gl[target][s] = w * clb_tables.gl[a][s] + v * clb_tables.gl[b][s];
  // Rounded to the nearest, a negative cell as a positive one.
  auto blend = [w, v](i16 x, i16 y) {
    return ClbToI16(
        std::floor(w * (x == CLB_NO_VALUE ? 100 : x) + v * (y == CLB_NO_VALUE ? 100 : y) + 0.5));
  };
  for (u16 r = 0; r < TOTAL_CLUBS; ++r) {
    for (u16 c = 0; c < CLB_POWER_COLUMNS; ++c)
      clb_tables.power[target][r][c] = blend(clb_tables.power[a][r][c], clb_tables.power[b][r][c]);
    for (u16 c = 0; c < CLB_SPIN_COLUMNS; ++c)
      clb_tables.spin[target][r][c] = blend(clb_tables.spin[a][r][c], clb_tables.spin[b][r][c]);
  }
  std::memset(clb_tables.power[target][CLB_ALL], 0, sizeof clb_tables.power[target][CLB_ALL]);
}

void ClbSetScannedFile(const char* name) {
  if (name)
    std::snprintf(clb_prefix, sizeof clb_prefix, "Error in %s", name);
  else
    std::snprintf(clb_prefix, sizeof clb_prefix, "%s", clb_ground_prefix);
  clb_section = name ? "" : clb_section_names[0];
  clb_location = "";
}

void ClbLoadGroundEffects() {
  ClbSetScannedFile(nullptr);
  char name[16];
  std::strcpy(name, clb_file_name);
  MEMHANDLE block = 0;
  FilLoadWhole(name, &block, FIL_FATAL);
  u32 size = FilLastLoadSize();
  const u16 rc = EncDecryptBlock(&block, &size);
  if (rc != 0) {
    MemFreeMemory(&block);
    ErrFatal(rc);
    return;
  }
  // One byte more for the terminator, while allocation is still on.
  void* data = nullptr;
  if (MemReallocMemory(&block, static_cast<i32>(size + 1)) != 0 ||
      MemGetPointerFromID(block, &data) != 0) {
    MemFreeMemory(&block);
    ErrFatal(EC_NOT_ENOUGH_MEMORY);
    return;
  }
  char* text = static_cast<char*>(data);
  text[size] = 0;
  std::memset(&clb_tables, 0, sizeof clb_tables);
  {
    MEM_ALLOCATION_OFF parsing;
    ClbParseText(text);
    ClbBlendGrounds(GND_LIGHT_ROUGH, 0.67f, GND_FAIRWAY, GND_HEAVY_ROUGH);
    ClbBlendGrounds(GND_MEDIUM_ROUGH, 0.33f, GND_FAIRWAY, GND_HEAVY_ROUGH);
    ClbBlendGrounds(GND_MEDIUM_SAND, 0.5f, GND_GOOD_SAND, GND_PLUGGED_SAND);
    ClbDeriveSteps();
  }
  MemFreeMemory(&block);
}

void ClbStartup() {}

u16 ClbExpectOpenBrace(char** cursor, u32) { return ClbExpectCharacter(cursor, '{'); }

u16 ClbExpectCloseBrace(char** cursor, u32) { return ClbExpectCharacter(cursor, '}'); }

u16 ClbReadBracedInts(char** cursor, i32 out[], u32 bytes, u32 extra) {
  if (ClbExpectOpenBrace(cursor, extra) != 0) return EC_TEXT_STRING_MISSING;
  for (u32 i = 0; i < bytes / 4; ++i) {
    char* p = *cursor;
    if (!ClbSkipToBracedData(&p) || !(ClbIsDigit(*p) || *p == '+' || *p == '-'))
      return EC_TEXT_STRING_MISSING;
    char* end;
    const long v = std::strtol(p, &end, 10);
    out[i] = static_cast<i32>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    *cursor = end;
  }
  return ClbExpectCloseBrace(cursor, extra);
}

void ClbResetModule() {
  std::memset(&clb_tables, 0, sizeof clb_tables);
  ClbSetScannedFile(nullptr);
}
