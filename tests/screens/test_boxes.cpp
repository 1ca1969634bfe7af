// The in-game boxes on the game screen over the quick installation: the club box's buttons for a
// bag, their carries and their clicks; the stance box's buttons, sliders and refresh; the
// options box's rows for the play screen's masks and its two switches.
#include <map>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/port.h"
#include "course/course.h"
#include "game/game.h"
#include "game/options.h"
#include "game/playwindow_fixture.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"
#include "screens/gamescreen.h"
#include "screens/golden_tree.h"
#include "screens/ingameboxes.h"
#include "support.h"
#include "swing/clubs.h"
#include "swing/distances.h"
#include "swing/lie.h"
#include "tools/kit/formats/scramble.h"

namespace {
const i32 M = 65536;

u16 Handle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
WINDOW_RECORD Record(u16 window) { return *WinGetWindowRecord(window); }
u16 Stance() {
  u16 stance = 0;
  PlrGetStanceWord(&stance);
  return stance;
}

class BoxesTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteDistances());
    ASSERT_NO_FATAL_FAILURE(UsePlayerWithBag(PLR_NEW_BAG));
    ASSERT_EQ(PnlBuildGameScreen(), 0);
  }
  // Course 1's distances at the match's dryness: club c carries 100 + 5 c metres and 0.99, the putter 26.
  void WriteDistances() {
    std::string text = "ClubMaxDistances of each club\r\n";
    for (i32 c = 0; c < CLB_PUTT; ++c)
      text += std::to_string(static_cast<i32>((100 + 5 * c + 0.99) * M)) + "\r\n";
    text += std::to_string(26 * M) + "\r\nDistances of the putts\r\n";
    for (i32 k = 1; k <= 26; ++k) text += std::to_string(k * M) + "\r\n";
    std::string scrambled, error;
    ASSERT_TRUE(DemoScramble(text + "End\r\n", &scrambled, &error)) << error;
    CrsSetCourseNumber(1);
    char folder[CFG_PATH_SIZE + 48], name[16];
    CrsGeneralFolder(-1, folder, sizeof folder);
    ClbDistanceFileName(1, MouShotGameOption(GOP_WEATHER_DRYNESS), name);
    WriteProgramFile(std::string(folder) + name, scrambled);
    ClbLoadDistances();
    ASSERT_EQ(ClbGetMaxDistance(CLB_4I), static_cast<i32>(150.99 * M));
  }
  // The current player, with this bag.
  static void UsePlayerWithBag(u32 bag) {
    PlrClearAllSlots(1);
    PLAYER_SLOT s{};
    PlrInitNewSlot(&s);
    s.profile.bag = bag;
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&s, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
  }
  // The club box on the club bag, as the play screen rebuilds it.
  static void RebuildClubBox() {
    if (WinIsWindowIDInUse(WID_CLUBBOX)) {
      u16 box = Handle(WID_CLUBBOX);
      WinDestroyWindow(&box);
    }
    ASSERT_EQ(PnlBuildClubBox(Handle(WID_CLUBBAG)), 0);
  }
  static std::string TextOf(u16 window) {
    char text[64];
    WinGetText(window, text, sizeof text);
    return text;
  }
};

TEST_F(BoxesTest, TheClubBoxOfANewBagIsItsGoldenFile) {
  OptSetOption(OPT_IMPERIAL_UNITS, 0);
  ASSERT_NO_FATAL_FAILURE(RebuildClubBox());
  EXPECT_EQ(GoldenTreeDifference(Handle(WID_CLUBBOX), "club_box.txt"), "");
  EXPECT_EQ(FntGetCurrentFont(), 0);
}

// Bags of 14 and 13 clubs in 7 rows, the last at y 418 (with 13 its right place empty); the
// carry of 150.99 m (the 4 iron) in metres and in yards, both truncated.
TEST_F(BoxesTest, TheBagFillsTwoColumnsAndTheCarryShowsMetresOrYardsTruncated) {
  const struct {
    const char* name;
    u32 bag;
    u16 buttons;
    u16 imperial;
    const char* carry;
  } cases[] = {
      {"FourteenInMetres", PLR_NEW_BAG, 14, 0, "150"},
      {"ThirteenInYards", PLR_NEW_BAG & ~(1u << CLB_2I), 13, 1, "165"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(UsePlayerWithBag(c.bag));
    OptSetOption(OPT_IMPERIAL_UNITS, c.imperial);
    ASSERT_NO_FATAL_FAILURE(RebuildClubBox());
    ASSERT_EQ(WinGetChildCount(Handle(WID_CLUBBOX)), c.buttons);
    const WINDOW_RECORD last = Record(Handle(static_cast<u16>(WID_FIRST_CLUB_BUTTON + c.buttons - 1)));
    EXPECT_EQ(last.y, 418);
    EXPECT_EQ(last.x, c.buttons % 2 ? 467 : 551);
    EXPECT_FALSE(WinIsWindowIDInUse(static_cast<u16>(WID_FIRST_CLUB_BUTTON + c.buttons)));
    for (u16 n = 0; n < c.buttons; ++n) {
      const u16 button = Handle(static_cast<u16>(WID_FIRST_CLUB_BUTTON + n));
      if (PlrNthClubInBag(static_cast<u16>(n + 1)) == CLB_4I) {
        EXPECT_EQ(TextOf(WinGetChildSlot(button, 2)), c.carry);
      }
      // The club pictogram fits the button and its row.
      const WINDOW_RECORD radio = Record(WinGetChildSlot(button, 1));
      EXPECT_LE(radio.width, 14);
      EXPECT_LE(radio.height, 14);
    }
  }
  OptSetOption(OPT_IMPERIAL_UNITS, 0);
}

// A click on the selected button changes nothing; on another it selects that one alone, makes its
// club current and shows the shot view; the texts are 22 when selected, else 32, and 20 under
// the pointer.
TEST_F(BoxesTest, AClickSelectsAnotherClubAloneAndTheTextsTakeTheStateColours) {
  MnuSetCurrentScreen(WID_GAMESCREEN);
  ASSERT_EQ(GamSetCurrentHole(1), 0);
  ASSERT_EQ(GamStartHole(), 0);  // the ball on the tee
  PlrSetClub(CLB_3W);
  ASSERT_NO_FATAL_FAILURE(RebuildClubBox());
  const u16 first = Handle(WID_FIRST_CLUB_BUTTON);  // the 1 wood
  const u16 third = Handle(WID_FIRST_CLUB_BUTTON + 2);  // the 5 wood
  WinSendMessage(Handle(WID_CLUBBOX), MSG_COMMAND, CMD_GROUP_SELECT, first);
  auto colours = [](u16 button) {
    return std::vector<u8>{WinGetTextRecord(WinGetChildSlot(button, 0))->text_colour,
                           WinGetTextRecord(WinGetChildSlot(button, 2))->text_colour};
  };
  const struct {
    const char* name;
    u16 button, message;
    u8 club;
    bool first_selected, third_selected;
    std::vector<u8> first_colours, third_colours;
  } steps[] = {
      {"the selected one clicked", first, MSG_CLICK, CLB_3W, true, false, {22, 22}, {32, 32}},
      {"another clicked", third, MSG_CLICK, CLB_5W, false, true, {32, 32}, {22, 22}},
      {"the pointer on the first", first, MSG_MOUSEENTER, CLB_5W, false, true, {20, 20}, {22, 22}},
      {"and off it", first, MSG_MOUSELEAVE, CLB_5W, false, true, {32, 32}, {22, 22}},
      {"the pointer on the selected", third, MSG_MOUSEENTER, CLB_5W, false, true, {32, 32}, {20, 20}},
      {"and off it", third, MSG_MOUSELEAVE, CLB_5W, false, true, {32, 32}, {22, 22}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    WinSendMessageByID(WID_SHOTVIEW, MSG_HIDE, 0, 0);
    WinSendMessage(s.button, s.message, 0, 0);
    EXPECT_EQ(PlrGetClub(), s.club);
    EXPECT_EQ(WinTestStyle(first, WSTYLE_SELECTED) != 0, s.first_selected);
    EXPECT_EQ(WinTestStyle(third, WSTYLE_SELECTED) != 0, s.third_selected);
    EXPECT_EQ(WinGetRadioState(WinGetChildSlot(third, 1)), s.third_selected ? 1 : 0);
    EXPECT_EQ(colours(first), s.first_colours);
    EXPECT_EQ(colours(third), s.third_colours);
    // Only a click that changed the club shows the shot view again.
    EXPECT_EQ(WinTestStyleByID(WID_SHOTVIEW, WSTYLE_HIDDEN) == 0,
              s.message == MSG_CLICK && s.button == third);
  }
  // Hidden and disabled with the club bag, the buttons keep their own state.
  WinSendMessage(Handle(WID_CLUBBOX), MSG_HIDE, 1, 0);
  WinSendMessage(Handle(WID_CLUBBOX), MSG_DISABLE, 1, 0);
  EXPECT_FALSE(WinTestStyle(third, WSTYLE_HIDDEN));
  EXPECT_TRUE(WinTestStyle(third, WSTYLE_ENABLED));
}

TEST_F(BoxesTest, TheStanceBoxIsItsGoldenFile) {
  std::map<std::string, std::string> values;
  for (const auto& [wid, name] : {std::pair<u16, const char*>{352, "ball"}, {336, "tee"}}) {
    const u16 slider = Handle(wid);
    const WINDOW_RECORD r = Record(slider);
    EXPECT_EQ(r.height, 55);
    values[name] = std::to_string(r.width) + "x" + std::to_string(r.height);
    // The slider's own parts are the toolkit's.
    for (u16 n = 0; n < WinGetChildCount(slider); ++n)
      if (u16 part = WinGetChildSlot(slider, n)) WinDestroyWindow(&part);
  }
  EXPECT_EQ(GoldenTreeDifference(Handle(WID_STANCEBOX), "stance_box.txt", values), "");
}

// Ten clicks on either stance button stop at 16 or -16, the feet 4 pixels either side of 492;
// the left foot shows its open frame only for an open stance; the other bits stay.
TEST_F(BoxesTest, TheStanceButtonsTurnTheStanceInStepsOfFourWithinSixteen) {
  const u16 other_bits = 0x8000 | 2u << PNL_STANCE_TEE_SHIFT | 0x3Cu << PNL_STANCE_BALL_SHIFT;
  PlrSetStanceWord(other_bits);
  const struct {
    u16 button;
    i16 v, left_x, right_x;
    u16 left_frame;
  } cases[] = {{329, 16, 488, 496, 1}, {330, -16, 496, 488, 0}, {329, 16, 488, 496, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    for (int click = 0; click < 10; ++click) {
      WinSendMessageByID(c.button, MSG_LBUTTONDOWN, 0, 0);
      EXPECT_EQ(Frame(c.button), 1);
      WinSendMessageByID(c.button, MSG_CLICK, 0, 0);
      EXPECT_EQ(Frame(c.button), 0);
    }
    EXPECT_EQ(PnlStanceField(Stance(), PNL_STANCE_OPEN_SHIFT), c.v);
    EXPECT_EQ(Stance() & ~PNL_STANCE_FIELD_MASK, other_bits);
    EXPECT_EQ(Record(Handle(331)).x, c.left_x);
    EXPECT_EQ(Record(Handle(332)).x, c.right_x);
    EXPECT_EQ(Record(Handle(331)).y, 256);
    EXPECT_EQ(Record(Handle(332)).y, 281);
    EXPECT_EQ(Frame(331), c.left_frame);
  }
  // One step back from the open end: 12, the feet 3 pixels out; the frame stays open.
  WinSendMessageByID(330, MSG_CLICK, 0, 0);
  EXPECT_EQ(Record(Handle(331)).x, 489);
  EXPECT_EQ(Frame(331), 1);
}

// The refresh rounds the ball's place to the next slider step at or past it and writes it back,
// with the feet and the tee picture from the word.
TEST_F(BoxesTest, TheRefreshRoundsTheStanceWordToTheSlidersAndWritesItBack) {
  const struct {
    i16 ball, ball_after;
    u16 tee;
    i16 open;
  } cases[] = {{5, 8, 4, -8}, {-16, -16, 0, 4}, {-3, 0, 5, 0}, {16, 16, 1, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ball);
    PlrSetStanceWord(static_cast<u16>((c.open & PNL_STANCE_FIELD_MASK) |
                                      (c.ball & PNL_STANCE_FIELD_MASK) << PNL_STANCE_BALL_SHIFT |
                                      c.tee << PNL_STANCE_TEE_SHIFT));
    PnlRefreshStanceBox();
    EXPECT_EQ(PnlStanceField(Stance(), PNL_STANCE_BALL_SHIFT), c.ball_after);
    EXPECT_EQ(PnlStanceField(Stance(), PNL_STANCE_OPEN_SHIFT), c.open);
    EXPECT_EQ(Stance() >> PNL_STANCE_TEE_SHIFT & PNL_STANCE_TEE_MASK, c.tee);
    EXPECT_EQ(static_cast<i32>(WinGetSliderValue(Handle(352))), c.ball_after);
    EXPECT_EQ(Frame(337), c.tee);
    EXPECT_EQ(Record(Handle(331)).x, 492 - c.open / 4);
    EXPECT_EQ(Record(Handle(332)).x, 492 + c.open / 4);
  }
}

// The tee slider's arrows set the tee height and the tee picture's frame; its page steps and a
// dropped thumb do nothing. The ball slider takes every step and the drop.
TEST_F(BoxesTest, TheSlidersWriteTheirFieldsOnTheCommandsTheyTake) {
  PlrSetStanceWord(3u << PNL_STANCE_TEE_SHIFT);
  PnlRefreshStanceBox();
  const struct {
    u16 slider, command;
    u16 tee;
    i16 ball;
  } steps[] = {
      {336, CMD_SLIDER_INC, 4, 0},     {336, CMD_SLIDER_INC, 5, 0},
      {336, CMD_SLIDER_INC, 5, 0},     {336, CMD_SLIDER_PAGEDEC, 5, 0},
      {336, CMD_SLIDER_DROPPED, 5, 0}, {336, CMD_SLIDER_DEC, 4, 0},
      {352, CMD_SLIDER_INC, 4, 4},     {352, CMD_SLIDER_DEC, 4, 0},
      {352, CMD_SLIDER_DEC, 4, -4},    {352, 19, 4, -4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.slider) + " command " + std::to_string(s.command));
    WinSendMessageByID(s.slider, MSG_COMMAND, s.command, 0);
    EXPECT_EQ(Stance() >> PNL_STANCE_TEE_SHIFT & PNL_STANCE_TEE_MASK, s.tee);
    EXPECT_EQ(Frame(337), s.tee);
    EXPECT_EQ(PnlStanceField(Stance(), PNL_STANCE_BALL_SHIFT), s.ball);
  }
}

// The show button opens the box with its controls enabled, the tee slider and the tee picture
// only on the tee, and gives way to the hide button, which closes it again.
TEST_F(BoxesTest, TheShowAndHideButtonsOpenAndCloseTheBoxWithTheTeeSliderOnlyOnTheTee) {
  const auto state = [](u16 wid) {
    return std::string(WinTestStyleByID(wid, WSTYLE_HIDDEN) ? "hidden" : "shown") +
           (WinTestStyleByID(wid, WSTYLE_ENABLED) ? " enabled" : "");
  };
  for (u16 lie : {u16{PLR_TEE_LIE}, u16{0x0104}}) {  // the tee; fairway ground
    SCOPED_TRACE(lie);
    const bool tee = lie == PLR_TEE_LIE;
    PlrSetBallLie(lie);
    for (u16 wid : {326, 327}) {
      SCOPED_TRACE(wid);
      const u16 other = wid == 326 ? 327 : 326;
      WinSendMessageByID(wid, MSG_ENABLE, 0, 0);
      WinSendMessageByID(wid, MSG_SHOW, 0, 0);
      WinSendMessageByID(wid, MSG_CLICK, 0, 0);
      EXPECT_EQ(state(WID_STANCEBOX), wid == 326 ? "shown enabled" : "hidden");
      EXPECT_EQ(state(wid), "hidden");
      EXPECT_EQ(state(other), "shown enabled");
      if (wid == 327) continue;
      for (u16 control : {352, 329, 330}) EXPECT_EQ(state(control), "shown enabled") << control;
      EXPECT_EQ(state(336), tee ? "shown enabled" : "hidden");
      EXPECT_EQ(state(337), tee ? "shown" : "hidden");
      EXPECT_EQ(state(328), "shown") << "the pictures stay disabled";
    }
  }
}

// The play screen's masks: practice (back and green grid), a stroke-play shot, and a match-play
// shot from the tee with the drop entries (eight rows).
TEST_F(BoxesTest, TheOptionsRowsStackUpFrom420AndTheContainerCoversThem) {
  const struct {
    const char* name;
    u32 mask;
    std::vector<u16> entries;  // bottom up; 0: a window id handed out
  } cases[] = {
      {"Practice", 0x024, {241, 151}},
      {"StrokePlay", 0x03A, {240, 238, 795, 151}},
      {"MatchPlayOnTheTeeWithDrops", 0x3FA, {240, 238, 795, 151, 347, 346, 219, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const u16 count = static_cast<u16>(c.entries.size());
    ASSERT_EQ(PnlBuildOptionsBox(Handle(WID_GAMESCREEN), count, c.mask), 0);
    u16 box = Handle(WID_OPTIONSROWS);
    ASSERT_EQ(WinGetChildCount(box), count);
    const WINDOW_RECORD first = Record(WinGetChildSlot(box, 0));
    i16 top = 0;
    for (u16 n = 0; n < count; ++n) {
      const u16 row = WinGetChildSlot(box, n);
      const WINDOW_RECORD r = Record(row);
      EXPECT_EQ(r.x, 14);
      EXPECT_EQ(r.y, 420 - n * (first.height - 2)) << n;
      const u16 entry = WinGetChildSlot(WinGetChildSlot(row, 0), 0);
      if (c.entries[n]) {
        EXPECT_EQ(WinGetWindowID(entry), c.entries[n]) << n;
      }
      EXPECT_EQ(Record(entry).x, 32);
      EXPECT_EQ(Record(entry).y, r.y + 3);
      top = r.y;
    }
    const WINDOW_RECORD container = Record(box);
    EXPECT_EQ(container.x, 14);
    EXPECT_EQ(container.y, top);
    EXPECT_EQ(container.width, first.width);
    EXPECT_EQ(container.y + container.height, 420 + first.height);
    WinDestroyWindow(&box);
  }
  EXPECT_NE(FatalText([&] {
              PnlBuildOptionsBox(Handle(WID_GAMESCREEN), 3, 0x024);
            }).find("Option count and required option list mismatch!"),
            std::string::npos);
}

// Opened by the options button, the box's two switches flip their option and close it.
TEST_F(BoxesTest, TheSwitchesFlipTheirOptionAndCloseTheBoxThroughTheOptionsButton) {
  const struct {
    u16 entry, option;
  } cases[] = {{795, OPT_PLAN_VIEW}, {151, OPT_GREEN_GRID}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const u16 before = OptGetOption(c.option);
    WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
    ASSERT_TRUE(WinIsWindowIDInUse(c.entry));
    EXPECT_EQ(GamIsOptionsBoxOpen(), 1);
    WinSendMessageByID(c.entry, MSG_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(WinGetTextRecord(Handle(c.entry))->text_colour, 44);
    WinSendMessageByID(c.entry, MSG_CLICK, 0, 0);
    EXPECT_EQ(OptGetOption(c.option), before ? 0 : 1);
    EXPECT_FALSE(WinIsWindowIDInUse(WID_OPTIONSROWS));
    EXPECT_EQ(GamIsOptionsBoxOpen(), 0);
    EXPECT_EQ(ScrGetCursor(), 0);
    OptSetOption(c.option, before);
  }
}

}  // namespace
