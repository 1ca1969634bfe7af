// The real game main on a copy of the quick installation, headless on the virtual clock and
// driven by the screen driver.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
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
  ScreenRunTest() { checks_.clear(); }
  // The copied settings' language line set to that language (an `adjust` of RunDriven).
  void SetLanguage(const std::string& language) {
    std::ifstream in(root_ + "/verdant.ini");
    std::stringstream settings;
    for (std::string line; std::getline(in, line);)
      settings << (line.rfind("Language=", 0) == 0 ? "Language=" + language + "\r" : line) << "\n";
    in.close();
    std::ofstream(root_ + "/verdant.ini", std::ios::binary) << settings.str();
  }
  // A step that waits until the main loop is between messages and runs the action once then
  // (the driver's watch must be CheckpointWatch).
  void Check(DEMO_SCREEN_DRIVER* d, std::function<void()> action, u32 deadline_ms) {
    d->steps.push_back(DemoWaitStep({DEMO_WHEN_IDLE}, deadline_ms));
    checks_[d->steps.size()] = std::move(action);
    d->steps.push_back(DemoWaitStep({DEMO_WHEN_ELAPSED, 1}, deadline_ms));
  }
  static void CheckpointWatch(size_t step) {
    auto it = checks_.find(step);
    if (it == checks_.end()) return;
    const std::function<void()> action = it->second;
    checks_.erase(it);
    action();
  }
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

 private:
  static inline std::map<size_t, std::function<void()>> checks_;
};
