/*
 * Measures how far each club and each putting meter reading sends the ball, by playing scripted
 * shots in the harness, and writes the results as scrambled text files by course and dryness.
 * DemoWriteClubDistances walks the courses, hands each materials file to DemoComputeDistances and
 * the resulting table to DemoDistancesText, then writes the scrambled text to the disc and program
 * folders. Failures travel back in the error string, and the walk over the courses ends once it is
 * set.
 */
#include "tools/kit/command/distances.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "course/areas.h"
#include "course/materials.h"
#include "swing/lie.h"
#include "tools/harness/shot_harness.h"
#include "tools/kit/formats/scramble.h"

namespace {
const u16 DEMO_DRYNESS[] = {0, 33, 66, 100};
const u16 DEMO_FIRST_STRUCK_READING = 4;  // a putt at this reading or above is struck

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

i32 Fixed(f64 metres) { return static_cast<i32>(std::lround(metres * DEMO_METRE)); }

std::string CourseFolder(u32 course) {
  char name[16];
  std::snprintf(name, sizeof name, "course%02u", course);
  return name;
}

// An empty file counts as read and leaves bytes empty; one that cannot be opened leaves bytes as
// they were.
bool ReadHostFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
}  // namespace

bool DemoComputeDistances(const std::string& scratch, const std::string& materials, u16 dryness,
                          DEMO_DISTANCES* out, std::string* error) {
  if (!DemoStartShotHarness(scratch, materials, error)) return false;
  DemoSetShotDryness(dryness);
  SHOT_RESULT r;
  // The putter is left out here: its entry is the putt at the highest reading, filled in below.
  for (u8 club = 0; club < CLB_PUTT; ++club) {
    if (!DemoPlayShot(club, LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY, DEMO_SHOT_TEE,
                      SCRIPTED_SWING{}, 0, nullptr, &r))
      return Fail(error, "a full swing struck no shot");
    out->clubs[club] = Fixed(r.rest);
  }
  // The meter's lowest readings take the club back too little to start a swing: their
  // distances run in a line from 0 at reading 0 to the first reading that strikes.
  u16 first = CLB_PUTT_READINGS;
  for (u16 k = 0; k < CLB_PUTT_READINGS; ++k) {
    SCRIPTED_SWING putt;
    // With 26 readings each step adds 4 to the target: reading 1 gives 4, reading 25 gives 100.
    putt.target = k * 100.0 / (CLB_PUTT_READINGS - 1);
    const bool struck = DemoPlayShot(CLB_PUTT, LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_GREEN,
                                     DEMO_SHOT_PUTT_SPOT, putt, 0, nullptr, &r);
    if (struck && first == CLB_PUTT_READINGS) first = k;
    // Once one reading has struck, every later one must too, and from DEMO_FIRST_STRUCK_READING on
    // a miss fails at once. So first is at most 4 after the loop, and putts[first] is a measured
    // distance.
    if (struck != (k >= first) || (!struck && k >= DEMO_FIRST_STRUCK_READING))
      return Fail(error, "the putt at reading " + std::to_string(k) + " struck no shot");
    out->putts[k] = struck ? Fixed(r.rest) : 0;
  }
  // With first = 3 and putts[3] = 30000, readings 1 and 2 get 10000 and 20000. If reading 0
  // strikes, the loop does not run, so nothing is divided by zero.
  for (u16 k = 1; k < first; ++k)
    out->putts[k] = static_cast<i32>(static_cast<i64>(out->putts[first]) * k / first);
  out->clubs[CLB_PUTT] = out->putts[CLB_PUTT_READINGS - 1];
  return true;
}

bool DemoDistancesText(DEMO_DISTANCES table, std::string* text, std::string* error) {
  i64 raised = 0;
  // Raises carry forward: 500, 500, 500 becomes 500, 501, 502, which costs 1 + 2 = 3 units. The
  // table is a copy, so the caller's values stay as measured.
  for (u16 k = 1; k < CLB_PUTT_READINGS; ++k)
    if (table.putts[k] <= table.putts[k - 1]) {
      raised += static_cast<i64>(table.putts[k - 1]) + 1 - table.putts[k];
      table.putts[k] = table.putts[k - 1] + 1;
    }
  if (raised > DEMO_DISTANCE_TIE_UNITS)
    return Fail(error, "the putts need " + std::to_string(raised) + " units to increase");
  table.clubs[CLB_PUTT] = table.putts[CLB_PUTT_READINGS - 1];
  *text = "ClubMaxDistances (16.16 m, by club)\r\n";
  for (i32 v : table.clubs) *text += std::to_string(v) + "\r\n";
  *text += "Distances (16.16 m, by putting meter reading k / 25)\r\n";
  for (i32 v : table.putts) *text += std::to_string(v) + "\r\n";
  *text += "End\r\n";
  return true;
}

bool DemoWriteClubDistances(const DEMO_TARGET& target) {
  const std::string scratch =
      (std::filesystem::path(target.program).parent_path() / "distances-scratch").string();
  std::string error;
  bool computed = false;
  DEMO_DISTANCES table{};
  // Courses 1 to 99, then the lesson course 0 (the quick table stays course 1's).
  for (u32 n = 1; n <= 100; ++n) {
    const u32 course = n % 100;
    const std::string general = "/VERDANT/" + CourseFolder(course) + "/GENERAL/";
    std::string materials;
    if (!ReadHostFile(target.disc + general + "MATTER.TXT", &materials)) continue;
    const std::string folders[] = {target.disc + general,
                                   target.program + "/" + CourseFolder(course) + "/GENERAL/"};
    for (u16 dryness : DEMO_DRYNESS) {
      // A quick run computes once and reuses the table for every later course and dryness;
      // otherwise each pair gets its own harness run.
      if ((!target.quick || !computed) &&
          !DemoComputeDistances(scratch, materials, target.quick ? 66 : dryness, &table, &error))
        break;
      computed = true;
      std::string text, scrambled;
      if (!DemoDistancesText(table, &text, &error) || !DemoScramble(text, &scrambled, &error))
        break;
      char name[16];
      ClbDistanceFileName(course, dryness, name);
      // A folder that does not exist is skipped, not created.
      for (const std::string& folder : folders)
        if (std::filesystem::is_directory(folder) && !DemoWriteFile(folder + name, scrambled))
          error = "cannot write " + folder + name;
      if (!error.empty()) break;
    }
    if (!error.empty()) break;
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  if (!computed && error.empty()) error = "no course to compute the distances of";
  if (!error.empty()) std::fprintf(stderr, "club distances: %s\n", error.c_str());
  return error.empty();
}
