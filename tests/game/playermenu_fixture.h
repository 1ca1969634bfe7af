// The player menu and the creation screen as the front end builds them, the list-mode switch
// (class 177) counting its clicks. Player files and round files are written by the program's
// own writers.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/memory.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/aftershot.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/playerpanels.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "game/shotfiles.h"
#include "game_classes_fixture.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/courseselect.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "swing/record.h"

class PlayerMenuTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    CopyDemoGolferList();
    switch_clicks_ = 0;
    // The list-mode switch counts its clicks.
    WinRegisterClass(177, 2, [](u16 window, u16 message, u16 wparam, u32 lparam) -> i16 {
      if (message == MSG_CLICK) ++switch_clicks_;
      return MnuPlayerListModeProc(window, message, wparam, lparam);
    });
    ASSERT_EQ(MnuBuildPlayerMenu(), 0);
    MnuSetCurrentScreen(MNU_WID_PLAYERMENU);
    SvrSetRoundFilterCourse(1);
    SvrSetRoundFilterLimit(SVR_FILTER_LIMIT);
  }
  // A window at the next place of a column, shown and enabled.
  static u16 Make(u16 wid, u16 class_id, u16 parent, u16 slots = 0) {
    static i16 y = 0;
    y = static_cast<i16>((y + 12) % 460);
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, class_id, WSTYLE_ENABLED, 600, y, 30, 10, parent, slots),
              0)
        << wid;
    if (class_id == CLS_TEXT || class_id == CLS_LABEL) {
      EXPECT_EQ(WinSetTextString(window, "", 0), 0);
    }
    return window;
  }
  static void Destroy(u16 wid) {
    if (!WinIsWindowIDInUse(wid)) return;
    u16 window = WinGetWinHandleFromWindowID(wid);
    WinDestroyWindow(&window);
  }
  // A stepped vertical slider of these values by step, at a position.
  static void SteppedSlider(u16 wid, u16 class_id, u16 parent, const std::vector<u32>& values,
                            u16 position) {
    Destroy(wid);
    const u16 slider = Make(wid, class_id, parent, 4);
    WinSetSize(slider, 16, 169);
    ASSERT_EQ(WinCreateSliderBar(slider, SLD_VERTICAL, static_cast<u16>(values.size()), position),
              0);
    u16 count = 0;
    MEMHANDLE table = 0;
    WinGetSliderSteps(slider, &count, &table);
    void* p = nullptr;
    ASSERT_EQ(MemGetPointerFromID(table, &p), 0);
    for (u16 i = 0; i < count; ++i) BytPutU32(static_cast<u8*>(p) + 4 * i, values[i]);
    WinSetSliderValue(slider, values[position]);
  }
  // A list's slider as the player menu gives it: s steps for n entries (n - 8 from ten on, else
  // one), step i of value s - 1 - i, set to the value given.
  static void ListSlider(u16 wid, u16 entries, u16 value) {
    const u16 steps = entries > 9 ? static_cast<u16>(entries - 8) : 1;
    std::vector<u32> values;
    for (u16 i = 0; i < steps; ++i) values.push_back(steps - 1u - i);
    SteppedSlider(wid, CLS_SLIDERBAR, Window(MNU_WID_PLAYERMENU), values,
                  static_cast<u16>(steps - 1 - value));
  }

  // Player file n, a new player's profile of that name and handicap.
  static void WritePlayer(u16 number, const std::string& name, i16 handicap = 280) {
    PlrResetEditBuffer();
    PlrSetEditName(name.c_str());
    PlrSetProfileAttribute(nullptr, 8, static_cast<u16>(handicap));
    ASSERT_EQ(PlrWriteFile(number), 0);
  }
  static void WritePlayers(u16 count) {
    for (u16 n = 1; n <= count; ++n) WritePlayer(n, "Player " + std::to_string(n));
  }
  // Round file n (written as the first free one): a player of that name and handicap finished a
  // round of course `course` with one shot on hole 1.
  static void WriteRound(const std::string& name, i16 handicap, u32 course = 1) {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    std::strcpy(slot.profile.name, name.c_str());
    slot.profile.handicap = handicap;
    slot.profile.options |= PLR_OPT_HUMAN;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
    CrsSetCourseNumber(course);
    CrsSetCurrentHole(1);
    PlrSetHoleNumber(1);
    MouHeaderSetU32(MOU_HDR_INTERVAL, MOU_INTERVAL_MIN);
    ASSERT_EQ(SvrAppendShotEntry(index, 1, SHT_NORMAL), 0);
    ASSERT_EQ(SvrWriteRound(), 0);
    SvrDeleteTempFiles();
    PlrSelect(index, 0);
    PlrFreeCurrentSlot();
    PlrCompactSlots();
    SvrSetRescanNeeded();
  }
  static std::string Text(u16 wid) { return GameClassesTest::Text(Window(wid)); }
  static bool Shown(u16 wid) { return WinIsShownByID(wid) != 0; }
  static bool Enabled(u16 wid) { return WinTestStyleByID(wid, WSTYLE_ENABLED) != 0; }
  static std::string SlotName(u16 slot) { return PlrGetSlot(slot)->profile.name; }

  static int switch_clicks_;
};
inline int PlayerMenuTest::switch_clicks_ = 0;
