/*
 * Resets the core modules one after another, then sets the course-data switch to 1 and unhooks the
 * callbacks, so that no state or hook of one test reaches the next.
 */
#include "core/layer.h"

#include "core/cdrom.h"
#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/playmode.h"
#include "core/port.h"
#include "core/prefetch.h"
#include "core/settings.h"
#include "core/soundhook.h"

// Input devices are not released here; InpResetModule just clears their flags.
void CoreResetLayer() {
  ErrResetModule();
  CfgResetModule();
  OptResetModule();
  FilResetModule();
  CdrResetModule();
  MemResetModule();
  MthResetModule();
  PreResetModule();
  PrtResetPortModule();
  DspResetModule();
  InpResetModule();
  PmdResetModule();
  SysCourseDataSwitch = 1;
  // The hooks the floors above install.
  ErrSetExitPath(nullptr, nullptr);
  ErrSetBallPositionHook(nullptr);
  PrtSetRepaintHook(nullptr);
  CdrSetPrompt(nullptr);
  CdrSetDiscPrompt(nullptr);
  CdrSetCourseTitleHook(nullptr);
  SndInstallServices(nullptr);
}
