/*
 * Keeps one set of tables, built in at first and overwritten when a course's distance file loads.
 * Loading unscrambles the file, parses it into local arrays, copies them in and then derives both
 * notch tables through the putt interpolation, so the raw values must be stored before the notches
 * are built. While no file is loaded the putt readings are 0 and every interpolation gives 0, but
 * the built-in notches still serve the scale.
 */
#include "swing/distances.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/scramble.h"
#include "core/settings.h"
#include "course/areas.h"
#include "course/course.h"
#include "swing/clubs.h"
#include "swing/lie.h"

namespace {
const i32 CLB_BUILT_IN[TOTAL_CLUBS] = {15814056, 15016352, 14493032, 13254840, 12827400,
                                       11079032, 9968072,  14377416, 13599624, 12749968,
                                       11875048, 10996544, 9904624,  8828864,  7786624,
                                       6768936,  5620688,  3688392,  1712216};
const u16 CLB_METRIC_BUILT_IN[CLB_NOTCHES] = {
    291,          315,          334,          348,          361,         374, 385,
    396,          406,          415,          424,          433,         441, CLB_NO_NOTCH,
    CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH};
const u16 CLB_IMPERIAL_BUILT_IN[CLB_NOTCHES] = {
    284,          313,          335,          354,          371,
    386,          400,          414,          CLB_NO_NOTCH, CLB_NO_NOTCH,
    CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH,
    CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH, CLB_NO_NOTCH};
const i32 CLB_METRIC_STEP = 131072, CLB_LONG_METRIC_STEP = 163840;  // 2.0 m and 2.5 m
const i32 CLB_IMPERIAL_STEP = 199753;                               // 10 ft
const f64 CLB_LONG_PUTTER = 1997537.28;                             // 100 ft
const f64 CLB_ROUGH_FACTOR = 1.12;
const u16 CLB_METER_ORIGIN = 138;

struct CLB_DISTANCES {
  i32 max[TOTAL_CLUBS];
  i32 putts[CLB_PUTT_READINGS];  // 0 until a file is loaded
  u16 metric[CLB_NOTCHES], imperial[CLB_NOTCHES];
};
CLB_DISTANCES BuiltIn() {
  CLB_DISTANCES d{};
  std::memcpy(d.max, CLB_BUILT_IN, sizeof d.max);
  std::memcpy(d.metric, CLB_METRIC_BUILT_IN, sizeof d.metric);
  std::memcpy(d.imperial, CLB_IMPERIAL_BUILT_IN, sizeof d.imperial);
  return d;
}
CLB_DISTANCES clb = BuiltIn();
// These references alias clb's own arrays, so assigning a whole CLB_DISTANCES to clb refreshes
// them too, and sizeof on them gives the full table size the memcpy calls need.
i32 (&clb_max)[TOTAL_CLUBS] = clb.max;
i32 (&clb_putts)[CLB_PUTT_READINGS] = clb.putts;
u16 (&clb_metric)[CLB_NOTCHES] = clb.metric;
u16 (&clb_imperial)[CLB_NOTCHES] = clb.imperial;

bool LongPutter() { return clb_max[CLB_PUTT] >= CLB_LONG_PUTTER; }

// Moves past the word and the rest of its line; false when either is missing.
bool SkipWordLine(const char** cursor, const char* word) {
  const char* found = std::strstr(*cursor, word);
  if (!found) return false;
  // The cursor stops on the line break itself, which strtol later skips as white space.
  const char* end = std::strpbrk(found, "\r\n");
  if (!end) return false;
  *cursor = end;
  return true;
}

bool ReadInts(const char** cursor, i32* out, u16 count) {
  for (u16 i = 0; i < count; ++i) {
    char* end = nullptr;
    // strtol does not clear errno on success, so a stale ERANGE would reject a good number.
    errno = 0;
    const long v = std::strtol(*cursor, &end, 10);
    if (end == *cursor || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out[i] = static_cast<i32>(v);
    *cursor = end;
  }
  return true;
}
}  // namespace

void ClbDistanceFileName(u32 course, u16 dryness, char out[16]) {
  // The remainders keep the name at ten characters: course 7 at dryness 45 gives "07_045.CFG".
  std::snprintf(out, 16, "%02u_%03u.CFG", static_cast<unsigned>(course % 100),
                static_cast<unsigned>(dryness % 1000));
}

u16 ClbParseDistances(const char* data, u32 size, i32 clubs[19], i32 putts[CLB_PUTT_READINGS]) {
  const std::string text(data, size);  // ends after its last byte
  const char* cursor = text.c_str();
  // The second search starts after the first block's numbers, so "Distances" cannot match inside
  // "ClubMaxDistances". On failure either array may be partly filled.
  if (!SkipWordLine(&cursor, "ClubMaxDistances") || !ReadInts(&cursor, clubs, TOTAL_CLUBS) ||
      !SkipWordLine(&cursor, "Distances") || !ReadInts(&cursor, putts, CLB_PUTT_READINGS))
    return 1;
  if (clubs[CLB_PUTT] != putts[CLB_PUTT_READINGS - 1]) return 1;
  // Strict growth keeps ClbPuttFraction from dividing by a zero gap between two readings.
  for (u16 k = 1; k < CLB_PUTT_READINGS; ++k)
    if (putts[k] <= putts[k - 1]) return 1;
  while (*cursor == ' ' || *cursor == '\t' || *cursor == '\r' || *cursor == '\n') ++cursor;
  return std::strncmp(cursor, "End", 3) == 0 ? 0 : 1;
}

void ClbLoadDistances() {
  char path[CFG_PATH_SIZE + 48];
  CrsGeneralFolder(-1, path, sizeof path - 16);
  char name[16];
  ClbDistanceFileName(CrsGetCurrentCourse(), MouShotGameOption(GOP_WEATHER_DRYNESS), name);
  std::strcat(path, name);
  char shown[sizeof path];
  std::strcpy(shown, path);
  MEMHANDLE block = 0;
  FilLoadWhole(path, &block, FIL_FATAL);
  u32 size = FilLastLoadSize();
  if (u16 rc = EncDecryptBlock(&block, &size)) {
    MemFreeMemory(&block);
    ErrFatal(rc);
    return;
  }
  void* data = nullptr;
  MemGetPointerFromID(block, &data);
  // Parsing into locals leaves the live tables untouched by a malformed file and lets the block be
  // freed before the result is tested.
  i32 clubs[TOTAL_CLUBS], putts[CLB_PUTT_READINGS];
  const u16 bad = ClbParseDistances(static_cast<const char*>(data), size, clubs, putts);
  MemFreeMemory(&block);
  if (bad) {
    ErrFatalF("Bad distances file: %s", shown);
    return;
  }
  std::memcpy(clb_max, clubs, sizeof clb_max);
  std::memcpy(clb_putts, putts, sizeof clb_putts);
  ClbBuildPuttNotches(clb_metric, LongPutter() ? CLB_LONG_METRIC_STEP : CLB_METRIC_STEP);
  ClbBuildPuttNotches(clb_imperial, CLB_IMPERIAL_STEP);
}

i32 ClbGetMaxDistance(u8 club) { return clb_max[std::min<u8>(club, CLB_PUTT)]; }

const i32* ClbPuttDistances() { return clb_putts; }

void ClbDistancesOnGround(i32 out[19], u16 lie) {
  const u16 g = MouEffectGround(lie);
  const bool rough = g == GND_LIGHT_ROUGH || g == GND_MEDIUM_ROUGH || g == GND_HEAVY_ROUGH;
  const CLB_GROUND_TABLES* t = ClbGroundTables();
  // A 100 m club on a rough with 80 percent power gives 100 x 1.12 x 0.8 = 89.6 m.
  for (u8 c = 0; c < TOTAL_CLUBS; ++c)
    out[c] = MthTruncToI32(clb_max[c] * (rough ? CLB_ROUGH_FACTOR : 1.0) * t->power[g][c][0] / 100);
}

void ClbPuttScale(f32* step, u16 out[CLB_NOTCHES]) {
  // A 0 here means no file is loaded and the built-in putter distance stays. This comes first
  // because LongPutter reads the entry when the metric step is chosen below.
  if (clb_putts[CLB_PUTT_READINGS - 1] != 0) clb_max[CLB_PUTT] = clb_putts[CLB_PUTT_READINGS - 1];
  if (OptGetOption(OPT_IMPERIAL_UNITS)) {
    *step = 10.0f;
    std::memcpy(out, clb_imperial, sizeof clb_imperial);
  } else {
    *step = LongPutter() ? 2.5f : 2.0f;
    std::memcpy(out, clb_metric, sizeof clb_metric);
  }
}

// Finds the pair of readings around the distance and interpolates between them, each of the 25
// gaps being worth 0.04: halfway between readings 5 and 6 gives 5/25 + 0.5/25 = 0.22. The range
// test also guarantees that the search loop ends inside the table.
f64 ClbPuttFraction(i32 distance) {
  const i32* d = clb_putts;
  if (distance > d[CLB_PUTT_READINGS - 1] || distance <= d[0]) return 0.0;
  u16 i = 0;
  while (d[i + 1] < distance) ++i;
  return i / 25.0 + static_cast<f64>(distance - d[i]) / (d[i + 1] - d[i]) / 25.0;
}

void ClbBuildPuttNotches(u16 out[CLB_NOTCHES], i32 step) {
  for (u16 k = 0; k < CLB_NOTCHES; ++k) {
    const f64 f = ClbPuttFraction((k + 1) * step);
    if (f == 0) {
      out[k] = CLB_NO_NOTCH;
      continue;
    }
    // The power curve spreads out the short putts: f = 0.5 gives 200 x 0.616 + 101, truncated to
    // 224, and 362 with the origin added. At f = 1 both forms agree on 301.
    const i32 pixel =
        f < 1 ? MthTruncToI32(200 * std::pow(f, 0.7) + 101) : MthTruncToI32(101 + 200 * f);
    out[k] = static_cast<u16>(pixel + CLB_METER_ORIGIN);
  }
}

void ClbDistancesResetModule() { clb = BuiltIn(); }
