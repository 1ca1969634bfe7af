// The play window and the shot cycle on the demo course: the choice of the next player, a shot
// without a swing, a recorded player's entries, the aim marker, the entry of the play screen
// with its timed messages, the panels, and the refresh of the play controls.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/options.h"
#include "course/course.h"
#include "course/scene/photo.h"
#include "game/aftershot.h"
#include "game/distance.h"
#include "game/options.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotfiles.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/windowids.h"
#include "playwindow_fixture.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "shotfile_fixture.h"
#include "swing/animation.h"
#include "swing/mouse.h"

namespace {
// One whole unit in the 16.16 fixed-point numbers of the distances and heights. An i32 holds up to
// 32767 whole units, so the largest distance below, 300 * M = 19660800, fits easily.
const i32 M = 65536;

std::string Line(u16 id) { return WinGetTextByID(id); }

// The swing the fake of the mouse swing was asked for, and its answer.
i16 swing_mode_asked = -1;
u16 swings_asked = 0;
// Notes the request and answers that no swing was made, so a click on the play window runs the
// shot code without a ball flight. The notes lie at file level because the seam takes a plain
// function pointer, which carries no state; SetUp resets them for each test.
i16 NoSwing(const i32 ball[3], i16 mode) {
  (void)ball;
  swing_mode_asked = mode;
  ++swings_asked;
  return MOU_SWING_NONE;
}
GAM_SHOT_SEAM NoSwingSeam() {
  GAM_SHOT_SEAM seam{};
  seam.control_swing = NoSwing;
  return seam;
}
// Given to the shot code by address, so it lives at namespace scope and outlasts every test.
const GAM_SHOT_SEAM kNoSwingSeam = NoSwingSeam();

// Puts the play screen into a known state: no real swing, no hole introduction, no video and match
// type 0, so that StartHole enters the play screen at once. A test that needs another option sets
// it before StartHole, since the hole start already acts on it.
class PlayWindowTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    swing_mode_asked = -1;
    swings_asked = 0;
    // A fatal failure here leaves SetUp before the seam and the options are set; the test body is
    // then skipped, but TearDown still runs.
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    GamSetShotSeam(&kNoSwingSeam);
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSetOption(OPT_VIDEO, 0);
    GopSetOption(GOP_MATCH_TYPE, 0);
  }
  void TearDown() override {
    // The seam is taken out before the base fixture tears the screen down, so the fake does not
    // carry over into a later test.
    GamSetShotSeam(nullptr);
    PlayScreenTest::TearDown();
  }
  // The screen built, players added, the hole started and its timed messages left pending.
  void StartHole(std::vector<bool> human = {true, true}) {
    const char* names[] = {"Ann Lee", "Bo Kim", "Cy Day"};
    // There are three names, so human may have at most three entries. A false entry makes a
    // recorded player, whose moves come from the shot file instead of the mouse.
    for (size_t i = 0; i < human.size(); ++i) AddPlayer(names[i], 200, human[i]);
    BuildScreen();
    CrsSetCurrentHole(1);
    // A fatal failure here returns from this helper alone; the calling test goes on.
    ASSERT_EQ(GamStartHole(), 0);
  }
  void Click(u16 wid) { WinSendMessageByID(wid, MSG_CLICK, 0, 0); }
  // The current player's file of the current hole: these entries.
  void Entries(const std::vector<SHOT_FILE_ENTRY>& entries) {
    // Player and hole are read at the moment of the call, so the hole must have been started and
    // the player chosen before.
    WriteShotEntries(PlrGetCurrentIndex(), PlrGetHoleNumber(), entries);
  }
  // The clicked windows in the order of the log. A click on the play window itself does not show
  // up here: the replay test below clicks it and expects 206 and 347 alone.
  std::vector<u16> Clicked() const {
    std::vector<u16> out;
    for (const LOGGED_MESSAGE& m : MessageLog())
      if (m.message == MSG_CLICK) out.push_back(m.wid);
    return out;
  }
};

TEST_F(PlayWindowTest, TheNextPlayerIsTheFarthestFromThePinTiesToTheSmallerPlayOrder) {
  StartHole({true, true});
  struct Case {
    const char* what;
    i32 distance[2];
    u16 order[2];
    u16 next;
  } cases[] = {
      {"the second farther", {100 * M, 200 * M}, {1, 2}, 1},
      {"the first farther", {300 * M, 200 * M}, {2, 1}, 0},
      {"a tie, the second first in order", {150 * M, 150 * M}, {2, 1}, 1},
      {"a tie, the first first in order", {150 * M, 150 * M}, {1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (u16 i = 0; i < 2; ++i) {
      // The slots are written directly, past their const access, so that distances and play order
      // can be set without playing shots. Each case overwrites both fields of both players, so no
      // case depends on the one before.
      PLAYER_SLOT* s = const_cast<PLAYER_SLOT*>(PlrGetSlot(i));
      s->distance_to_pin = c.distance[i];
      s->play_order = c.order[i];
    }
    // The result 1 means a player was found and his shot set up; with everybody holed out it is 0,
    // as the next test shows.
    EXPECT_EQ(GamNextShot(1), 1);
    EXPECT_EQ(PlrGetCurrentIndex(), c.next);
  }
}

TEST_F(PlayWindowTest, WithEveryPlayerHoledTheNextShotChangesNothing) {
  StartHole({true, true});
  // Lets the one-off messages of the screen's entry, due by 2000 ms, go by first. Otherwise they
  // could change the windows, the log or the timer count on their own.
  RunFor(3000);
  for (u16 i = 0; i < 2; ++i) {
    PLAYER_SLOT* s = const_cast<PLAYER_SLOT*>(PlrGetSlot(i));
    // The lie word holds the ground in the high byte and the material in the low byte, with 0x8000
    // set on top. The shift binds tighter than the or, so PLR_GND_HOLED alone is moved up.
    s->lie = static_cast<u16>(0x8000 | PLR_GND_HOLED << 8 | PLR_MAT_GREEN);
  }
  // Copies, not pointers: a pointer into the live slots would compare each slot with itself.
  std::vector<PLAYER_SLOT> slots;
  for (u16 i = 0; i < 2; ++i) slots.push_back(*PlrGetSlot(i));
  const u16 current = PlrGetCurrentIndex();
  std::vector<u32> styles;
  for (u16 wid : {200, 204, 206, 207, 250, 277, 338, 4300})
    styles.push_back(WinTestStyleByID(wid, 3));
  const std::string panel = Text(228) + Text(202) + Text(271) + Text(265) + Text(226) + Text(227);
  // Counting the timers of all windows also catches a message that was scheduled but has not been
  // sent yet, which the log alone would miss.
  const u16 timers = WinCountTimers(WIN_ANY, WIN_ANY);
  MessageLog().clear();

  EXPECT_EQ(GamNextShot(1), 0);

  for (u16 i = 0; i < 2; ++i)
    EXPECT_EQ(std::memcmp(PlrGetSlot(i), &slots[i], sizeof slots[i]), 0) << i;
  EXPECT_EQ(PlrGetCurrentIndex(), current);
  std::vector<u32> after;
  for (u16 wid : {200, 204, 206, 207, 250, 277, 338, 4300})
    after.push_back(WinTestStyleByID(wid, 3));
  EXPECT_EQ(after, styles);
  EXPECT_EQ(Text(228) + Text(202) + Text(271) + Text(265) + Text(226) + Text(227), panel);
  EXPECT_TRUE(MessageLog().empty());
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), timers);
}

TEST_F(PlayWindowTest, NoSwingBringsTheSamePlayerBackWithoutTheAfterShotPanel) {
  StartHole({true, true});
  RunFor(3000);
  const u16 player = PlrGetCurrentIndex();
  i32 ball[3];
  PlrGetBallPosition(ball);
  Click(GAM_WID_PLAYWINDOW);
  EXPECT_EQ(swings_asked, 1);
  EXPECT_EQ(PlrGetCurrentIndex(), player);
  i32 after[3];
  PlrGetBallPosition(after);
  EXPECT_EQ(std::memcmp(ball, after, sizeof ball), 0);
  EXPECT_FALSE(Shown(WID_FEEDBACKBAR));
  EXPECT_EQ(ScrIsCursorShown(), 1);
  // No recorded call means that the after-shot handler was not reached, which fits the ball
  // staying where it was and the shot number staying at 1.
  EXPECT_TRUE(CycleCalls().calls.empty());
  // The play screen is set up again for the same shot.
  EXPECT_TRUE(Shown(GAM_WID_PLAYWINDOW));
  EXPECT_TRUE(Enabled(GAM_WID_PLAYWINDOW));
  EXPECT_EQ(Text(271), " 1");
}

TEST_F(PlayWindowTest, ARecordedPlayersEntriesReplayTheMovesWithoutASwing) {
  // The moves click only windows that stand in for theirs, so the shot number stays at 1 and
  // every read is of entry 1.
  struct Case {
    const char* what;
    SHOT_FILE_ENTRY entry;
    std::vector<u16> clicks;
    bool clicks_again;  // a click on the play window 100 ms later, which reads it again
  } cases[] = {
      {"back to the previous position", {SHT_PREVIOUS, 0}, {206, 347}, true},
      {"no record", {SHT_NO_RECORD, 0}, {}, false},
  };
  StartHole({false});
  // Written before the clock moves, because the hole start's timed click reads the file when it
  // fires. With no record in it, that click leads to no further clicks.
  Entries({{SHT_NO_RECORD, 0}});
  MessageLog().clear();
  RunFor(200);  // the hole start's click reads an entry without a record
  EXPECT_TRUE(Clicked().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entries({c.entry});
    MessageLog().clear();
    Click(GAM_WID_PLAYWINDOW);
    EXPECT_EQ(Clicked(), c.clicks);
    EXPECT_EQ(swings_asked, 0);
    EXPECT_TRUE(CycleCalls().calls.empty());
    // 99 ms and then 1 ms pin the repeat to exactly 100 ms: the clicks are still single after the
    // first step and doubled after the second.
    RunFor(99);
    EXPECT_EQ(Clicked(), c.clicks);
    RunFor(1);
    std::vector<u16> twice = c.clicks;
    twice.insert(twice.end(), c.clicks.begin(), c.clicks.end());
    EXPECT_EQ(Clicked(), c.clicks_again ? twice : c.clicks);
    // The previous-position entry has the play window clicked again after each read. Swapping in
    // an entry without a record ends that chain, and the 1000 ms let a pending click pass before
    // the next case.
    Entries({{SHT_NO_RECORD, 0}});
    RunFor(1000);
  }
}

TEST_F(PlayWindowTest, ARecordedSwingClearsTheAnnounceFlagAndReplaysTheLoadedSwing) {
  StartHole({false});
  Entries({{SHT_NORMAL, 0}});
  // Stops one millisecond short of the timed click, to show that neither the swing nor the
  // clearing of the announce flag happens early.
  RunFor(GAM_CLICK_AFTER_HOLE_START_MS - 1);
  EXPECT_EQ(swings_asked, 0);
  EXPECT_EQ(GamGetAnnounceFlag(), 1);
  ClockRunsOnPolls(true);
  RunFor(1);  // the hole start's timed click
  EXPECT_EQ(swings_asked, 1);
  EXPECT_EQ(swing_mode_asked, MOU_MODE_REPLAY);
  EXPECT_EQ(GamGetAnnounceFlag(), 0);
}

// The top is the pin's row less 12, held between 48 and 430. Row 61 gives 49 and row 240 gives
// 228, while row 60 just reaches 48 and row 443 would give 431 but is cut to 430.
TEST(AimMarkerTop, StaysBetweenRows48And430) {
  struct Case {
    i16 pin_y, top;
  } cases[] = {{-200, 48}, {0, 48},    {60, 48},   {61, 49},
               {240, 228}, {442, 430}, {443, 430}, {900, 430}};
  for (const Case& c : cases) EXPECT_EQ(GamAimMarkerTop(c.pin_y), c.top) << c.pin_y;
}

TEST_F(PlayWindowTest, TheAimMarkerStandsAtTheAimColumnAboveThePin) {
  StartHole({true});
  i16 pin[2];
  CrsPinScreenPoint(pin);
  i16 x, y;
  u16 w, h;
  ASSERT_EQ(WinGetRectFromWindowID(250, &x, &y, &w, &h), 0);
  // The window's left edge lies 12 columns left of the aim column, whereas GamGetAimMarkerX
  // returns the aim column itself.
  EXPECT_EQ(x, PhoDefaultAimX() - 12);
  EXPECT_EQ(GamGetAimMarkerX(), PhoDefaultAimX());
  EXPECT_EQ(y, GamAimMarkerTop(pin[1]));
}

// The play screen's entry: what the observed windows received and when.
class PlayScreenEntryTest : public PlayWindowTest {};

// The presentation goes ahead of the handicap box as well: match play is on, yet the box is not
// asked for. Window 290 gets its command at the hole start, and the wanted flag is already back at
// 0 by then.
TEST_F(PlayScreenEntryTest, ThePresentationRunsBeforeThePlayScreenIsEntered) {
  OptSetOption(OPT_HOLE_INTRO, 1);
  GopSetOption(GOP_MATCH_TYPE, 1);
  StartHole({true, true});
  EXPECT_EQ(Logged(290, MSG_COMMAND), (std::vector<LOGGED_MESSAGE>{{Now(), 290, MSG_COMMAND, 38}}));
  EXPECT_TRUE(Logged(250, MSG_SHOW).empty());
  EXPECT_EQ(CycleCalls().handicap_box_calls, 0);
  EXPECT_EQ(GamIsPresentationWanted(), 0);
  // Well past the 1800 and 2000 ms of the entry's timed messages, so their absence shows that they
  // were never scheduled.
  RunFor(5000);
  EXPECT_TRUE(Logged(250, MSG_GS_SENDSELF).empty());
  EXPECT_TRUE(Logged(342, MSG_COMMAND).empty());
}

TEST_F(PlayScreenEntryTest, InMatchPlayTheHandicapBoxComesFirstAndItsOkEntersThePlayScreen) {
  GopSetOption(GOP_MATCH_TYPE, 1);
  // The fake box reports that it is on screen, so the entry has to wait until GamEnterPlayScreen
  // is called. In the next test it is not shown, and the hole start enters the screen itself.
  CycleCalls().handicap_box_shown = 1;
  StartHole({true, true});
  EXPECT_EQ(CycleCalls().handicap_box_calls, 1);
  EXPECT_TRUE(Logged(290).empty());
  EXPECT_TRUE(Logged(250, MSG_SHOW).empty());
  RunFor(3000);
  EXPECT_TRUE(Logged(250, MSG_GS_SENDSELF).empty());
  EXPECT_TRUE(Logged(342, MSG_COMMAND).empty());
  GamEnterPlayScreen();  // the box's OK
  EXPECT_EQ(Logged(250, MSG_SHOW).size(), 1u);
  // The box comes once a hole: the next player's shot enters the play screen at once.
  MessageLog().clear();
  EXPECT_EQ(GamNextShot(1), 1);
  EXPECT_EQ(CycleCalls().handicap_box_calls, 1);
  EXPECT_EQ(Logged(250, MSG_SHOW).size(), 1u);
}

TEST_F(PlayScreenEntryTest, InMatchPlayABoxNotShownEntersThePlayScreenAtOnce) {
  GopSetOption(GOP_MATCH_TYPE, 1);
  StartHole({true, true});
  EXPECT_EQ(CycleCalls().handicap_box_calls, 1);
  EXPECT_EQ(Logged(250, MSG_SHOW).size(), 1u);
}

TEST_F(PlayScreenEntryTest, OtherwiseThePlayScreenIsEnteredAtOnceWithItsTimedMessages) {
  StartHole({true});
  // The hole start uses up no virtual time, so t is also the time stamp of the messages it sent,
  // and the later ones can be checked as exact offsets from it.
  const u32 t = Now();
  EXPECT_EQ(Logged(250, MSG_SHOW), (std::vector<LOGGED_MESSAGE>{{t, 250, MSG_SHOW, 0}}));
  EXPECT_EQ(Logged(207, MSG_COMMAND, CMD_SETSTATE),
            (std::vector<LOGGED_MESSAGE>{{t, 207, MSG_COMMAND, CMD_SETSTATE}}));
  EXPECT_TRUE(Logged(200, MSG_GS_REDRAWSCENE).empty());
  RunFor(3000);
  // The marker's hiding travels as the parameter of a send-self message: the timer fires at 1800
  // ms, and the window then gets MSG_HIDE in the same millisecond.
  EXPECT_EQ(Logged(250, MSG_GS_SENDSELF),
            (std::vector<LOGGED_MESSAGE>{{t + 1800, 250, MSG_GS_SENDSELF, MSG_HIDE}}));
  EXPECT_EQ(Logged(250, MSG_HIDE).back().ms, t + 1800);
  EXPECT_FALSE(Shown(250));
  EXPECT_EQ(Logged(200, MSG_GS_REDRAWSCENE),
            (std::vector<LOGGED_MESSAGE>{{t + 2000, 200, MSG_GS_REDRAWSCENE, 0}}));
  // The flag timer starts then, and waves on by its own timer.
  ASSERT_FALSE(Logged(342, MSG_COMMAND).empty());
  EXPECT_EQ(Logged(342, MSG_COMMAND).front(),
            (LOGGED_MESSAGE{t + 2000, 342, MSG_COMMAND, CMD_SETSTATE}));
}

TEST_F(PlayScreenEntryTest, AfterTheNextShotButtonTheMarkerHidesAndTheSceneRedrawsAtOnce) {
  StartHole({true});
  RunFor(3000);
  MessageLog().clear();
  // Mode 1 with the announce flag at 0 is the state after the next-shot button. Both must be set
  // before the entry, which chooses between the timed and the immediate way by them.
  GamSetAfterShotMode(1);
  GamSetAnnounceFlag(0);
  // The entry waits inside the call here, so the clock has to advance as it is polled; a clock
  // that stood still would never let the wait end.
  ClockRunsOnPolls(true);
  const u32 before = PltClockMs();
  GamEnterPlayScreen();
  ClockRunsOnPolls(false);
  EXPECT_GE(PltClockMs() - before, u32{GAM_SCENE_REDRAW_WAIT_MS});
  EXPECT_FALSE(Shown(250));
  EXPECT_EQ(Logged(200, MSG_GS_REDRAWSCENE).size(), 1u);
  // With no timers left on either window, the hiding and the redraw were done within the call and
  // not merely put off.
  EXPECT_EQ(WinCountTimers(WinGetWinHandleFromWindowID(250), WIN_ANY), 0);
  EXPECT_EQ(WinCountTimers(WinGetWinHandleFromWindowID(200), MSG_GS_REDRAWSCENE), 0);
}

TEST_F(PlayScreenEntryTest, AGolferSwingDuringAnAimDragWaitsInStepsOf2000Ms) {
  StartHole({true});
  // Long enough for the entry's messages and the golfer's first swing to be over, so the log below
  // holds just the message sent by the test and its repeats.
  RunFor(7000);
  u16 swing = 0;
  PlrUpdateStanceAndAim(PlrGetClub(), &swing);
  const u32 loaded = AnmGetLoadedSwing();  // the hole start loaded it
  MessageLog().clear();
  GamSetAimDragging(1);
  const u32 t = Now();
  WinSendMessageByID(200, MSG_GS_GOLFERSWING, swing, 0);
  // While the drag lasts, the message is put off by 2000 ms each time: sent at t, it returns at t
  // + 2000 and t + 4000. The run ends at t + 4500, before the next one. With the drag over, the
  // message at t + 6000 is the fourth and last, as it is carried out and sets no new timer.
  RunFor(4500);
  EXPECT_EQ(Logged(200, MSG_GS_GOLFERSWING),
            (std::vector<LOGGED_MESSAGE>{{t, 200, MSG_GS_GOLFERSWING, swing},
                                         {t + 2000, 200, MSG_GS_GOLFERSWING, swing},
                                         {t + 4000, 200, MSG_GS_GOLFERSWING, swing}}));
  GamSetAimDragging(0);
  RunFor(2000);
  EXPECT_EQ(Logged(200, MSG_GS_GOLFERSWING).size(), 4u);
  EXPECT_EQ(AnmGetLoadedSwing(), loaded);
  EXPECT_EQ(WinCountTimers(WinGetWinHandleFromWindowID(200), MSG_GS_GOLFERSWING), 0);
}
// The panels of the play screen, for the current player after the hole start.
class PanelTest : public PlayWindowTest {
 protected:
  void SetUp() override {
    PlayWindowTest::SetUp();
    StartHole({true, true});
  }
  static PLAYER_SLOT* Current() { return PlrCurrentSlot(); }
  static u16 TextIdOf(u16 wid) { return WinGetTextRecord(WinGetWinHandleFromWindowID(wid))->text; }
};

TEST_F(PanelTest, TheLieTableGivesTheTextAndThePicturesFrame) {
  // Both bytes of the lie matter. Material 08 gives text 56 under 0x85, 0x86 and 0x87 alike, but
  // the frames 8, 3 and 1. In the rows with ground 0x0C and above the frame is 12 throughout and
  // the ground picks the text, as 0x0E00 gives 42.
  struct Case {
    u16 lie, text, frame;
  } cases[] = {
      {0x0000, 41, 0},  {0x010D, 41, 0},  {0x8101, 49, 7},  {0x8102, 50, 10}, {0x8003, 51, 9},
      {0x8104, 52, 0},  {0x8205, 53, 4},  {0x8306, 54, 5},  {0x8407, 55, 6},  {0x8508, 56, 8},
      {0x8608, 56, 3},  {0x8708, 56, 1},  {0x0208, 56, 8},  {0x8809, 57, 2},  {0x890A, 58, 2},
      {0x8A0B, 59, 2},  {0x8B0C, 60, 2},  {0x0C04, 46, 12}, {0x8D01, 48, 12}, {0x0E00, 42, 12},
      {0x0F00, 43, 12}, {0x1000, 44, 12}, {0x1100, 45, 12}, {0x1200, 47, 12}, {0x1300, 46, 12},
      {0x1500, 46, 12}, {0x1600, 46, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lie);
    // The call names the text window 278 alone; the picture in window 277 is changed along with
    // it.
    EXPECT_EQ(GamShowLie(278, c.lie), 0);
    EXPECT_EQ(Frame(277), c.frame);
    EXPECT_EQ(TextId(278), c.text);
    EXPECT_FALSE(Line(c.text).empty());
  }
}

TEST_F(PanelTest, TheScoreLineShowsTheMatchOrTheScoreAgainstPar) {
  // In match play the sign picks the text and the number is shown without it: -1 becomes " 1 "
  // with text 427, and 0 shows text 428 alone. Against par the sign is kept, and the blanks at the
  // end are part of the expected text, two after +3 and one after -2.
  struct Case {
    u16 match_type;
    i16 score;
    std::string shown;
  } cases[] = {
      {1, 2, " 2 " + Line(426)},
      {1, -1, " 1 " + Line(427)},
      {1, 0, Line(428)},
      {0, 3, "+3  "},
      {0, -2, "-2 "},
      {0, 0, Line(171)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    Current()->running_score = c.score;
    GamShowScoreLine();
    EXPECT_EQ(Text(227), c.shown);
  }
}

TEST_F(PanelTest, ThePlayerPanelShowsTheNamesShotDistanceAndTheParOfThePlayersTees) {
  // Both players on the special tee 4 with low handicaps, playing the tee set of the match.
  GopSetOption(GOP_TEES, 3);
  for (u16 i = 0; i < 2; ++i)
    const_cast<PLAYER_SLOT*>(PlrGetSlot(i))->profile.handicap = i == 0 ? 80 : 75;
  BITMAP_INFO photo;
  LoadHole(1, &photo);
  const u16 par = CrsGetInfo(CRSINFO_HOLE_PAR, 1, 3);
  ASSERT_GT(par, 0);
  ASSERT_NE(par, 1);  // not the hole's number
  for (u16 i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    PlrSelect(i, 0);
    EXPECT_EQ(PlrGetTeeSet(), 3);
    GamFillPlayerPanel();
    EXPECT_EQ(Text(226), Line(168) + " " + std::to_string(par));
    EXPECT_EQ(Text(271), " 1");
  }
  // The first name, then the surname in capitals after a blank, the pair centred in the name
  // panel.
  PlrSelect(1, 0);
  GamFillPlayerPanel();
  EXPECT_EQ(Text(228), "Bo");
  EXPECT_EQ(Text(202), "KIM");
  i16 x, y, first_x, surname_x;
  u16 w, h;
  WinGetRectFromWindowID(201, &x, &y, &w, &h);
  // Just the left edges are wanted from here on, so both sizes go into h and are dropped. w must
  // keep the width of panel 201 for the centring check.
  WinGetRectFromWindowID(228, &first_x, &y, &h, &h);
  WinGetRectFromWindowID(202, &surname_x, &y, &h, &h);
  u16 first_width = 0, surname_width = 0;
  // The first name is measured with its blank, as the surname starts right after it. Each name is
  // measured in its own font, so the font is selected anew before each measurement.
  FntSelectFont(9);
  FntMeasureText("Bo ", &first_width, &h);
  FntSelectFont(WinGetFont(WinGetWinHandleFromWindowID(202)));
  FntMeasureText("KIM", &surname_width, &h);
  EXPECT_EQ(surname_x, first_x + first_width);
  // The free space left and right of the pair may differ by one, since an odd remainder cannot be
  // halved: 101 columns split into 50 and 51.
  EXPECT_LE(std::abs((first_x - x) - (x + w - surname_x - surname_width)), 1);
}

TEST_F(PanelTest, TheDistanceToThePinIsInFeetOnTheGreenAndInYardsElsewhere) {
  // On the green both functions use style 4. Elsewhere they differ: the player panel takes style
  // 8, the line after a change of units style 1. The two lies share their ground byte, so it is
  // the material, 01 or 04, that decides.
  struct Case {
    const char* what;
    void (*show)();
    u16 lie, style;
  } cases[] = {
      {"player panel, green", GamFillPlayerPanel, 0x8101, 4},
      {"player panel, fairway", GamFillPlayerPanel, 0x8104, 8},
      {"after a change of units, green", GamShowLieDistance, 0x8101, 4},
      {"after a change of units, fairway", GamShowLieDistance, 0x8104, 1},
  };
  Current()->distance_to_pin = 123 * M + M / 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lie goes in before the call, because the shown text takes its unit from it.
    PlrSetBallLie(c.lie);
    c.show();
    char expected[GAM_DISTANCE_TEXT_BYTES];
    GamFormatDistance(expected, Current()->distance_to_pin, c.style);
    EXPECT_EQ(Text(265), expected);
  }
}

TEST_F(PanelTest, TheHeightPanelShowsTheBallAboveLevelWithOrBelowThePin) {
  i32 pin[3];
  CrsGetPinPosition(pin);
  struct Case {
    i32 above;
    u16 frame;
  } cases[] = {{3 * M, 2}, {0, 1}, {-M / 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    // The ball is moved 40 units sideways so that it does not lie on the pin, and the cases differ
    // in height alone, the middle coordinate. Frame 2 stands for above the pin, 1 for level and 0
    // for below.
    const i32 ball[3] = {pin[0] + 40 * M, pin[1] + c.above, pin[2]};
    PlrSetBallPosition(ball);
    GamShowDistanceToPin();
    EXPECT_TRUE(Shown(284));
    EXPECT_EQ(Frame(285), c.frame);
    char expected[GAM_DISTANCE_TEXT_BYTES];
    GamFormatDistance(expected, CrsHeightAbovePin(ball), 20);
    EXPECT_EQ(Text(287), expected);
  }
}

TEST_F(PanelTest, TheControlsAreRefreshedWithTheWindOutsidePractice) {
  for (u16 practice : {0, 1}) {
    SCOPED_TRACE(practice);
    PmdSetPractice(practice);
    // The hole start has already sent messages to window 207, so the log is emptied before each
    // count.
    MessageLog().clear();
    GamRefreshPlayControls();
    EXPECT_EQ(Logged(207, MSG_COMMAND, CMD_REFRESH).size(), practice ? 0u : 1u);
    // The club box is built again with the current club's button selected.
    const u16 button = static_cast<u16>(4311 + PlrClubIndexInBag());
    EXPECT_TRUE(WinTestStyleByID(button, WSTYLE_SELECTED));
  }
}
TEST_F(PanelTest, TheChipIndicatorFollowsTheChipMode) {
  struct Case {
    bool chip;
    u16 state;
    u8 colour;
  } cases[] = {{true, 1, 14}, {false, 0, 20}, {true, 1, 14}};
  // On, off and on again: the last case shows that the indicator also comes back after it was
  // switched off, as the window keeps its state between the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    u16 stance = 0;
    PlrGetStanceWord(&stance);
    // Changes the chip bit alone and keeps the rest of the stance word as the hole start left it.
    PlrSetStanceWord(c.chip ? stance | PLR_STANCE_CHIP : stance & ~PLR_STANCE_CHIP);
    ASSERT_EQ(PlrGetAttribute(13, 0), c.chip ? 1 : 0);
    GamUpdateChipIndicator();
    EXPECT_EQ(WinGetRadioState(WinGetWinHandleFromWindowID(325)), c.state);
    EXPECT_EQ(WinGetTextRecord(WinGetWinHandleFromWindowID(213))->text_colour, c.colour);
  }
}

// The game text of a language as the installation holds it: line n is text n.
std::vector<std::string> GameTextLines(const std::string& file) {
  // Binary mode keeps the CR LF pairs that the split looks for. A file that cannot be opened
  // yields no lines, which the caller's size check catches.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    // A last line without a line end is kept: find then returns npos and the minimum is the file's
    // size. For A, CR, LF, B the first line ends at 1, the second starts at 3 and ends at 4, and
    // the next start, 6, ends the loop.
    const size_t end = std::min(bytes.find("\r\n", at), bytes.size());
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(PlayWindowTest, TheLieTextsAndTheScoreLinesFitTheirWindowsInEveryLanguage) {
  StartHole({true});
  i16 x, y;
  u16 w, h;
  WinGetRectFromWindowID(277, &x, &y, &w, &h);
  // The room runs from column 86, where the text is taken to start, to the right edge of window
  // 277, less a margin of 3. The score line is measured the same way, from column 279 to the right
  // edge of window 201.
  const i32 lie_room = x + w - 86 - 3;
  WinGetRectFromWindowID(201, &x, &y, &w, &h);
  const i32 score_room = x + w - 279 - 3;
  auto width = [](const std::string& text, u16 font) {
    FntSelectFont(font);
    u16 w = 0, h = 0;
    FntMeasureText(text.c_str(), &w, &h);
    return i32{w};
  };
  for (const char* language : {"ENG", "GER", "FRE", "SPA", "ITA"}) {
    SCOPED_TRACE(language);
    const std::vector<std::string> lines = GameTextLines(root_ + "/DATA/GOLFTXT." + language);
    ASSERT_GT(lines.size(), 428u);
    // These are exactly the texts that the lie table above can yield, 41 to 60.
    for (u16 id = 41; id <= 60; ++id) {
      EXPECT_FALSE(lines[id].empty()) << id;
      EXPECT_LE(width(lines[id], 7), lie_room) << id << " " << lines[id];
    }
    // The lines are put together as the score line shows them, with a sample number before texts
    // 426 and 427, because the whole line has to fit and not just the translated word.
    for (const std::string& score :
         {" 9 " + lines[426], " 9 " + lines[427], lines[428], lines[171], std::string("+12 ")})
      EXPECT_LE(width(score, 10), score_room) << score;
    EXPECT_FALSE(lines[168].empty());
    EXPECT_FALSE(lines[449].empty());
  }
}
}  // namespace
