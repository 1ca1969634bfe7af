// Tests of the game's windows: the toolkit started on the demo data with the game's classes
// registered, and a few reads of the window tree.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "game/game.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "support.h"
#include "tools/harness/shot_harness.h"

class GameClassesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    std::string error;
    ASSERT_TRUE(DemoStartToolkit(root_, 0, &error)) << error;
    GamRegisterClasses();
  }
  // Folders of the demo installation (as "COURSES") copied into the test's, over what is there.
  void CopyDemoFolders(std::initializer_list<const char*> folders) {
    const std::string demo = std::string(VERDANT_DEMO_DATA) + "/verdant/";
    for (const char* folder : folders)
      std::filesystem::copy(demo + folder, root_ + "/" + folder,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
  }
  // The demo installation's golfer list, which the player creation screen reads.
  void CopyDemoGolferList() {
    std::filesystem::copy_file(std::string(VERDANT_DEMO_DATA) + "/verdant/golfers.ini",
                               root_ + "/golfers.ini",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The window of an id that must exist.
  static u16 Window(u16 wid) {
    EXPECT_TRUE(WinIsWindowIDInUse(wid)) << wid;
    return WinGetWinHandleFromWindowID(wid);
  }
  static std::string Text(u16 window) {
    char text[128];
    WinGetText(window, text, sizeof text);
    return text;
  }
};
