// The player menu and the player creation screen as built, with the player code's lists and
// files under them: the scroll bars and their recount, the add animation, the delete question,
// the list-mode switch, the round panel; the name entry, the sex, hand and golfer choices, the
// skill level's question and the shirt's swatches.
#include <array>
#include <cctype>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "game/handicap.h"
#include "game/show.h"
#include "game/playermenu_fixture.h"
#include "gfx/font.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "golden_tree.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "screens/descpanels.h"
#include "screens/playercreate.h"
#include "screens/playermenu.h"
#include "swing/catalogue.h"

namespace {
class SetUpScreensTest : public PlayerMenuTest {
 protected:
  static u16 Steps(u16 wid) {
    u16 steps = 0;
    MEMHANDLE table = 0;
    WinGetSliderSteps(Window(wid), &steps, &table);
    return steps;
  }
  static u32 First() { return WinGetSliderValue(Window(MNU_WID_PLAYER_FILE_LIST)); }
  static void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
  static void Send(u16 wid, u16 message) { WinSendMessageByID(wid, message, 0, 0); }
  // The open box's button n (1 the first, 2 the second).
  static u16 BoxButton(u16 n) { return WinGetChildSlot(Window(WID_MSGBOX), n); }
  static u16 Frame(u16 wid) {
    u16 frame = 0;
    WinGetAnimFrameByID(wid, &frame, 0);
    return frame;
  }
  static std::pair<i16, i16> Place(u16 wid) {
    i16 x, y;
    u16 w, h;
    WinGetRect(Window(wid), &x, &y, &w, &h);
    return {x, y};
  }
  static void Type(const std::string& keys) {
    for (char c : keys) WinSendMessageByID(MNU_WID_PLAYER_NAME, MSG_KEY, static_cast<u8>(c), 0);
  }
  // The name entry in edit, its text replaced by `text`.
  static void StartEdit(const std::string& text) {
    ASSERT_EQ(WinSetTextString(Window(MNU_WID_PLAYER_NAME), text.c_str(), 0x801), 0);
    Click(MNU_WID_PLAYER_NAME);
  }
};

// s = n - 8 steps for more than nine entries, else one, the top step showing entry 0; after a
// deletion the first entry shown stays while it can still head the list, else the last page.
TEST_F(SetUpScreensTest, TheSavedPlayersScrollBarFollowsTheList) {
  struct CASE {
    u16 files, steps;
  };
  for (const CASE& c : {CASE{9, 1}, CASE{10, 2}, CASE{12, 4}}) {
    SCOPED_TRACE(c.files);
    WritePlayers(c.files);
    ASSERT_EQ(MnuRefillSavedList(1), 0);
    ASSERT_EQ(PlrFillPlayerFileList(), 0);
    EXPECT_EQ(Steps(MNU_WID_PLAYER_FILE_LIST), c.steps);
    EXPECT_EQ(First(), 0u);
    EXPECT_EQ(Text(MNU_WID_FIRST_PLAYER_ROW), "Player 1");
    EXPECT_EQ(Text(MNU_WID_FIRST_PLAYER_ROW + 8), "Player 9");
  }
  struct DELETION {
    u16 files, first, kept_first;
  };
  for (const DELETION& d : {DELETION{13, 3, 3}, DELETION{10, 1, 0}, DELETION{12, 3, 2}}) {
    SCOPED_TRACE(d.files);
    std::filesystem::remove_all(root_ + "/SAVED/PLAYERS");
    std::filesystem::create_directories(root_ + "/SAVED/PLAYERS");
    WritePlayers(d.files);
    ASSERT_EQ(MnuRefillSavedList(1), 0);
    WinSetSliderValue(Window(MNU_WID_PLAYER_FILE_LIST), d.first);
    ASSERT_EQ(First(), d.first);
    PlrSetDeletePending(d.files);
    PlrConfirmDelete(1);
    ASSERT_EQ(MnuRefillSavedList(1), 0);
    EXPECT_EQ(Steps(MNU_WID_PLAYER_FILE_LIST), d.files - 1 > 9 ? d.files - 9 : 1);
    EXPECT_EQ(First(), d.kept_first);
  }
}

// Over a saved player in add mode with room in the match the add animation runs, a step every
// 200 ms, and stops on frame 0 when the pointer leaves; in edit mode or with four players it
// does not start.
TEST_F(SetUpScreensTest, TheAddAnimationRunsOnlyWhileAPlayerCanBeAdded) {
  WritePlayers(5);
  ASSERT_EQ(MnuRefillSavedList(1), 0);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  const u16 animation = Window(MNU_WID_ADD_ANIMATION);
  u16 frames = 0;
  WinGetAnimFrame(animation, &frames, 1);
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 8);
  Send(MNU_WID_FIRST_PLAYER_ROW, MSG_MOUSEENTER);
  EXPECT_TRUE(Shown(MNU_WID_ADD_ANIMATION));
  EXPECT_EQ(WinCountTimers(animation, MSG_COMMAND), 1);
  EXPECT_EQ(WinTimeToNextTimer(1000), u32{MNU_ANIMATION_STEP_MS});
  // Each step shows the next frame and sets the one after it.
  for (u16 step = 1; step <= frames; ++step) {
    WinSendMessage(animation, MSG_COMMAND, CMD_SETSTATE, step % frames);
    EXPECT_EQ(Frame(MNU_WID_ADD_ANIMATION), step % frames);
    EXPECT_EQ(WinCountTimers(animation, MSG_COMMAND), 1);
  }
  WinSendMessage(animation, MSG_COMMAND, CMD_SETSTATE, 2);
  Send(MNU_WID_FIRST_PLAYER_ROW, MSG_MOUSELEAVE);
  EXPECT_EQ(Frame(MNU_WID_ADD_ANIMATION), 0);
  EXPECT_EQ(WinCountTimers(animation, MSG_COMMAND), 0);

  PlrSetListSelection(PLR_LIST_EDIT);
  Send(MNU_WID_FIRST_PLAYER_ROW, MSG_MOUSEENTER);
  EXPECT_EQ(WinCountTimers(animation, MSG_COMMAND), 0) << "edit mode";
  Send(MNU_WID_FIRST_PLAYER_ROW, MSG_MOUSELEAVE);
  PlrSetListSelection(PLR_LIST_ADD);
  for (u16 r = 0; r < 4; ++r) Click(static_cast<u16>(MNU_WID_FIRST_PLAYER_ROW + r));
  ASSERT_EQ(PlrGetPlayerCount(), 4);
  Send(MNU_WID_FIRST_PLAYER_ROW + 4, MSG_MOUSEENTER);
  EXPECT_EQ(WinCountTimers(animation, MSG_COMMAND), 0) << "four players";
  // A match row: the remove animation instead.
  Send(MNU_WID_FIRST_MATCH_ROW, MSG_MOUSEENTER);
  EXPECT_FALSE(Shown(MNU_WID_ADD_ANIMATION));
  EXPECT_TRUE(Shown(MNU_WID_REMOVE_ANIMATION));
  Click(MNU_WID_FIRST_MATCH_ROW);
  EXPECT_EQ(PlrGetPlayerCount(), 3);
  EXPECT_EQ(Frame(MNU_WID_REMOVE_ANIMATION), 0);
  EXPECT_EQ(WinCountTimers(Window(MNU_WID_REMOVE_ANIMATION), MSG_COMMAND), 0);
}

// A declined delete question leaves the file and the list; a confirmed one deletes the file
// and recounts the list; delete mode ends either way.
TEST_F(SetUpScreensTest, TheDeleteQuestionDeletesOnlyWhenConfirmed) {
  WritePlayers(3);
  ASSERT_EQ(MnuRefillSavedList(1), 0);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    Click(MNU_WID_DELETE_MODE);
    ASSERT_EQ(PlrGetListSelection(), PLR_LIST_DELETE);
    Click(MNU_WID_FIRST_PLAYER_ROW + 1);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(std::string(WinGetTextByID(161)).empty(), false);
    WinSendMessage(BoxButton(yes ? 1 : 2), MSG_CLICK, 0, 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_EQ(PlrGetListSelection(), PLR_LIST_ADD);
    EXPECT_EQ(FileExists("SAVED/PLAYERS/00000002.PLR"), !yes);
    EXPECT_EQ(PlrGetFileCount(), yes ? 2 : 3);
    EXPECT_EQ(Text(MNU_WID_FIRST_PLAYER_ROW + 1), yes ? "Player 3" : "Player 2");
  }
}

// The switch shows the saved rounds (their heading, the list, no new-player or edit button)
// and back; the pointer resting on a round shows its panel, leaving hides it; a recorded
// opponent in the match builds the menu with the switch hidden.
TEST_F(SetUpScreensTest, TheSwitchShowsTheRoundsAndARecordedOpponentHidesIt) {
  WriteRound("Old Tom", 200);
  Click(MNU_WID_LIST_SWITCH);
  EXPECT_TRUE(Shown(MNU_WID_ROUND_PANEL));
  EXPECT_FALSE(Shown(MNU_WID_FILE_PANEL));
  EXPECT_FALSE(Shown(MNU_WID_PLAYER_NEW));
  EXPECT_FALSE(Shown(MNU_WID_EDIT_MODE));
  EXPECT_EQ(WinGetTextRecord(Window(MNU_WID_LIST_HEADING))->text, 294);
  EXPECT_EQ(Text(MNU_WID_FIRST_ROUND_ROW), "Old Tom");
  Send(MNU_WID_FIRST_ROUND_ROW, MSG_HOVER);
  EXPECT_TRUE(Shown(MNU_WID_ROUND_INFO));
  EXPECT_EQ(Text(MNU_WID_ROUND_NAME), "Old Tom  (20.0)");
  Send(MNU_WID_FIRST_ROUND_ROW, MSG_MOUSELEAVE);
  EXPECT_FALSE(Shown(MNU_WID_ROUND_INFO));
  Click(MNU_WID_LIST_SWITCH);
  EXPECT_TRUE(Shown(MNU_WID_FILE_PANEL));
  EXPECT_FALSE(Shown(MNU_WID_ROUND_PANEL));
  EXPECT_EQ(WinGetTextRecord(Window(MNU_WID_LIST_HEADING))->text, 25);

  Click(MNU_WID_LIST_SWITCH);
  Click(MNU_WID_FIRST_ROUND_ROW);
  ASSERT_TRUE(PlrAnyRecordedPlayer());
  for (u16 wid : {u16{MNU_WID_PLAYERMENU}, u16{MNU_WID_PLAYERCREATE}}) {
    u16 screen = Window(wid);
    WinDestroyWindow(&screen);
  }
  ASSERT_EQ(MnuBuildPlayerMenu(), 0);
  for (u16 wid = MNU_WID_LIST_SWITCH_LABEL; wid <= MNU_WID_LIST_SWITCH; ++wid)
    EXPECT_FALSE(WinIsShownByID(wid)) << wid;
  EXPECT_FALSE(Enabled(MNU_WID_LIST_SWITCH));
  EXPECT_TRUE(Enabled(MNU_WID_PLAYER_NEXT)) << "the match has a player";
}

// At a round's start every match player has the match's mulligans and gimmies and the current
// course, and the current player stays.
TEST_F(SetUpScreensTest, TheRoundsSetUpReachesEveryPlayer) {
  WritePlayers(3);
  ASSERT_EQ(MnuRefillSavedList(1), 0);
  ASSERT_EQ(PlrFillPlayerFileList(), 0);
  for (u16 r = 0; r < 3; ++r) Click(static_cast<u16>(MNU_WID_FIRST_PLAYER_ROW + r));
  GopSetOption(GOP_MULLIGANS, 3);
  GopSetOption(GOP_GIMMIES, 2);
  CrsSetCourseNumber(1);
  const u16 second = PlrFindNthUsedSlot(2);
  PlrSelect(second, 0);
  MnuSetupPlayersForRound();
  EXPECT_EQ(PlrGetCurrentIndex(), second);
  for (u16 n = 1; n <= 3; ++n) {
    const PLAYER_SLOT* slot = PlrGetSlot(PlrFindNthUsedSlot(n));
    EXPECT_EQ(slot->mulligans_left, 3) << n;
    EXPECT_EQ(slot->gimmie_distance, 2) << n;
  }
}

// The name entry: the edit ends at the next typed key once the name no longer fits the game
// screen's panel, keeping the name; a blank name or Escape brings the stored name back; no
// more than 31 characters reach the profile.
TEST_F(SetUpScreensTest, TheNameEntryKeepsWhatFitsTheProfile) {
  PlrStartNewPlayer();
  PlrSetEditName("Ann Lee");
  std::string name = "Ann ";
  StartEdit(name);
  while (!MnuNameTooWide(name.c_str())) {
    Type("W");
    name += "W";
    ASSERT_EQ(Text(MNU_WID_PLAYER_NAME), name);
    ASSERT_LT(name.size(), 31u);
  }
  Type("X");
  EXPECT_EQ(Text(MNU_WID_PLAYER_NAME), name) << "the key that ended the edit is not typed";
  char stored[PLR_NAME_BYTES];
  PlrGetEditName(stored);
  EXPECT_EQ(std::string(stored), name);
  EXPECT_EQ(WinGetTextRecord(Window(MNU_WID_PLAYER_NAME))->text_colour, 6);

  for (const char* keys : {"   \r", "Bob\x1b"}) {
    SCOPED_TRACE(keys);
    PlrSetEditName("Ann Lee");
    StartEdit("");
    Type(keys);
    EXPECT_EQ(Text(MNU_WID_PLAYER_NAME), "Ann Lee");
    PlrGetEditName(stored);
    EXPECT_EQ(std::string(stored), "Ann Lee");
  }

  // No character is narrow enough for 31 to fit the panel, but a longer text in the entry is
  // stored cut to the profile's 31 characters.
  StartEdit(std::string(40, 'i'));
  Type("\r");
  PlrGetEditName(stored);
  EXPECT_EQ(std::string(stored), std::string(31, 'i'));
}

// The width check splits the name at its first blank: the first name in font 9, the rest in
// upper case in font 11, with 4 pixels of room in 150.
TEST_F(SetUpScreensTest, TheNameIsMeasuredAsTheGameScreenShowsIt) {
  const auto width = [](const char* text, u16 font) {
    FntSelectFont(font);
    u16 w = 0, h = 0;
    FntMeasureText(text, &w, &h);
    FntSelectFont(0);
    return w;
  };
  for (const char* name : {"Al Wu", "Christopher Montgomery", "Maximilian WWWWWWW", "Wwwwwwwwwwwww"}) {
    SCOPED_TRACE(name);
    const std::string text = name;
    const size_t blank = text.find(' ');
    std::string surname = blank == std::string::npos ? text : text.substr(blank + 1);
    for (char& c : surname) c = static_cast<char>(std::toupper(c));
    const u16 a = blank == std::string::npos ? 0 : width(text.substr(0, blank).c_str(), 9);
    EXPECT_EQ(MnuNameTooWide(name) != 0, a + width(surname.c_str(), 11) + 4 > 150);
  }
  EXPECT_EQ(MnuNameHasText("   "), 0);
  EXPECT_EQ(MnuNameHasText(" a "), 1);
  EXPECT_EQ(MnuNameHasText(""), 0);
}

// Switching the sex rebuilds the golfer spin for that sex, keeping the golfer's number when the
// sex has that many golfers, else its last one, and shows the golfer's name.
TEST_F(SetUpScreensTest, SwitchingTheSexRebuildsTheGolferSpin) {
  const u16 men = SwgGetGolferCount(1), women = SwgGetGolferCount(0);
  ASSERT_GT(men, 0);
  ASSERT_GT(women, 0);
  PlrStartNewPlayer();
  PlrSetProfileAttribute(nullptr, 1, 1);
  PlrShowDetailsScreen();
  struct CASE {
    u16 golfer, sex_button, sex, count;
  };
  const u16 wanted = static_cast<u16>(men > women ? men : 1);
  for (const CASE& c : {CASE{wanted, MNU_WID_FEMALE, 0, women}, CASE{1, MNU_WID_MALE, 1, men}}) {
    SCOPED_TRACE(c.sex);
    WinSetSliderValue(Window(MNU_WID_GOLFER_LIST), c.golfer);
    ASSERT_EQ(MnuSelectGolfer(), 0);
    Click(c.sex_button);
    EXPECT_EQ(PlrGetAttribute(1, 1), c.sex);
    EXPECT_EQ(Steps(MNU_WID_GOLFER_LIST), c.count);
    const u16 kept = c.golfer <= c.count ? c.golfer : c.count;
    EXPECT_EQ(PlrGetAttribute(9, 1), kept);
    char name[80];
    ASSERT_EQ(SwgGetGolferName(name, sizeof name, c.sex, kept), 0);
    EXPECT_EQ(Text(MNU_WID_GOLFER_NAME), name);
  }
  // A click on the sex that is on changes nothing.
  Click(MNU_WID_MALE);
  EXPECT_EQ(PlrGetAttribute(1, 1), 1);
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_MALE)), 1);
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_FEMALE)), 0);
}

// The hand pictures and the hand buttons keep attributes 2 and 6 equal whichever is clicked:
// the first picture is the left-hander's (678, both 1), the second the right-hander's (682,
// both 0), and the frame rings the picture chosen. A saved left-hander shows as one.
TEST_F(SetUpScreensTest, TheHandPicturesAndButtonsAgree) {
  PlrStartNewPlayer();
  PlrShowDetailsScreen();
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_HAND_CLEAR)), 1) << "a new player is right-handed";
  EXPECT_EQ(Place(MNU_WID_SWING_HAND_GROUP), (std::pair<i16, i16>{447, 142}));
  struct CASE {
    u16 clicked, on, off;
    u16 left;
    std::pair<i16, i16> frame;
  };
  const CASE cases[] = {
      {MNU_WID_SWING_HAND_SET, MNU_WID_HAND_SET, MNU_WID_HAND_CLEAR, 1, {366, 142}},
      {MNU_WID_SWING_HAND_CLEAR, MNU_WID_HAND_CLEAR, MNU_WID_HAND_SET, 0, {447, 142}},
      {MNU_WID_HAND_SET, MNU_WID_HAND_SET, MNU_WID_HAND_CLEAR, 1, {366, 142}},
      {MNU_WID_HAND_CLEAR, MNU_WID_HAND_CLEAR, MNU_WID_HAND_SET, 0, {447, 142}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.clicked);
    Click(c.clicked);
    EXPECT_EQ(WinGetRadioState(Window(c.on)), 1);
    EXPECT_EQ(WinGetRadioState(Window(c.off)), 0);
    EXPECT_EQ(PlrGetAttribute(2, 1), c.left);
    EXPECT_EQ(PlrGetAttribute(6, 1), c.left);
    EXPECT_EQ(Place(MNU_WID_SWING_HAND_GROUP), c.frame);
  }
  // A saved left-hander, shown and kept.
  PlrSetProfileAttribute(nullptr, 2, 1);
  PlrShowDetailsScreen();
  EXPECT_EQ(WinGetRadioState(Window(MNU_WID_HAND_SET)), 1);
  EXPECT_EQ(Place(MNU_WID_SWING_HAND_GROUP), (std::pair<i16, i16>{366, 142}));
  EXPECT_EQ(PlrGetAttribute(2, 1), 1);
  EXPECT_EQ(PlrGetAttribute(6, 1), 1);
}

// A level whose range leaves out the handicap asks first: yes clamps the handicap into the
// range and takes the level, no changes nothing.
TEST_F(SetUpScreensTest, ALevelOutsideTheHandicapAsksFirst) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    PlrStartNewPlayer();
    PlrSetProfileAttribute(nullptr, 8, 280);
    PlrSetProfileAttribute(nullptr, 5, 0);
    PlrShowDetailsScreen();
    ASSERT_TRUE(WinTestStyleByID(MNU_WID_FIRST_SKILL, WSTYLE_SELECTED));
    Click(MNU_WID_FIRST_SKILL + 2);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(PlrGetAttribute(5, 1), 0);
    WinSendMessage(BoxButton(yes ? 1 : 2), MSG_CLICK, 0, 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    const i16 handicap = yes ? HcpClampToSkillLevel(2, 280) : 280;
    EXPECT_EQ(static_cast<i16>(PlrGetAttribute(8, 1)), handicap);
    EXPECT_EQ(PlrGetAttribute(5, 1), yes ? 2 : 0);
    EXPECT_EQ(WinTestStyleByID(MNU_WID_FIRST_SKILL + 2, WSTYLE_SELECTED) != 0, yes);
    EXPECT_EQ(WinTestStyleByID(MNU_WID_FIRST_SKILL, WSTYLE_SELECTED) != 0, !yes);
    EXPECT_EQ(Text(MNU_WID_HANDICAP), yes ? " 8.0" : "28.0");
  }
}

// The shirt's swatches open marked with its colour; choosing one sets attribute 10 and the
// button's fill and closes them.
TEST_F(SetUpScreensTest, TheShirtSwatchesSetTheColour) {
  PlrStartNewPlayer();
  PlrSetProfileAttribute(nullptr, 10, 5);
  PlrShowDetailsScreen();
  EXPECT_EQ(WinGetRectColour(Window(MNU_WID_SHIRT)), 5);
  Click(MNU_WID_SHIRT);
  ASSERT_TRUE(WinIsWindowIDInUse(WID_SWATCHES));
  const u16 group = Window(WID_SWATCHES);
  std::vector<u16> marked;
  for (u16 n = 0; n < WinGetChildCount(group); ++n) {
    RECT_INFO rect{};
    const u16 swatch = WinGetChildSlot(group, n);
    if (swatch && WinReadRecordBytes(WinFindRecord(swatch, 0, MID_RECT_INFO), &rect, sizeof rect) &&
        rect.frame_colour == 255)
      marked.push_back(rect.fill_colour);
  }
  EXPECT_EQ(marked, std::vector<u16>{5});
  WinSendMessage(WinGetChildSlot(group, 9), MSG_CLICK, 0, 0);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_SWATCHES));
  EXPECT_EQ(PlrGetAttribute(10, 1), 9);
  EXPECT_EQ(WinGetRectColour(Window(MNU_WID_SHIRT)), 9);
  EXPECT_FALSE(WinTestStyleByID(MNU_WID_SHIRT, WSTYLE_SELECTED));
}

// The round panel from a round's header.
TEST_F(SetUpScreensTest, TheRoundPanelDescribesTheRound) {
  struct CASE {
    i16 handicap;
    u16 tees, match_type, holes, mulligans, reloads, handicaps;
    const char *name, *result, *mulligans_shown, *reloads_shown;
    u16 tee_text;
  };
  const CASE cases[] = {
      {120, 3, 0, 18, 120, 0, 0, "Ann  (12.0)", "[ -2]{474}   18 {386}", "{445} : 99+", nullptr, 107},
      {-25, 2, 1, 1, 0, 3, 1, "Ann  (+ 2.5)", "[ -2{477}]{475}   1 {454}", nullptr, "{446} : 3", 106},
      {0, 0, 2, 9, 99, 100, 0, "Ann  ( 0.0)", "[ -2]{476}   9 {386}", "{445} : 99", "{446} : 99+", 104},
  };
  const auto with_texts = [](std::string s) {
    for (size_t at; (at = s.find('{')) != std::string::npos;) {
      const size_t end = s.find('}', at);
      s.replace(at, end - at + 1, WinGetTextByID(static_cast<u16>(std::stoi(s.substr(at + 1)))));
    }
    return s;
  };
  // The host's locale names no month: a German one where the machine has it.
  const std::string locale = std::setlocale(LC_TIME, nullptr);
  std::setlocale(LC_TIME, "de_DE.UTF-8");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ROUND_FILE_HEADER header{};
    std::strcpy(header.player_name, "Ann");
    std::strcpy(header.course_title, "Downs");
    header.handicap = c.handicap;
    header.tees = c.tees;
    header.match_type = c.match_type;
    header.holes = c.holes;
    header.running_score = -2;
    header.mulligans_used = c.mulligans;
    header.reload_count = c.reloads;
    header.use_handicaps = c.handicaps;
    header.time = 1804248000;  // 5 March 2027, 12:00 UTC
    ASSERT_EQ(MnuShowSavedRoundDetails(&header), 0);
    EXPECT_EQ(Text(MNU_WID_ROUND_NAME), c.name);
    EXPECT_EQ(Text(MNU_WID_ROUND_COURSE), "Downs");
    EXPECT_EQ(WinGetTextRecord(Window(MNU_WID_ROUND_TEES))->text, c.tee_text);
    EXPECT_EQ(Text(MNU_WID_ROUND_RESULT), with_texts(c.result));
    EXPECT_EQ(Text(MNU_WID_ROUND_DATE), "Mar 05, 27");
    for (auto [wid, shown] : {std::pair{MNU_WID_ROUND_MULLIGANS, c.mulligans_shown},
                              std::pair{MNU_WID_ROUND_RELOADS, c.reloads_shown}}) {
      EXPECT_EQ(WinIsShownByID(wid) != 0, shown != nullptr) << wid;
      if (shown) {
        EXPECT_EQ(Text(wid), with_texts(shown)) << wid;
      }
    }
  }
  std::setlocale(LC_TIME, locale.c_str());
}

// The match type's description from "MCHDSCnn" of the language (its line ends as the text
// loader keeps them), on a test window; a missing file ends the program naming it.
TEST_F(SetUpScreensTest, TheMatchDescriptionReadsItsFile) {
  u16 window = 0;
  ASSERT_EQ(WinCreateWindow(&window, 7000, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480, WIN_ROOT, 2),
            0);
  ASSERT_EQ(MnuBuildMatchDescriptionPanel(window), 0);
  for (u16 type : {0, 1, 2}) {
    const std::string name = "DATA/MCHDSC0" + std::to_string(type + 1) + ".ENG";
    WriteFile(name, "Match type " + std::to_string(type) + "\r\nits rules");
    ASSERT_EQ(MnuShowMatchDescription(type), 0);
    EXPECT_EQ(Text(MNU_WID_MATCH_DESCRIPTION), "Match type " + std::to_string(type) + "\nits rules");
  }
  std::filesystem::remove(root_ + "/DATA/MCHDSC02.ENG");
  EXPECT_NE(FatalText([] { MnuShowMatchDescription(1); }).find("MCHDSC02.ENG"), std::string::npos);
}
}  // namespace

namespace {
// The empty player menu's tree is its golden file's.
TEST_F(SetUpScreensTest, TheTreeIsItsGoldenFile) {
  const auto rect = [](u16 window) {
    std::array<i16, 2> at{};
    std::array<u16, 2> size{};
    WinGetRect(window, &at[0], &at[1], &size[0], &size[1]);
    return std::pair{at, size};
  };
  const auto size = [&](u16 wid) {
    const auto [at, wh] = rect(Window(wid));
    return std::to_string(wh[0]) + "x" + std::to_string(wh[1]);
  };
  const auto [heading_at, heading_size] = rect(Window(558));
  const auto [thumb_at, thumb_size] =
      rect(WinGetSliderPart(Window(MNU_WID_PLAYER_FILE_LIST), SLD_PART_THUMB));
  EXPECT_EQ(GoldenTreeDifference(Window(MNU_WID_PLAYERMENU), "player_menu.txt",
                                 {{"bar", size(557)},
                                  {"subheading_x", std::to_string(heading_at[0] + heading_size[0] + 8)},
                                  {"animation", size(MNU_WID_ADD_ANIMATION)},
                                  {"thumb_y", std::to_string(thumb_at[1])},
                                  {"button", size(MNU_WID_PLAYER_NEW)},
                                  {"radio", size(MNU_WID_LIST_SWITCH)}}),
            "");
}

// The player creation screen, built with the menu, is its golden file's.
TEST_F(SetUpScreensTest, TheCreationScreensTreeIsItsGoldenFile) {
  const auto size = [](u16 window) {
    u16 w = 0, h = 0;
    WinGetSize(window, &w, &h);
    return std::to_string(w) + "x" + std::to_string(h);
  };
  i16 x, y;
  u16 w, h;
  WinGetRect(Window(652), &x, &y, &w, &h);
  EXPECT_EQ(GoldenTreeDifference(
                Window(MNU_WID_PLAYERCREATE), "player_creation.txt",
                {{"bar", size(Window(650))},
                 {"subheading_x", std::to_string(x + w + 8)},
                 {"box", size(Window(MNU_WID_MALE))},
                 {"golfer_parts", GoldenSubtree(MNU_WID_GOLFER_LIST, 2)},
                 {"club_radio", size(WinGetChildSlot(Window(MNU_WID_FIRST_CLUB), 0))},
                 {"distance_parts", GoldenSubtree(MNU_WID_CHIP_DISTANCE, 2)},
                 {"done", size(Window(MNU_WID_PLAYER_DONE))},
                 {"cancel", size(Window(MNU_WID_PLAYER_CANCEL))}}),
            "");
}
}  // namespace
