// The questions and notices of the game screen on the quick demo installation, its round started
// on hole 1: the quit-round question (its first button quits to the main menu on a click or on
// Enter; Escape only closes it, wherever the pointer is), the handicap strokes notice of a
// match-play hole (its texts by the strokes, its button entering the play screen) and the answer
// that gives up the hole; and a quit question of the longest game text. A frame of the notice of
// two strokes to look at ("strokes_notice.png").
#include <cstring>
#include <string>

#include "core/options.h"
#include "course/scene/loader.h"
#include "game/drop.h"
#include "game/handicap.h"
#include "game/options.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "game/shot.h"
#include "game/shot_seam.h"
#include "game/shotfiles.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/typewriter.h"
#include "gfx/toolkit/windowids.h"
#include "playwindow_fixture.h"
#include "screens/framework.h"
#include "screens/msgbox_probe.h"
#include "screens/questionboxes.h"
#include "swing/clubs.h"
#include "swing/mouse.h"
#include "video/presentation.h"

namespace {
const u16 kEnter = 13, kEscape = 27;

i16 NoSwing(const i32*, i16) { return MOU_SWING_NONE; }

class QuestionBoxTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    static GAM_SHOT_SEAM seam{};
    seam.control_swing = NoSwing;
    GamSetShotSeam(&seam);
    OptSetOption(OPT_HOLE_INTRO, 0);
    OptSetOption(OPT_VIDEO, 0);
    OptSetOption(OPT_PLAN_VIEW, 1);
    ClbLoadDistances();
    ClockRunsOnPolls(true);  // the waits of the music and of the screen's entry end
  }
  void TearDown() override {
    GamSetShotSeam(nullptr);
    ClockRunsOnPolls(false);
    PlayScreenTest::TearDown();
  }
  // Two players on hole 1, in stroke or match play, the screen shown.
  void StartHole(u16 match_type = MTY_STROKEPLAY, i16 first = 200, i16 second = 200) {
    CrsSetCurrentCourse(1);  // a quit round forgets it
    GopSetOption(GOP_MATCH_TYPE, match_type);
    me_ = AddPlayer("Ann Lee", first);
    them_ = AddPlayer("Bo Kim", second);
    BuildScreen();
    ASSERT_EQ(GamSetCurrentHole(1), 0);
    ASSERT_EQ(GamStartHole(), 0);
    ASSERT_EQ(PlrSelect(me_, 0), 0);
  }
  static u16 Screen() { return WinGetWinHandleFromWindowID(WID_GAMESCREEN); }
  static void ExpectPlayGoesOn() {
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_TRUE(WinIsWindowIDInUse(WID_GAMESCREEN));
    EXPECT_EQ(MnuGetCurrentScreen(), WID_GAMESCREEN);
    EXPECT_TRUE(WinTestStyleByID(GAM_WID_PLAYWINDOW, WSTYLE_ENABLED))
        << "the screen's children back";
  }
  u16 me_ = 0, them_ = 0;
};

// ---- the quit question ----

TEST_F(QuestionBoxTest, TheQuitQuestionsFirstButtonEndsTheRoundOnTheMainMenuByClickOrEnter) {
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "click");
    ASSERT_NO_FATAL_FAILURE(StartHole());
    WinSendMessage(Screen(), MSG_KEY, kEscape, 0);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(MsgBoxText(), WinGetTextByID(PNL_TEXT_QUIT_QUESTION));
    const u16 yes = MsgBoxButton(0);
    ASSERT_EQ(WinGetClassID(yes), PNL_CLS_QUIT_YES);
    WinSetPointerWindow(yes);
    if (enter)
      WinSendMessage(WinGetPointerWindow(), MSG_KEY, kEnter, 0);
    else
      WinSendMessage(yes, MSG_CLICK, 0, 0);
    EXPECT_FALSE(WinIsMessageBoxOpen());
    EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
    EXPECT_TRUE(WinIsWindowIDInUse(WID_MAINMENU));
    EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
    EXPECT_EQ(PlrGetPlayerCount(), 0) << "the round's players are gone";
    u16 menu = WinGetWinHandleFromWindowID(WID_MAINMENU);
    WinDestroyWindow(&menu);
  }
}

// Escape with the pointer on either button, on the box or on the screen under it: the question
// closes and the round goes on.
TEST_F(QuestionBoxTest, EscapeClosesTheQuitQuestionWhereverThePointerIs) {
  ASSERT_NO_FATAL_FAILURE(StartHole());
  enum WHERE { FIRST_BUTTON, SECOND_BUTTON, BOX, SCREEN };
  for (WHERE where : {FIRST_BUTTON, SECOND_BUTTON, BOX, SCREEN}) {
    SCOPED_TRACE(where);
    ASSERT_EQ(PnlAskQuitRound(Screen(), PNL_CLS_QUIT_YES), 0);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_FALSE(WinTestStyleByID(GAM_WID_PLAYWINDOW, WSTYLE_ENABLED)) << "the screen waits";
    const u16 pointer = where == FIRST_BUTTON    ? MsgBoxButton(0)
                        : where == SECOND_BUTTON ? MsgBoxButton(1)
                        : where == BOX           ? WinGetWinHandleFromWindowID(WID_MSGBOX)
                                                 : WinGetWinHandleFromWindowID(GAM_WID_PLAYWINDOW);
    ASSERT_NE(pointer, 0);
    WinSetPointerWindow(pointer);
    WinSendMessage(pointer, MSG_KEY, kEscape, 0);
    ExpectPlayGoesOn();
  }
}

// While the hole's presentation runs (hole 1 of the installation has one), Escape sends its
// box the stop command (the fixture's box only logs it) and asks nothing, even with the drop
// panel's cancel shown; once it has stopped, Escape asks.
TEST_F(QuestionBoxTest, EscapeStopsTheHolesPresentationBeforeAnythingElse) {
  ASSERT_NO_FATAL_FAILURE(StartHole());
  QcbStart();
  ASSERT_EQ(QcbIsRunning(), 1);
  WinSendMessageByID(DRP_WID_CANCEL, MSG_SHOW, 0, 0);
  MessageLog().clear();
  WinSendMessage(Screen(), MSG_KEY, kEscape, 0);
  EXPECT_EQ(Logged(WID_QCB, MSG_COMMAND, QCB_CMD_STOP).size(), 1u);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  QcbStop();
  WinSendMessageByID(DRP_WID_CANCEL, MSG_HIDE, 0, 0);
  WinSendMessage(Screen(), MSG_KEY, kEscape, 0);
  EXPECT_TRUE(WinIsMessageBoxOpen());
  EXPECT_EQ(Logged(WID_QCB, MSG_COMMAND, QCB_CMD_STOP).size(), 1u);
}

// A quit question as long as a game text can be: formatted whole into its buffer.
TEST_F(QuestionBoxTest, AQuitQuestionOfTheLongestGameTextIsShownWhole) {
  ASSERT_NO_FATAL_FAILURE(StartHole());
  std::string longest;  // lines of a question up to the longest length
  while (longest.size() + 18 <= TXT_LINE_MAX) longest += "Leave this round?\n";
  longest.append(TXT_LINE_MAX - longest.size(), 'Q');
  // Text 350 of the loaded game text pointed at a copy of that length at the block's end.
  MEMHANDLE text = 0, index = 0;
  u16 count = 0;
  WinGetGameText(&text, &index, &count);
  ASSERT_GT(count, PNL_TEXT_QUIT_QUESTION);
  const u32 size = MemGetSizeofMemoryBlock(text);
  MEMHANDLE grown = text;
  ASSERT_EQ(MemReallocMemory(&grown, static_cast<i32>(size + longest.size() + 1)), 0);
  ASSERT_EQ(grown, text) << "the block keeps its handle";
  void* p = nullptr;
  ASSERT_EQ(MemGetPointerFromID(text, &p), 0);
  std::memcpy(static_cast<char*>(p) + size, longest.c_str(), longest.size() + 1);
  ASSERT_EQ(MemGetPointerFromID(index, &p), 0);
  std::memcpy(static_cast<u8*>(p) + PNL_TEXT_QUIT_QUESTION * sizeof(u32), &size, sizeof size);
  ASSERT_EQ(std::string(WinGetTextByID(PNL_TEXT_QUIT_QUESTION)), longest);

  char formatted[PNL_QUIT_TEXT_BYTES];
  PnlFormatQuitQuestion(formatted, sizeof formatted);
  EXPECT_EQ(std::string(formatted), longest);
  ASSERT_EQ(PnlAskQuitRound(Screen(), PNL_CLS_QUIT_YES), 0);
  EXPECT_EQ(MsgBoxText(), longest);
}

// ---- the handicap strokes notice ----

TEST_F(QuestionBoxTest, TheStrokesNoticesVerbCountAndNounFollowTheStrokes) {
  const struct {
    i16 strokes;
    u16 verb;
    int count;
    u16 noun;
  } cases[] = {{1, PNL_TEXT_STROKES_RECEIVED, 1, PNL_TEXT_STROKE},
               {2, PNL_TEXT_STROKES_RECEIVED, 2, PNL_TEXT_STROKES},
               {12, PNL_TEXT_STROKES_RECEIVED, 12, PNL_TEXT_STROKES},
               {-1, PNL_TEXT_STROKES_GIVEN, 1, PNL_TEXT_STROKE},
               {-3, PNL_TEXT_STROKES_GIVEN, 3, PNL_TEXT_STROKES}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strokes);
    char text[PNL_STROKES_TEXT_BYTES];
    PnlFormatStrokesNotice(c.strokes, text, sizeof text);
    const std::string want = std::string(WinGetTextByID(c.verb)) + "\n     " +
                             std::to_string(c.count) + " " + WinGetTextByID(c.noun) + "\n";
    EXPECT_EQ(std::string(text), want);
  }
}

class StrokesNoticeTest : public QuestionBoxTest {
 protected:
  // Handicaps for the two players that give the current player this many strokes on hole 1
  // (false: none found).
  bool HandicapsFor(i16 strokes) {
    PLAYER_SLOT* me = PlrSlotAt(me_);
    PLAYER_SLOT* them = PlrSlotAt(them_);
    for (i16 mine = HCP_LEAST; mine <= HCP_MOST; mine = static_cast<i16>(mine + 10))
      for (i16 theirs = HCP_LEAST; theirs <= HCP_MOST; theirs = static_cast<i16>(theirs + 10)) {
        me->profile.handicap = mine;
        them->profile.handicap = theirs;
        if (HcpMatchStrokesOnHole(1) == strokes) return true;
      }
    return false;
  }
};

TEST_F(StrokesNoticeTest, NoHandicapsNoStrokesNoBox) {
  ASSERT_NO_FATAL_FAILURE(StartHole(MTY_MATCHPLAY, 360, 0));
  GopSetOption(GOP_USE_HANDICAPS, 0);
  EXPECT_EQ(PnlShowHandicapStrokesBox(), 0);
  EXPECT_FALSE(WinIsMessageBoxOpen());
  // With handicaps, two equal players: none either.
  GopSetOption(GOP_USE_HANDICAPS, 1);
  PlrSlotAt(them_)->profile.handicap = PlrGetSlot(me_)->profile.handicap;
  EXPECT_EQ(PnlShowHandicapStrokesBox(), 0);
  EXPECT_FALSE(WinIsMessageBoxOpen());
}

// The receiver's notice for one and for two strokes, the giver's with the count positive; each
// one button, which enters the play screen.
TEST_F(StrokesNoticeTest, TheNoticeNamesTheStrokesReceivedOrGivenAndItsButtonEntersPlay) {
  ASSERT_NO_FATAL_FAILURE(StartHole(MTY_MATCHPLAY, 360, 0));
  GopSetOption(GOP_USE_HANDICAPS, 1);
  const struct {
    i16 strokes;
    bool giver;
    u16 verb, noun;
    int shown;
  } cases[] = {{1, false, PNL_TEXT_STROKES_RECEIVED, PNL_TEXT_STROKE, 1},
               {2, false, PNL_TEXT_STROKES_RECEIVED, PNL_TEXT_STROKES, 2},
               {2, true, PNL_TEXT_STROKES_GIVEN, PNL_TEXT_STROKES, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strokes << (c.giver ? " given" : " received"));
    ASSERT_EQ(PlrSelect(me_, 0), 0);
    ASSERT_TRUE(HandicapsFor(c.strokes)) << "handicaps that give that many";
    if (c.giver) {
      ASSERT_EQ(PlrSelect(them_, 0), 0);
      ASSERT_EQ(HcpMatchStrokesOnHole(1), -c.strokes);
    }
    EXPECT_EQ(PnlShowHandicapStrokesBox(), 1);
    ASSERT_TRUE(WinIsMessageBoxOpen());
    EXPECT_EQ(MsgBoxText(), std::string(WinGetTextByID(c.verb)) + "\n     " + std::to_string(c.shown) +
                             " " + WinGetTextByID(c.noun) + "\n");
    const u16 ok = MsgBoxButton(0);
    ASSERT_EQ(WinGetClassID(ok), PNL_CLS_STROKES_OK);
    EXPECT_EQ(MsgBoxButton(1), 0) << "one button";
    if (c.strokes == 2 && !c.giver) {
      WinSendMessage(Screen(), MSG_SHOW, 0, 0);
      WinRedrawAll();
      ScrUpdate();
      ASSERT_TRUE(PltDumpFrame("strokes_notice.png"));
    }
    WinKillTimers(WinGetWinHandleFromWindowID(WID_FLAGTIMER), WIN_ANY);
    WinSendMessage(ok, MSG_CLICK, 0, 0);
    ExpectPlayGoesOn();
    EXPECT_TRUE(WinIsShownByID(WID_SHOTVIEW)) << "the play screen was entered";
    EXPECT_EQ(WinCountTimers(WinGetWinHandleFromWindowID(WID_FLAGTIMER), MSG_COMMAND), 1);
  }
}

// ---- giving up the hole ----

// The answer closes the hole for both players of the match (the opponent's ball given, the
// current player's hole lost by a stroke beyond it) and finishes it: the scorecard follows.
TEST_F(QuestionBoxTest, TheCloseHoleAnswerGivesTheHoleUpForBothAndShowsTheScorecard) {
  ASSERT_NO_FATAL_FAILURE(StartHole(MTY_MATCHPLAY));
  ASSERT_EQ(WinMessageBox(Screen(), 1, WinGetTextByID(449), PNL_CLS_CLOSE_HOLE_YES, 0), 0);
  const u16 yes = MsgBoxButton(0);
  ASSERT_EQ(WinGetClassID(yes), PNL_CLS_CLOSE_HOLE_YES);
  WinSendMessage(yes, MSG_CLICK, 0, 0);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_SCORECARD);
  const i8 theirs = PlrGetSlot(them_)->strokes[0], mine = PlrGetSlot(me_)->strokes[0];
  EXPECT_GE(theirs, 1);
  EXPECT_EQ(mine, theirs + 1) << "no handicap strokes: one beyond the opponent";
}
}  // namespace
