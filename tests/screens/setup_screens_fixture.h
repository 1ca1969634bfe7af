// The match set-up's screens on the demo course: the toolkit started with the game's classes
// and the screens' procedures, course 1 current, the demo's saved players and games at hand.
#pragma once

#include <filesystem>
#include <string>

#include "course/course.h"
#include "game/game_classes_fixture.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/window.h"
#include "screens/framework.h"
#include "screens/golden_tree.h"

class SetupScreensTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    CopyDemoFolders({"COURSES", "SAVED"});
    ASSERT_EQ(CrsLoadCourseFile(1), 0);
    CrsSetCourseNumber(1);
  }
  // n players of the match: human ones, or one recorded opponent among them.
  static void AddPlayers(u16 n, bool recorded = false) {
    for (u16 i = 0; i < n; ++i) {
      PLAYER_SLOT s{};
      PlrInitNewSlot(&s);
      std::snprintf(s.profile.name, sizeof s.profile.name, "Player %u", i + 1u);
      if (recorded && i == 0) s.profile.options = static_cast<u8>(s.profile.options & ~PLR_OPT_HUMAN);
      u16 index = PLR_FIRST_FREE;
      ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    }
  }
  static bool Enabled(u16 wid) { return WinTestStyleByID(wid, WSTYLE_ENABLED) != 0; }
  static bool Selected(u16 wid) { return WinTestStyleByID(wid, WSTYLE_SELECTED) != 0; }
  static std::string TextOf(u16 wid) { return Text(Window(wid)); }
  static u8 Colour(u16 wid) { return WinGetTextRecord(Window(wid))->text_colour; }
  // The text of the open message box's text line, "" without a box.
  static std::string BoxText() {
    if (!WinIsMessageBoxOpen()) return "";
    const u16 box = Window(WID_MSGBOX);
    for (u16 n = 0; n < WinGetChildCount(box); ++n)
      if (const u16 child = WinGetChildSlot(box, n))
        if (WinGetClassID(child) == CLS_TEXT) return Text(child);
    return "";
  }
  static std::string Children(u16 wid, u16 depth) { return GoldenSubtree(wid, depth); }
  static std::string Size(u16 wid) {
    u16 w = 0, h = 0;
    WinGetSize(WinGetWinHandleFromWindowID(wid), &w, &h);
    return std::to_string(w) + "x" + std::to_string(h);
  }
};
