// The settings file "verdant.ini" and the system options "SYSOPTS.CFG" of the installation,
// written by the program's own writers, then the players numbered by the options' counter, and
// the mouse calibration the settings store.
#include "core/settings.h"
#include "core/options.h"
#include "platform/dosfs.h"
#include "tools/kit/formats/demo.h"

namespace {
const char DEMO_SETTINGS_FILE[] = "C:\\verdant.ini";
const char DEMO_OPTIONS_FILE[] = "C:\\SYSOPTS.CFG";
}  // namespace

namespace {
// The disc's lessons folder and its language folders, each with a short note until the lessons
// themselves are written.
bool DemoWriteDiscLessons(const DEMO_TARGET& target) {
  const std::string lessons = target.disc + "/VERDANT/LESSONS/";
  const std::string note = "The Verdant's lessons.\r\n";
  if (!DemoWriteFile(lessons + "LESSONS.TXT", note)) return false;
  for (const char* language : demo_language_folders)
    if (!DemoWriteFile(lessons + language + "/LESSONS.TXT", std::string(language) + ": " + note))
      return false;
  return true;
}
}  // namespace

const MOUSE_SETTINGS& DemoMouseCalibration() {
  static const MOUSE_SETTINGS calibration = {-256, 256, -256, 256, -1};
  return calibration;
}

bool DemoWriteSettings(const DEMO_TARGET& target) {
  if (!DemoMapDrives(target)) return false;
  // The defaults in the installation: its folders on C:, the disc's "VERDANT\" on D:.
  PltDelete(DEMO_SETTINGS_FILE);
  CfgSetDefaults();
  CfgSetBitDepth(16);
  CfgSetMouseSettings(&DemoMouseCalibration());
  CfgSetDataInstalled();  // the game text lies in the DefaultPath folder; saves the file
  // The lessons lie on the disc only, so they are read from it until they are installed.
  CfgClearLessonsInstalled();
  if (!DemoWriteDiscLessons(target)) return false;
  if (PltAccess(DEMO_SETTINGS_FILE, 0) != 0) return false;

  // The system options at their defaults (as the start-up makes them without a file).
  PltDelete(DEMO_OPTIONS_FILE);
  OptResetModule();
  OptLoadOptions();
  OptSaveOptions();
  // The players take their ids from the options' counter.
  return DemoWritePlayers(target);
}
