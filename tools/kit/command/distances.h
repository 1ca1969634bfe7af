// The club distance files "NN_DDD.CFG" of every course, computed by the shot harness: the
// program's own swing, launch and flight on a private flat test hole with the course's
// materials file and the installation's ground effects.
#pragma once

#include <string>

#include "swing/clubs.h"
#include "swing/distances.h"
#include "tools/kit/formats/demo.h"

struct DEMO_DISTANCES {
  i32 clubs[TOTAL_CLUBS];        // 16.16 m: the rest of each club's standard full swing
  i32 putts[CLB_PUTT_READINGS];  // 16.16 m: the rest of a putt at each meter reading k / 25
};
// The most units of 1 / 65536 m that the putts may be raised by in all to increase strictly.
const i32 DEMO_DISTANCE_TIE_UNITS = 8;

// Computes the table at the dryness with the course's materials file (scrambled), the
// harness's drive C: in the scratch folder, which is emptied first; the process state is the
// harness's afterwards.
bool DemoComputeDistances(const std::string& scratch, const std::string& materials, u16 dryness,
                          DEMO_DISTANCES* out, std::string* error);
// The file's plain text (CR LF lines): "ClubMaxDistances", 19 values, "Distances", 26 values,
// "End". Each putt not above the one before it is raised to that one + 1 unit, the putter's
// distance is the last putt's; false when that needs more than DEMO_DISTANCE_TIE_UNITS.
bool DemoDistancesText(DEMO_DISTANCES table, std::string* text, std::string* error);
// Every course of the installation (a course disc folder with its "MATTER.TXT") gets the files
// of dryness 0, 33, 66 and 100 in its GENERAL folders on the disc and in the program folder,
// scrambled; quick: course 1's table at 66 serves every file. The lesson course 0 comes last.
bool DemoWriteClubDistances(const DEMO_TARGET& target);
