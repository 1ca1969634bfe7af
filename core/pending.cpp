// Pending core services (see pending.h).
#include "core/pending.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/settings.h"

u16 CdrIdentifyCourseDisc() {
  char pattern[CFG_PATH_SIZE + 16];
  std::snprintf(pattern, sizeof pattern, "%scourse*", PthGetPath(PTH_CD));
  FIL_FIND_RECORD record;
  u16 search;
  if (!FilFindFirst(pattern, FIL_FIND_FOLDERS, &record, &search)) return EC_NO_VALID_CD;
  // The folder's last two characters give the course; a disc with its HOLE01 is disc 1.
  size_t length = std::strlen(record.name);
  CdrSetCourseNumber(
      length >= 2 ? static_cast<u32>(std::strtoul(record.name + length - 2, nullptr, 10)) : 0);
  char hole[sizeof pattern + 256];
  std::snprintf(hole, sizeof hole, "%s%s\\HOLE01", PthGetPath(PTH_CD), record.name);
  CdrSetDiscState(FilStatAnyDrive(hole) == 0 ? 1 : 2);
  return 0;
}

