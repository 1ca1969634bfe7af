// The clubs, the table of their physics that every club-dependent computation reads, and the
// ground-effect tables of "GROUNDFX.TXT": how each ground changes a club's shot.
#pragma once

#include "core/types.h"

enum : u8 {
  CLB_1W = 0,
  CLB_2W,
  CLB_3W,
  CLB_4W,
  CLB_5W,
  CLB_6W,
  CLB_7W,
  CLB_1I,
  CLB_2I,
  CLB_3I,
  CLB_4I,
  CLB_5I,
  CLB_6I,
  CLB_7I,
  CLB_8I,
  CLB_9I,
  CLB_PW,
  CLB_SW,
  CLB_PUTT,
  TOTAL_CLUBS,
};

struct CLUB_PHYSICS {
  f64 head_speed;   // m/s
  f64 loft;         // radians
  f64 plane_angle;  // radians, the swing plane's lean from the vertical
  f64 reach;        // m, from the body to the club head
};

// Fills the table; called once at the process start.
void PhyInitClubTable();
// The row of a club (the putter's for a number beyond the bag); zeros before the table is
// filled.
const CLUB_PHYSICS& PhyGetClub(u8 club);

void PhyResetModule();  // tests: the table empty, as at the process start

// Ground-effect tables, per ground code of the lie (GND_TEE..GND_EXTRA2) and club; row CLB_ALL
// of a power table is the "All" row as read.
enum : u8 { CLB_ALL = 19, CLB_ROWS = 20 };
enum : u16 { CLB_GROUNDS = 12, CLB_POWER_COLUMNS = 15, CLB_SPIN_COLUMNS = 4, CLB_SKILLS = 3 };
// Cell values besides numbers: no value ("N"), computed from the 1 Wood and the sand wedge by
// reach ("C"), empty (filled in by interpolation).
enum : i16 { CLB_NO_VALUE = -4096, CLB_BY_REACH = -8192, CLB_EMPTY = 4369 };
// The single values: the two closednesses x 100, then as read.
enum : u16 {
  CLB_LIGHT_ROUGH_CLOSEDNESS = 0,
  CLB_HEAVY_ROUGH_CLOSEDNESS,
  CLB_DUFF_SHOT_POWER,
  CLB_DUFF_SHOT_LOFT,
  CLB_DUFF_SHOT_DIRECTION,
  CLB_SINGLE_VALUES
};
// Power columns: 0 power percent, 1-3 minimum power by skill level, 4-6 early-release factor by
// skill level, 8 curve effect, 10 tilt effect, 11/12 curve effect on the early release
// (negative/positive curve), 13/14 tilt effect on it. Spin columns: 0 spin percent, 1 its
// change with the timing, 2 launch angle (degrees), 3 its change with the timing.
struct CLB_GROUND_TABLES {
  f64 tc[CLB_GROUNDS];              // timing point (club position / 4000)
  f64 gl[CLB_GROUNDS][CLB_SKILLS];  // late-release loss by skill level
  i16 power[CLB_GROUNDS][CLB_ROWS][CLB_POWER_COLUMNS];
  i16 spin[CLB_GROUNDS][TOTAL_CLUBS][CLB_SPIN_COLUMNS];
  f64 spin_step[CLB_GROUNDS][TOTAL_CLUBS];  // spin factor per follow-through step
  f64 turn_step[CLB_GROUNDS][TOTAL_CLUBS];  // launch turn per step, degrees
  f64 single[CLB_SINGLE_VALUES];
};
const CLB_GROUND_TABLES* ClbGroundTables();

// Reads "GROUNDFX.TXT" (scrambled, in the current folder) and fills the tables; every fault
// of the file is fatal, with a text naming its section and place.
void ClbLoadGroundEffects();
// The module's start-up; nothing to do.
void ClbStartup();

// Text scanning over a NUL-ended text, shared with other readers of braced data. The fatal
// texts name the file being scanned: the section and place of the ground-effect file, or
// another file named here (null: the ground-effect file again).
void ClbSetScannedFile(const char* name);
// Moves the cursor past the next occurrence of text; fatal when there is none.
void ClbFindText(char** cursor, const char* text);
// A decimal number at the cursor (blanks skipped, a sign and a fraction allowed) x 100,
// truncated; the cursor moves past it. Fatal, naming the value, when no number is there.
i16 ClbReadValue(char** cursor, const char* name);
// One club row of a table: its label, then `columns` cells each after a bar, then the row's
// end (see the file's row grammar in clubs.cpp).
void ClbReadTableRow(char** cursor, i16 columns, i16 table[][CLB_POWER_COLUMNS], i16 row);
// Completes a column over the 19 club rows by its All cell: a value (also "N") for every club;
// "C" by reach between the 1 Wood and the sand wedge; empty: interpolated between the given
// rows from the 1 Wood to the sand wedge (both required, the putter left as it is).
void ClbFillColumn(i16 column, i16 table[][CLB_POWER_COLUMNS]);
// target := weight x a + (1 - weight) x b, an "N" cell counting as 100 and cells rounded.
void ClbBlendGrounds(u16 target, f32 weight, u16 a, u16 b);
// Skip to the next of "0123456789+-/{}", past "//" comments, and step over "{" (or "}"): 0, or
// EC_TEXT_STRING_MISSING when something else comes first.
u16 ClbExpectOpenBrace(char** cursor, u32 unused = 0);
u16 ClbExpectCloseBrace(char** cursor, u32 unused = 0);
// "{", bytes / 4 signed decimal integers, "}": 0 or EC_TEXT_STRING_MISSING.
u16 ClbReadBracedInts(char** cursor, i32 out[], u32 bytes, u32 extra = 0);

void ClbResetModule();  // tests: the tables empty
