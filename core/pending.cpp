// Pending core services (see pending.h).
#include "core/pending.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/dosfs.h"

namespace {
// Settings: the stored paths, the language and the data set's installed mark.
const u32 CFG_PATH_SIZE = 120;
// Appended to the program folder by CfgLoadSettings, in the order of the PTH_ values; the sound
// and CD results are then replaced there.
const char* const cfg_sub_folders[PTH_COUNT] = {"DATA\\",    "DATA\\",  "coursexx\\",
                                                "SWINGS\\",  "DATA\\PLAYERS\\", "LESSONS\\",
                                                "SFX\\",     "VERDANT\\"};
const char* const cfg_language_codes[] = {"ENG", "GER", "FRE", "SPA", "ITA"};
char cfg_paths[PTH_COUNT][CFG_PATH_SIZE];
// Index into cfg_language_codes. CfgGetLanguageCode uses it unchecked, so CfgPendingSetLanguage
// ignores a number past the table.
u16 cfg_language = 0;
u16 cfg_data_installed = 0;
const GRAPHICS_MODE CFG_GRAPHICS_DEFAULTS = {0, 0, 2, 0, 0, 0};
GRAPHICS_MODE cfg_graphics = CFG_GRAPHICS_DEFAULTS;

// Options at their defaults.
const u16 opt_defaults[OPT_COUNT] = {0,   1,   0,  1,   1,   1, 1, 1, 1, 1, 1, 1, 0, 100,
                                     100, 35,  100, 100, 1, 1, 1, 1, 1, 1, 1, 100, 33};
u16 opt_values[OPT_COUNT];
bool opt_ready = false;

// Copies the defaults on the first option access, so options can be read or set before
// OptLoadOptions. Later calls leave changed values alone.
void OptReady() {
  if (opt_ready) return;
  std::memcpy(opt_values, opt_defaults, sizeof opt_values);
  opt_ready = true;
}
}  // namespace

u16 CdrIdentifyCourseDisc() {
  char pattern[CFG_PATH_SIZE + 16];
  std::snprintf(pattern, sizeof pattern, "%scourse*", PthGetPath(PTH_CD));
  FIL_FIND_RECORD record;
  u16 search;
  if (!FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search)) return EC_NO_VALID_CD;
  // The folder's last two characters give the course; a disc with its HOLE01 is disc 1.
  size_t length = std::strlen(record.name);
  // "course07" gives 7 and "coursexx" gives 0.
  CdrSetCourseNumber(
      length >= 2 ? static_cast<u32>(std::strtoul(record.name + length - 2, nullptr, 10)) : 0);
  char hole[sizeof pattern + 256];
  std::snprintf(hole, sizeof hole, "%s%s\\HOLE01", PthGetPath(PTH_CD), record.name);
  // Anything but 0, which includes a failed look-up, counts as disc 2.
  CdrSetDiscState(FilStatAnyDrive(hole) == 0 ? 1 : 2);
  return 0;
}

u16 CfgLoadSettings() {
  // The defaults, with the current folder as the program folder.
  std::memset(cfg_paths, 0, sizeof cfg_paths);
  char program[CFG_PATH_SIZE];
  PltGetCurrentFolder(program, sizeof program);
  size_t length = std::strlen(program);
  // The folder may already end in a backslash, as "C:\" does; cutting it keeps the join below from
  // giving "C:\\DATA\".
  if (length && program[length - 1] == '\\') program[length - 1] = 0;
  for (u16 i = 0; i < PTH_COUNT; ++i)
    CfgSetPath(i, (std::string(program) + "\\" + cfg_sub_folders[i]).c_str());
  // Replaces the absolute path from the loop with one relative to the current folder.
  std::strcpy(cfg_paths[PTH_SOUND], "SFX\\");
  u8 cd = CdrGetFirstCdDrive();
  // Runs after the loop because it overwrites the CD entry made there: drive D gives
  // "D:\VERDANT\", no drive an empty path.
  CfgSetCdDrive(cd == CDR_NO_CD_DRIVE ? 0 : static_cast<char>(cd));
  cfg_language = 0;
  cfg_data_installed = 1;
  cfg_graphics = CFG_GRAPHICS_DEFAULTS;
  return 0;
}

const char* CfgGetPath(u16 index) { return index < PTH_COUNT ? cfg_paths[index] : ""; }

// Text over 119 characters is cut to fit with its NUL; an index past the table changes nothing.
void CfgSetPath(u16 index, const char* text) {
  if (index < PTH_COUNT) std::snprintf(cfg_paths[index], CFG_PATH_SIZE, "%s", text);
}

u16 CfgIsDataInstalled() { return cfg_data_installed; }
void CfgSetDataInstalled() { cfg_data_installed = 1; }
void CfgClearDataInstalled() { cfg_data_installed = 0; }
const char* CfgGetLanguageCode() { return cfg_language_codes[cfg_language]; }
void CfgGetCommentaryLanguageCode(char* buffer) { std::strcpy(buffer, "ENG"); }
// An empty CD path yields its NUL, so 0 means no drive, the same value CfgSetCdDrive takes to
// clear it.
char CfgGetCdDriveLetter() { return cfg_paths[PTH_CD][0]; }

void CfgSetCdDrive(char letter) {
  if (letter)
    std::snprintf(cfg_paths[PTH_CD], CFG_PATH_SIZE, "%c:\\VERDANT\\", letter);
  else
    cfg_paths[PTH_CD][0] = 0;
}

GRAPHICS_MODE* CfgGetGraphicsSettings() { return &cfg_graphics; }

void CfgPendingSetLanguage(u16 language) {
  if (language < sizeof cfg_language_codes / sizeof cfg_language_codes[0]) cfg_language = language;
}

u16 OptLoadOptions() {
  OptReady();
  return 0;
}

u16 OptGetOption(u16 number) {
  OptReady();
  return number < OPT_COUNT ? opt_values[number] : 0;
}

void OptSetOption(u16 number, u16 value) {
  OptReady();
  if (number < OPT_COUNT) opt_values[number] = value;
}

void PreInit() {}
void PreShutdown() {}

// Unlike CfgLoadSettings, this leaves the paths empty and the data set marked as not installed.
// The options return to their defaults at the next access, when OptReady finds opt_ready false.
void CorePendingReset() {
  opt_ready = false;
  std::memset(cfg_paths, 0, sizeof cfg_paths);
  cfg_language = 0;
  cfg_data_installed = 0;
  cfg_graphics = CFG_GRAPHICS_DEFAULTS;
}
