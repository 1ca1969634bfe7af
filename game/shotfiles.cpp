// The save folders (see shotfiles.h).
#include "game/shotfiles.h"

#include "core/error.h"
#include "core/files.h"

namespace {
const char* const svr_save_folders[] = {"SAVED",         "SAVED\\SHOTS", "SAVED\\GAMES",
                                        "SAVED\\ROUNDS", "SAVED\\TEMP",  "SAVED\\PLAYERS"};
}  // namespace

u16 SvrCreateSaveFolders() {
  u16 status = 0;
  for (const char* folder : svr_save_folders)
    if (FilAccess(folder, 4) != 0 && FilMakeDirectory(folder) != 0) status = EC_SAVE_DIRS;
  return status;
}
