/*
 * Puts the whole process back to its start state between runs in one process, then supplies what a
 * real start would have: hooks, a drive C:, a lock file path and a command line.
 */
#include "tools/harness/process.h"

#include <string>

#include "app/system.h"
#include "app/winmain.h"
#include "audio/layer.h"
#include "core/layer.h"
#include "course/layer.h"
#include "course/scene/layer.h"
#include "game/layer.h"
#include "gfx/layer.h"
#include "gfx/toolkit/layer.h"
#include "platform/dosfs.h"
#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "swing/layer.h"
#include "video/layer.h"

void DemoResetProcess(const char* drive_c_folder) {
  // Every floor back to its state at process start, from the ground up, then the hooks the
  // process entry installs.
  PltSetHeadless(true);
  PltResetLayer();
  CoreResetLayer();
  SndResetLayer();
  GfxResetLayer();
  WinResetLayer();
  TerResetLayer();
  SwgResetLayer();
  ScnResetLayer();
  VidResetLayer();
  GameResetLayer();
  SysResetModule();
  PrtResetModule();
  SysInstallHooks();
  PltMapDrive('C', drive_c_folder, PLT_DRIVE_FIXED);
  // The lock an earlier run may hold is released before the path moves to the new drive folder.
  PltReleaseInstanceLock();
  PltSetInstanceLockPath((std::string(drive_c_folder) + "/instance.lock").c_str());
  const char* args[] = {"verdant"};
  PltSetCommandLine(1, args);
}
