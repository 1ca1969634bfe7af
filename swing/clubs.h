// The clubs and the table of their physics that every club-dependent computation reads.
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
