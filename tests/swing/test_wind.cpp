// The wind: the speed band from the options, the gusts replayed from a saved state, the
// inactive wind, the direction relative to the view, the seed from the local time, and the
// indicator window: its timer chain, its texts and the arrow frame for every direction.
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "../gfx/toolkit/toolkit_fixture.h"
#include "core/maths.h"
#include "core/options.h"
#include "course/provider.h"
#include "course/views.h"
#include "gfx/image.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/windowids.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/wind.h"

namespace toolkit_test {
namespace {
// The map lives inside a function because the hooks are plain function pointers without captures,
// so whatever they read or write has to be reachable without the fixture. It outlives a single
// test, which is why SetUp clears it.
std::map<u16, u16>& GameOptions() {
  static std::map<u16, u16> options;
  return options;
}
std::map<u16, i32>& Facts() {
  static std::map<u16, i32> facts;
  return facts;
}
// Indexing the map inserts a zero for an option that is not there, so an option a test never set
// reads as 0.
u16 Option(u16 option) { return GameOptions()[option]; }
void Fact(i32 id, i32 value) { Facts()[static_cast<u16>(id)] = value; }

const f64 kPi = 3.14159265358979;

// SetUp builds a game screen with the wind panel on it and the arrow, units and speed windows
// inside the panel. It neither activates the wind nor sets up a hole. A test does that itself,
// with its options already in place, because WndSetupHole turns them into the speed band.
class WindTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    GameOptions().clear();
    Facts().clear();
    static const MOU_SHOT_HOOKS shot = {Option};
    MouSetShotHooks(&shot);
    // The player callbacks listed here are cleared and only set_fact is given a function, so
    // whatever the wind reports about itself ends up in Facts().
    PrvEditPlayerProvider([](PRV_PLAYER_PROVIDER& p) {
      p.ball_lie = p.stance_word = nullptr;
      p.add_to_counter = nullptr;
      p.attribute = nullptr;
      p.is_recorded = p.is_left_handed = nullptr;
      p.club = nullptr;
      p.set_fact = Fact;
    });
    MouSetScreenHooks(nullptr);
    WinRegisterClass(CLS_WIND, 4, WndIndicatorProc);
    Make(WID_GAMESCREEN, 0, 0, 640, 480);
    u16 screen = WinGetWinHandleFromWindowID(WID_GAMESCREEN);
    u16 panel = 0, child = 0;
    ASSERT_EQ(
        WinCreateWindow(&panel, WID_WIND, CLS_WIND, WSTYLE_ENABLED, 524, 7, 100, 30, screen, 3), 0);
    ASSERT_EQ(WinCreateWindow(&child, WND_WID_ARROW, CLS_BITMAP, 0, 590, 7, 30, 30, panel, 0), 0);
    BITMAP_INFO strip{};
    // One column of square frames: 480 rows at 30 rows a frame make the 16 arrow frames.
    strip.width = strip.frame_width = strip.frame_height = 30;
    strip.height = 16 * 30;
    WinSetBitmapInfo(child, &strip);
    ASSERT_EQ(WinCreateWindow(&child, WND_WID_UNITS, CLS_TEXT, 0, 547, 11, 30, 12, panel, 0), 0);
    ASSERT_EQ(WinCreateWindow(&child, WND_WID_SPEED, CLS_TEXT, 0, 519, 11, 30, 12, panel, 0), 0);
    WinSetTextString(WinGetWinHandleFromWindowID(WND_WID_UNITS), "", 0);
    WinSetTextString(WinGetWinHandleFromWindowID(WND_WID_SPEED), "", 0);
  }
  void Options(u16 speed, u16 variability) {
    GameOptions()[GOP_WIND_SPEED] = speed;
    GameOptions()[GOP_WIND_VARIABILITY] = variability;
  }
  static std::string Text(u16 wid) {
    const TEXT_INFO* info = WinGetTextRecord(WinGetWinHandleFromWindowID(wid));
    return info ? WinRecordText(info) : "";
  }
  // View 0 looking along a heading (radians, 0 toward -z).
  static void LookAlong(f64 heading) {
    const i32 eye[3] = {0, 0, 0};
    // The target lies 100 x 65536 units from the eye: heading 0 puts it at -z, and a quarter turn
    // (pi / 2) puts it at +x.
    const i32 target[3] = {static_cast<i32>(std::sin(heading) * 6553600), 0,
                           static_cast<i32>(-std::cos(heading) * 6553600)};
    CamLookAt(eye, target, 0.8f, 0);
  }
  // Changes the direction alone, by way of the saved state: bytes 16 to 19 hold it with the low
  // byte first, so 8192 (0x2000) is written as 00 20 00 00 and a negative value as its two's
  // complement. The other bytes go back as they were saved. A change to the layout of the saved
  // state must be followed here.
  static void SetDirection(i32 direction) {
    u8 state[WND_STATE_BYTES];
    WndSaveState(state);
    for (u16 i = 0; i < 4; ++i) state[16 + i] = static_cast<u8>(direction >> (8 * i));
    WndRestoreState(state);
  }
};

TEST_F(WindTest, TheOptionsGiveTheSpeedBand) {
  const struct {
    u16 speed, variability;
    i32 min, max;  // 16.16 m/s
  } cases[] = {
      {100, 100, static_cast<i32>(15 * 65536 * 0.44704), static_cast<i32>(45 * 65536 * 0.44704)},
      {33, 0, static_cast<i32>(WndOptionToSpeed(33) * 0.44704),
       static_cast<i32>(WndOptionToSpeed(33) * 0.44704)},
      {0, 100, 0, 0},
      {50, 100, static_cast<i32>(7.5 * 65536 * 0.44704), static_cast<i32>(22.5 * 65536 * 0.44704)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.variability));
    Options(c.speed, c.variability);
    WndSetupHole(1234);
    EXPECT_EQ(WndConfig()->min_speed, c.min);
    EXPECT_EQ(WndConfig()->max_speed, c.max);
    // A freshly set up hole starts at the bottom of its band, before any gust step.
    EXPECT_EQ(WndState()->speed, c.min);
  }
  // The configuration is still that of the last case, 50 and 100: 22.5 mph x 0.44704 is 10.0584
  // m/s. Written-out numbers check the conversion apart from the expressions in the table.
  EXPECT_NEAR(WndConfig()->max_speed / 65536.0, 10.0584, 1e-4);
  Options(100, 100);
  WndSetupHole(1234);
  EXPECT_NEAR(WndConfig()->min_speed / 65536.0, 6.7056, 1e-4);
  EXPECT_NEAR(WndConfig()->max_speed / 65536.0, 20.1168, 1e-4);
  // Only a configuration beyond the options' reach meets the 50 mph cap.
  WIND_CONFIG c = *WndConfig();
  // Half of the variability lies on each side of the base, so 45 and 30 mph ask for a band from 30
  // to 60.
  c.base_speed = 45 * 65536;
  c.variability = 30 * 65536;
  WndClampSpeedBand(&c);
  // 0x320000 is 50 in 16.16. The cap cuts the upper end from 60 to 50 mph, and the lower end stays
  // at 30.
  EXPECT_EQ(c.max_speed, static_cast<i32>(0x320000 * 0.44704));
  EXPECT_EQ(c.min_speed, static_cast<i32>(30 * 65536 * 0.44704));
}

TEST_F(WindTest, NoWindGivesNoVelocityFrameOrFacts) {
  Options(0, 50);
  WndSetActive(1);
  WndSetupHole(99);
  // Values other than zero show which elements the step writes: x and z become 0, while the 6 in
  // the middle has to survive.
  i32 out[3] = {5, 6, 7};
  WndStepGusts(out, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 6);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(WndGetSpeedMph(), 0.0f);
  WndUpdateIndicator();
  // Starting from 99 shows that the frame number was really written and was not 0 beforehand.
  u16 frame = 99;
  WinGetAnimFrameByID(WND_WID_ARROW, &frame, 0);
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(Text(WND_WID_SPEED), "   0");
  EXPECT_TRUE(Facts().empty());
}

TEST_F(WindTest, TheSameSeedOrARestoredStateGivesTheSameGusts) {
  Options(100, 100);
  WndSetActive(1);
  // Each run sets the hole up again, which seeds the wind's generator, so nothing carries over
  // from the run before. Only x and z are kept, since the step leaves out[1] unset.
  auto run = [](u32 seed, u16 steps) {
    WndSetupHole(seed);
    std::vector<i32> v;
    for (u16 i = 0; i < steps; ++i) {
      i32 out[3];
      WndStepGusts(out, 0);
      v.push_back(out[0]);
      v.push_back(out[2]);
    }
    return v;
  };
  const std::vector<i32> first = run(777, 300), second = run(777, 300), other = run(778, 300);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // Speeds stay in the band; the velocity's size is the speed.
  WndSetupHole(5);
  u8 saved[WND_STATE_BYTES];
  for (u16 i = 0; i < 500; ++i) {
    i32 out[3];
    WndStepGusts(out, 0);
    ASSERT_GE(WndState()->speed, WndConfig()->min_speed);
    ASSERT_LE(WndState()->speed, WndConfig()->max_speed);
    // The components are rounded fixed-point values, so their length may miss the speed by 2048,
    // which is 1/32 m/s in 16.16.
    EXPECT_NEAR(std::hypot(out[0], out[2]), WndState()->speed, 2048);
    // The state is taken after the 201st step and 299 more follow, so the restore below has to go
    // back from a state that has moved on.
    if (i == 200) WndSaveState(saved);
  }
  std::vector<i32> recorded;
  WndRestoreState(saved);
  for (u16 i = 0; i < 100; ++i) {
    i32 out[3];
    WndStepGusts(out, 0);
    recorded.push_back(out[0]);
  }
  // The first replay has used up the restored state, so the same bytes are restored once more
  // before the second.
  WndRestoreState(saved);
  for (u16 i = 0; i < 100; ++i) {
    i32 out[3];
    WndStepGusts(out, 0);
    ASSERT_EQ(out[0], recorded[i]) << i;
  }
  // The shared generator is not drawn.
  MthRandSeed(42);
  // This is the first number after seed 42. Had the gust step drawn from the shared generator, the
  // draw after it would give a later number of the sequence.
  const u32 next = MthRandNext();
  MthRandSeed(42);
  i32 out[3];
  WndStepGusts(out, 2);
  EXPECT_EQ(MthRandNext(), next);
}

TEST_F(WindTest, AnInactiveWindIsStillAndComesBackFromNothing) {
  Options(100, 100);
  WndSetupHole(31);
  WndSetActive(1);
  i32 out[3];
  WndStepGusts(out, 2);
  EXPECT_GT(WndState()->speed, 0);
  WndSetActive(0);
  WndStepGusts(out, 0);
  EXPECT_EQ(WndState()->speed, 0);
  EXPECT_EQ(WndState()->direction, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 0);
  WndSetActive(1);
  // The speed has to climb from zero again. A step may leave it where it is, but none may lower
  // it, and the check after the loop makes sure that it rose at all.
  i32 last = 0;
  for (u16 i = 0; i < 10; ++i) {
    WndStepGusts(out, 0);
    EXPECT_GE(WndState()->speed, last);
    last = WndState()->speed;
  }
  EXPECT_GT(last, 0);
  // A direction away from the bearing (0) steps back toward it.
  SetDirection(8192);
  // A full turn is 32768, so the wind starts 90 degrees off its bearing and has to come at least
  // 22.5 degrees (2048) closer within 200 steps. The absolute value also covers a swing past the
  // bearing to the other side.
  for (u16 i = 0; i < 200; ++i) WndStepGusts(out, 2);
  EXPECT_LT(std::abs(WndState()->direction), 8192 - 2048);
}

TEST_F(WindTest, TheDirectionRelativeToTheViewAndTheFlag) {
  Options(50, 0);
  WndSetActive(1);
  // Mirrored -1: along the wind, where 0 and 32768 are the same direction and a rounding of
  // the view's heading decides between them.
  const struct {
    f64 view;       // radians
    i32 direction;  // of the wind
    // The wind's direction less the view's heading, wrapped into one turn of 32768. Looking along
    // pi / 2 (8192) with the wind at 0 gives 0 - 8192 + 32768 = 24576.
    i32 relative;
    // The flag is mirrored from 16384 upward; the cases at 16383 and 16384 lie on either side of
    // that change.
    i16 mirrored;
  } cases[] = {
      {0, 0, 32768, 1},     {kPi / 2, 8192, 32768, -1}, {kPi, 16384, 32768, -1},
      {0, 16384, 16384, 1}, {0, 8192, 8192, 0},         {kPi / 2, 0, 24576, 1},
      {0, -8192, 24576, 1}, {0, 16383, 16383, 0},       {kPi / 2, 16384, 8192, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.direction));
    LookAlong(c.view);
    SetDirection(c.direction);
    const i32 r = WndRelativeDirection();
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 32768);
    // The distance is measured around the circle: with 32768 expected, a result of 1 differs by
    // 32767, which the next line turns into 1.
    const i32 off = std::abs(r - c.relative) % 32768;
    EXPECT_LE(std::min(off, 32768 - off), 1);
    if (c.mirrored >= 0) {
      EXPECT_EQ(WndFlagMirrored(), c.mirrored);
    }
  }
}

TEST_F(WindTest, TheSeedComesFromTheLocalTime) {
  const PLT_LOCAL_TIME t = {59, 58, 23, 31, 11, 6, 365, 1998};
  PltClockSetLocalTime(&t);
  WndStartHole();
  // Each field is added after the sum so far is multiplied up. The factors are smaller than some
  // fields, so 58 on top of 59 x 32 carries into the bits above, and the whole wraps at 32 bits,
  // which needs unsigned arithmetic. The last field, 1998, takes no part.
  u32 seed = ((((((59u * 32 + 58) * 32 + 23) * 16 + 31) * 16 + 11) * 8 + 6) * 256 + 365);
  EXPECT_EQ(WndState()->random, seed);
  PltClockSetLocalTime(nullptr);
}

TEST_F(WindTest, TheIndicatorStepsEverySecondWhileShown) {
  Options(100, 100);
  WndSetActive(1);
  WndSetupHole(8);
  const u16 panel = WinGetWinHandleFromWindowID(WID_WIND);
  WIND_STATE before = *WndState();
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);
  // Forty steps: the generator moved as forty steps move it.
  const WIND_STATE after = *WndState();
  WndSetupHole(8);
  i32 out[3];
  for (u16 i = 0; i < 40; ++i) WndStepGusts(out, 0);
  EXPECT_EQ(WndState()->random, after.random);
  EXPECT_EQ(WndState()->speed, after.speed);
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);  // re-armed, not doubled
  // Hidden, the chain stops; a hidden game screen stops it too.
  WinSendMessage(panel, MSG_HIDE, 0, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
  // With the hidden bit set, the command must neither arm a timer nor step the gusts; the
  // unchanged generator value shows the latter.
  WinGetWindowRecord(panel)->style |= WSTYLE_HIDDEN;
  before = *WndState();
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
  EXPECT_EQ(WndState()->random, before.random);
  // The panel is shown again before the game screen is hidden, so that only the parent's bit can
  // stop the chain this time.
  WinGetWindowRecord(panel)->style &= ~WSTYLE_HIDDEN;
  WinGetWindowRecord(WinGetWinHandleFromWindowID(WID_GAMESCREEN))->style |= WSTYLE_HIDDEN;
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 0);
  EXPECT_EQ(WndState()->random, before.random);
  WinGetWindowRecord(WinGetWinHandleFromWindowID(WID_GAMESCREEN))->style &= ~WSTYLE_HIDDEN;
  WinSendMessage(panel, MSG_COMMAND, CMD_SETSTATE, 0);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);
  // The timer's message, once due, steps it again.
  before = *WndState();
  // Just past the one second of the chain. The message that comes due has to step the gusts and
  // leave one new timer in place of the spent one.
  PltClockAdvance(1001);
  WinAdvanceClock();
  WinAdvanceClock();
  WinDispatchTimers();
  EXPECT_NE(WndState()->random, before.random);
  EXPECT_EQ(WinCountTimers(panel, MSG_COMMAND), 1);
}

TEST_F(WindTest, TheIndicatorShowsTheSpeedInEitherUnits) {
  // Without variability the band is a single speed, so the figure is known without stepping the
  // gusts.
  Options(33, 0);
  WndSetActive(1);
  WndSetupHole(3);
  const f32 mph = WndGetSpeedMph();
  EXPECT_NEAR(mph, 9.9, 0.05);
  const struct {
    u16 imperial;
    const char* units;
    f32 factor;
  } cases[] = {{1, "mph", 1.0f}, {0, "km/h", 1.6f}};
  for (const auto& c : cases) {
    OptSetOption(OPT_IMPERIAL_UNITS, c.imperial);
    WndUpdateIndicator();
    char expected[16];
    // Rounded to a whole number and padded to four characters: 9.9 mph reads "  10", and 9.9 x 1.6
    // = 15.84 km/h reads "  16".
    std::snprintf(expected, sizeof expected, "%4.0f", mph * c.factor);
    EXPECT_EQ(Text(WND_WID_UNITS), WinGetTextByID(c.imperial ? WND_TEXT_MPH : WND_TEXT_KMH));
    EXPECT_EQ(Text(WND_WID_UNITS), c.units);
    EXPECT_EQ(Text(WND_WID_SPEED), expected);
  }
  EXPECT_EQ(Text(WND_WID_SPEED), "  16");
}

// Frame k of 16 shows the wind at relative direction -k x 22.5 degrees (clockwise from into
// the picture): every relative direction picks the frame within 11.25 degrees of it.
TEST(WindArrow, EveryDirectionPicksTheNearestOfSixteenFrames) {
  for (i32 degrees = 0; degrees < 360; ++degrees) {
    const i32 relative = degrees * 32768 / 360;
    const u16 frame = WndArrowFrame(relative, 16);
    ASSERT_LT(frame, 16);
    // The frames sit 1170 units, about 12.85 degrees, further round than plain multiples of 22.5.
    // For 90 degrees only frame 13 will do: 360 - 292.5 + 12.85 = 80.35, which is 9.65 away, while
    // frame 12 at 102.85 is 12.85 away.
    const f64 shown = std::fmod(360.0 - frame * 22.5 + 1170 * 360.0 / 32768, 360.0);
    f64 off = std::fabs(shown - degrees);
    // Takes the shorter way round the circle: direction 0 is served by frame 1 at 350.35 degrees,
    // which is 9.65 away and not 350.35.
    off = std::min(off, 360 - off);
    EXPECT_LE(off, 11.25 + 1e-9) << degrees;
  }
  // A strip without frames gives frame 0, with no division by the count.
  EXPECT_EQ(WndArrowFrame(12345, 0), 0);
}
}  // namespace
}  // namespace toolkit_test
