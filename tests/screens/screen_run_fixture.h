// The real game main on a copy of the quick installation, headless on the virtual clock and
// driven by the screen driver.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/system.h"
#include "core/port.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "support.h"
#include "swing/shot.h"
#include "tools/harness/screen_driver.h"

class ScreenRunTest : public StartupTest {
 protected:
  // The installation copied into the test's folder (`adjust` then changes the copy), its disc
  // (or the folder given) as drive D:, and the game main driven: its status.
  int RunDriven(DEMO_SCREEN_DRIVER* driver, const std::function<void()>& adjust = {},
                const std::string& disc = "") {
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant";
    EXPECT_TRUE(std::filesystem::exists(demo + "/verdant.ini")) << demo;
    std::filesystem::copy(demo, root_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    if (adjust) adjust();
    PltMapDrive('D', disc.empty() ? (std::string(VERDANT_DEMO_DATA) + "/cd").c_str() : disc.c_str(),
                PLT_DRIVE_CDROM);
    PltClockSetVirtual(0, 1);
    PltClockSetReadsPerStep(64);
    PhyInitClubTable();  // as the program's entry does before it creates the window
    if (PrtCreateMainWindow(nullptr) != 1u) return -1;
    DemoScreenDriverAttach(driver);
    const int status = SysGameMain();
    DemoScreenDriverDetach();
    return status;
  }
  // Every step done, status 0 and no error file.
  void ExpectCleanEnd(const DEMO_SCREEN_DRIVER& d, int status) {
    EXPECT_EQ(d.failure, "") << d.tree;
    EXPECT_EQ(d.done, d.steps.size());
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(FileExists("error.txt")) << ReadFile("error.txt");
  }
};
