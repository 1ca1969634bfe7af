// After the shot: what the bar offers for each kind of rest, what each of its buttons does to
// the player and the flow, a recorded player's choices pressed without input, the options
// button's entries, its commands, and the move of a ball without a swing.
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/options.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/solids.h"
#include "game/aftershot.h"
#include "game/aftershot_seam.h"
#include "game/distance.h"
#include "game/drop.h"
#include "game/game.h"
#include "game/game_classes_fixture.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/roundflow.h"
#include "game/shotfile_fixture.h"
#include "game/shotfiles.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/windowids.h"
#include "platform/clock.h"
#include "core/playmode.h"
#include "screens/lessons/lessonmode.h"
#include "screens/lessons/scripts.h"
#include "swing/impact.h"
#include "swing/shot.h"
#include "tools/kit/course/files.h"

namespace {
// One metre in 16.16 fixed point, so -60 * M is 60 m down the -z axis, toward the pin that SetUp
// places at -100 * M.
const i32 M = 65536;
const u16 IN_PLAY = LIE_IN_PLAY;
// A lie word holds the in-play bit, the ground kind from bit 8 up and the material in the low
// bits. PlrLieGround and PlrLieMaterial take out the last two. kWater and kSpecialArea go without
// the in-play bit, and that is what makes the bar treat them as out of play.
const u16 kFairway = IN_PLAY | GND_FAIRWAY << 8 | 4;
const u16 kGreen = IN_PLAY | GND_FAIRWAY << 8 | PLR_MAT_GREEN;
const u16 kHoled = IN_PLAY | PLR_GND_HOLED << 8 | PLR_MAT_GREEN;
const u16 kWater = GND_REGION << 8 | 4;  // out of play
const u16 kSpecialArea = GND_FLIGHT_END << 8 | 4;

// What the fakes of the shot cycle and the round flow were asked, in order.
std::vector<std::string> calls;
std::vector<u16> entries;  // the kinds of the shot entries written
// The answers of the drop and match fakes. A test sets them before it shows the bar, and SetUp
// puts them back to 0 because these globals outlive a single test.
u16 drop_possible = 0;
u16 match_result = 0;
i32 holed_at[3];
u16 holed_lie = 0;

void Call(const std::string& what) { calls.push_back(what); }
// The initialisers are positional, so their order has to follow the members of
// GAM_AFTERSHOT_SERVICES. Lambdas that become plain function pointers can't capture, which is why
// all they record goes into the globals above.
const GAM_AFTERSHOT_SERVICES kFakes = {
    [](u16 choose) -> u16 {
      Call("next shot " + std::to_string(choose));
      return 1;
    },
    []() -> u16 {
      Call("continue play");
      return 1;
    },
    [](const i32 rest[3], u16 lie) {
      Call("hole out");
      for (int i = 0; i < 3; ++i) holed_at[i] = rest[i];
      holed_lie = lie;
    },
    [] { Call("penalise out of play"); },
    [] { Call("finish hole"); },
    []() -> u16 {
      Call("go back");
      return 1;
    },
    [](u16 slot, u16 hole, u16 kind) -> u16 {
      (void)slot;
      (void)hole;
      entries.push_back(kind);
      return 0;
    },
    [](u16 from_ball, u16 test_only) -> u16 {
      // A mere question whether a drop is possible gets its answer but leaves no record. Showing
      // the bar therefore adds nothing to calls, and "drop 0" there means that a drop was really
      // started.
      if (!test_only) Call("drop " + std::to_string(from_ball));
      return drop_possible;
    },
    [](u16, u16) { return match_result; },
};

// The messages the windows of the recording class received: wid, message, wParam.
struct MESSAGE {
  u16 wid, message, wparam;
  // Lets a test compare whole message lists with EXPECT_EQ. The lparam is not kept, so it plays no
  // part in the comparison.
  bool operator==(const MESSAGE& o) const {
    return wid == o.wid && message == o.message && wparam == o.wparam;
  }
};
std::vector<MESSAGE> messages;
const u16 kRecordingClass = 300;
// Keeps four kinds of message and hands every message to the default procedure, so windows of this
// class do nothing of their own. Creation, painting and the like stay out of the list, which lets
// tests compare it exactly.
i16 Recording(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_CLICK || message == MSG_LBUTTONDOWN || message == MSG_MOUSEENTER ||
      message == MSG_COMMAND)
    messages.push_back({WinGetWindowID(window), message, wparam});
  return WinDefWindowProc(window, message, wparam, lparam);
}
// The buttons of the bar tell what they receive before they act.
template <WINPROC proc>
i16 Watched(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Logged before the real procedure runs, so whatever the button sends in turn stands later in
  // the list. Recording also runs the default procedure; its result is dropped and the real
  // procedure's is returned.
  Recording(window, message, wparam, lparam);
  return proc(window, message, wparam, lparam);
}

// Common ground for the tests: the fakes are installed, two human players are added and slot 0 is
// current on hole 1. His ball lies at the origin on the fairway with the pin 100 m ahead, so a
// rest at -60 * M means 60 m played and 40 m left.
class AfterShotTest : public GameClassesTest {
 protected:
  void SetUp() override {
    GameClassesTest::SetUp();
    calls.clear();
    entries.clear();
    messages.clear();
    drop_possible = 0;
    match_result = 0;
    holed_lie = 0;
    GamSetAfterShotServices(&kFakes);
    // Both classes are registered before BuildScreen creates windows of them. The play window gets
    // the recording procedure too, so a click sent to it ends up in messages and starts no swing.
    WinRegisterClass(kRecordingClass, 4, Recording);
    WinRegisterClass(GAM_CLASS_PLAY_WINDOW, 4, Recording);
    BuildScreen();
    AddPlayer(PLR_OPT_HUMAN);
    AddPlayer(PLR_OPT_HUMAN);
    // Selection has to follow the adding of the players, and the ball position and lie set below
    // go to the player selected here.
    ASSERT_EQ(PlrSelect(0, 0), 0);
    CrsSetCurrentHole(1);
    const i32 pin[3] = {0, 0, -100 * M};
    CrsSetPinPosition(pin);
    const i32 tee[3] = {0, 0, 0};
    PlrSetBallPosition(tee);
    PlrSetBallLie(kFairway);
  }

  // The windows of the game screen the choices use.
  void BuildScreen() {
    u16 screen = 0;
    ASSERT_EQ(WinCreateWindow(&screen, WID_GAMESCREEN, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 640, 480,
                              WIN_ROOT, 32),
              0);
    struct PART {
      u16 wid, class_id, parent;
      u32 style;
    };
    const PART parts[] = {
        {GAM_WID_PLAYWINDOW, GAM_CLASS_PLAY_WINDOW, 200, WSTYLE_ENABLED},
        {206, 45, 200, WSTYLE_ENABLED},
        {248, CLS_TEXT, 206, 0},
        {249, CLS_TEXT, 206, 0},
        {218, CLS_DEFAULT, 200, WSTYLE_HIDDEN},
        {230, CLS_DEFAULT, 200, WSTYLE_HIDDEN | WSTYLE_ENABLED},
        {242, CLS_DEFAULT, 200, 0},
        {244, CLS_DEFAULT, 200, WSTYLE_HIDDEN},
        {246, CLS_DEFAULT, 200, WSTYLE_HIDDEN},
        {277, CLS_DEFAULT, 200, 0},
        {278, CLS_TEXT, 277, 0},
        {338, CLS_DEFAULT, 200, WSTYLE_ENABLED},
        {339, CLS_TEXT, 338, 0},
        {342, CLS_DEFAULT, 200, WSTYLE_HIDDEN},
        {359, CLS_DEFAULT, 200, WSTYLE_HIDDEN},
    };
    // Parents are looked up by window ID, so a row must come after its parent's: 206 before 248
    // and 249, 277 before 278, 338 before 339. The screen itself is created first for the same
    // reason.
    for (const PART& p : parts) {
      u16 window = 0;
      ASSERT_EQ(WinCreateWindow(&window, p.wid, p.class_id, p.style, 10, 10, 40, 20,
                                WinGetWinHandleFromWindowID(p.parent), 2),
                0)
          << p.wid;
    }
  }
  void AddPlayer(u8 options) {
    // The general defaults go in first and the fields the tests rely on are set over them. Options
    // of PLR_OPT_HUMAN make a player who chooses for himself; tests that want a recorded player
    // set the options to 0 afterwards.
    PLAYER_SLOT slot{};
    PlrInitNewSlot(&slot);
    slot.in_use = 1;
    slot.profile.options = options;
    slot.mulligans_left = 3;
    slot.hole_and_course = 1;  // on hole 1, as the set-up puts him
    u16 index = PLR_FIRST_FREE;
    ASSERT_EQ(PlrAddSlot(&slot, &index), 0);
  }
  static void Rest(const i32 position[3], u16 lie) {
    // Writes the rest straight into the ball state, as if a shot had just ended there, so no
    // flight has to be computed.
    BALL_STATE* ball = PhyGetBallState();
    for (int i = 0; i < 3; ++i) ball->rest[i] = position[i];
    ball->rest_lie = lie;
  }
  static bool Exists(u16 wid) { return WinIsWindowIDInUse(wid) != 0; }
  static bool Enabled(u16 wid) { return WinTestStyleByID(wid, WSTYLE_ENABLED) != 0; }
  static std::string Distance(i32 distance, u16 style) {
    char text[GAM_DISTANCE_TEXT_BYTES];
    GamFormatDistance(text, distance, style);
    return std::string(" ") + text;
  }
  // The bar for a ball at rest there, after the shot from the player's ball.
  void ShowResult(const i32 rest[3], u16 lie) {
    // The ball state and the arguments are given the same rest so that they agree. A failed ASSERT
    // in here leaves only this helper, and the calling test runs on.
    Rest(rest, lie);
    // The call gets a copy, so whatever it does to its array leaves the caller's constant rest
    // alone.
    i32 copy[3] = {rest[0], rest[1], rest[2]};
    ASSERT_EQ(GamShowShotResult(copy, lie), 0);
    ASSERT_TRUE(Exists(WID_AFTERSHOTBAR));
  }
  // Toggle buttons act on the command for a click, unlike the continue button, which the tests
  // press with MSG_CLICK.
  static void Toggle(u16 wid) { WinSendMessageByID(wid, MSG_COMMAND, CMD_TOGGLE_CLICKED, 0); }
};

// ---- the bar ----

struct RESULT_CASE {
  // One rest and what the bar must show for it. The length is measured from the ball's start to
  // the rest and the distance left from the rest to the pin, both in a straight line.
  const char* name;
  i32 rest[3];
  u16 rest_lie;
  u8 gimmie;
  u16 drop_possible;
  i32 length, left;  // 16.16 metres
  bool continue_on, pick_up, penalty, drop;
};
// For the rest at 48, -36 the length is the root of 48² + 36², which is 60 m. To the pin it is 48
// across and 64 along, so 80 m are left. With a gimmie of 61, half a metre is near enough for the
// pick-up, while 40000 units, 40000 / 65536 or about 0.6104 m, are not.
const RESULT_CASE kResultCases[] = {
    // From 0, 0, 0 with the pin 100 m ahead.
    {"HoledShowsTheStartsDistanceToThePinAndNothingLeft",
     {0, 0, -100 * M},
     kHoled,
     61,
     0,
     100 * M,
     0,
     true,
     false,
     false,
     false},
    {"InPlayShowsTheStraightLengthAndTheDistanceLeft",
     {48 * M, 0, -36 * M},
     kFairway,
     0,
     1,
     60 * M,
     80 * M,
     true,
     false,
     false,
     false},
    {"WithinTheGimmieOffersThePickUp",
     {0, 0, -(100 * M - M / 2)},
     kGreen,
     61,
     0,
     100 * M - M / 2,
     M / 2,
     true,
     true,
     false,
     false},
    {"JustOutsideTheGimmieOffersNoPickUp",
     {0, 0, -(100 * M - 40000)},
     kGreen,
     61,
     0,
     100 * M - 40000,
     40000,
     true,
     false,
     false,
     false},
    {"OutOfPlayOffersPenaltyAndDropButNoContinue",
     {0, 0, -60 * M},
     kWater,
     0,
     1,
     60 * M,
     40 * M,
     false,
     false,
     true,
     true},
    {"OutOfPlayWithoutADropPointOffersNoDrop",
     {0, 0, -60 * M},
     kWater,
     0,
     0,
     60 * M,
     40 * M,
     false,
     false,
     true,
     false},
    {"OutOfPlayInASpecialAreaOffersNoDrop",
     {0, 0, -60 * M},
     kSpecialArea,
     0,
     1,
     60 * M,
     40 * M,
     false,
     false,
     true,
     false},
};

class ShotResultTest : public AfterShotTest, public testing::WithParamInterface<RESULT_CASE> {};

TEST_P(ShotResultTest, TheBarOffersTheChoicesOfTheRest) {
  const RESULT_CASE& c = GetParam();
  PlrSetGimmieDistance(c.gimmie);
  // The gimmie distance and the drop answer have to stand before the bar is shown, since the bar
  // settles its buttons from them as it is built.
  drop_possible = c.drop_possible;
  ShowResult(c.rest, c.rest_lie);

  // Feet and inches when the rest is on the green, yards otherwise.
  const bool green = PlrLieMaterial(c.rest_lie) == PLR_MAT_GREEN;
  EXPECT_EQ(Text(Window(GAM_WID_DISTANCE_LEFT)), Distance(c.left, green ? 4 : 8));
  // The length keeps style 8 even when the ball rests on the green; only the distance left changes
  // its style there.
  EXPECT_EQ(Text(Window(GAM_WID_SHOT_LENGTH)), Distance(c.length, 8));
  EXPECT_TRUE(WinIsShownByID(WID_AFTERSHOTBAR));
  EXPECT_TRUE(Enabled(GAM_WID_NEXTSHOT));
  EXPECT_EQ(Exists(GAM_WID_CONTINUE), c.continue_on);
  if (c.continue_on) {
    EXPECT_TRUE(Enabled(GAM_WID_CONTINUE));
  }
  // Pick-up and drop may be present but dimmed, so they count as offered only when the window both
  // exists and is enabled. For continue and penalty, existence alone makes the difference.
  EXPECT_EQ(Exists(GAM_WID_PICKUP) && Enabled(GAM_WID_PICKUP), c.pick_up);
  EXPECT_EQ(Exists(GAM_WID_PENALTY), c.penalty);
  EXPECT_EQ(Exists(GAM_WID_DROP) && Enabled(GAM_WID_DROP), c.drop);
  // Saving the shot goes together with continue: a rest out of play offers neither.
  EXPECT_EQ(Exists(GAM_WID_SAVESHOT), c.continue_on);
  // The pointer waits on the choice that goes on: continue, or the penalty out of play.
  i16 x, y;
  u16 w, h;
  ASSERT_EQ(
      WinGetRectFromWindowID(c.continue_on ? GAM_WID_CONTINUE : GAM_WID_PENALTY, &x, &y, &w, &h),
      0);
  const CURSOR_SLOT* pointer = ScrGetCursorSlot(ScrGetCursor());
  // The slot holds the corner of the pointer's image, so the hotspot is added to get the point it
  // aims at, which must be the middle of the button.
  EXPECT_EQ(pointer->x + pointer->hotspot_x, x + w / 2);
  EXPECT_EQ(pointer->y + pointer->hotspot_y, y + h / 2);
  EXPECT_FALSE(WinIsShownByID(242));  // the golfer goes for the bar
}
INSTANTIATE_TEST_SUITE_P(Rests, ShotResultTest, testing::ValuesIn(kResultCases),
                         [](const testing::TestParamInfo<RESULT_CASE>& info) {
                           return std::string(info.param.name);
                         });

// The lie outweighs the match result here: although result 3 decides the hole, a ball out of play
// gets the penalty button and no continue.
TEST_F(AfterShotTest, AMatchHoleLostWithTheBallOutOfPlayStillOffersThePenalty) {
  GopSetOption(GOP_MATCH_TYPE, 1);
  match_result = 3;
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kWater);
  EXPECT_TRUE(Exists(GAM_WID_PENALTY));
  EXPECT_FALSE(Exists(GAM_WID_CONTINUE));
}

TEST_F(AfterShotTest, ADecidedMatchHoleContinuesThroughTheScorecardButton) {
  GopSetOption(GOP_MATCH_TYPE, 1);
  const struct {
    u16 result;
    u16 text;
  } cases[] = {{0, 4}, {1, 273}, {2, 274}, {3, 275}};
  const i32 rest[3] = {0, 0, -100 * M};
  for (const auto& c : cases) {
    match_result = c.result;
    ShowResult(rest, kHoled);
    // The window ID stays the same, but a decided hole gives it another class: 89 for results 1 to
    // 3, 51 while the hole is still open at 0.
    EXPECT_EQ(WinGetClassID(Window(GAM_WID_CONTINUE)), c.result ? 89 : 51) << c.result;
    u16 bar = Window(WID_AFTERSHOTBAR);
    // The bar has to go before the next pass, or the existence check in ShowResult could be met by
    // the old one.
    WinDestroyWindow(&bar);
  }
}

// ---- the buttons ----

TEST_F(AfterShotTest, ContinueCountsTheStrokeAndGoesOnFromTheRest) {
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kFairway);
  WinSendMessageByID(GAM_WID_CONTINUE, MSG_CLICK, 0, 0);
  EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
  // The player had no stroke on the hole before, so counting this one gives 1.
  EXPECT_EQ(PlrGetShotNumber(), 1);
  i32 ball[3];
  PlrGetBallPosition(ball);
  EXPECT_EQ(ball[2], -60 * M);
  EXPECT_EQ(PlrGetBallLie(), kFairway);
  EXPECT_EQ(calls, std::vector<std::string>{"continue play"});
  EXPECT_EQ(entries, std::vector<u16>{SHT_NORMAL});
  EXPECT_EQ(GamGetAfterShotMode(), 0);
  EXPECT_EQ(GamGetAnnounceFlag(), 1);
}

TEST_F(AfterShotTest, ContinueAfterAHoledBallIsTheHoleOut) {
  const i32 rest[3] = {0, 0, -100 * M};
  ShowResult(rest, kHoled);
  WinSendMessageByID(GAM_WID_CONTINUE, MSG_CLICK, 0, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hole out"});
  EXPECT_EQ(holed_at[2], -100 * M);
  EXPECT_EQ(holed_lie, kHoled);
}

TEST_F(AfterShotTest, PickUpEndsTheHoleAsAHoleOutWithAPickUpEntryForAHuman) {
  for (u8 options : {u8{PLR_OPT_HUMAN}, u8{0}}) {
    SCOPED_TRACE(options ? "human" : "recorded");
    calls.clear();
    entries.clear();
    PlrCurrentSlot()->profile.options = options;
    // The first pass marks the hole as played out, so the mark is cleared for the second pass to
    // prove that it is set again.
    PlrCurrentSlot()->played_out[0] = 0;
    PlrSetShotNumber(3);
    PlrSetGimmieDistance(61);
    const i32 rest[3] = {0, 0, -(100 * M - M / 4)};
    ShowResult(rest, kGreen);
    ASSERT_TRUE(Enabled(GAM_WID_PICKUP));
    Toggle(GAM_WID_PICKUP);
    EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
    EXPECT_EQ(PlrGetShotNumber(), 4);
    EXPECT_EQ(PlrCurrentSlot()->played_out[0], 1);
    EXPECT_EQ(calls, std::vector<std::string>{"hole out"});
    // The ball lay on the green a quarter of a metre from the pin. The hole out is told of a holed
    // ball all the same: the ground kind is replaced and the in-play bit is kept.
    EXPECT_EQ(PlrLieGround(holed_lie), PLR_GND_HOLED);
    EXPECT_EQ(holed_lie & IN_PLAY, IN_PLAY);
    // Only the human's choice is written to the shot file; the recorded player's pass must leave
    // entries empty.
    EXPECT_EQ(entries, options ? std::vector<u16>{SHT_PICKUP} : std::vector<u16>{});
    EXPECT_EQ(GamIsPickedUp(), 0);
  }
}

TEST_F(AfterShotTest, NextShotCountsNothingAndClicksThePlayWindowAtOnce) {
  PlrSetShotNumber(2);
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kFairway);
  Toggle(GAM_WID_NEXTSHOT);
  EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
  EXPECT_EQ(PlrGetShotNumber(), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"next shot 0"});
  EXPECT_EQ(messages, (std::vector<MESSAGE>{{GAM_WID_PLAYWINDOW, MSG_CLICK, 0}}));
  // Mode 1 sets the next shot apart from the mulligan and the penalty, which leave 2, and from
  // continue, which leaves 0.
  EXPECT_EQ(GamGetAfterShotMode(), 1);
  EXPECT_EQ(GamGetAnnounceFlag(), 0);
  EXPECT_TRUE(entries.empty());
}

TEST_F(AfterShotTest, TheMulligansLabelDimsBelowTwoLeft) {
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kFairway);
  const u16 label = WinGetChildSlot(Window(GAM_WID_MULLIGAN), 1);
  for (u8 left : {u8{3}, u8{2}, u8{1}, u8{0}}) {
    PlrSetMulligansLeft(left);
    // The leave command makes the button colour its label again from the mulligans left: 3 and 2
    // give 32, 1 and 0 give 25.
    WinSendMessageByID(GAM_WID_MULLIGAN, MSG_COMMAND, CMD_TOGGLE_LEFT, 0);
    EXPECT_EQ(WinGetTextRecord(label)->text_colour, left < 2 ? 25 : 32) << int{left};
  }
}

TEST_F(AfterShotTest, AMulliganPlaysTheShotAgainWithoutCountingIt) {
  PlrSetShotNumber(2);
  PlrSavePreviousState();
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kFairway);
  Toggle(GAM_WID_MULLIGAN);
  // AddPlayer gave 3 mulligans and one is spent. The shot number stays at 2, so the replayed
  // stroke is not counted.
  EXPECT_EQ(PlrGetMulligansLeft(), 2);
  EXPECT_EQ(PlrGetShotNumber(), 2);
  EXPECT_EQ(DrpHasPreviousPosition(), 0);
  EXPECT_EQ(calls, std::vector<std::string>{"next shot 0"});
  EXPECT_EQ(GamGetAfterShotMode(), 2);
  EXPECT_EQ(GamGetAnnounceFlag(), 1);
  EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
}

TEST_F(AfterShotTest, APenaltyAddsTwoStrokesAndLeavesTheBall) {
  for (u8 options : {u8{PLR_OPT_HUMAN}, u8{0}}) {
    SCOPED_TRACE(options ? "human" : "recorded");
    calls.clear();
    entries.clear();
    // A timer left over from an earlier step would spoil both the count on the play window and the
    // time to the next timer checked below.
    WinKillTimers(WIN_ANY, WIN_ANY);
    PlrCurrentSlot()->profile.options = options;
    PlrSetShotNumber(1);
    const i32 rest[3] = {0, 0, -60 * M};
    ShowResult(rest, kWater);
    Toggle(GAM_WID_PENALTY);
    EXPECT_EQ(PlrGetShotNumber(), 3);
    i32 ball[3];
    PlrGetBallPosition(ball);
    // The ball is still at the point it was played from, not at the rest 60 m on, while the shot
    // number goes from 1 to 3.
    EXPECT_EQ(ball[2], 0);
    EXPECT_EQ(calls, std::vector<std::string>{"next shot 0"});
    EXPECT_EQ(GamGetAfterShotMode(), 2);
    EXPECT_EQ(GamGetAnnounceFlag(), options ? 1 : 0);
    EXPECT_EQ(entries, options ? std::vector<u16>{SHT_PENALTY} : std::vector<u16>{});
    // A recorded player's next swing is clicked 100 ms later.
    const u16 play = Window(GAM_WID_PLAYWINDOW);
    EXPECT_EQ(WinCountTimers(play, MSG_CLICK), options ? 0 : 1);
    if (!options) {
      EXPECT_EQ(WinTimeToNextTimer(1000), 100u);
    }
  }
}

TEST_F(AfterShotTest, TheDropButtonStartsTheDropFromTheBall) {
  drop_possible = 1;
  const i32 rest[3] = {0, 0, -60 * M};
  ShowResult(rest, kWater);
  Toggle(GAM_WID_DROP);
  EXPECT_EQ(calls, std::vector<std::string>{"drop 0"});
  // The bar's drop passes 0 and leaves mode 2, whereas the drop back from the options box passes 1
  // and leaves mode 1.
  EXPECT_EQ(DrpGetMode(), 2);
  EXPECT_EQ(entries, std::vector<u16>{SHT_DROP});
  EXPECT_TRUE(WinIsShownByID(242));
  EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
}

TEST_F(AfterShotTest, TheScorecardButtonOfADecidedHolePutsBothBallsInAndEndsTheHole) {
  GopSetOption(GOP_MATCH_TYPE, 1);
  const struct {
    const char* name;
    u16 result;
    i32 rest[3];
    u16 rest_lie;
    u16 strokes;  // the current player's, from 2 before the shot
    u32 holes_counted;
  } cases[] = {
      {"holed and won", 1, {0, 0, -100 * M}, kHoled, 2, 1},
      {"lost short of the hole", 3, {0, 0, -90 * M}, kGreen, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Slot 0 comes last so that it is the current player when the bar is shown. Shot number, lie
    // and played-out mark are set anew because the pass before left both balls holed.
    for (u16 slot : {u16{1}, u16{0}}) {
      ASSERT_EQ(PlrSelect(slot, 0), 0);
      PlrSetShotNumber(slot == 0 ? 2 : 4);
      PlrSetBallLie(kFairway);
      PlrCurrentSlot()->played_out[0] = 0;
    }
    match_result = c.result;
    // The profile's totals keep growing from pass to pass, so a copy from before the shot is
    // needed to see what this hole adds.
    const PLAYER_PROFILE before = PlrGetSlot(0)->profile;
    ShowResult(c.rest, c.rest_lie);
    ASSERT_EQ(WinGetClassID(Window(GAM_WID_CONTINUE)), 89);
    WinSendMessageByID(GAM_WID_CONTINUE, MSG_CLICK, 0, 0);
    EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
    EXPECT_EQ(calls, std::vector<std::string>{"finish hole"});
    EXPECT_EQ(PlrGetCurrentIndex(), 0);
    // Starting from 2, the holed ball leaves the shot number at 2, while the ball put in from 10 m
    // short makes it 3. The profile gains one stroke either way.
    EXPECT_EQ(PlrGetShotNumber(), c.strokes);
    EXPECT_EQ(PlrLieGround(PlrGetBallLie()), PLR_GND_HOLED);
    EXPECT_EQ(PlrCurrentSlot()->played_out[0], c.result == 1 ? 1 : 0);
    // A holed ball marks the hole finished before its statistics: the hole counts, with its
    // holing stroke. A ball put in for the player counts the stroke it adds, not the hole.
    EXPECT_EQ(PlrCurrentSlot()->profile.holes_played - before.holes_played, c.holes_counted);
    EXPECT_EQ(PlrCurrentSlot()->profile.strokes - before.strokes, 1u);
    // The opponent's ball goes in at the pin, with a stroke, and his hole result is stored.
    const PLAYER_SLOT* opponent = PlrGetSlot(1);
    EXPECT_EQ(PlrLieGround(opponent->lie), PLR_GND_HOLED);
    EXPECT_EQ(opponent->ball[2], -100 * M);
    // He stood at 4 and the stroke that puts his ball in makes 5, which is also stored as his
    // result for the first hole, at index 0.
    EXPECT_EQ(opponent->shot, 5);
    EXPECT_EQ(opponent->strokes[0], 5);
    EXPECT_EQ(GamGetAfterShotMode(), 0);
  }
}

TEST_F(AfterShotTest, AfterADropInPracticeTheSamePlayerGoesOnWithoutTheBar) {
  PlrSavePreviousState();
  const i32 moved[3] = {0, 0, -50 * M};
  PlrSetBallPosition(moved);
  // Set beforehand so that the count of 0 further down shows the waiting commentary being
  // cancelled.
  WinSetTimer(5000, Window(WID_GAMESCREEN), MSG_GS_COMMENTARY, 4, 0);
  GamReplayAfterDrop();
  EXPECT_EQ(DrpHasPreviousPosition(), 0);
  EXPECT_EQ(WinCountTimers(Window(WID_GAMESCREEN), MSG_GS_COMMENTARY), 0);
  EXPECT_EQ(GamGetAfterShotMode(), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"next shot 0"});
}

// ---- a recorded player's choices ----

struct RECORDED_CASE {
  const char* name;
  u16 shot_type;
  i32 rest[3];
  u16 rest_lie;
  std::vector<MESSAGE> pressed;
};
// A plain button goes down and is clicked; a toggle is entered first and acts on its clicked
// command. Where 262, the continue button, exists it is refreshed first. Out of play there is
// none, so the penalty row starts with the toggle. The pick-up row ends with a click on 262.
const RECORDED_CASE kRecordedCases[] = {
    {"NormalPressesContinue",
     SHT_NORMAL,
     {0, 0, -60 * M},
     kFairway,
     {{262, MSG_COMMAND, CMD_REFRESH}, {262, MSG_LBUTTONDOWN, 0}, {262, MSG_CLICK, 0}}},
    {"PickUpPressesPickUp",
     SHT_PICKUP,
     {0, 0, -(100 * M - M / 4)},
     kGreen,
     {{262, MSG_COMMAND, CMD_REFRESH},
      {260, MSG_COMMAND, CMD_TOGGLE_ENTERED},
      {260, MSG_LBUTTONDOWN, 0},
      {260, MSG_COMMAND, CMD_TOGGLE_CLICKED},
      {262, MSG_CLICK, 0}}},
    {"PenaltyPressesPenalty",
     SHT_PENALTY,
     {0, 0, -60 * M},
     kWater,
     {{295, MSG_COMMAND, CMD_TOGGLE_ENTERED},
      {295, MSG_LBUTTONDOWN, 0},
      {295, MSG_COMMAND, CMD_TOGGLE_CLICKED}}},
};

class RecordedChoiceTest : public AfterShotTest, public testing::WithParamInterface<RECORDED_CASE> {
 protected:
  void SetUp() override {
    AfterShotTest::SetUp();
    PlrCurrentSlot()->profile.options = 0;
    PlrSetGimmieDistance(61);
    drop_possible = 1;
    // Registering the button classes again puts the watchers in place before the bar creates its
    // buttons, so the real procedures still act and their messages are logged as well.
    WinRegisterClass(51, 4, Watched<GamContinueButtonProc>);
    WinRegisterClass(47, 4, Watched<GamPickUpButtonProc>);
    WinRegisterClass(55, 4, Watched<GamPenaltyButtonProc>);
    WinRegisterClass(56, 4, Watched<GamDropButtonProc>);
  }
};

TEST_P(RecordedChoiceTest, TheRecordedButtonIsPressedWithoutInput) {
  const RECORDED_CASE& c = GetParam();
  Rest(c.rest, c.rest_lie);
  i32 rest[3] = {c.rest[0], c.rest[1], c.rest[2]};
  // This one call shows the bar, presses the recorded button and lets it act, so the messages and
  // the vanished bar can be checked straight after it.
  EXPECT_EQ(GamReplayRecordedShot(rest, c.rest_lie, c.shot_type), 0);
  EXPECT_EQ(messages, c.pressed);
  EXPECT_FALSE(Exists(WID_AFTERSHOTBAR));
  EXPECT_TRUE(entries.empty());  // a recorded player writes none
}
INSTANTIATE_TEST_SUITE_P(Choices, RecordedChoiceTest, testing::ValuesIn(kRecordedCases),
                         [](const testing::TestParamInfo<RECORDED_CASE>& info) {
                           return std::string(info.param.name);
                         });

class RecordedDropTest : public RecordedChoiceTest {
 protected:
  void SetUp() override {
    RecordedChoiceTest::SetUp();
    // Plain recording windows take the places of the step button, 1291, and the confirmation,
    // 1292, so the clicks on them appear in messages.
    for (u16 wid : {u16{1291}, u16{1292}}) {
      u16 window = 0;
      ASSERT_EQ(WinCreateWindow(&window, wid, kRecordingClass, WSTYLE_ENABLED, 0, 0, 10, 10,
                                Window(WID_GAMESCREEN), 0),
                0);
    }
    ASSERT_EQ(SvrCreateSaveFolders(), 0);
    // With four shots behind him the next entry is the fifth, index 4, which is the one Entries
    // varies. The save folders are made first because the shot file is written into them.
    PlrSetShotNumber(4);
  }
  // The hole's entries: three without a record, then drop backs of 1, then `steps`, then 2
  // steps, so that the steps clicked tell which entry was read.
  void Entries(u16 fifth_kind, u16 steps) {
    // The file goes under the current player and hole, where the replay looks. Entries without a
    // record still take up a place, and this puts fifth_kind at index 4.
    WriteShotEntries(PlrGetCurrentIndex(), CrsGetCurrentHole(),
                     {{SHT_NO_RECORD, 0},
                      {SHT_NO_RECORD, 0},
                      {SHT_NO_RECORD, 0},
                      {SHT_DROPBACK, 1},
                      {fifth_kind, steps},
                      {SHT_DROPBACK, 2}});
  }
};

// The step window here moves no ball: the replay stops after its first click (the real panel's
// steps are the drop's own tests).
TEST_F(RecordedDropTest, ADropPressesDropThenTheDropBackStepsAndTheConfirmation) {
  Entries(SHT_DROPBACK, 3);  // the entry of the next shot is the fifth
  i32 rest[3] = {0, 0, -60 * M};
  Rest(rest, kWater);
  EXPECT_EQ(GamReplayRecordedShot(rest, kWater, SHT_DROP), 0);
  const std::vector<MESSAGE> pressed = {{296, MSG_COMMAND, CMD_TOGGLE_ENTERED},
                                        {296, MSG_LBUTTONDOWN, 0},
                                        {296, MSG_COMMAND, CMD_TOGGLE_CLICKED},
                                        {1291, MSG_CLICK, 0},
                                        {1292, MSG_MOUSEENTER, 0},
                                        {1292, MSG_LBUTTONDOWN, 0},
                                        {1292, MSG_CLICK, 0}};
  EXPECT_EQ(messages, pressed);
  EXPECT_EQ(calls, std::vector<std::string>{"drop 0"});
}

TEST_F(RecordedDropTest, ARecordedRoundWithAnUnknownChoiceOrADropWithoutItsDropBackEnds) {
  // The fifth entry is no drop back here, so a recorded drop finds the wrong kind in its place and
  // the round ends with a message. The unknown type 7 below ends it whatever the file holds.
  Entries(SHT_NO_RECORD, 0);
  i32 rest[3] = {0, 0, -60 * M};
  Rest(rest, kWater);
  EXPECT_NE(FatalText([&] {
              GamReplayRecordedShot(rest, kWater, SHT_DROP);
            }).find("Invalid saved shot: Should be SHT_DROPBACK"),
            std::string::npos);
  EXPECT_NE(FatalText([&] {
              GamReplayRecordedShot(rest, kWater, 7);
            }).find("Unknown shot type in recorded round : 7."),
            std::string::npos);
}

// ---- the options button ----

TEST_F(AfterShotTest, TheOptionsBoxOffersTheEntriesOfThePlay) {
  const struct {
    const char* name;
    u16 practice, match_type, lie;
    bool previous;
    u16 drop;
    u32 mask;
  } cases[] = {
      {"practice", 1, 0, PLR_TEE_LIE, false, 0, 0x24},
      {"practice with a drop", 1, 0, kFairway, true, 1, 0x24 | 0x40 | 0x80},
      {"stroke play on the tee", 0, 0, PLR_TEE_LIE, false, 0, 0x3A | 0x100},
      {"stroke play on the fairway", 0, 0, kFairway, false, 0, 0x3A},
      {"match play with a previous position", 0, 1, kFairway, true, 0, 0x3A | 0x200 | 0x40},
      {"match play on the tee", 0, 1, PLR_TEE_LIE, false, 0, 0x3A | 0x200 | 0x100},
  };
  // The mask starts at 0x24 in practice and 0x3A in a round. A previous position adds 0x40, a
  // possible drop in practice 0x80, match play 0x200 and the tee in a round 0x100, so match play
  // on the tee gives 0x3A + 0x200 + 0x100 = 0x33A.
  for (const auto& c : cases) {
    PmdSetPractice(c.practice);
    GopSetOption(GOP_MATCH_TYPE, c.match_type);
    drop_possible = c.drop;
    const i32 start[3] = {0, 0, 0};
    PlrSetBallPosition(start);
    // The state is saved in every row, but a saved position equal to the ball's own does not count
    // as a previous one. Only the rows that move the ball afterwards get 0x40.
    PlrSavePreviousState();
    if (c.previous) {
      const i32 moved[3] = {0, 0, -50 * M};
      PlrSetBallPosition(moved);
    }
    PlrSetBallLie(c.lie);
    EXPECT_EQ(GamOptionsBoxMask(), c.mask) << c.name;
  }
}

TEST_F(AfterShotTest, TheOptionsButtonOpensAndClosesTheBox) {
  // With this option on, closing the box shows and enables 218, although BuildScreen made it
  // hidden and without the enabled style.
  OptSetOption(OPT_PLAN_VIEW, 1);
  WinSendMessageByID(206, MSG_CLICK, 0, 0);
  ASSERT_TRUE(Exists(WID_OPTIONSROWS));
  // One row for each bit of the mask: 0x3A, for a round away from the tee, has four bits set.
  EXPECT_EQ(WinGetChildCount(Window(WID_OPTIONSROWS)), 4);
  EXPECT_TRUE(GamIsOptionsBoxOpen());
  EXPECT_FALSE(Enabled(230));
  EXPECT_FALSE(Enabled(218));  // hidden, so it catches no click under the box

  WinSendMessageByID(206, MSG_CLICK, 0, 0);
  EXPECT_FALSE(Exists(WID_OPTIONSROWS));
  EXPECT_FALSE(GamIsOptionsBoxOpen());
  EXPECT_TRUE(Enabled(230));
  EXPECT_TRUE(WinIsShownByID(218));
  EXPECT_TRUE(Enabled(218));

  // What the presentation's replay asks closes an open box and opens none.
  WinSendMessageByID(206, MSG_CLICK, 0, 0);
  GamCloseOptionsBox();
  EXPECT_FALSE(Exists(WID_OPTIONSROWS));
  GamCloseOptionsBox();
  EXPECT_FALSE(Exists(WID_OPTIONSROWS));
}

TEST_F(AfterShotTest, TheBoxsEntriesCarryOutTheirCommands) {
  const struct {
    u16 wid, practice;
    std::vector<std::string> calls;
    std::vector<u16> entries;
    u16 drop_mode;
  } cases[] = {
      {GAM_CMD_DROP_BACK, 0, {"drop 1"}, {}, 1},
      {GAM_CMD_PREVIOUS, 0, {}, {SHT_PREVIOUS}, 0},
      {GAM_CMD_QUIT_ROUND, 0, {}, {}, 0},
      {GAM_CMD_LEAVE, 1, {"go back"}, {}, 0},
  };
  // Every entry is offered: a drop is possible and a previous position saved.
  drop_possible = 1;
  PlrSavePreviousState();
  const i32 moved[3] = {0, 0, -50 * M};
  PlrSetBallPosition(moved);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wid);
    calls.clear();
    entries.clear();
    // The drop back row leaves mode 1, which would otherwise carry over into the rows that expect
    // 0.
    DrpSetMode(0);
    PmdSetPractice(c.practice);
    WinSendMessageByID(206, MSG_CLICK, 0, 0);
    // The move back itself needs the play screen (the drop's tests): offered, then forgotten.
    if (c.wid == GAM_CMD_PREVIOUS) PlrClearPreviousState();
    // The command closes the box itself, so each pass opens it again through 206 before it looks
    // up the entry's window.
    GamPanelCommand(Window(c.wid), MSG_CLICK);
    EXPECT_FALSE(GamIsOptionsBoxOpen());
    EXPECT_FALSE(Exists(WID_OPTIONSROWS));
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(DrpGetMode(), c.drop_mode);
  }
}

// ---- without a swing ----

TEST_F(AfterShotTest, ARefusedPositionBeepsAndIsNotTaken) {
  // The practice ground's files, with an area list that is out of play everywhere.
  for (const DEMO_FILE& f : DemoPracticeGroundFiles())
    WriteFile("DATA/" + f.name,
              f.name == "HOLE00.BRD" ? DemoEncodeAreaList(4, GND_FLIGHT_END, {}) : f.bytes);
  HOLE_INFO hole{};
  // This loader answers 1 when it succeeds, unlike the calls elsewhere in these tests that answer
  // 0.
  ASSERT_EQ(TerLoadGroundData(0, &hole), 1);
  // The virtual clock moves on by 1 at each read, so the wait for the beep ends without real time
  // passing.
  PltClockSetVirtual(1000, 1);
  i32 position[3] = {5 * M, 0, -20 * M};
  const u32 before = PltClockMs();
  EXPECT_EQ(GamPlayShotWithoutSwing(position, 0, 0), GAM_POSITION_REFUSED);
  // The refusal's beep: 200 ms, and the few the clock's reads move it on.
  EXPECT_GE(PltClockMs() - before, 200u);
  EXPECT_LT(PltClockMs() - before, 220u);
  i32 ball[3];
  PlrGetBallPosition(ball);
  // The refused position had x at 5 m, so 0 shows that the ball was not moved.
  EXPECT_EQ(ball[0], 0);
  EXPECT_EQ(PlrGetBallLie(), kFairway);
  // The load leaves these two blocks in hole for its caller to free; the solids are released by a
  // call of their own.
  MemFreeMemory(&hole.ground_surface);
  MemFreeMemory(&hole.area_list);
  SolFreeHole();
}
}  // namespace
