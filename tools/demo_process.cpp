/*
 * Puts the program's modules and the platform layer back to a starting state inside the running
 * process, then gives them a drive C, an instance lock path and a command line. The resets run
 * first and the new values follow, so that no later reset undoes them. The caller chooses only the
 * host folder, which serves both as drive C and as the place of the lock file.
 */
#include "tools/demo_process.h"

#include <string>

#include "audio/pending.h"
#include "core/cdrom.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/winmain.h"
#include "course/pending.h"
#include "game/pending.h"
#include "gfx/font.h"
#include "gfx/jpeg.h"
#include "gfx/screen.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/msgbox.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "platform/sysinfo.h"
#include "platform/window.h"

void DemoResetProcess(const char* drive_c_folder) {
  ErrResetModule();
  SysResetModule();
  PrtResetModule();
  CfgResetModule();
  OptResetModule();
  FilResetModule();
  CdrResetModule();
  SndPendingSetPollHook(nullptr);
  MemResetModule();
  MthResetModule();
  PreResetModule();
  CmtPendingSetStartupResult(0);
  PlrSetLeftHandedDefault(1);
  PltSetHeadless(true);
  PltResetWindow();
  PltResetDisplay();
  PltResetDevices();
  PrtResetPortModule();
  DspResetModule();
  InpResetModule();
  ScrResetModule();
  FntResetModule();
  JpgResetModule();
  WinResetModule();
  TypResetModule();
  GamPendingReset();
  CamPendingReset();
  PltMsgBoxReset();
  PltResetSystemVersion();
  PltResetPhysicalMemory();
  PltClockReset();
  PltResetScript();
  PltResetDrives();
  // Must follow PltResetDrives, which clears the mappings. Only C is mapped here.
  PltMapDrive('C', drive_c_folder, PLT_DRIVE_FIXED);
  // Released before the path changes, while the earlier path is still set.
  PltReleaseInstanceLock();
  PltSetInstanceLockPath((std::string(drive_c_folder) + "/instance.lock").c_str());
  const char* args[] = {"verdant"};
  PltSetCommandLine(1, args);
}
