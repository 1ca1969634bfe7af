// What the start-up reads before anything else: the warnings file, the text shown when the
// game is started from the course disc, and the course folders the disc check looks for.
#include <string>

#include "tools/kit/formats/demo.h"

namespace {
// Lines 1 to 13 of "WARNINGS.TXT". Line 6 takes the memory minimum in megabytes.
const char* const demo_warnings[13] = {
    "The Verdant needs a newer operating system than the one it was started on.",
    "No usable display and input drivers were found. Please install them and try again.",
    "The display and input drivers are too old: version 5 or later is needed.",
    "An unexpected problem occurred (warning 4).",
    "Please insert The Verdant course disc into the CD-ROM drive, then choose Retry.",
    "The Verdant needs at least %d MB of memory to run.",
    "An unexpected problem occurred and The Verdant has to close.",
    "An unexpected problem occurred (warning 8).",
    "An unexpected problem occurred (warning 9).",
    "An unexpected problem occurred (warning 10).",
    "An unexpected problem occurred (warning 11).",
    "An unexpected problem occurred (warning 12).",
    "An unexpected problem occurred (warning 13).",
};

const char demo_cdinsert[] =
    "The Verdant cannot be started from the course disc.\r\n"
    "Please start it from the folder where it was installed.\r\n";

// A line end stays part of a warning entry, so a line may hold at most 118 characters.
const size_t DEMO_WARNING_MAX = 118;
}  // namespace

bool DemoWriteStartupFiles(const DEMO_TARGET& target) {
  std::string warnings;
  for (const char* line : demo_warnings) {
    if (std::string(line).size() > DEMO_WARNING_MAX) return false;
    warnings += line;
    warnings += "\r\n";
  }
  return DemoWriteFile(target.program + "/WARNINGS.TXT", warnings) &&
         DemoWriteFile(target.disc + "/cdinsert.txt", demo_cdinsert) &&
         // Loose course data under the installation, used with "-j".
         DemoMakeFolder(target.program + "/course01/HOLE01") &&
         // The course disc as the drive scan finds it, under "VERDANT\".
         DemoMakeFolder(target.disc + "/VERDANT/course01/HOLE01");
}
