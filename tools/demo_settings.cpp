// The settings file "verdant.ini" and the system options "SYSOPTS.CFG" of the installation,
// written by the program's own writers.
#include "core/options.h"
#include "core/settings.h"
#include "platform/dosfs.h"
#include "tools/demo.h"

namespace {
const char DEMO_SETTINGS_FILE[] = "C:\\verdant.ini";
const char DEMO_OPTIONS_FILE[] = "C:\\SYSOPTS.CFG";
// A calibration well beyond the limits the start-up accepts, made with the mouse the input
// layer reports (status -1), so that the calibration screen is not forced.
const MOUSE_SETTINGS demo_mouse = {-256, 256, -256, 256, -1};
}  // namespace

bool DemoWriteSettings(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  // The defaults in the installation: its folders on C:, the disc's "VERDANT\" on D:.
  PltDelete(DEMO_SETTINGS_FILE);
  CfgSetDefaults();
  CfgSetBitDepth(16);
  CfgSetMouseSettings(&demo_mouse);
  CfgSetDataInstalled();  // the game text lies in the DefaultPath folder; saves the file
  if (PltAccess(DEMO_SETTINGS_FILE, 0) != 0) return false;

  // The system options at their defaults (as the start-up makes them without a file).
  PltDelete(DEMO_OPTIONS_FILE);
  OptResetModule();
  OptLoadOptions();
  OptSaveOptions();
  return true;
}
