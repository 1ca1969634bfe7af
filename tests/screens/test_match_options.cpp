// The match options: the tree against its golden file with and without a recorded opponent, the
// match-type rows by the number of players, the hole rows and the custom-holes panel kept in
// step with the playable holes and the count (buttons, slider and clicks), the par colours, the
// locked controls' notice, and the random pick.
#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "game/options.h"
#include "game/player.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/crandom.h"
#include "screens/descpanels.h"
#include "screens/golden_tree.h"
#include "screens/matchoptions.h"
#include "screens/setup_screens_fixture.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/scramble.h"

namespace {
class MatchOptionsTest : public SetupScreensTest {
 protected:
  void Build() {
    ASSERT_EQ(MnuBuildMatchOptions(), 0);
    MnuSetCurrentScreen(MNU_WID_MATCHOPTIONS);
  }
  static void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
  static std::string Playable() {
    std::string holes;
    for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) holes += GopGetPlayableHole(i) ? '1' : '0';
    return holes;
  }
  static std::string SelectedButtons() {
    std::string holes;
    for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) holes += Selected(MNU_WID_FIRST_HOLE + i) ? '1' : '0';
    return holes;
  }
  // A match type's description file as the window holds it (its lines end in "\n").
  std::string Description(u16 type) {
    std::string text = ReadFile("DATA/MCHDSC0" + std::to_string(type + 1) + ".ENG");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }
  static u16 Count() { return GopGetOption(GOP_NUMBER_OF_HOLES); }
  static u32 SliderValue() { return WinGetSliderValue(Window(MNU_WID_HOLE_COUNT_SLIDER)); }
  // The count as the panel shows it, the option and the slider agree with the buttons.
  static void ExpectInStep(u16 count) {
    EXPECT_EQ(Count(), count);
    EXPECT_EQ(TextOf(MNU_WID_HOLE_COUNT), std::to_string(count));
    EXPECT_EQ(SliderValue(), count);
    EXPECT_EQ(SelectedButtons(), Playable());
  }
};

TEST_F(MatchOptionsTest, TheTreeIsBuiltAsItsTableSays) {
  for (bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "a recorded opponent" : "two players");
    PlrClearAllSlots(1);
    AddPlayers(2, recorded);
    GopSetOption(GOP_HOLE_SELECTION, 0);
    GopSetOption(GOP_MATCH_TYPE, MTY_STROKEPLAY);
    FntSelectFont(3);
    Build();
    EXPECT_EQ(FntGetCurrentFont(), 0);
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(852), &x, &y, &w, &h);
    std::map<std::string, std::string> values = {
        {"bar", Size(850)},
        {"subheading_x", std::to_string(x + w + 8)},
        {"course", CrsGetCourseTitle(1)},
        {"description", Description(MTY_STROKEPLAY)},
        {"count_parts", Children(MNU_WID_HOLE_COUNT_SLIDER, 4)},
        {"box", Size(MNU_WID_RANDOMISE_BOX)},
        {"next", Size(MNU_WID_MATCH_NEXT)},
        {"back", Size(MNU_WID_MATCH_BACK)},
    };
    EXPECT_EQ(GoldenTreeDifference(Window(MNU_WID_MATCHOPTIONS),
                                   recorded ? "match_options_recorded.txt" : "match_options.txt",
                                   values),
              "");
    u16 top = Window(MNU_WID_MATCHOPTIONS);
    WinDestroyWindow(&top);
  }
}
// Match play only for exactly two players: with one, three or four the row cannot be clicked and
// a stored match play becomes stroke play; a stored type without a row becomes stroke play too.
TEST_F(MatchOptionsTest, MatchPlayNeedsTwoPlayersAndATypeWithoutARowIsStrokePlay) {
  const struct {
    u16 players, stored, type;
    bool match_play_row;
  } cases[] = {{1, MTY_MATCHPLAY, MTY_STROKEPLAY, false}, {2, MTY_MATCHPLAY, MTY_MATCHPLAY, true},
               {3, MTY_MATCHPLAY, MTY_STROKEPLAY, false}, {4, MTY_MATCHPLAY, MTY_STROKEPLAY, false},
               {3, MTY_STABLEFORD, MTY_STABLEFORD, false}, {2, 4, MTY_STROKEPLAY, true},
               {1, 3, MTY_STROKEPLAY, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " players, type " << c.stored);
    PlrClearAllSlots(1);
    AddPlayers(c.players);
    GopSetOption(GOP_MATCH_TYPE, c.stored);
    Build();
    EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), c.type);
    EXPECT_TRUE(Selected(MNU_WID_FIRST_MATCH_TYPE + c.type));
    EXPECT_EQ(Enabled(MNU_WID_FIRST_MATCH_TYPE + MTY_MATCHPLAY), c.match_play_row);
    EXPECT_EQ(TextOf(MNU_WID_MATCH_DESCRIPTION), Description(c.type));
    u16 top = Window(MNU_WID_MATCHOPTIONS);
    WinDestroyWindow(&top);
  }
}

// The nines and the custom panel: the front nine makes holes 1-9 playable and the count 9, and
// the custom row then shows them on the panel; the slider dragged to 12 adds holes 10 to 12,
// back to 10 removes 12 and 11; the arrows add the lowest hole out and take the highest one in;
// a click adds or takes one, but never the only hole in play.
TEST_F(MatchOptionsTest, ThePanelKeepsTheButtonsTheHolesAndTheCountInStep) {
  AddPlayers(2);
  GopSetOption(GOP_HOLE_SELECTION, 0);
  Build();
  EXPECT_FALSE(WinIsShownByID(MNU_WID_HOLE_COUNT_PANEL));
  Click(MNU_WID_FIRST_HOLE_ROW + 1);
  EXPECT_EQ(GopGetOption(GOP_HOLE_SELECTION), 1);
  EXPECT_EQ(Playable(), "111111111000000000");
  EXPECT_EQ(Count(), 9);
  Click(MNU_WID_FIRST_HOLE_ROW + MNU_CUSTOM_HOLES);
  EXPECT_TRUE(WinIsShownByID(MNU_WID_HOLE_COUNT_PANEL));
  EXPECT_TRUE(Enabled(MNU_WID_HOLE_COUNT_PANEL));
  ExpectInStep(9);

  const u16 slider = Window(MNU_WID_HOLE_COUNT_SLIDER);
  WinSetSliderValue(slider, 12);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DROPPED, 0);
  EXPECT_EQ(Playable(), "111111111111000000");
  ExpectInStep(12);
  WinSetSliderValue(slider, 10);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DROPPED, 0);
  EXPECT_EQ(Playable(), "111111111100000000");
  ExpectInStep(10);

  Click(MNU_WID_FIRST_HOLE + 2);  // hole 3 out
  Click(MNU_WID_FIRST_HOLE + 17);  // hole 18 in
  EXPECT_EQ(Playable(), "110111111100000001");
  ExpectInStep(10);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_INC, 0);  // the lowest hole out: 3
  EXPECT_EQ(Playable(), "111111111100000001");
  ExpectInStep(11);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DEC, 0);  // the highest one in: 18
  EXPECT_EQ(Playable(), "111111111100000000");
  ExpectInStep(10);

  for (u16 hole = 1; hole < 10; ++hole) Click(MNU_WID_FIRST_HOLE + hole);
  ExpectInStep(1);
  Click(MNU_WID_FIRST_HOLE);  // the only hole in play stays
  EXPECT_EQ(Playable(), "100000000000000000");
  ExpectInStep(1);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DEC, 0);  // the slider's end: nothing
  ExpectInStep(1);

  Click(MNU_WID_FIRST_HOLE_ROW);  // all 18 again, the panel hidden
  EXPECT_FALSE(WinIsShownByID(MNU_WID_HOLE_COUNT_PANEL));
  EXPECT_EQ(Playable(), "111111111111111111");
  EXPECT_EQ(TextOf(MNU_WID_HOLE_COUNT), "18");
  EXPECT_EQ(SliderValue(), 18u);
}

// An unselected hole button shows the hole's par for the tee set: 85, 86 and 87 for pars 3, 4
// and 5; a selected one 35. Course 1 is written again with pars of 3, 4 and 5 in turn on the
// championship tees and the other way round on the women's.
TEST_F(MatchOptionsTest, AnUnselectedHoleButtonShowsItsPar) {
  DEMO_COURSE course = DemoCourseOne();
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) {
    course.holes[i].par[TEE_CHM] = static_cast<u16>(3 + i % 3);
    course.holes[i].par[TEE_WOM] = static_cast<u16>(5 - i % 3);
  }
  std::string scrambled, error;
  ASSERT_TRUE(DemoScramble(DemoCourseText(course), &scrambled, &error)) << error;
  WriteFile("COURSES/COURSE01.INF", scrambled);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  AddPlayers(1);
  const struct {
    u16 tees;
    u8 first_three[3];  // holes 1, 2 and 3, again for every three holes after them
  } cases[] = {{TEE_CHM, {85, 86, 87}}, {TEE_WOM, {87, 86, 85}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tees);
    GopSetOption(GOP_TEES, c.tees);
    Build();
    // The back nine in play, then the front nine, each shown on the panel.
    for (u16 nine : {2, 1}) {
      Click(MNU_WID_FIRST_HOLE_ROW + nine);
      Click(MNU_WID_FIRST_HOLE_ROW + MNU_CUSTOM_HOLES);
      for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) {
        const bool out = (i < 9) == (nine == 2);
        EXPECT_EQ(Colour(MNU_WID_FIRST_HOLE + i), out ? c.first_three[i % 3] : 35)
            << "hole " << i + 1;
      }
    }
    WinSendMessageByID(MNU_WID_MATCHOPTIONS, MSG_DESTROY, 0, 0);
  }
}

// With a recorded opponent the holes are his round's: the custom panel, when shown, is not
// enabled and neither are its buttons; a click that lands on the screen explains why.
TEST_F(MatchOptionsTest, ARecordedOpponentLocksTheHoles) {
  AddPlayers(2, true);
  GopSetOption(GOP_HOLE_SELECTION, MNU_CUSTOM_HOLES);
  Build();
  EXPECT_TRUE(WinIsShownByID(MNU_WID_HOLE_COUNT_PANEL));
  EXPECT_FALSE(Enabled(MNU_WID_HOLE_COUNT_PANEL));
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) EXPECT_FALSE(Enabled(MNU_WID_FIRST_HOLE + i)) << i;
  EXPECT_FALSE(Enabled(MNU_WID_RANDOM_HOLES));
  EXPECT_TRUE(Enabled(MNU_WID_MATCH_NEXT));
  Click(MNU_WID_MATCHOPTIONS);
  EXPECT_EQ(BoxText(), WinGetTextByID(MNU_TEXT_RECORDED_FIXES));
}

// The random pick from the runtime's generator: 18 holes are all of them, 1 is one; a count the
// set-up checks never bound (30) is held to 18 and ends. The button shows its pick on the holes
// and keeps the count.
TEST_F(MatchOptionsTest, TheRandomPickTakesTheCountsHoles) {
  PltSrand(1997);
  const auto start = std::chrono::steady_clock::now();
  const struct {
    u16 count, picked;
  } cases[] = {{18, 18}, {1, 1}, {9, 9}, {30, 18}, {0, 1}};
  for (const auto& c : cases) {
    u8 flags[MNU_HOLE_COUNT];
    MnuPickRandomHoles(flags, c.count);
    u16 picked = 0;
    for (u8 f : flags) picked += f;
    EXPECT_EQ(picked, c.picked) << c.count;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  AddPlayers(2);
  GopSetOption(GOP_HOLE_SELECTION, 1);
  Build();
  Click(MNU_WID_FIRST_HOLE_ROW + MNU_CUSTOM_HOLES);
  PltSrand(7);
  WinSendMessageByID(MNU_WID_RANDOM_HOLES, MSG_LBUTTONDOWN, 0, 0);
  Click(MNU_WID_RANDOM_HOLES);
  ExpectInStep(9);
  EXPECT_NE(Playable(), "111111111000000000") << "seed 7 picks other holes than the front nine";
  // The same seed, the same pick after the shuffle's eight picks of 12.
  PltSrand(7);
  u8 flags[MNU_HOLE_COUNT];
  for (int n = 0; n < 8; ++n) MnuPickRandomHoles(flags, 12);
  MnuPickRandomHoles(flags, 9);
  std::string expected;
  for (u8 f : flags) expected += f ? '1' : '0';
  EXPECT_EQ(Playable(), expected);
}

// The randomise box writes its option.
TEST_F(MatchOptionsTest, TheRandomiseBoxWritesItsOption) {
  AddPlayers(1);
  GopSetOption(GOP_RANDOMISE_HOLES, 1);
  Build();
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_RANDOMISE_BOX)), 1);
  for (u16 expected : {0, 1}) {
    Click(MNU_WID_RANDOMISE_BOX);
    EXPECT_EQ(GopGetOption(GOP_RANDOMISE_HOLES), expected);
  }
}
}  // namespace
