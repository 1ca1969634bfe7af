// The play options: the tree against its golden file, the weather sliders from their options,
// the play-for-handicaps box and the spinners it locks, the mulligans' and the gimmes' value
// windows, the tees and the course facts, the recorded opponent's lock, and the quick-start
// button with a write that fails.
#include <map>
#include <string>

#include "core/files.h"
#include "game/distance.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/quickstart.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "screens/golden_tree.h"
#include "screens/playoptions.h"
#include "screens/setup_screens_fixture.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/pictures/pictures.h"

namespace {
class PlayOptionsTest : public SetupScreensTest {
 protected:
  void Build() {
    ASSERT_EQ(MnuBuildPlayOptions(), 0);
    GamShowHoleSelectScreen();
  }
  static u32 Value(u16 wid) { return WinGetSliderValue(Window(wid)); }
  static void Command(u16 wid, u16 code) { WinSendMessageByID(wid, MSG_COMMAND, code, 0); }
  static void AddSavedPlayer(u16 number) {
    PLAYER_SLOT slot{};
    ASSERT_EQ(PlrLoadFileIntoSlot(&slot, number), 0);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
  // The course's facts for a set of tees as the screen writes them: par in two digits, the
  // rating in hundredths with two decimals, the slope in three places.
  struct Facts {
    std::string par, rating, slope;
  };
  static Facts FactsFor(u16 tees) {
    char par[8], rating[16], slope[8];
    std::snprintf(par, sizeof par, "%02u", CrsGetInfo(CRSINFO_PAR, 0, tees));
    const u16 r = CrsGetInfo(CRSINFO_RATING, 0, tees);
    std::snprintf(rating, sizeof rating, "%u.%02u", r / 100u, r % 100u);
    std::snprintf(slope, sizeof slope, "%3u", CrsGetInfo(CRSINFO_SLOPE, 0, tees));
    return {par, rating, slope};
  }
  static std::string Gimmes(u16 cm) {
    char text[32];
    GamFormatDistance(text, static_cast<i32>(cm / 100.0 * 65536), GAM_DISTANCE_NO_UNIT);
    return text;
  }
};

// The tree against its golden file: two players with the box clear, and a recorded opponent
// with the box ticked (the weather, the tees, the spinners and the quick start locked).
TEST_F(PlayOptionsTest, TheTreeIsBuiltAsItsTableSays) {
  const struct {
    bool recorded, handicaps;
    u16 mulligans, gimmes;
    const char *mulligans_text, *lock, *hcp;
  } cases[] = {{false, false, 3, 31, " 3", "2", "2"}, {true, true, 0, 0, " 0", "0", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recorded ? "a recorded opponent" : "two players");
    PlrClearAllSlots(1);
    AddPlayers(2, c.recorded);
    GopSetOption(GOP_TEES, 1);
    GopSetOption(GOP_PLAY_FOR_HANDICAPS, c.handicaps);
    GopSetOption(GOP_MULLIGANS, c.mulligans);
    GopSetOption(GOP_GIMMIES, c.gimmes);
    ASSERT_EQ(MnuBuildPlayOptions(), 0);
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(952), &x, &y, &w, &h);
    const Facts facts = FactsFor(1);
    const std::map<std::string, std::string> values = {
        {"lock", c.lock},
        {"hcp", c.hcp},
        {"hcp_state", c.handicaps ? "1" : "0"},
        {"bar", Size(950)},
        {"subheading_x", std::to_string(x + w + 8)},
        {"wind_parts", Children(MNU_WID_WIND_SPEED, 3)},
        {"variability_parts", Children(MNU_WID_WIND_VARIABILITY, 3)},
        {"dryness_parts", Children(MNU_WID_DRYNESS, 3)},
        {"mulligans_size", Size(MNU_WID_MULLIGANS_SPIN)},
        {"mulligans_parts", Children(MNU_WID_MULLIGANS_SPIN, 2)},
        {"mulligans", c.mulligans_text},
        {"gimmes_size", Size(MNU_WID_GIMMIES_SPIN)},
        {"gimmes_parts", Children(MNU_WID_GIMMIES_SPIN, 2)},
        {"gimmes", Gimmes(c.gimmes)},
        {"box", Size(MNU_WID_PLAY_FOR_HCP)},
        {"quick", Size(MNU_WID_SAVE_QUICKSTART)},
        {"next", Size(MNU_WID_PLAY_NEXT)},
        {"back", Size(MNU_WID_PLAY_BACK)},
        {"par", facts.par},
        {"rating", facts.rating},
        {"slope", facts.slope},
    };
    EXPECT_EQ(GoldenTreeDifference(Window(MNU_WID_PLAYOPTIONS), "play_options.txt", values), "");
    u16 top = Window(MNU_WID_PLAYOPTIONS);
    WinDestroyWindow(&top);
  }
}

// Each weather slider starts where its option puts it and one arrow step moves on from there.
TEST_F(PlayOptionsTest, TheWeatherSlidersStartAtTheirOptions) {
  GopSetOption(GOP_WIND_SPEED, 50);
  GopSetOption(GOP_WIND_VARIABILITY, 80);
  GopSetOption(GOP_WEATHER_DRYNESS, 66);
  Build();
  const struct {
    u16 wid, option, value;
  } sliders[] = {{MNU_WID_WIND_SPEED, GOP_WIND_SPEED, 50},
                 {MNU_WID_WIND_VARIABILITY, GOP_WIND_VARIABILITY, 80},
                 {MNU_WID_DRYNESS, GOP_WEATHER_DRYNESS, 66}};
  for (const auto& s : sliders) {
    SCOPED_TRACE(s.wid);
    EXPECT_NEAR(static_cast<double>(Value(s.wid)), s.value, 1.0);
    Command(s.wid, CMD_SLIDER_INC);
    EXPECT_GT(GopGetOption(s.option), s.value);
    EXPECT_LE(GopGetOption(s.option), s.value + 34) << "a step on from the option, not from 0";
  }
  // The wind strength's thumb in the middle of its track.
  const u16 slider = Window(MNU_WID_WIND_SPEED);
  i16 tx, ty, x, y;
  u16 tw, th, w, h;
  WinGetRect(WinGetChild(slider, 2), &x, &y, &w, &h);
  WinGetRect(WinGetChild(slider, 3), &tx, &ty, &tw, &th);
  GopSetOption(GOP_WIND_SPEED, 50);
  WinSetSliderValue(slider, 50);
  WinGetRect(WinGetChild(slider, 3), &tx, &ty, &tw, &th);
  EXPECT_NEAR(tx + tw / 2.0, x + w / 2.0, 2.0);
}

// Playing for handicaps sets mulligans and gimmes to 0 and locks their spinners; clearing the
// box unlocks them at 0. Built with the box ticked, the spinners start locked.
TEST_F(PlayOptionsTest, PlayingForHandicapsLocksMulligansAndGimmesAtNothing) {
  GopSetOption(GOP_MULLIGANS, 5);
  GopSetOption(GOP_GIMMIES, 46);
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, 0);
  Build();
  EXPECT_EQ(TextOf(MNU_WID_MULLIGANS), " 5");
  WinSendMessageByID(MNU_WID_PLAY_FOR_HCP, MSG_CLICK, 0, 0);
  EXPECT_EQ(GopGetOption(GOP_PLAY_FOR_HANDICAPS), 1);
  for (const auto& s : {std::pair{MNU_WID_MULLIGANS_SPIN, GOP_MULLIGANS},
                        std::pair{MNU_WID_GIMMIES_SPIN, GOP_GIMMIES}}) {
    EXPECT_EQ(GopGetOption(s.second), 0);
    EXPECT_EQ(Value(s.first), 0u);
    EXPECT_FALSE(Enabled(s.first));
  }
  EXPECT_EQ(TextOf(MNU_WID_MULLIGANS), " 0");
  WinSendMessageByID(MNU_WID_PLAY_FOR_HCP, MSG_CLICK, 0, 0);
  EXPECT_EQ(GopGetOption(GOP_PLAY_FOR_HANDICAPS), 0);
  for (u16 wid : {MNU_WID_MULLIGANS_SPIN, MNU_WID_GIMMIES_SPIN}) EXPECT_TRUE(Enabled(wid));
  EXPECT_EQ(GopGetOption(GOP_MULLIGANS), 0);
  EXPECT_EQ(GopGetOption(GOP_GIMMIES), 0);
  Command(MNU_WID_MULLIGANS_SPIN, CMD_SLIDER_INC);
  EXPECT_EQ(GopGetOption(GOP_MULLIGANS), 1);
  EXPECT_EQ(TextOf(MNU_WID_MULLIGANS), " 1");

  u16 top = Window(MNU_WID_PLAYOPTIONS);
  WinDestroyWindow(&top);
  GopSetOption(GOP_PLAY_FOR_HANDICAPS, 1);
  Build();
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_PLAY_FOR_HCP)), 1);
  for (u16 wid : {MNU_WID_MULLIGANS_SPIN, MNU_WID_GIMMIES_SPIN}) EXPECT_FALSE(Enabled(wid));
}

// Unlimited mulligans are one character, code 236, which font 8 draws; gimmes are a distance.
TEST_F(PlayOptionsTest, TheValueWindowsShowMulligansAndGimmes) {
  const struct {
    u16 mulligans;
    const char* text;
  } mulligans[] = {{0, " 0"}, {9, " 9"}, {18, "18"}, {127, "\xEC"}};
  Build();
  for (const auto& m : mulligans) {
    EXPECT_EQ(MnuShowMulligans(m.mulligans), Window(MNU_WID_MULLIGANS));
    EXPECT_EQ(TextOf(MNU_WID_MULLIGANS), m.text);
  }
  EXPECT_EQ(WinGetFont(Window(MNU_WID_MULLIGANS)), 8);
  std::vector<DEMO_GLYPH> glyphs;
  std::string error;
  ASSERT_TRUE(DemoRenderFont(demo_fonts[8], &glyphs, &error)) << error;
  bool inked = false;
  for (const DEMO_GLYPH& g : glyphs)
    if (g.code == MNU_UNLIMITED_GLYPH)
      for (u8 level : g.levels) inked = inked || level > 0;
  EXPECT_TRUE(inked) << "font 8 draws code 236";
  std::string refused;
  EXPECT_FALSE(DemoEncodeGameText("\xC3\xBD", &refused, &error)) << "no game text may use it";

  for (u16 cm : {0, 16, 31, 46, 61}) {
    MnuShowGimmies(cm);
    EXPECT_EQ(TextOf(MNU_WID_GIMMIES), Gimmes(cm)) << cm;
  }
  char sixty_one[32];
  GamFormatDistance(sixty_one, 39976, GAM_DISTANCE_NO_UNIT);  // trunc(0.61 x 65536)
  MnuShowGimmies(61);
  EXPECT_EQ(TextOf(MNU_WID_GIMMIES), sixty_one);
}

// The tees: the fifth set's row is hidden and not enabled; a row sets the tees and shows the
// course's facts for them.
TEST_F(PlayOptionsTest, TheTeeRowsSetTheTeesAndShowTheFacts) {
  GopSetOption(GOP_TEES, 1);
  Build();
  EXPECT_TRUE(Selected(MNU_WID_FIRST_TEE_ROW + 1));
  EXPECT_FALSE(WinIsShownByID(MNU_WID_FIRST_TEE_ROW + 4));
  EXPECT_FALSE(Enabled(MNU_WID_FIRST_TEE_ROW + 4));
  for (u16 tees : {3, 0}) {
    WinSendMessageByID(MNU_WID_FIRST_TEE_ROW + tees, MSG_CLICK, 0, 0);
    EXPECT_EQ(GopGetOption(GOP_TEES), tees);
    const Facts facts = FactsFor(tees);
    EXPECT_EQ(TextOf(MNU_WID_FIRST_COURSE_FACT), facts.par);
    EXPECT_EQ(TextOf(MNU_WID_FIRST_COURSE_FACT + 1), facts.rating);
    EXPECT_EQ(TextOf(MNU_WID_FIRST_COURSE_FACT + 2), facts.slope);
    EXPECT_GT(CrsGetInfo(CRSINFO_RATING, 0, tees), 6000) << "a course's rating";
  }
}

// With a recorded opponent the weather, the tees, mulligans, gimmes and the quick start are
// locked, and a click on them explains why; next and back stay.
TEST_F(PlayOptionsTest, ARecordedOpponentLocksWhatHisRoundFixes) {
  AddPlayers(2, true);
  Build();
  for (u16 wid : {MNU_WID_MULLIGANS_SPIN, MNU_WID_GIMMIES_SPIN, MNU_WID_SAVE_QUICKSTART})
    EXPECT_FALSE(Enabled(wid)) << wid;
  EXPECT_FALSE(Enabled(WinGetWindowID(WinGetParent(Window(MNU_WID_WIND_SPEED)))));
  EXPECT_FALSE(Enabled(WinGetWindowID(WinGetParent(Window(MNU_WID_FIRST_TEE_ROW)))));
  EXPECT_TRUE(Enabled(MNU_WID_PLAY_NEXT));
  WinSendMessageByID(MNU_WID_PLAYOPTIONS, MSG_CLICK, 0, 0);
  EXPECT_EQ(BoxText(), WinGetTextByID(MNU_TEXT_RECORDED_FIXES));
}

// The quick-start button writes the set-up; a write that fails beeps (the 200 ms tone on the
// clock) and leaves the old file as it was.
TEST_F(PlayOptionsTest, TheQuickStartButtonKeepsTheSetupOrBeeps) {
  AddSavedPlayer(1);
  AddSavedPlayer(2);
  Build();
  const auto click = [] {
    const u32 before = PltClockMs();
    WinSendMessageByID(MNU_WID_SAVE_QUICKSTART, MSG_CLICK, 0, 0);
    return PltClockMs() - before;
  };
  const u32 saved = click();
  ASSERT_TRUE(FileExists(QCK_FILE_NAME));
  const std::string before = ReadFile(QCK_FILE_NAME);
  EXPECT_EQ(QckGetPlayerCount(), 2);
  GopSetOption(GOP_MULLIGANS, 9);
  FilFailNextWrite(10);
  const u32 failed = click();
  EXPECT_EQ(ReadFile(QCK_FILE_NAME), before);
  EXPECT_GE(failed, saved + 200) << "the beep";
  EXPECT_NE(click(), 0u);
  EXPECT_NE(ReadFile(QCK_FILE_NAME), before) << "a save that works again";
}
}  // namespace
