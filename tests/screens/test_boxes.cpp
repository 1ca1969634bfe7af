// The pending in-game boxes: the club box's buttons for a bag and their click, and the options
// box's rows for its masks.
#include <string>
#include <vector>

#include "core/memory.h"
#include "game/game_classes_fixture.h"
#include "game/player.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/windowids.h"
#include "screens/ingameboxes.h"
#include "screens/pending.h"
#include "swing/animation.h"
#include "swing/clubs.h"
#include "swing/golfer_fixture.h"

namespace {
struct PLACED {
  u16 wid, class_id;
  i16 x, y;
};

class BoxesTest : public GameClassesTest {
 protected:
  // The current player, with this bag.
  void UsePlayerWithBag(u32 bag) {
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    s.profile.bag = bag;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
  }
  // The window's id, class and position.
  static PLACED Placed(u16 window) {
    const WINDOW_RECORD* r = WinGetWindowRecord(window);
    return {r->wid, r->class_id, r->x, r->y};
  }
  static u32 Bag(std::initializer_list<u8> clubs) {
    u32 bag = 0;
    for (u8 club : clubs) bag |= 1u << club;
    return bag;
  }
};

bool operator==(const PLACED& a, const PLACED& b) {
  return a.wid == b.wid && a.class_id == b.class_id && a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& out, const PLACED& p) {
  return out << "wid " << p.wid << " class " << p.class_id << " at " << p.x << "," << p.y;
}

struct CLUB_BOX_CASE {
  const char* name;
  u32 bag;
  std::vector<u8> clubs;  // in the bag's order
  i16 last_row_y;
};
const CLUB_BOX_CASE kClubBoxCases[] = {
    {"OneClub", 1u << CLB_PUTT, {CLB_PUTT}, 328},
    {"OddCountLeavesTheLastRightPlaceEmpty",
     1u << CLB_3W | 1u << CLB_7I | 1u << CLB_PUTT,
     {CLB_3W, CLB_7I, CLB_PUTT},
     343},
    {"NewBagOfFourteen",
     PLR_NEW_BAG,
     {CLB_1W, CLB_3W, CLB_5W, CLB_2I, CLB_3I, CLB_4I, CLB_5I, CLB_6I, CLB_7I, CLB_8I, CLB_9I,
      CLB_PW, CLB_SW, CLB_PUTT},
     418},
};

TEST_F(BoxesTest, TheClubBoxHasOneNamedButtonPerClubOfTheBagInTwoColumns) {
  for (const CLUB_BOX_CASE& c : kClubBoxCases) {
    SCOPED_TRACE(c.name);
    UsePlayerWithBag(c.bag);
    u16 bag = 0;
    ASSERT_EQ(WinCreateWindow(&bag, WID_CLUBBAG, CLS_DEFAULT, WSTYLE_ENABLED, 460, 320, 180, 120,
                              WIN_ROOT, 1),
              0);
    ASSERT_EQ(PnlBuildClubBox(bag), 0);
    const u16 group = Window(WID_CLUBBOX);
    EXPECT_EQ(Placed(group), (PLACED{WID_CLUBBOX, CLS_GROUP, 467, 328}));
    EXPECT_EQ(WinGetParent(group), bag);
    ASSERT_EQ(WinGetChildCount(group), c.clubs.size());
    for (u16 n = 0; n < c.clubs.size(); ++n) {
      const u16 button = WinGetChildSlot(group, n);
      const i16 x = static_cast<i16>(467 + 84 * (n % 2)), y = static_cast<i16>(328 + 15 * (n / 2));
      EXPECT_EQ(Placed(button), (PLACED{static_cast<u16>(4311 + n), 85, x, y}));
      EXPECT_TRUE(WinTestStyle(button, WSTYLE_ENABLED));
      ASSERT_EQ(WinGetChildCount(button), 1);
      const u16 label = WinGetChildSlot(button, 0);
      EXPECT_EQ(Placed(label).y, y - 1);
      EXPECT_EQ(WinGetTextRecord(label)->text, 136 + c.clubs[n]) << n;
      EXPECT_NE(Text(label), "") << n;
    }
    EXPECT_EQ(Placed(WinGetChildSlot(group, c.clubs.size() - 1)).y, c.last_row_y);
    // The installation's short club names, the putter's last.
    EXPECT_EQ(Text(WinGetChildSlot(WinGetChildSlot(group, c.clubs.size() - 1), 0)), "PT");
    WinDestroyWindow(&bag);
    PlrClearAllSlots(0);
  }
}

TEST_F(BoxesTest, AClickSelectsTheButtonInItsGroupAndMakesItsClubCurrentOffTheGreen) {
  UsePlayerWithBag(Bag({CLB_3W, CLB_7I, CLB_PUTT}));
  PlrSetClub(CLB_3W);
  u16 name = 0, category = 0;  // what the club choice writes the club's name into
  ASSERT_EQ(WinCreateWindow(&name, WID_CLUBNAME, CLS_TEXT, 0, 0, 0, 0, 0, WIN_ROOT, 0), 0);
  ASSERT_EQ(WinCreateWindow(&category, WID_VIEWTOGGLE, CLS_BITMAP, 0, 0, 0, 0, 0, WIN_ROOT, 0), 0);
  // A club made current starts its swing's preview over the game screen: a test golfer's swing
  // and window 200 with a picture.
  LoadSettings(TestGolferSettings());
  for (const auto& file : TestGolferFiles()) WriteFile(file.first, file.second);
  MEMHANDLE background = StandTestGolfer();
  u16 screen = 0;
  ASSERT_EQ(WinCreateWindow(&screen, 200, CLS_BITMAP, 0, 0, 0, 0, 0, WIN_ROOT, 0), 0);
  BITMAP_INFO picture{};
  picture.format = 6;
  picture.width = 640;
  picture.height = 480;
  void* p = nullptr;
  ASSERT_EQ(MemAllocateMemory(640u * 480 * 2, &picture.pixels, &p, MID_DATA, 0), 0);
  ASSERT_EQ(WinSetBitmapInfo(screen, &picture), 0);
  ASSERT_EQ(PnlBuildClubBox(WIN_ROOT), 0);
  const u16 buttons[] = {Window(4311), Window(4312), Window(4313)};
  WinSendMessage(Window(WID_CLUBBOX), MSG_COMMAND, CMD_GROUP_SELECT, buttons[0]);
  const u16 fairway = 4, green = PLR_MAT_GREEN;
  const struct {
    u16 clicked, lie;
    std::vector<bool> selected;
    u8 club;
  } clicks[] = {
      {1, fairway, {false, true, false}, CLB_7I},   {2, fairway, {false, false, true}, CLB_PUTT},
      {2, fairway, {false, false, true}, CLB_PUTT},  // the selected one again
      {1, green, {false, true, false}, CLB_PUTT},    // on the green the club stays
      {0, fairway, {true, false, false}, CLB_3W},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE("click on " + std::to_string(4311 + click.clicked) + " with lie " +
                 std::to_string(click.lie));
    PlrSetBallLie(click.lie);
    WinSendMessage(buttons[click.clicked], MSG_CLICK, 0, 0);
    for (u16 n = 0; n < 3; ++n)
      EXPECT_EQ(WinTestStyle(buttons[n], WSTYLE_SELECTED) != 0, click.selected[n]) << n;
    EXPECT_EQ(PlrGetClub(), click.club);
  }
  AnmFreeSwing();
  MemFreeMemory(&background);
  // Hidden and disabled with the club bag, the buttons keep their own state.
  WinSendMessage(Window(WID_CLUBBOX), MSG_HIDE, 1, 0);
  WinSendMessage(Window(WID_CLUBBOX), MSG_DISABLE, 1, 0);
  EXPECT_FALSE(WinTestStyle(buttons[1], WSTYLE_HIDDEN));
  EXPECT_TRUE(WinTestStyle(buttons[1], WSTYLE_ENABLED));
}

struct ENTRY {
  u16 wid, class_id, text;
};
struct OPTIONS_CASE {
  const char* name;
  u32 mask;
  std::vector<ENTRY> rows;  // bottom up; wid 0: a window id handed out
};
const OPTIONS_CASE kOptionsCases[] = {
    {"Practice", 0x024, {{241, 30, 187}, {151, 225, 248}}},
    {"StrokePlayOnTheTee",
     0x13A,
     {{240, 30, 17}, {238, 30, 16}, {795, 224, 220}, {151, 225, 248}, {219, 200, 269}}},
    {"MatchPlayWithAPreviousPosition",
     0x27A,
     {{240, 30, 17},
      {238, 30, 16},
      {795, 224, 220},
      {151, 225, 248},
      {347, 30, 183},
      {0, 135, 276}}},
    {"DropAndPreviousPosition",
     0x0E4,
     {{241, 30, 187}, {151, 225, 248}, {347, 30, 183}, {346, 30, 184}}},
};

TEST_F(BoxesTest, TheOptionsBoxStacksOneEntryPerMaskBitUpwardsInsideItsContainer) {
  u16 screen = 0;
  ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480,
                            WIN_ROOT, 1),
            0);
  for (const OPTIONS_CASE& c : kOptionsCases) {
    SCOPED_TRACE(c.name);
    const u16 count = static_cast<u16>(c.rows.size());
    ASSERT_EQ(PnlBuildOptionsBox(screen, count, c.mask), 0);
    u16 box = Window(WID_OPTIONSROWS);
    EXPECT_EQ(WinGetParent(box), screen);
    ASSERT_EQ(WinGetChildCount(box), count);
    i16 bx, by;
    u16 bw, bh;
    WinGetRect(box, &bx, &by, &bw, &bh);
    i16 below = 480;
    for (u16 n = 0; n < count; ++n) {
      const u16 entry = WinGetChildSlot(box, n);
      const PLACED p = Placed(entry);
      if (c.rows[n].wid) {
        EXPECT_EQ(p.wid, c.rows[n].wid) << n;
      }
      EXPECT_EQ(p.class_id, c.rows[n].class_id) << n;
      EXPECT_EQ(WinGetTextRecord(entry)->text, c.rows[n].text) << n;
      EXPECT_TRUE(WinTestStyle(entry, WSTYLE_ENABLED));
      EXPECT_EQ(p.x, 32);
      EXPECT_EQ(p.y, n == 0 ? 423 : below - 23) << n;  // the lowest bit at the bottom
      below = p.y;
      i16 ex, ey;
      u16 ew, eh;
      WinGetRect(entry, &ex, &ey, &ew, &eh);
      EXPECT_TRUE(ex >= bx && ey >= by && ex + ew <= bx + bw && ey + eh <= by + bh) << n;
    }
    EXPECT_EQ(bx, 14);
    EXPECT_EQ(by, below - 3);  // the top of the last row
    WinSendMessage(box, MSG_PAINT, 0, 0);
    WinDestroyWindow(&box);
  }
  EXPECT_NE(FatalText([&] {
              PnlBuildOptionsBox(screen, 3, 0x024);
            }).find("Option count and required option list mismatch!"),
            std::string::npos);
}

}  // namespace
