// The flow of holes and rounds: the order of the holes (with and without a random start), the
// hole-out and the scorecard on the last hole, a decided match, the penalty for a ball out of
// play, the way back and the abandoned round, the recorded round's look-ups, and the replay of
// a saved shot with the match set-up it leaves behind.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/error.h"
#include "core/files.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/port.h"
#include "core/settings.h"
#include "course/course.h"
#include "course/ground.h"
#include "game/commentary/engine.h"
#include "game/flow_seam.h"
#include "game/game.h"
#include "game/halloffame.h"
#include "game/options.h"
#include "game/player.h"
#include "game/roundflow.h"
#include "game/shotrecords.h"
#include "game_classes_fixture.h"
#include "gfx/screen.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/crandom.h"
#include "platform/process.h"
#include "screens/framework.h"
#include "support.h"
#include "swing/record.h"
#include "swing/wind.h"
#include "tools/kit/command/distances.h"
#include "tools/kit/command/swing_record.h"
#include "tools/kit/course/files.h"
#include "tools/kit/formats/demo.h"
#include "tools/kit/formats/scramble.h"

namespace {
const u16 kRecordingClass = 450;

struct MESSAGE {
  u16 wid, message;
  bool operator==(const MESSAGE& o) const { return wid == o.wid && message == o.message; }
};
std::vector<MESSAGE> messages;
i16 RecordingProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CLICK || message == MSG_DESTROY)
    messages.push_back({WinGetWindowID(window), message});
  return WinDefWindowProc(window, message, wparam, lparam);
}

// The shot cycle's side: the next shot answers as told; hole starts are counted.
std::vector<u16> next_shots;
u16 next_shot_answer = 1;
u32 hole_starts = 0;
const GAM_FLOW_SERVICES kFakeCycle = {[](u16 mode) {
                                        next_shots.push_back(mode);
                                        return next_shot_answer;
                                      },
                                      []() -> u16 {
                                        ++hole_starts;
                                        return 0;
                                      }};

const u16 kHoled = 0x8000 | PLR_GND_HOLED << 8 | PLR_MAT_GREEN;

class RoundFlowTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    WinRegisterClass(kRecordingClass, 0, RecordingProc);
    messages.clear();
    next_shots.clear();
    next_shot_answer = 1;
    hole_starts = 0;
    GamSetFlowServices(&kFakeCycle);
    // The play screen's hole number, which a hole made current shows.
    u16 number = 0;
    ASSERT_EQ(WinCreateWindow(&number, 225, CLS_TEXT, 0, 0, 0, 20, 20, WIN_ROOT, 0), 0);
  }
  void TearDown() override {
    GamSetFlowServices(nullptr);
    StartupTest::TearDown();
  }
  u16 MakeWindow(u16 wid, u16 parent = WIN_ROOT, u16 style = WSTYLE_ENABLED) {
    u16 window = 0;
    EXPECT_EQ(WinCreateWindow(&window, wid, kRecordingClass, style, 0, 0, 20, 20, parent, 8), 0);
    return window;
  }
  // Players on the fairway, slot order; the first is current.
  void AddPlayers(u16 count) {
    for (u16 n = 0; n < count; ++n) {
      PLAYER_SLOT slot{};
      PlrInitNewSlot(&slot);
      slot.in_use = 1;
      slot.lie = 4;
      slot.shot = 1;
      slot.distance_to_pin = (100 - n) * 65536;
      u16 index = PLR_FIRST_FREE;
      ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    }
    ASSERT_EQ(PlrSelect(0, 0), 0);
  }
  // The hole made current, every player on it as the hole's set-up puts them.
  static void OnHole(u16 hole) {
    GamSetCurrentHole(hole);
    for (u16 n = 1, slot; (slot = PlrFindNthUsedSlot(n)) != PLR_NO_SLOT; ++n)
      PlrSlotAt(slot)->hole_and_course = hole;
  }
  void OnlyPlayable(const std::vector<u16>& holes) {
    for (u16 i = 0; i < GOP_HOLES; ++i) GopSetPlayableHole(i, 0);
    for (u16 h : holes) GopSetPlayableHole(h - 1, 1);
  }
  u16 Clicks(u16 wid) const {
    u16 n = 0;
    for (const MESSAGE& m : messages) n += m.wid == wid && m.message == MSG_CLICK;
    return n;
  }
};

TEST_F(RoundFlowTest, TheNextHoleIsTheFirstPlayableOneAfterTheCurrentWrappingAfter18) {
  OnlyPlayable({1, 5, 18});
  const struct { u16 from, next; } cases[] = {{0, 1}, {18, 1}, {1, 5}, {4, 5}, {5, 18}, {17, 18}};
  for (const auto& c : cases) EXPECT_EQ(GamFirstHoleInPlay(c.from), c.next) << c.from;
  OnlyPlayable({});
  EXPECT_EQ(GamFirstHoleInPlay(5), 0);
}

// The random start comes from the runtime's generator, once per hole start, and leaves the
// shared generator of the swings and lies alone.
TEST_F(RoundFlowTest, ARandomStartIsDrawnOncePerHoleStartFromTheRuntimesGenerator) {
  OnlyPlayable({});
  for (u16 h = 1; h <= 18; h += 2) GopSetPlayableHole(h - 1, 1);  // the odd holes
  GopSetOption(GOP_RANDOMISE_HOLES, 1);
  PltResetRand();
  const u16 first = PltRand() % 18, second = PltRand() % 18;
  PltResetRand();
  MthRandSeed(321);
  const auto shared = MthRandNext();
  MthRandSeed(321);
  // The first odd hole after the drawn index.
  auto expected = [&](u16 index) {
    for (u16 n = 1; n <= 18; ++n) {
      const u16 i = (index + n) % 18;
      if (i % 2 == 0) return static_cast<u16>(i + 1);
    }
    return u16{0};
  };
  ASSERT_EQ(GamGetRandomHoleFlag(), 1);
  EXPECT_EQ(GamFirstHoleInPlay(7), expected(first));
  EXPECT_EQ(GamGetRandomStartIndex(), first);
  EXPECT_EQ(GamGetRandomHoleFlag(), 0);
  // No new draw until the next hole start sets the flag: the given hole does not matter.
  EXPECT_EQ(GamFirstHoleInPlay(12), expected(first));
  GamSetRandomHoleFlag(1);
  EXPECT_EQ(GamFirstHoleInPlay(7), expected(second));
  EXPECT_EQ(GamGetRandomStartIndex(), second);
  EXPECT_EQ(MthRandNext(), shared);
}

// Stroke play: the hole-out stores the shot number as the hole's strokes; on a hole with
// others still playing the play goes on, and the last one on the hole brings the scorecard and
// counts the hole played. On the last hole of the round every hole-out brings the scorecard.
TEST_F(RoundFlowTest, TheScorecardFollowsTheLastHoleOutOrEveryOneOnTheLastHole) {
  const struct {
    u16 holes_left;
    bool scorecard_after_first;
  } cases[] = {{3, false}, {1, true}};
  // The scorecard shows the demo's course 1.
  CopyDemoFolders({"COURSES"});
  CrsSetCourseNumber(1);
  ASSERT_EQ(CrsLoadCourseFile(1), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holes_left);
    PlrResetAll();
    next_shots.clear();
    AddPlayers(2);
    OnlyPlayable({16, 17, 18});
    GopSetOption(GOP_HOLES_LEFT, c.holes_left);
    const u16 hole = 19 - c.holes_left;
    OnHole(hole);
    MakeWindow(WID_GAMESCREEN);
    MnuSetCurrentScreen(WID_GAMESCREEN);
    const i32 pin[3] = {0, 0, 0};

    PlrSetShotNumber(4);
    GamHoleOut(pin, kHoled);
    EXPECT_EQ(PlrGetSlot(0)->strokes[hole - 1], 4);
    EXPECT_EQ(WinIsWindowIDInUse(WID_SCORECARD), c.scorecard_after_first);
    EXPECT_EQ(next_shots, c.scorecard_after_first ? std::vector<u16>{} : std::vector<u16>{1});
    EXPECT_EQ(GopGetPlayableHole(hole - 1), 1);
    EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), c.holes_left);
    if (c.scorecard_after_first) {
      EXPECT_EQ(MnuGetCurrentScreen(), WID_SCORECARD);
      u16 card = WinGetWinHandleFromWindowID(WID_SCORECARD);
      WinDestroyWindow(&card);
      MnuSetCurrentScreen(WID_GAMESCREEN);
    }

    ASSERT_EQ(PlrSelect(1, 0), 0);
    PlrSetShotNumber(6);
    GamHoleOut(pin, kHoled);
    EXPECT_EQ(PlrGetSlot(1)->strokes[hole - 1], 6);
    EXPECT_TRUE(WinIsWindowIDInUse(WID_SCORECARD));
    EXPECT_EQ(MnuGetCurrentScreen(), WID_SCORECARD);
    EXPECT_EQ(GopGetPlayableHole(hole - 1), 0);
    EXPECT_EQ(GopGetOption(GOP_HOLES_LEFT), c.holes_left - 1);
    EXPECT_EQ(CmtTrace()->calls[CMT_CALL_HOLE_END], 1u);
    EXPECT_FALSE(WinIsShownByID(WID_GAMESCREEN));
    u16 card = WinGetWinHandleFromWindowID(WID_SCORECARD);
    WinDestroyWindow(&card);
    u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
    WinDestroyWindow(&screen);
    CmtTraceReset();
  }
}

// Match play: a holed ball marks the hole finished before its statistics, so that the hole and
// its holing stroke count as in stroke play.
TEST_F(RoundFlowTest, AMatchPlayHoleOutCountsTheHoleInTheStatistics) {
  AddPlayers(2);
  GopSetOption(GOP_MATCH_TYPE, GAM_MATCH_PLAY);
  OnHole(1);
  PlrSetShotNumber(3);
  const PLAYER_PROFILE before = PlrGetSlot(0)->profile;
  const i32 pin[3] = {0, 0, 0};
  GamHoleOut(pin, kHoled);
  const PLAYER_SLOT* s = PlrGetSlot(0);
  EXPECT_EQ(s->played_out[0], 1);
  EXPECT_EQ(s->strokes[0], 3);
  EXPECT_EQ(s->profile.holes_played, before.holes_played + 1);
  EXPECT_EQ(s->profile.strokes, before.strokes + 1);
  EXPECT_EQ(next_shots, std::vector<u16>{1});
}

// The next hole: none when nothing is playable, and in match play none once the match is
// decided (the current player more holes up or down than are left); otherwise it becomes
// current and starts.
TEST_F(RoundFlowTest, ADecidedMatchEndsTheRoundAtTheNextHoleChange) {
  AddPlayers(2);
  const struct {
    u16 match_type;
    i16 score;
    std::vector<u16> playable;
    u16 result, current;
  } cases[] = {
      {GAM_MATCH_PLAY, -3, {2, 3}, 0, 1},
      {GAM_MATCH_PLAY, 2, {2, 3}, 1, 2},
      {0, 3, {3}, 1, 3},  // stroke play asks no match
      {0, 0, {}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.match_type * 10 + c.score);
    hole_starts = 0;
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    PlrCurrentSlot()->running_score = c.score;
    OnlyPlayable(c.playable);
    GopSetOption(GOP_HOLES_LEFT, static_cast<u16>(c.playable.size()));
    GamSetCurrentHole(1);
    MakeWindow(WID_CLUBBOX);
    EXPECT_EQ(GamGoToNextHole(), c.result);
    EXPECT_EQ(CrsGetCurrentHole(), c.current);
    EXPECT_EQ(hole_starts, c.result);
    EXPECT_FALSE(WinIsWindowIDInUse(WID_CLUBBOX));
  }
}

TEST_F(RoundFlowTest, OutOfPlayCostsTwoStrokesAndTheBallStaysWhereItWasPlayedFrom) {
  AddPlayers(1);
  const i32 ball[3] = {5 * 65536, 0, -30 * 65536};
  PlrSetBallPosition(ball);
  PlrSetShotNumber(3);
  GamPenaliseOutOfPlay();
  EXPECT_EQ(PlrGetShotNumber(), 5);
  i32 now[3];
  PlrGetBallPosition(now);
  EXPECT_EQ(std::vector<i32>(now, now + 3), std::vector<i32>(ball, ball + 3));
  EXPECT_EQ(next_shots, std::vector<u16>{1});
}

// Nobody left on the hole: the next hole. None left: the round is over (0).
TEST_F(RoundFlowTest, ContinuingWithNobodyLeftOnTheHoleGoesToTheNextHoleOrEnds) {
  next_shot_answer = 0;
  OnlyPlayable({4});
  GamSetCurrentHole(2);
  EXPECT_EQ(GamContinueAfterHoleOut(), 1);
  EXPECT_EQ(CrsGetCurrentHole(), 4);
  GopSetPlayableHole(3, 0);
  EXPECT_EQ(GamContinuePlay(), 0);
  EXPECT_EQ(hole_starts, 1u);
}

TEST_F(RoundFlowTest, EscapeOnTheMainMenuClicksItsQuitButton) {
  const u16 menu = MakeWindow(WID_MAINMENU);
  MakeWindow(WID_MAINMENUQUIT, menu);
  MnuSetCurrentScreen(WID_MAINMENU);
  EXPECT_EQ(GamGoBack(), 0);
  EXPECT_EQ(Clicks(WID_MAINMENUQUIT), 1);
}

// On the game screen the back action abandons the players for the main menu.
TEST_F(RoundFlowTest, EscapeOnTheGameScreenEmptiesTheSlotsAndShowsTheMainMenu) {
  AddPlayers(2);
  const u16 game = MakeWindow(WID_GAMESCREEN);
  MakeWindow(WID_AFTERSHOTBAR, game);
  MakeWindow(GAM_WID_PLAYWINDOW, game);
  MnuSetCurrentScreen(WID_GAMESCREEN);
  WinSetTimer(500, game, 528, 0, 0);
  EXPECT_EQ(GamGoBack(), 1);
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  EXPECT_FALSE(WinIsWindowIDInUse(WID_AFTERSHOTBAR));
  EXPECT_FALSE(WinIsShownByID(GAM_WID_PLAYWINDOW));
  EXPECT_EQ(WinCountTimers(WIN_ANY, WIN_ANY), 0);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_TRUE(WinIsShownByID(WID_MAINMENU));
  EXPECT_TRUE(WinTestStyleByID(WID_MAINMENU, WSTYLE_ENABLED));
}

// The quick start only hides the menu it leaves: back on the menu, one menu is built afresh.
TEST_F(RoundFlowTest, TheMainMenuLeftHiddenByTheRoundIsBuiltAfresh) {
  AddPlayers(1);
  const u16 hidden = MakeWindow(WID_MAINMENU);
  WinSendMessage(hidden, MSG_DISABLE, 1, 0);
  WinSendMessage(hidden, MSG_HIDE, 1, 0);
  MakeWindow(WID_GAMESCREEN);
  MnuSetCurrentScreen(WID_GAMESCREEN);
  GamQuitRound();
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
  EXPECT_TRUE(WinIsShownByID(WID_MAINMENU));
  EXPECT_TRUE(WinTestStyleByID(WID_MAINMENU, WSTYLE_ENABLED));
  EXPECT_TRUE(WinIsWindowIDInUse(WID_MAINMENUQUIT)) << "the built menu, not the stand-in";
}

TEST_F(RoundFlowTest, QuittingTheRoundRestoresTheHolesDestroysTheGameScreenAndEmptiesTheSlots) {
  AddPlayers(2);
  OnlyPlayable({1, 2, 3});
  GopApplyPlayableHoles();
  GopSetPlayableHole(0, 0);
  GopSetPlayableHole(1, 0);
  MakeWindow(WID_GAMESCREEN);
  MnuSetCurrentScreen(WID_GAMESCREEN);
  GamQuitRound();
  for (u16 h = 1; h <= 18; ++h) EXPECT_EQ(GopGetPlayableHole(h - 1), h <= 3 ? 1 : 0) << h;
  EXPECT_FALSE(WinIsWindowIDInUse(WID_GAMESCREEN));
  EXPECT_EQ(PlrGetPlayerCount(), 0);
  EXPECT_EQ(MnuGetCurrentScreen(), WID_MAINMENU);
}

TEST_F(RoundFlowTest, RecreatingARecordedRoundThatDoesNotExistIsError88WithItsText) {
  for (u16 i = 0; i < GAM_MATCH_PLAYERS; ++i) GamSetMatchPlayer(i, GAM_PLAYER_HUMAN, 1);
  EXPECT_EQ(FatalText([] { GamRecreateRecordedRound(); }),
            "Recreating a non-existent recorded round\r\n");
  GamSetMatchPlayer(2, GAM_PLAYER_RECORDED, 7);
  AddPlayers(1);  // a human: no recorded slot
  EXPECT_EQ(FatalText([] { GamRecreateRecordedRound(); }),
            "Recreating a non-existent recorded round game member\r\n");
}

// The saved-shot replay.
std::string& SwingRecord() {
  static std::string record;
  return record;
}
// The hole start of a replay loads a ground the record's flight is rebuilt on: the practice
// ground stands in for the hole's.
const GAM_FLOW_SERVICES kGroundLoadingCycle = {kFakeCycle.next_shot, []() -> u16 {
                                                 ++hole_starts;
                                                 static HOLE_INFO hole;
                                                 return TerLoadGroundData(0, &hole) ? 0 : 1;
                                               }};

class SavedShotReplayTest : public RoundFlowTest {
 protected:
  void SetUp() override {
    if (SwingRecord().empty()) {
      // A scratch folder of this process's own: the shards record at the same time.
      const std::string scratch = DemoUniqueName(std::filesystem::temp_directory_path().string(),
                                                 "verdant-roundflow-swing");
      std::string error;
      const bool recorded = DemoRecordSwing(scratch, DEMO_SWING_TAKE{}, &SwingRecord(), &error);
      std::error_code ignored;
      std::filesystem::remove_all(scratch, ignored);
      ASSERT_TRUE(recorded) << error;
    }
    RoundFlowTest::SetUp();
    const DEMO_TARGET target{root_, root_ + "/cd", true};
    ASSERT_TRUE(DemoWriteCourse(target));
    ASSERT_TRUE(DemoWritePracticeGround(target));
    // The club distances of the replayed shot's dryness: any table that passes the reader.
    DEMO_DISTANCES table{};
    for (u16 c = 0; c < TOTAL_CLUBS; ++c) table.clubs[c] = (250 - 10 * c) * 65536;
    for (u16 k = 0; k < CLB_PUTT_READINGS; ++k) table.putts[k] = (k + 1) * 65536;
    std::string text, scrambled, error;
    ASSERT_TRUE(DemoDistancesText(table, &text, &error)) << error;
    ASSERT_TRUE(DemoScramble(text, &scrambled, &error)) << error;
    WriteFile("course01/GENERAL/01_066.CFG", scrambled);
    GamSetFlowServices(&kGroundLoadingCycle);
    MakeWindow(GAM_WID_PLAYWINDOW);
  }
  SHOT_RECORD_HEADER Header() const {
    SHOT_RECORD_HEADER h{};
    std::strcpy(h.player_name, "Replayed Golfer");
    h.course = 1;
    h.skill_level = 2;
    h.wind_speed = 12;
    h.wind_variability = 3;
    h.dryness = 66;
    h.hole = 4;
    h.club = 7;
    h.aim_x = 300;
    h.lie = 4;
    h.flags = SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED;
    h.golfer_model = 2;
    h.shirt_colour = 5;
    h.shot = 3;
    return h;
  }
  // Saved shot 1: the header (of the stored version) and the recorded swing.
  void WriteSavedShot(SHOT_RECORD_HEADER h) {
    h.version = SHR_VERSION;
    u8 header[SHR_HEADER_BYTES];
    ShrEncodeHeader(&h, header);
    WriteFile("SAVED/SHOTS/SHOT0001.REC",
              std::string(reinterpret_cast<char*>(header), sizeof header) + SwingRecord());
  }
  std::string Setup() const {
    MATCH_SETUP setup;
    GopCopySetup(&setup);
    u8 bytes[GOP_SETUP_BYTES];
    GopEncodeSetup(&setup, bytes);
    return std::string(reinterpret_cast<char*>(bytes), GOP_SETUP_BYTES);
  }
  u16 Clicks() const {
    return WinCountTimers(WinGetWinHandleFromWindowID(GAM_WID_PLAYWINDOW), MSG_CLICK);
  }
};

TEST_F(SavedShotReplayTest, ARefusedRecordPostsNoClickAndLeavesTheSetupAsItWas) {
  GopSetOption(GOP_WIND_SPEED, 4);
  const std::string before = Setup();
  const SHOT_RECORD_HEADER h = Header();
  EXPECT_EQ(GamReplaySavedShot(0, &h), EC_SHOT_RELOAD);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(Setup(), before);
  EXPECT_EQ(GamIsSavedShotReplay(), 0);
  EXPECT_EQ(PlrGetPlayerCount(), 0);
}

// A replay runs with the replay type and the header's weather; its end brings back the set-up
// from before, also one that a lesson left with the replay type in it, and never through the
// checks that would refuse that.
TEST_F(SavedShotReplayTest, TheSetupFromBeforeTheReplayComesBackAtItsEnd) {
  // The set-up's match type before, the header's flags (the replay player's sex and hand), and
  // the end: the after-shot bar's continue, or the hall of fame's own way back.
  const struct {
    u16 before_type;
    u8 flags;
    bool by_continue;
  } cases[] = {{2, SHR_FLAG_MALE | SHR_FLAG_LEFT_HANDED, true},
               {GOP_MATCH_TYPE_REPLAY, 0, true},
               {GOP_MATCH_TYPE_REPLAY, SHR_FLAG_MALE, false}};
  for (const auto& c : cases) {
    const u16 before_type = c.before_type;
    SCOPED_TRACE(before_type);
    PlrResetAll();
    GopSetOption(GOP_MATCH_TYPE, before_type);
    GopSetOption(GOP_WIND_SPEED, 4);
    GopSetOption(GOP_WIND_VARIABILITY, 1);
    GopSetOption(GOP_WEATHER_DRYNESS, 33);
    const std::string before = Setup();
    SHOT_RECORD_HEADER h = Header();
    h.flags = c.flags;
    WriteSavedShot(h);
    ASSERT_EQ(GamReplaySavedShot(0, &h), 0);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(GamIsSavedShotReplay(), 1);
    EXPECT_EQ(GamGetAnnounceFlag(), 0);
    EXPECT_EQ(PlrGetShotNumber(), 3);
    EXPECT_EQ(PlrIsLeftHanded(), c.flags & SHR_FLAG_LEFT_HANDED ? 1 : 0);
    EXPECT_EQ(PlrGetAttribute(1, 0), c.flags & SHR_FLAG_MALE ? 1 : 0);
    EXPECT_EQ(PlrGetClub(), 7);
    EXPECT_EQ(GamGetAimMarkerX(), 300);
    EXPECT_EQ(CrsGetCurrentHole(), 4);
    EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), GOP_MATCH_TYPE_REPLAY);
    EXPECT_EQ(GopGetOption(GOP_WIND_SPEED), 12);
    EXPECT_EQ(GopGetOption(GOP_WEATHER_DRYNESS), 66);
    EXPECT_EQ(hole_starts, 1u);
    if (c.by_continue) {
      u16 button = 0;
      ASSERT_EQ(WinCreateWindow(&button, 262, 51, WSTYLE_ENABLED, 0, 0, 20, 20, WIN_ROOT, 0), 0);
      WinSendMessage(button, MSG_CLICK, 0, 0);
      EXPECT_EQ(GamIsSavedShotReplay(), 0);
      WinDestroyWindow(&button);
      // The continue brings the hall of fame back, which the next case's replay has left.
      EXPECT_EQ(MnuGetCurrentScreen(), HOF_WID_SCREEN);
      u16 hall_of_fame = WinGetWinHandleFromWindowID(HOF_WID_SCREEN);
      WinDestroyWindow(&hall_of_fame);
    } else {
      GamEndSavedShotReplay();
    }
    EXPECT_EQ(Setup(), before);
    EXPECT_EQ(GopGetOption(GOP_MATCH_TYPE), before_type);
    hole_starts = 0;
  }
}

// The hand (attribute 2) and the swing hand (attribute 6) are one choice: whichever writer sets
// one, from a player of the other hand, sets the other too.
TEST_F(SavedShotReplayTest, EveryWriterOfTheHandSetsBothHandBits) {
  auto handedness = [](u16 left) { CfgParseHandedness(left ? "LEFTHANDED" : "RIGHTHANDED"); };
  auto add_player = [] {
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
    ASSERT_EQ(PlrSelect(index, 0), 0);
  };
  const struct {
    const char* writer;
    u16 edit_buffer;  // where the bits are read: the current player (0) or the edit buffer
    std::function<void(u16 left)> write;
  } rows[] = {
      {"PlrSetAttribute 2", 0,
       [&](u16 left) {
         add_player();
         PlrSetAttribute(2, left);
       }},
      {"PlrSetAttribute 6", 0,
       [&](u16 left) {
         add_player();
         PlrSetAttribute(6, left);
       }},
      {"PlrSetProfileAttribute 2 of a slot", 0,
       [&](u16 left) {
         add_player();
         PlrSetProfileAttribute(&PlrCurrentSlot()->profile, 2, left);
       }},
      {"PlrSetProfileAttribute 6 of a slot", 0,
       [&](u16 left) {
         add_player();
         PlrSetProfileAttribute(&PlrCurrentSlot()->profile, 6, left);
       }},
      {"PlrSetProfileAttribute 2 of the edit buffer", 1,
       [](u16 left) {
         PlrResetEditBuffer();
         PlrSetProfileAttribute(nullptr, 2, left);
       }},
      {"PlrSetProfileAttribute 6 of the edit buffer", 1,
       [](u16 left) {
         PlrResetEditBuffer();
         PlrSetProfileAttribute(nullptr, 6, left);
       }},
      {"a new player in the edit buffer", 1,
       [&](u16 left) {
         handedness(left);
         PlrStartNewPlayer();
       }},
      {"a new slot", 0,
       [&](u16 left) {
         handedness(left);
         add_player();
       }},
      {"the saved-shot replay", 0,
       [this](u16 left) {
         SHOT_RECORD_HEADER h = Header();
         h.flags = left ? SHR_FLAG_LEFT_HANDED : 0;
         WriteSavedShot(h);
         ASSERT_EQ(GamReplaySavedShot(0, &h), 0);
       }},
  };
  for (const auto& row : rows) {
    for (u16 left : {0, 1}) {
      SCOPED_TRACE(std::string(row.writer) + (left ? ", left-handed" : ", right-handed"));
      PlrResetAll();
      handedness(!left);  // every player made before the writer is of the other hand
      row.write(left);
      EXPECT_EQ(PlrGetAttribute(2, row.edit_buffer), left);
      EXPECT_EQ(PlrGetAttribute(6, row.edit_buffer), left);
      if (GamIsSavedShotReplay()) GamEndSavedShotReplay();
    }
  }
}

// A set-up written after the replay of an ordinary one is one the checking load takes.
TEST_F(SavedShotReplayTest, ASetupWrittenAfterAReplayLoadsAgain) {
  const SHOT_RECORD_HEADER h = Header();
  WriteSavedShot(h);
  ASSERT_EQ(GamReplaySavedShot(0, &h), 0);
  GamEndSavedShotReplay();
  char name[] = "SETUP.BIN";
  i16 file = 0;
  ASSERT_EQ(FilOpen(&file, name, FIL_WRITE | FIL_BINARY), 0);
  ASSERT_EQ(GopWriteSetup(file, 0), 0);
  FilClose(file);
  ASSERT_EQ(FilOpen(&file, name, FIL_READ | FIL_BINARY), 0);
  MATCH_SETUP setup;
  ASSERT_EQ(GopReadSetup(file, &setup), 0);
  FilClose(file);
  EXPECT_EQ(GopLoadSetup(&setup), 1);
}

}  // namespace
