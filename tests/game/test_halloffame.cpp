// The hall of fame on the demo data's toolkit: the saved-shot list read from the folder by
// path, its rows, slider and deletion; the pages and their scroll arrows; the statistics and
// saved-shot panels filled from a profile and a header; a row click that reads no more than a
// header.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/maths.h"
#include "core/options.h"
#include "game/distance.h"
#include "game/halloffame.h"
#include "game/hofpanels.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playercode.h"
#include "game/profile.h"
#include "game/shotrecords.h"
#include "game_classes_fixture.h"
#include "gfx/font.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/window.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "screens/framework.h"
#include "screens/golden_tree.h"
#include "swing/wind.h"

namespace {
const char* const kShotFolder = "SAVED/SHOTS/";

class HallOfFameTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    const i32 utc = 0;
    PltClockSetZone(&utc);
    std::filesystem::create_directories(root_ + "/" + kShotFolder);
    std::filesystem::create_directories(root_ + "/SAVED/PLAYERS");
  }
  void TearDown() override {
    PltClockSetZone(nullptr);
    GameClassesTest::TearDown();
  }

  static SHOT_RECORD_HEADER Header() {
    SHOT_RECORD_HEADER h{};
    h.version = SHR_VERSION;
    std::strcpy(h.player_name, "Wren Halloway");
    std::strcpy(h.course_title, "Harrowmere");
    h.course = 1;
    h.skill_level = 1;
    h.wind_speed = 50;  // 15 mph
    h.hole = 3;
    h.club = 4;
    h.start_to_pin = 150 << 16;
    h.rest_to_pin = 12 << 16;
    h.length = 140 << 16;
    h.lie = 4 << 8 | 5;   // a ground code below 12: the material names it
    h.time = 851432625u;  // 24 December 1996, 13:03 UTC
    h.shot = 2;
    return h;
  }
  // A saved shot's file: the header, then a few bytes standing for the swing.
  void WriteShot(const std::string& name, const SHOT_RECORD_HEADER& h = Header()) {
    u8 bytes[SHR_HEADER_BYTES];
    ShrEncodeHeader(&h, bytes);
    WriteFile(kShotFolder + name,
              std::string(reinterpret_cast<char*>(bytes), sizeof bytes) + std::string(16, '\1'));
  }
  static std::string ShotName(u16 number) {
    char name[16];
    std::snprintf(name, sizeof name, "SHOT%04u.REC", number);
    return name;
  }
  void WritePlayer(u16 number, const PLAYER_PROFILE& p) {
    u8 bytes[PLR_PROFILE_BYTES];
    PLAYER_PROFILE copy = p;
    copy.file_number = number;
    PlrEncodeProfile(&copy, bytes);
    char name[40];
    std::snprintf(name, sizeof name, "SAVED/PLAYERS/%08u.PLR", number);
    WriteFile(name, std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
  }
  // A new player as the player screens start one.
  static PLAYER_PROFILE NewPlayer(const char* name) {
    PlrStartNewPlayer();
    PlrSetEditName(name);
    return *PlrEditBuffer();
  }

  static void Click(u16 wid) { WinSendMessage(Window(wid), MSG_CLICK, 0, 0); }
  static bool Shown(u16 wid) { return WinIsShownByID(wid); }
  static bool Enabled(u16 wid) { return WinTestStyleByID(wid, WSTYLE_ENABLED); }
  static std::vector<std::string> ShotRows() {
    std::vector<std::string> rows;
    for (u16 k = 0; k < HOF_ROWS; ++k)
      if (Shown(HOF_WID_FIRST_SHOT_ROW + k))
        rows.push_back(Text(Window(HOF_WID_FIRST_SHOT_ROW + k)));
    return rows;
  }
  static std::string Row(u16 number) {
    return std::string(WinGetTextByID(HOF_TEXT_SHOT)) + " " + std::to_string(number);
  }
  static i16 X(u16 wid) {
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(wid), &x, &y, &w, &h);
    return x;
  }
  static i16 Y(u16 wid) {
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(wid), &x, &y, &w, &h);
    return y;
  }
  // The width of a value's text in the panels' font.
  static u16 Width(const std::string& text) {
    FntSelectFont(6);
    u16 w = 0, h = 0;
    FntMeasureText(text.c_str(), &w, &h);
    FntSelectFont(0);
    return w;
  }
  // Answers the open delete question with its first button.
  static void AnswerYes() {
    ASSERT_TRUE(WinIsMessageBoxOpen());
    const u16 box = Window(WID_MSGBOX);
    for (u16 n = 0; n < WinGetChildCount(box); ++n)
      if (const u16 child = WinGetChildSlot(box, n))
        if (WinGetClassID(child) == HOF_CLS_DELETE_YES) {
          WinSendMessage(child, MSG_CLICK, 0, 0);
          return;
        }
    FAIL() << "no yes button";
  }
  static u16 SliderSteps(u16 wid) {
    u16 steps = 0;
    MEMHANDLE table = 0;
    WinGetSliderSteps(Window(wid), &steps, &table);
    return steps;
  }
};

// Only names equal to "SHOT%04u.REC" of 1 to 9999, in any case, whose header passes are
// listed; the folder the program stands in stays where it is.
TEST_F(HallOfFameTest, OnlyTheSavedShotsNamesAndReadableHeadersAreListed) {
  const struct {
    std::string name;
    bool readable;
  } files[] = {
      {"SHOT12.REC", true},
      {"SHOT12345.REC", true},
      {"SHOTABCD.REC", true},
      {"SHOT0000.REC", true},
      {std::string(196, 'S') + ".REC", true},
      {"SHOT0005.REC", false},  // 100 bytes, short of a header
      {"shot0007.rec", true},
      {"SHOT0003.REC", true},
      {"SHOT0009.TXT", true},
      {"XSHOT0004.REC", true},
      {"SHOT0006.RECX", true},
  };
  for (const auto& f : files) {
    if (f.readable)
      WriteShot(f.name);
    else
      WriteFile(kShotFolder + f.name, std::string(100, '\0'));
  }
  char before[256], after[256];
  PltGetCurrentFolder(before, sizeof before);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(HofOpen(), 0);
  HofScanSavedShots();  // a second scan names the damaged file no more
  const std::string errors = ::testing::internal::GetCapturedStderr();
  PltGetCurrentFolder(after, sizeof after);
  EXPECT_STREQ(before, after);
  ASSERT_EQ(HofGetShotCount(), 2);
  EXPECT_EQ(HofGetListedShot(0), 3);
  EXPECT_EQ(HofGetListedShot(1), 7);
  EXPECT_EQ(HofGetListedShot(2), 0);
  EXPECT_NE(errors.find("SHOT0005.REC"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("SHOT0005.REC"), errors.rfind("SHOT0005.REC")) << errors;
  EXPECT_EQ(errors.find("SHOT12"), std::string::npos) << errors;
}

// The shots page by the count of saved shots: the rows shown, the slider's steps and whether
// it shows, and the replay and delete buttons before a shot is picked.
TEST_F(HallOfFameTest, TheShotsPageFollowsTheCountOfSavedShots) {
  const struct {
    u16 count;
    u16 rows;
    u16 steps;
    bool slider;
  } cases[] = {
      {0, 0, 1, false}, {1, 1, 1, false}, {15, 15, 1, false}, {16, 15, 2, true}, {20, 15, 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::filesystem::remove_all(root_ + "/" + kShotFolder);
    std::filesystem::create_directories(root_ + "/" + kShotFolder);
    for (u16 n = 1; n <= c.count; ++n) WriteShot(ShotName(n));
    ASSERT_EQ(HofOpen(), 0);
    Click(HOF_WID_SHOTS);
    EXPECT_EQ(HofGetShotCount(), c.count);
    const std::vector<std::string> rows = ShotRows();
    ASSERT_EQ(rows.size(), c.rows);
    for (u16 k = 0; k < c.rows; ++k) EXPECT_EQ(rows[k], Row(static_cast<u16>(k + 1)));
    EXPECT_EQ(SliderSteps(HOF_WID_SHOT_SLIDER), c.steps);
    EXPECT_EQ(Shown(HOF_WID_SHOT_SLIDER), c.slider);
    EXPECT_TRUE(Shown(HOF_WID_REPLAY));
    EXPECT_FALSE(Enabled(HOF_WID_REPLAY));
    EXPECT_FALSE(Shown(HOF_WID_DELETE));
    EXPECT_FALSE(Shown(HOF_WID_UP));
    EXPECT_FALSE(Shown(HOF_WID_DOWN));
    Click(HOF_WID_BACK);
    EXPECT_FALSE(WinIsWindowIDInUse(HOF_WID_SCREEN));
  }
}

// The list shows file numbers, gaps and all, and the deletion removes the file the picked row
// lists: with files 1, 3, 7 and 12, deleting the third row removes file 7 and no other.
TEST_F(HallOfFameTest, DeletingARowRemovesTheFileItListsAndComesBackToTheTop) {
  for (u16 n : {1, 3, 7, 12}) WriteShot(ShotName(n));
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_SHOTS);
  EXPECT_EQ(ShotRows(), (std::vector<std::string>{Row(1), Row(3), Row(7), Row(12)}));
  Click(HOF_WID_FIRST_SHOT_ROW + 2);
  EXPECT_EQ(HofGetSelectedShot(), 7);
  EXPECT_TRUE(HofIsShotPanelFilled());
  EXPECT_EQ(Text(Window(HOF_WID_SHOT_NAME)), "SHOT0007.REC");
  EXPECT_TRUE(Shown(HOF_WID_DELETE) && Enabled(HOF_WID_DELETE) && Enabled(HOF_WID_REPLAY));
  Click(HOF_WID_DELETE);
  AnswerYes();
  EXPECT_FALSE(WinIsMessageBoxOpen());
  for (u16 n : {1, 3, 12}) EXPECT_TRUE(FileExists(kShotFolder + ShotName(n))) << n;
  EXPECT_FALSE(FileExists(kShotFolder + ShotName(7)));
  // The shown shot gone: the panel empty, the list from its top, the shots page kept.
  EXPECT_EQ(ShotRows(), (std::vector<std::string>{Row(1), Row(3), Row(12)}));
  EXPECT_FALSE(HofIsShotPanelFilled());
  EXPECT_EQ(HofGetSelectedShot(), 0);
  EXPECT_FALSE(Shown(HOF_WID_SHOT_NAME));
  for (u16 m = 0; m < HOF_SHOT_LINES; ++m) EXPECT_FALSE(Shown(HOF_WID_FIRST_SHOT_VALUE + m)) << m;
  EXPECT_FALSE(Shown(HOF_WID_DELETE));
  EXPECT_FALSE(Enabled(HOF_WID_REPLAY));
  EXPECT_EQ(MnuGetCurrentScreen(), HOF_WID_SCREEN);
  EXPECT_TRUE(Shown(HOF_WID_FIRST_SHOT_ROW));
}

// A deletion from a list scrolled down: the row's own file, the list back at its top.
TEST_F(HallOfFameTest, ADeletionFromAScrolledListTakesTheRowsFileAndScrollsToTheTop) {
  for (u16 n = 1; n <= 18; ++n) WriteShot(ShotName(static_cast<u16>(n * 2)));
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_SHOTS);
  const u16 slider = Window(HOF_WID_SHOT_SLIDER);
  // Down the list: towards the slider's bottom, whose positions count from there.
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DEC, 0);
  WinSendMessage(slider, MSG_COMMAND, CMD_SLIDER_DEC, 0);
  ASSERT_EQ(ShotRows().front(), Row(6));
  Click(HOF_WID_FIRST_SHOT_ROW + 14);  // list entry 16: file 34
  EXPECT_EQ(HofGetSelectedShot(), 34);
  Click(HOF_WID_DELETE);
  AnswerYes();
  EXPECT_FALSE(FileExists(kShotFolder + ShotName(34)));
  EXPECT_EQ(HofGetShotCount(), 17);
  EXPECT_EQ(WinGetSliderValue(slider), 0u);
  EXPECT_EQ(ShotRows().front(), Row(2));
}

// A click on a row reads the header only: with a player standing on the shot's course and hole
// neither the player's ball and club nor the options change. A file damaged after it was
// listed is refused with the beep (the tone's 200 ms), and nothing is picked.
TEST_F(HallOfFameTest, ARowClickReadsTheHeaderOnlyAndARefusedOneBeeps) {
  WriteShot(ShotName(1));
  WriteShot(ShotName(2));
  PLAYER_SLOT slot{};
  PlrInitNewSlot(&slot);
  u16 index = PLR_FIRST_FREE;
  ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  ASSERT_EQ(PlrSelect(index, 0), 0);
  const i32 ball[3] = {1000 << 16, 2000 << 16, 30 << 16};
  PlrSetBallPosition(ball);
  PlrSetClub(9);
  GopSetOption(GOP_WIND_SPEED, 7);
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_SHOTS);
  const u32 start = PltClockMs();
  Click(HOF_WID_FIRST_SHOT_ROW);
  EXPECT_LT(PltClockMs() - start, 200u);
  EXPECT_EQ(HofGetSelectedShot(), 1);
  i32 now[3];
  PlrGetBallPosition(now);
  EXPECT_EQ(std::vector<i32>(now, now + 3), std::vector<i32>(ball, ball + 3));
  EXPECT_EQ(PlrGetClub(), 9);
  EXPECT_EQ(GopGetOption(GOP_WIND_SPEED), 7);

  WriteFile(kShotFolder + ShotName(2), std::string(40, '\0'));
  const u32 before_refusal = PltClockMs();
  Click(HOF_WID_FIRST_SHOT_ROW + 1);
  EXPECT_GE(PltClockMs() - before_refusal, 200u);
  EXPECT_EQ(HofGetSelectedShot(), 1);
}

// The saved-shot panel's values from the header: the distances by the lie's material, a title
// of all its 20 bytes, the wind in the units the options say, the date in local time.
TEST_F(HallOfFameTest, TheShotPanelShowsTheHeadersValuesEachEndingAtTheRightEdge) {
  const struct {
    const char* name;
    u16 lie;
    const char* title;  // 20 bytes: no terminator
    u16 imperial;
    u16 distance_style;
    std::string wind;
    u16 lie_text;
  } cases[] = {
      {"from the green", 2 << 8 | PLR_MAT_GREEN, "Harrowmere", 0, 0, "24 ", 49},
      {"from the fairway", 2 << 8 | 5, "ABCDEFGHIJKLMNOPQRST", 1, 1, "15 ", 53},
      {"from the apron", 2 << 8 | PLR_MAT_APRON, "Brackwater", 1, 1, "15 ", 50},
  };
  WriteShot(ShotName(4));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SHOT_RECORD_HEADER h = Header();
    h.lie = c.lie;
    std::memcpy(h.course_title, c.title, std::strlen(c.title));
    WriteShot(ShotName(4), h);
    OptSetOption(OPT_IMPERIAL_UNITS, c.imperial);
    ASSERT_EQ(HofOpen(), 0);
    Click(HOF_WID_SHOTS);
    Click(HOF_WID_FIRST_SHOT_ROW);
    auto distance = [&](i32 value) {
      char text[GAM_DISTANCE_TEXT_BYTES + 1];
      GamFormatDistance(text, value, c.distance_style);
      return std::string(" ") + text;
    };
    const std::string wind = c.wind + WinGetTextByID(c.imperial ? 126 : 127);
    const std::vector<std::string> expected = {"Wren Halloway",
                                               c.title,
                                               "3",
                                               "24 Dec '96 13:03",
                                               WinGetTextByID(136 + 4),
                                               WinGetTextByID(34 + 1),
                                               wind,
                                               WinGetTextByID(c.lie_text),
                                               distance(150 << 16),
                                               distance(12 << 16),
                                               distance(140 << 16)};
    EXPECT_EQ(Text(Window(HOF_WID_SHOT_NAME)), "SHOT0004.REC");
    for (u16 m = 0; m < HOF_SHOT_LINES; ++m) {
      const u16 wid = static_cast<u16>(HOF_WID_FIRST_SHOT_VALUE + m);
      SCOPED_TRACE(wid);
      EXPECT_EQ(Text(Window(wid)), expected[m]);
      EXPECT_EQ(X(wid) + Width(expected[m]), HOF_VALUE_RIGHT);
      EXPECT_EQ(Y(wid), 82 + 20 * m);
      EXPECT_EQ(Y(HOF_WID_FIRST_SHOT_LABEL + m), 82 + 20 * m);
      EXPECT_TRUE(Shown(wid));
    }
    Click(HOF_WID_BACK);
  }
}

// A header of the right version whose club or skill lies past its texts shows neither rather
// than another line of the game text.
TEST_F(HallOfFameTest, AClubOrSkillPastItsTextsShowsNothing) {
  const struct {
    u8 club, skill;
    bool club_shown, skill_shown;
  } cases[] = {{18, 2, true, true}, {19, 2, false, true}, {200, 3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.club);
    SHOT_RECORD_HEADER h = Header();
    h.club = c.club;
    h.skill_level = c.skill;
    WriteShot(ShotName(1), h);
    ASSERT_EQ(HofOpen(), 0);
    Click(HOF_WID_SHOTS);
    Click(HOF_WID_FIRST_SHOT_ROW);
    EXPECT_EQ(Text(Window(HOF_WID_FIRST_SHOT_VALUE + 4)),
              c.club_shown ? WinGetTextByID(136 + c.club) : "");
    EXPECT_EQ(Text(Window(HOF_WID_FIRST_SHOT_VALUE + 5)),
              c.skill_shown ? WinGetTextByID(34 + c.skill) : "");
    Click(HOF_WID_BACK);
  }
}

// The lie's text: by material below ground code 12, by ground code from 12 on.
TEST(HallOfFameLieTest, TheLieTextComesFromTheMaterialOrTheGroundCode) {
  const struct {
    u16 ground, material, text;
  } cases[] = {
      {13, 0, 48}, {13, 1, 48}, {13, 7, 48}, {13, 200, 48}, {14, 3, 42}, {15, 0, 43},  {16, 9, 44},
      {17, 0, 45}, {18, 2, 47}, {12, 1, 46}, {19, 1, 46},   {40, 0, 46}, {0, 0, 41},   {5, 0, 41},
      {11, 1, 49}, {3, 2, 50},  {0, 6, 54},  {7, 12, 60},   {2, 13, 41}, {2, 250, 41},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HofLieText(static_cast<u16>(c.ground << 8 | c.material)), c.text)
        << c.ground << " " << c.material;
  // Bit 7 of the high byte is not part of the ground code.
  EXPECT_EQ(HofLieText(static_cast<u16>((0x80 | 13) << 8 | 4)), 48);
  EXPECT_EQ(HofLieText(static_cast<u16>((0x80 | 2) << 8 | 4)), 52);
}

TEST(HallOfFameSumsTest, BestHolesAveragesAndHandicaps) {
  i16 holes[18];
  for (i16& h : holes) h = 4;
  EXPECT_EQ(HofSumBestHoles(holes), 72);
  holes[17] = PLR_NO_SCORE;
  EXPECT_EQ(HofSumBestHoles(holes), PLR_NO_SCORE);
  holes[17] = 3;
  holes[0] = PLR_NO_SCORE;
  EXPECT_EQ(HofSumBestHoles(holes), PLR_NO_SCORE);
  EXPECT_DOUBLE_EQ(HofAverage(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(HofAverage(7, 0), 0.0);
  EXPECT_DOUBLE_EQ(HofAverage(9, 2), 4.5);
  const struct {
    i16 tenths;
    const char* text;
  } handicaps[] = {{280, "28.0"}, {0, "0.0"},   {-25, "+2.5"},
                   {5, "0.5"},    {-1, "+0.1"}, {363, "36.3"}};
  for (const auto& h : handicaps) {
    char text[16];
    HofFormatHandicap(h.tenths, text, sizeof text);
    EXPECT_STREQ(text, h.text) << h.tenths;
  }
}

// The statistics panel of a picked player: the values in the table's order, each ending at
// x 605, the player code made from the profile and the tick count the opening took.
TEST_F(HallOfFameTest, TheStatisticsPanelShowsTheProfilesValuesEachEndingAtTheRightEdge) {
  const std::string none = WinGetTextByID(HOF_TEXT_NONE);
  struct CASE {
    const char* name;
    void (*change)(PLAYER_PROFILE*);
    std::map<u16, std::string> expected;  // by value line 0..18
  };
  const CASE cases[] = {
      {"Newcomer",
       [](PLAYER_PROFILE*) {},
       {{0, "28.0"},
        {2, "0"},
        {3, "0"},
        {4, "0"},
        {5, none},
        {6, none},
        {7, none},
        {8, none},
        {12, "0.00"},
        {13, "0.00"},
        {14, "0.00"},
        {15, "0.00"},
        {16, "0"},
        {17, "0"},
        {18, "0"}}},
      {"Plus Handicap",  // and one best hole of course 2 not set
       [](PLAYER_PROFILE* p) {
         p->handicap = -25;
         p->rounds_played = 3;
         p->holes_played = 54;
         p->strokes = 230;
         p->best_round[0] = 71;
         for (u16 n = 0; n < 18; ++n) p->best_hole[0][n] = p->best_hole[1][n] = 4;
         p->best_hole[1][9] = PLR_NO_SCORE;
         p->strokes_by_par[1] = 45;
         p->holes_by_par[1] = 12;
         p->putts = 100;
         p->holes_in_one = 1;
         p->birdies = 9;
         p->eagles = 2;
       },
       {{0, "+2.5"},
        {2, "3"},
        {3, "54"},
        {4, "230"},
        {5, "71"},
        {6, none},
        {7, "72"},
        {8, none},
        {12, "0.00"},
        {13, "3.75"},
        {15, "1.85"},
        {16, "1"},
        {17, "9"},
        {18, "2"}}},
  };
  u16 number = 1;
  for (const CASE& c : cases) {
    PLAYER_PROFILE p = NewPlayer(c.name);
    c.change(&p);
    p.resumed_handicap_rounds = 70000;  // beyond 16 bits: limited to 65535
    WritePlayer(number++, p);
  }
  const u32 before = TimGetTicks();
  ASSERT_EQ(HofOpen(), 0);
  const u32 ticks = HofGetOpeningTicks();
  EXPECT_GE(ticks, before);
  EXPECT_LE(ticks, TimGetTicks());
  for (u16 k = 0; k < 2; ++k) {
    const CASE& c = cases[k];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(Window(HOF_WID_FIRST_PLAYER_ROW + k)), c.name);
    Click(HOF_WID_FIRST_PLAYER_ROW + k);
    EXPECT_EQ(Text(Window(HOF_WID_PLAYER_NAME)), c.name);
    const PLAYER_PROFILE* p = PlrEditBuffer();
    char code[PLR_CODE_LENGTH + 1];
    PlrMakePlayerCode(p->handicap, static_cast<u16>(p->rounds_played), 65535, ticks, code);
    std::map<u16, std::string> expected = c.expected;
    expected[1] = code;
    for (u16 n = 0; n < HOF_STAT_LINES; ++n) {
      const u16 wid = static_cast<u16>(HOF_WID_FIRST_STAT_VALUE + n);
      SCOPED_TRACE(wid);
      const std::string text = Text(Window(wid));
      if (expected.count(n)) {
        EXPECT_EQ(text, expected[n]);
      }
      EXPECT_EQ(X(wid) + Width(text), HOF_VALUE_RIGHT);
    }
  }
}

// The statistics panel scrolls by 16 lines: its second screen shows lines 17 to 19 at the top
// with the down arrow disabled; the course names go with their labels.
TEST_F(HallOfFameTest, TheStatisticsPanelScrollsToItsLastThreeLines) {
  WritePlayer(1, NewPlayer("Scroller"));
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_FIRST_PLAYER_ROW);
  EXPECT_TRUE(Shown(HOF_WID_UP) && Shown(HOF_WID_DOWN));
  EXPECT_FALSE(Enabled(HOF_WID_UP));
  EXPECT_TRUE(Enabled(HOF_WID_DOWN));
  for (u16 line = 1; line <= 16; ++line) {
    EXPECT_TRUE(Shown(HOF_WID_PLAYER_NAME + line)) << line;
    EXPECT_EQ(Y(HOF_WID_PLAYER_NAME + line), 90 + 20 * (line - 1)) << line;
  }
  for (u16 n = 0; n < HOF_COURSE_LINES; ++n) {
    EXPECT_TRUE(Shown(HOF_WID_FIRST_COURSE_NAME + n));
    EXPECT_EQ(Y(HOF_WID_FIRST_COURSE_NAME + n), Y(2206 + n)) << n;
  }
  EXPECT_FALSE(Shown(HOF_WID_PLAYER_NAME + 17));
  Click(HOF_WID_DOWN);
  EXPECT_EQ(HofFirstStatLine(), 17);
  for (u16 line = 1; line <= 19; ++line) {
    SCOPED_TRACE(line);
    const u16 label = static_cast<u16>(HOF_WID_PLAYER_NAME + line);
    const u16 value = static_cast<u16>(HOF_WID_FIRST_STAT_VALUE - 1 + line);
    EXPECT_EQ(Shown(label), line >= 17);
    EXPECT_EQ(Shown(value), line >= 17);
    if (line >= 17) {
      EXPECT_EQ(Y(label), 90 + 20 * (line - 17));
      EXPECT_EQ(Y(value), 90 + 20 * (line - 17));
    }
  }
  for (u16 n = 0; n < HOF_COURSE_LINES; ++n) EXPECT_FALSE(Shown(HOF_WID_FIRST_COURSE_NAME + n));
  EXPECT_FALSE(Enabled(HOF_WID_DOWN));
  EXPECT_TRUE(Enabled(HOF_WID_UP));
  Click(HOF_WID_UP);
  EXPECT_EQ(HofFirstStatLine(), 1);
  EXPECT_EQ(Y(HOF_WID_PLAYER_NAME + 1), 90);
}

// The credits scroll by 17 lines, never above the first: three downs and three ups come back.
TEST_F(HallOfFameTest, TheCreditsScrollBySeventeenLinesAndComeBackToTheFirst) {
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_CREDITS);
  const u16 count = HofCreditLineCount();
  EXPECT_EQ(count, 1 + 20 + 74 + 4);
  auto expect_from = [&](u16 first) {
    SCOPED_TRACE(first);
    EXPECT_EQ(HofFirstCreditLine(), first);
    for (u16 line = 1; line < count; ++line) {
      const u16 wid = static_cast<u16>(HOF_WID_CREDITS_TOP + line);
      const bool shown = line >= first && line < first + 17;
      ASSERT_EQ(Shown(wid), shown) << line;
      if (shown) {
        EXPECT_EQ(Y(wid), 76 + 20 * (line - first)) << line;
      }
    }
    EXPECT_EQ(Enabled(HOF_WID_UP), first > 1);
    EXPECT_EQ(Enabled(HOF_WID_DOWN), first + 17 <= count - 1);
  };
  expect_from(1);
  Click(HOF_WID_UP);
  expect_from(1);
  for (u16 first : {18, 35, 52}) {
    Click(HOF_WID_DOWN);
    expect_from(first);
  }
  for (u16 first : {35, 18, 1}) {
    Click(HOF_WID_UP);
    expect_from(first);
  }
  // To the end: the last screen holds the closing lines, the publisher last.
  for (u16 first : {18, 35, 52, 69, 86}) {
    Click(HOF_WID_DOWN);
    expect_from(first);
  }
  EXPECT_EQ(Text(Window(HOF_WID_CREDITS_TOP + count - 1)), hof_publisher);
  EXPECT_EQ(Text(Window(HOF_WID_CREDITS_TOP + count - 3)),
            std::string(WinGetTextByID(411)) + "1.02\n\n");
}

// The credits' lines in the order they are made: each group's heading and names, then the
// closing lines.
TEST_F(HallOfFameTest, TheCreditsHoldTheHeadingsAndNamesOfTheTwentyGroups) {
  ASSERT_EQ(HofOpen(), 0);
  const char* const* name = hof_credit_names;
  u16 wid = HOF_WID_CREDITS_TOP + 1;
  for (u16 group = 0; group < HOF_CREDIT_GROUPS; ++group) {
    SCOPED_TRACE(group);
    EXPECT_EQ(Text(Window(wid)), WinGetTextByID(static_cast<u16>(299 + group)));
    EXPECT_EQ(X(wid++), 348);
    for (u16 n = 0; n < hof_credit_group_sizes[group]; ++n) {
      EXPECT_EQ(Text(Window(wid)), *name++);
      EXPECT_EQ(WinGetParent(Window(wid)), Window(HOF_WID_CREDITS_TOP));
      EXPECT_EQ(X(wid++), 418);
    }
  }
  EXPECT_EQ(name, hof_credit_names + 74);
  EXPECT_EQ(Text(Window(wid)), "");
  EXPECT_EQ(Text(Window(wid + 2)), WinGetTextByID(412));
  EXPECT_FALSE(WinIsWindowIDInUse(static_cast<u16>(wid + 4)));
}
// The three pages against the trees transcribed from the screen's tables.
class HallOfFamePagesTest : public HallOfFameTest {
 protected:
  // The size a text window takes for these game texts set one after the other, in a font.
  static std::string GrownSize(u16 font, std::vector<u16> texts) {
    u16 probe = 0;
    EXPECT_EQ(WinCreateWindow(&probe, WinAllocWindowID(), CLS_TEXT, WSTYLE_HIDDEN, 0, 0, 0, 0,
                              WIN_ROOT, 0),
              0);
    FntSelectFont(font);
    for (u16 text : texts) WinSetText(probe, text, 0x1800);
    u16 w = 0, h = 0;
    WinGetSize(probe, &w, &h);
    WinDestroyWindow(&probe);
    FntSelectFont(0);
    return std::to_string(w) + "x" + std::to_string(h);
  }
  static std::string VersionSize() {
    u16 probe = 0;
    EXPECT_EQ(WinCreateWindow(&probe, WinAllocWindowID(), CLS_TEXT, WSTYLE_HIDDEN, 0, 0, 0, 0,
                              WIN_ROOT, 0),
              0);
    FntSelectFont(6);
    WinSetTextString(probe, (std::string(WinGetTextByID(411)) + "1.02\n\n").c_str(), 0x800);
    u16 w = 0, h = 0;
    WinGetSize(probe, &w, &h);
    WinDestroyWindow(&probe);
    FntSelectFont(0);
    return std::to_string(w) + "x" + std::to_string(h);
  }
  static std::string Distance(i32 value, u16 style) {
    char text[GAM_DISTANCE_TEXT_BYTES + 1];
    GamFormatDistance(text, value, style);
    return std::string(" ") + text;
  }
  std::map<std::string, std::string> Common() const { return {{"version", VersionSize()}}; }
};

TEST_F(HallOfFamePagesTest, ThePlayersPageWithAPlayersStatistics) {
  PLAYER_PROFILE p = NewPlayer("Wren Halloway");
  p.handicap = -25;
  p.rounds_played = 3;
  p.holes_played = 54;
  p.strokes = 230;
  p.best_round[0] = 71;
  for (u16 n = 0; n < 18; ++n) p.best_hole[0][n] = p.best_hole[1][n] = 4;
  p.best_hole[1][9] = PLR_NO_SCORE;
  p.longest_tee_shot = 231 << 16;
  p.longest_holed_putt = 9 << 16;
  p.longest_holed_shot = 88 << 16;
  p.strokes_by_par[1] = 45;
  p.holes_by_par[1] = 12;
  p.putts = 100;
  p.holes_in_one = 1;
  p.birdies = 9;
  p.eagles = 2;
  p.resumed_handicap_rounds = 4;
  WritePlayer(1, p);
  WritePlayer(2, NewPlayer("Ash Pendle"));
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_FIRST_PLAYER_ROW);
  char code[PLR_CODE_LENGTH + 1];
  PlrMakePlayerCode(-25, 3, 4, HofGetOpeningTicks(), code);
  std::map<std::string, std::string> values = Common();
  values.insert({{"title", GrownSize(8, {297})},
                 {"code", code},
                 {"none", WinGetTextByID(HOF_TEXT_NONE)},
                 {"tee", Distance(231 << 16, 2)},
                 {"putt", Distance(9 << 16, 4)},
                 {"holed", Distance(88 << 16, 2)}});
  EXPECT_EQ(GoldenTreeDifference(Window(HOF_WID_SCREEN), "hall_of_fame_players.txt", values), "");
  EXPECT_EQ(MnuGetCurrentScreen(), HOF_WID_SCREEN);
  WinRedrawAll();
}

TEST_F(HallOfFamePagesTest, TheShotsPageWithASavedShotsDetails) {
  WriteShot(ShotName(1));
  WriteShot(ShotName(3));
  OptSetOption(OPT_IMPERIAL_UNITS, 0);
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_SHOTS);
  Click(HOF_WID_FIRST_SHOT_ROW);
  std::map<std::string, std::string> values = Common();
  values.insert({{"title", GrownSize(8, {297, 298})},
                 {"row1", Row(1)},
                 {"row3", Row(3)},
                 {"club", WinGetTextByID(136 + 4)},
                 {"skill", WinGetTextByID(34 + 1)},
                 {"wind", std::string("24 ") + WinGetTextByID(127)},
                 {"lie", WinGetTextByID(53)},
                 {"start", Distance(150 << 16, 1)},
                 {"rest", Distance(12 << 16, 1)},
                 {"length", Distance(140 << 16, 1)}});
  EXPECT_EQ(GoldenTreeDifference(Window(HOF_WID_SCREEN), "hall_of_fame_shots.txt", values), "");
  WinRedrawAll();
}

TEST_F(HallOfFamePagesTest, TheCreditsPage) {
  ASSERT_EQ(HofOpen(), 0);
  Click(HOF_WID_CREDITS);
  std::map<std::string, std::string> values = Common();
  values.insert({"title", GrownSize(8, {297, 293})});
  EXPECT_EQ(GoldenTreeDifference(Window(HOF_WID_SCREEN), "hall_of_fame_credits.txt", values), "");
  WinRedrawAll();
}
}  // namespace
