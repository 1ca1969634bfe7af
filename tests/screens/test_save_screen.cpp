// The save and load screen: its tree in both modes, a slot's entry from its file (the names,
// course, hole, holes left, scoring, tees and date), an empty or damaged slot, saving into a
// slot and loading with the course disc missing.
#include <clocale>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/player.h"
#include "game/savedgames.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "screens/golden_tree.h"
#include "screens/savescreen.h"
#include "screens/setup_screens_fixture.h"

namespace {
const u32 kFifthOfMarch2027 = 1804248000u;  // noon, UTC

class SaveScreenTest : public SetupScreensTest {
 protected:
  void TearDown() override {
    PltClockSetWallClock(nullptr);
    std::setlocale(LC_ALL, "C");
    SetupScreensTest::TearDown();
  }
  void Build(u16 mode) {
    ASSERT_EQ(MnuBuildSaveScreen(mode), 0);
    MnuSetCurrentScreen(MNU_WID_SAVESCREEN);
  }
  static u16 Entry(u16 slot) { return static_cast<u16>(SVG_WID_FIRST_ENTRY + slot); }
  // The texts of a slot's entry in order.
  static std::vector<std::string> Texts(u16 slot) {
    std::vector<std::string> texts;
    const u16 entry = Window(Entry(slot));
    for (u16 n = 0; n < WinGetChildCount(entry); ++n)
      if (const u16 child = WinGetChildSlot(entry, n))
        if (WinGetClassID(child) == CLS_TEXT) texts.push_back(Text(child));
    return texts;
  }
  static std::string Label(u16 text) { return std::string(WinGetTextByID(text)) + " : "; }
  // The save screen's button of the class (load 173 or save 175) that is not the back button.
  static u16 ActionButton(u16 class_id) {
    const u16 screen = Window(MNU_WID_SAVESCREEN);
    for (u16 n = 0; n < WinGetChildCount(screen); ++n)
      if (const u16 child = WinGetChildSlot(screen, n))
        if (WinGetClassID(child) == class_id && WinGetWindowID(child) != MNU_WID_SAVE_BACK)
          return child;
    return 0;
  }
  void RemoveSavedGames() { std::filesystem::remove_all(root_ + "/SAVED/GAMES/"); }
};

TEST_F(SaveScreenTest, TheTreeIsBuiltAsItsTableSaysInBothModes) {
  RemoveSavedGames();
  for (u16 mode : {MNU_SAVE_LOAD_MODE, MNU_SAVE_SAVE_MODE}) {
    SCOPED_TRACE(mode);
    FntSelectFont(3);
    Build(mode);
    EXPECT_EQ(FntGetCurrentFont(), 0);
    const u16 screen = Window(MNU_WID_SAVESCREEN);
    const u16 title = WinGetChildSlot(screen, 0);
    i16 x, y;
    u16 w, h, aw, ah, bw, bh;
    WinGetRect(title, &x, &y, &w, &h);
    WinGetSize(ActionButton(mode ? 175 : 173), &aw, &ah);
    WinGetSize(Window(MNU_WID_SAVE_BACK), &bw, &bh);
    const std::map<std::string, std::string> values = {
        {"subtitle_y", std::to_string(y + h + 8)},
        {"empty", WinGetTextByID(399)},
        {"action", std::to_string(aw) + "x" + std::to_string(ah)},
        {"back", std::to_string(bw) + "x" + std::to_string(bh)}};
    EXPECT_EQ(GoldenTreeDifference(screen, mode ? "save_screen_save.txt" : "save_screen_load.txt",
                                   values),
              "");
    u16 top = screen;
    WinDestroyWindow(&top);
  }
}

// The installation's saved game in slot 1: its names, course, hole, holes left, scoring and tees
// beside their labels; a match-play game on tee set 2 saved into slot 2 on 5 March 2027 shows
// "Match play", the third tee set's name and "Mar 05, 27" whatever the host's locale.
TEST_F(SaveScreenTest, ASlotShowsItsGame) {
  SAVED_GAME_BLOCK demo;
  ASSERT_EQ(SvgLoadGame(0, &demo, 0), 0);
  ASSERT_EQ(demo.players, 2);
  AddPlayers(2);
  SAVED_GAME_BLOCK block;
  SvgGatherGame(&block);
  block.match_type = MTY_MATCHPLAY;
  block.tees = 2;
  block.hole = 7;
  block.holes_left = 11;
  PltClockSetWallClock(&kFifthOfMarch2027);
  ASSERT_EQ(SvgSaveGame(1, &block), 0);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "de_DE");
  Build(MNU_SAVE_LOAD_MODE);
  const std::vector<std::string> first = Texts(0);
  ASSERT_EQ(first.size(), 14u);
  EXPECT_EQ(first[0], Label(297));
  EXPECT_EQ(first[1], std::string(demo.names[0]) + ", " + demo.names[1]);
  EXPECT_EQ(first[2], Label(388));
  EXPECT_EQ(first[3], demo.title);
  EXPECT_EQ(first[4], Label(396));
  EXPECT_EQ(first[6], Label(397));
  EXPECT_EQ(first[8], Label(398));
  EXPECT_EQ(first[9], WinGetTextByID(100)) << "stroke play";
  EXPECT_EQ(first[10], Label(51));
  EXPECT_EQ(first[13], "Dec 23, 96");
  const std::vector<std::string> second = Texts(1);
  ASSERT_EQ(second.size(), 14u);
  EXPECT_EQ(second[1], "1, 2") << "the block keeps each name from its first blank on";
  EXPECT_EQ(second[5], " 7");
  EXPECT_EQ(second[7], "11");
  EXPECT_EQ(second[9], WinGetTextByID(101));
  EXPECT_EQ(second[11], WinGetTextByID(106));
  EXPECT_EQ(second[12], Label(340));
  EXPECT_EQ(second[13], "Mar 05, 27");
  EXPECT_EQ(Texts(2), std::vector<std::string>{WinGetTextByID(399)});
}

// A saved game cut short shows as an empty slot, and loading an empty slot does nothing; a game
// saved into that slot from the save button replaces it, its entry rebuilt with the new names
// and hole and kept selected, and it loads.
TEST_F(SaveScreenTest, ADamagedSlotIsEmptyAndTakesANewGame) {
  const std::string game = ReadFile("SAVED/GAMES/GAME01.SAV");
  WriteFile("SAVED/GAMES/GAME02.SAV", game.substr(0, game.size() / 2));
  testing::internal::CaptureStderr();
  Build(MNU_SAVE_LOAD_MODE);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Texts(1), std::vector<std::string>{WinGetTextByID(399)});
  WinSendMessage(Window(Entry(1)), MSG_CLICK, 0, 0);
  EXPECT_TRUE(Selected(Entry(1)));
  EXPECT_FALSE(Selected(Entry(0)));
  WinSendMessage(ActionButton(173), MSG_CLICK, 0, 0);
  EXPECT_TRUE(WinIsWindowIDInUse(MNU_WID_SAVESCREEN)) << "nothing to load: the screen stays";
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  u16 top = Window(MNU_WID_SAVESCREEN);
  WinDestroyWindow(&top);

  AddPlayers(3);
  CrsSetCurrentHole(5);
  testing::internal::CaptureStderr();
  Build(MNU_SAVE_SAVE_MODE);
  testing::internal::GetCapturedStderr();
  WinSendMessage(Window(Entry(1)), MSG_CLICK, 0, 0);
  WinSendMessage(ActionButton(175), MSG_CLICK, 0, 0);
  const std::vector<std::string> texts = Texts(1);
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[1], "1, 2, 3");
  EXPECT_EQ(texts[5], " 5");
  EXPECT_TRUE(Selected(Entry(1)));
  EXPECT_FALSE(Selected(Entry(0)));
  EXPECT_TRUE(WinIsWindowIDInUse(MNU_WID_SAVESCREEN)) << "the screen stays to show the entry";
  SAVED_GAME_BLOCK block;
  ASSERT_EQ(SvgLoadGame(1, &block, 0), 0);
  EXPECT_EQ(block.players, 3);
}

// Loading a game whose course disc is missing asks for the disc over the screen, beeps (the
// 200 ms tone on the clock) and keeps the screen.
TEST_F(SaveScreenTest, LoadingWithoutTheCourseDiscAsksForItAndStays) {
  Build(MNU_SAVE_LOAD_MODE);
  ASSERT_TRUE(Selected(Entry(0)));
  const u32 before = PltClockMs();
  WinSendMessage(ActionButton(173), MSG_CLICK, 0, 0);
  EXPECT_GE(PltClockMs() - before, 200u);
  EXPECT_TRUE(WinIsMessageBoxOpen());
  EXPECT_EQ(WinGetParent(Window(WID_MSGBOX)), Window(MNU_WID_SAVESCREEN));
  EXPECT_TRUE(WinIsWindowIDInUse(MNU_WID_SAVESCREEN));
}
}  // namespace
