// The shot driver: the recording's limits, the playback and its events, deadlines, the
// evaluation's facts and rest lie, and the last playable point.
#include <algorithm>
#include <cmath>

#include "core/maths.h"
#include "flight_fixture.h"
#include "platform/crandom.h"

namespace flight_test {
namespace {

std::vector<std::pair<u32, i32>> played;
u16 commentary_on = 0;

class ShotTest : public FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    played.clear();
    commentary_on = 0;
    PHY_SHOT_HOOKS hooks{};
    hooks.play_effect = [](u32 sfx, i32, i32 volume, i32) {
      played.push_back({sfx, volume});
      return i32{1};
    };
    hooks.commentary_started = [] { return commentary_on; };
    PhySetShotHooks(&hooks);
  }
  static std::vector<std::pair<u32, i32>> Recorded() {
    std::vector<std::pair<u32, i32>> out;
    const BALL_STATE& b = *PhyGetBallState();
    for (u16 i = 0; i < b.event_count; ++i)
      out.push_back({PhyTrajectory()->events[i].kind, PhyTrajectory()->events[i].value});
    return out;
  }
};

TEST_F(ShotTest, PlaybackPastTheEndPlaysToTheLastSampleAndRestsThere) {
  Place(0, 0, 0, 2, 4, -25);
  SimulateToTheEnd();
  ASSERT_EQ(PhyIsShotDone(), 1);
  const BALL_STATE& b = *PhyGetBallState();
  PhyRestartPlayback();
  EXPECT_EQ(PhyIsBallMoving(), 1);
  i32 ball[3], ground[3];
  EXPECT_EQ(PhyBallAtTime(1193046 * 100, ball, ground), 1);  // 100 s: in play
  EXPECT_EQ(b.played_sample, b.sample_count);
  // The recording's eighths from the start, which is not rounded.
  for (u16 i = 0; i < 3; ++i) EXPECT_NEAR(ball[i], b.last_sample[i], 8);
  EXPECT_NEAR(ground[1], b.last_sample[3], 8);
  EXPECT_EQ(PhyGetRemainingMs(), 0);
  EXPECT_EQ(PhyIsBallMoving(), 0);
  i32 rest[3];
  PhyGetRestPosition(rest);
  EXPECT_NEAR(rest[0], ball[0], 8);
  EXPECT_NEAR(rest[2], ball[2], 8);
}

TEST_F(ShotTest, AShotThatNeverLandsEndsAtFourteenHundredSamples) {
  const struct {
    u16 flags;
    u16 end;
  } cases[] = {{0, BALL_AT_REST}, {BALL_IN_CUP, BALL_HOLED}};
  for (const auto& c : cases) {
    const i32 pin[3] = {0, 0, 0};
    CrsSetPinPosition(pin);
    BALL_STATE& b = Place(0, 20000, 0, 0, 0, 0);  // far above the pin, falling for ever
    b.motion = c.flags;
    SimulateToTheEnd();
    EXPECT_EQ(b.sample_count, PHY_MAX_SAMPLES);
    EXPECT_EQ(b.end_state, c.end);
    EXPECT_EQ(PhyGetLandingTimeMs(), 819175);
    EXPECT_EQ(PhyGetFlightTimeMs(), 35000);
  }
}

TEST_F(ShotTest, EveryRecordedEventFiresOnceOverAPlaybackAtAnyTimes) {
  // A lively path: every bounce on it sounds, strong or not.
  PhyResponseTables()->restitution[kPath] = 1100;
  PhyResponseTables()->sliding[kPath] = 0;
  BALL_STATE& b = Place(-75, 0.1, 75, 0, 0, 0);
  SimulateToTheEnd();
  EXPECT_GT(b.event_count, 20);
  EXPECT_EQ(b.event_count, b.landing_count);
  EXPECT_EQ(PhyTrajectory()->events[b.event_count].sample, PHY_NO_SAMPLE);
  // Played back at uneven times, repeated and past the end, each event sounds once in order.
  PhyRestartPlayback();
  i32 ball[3], ground[3];
  for (i32 ms : {0, 0, 130, 90, 1000, 1001, 7777, 20000, 20000, 36000, 50000})
    PhyBallAtTime(static_cast<i32>(ms * 1193.0465), ball, ground);
  EXPECT_EQ(played, Recorded());
  // A playback without effects moves the ball but fires nothing.
  played.clear();
  PhyRestartPlayback();
  PhyFireSampleEvents(2000, ball, ground, 0);
  EXPECT_TRUE(played.empty());
}

TEST_F(ShotTest, WithADeadlinePastOneStepIsMadeAndTheEvaluationWaits) {
  BALL_STATE& b = Place(0, 1, 0, 0, 0, 0);
  b.in_play = 0;
  EXPECT_EQ(PhySimulateShot(TimGetTicks() | 1), 0);
  EXPECT_EQ(b.sample_count, 0);  // out of play: no step
  b.in_play = 1;
  const u32 past = (TimGetTicks() - 100000) | 1;
  EXPECT_EQ(PhySimulateShot(past), 0);
  EXPECT_EQ(b.sample_count, 1);
  while (b.motion < BALL_AT_REST) PhySimulateShot(past);
  const u16 samples = b.sample_count;
  EXPECT_EQ(PhySimulateShot(past), 0);  // at rest, the deadline gone: the evaluation waits
  EXPECT_NE(b.motion, BALL_SHOT_DONE);
  EXPECT_EQ(b.sample_count, samples);
  EXPECT_EQ(PhySimulateShot(0), 1);
  EXPECT_EQ(b.motion, BALL_SHOT_DONE);
  EXPECT_EQ(PhySimulateShot(past), 1);  // already evaluated
}

TEST_F(ShotTest, TheEvaluationTellsTheShotsDistancesAndTheRoll) {
  // A ball that does not move (on bare ground, which no random offset tilts): no roll.
  Place(-75, 0, -275, 0, 0, 0).motion = BALL_CONTACT;
  SimulateToTheEnd();
  EXPECT_EQ(PhyGetShotFact(3), 0);
  EXPECT_EQ(PhyGetShotFact(0), 0);
  // A flight with a roll after it, ending far from the pin: facts 26 and 3 agree with the
  // recorded rest and carry, and 50 needs the commentary.
  commentary_on = 0;
  const BALL_STATE& b = Place(0, 0.1, 0, 0, 12, -25);
  SimulateToTheEnd();
  const f64 whole = std::hypot(b.rest[0], b.rest[2]);
  EXPECT_GT(b.carry, 0);
  EXPECT_EQ(PhyGetShotFact(3), static_cast<u16>((whole - b.carry) * 100 / whole));
  EXPECT_EQ(ShotFact(26),
            static_cast<i32>(std::hypot(whole, b.last_sample[1]) * 1.0936133 / 65536));
  EXPECT_EQ(ShotFact(50), -100);
  EXPECT_EQ(ShotFact(47), PhyGetShotFact(9));
}

TEST_F(ShotTest, TheFairwayCrossingIsNotToldWithinFiftyYardsOfTheHole) {
  commentary_on = 1;
  const i32 pin[3] = {0, 0, -40 * M};
  CrsSetPinPosition(pin);
  Place(0, 0.1, 0, 0, 8, -15);
  SimulateToTheEnd();
  EXPECT_LT(ShotFact(28), 50);
  EXPECT_EQ(ShotFact(50), -100);
}

TEST_F(ShotTest, TheLastPlayablePointOfAShotThatRolledOutIsBeforeTheStrip) {
  BALL_STATE& b = Place(190, 0, 0, 12, 0, 0);
  b.motion = BALL_CONTACT;
  SimulateToTheEnd();
  EXPECT_EQ(b.end_state, BALL_OUT);
  EXPECT_EQ(PhyGetRestLie() >> 8 & 0x7F, GND_FLIGHT_END);
  i32 point[3] = {-1, -1, -1};
  PhyLastPlayablePoint(point);
  EXPECT_LT(point[0], 200 * M);
  EXPECT_GT(point[0], 199 * M);  // within a step of the strip
  EXPECT_LT(TerLieAt(point, 0) >> 8 & 0x7F, GND_REGION);
  EXPECT_EQ(PhyGetRestLie() >> 8 & 0x7F, GND_FLIGHT_END);  // the rest lie kept
}

}  // namespace
}  // namespace flight_test

namespace flight_test {
namespace {

// Putts are rated by the distances before and after; a holed putt that was hard enough
// draws on the runtime generator against the streak threshold.
TEST_F(ShotTest, PuttsAreRatedByTheDistancesAndHardHoledPuttsByTheStreak) {
  BALL_STATE& b = *PhyGetBallState();
  const u16 green = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_GREEN;
  const u16 holed = LIE_IN_PLAY | 13 << 8 | MAT_GREEN;
  const u16 fringe = LIE_IN_PLAY | GND_FAIRWAY << 8 | MAT_FAIRWAY;
  const struct {
    u16 lie;
    f32 before, after;
    f64 score;
    i8 outcome;
    i32 hint;
  } cases[] = {
      {green, 10, 1, 1, static_cast<i8>(std::log((10 + 1 / 12.0) / (1 + 1 / 12.0)) - 0.7), -1},
      {green, 2, 5, 1, -1, -1},        // farther than before
      {fringe, 10, 1, 1, -1, -1},      // off the green: two less
      {green, 100, 0.001f, 1, 4, -1},  // clamped at 4
      {holed, 3, 0, 1, 3, -1},         // holed: one more, at least 2; too easy for a hint
      {green, 10, 0.3f, 5, 2, 0},      // a near miss of a hard putt: hint 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.after);
    b.putt = 1;
    b.putt_difficulty = 1;
    b.putt_score = c.score;
    b.lip = 0;
    b.rest_lie = c.lie;
    b.hint = -2;
    PhyRateShot(c.before, c.after, c.before);
    EXPECT_EQ(b.outcome, c.outcome);
    EXPECT_EQ(b.hint, c.hint);
  }
  // Hard holed putts: each draw above the threshold raises it with hint 1, else lowers it
  // with hint 2.
  PltSrand(5);
  std::vector<u16> draws;
  for (u16 i = 0; i < 20; ++i) draws.push_back(PltRand() & 0xFF);
  PltSrand(5);
  b.streak = 128;
  for (u16 draw : draws) {
    const u8 before = b.streak;
    b.rest_lie = holed;
    b.putt_score = 4;
    b.hint = -2;
    PhyRateShot(3, 0, 3);
    EXPECT_EQ(b.hint, draw > before ? 1 : 2);
    EXPECT_EQ(b.streak, draw > before ? before + 1 : before - 1);
  }
}

}  // namespace
}  // namespace flight_test
