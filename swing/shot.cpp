/*
 * Takes a shot from simulation through evaluation to playback, all on one shared ball state. Each
 * flight step is stored as a difference in a fixed track; when the motion ends, the result is
 * published as numbered facts, and playback sums the differences again to place the ball and fire
 * events. Playback keeps its own cursor, which may trail the simulation. PhyPreShotFacts must come
 * before the shot, since rating uses its putt figures and hint.
 */
#include "swing/shot.h"

#include <algorithm>
#include <cstring>

#include "audio/sound.h"
#include "core/maths.h"
#include "core/options.h"
#include "core/soundhook.h"
#include "course/areas.h"
#include "course/course.h"
#include "course/ground.h"
#include "course/materials.h"
#include "course/provider.h"
#include "course/views.h"
#include "gfx/screen.h"
#include "platform/crandom.h"
#include "swing/clubs.h"
#include "swing/flight.h"
#include "swing/impact.h"
#include "swing/lie.h"
#include "swing/mouse.h"
#include "swing/wind.h"

namespace {
const f64 PI = 3.1415927;
// Factors that take 16.16 metres straight to yards and feet.
const f64 YARDS = 1.0936133 / 65536, FEET = 3.2808399 / 65536;
const f64 TICKS_PER_SECOND = 1193046.5;
// Four milliseconds in ticks (4772), taken off a deadline so that a step begun just before the cut
// has time to finish.
const u32 DEADLINE_MARGIN = static_cast<u32>(4.0 * 1193.0465);
const u16 GND_HOLED = 13, GND_WATER = 18;
const u16 GOP_HOLES_LEFT = 7, GOP_WEATHER_DRYNESS = 10;
const u8 MAT_APRON = 2;
const u32 PHY_PHRASE_NEAR_PIN = 48695774;

PHY_TRAJECTORY phy_track;
PHY_SHOT_HOOKS phy_hooks;

BALL_STATE& Ball() { return *PhyGetBallState(); }

f64 Distance16(const i32 a[3], const i32 b[3]) {
  const f64 dx = static_cast<f64>(a[0]) - b[0], dy = static_cast<f64>(a[1]) - b[1],
            dz = static_cast<f64>(a[2]) - b[2];
  return MthSqrt(dx * dx + dy * dy + dz * dz);
}

// The heading of b - a: 0 toward -z, growing toward +x.
f64 Heading(const i32 from[3], const i32 to[3]) {
  return MthAtan2(static_cast<f64>(to[0]) - from[0], -(static_cast<f64>(to[2]) - from[2]));
}

i32 Degrees(f64 radians) { return MthTruncToI32(radians * 180 / PI); }

u16 GroundCode(u16 lie) { return static_cast<u16>(lie >> 8 & 0x7F); }

// Replaces the ground code and keeps the material; bit 15 survives only with keep_in_play. Lie
// 0x8502 with code 13 becomes 0x8D02, or 0x0D02 without it.
u16 WithGround(u16 lie, u16 code, u16 keep_in_play) {
  return static_cast<u16>((lie & (keep_in_play ? 0x80FF : 0x00FF)) | code << 8);
}

void FlagSection(u16 section) {
  if (phy_hooks.flag_section) phy_hooks.flag_section(section);
}

void SetNearPinFact(const BALL_STATE& b) {
  // The root is in metres, and 36 / 0.9144 makes it inches. The fact is -100 when the ball is
  // holed or never came within 120 inches.
  const f64 inches = MthSqrt(b.closest_pin_squared) * 36 / 0.9144;
  const bool holed = GroundCode(b.rest_lie) == GND_HOLED;
  PhySetFact(43, holed || inches > 120 ? -100 : MthTruncToI32(inches));
}

void BallPosition(i32 out[3]) {
  if (phy_hooks.ball_position)
    phy_hooks.ball_position(out);
  else
    std::memcpy(out, Ball().start, 3 * sizeof(i32));
}

// One recorded sample of the simulated position, and its event.
void RecordSample(BALL_STATE& b) {
  const u16 n = b.sample_count;
  for (u16 i = 0; i < 4; ++i) {
    // Differences are taken between rounded positions, so dividing by 8 is exact and rounding
    // errors do not add up in playback. After 1000, a position of 1013 rounds to 1008 and is
    // stored as 1. The fourth column is the ground height.
    const i32 rounded = static_cast<i32>(static_cast<u32>(b.position[i]) & ~7u);
    phy_track.track[i][n] = (rounded - b.last_sample[i]) / 8;
    b.last_sample[i] = rounded;
  }
  if (b.pending_kind != PHY_NO_EVENT && b.event_count < PHY_MAX_EVENTS) {
    phy_track.events[b.event_count++] = {n, b.pending_kind, b.pending_value};
    // Ends the list with a sample number that matches no sample. The array therefore needs one
    // entry beyond PHY_MAX_EVENTS.
    phy_track.events[b.event_count].sample = PHY_NO_SAMPLE;
  }
  // A full track ends the motion by force, which stops the simulation from writing past the
  // arrays.
  if (++b.sample_count == PHY_MAX_SAMPLES)
    b.motion = (b.motion & BALL_IN_CUP) ? BALL_HOLED : BALL_AT_REST;
}

// Where the shot crossed the fairway, for a shot ending far from the hole.
i32 FairwayCrossingClass(const BALL_STATE& b) {
  const bool started = phy_hooks.commentary_started && phy_hooks.commentary_started();
  f64 fraction = 0;
  if (!started || b.hole_distance <= 50.0 || !TerFairwayCrossing(b.last_sample, b.start, &fraction))
    return -100;
  // On the fairway the class says where it was crossed: 0.1 gives -1, 0.5 gives 0 and 0.9 gives 1.
  // Off the fairway only the side counts, as -2 or 2.
  if ((b.rest_lie & 0xFF) == MAT_FAIRWAY) {
    if (std::abs(fraction - 0.5) > 0.5) return -100;
    return fraction < 0.15 ? -1 : fraction <= 0.85 ? 0 : 1;
  }
  return fraction < 0.5 ? -2 : 2;
}

// Needs b.motion to still hold how the flight ended, so the caller sets BALL_SHOT_DONE only
// afterwards.
void Evaluate(BALL_STATE& b, u32 deadline) {
  std::memcpy(b.rest, b.last_sample, sizeof b.rest);
  b.rest[1] = TerGroundHeight(b.rest);
  PhySetFact(49, MthTruncToI32(Distance16(b.first_contact, b.rest) * FEET));
  u16 tracking = 0x8C00;
  u16 lie = TerLieAtTracked(b.rest, &tracking, deadline);
  // How the flight ended overrides the code found at the rest point, and the first match wins. Out
  // and water drop the in-play bit; the other cases keep it if it was set.
  if (b.motion == BALL_OUT)
    lie = WithGround(lie, GND_FLIGHT_END, 0);
  else if (b.motion & BALL_IN_WATER)
    lie = WithGround(lie, GND_WATER, 0);
  else if (b.motion == BALL_HOLED)
    lie = WithGround(lie, GND_HOLED, 1);
  else if (b.motion & BALL_PLUGGED)
    lie = WithGround(lie, GND_PLUGGED_SAND, 1);
  else if (b.motion & BALL_HALF_PLUGGED)
    lie = WithGround(lie, GND_MEDIUM_SAND, 1);
  // The second copy lets PhyRestartPlayback bring this lie back after rest_lie has been changed.
  b.rest_lie = b.recorded_rest_lie = lie;
  const bool holed = GroundCode(lie) == GND_HOLED;

  i32 kick = -100;
  if (Distance16(b.landing, b.last_sample) * YARDS > 2.0) {
    // The angle at the landing point between the way to the rest point and the way back to the
    // start. A ball running straight on gives about 180 degrees either way, and a raw 350 becomes
    // -10.
    kick = Degrees(Heading(b.landing, b.last_sample) - Heading(b.landing, b.start));
    kick += kick < -180 ? 360 : kick > 180 ? -360 : 0;
  }
  PhySetFact(53, kick);

  i32 pin[3];
  CrsGetPinPosition(pin);
  // 1966.08 is 0.03 m in 16.16, taken off each distance to the pin.
  const f64 before = (Distance16(b.start, pin) - 1966.08) * YARDS;
  const f64 h_start = Heading(pin, b.start);
  if (!holed) {
    b.hole_distance = (Distance16(b.last_sample, pin) - 1966.08) * YARDS;
    // The factor is 4 / pi, so x counts eighths of a turn around the pin, with 0 straight beyond
    // it as seen from the start. A ball short of the pin on the line gives -4, which wraps to
    // sector 4; adding 0.5 before truncation rounds to sectors 0 to 7.
    f64 x = (Heading(pin, b.last_sample) - h_start - 3.1415927) * 1.2732395259258147;
    while (x < -0.5) x += 8;
    b.side_sector = static_cast<u16>(MthTruncToI32(x + 0.5));
    PhySetFact(47, b.side_sector);
  } else {
    b.hole_distance = 0;
    PhySetFact(47, -100);
  }
  b.shot_distance = Distance16(b.last_sample, b.start) * YARDS;
  // Half a turn is 32768, so a quarter turn toward +x is 16384, and negative angles wrap into the
  // upper half of the u16.
  b.launch_direction =
      static_cast<u16>(MthTruncToI32(Heading(b.start, b.last_sample) * 32768 / 3.1415927));
  PhySetFact(46, before == 0 ? -100 : MthTruncToI32(b.shot_distance * 100 / before));
  PhySetFact(27, MthTruncToI32(b.shot_distance * 3));
  PhySetFact(26, MthTruncToI32(b.shot_distance));
  const f64 feet = b.hole_distance * 3, inches = feet * 12;
  // A holed ball has distance 0 and is still reported as 1 inch.
  PhySetFact(30, std::clamp(MthTruncToI32(inches), 1, 120));
  PhySetFact(29, MthTruncToI32(feet));
  PhySetFact(28, MthTruncToI32(b.hole_distance));
  i32 aside = Degrees(Heading(b.start, b.last_sample) - Heading(b.start, pin));
  if (aside < -180) aside += 360;
  PhySetFact(21, aside);
  PhySetFact(31, MthTruncToI32(TerDistanceToGreenEdge(b.last_sample) / 0.9144));
  PhyTellFlightEvent(lie, 1);
  SetNearPinFact(b);
  PhySetFact(38, PhyClassifyLie(b.lie));
  PhySetFact(39, tracking & 0xFF);
  PhySetFact(44, b.lip);
  PhySetFact(50, FairwayCrossingClass(b));
  // Reads the rest lie and the lip, and sets the outcome and the hint. The outcome fact and the
  // recorded hint must therefore follow it.
  PhyRateShot(static_cast<f32>(before), static_cast<f32>(b.hole_distance),
              static_cast<f32>(b.shot_distance));
  PhySetFact(45, b.outcome);
  b.recorded_hint = static_cast<u16>(b.hint);
  if (holed) PhyTellBallHoled();
  FlagSection(1);
  if (b.played_sample >= b.first_landing_sample) FlagSection(2);
  u8 wind[WND_STATE_BYTES];
  WndSaveState(wind);  // restarts the gust clock
}

// The signed difference stays right when the tick counter wraps: 0x10 against a deadline of
// 0xFFFFFFF0 gives 32, so the deadline has passed.
bool Passed(u32 deadline) { return static_cast<i32>(TimGetTicks() - deadline) >= 0; }
}  // namespace

const PHY_TRAJECTORY* PhyTrajectory() { return &phy_track; }
PHY_TRAJECTORY* PhyTrajectoryToRestore() { return &phy_track; }

// Copies the table, so the caller's struct need not outlive the call; null clears all hooks.
void PhySetShotHooks(const PHY_SHOT_HOOKS* hooks) { phy_hooks = hooks ? *hooks : PHY_SHOT_HOOKS{}; }

i32 PhyClassifyLie(u16 lie) { return phy_hooks.classify_lie ? phy_hooks.classify_lie(lie) : 0; }

void PhyTellFlightEvent(u16 lie, u16 event) {
  const PHY_IMPACT_HOOKS* hooks = PhyImpactHooks();
  if (hooks->ball_flight_event) hooks->ball_flight_event(lie, event);
}

void PhyTellBallHoled() {
  if (phy_hooks.on_ball_event) phy_hooks.on_ball_event();
}

void PhySetFact(u16 id, i32 value) { PrvSetFact(id, value); }

void PhySetInPlay(u16 flag) { Ball().in_play = flag; }

void PhySetBallStart(const i32 position[3]) {
  BALL_STATE& b = Ball();
  std::memcpy(b.start, position, sizeof b.start);
  std::memcpy(b.playback, position, sizeof b.playback);
  b.playback_ground = b.start_ground = TerGroundHeight(position);
}

void PhyResetBallToStart() {
  BALL_STATE& b = Ball();
  std::memcpy(b.playback, b.start, sizeof b.playback);
  b.playback_ground = TerGroundHeight(b.start);
  // Makes PhySimulateShot return at once, without stepping or evaluating.
  b.motion = BALL_SHOT_DONE;
}

// With deadline 0 it makes one step a call; otherwise it steps until the ball stops or time runs
// out. It gives 1 once the shot has been evaluated.
u16 PhySimulateShot(u32 deadline) {
  BALL_STATE& b = Ball();
  if (b.motion == BALL_SHOT_DONE) return 1;
  if (deadline) {
    if (b.in_play == 0) return 0;
    deadline -= DEADLINE_MARGIN;
  }
  while (b.motion < BALL_AT_REST) {
    PhyFlightStep(b.position, deadline, 1.0 / PHY_STEPS_PER_SECOND, 1.0);
    RecordSample(b);
    if (!deadline || static_cast<i32>(TimGetTicks() - deadline) > 0) break;
    SndPoll();
  }
  if (b.motion < BALL_AT_REST) return 0;
  // The motion keeps its end state here, so a later call skips the loop and goes straight to the
  // evaluation.
  if (deadline && Passed(deadline)) return 0;
  b.end_state = b.motion;
  Evaluate(b, deadline);
  b.motion = BALL_SHOT_DONE;
  return 1;
}

// Simulates the steps that the wanted time still lacks, one at a time, then plays up to it. The
// result is 1 while the ball moves and also when it rests in play.
u16 PhyBallAtTime(i32 ticks, i32 ball[3], i32 ground[3]) {
  BALL_STATE& b = Ball();
  const i32 wanted = MthTruncToI32(ticks / TICKS_PER_SECOND * PHY_STEPS_PER_SECOND);
  while (wanted > b.sample_count && b.in_play == 1 && b.motion < BALL_SHOT_DONE) PhySimulateShot(0);
  // The clamp fits the i16 parameter. A time before the cursor gives a negative count, which plays
  // nothing and returns the current position.
  PhyFireSampleEvents(static_cast<i16>(std::clamp(wanted - b.played_sample, -32768, 32767)), ball,
                      ground, 1);
  return PhyIsBallMoving() || (b.rest_lie & LIE_IN_PLAY) ? 1 : 0;
}

u16 PhyIsBallMoving() {
  // A stopped simulation is not enough: the ball still moves on screen until playback has used up
  // the samples.
  const BALL_STATE& b = Ball();
  return b.motion < BALL_AT_REST || b.played_sample < b.sample_count ? 1 : 0;
}

u16 PhyIsShotDone() { return Ball().motion == BALL_SHOT_DONE ? 1 : 0; }

void PhyRestartPlayback() {
  BALL_STATE& b = Ball();
  b.launch_time = ScrGetLastUpdateTime();
  const PHY_IMPACT_HOOKS* hooks = PhyImpactHooks();
  if (hooks->set_shot_clock_offset) hooks->set_shot_clock_offset(b.launch_time);
  // Only the playback cursor is rewound; the recorded samples and events stay and can be played
  // again.
  b.played_sample = b.fired_event = 0;
  std::memcpy(b.playback, b.start, sizeof b.playback);
  b.playback_ground = b.start[1];
  b.hint = static_cast<i16>(b.recorded_hint);
  b.rest_lie = b.recorded_rest_lie;
}

// Plays up to count samples and returns the position reached, with ground the same point at ground
// height. Unless with_effects is 1, events are not fired and the event cursor stays where it is.
void PhyFireSampleEvents(i16 count, i32 ball[3], i32 ground[3], u16 with_effects) {
  BALL_STATE& b = Ball();
  for (; count > 0 && b.played_sample < b.sample_count; --count, ++b.played_sample) {
    const u16 n = b.played_sample;
    for (u16 i = 0; i < 3; ++i) b.playback[i] += 8 * phy_track.track[i][n];
    b.playback_ground += 8 * phy_track.track[3][n];
    const PHY_EVENT& e = phy_track.events[b.fired_event];
    // Looking at one event is enough, because recording stores at most one a sample, in rising
    // order.
    if (with_effects == 1 && b.fired_event < b.event_count && e.sample == n) {
      if (phy_hooks.play_effect)
        phy_hooks.play_effect(e.kind, 0, e.value, -2);
      else
        SndPlayEffect(e.kind, 0, e.value, -2);
      if (e.kind == 33 || e.kind == 34) PrvLaunchSplash(1, e.value, b.playback);
      ++b.fired_event;
    }
    // Fires on the sample before near_pin_sample, once the flight has ended or the simulation is
    // more than three samples beyond it. For 100 that is n = 99, with at least 104 samples
    // recorded. If the first landing falls on the same sample, only section 3 is flagged.
    if (b.near_pin_sample != PHY_NO_SAMPLE && n + 1 == b.near_pin_sample &&
        (b.motion >= BALL_AT_REST || b.sample_count > b.near_pin_sample + 3)) {
      SetNearPinFact(b);
      FlagSection(3);
      if (b.motion == BALL_SHOT_DONE && phy_hooks.speak_pending)
        phy_hooks.speak_pending(PHY_PHRASE_NEAR_PIN);
    } else if (n == b.first_landing_sample) {
      FlagSection(2);
    }
  }
  std::memcpy(ball, b.playback, 3 * sizeof(i32));
  ground[0] = b.playback[0];
  ground[1] = b.playback_ground;
  ground[2] = b.playback[2];
}

// Replays the whole track without effects and keeps the last point that qualifies. If none does,
// out is left untouched, so the caller must fill it first. The playback cursor ends up at the last
// sample.
void PhyLastPlayablePoint(i32 out[3]) {
  BALL_STATE& b = Ball();
  const u16 rest_lie = b.rest_lie;
  PhyRestartPlayback();
  for (u16 n = 0; n < b.sample_count; ++n) {
    i32 point[3], ground[3];
    PhyFireSampleEvents(1, point, ground, 0);
    const u16 code = GroundCode(TerLieAt(point, 0));
    if (code < GND_REGION || code == GND_HOLED) std::memcpy(out, point, sizeof point);
  }
  // PhyRestartPlayback replaced the rest lie with the recorded one, so the caller's value is put
  // back.
  b.rest_lie = rest_lie;
}

void PhyGetRestPosition(i32 out[3]) { std::memcpy(out, Ball().rest, sizeof Ball().rest); }
u16 PhyGetRestLie() { return Ball().rest_lie; }
void PhySetRestLie(const u16* lie) { Ball().rest_lie = *lie; }

i32 PhyGetLandingTimeMs() { return Ball().first_landing_sample * 1000 / PHY_STEPS_PER_SECOND; }
i32 PhyGetFlightTimeMs() { return Ball().sample_count * 1000 / PHY_STEPS_PER_SECOND; }
i32 PhyGetRemainingMs() {
  const BALL_STATE& b = Ball();
  // The total is not known until the simulation has stopped.
  if (b.motion < BALL_AT_REST) return 0;
  return (b.sample_count - b.played_sample) * 1000 / PHY_STEPS_PER_SECOND;
}

u16 PhyGetShotFact(u32 index) {
  const BALL_STATE& b = Ball();
  switch (index) {
    case 0: return static_cast<u16>(MthTruncToI32(b.shot_distance));
    case 1: return static_cast<u16>(MthTruncToI32(b.hole_distance));
    case 2: return b.launch_direction;
    case 3: {
      const f64 whole = Distance16(b.rest, b.start);
      // The share of the distance not covered by the carry, in percent: a carry of 150 out of 200
      // gives 25.
      return whole == 0 ? 0 : static_cast<u16>(MthTruncToI32((whole - b.carry) * 100 / whole));
    }
    default: return b.side_sector;
  }
}

i32 PhyGetShotHint() { return OptGetOption(OPT_SHOT_ANALYSIS) == 1 ? Ball().hint : -1; }

void PhyPreShotFacts(i16 aim_column) {
  BALL_STATE& b = Ball();
  i32 p[3];
  BallPosition(p);
  const u16 club = PrvClub();
  const u16 lie = MouShotBallLie();
  const i32 dist = phy_hooks.distance_to_pin ? phy_hooks.distance_to_pin() : CrsDistanceToPin(p);
  const u16 dryness = MouShotGameOption(GOP_WEATHER_DRYNESS);
  const i32 inches = MthTruncToI32(dist * 39.3700787 / 65536);
  b.rest_lie |= LIE_IN_PLAY;
  // Closes the previous shot: with the cursor at the end and the motion done, PhyIsBallMoving
  // gives 0.
  b.played_sample = b.sample_count;
  b.motion = BALL_SHOT_DONE;
  i32 pin[3];
  CrsGetPinPosition(pin);
  // Half the percentage grade to the pin: a rise of 1 m over 20 m gives 2.5. Within 0.06 m it is
  // 0, which also avoids dividing by zero.
  const f64 elevation = dist < 3932.16 ? 0 : (static_cast<f64>(pin[1]) - p[1]) * 50 / dist;
  const u8 material = static_cast<u8>(lie & 0xFF);
  b.putt = club == CLB_PUTT &&
           (material == MAT_GREEN || material == MAT_APRON || material == MAT_FAIRWAY);
  auto clamp3 = [](f64 v) { return std::clamp(MthTruncToI32(v), -3, 3); };
  PhySetFact(7, clamp3(elevation));
  PhySetFact(8, club);
  PhySetFact(12, b.putt);
  PhySetFact(1, MouShotGameOption(GOP_WIND_VARIABILITY));
  // The factor 3.99 keeps a dryness of 100 at 3 after truncation.
  PhySetFact(2, MthTruncToI32(dryness * 3.99 / 100));
  PhySetFact(51, 0);
  PhySetFact(52, 0);
  // The slopes along and across a bearing: (along, across).
  auto turned = [](const i32 at[3], f64 bearing, f64* along, f64* across) {
    i32 sx = 0, sz = 0;
    TerGroundSlope(at, &sx, &sz);
    // At bearing 0, toward -z, along is -sz and across is -sx, as plain ratios: sz = -6554 gives a
    // slope along of 0.1.
    const f64 gx = sx / -65536.0, gz = sz / -65536.0;
    *along = MthCos(bearing) * gz - MthSin(bearing) * gx;
    *across = MthCos(bearing) * gx + MthSin(bearing) * gz;
  };
  const f64 aim = CamBearingToScreenColumn(p, aim_column, 0);
  f64 along = 0, across = 0;
  turned(p, aim, &along, &across);
  PhySetFact(18, clamp3(MthAtan(along) * 8.2));
  f64 side = MthAtan(across);
  if (MouPlayerAttribute(6) != 0) side = -side;
  PhySetFact(19, clamp3(side * 8.2));
  if (b.putt) {
    const f64 t = Heading(p, pin);
    const i32 step[2] = {(pin[0] - p[0]) / 16, (pin[2] - p[2]) / 16};
    f64 break_sum = 0, undulation_sum = 0, previous = 0;
    for (i32 k = 0; k < 14; ++k) {
      const i32 at[3] = {pin[0] + k * step[0], pin[1], pin[2] + k * step[1]};
      f64 rise = 0, cross = 0;
      turned(at, t, &rise, &cross);
      break_sum += cross;
      // Adds up changes of the cross slope, so a steady side slope counts as break but not as
      // undulation. The first point has no predecessor.
      if (k > 0) undulation_sum += std::abs(cross - previous);
      previous = cross;
    }
    const f64 brk = std::clamp(break_sum * 6 / 15 * 8.2, -3.0, 3.0);
    const f64 undulation = std::clamp(undulation_sum * 30 / 15 * 8.2, -3.0, 3.0);
    // Exactly 1 for a flat putt, and never less, because each term is at least 0.
    b.putt_difficulty = MthExp((std::abs(brk) + 2 * std::abs(elevation) + undulation) / 500);
    // Holds the base 2 logarithm of the distance in feet: 96 inches give 3, and each doubling adds
    // 1. The floor of 3 inches gives -2 and keeps the logarithm finite.
    const f64 feet = MthLog(std::max(inches, 3) / 12.0) / MthLog(2.0);
    b.putt_score = feet * b.putt_difficulty;
    PhySetFact(14, MthTruncToI32(brk + 0.5));
    PhySetFact(15, MthTruncToI32(undulation + 0.5));
    PhySetFact(16, MthTruncToI32(b.putt_difficulty - 1));
    PhySetFact(13, MthTruncToI32(feet));
    PhySetFact(17, MthTruncToI32(b.putt_score));
    // Marks a putt whose hint is still open; PhyRateShot turns it into -1 if nothing else applies.
    b.hint = -2;
  } else {
    PhySetFact(17, -100);
    b.hint = -1;
  }
  // The response tables blended for the dryness.
  const f64 w = dryness / 100.0;
  b.plug_hardness = w * 1.0 + (1 - w) * 0.3;
  PHY_RESPONSE_TABLES* tables = PhyResponseTables();
  for (u16 m = 0; m < PHY_MATERIALS; ++m) {
    const MAT_RESPONSE* dry = MatResponse(m, 0);
    const MAT_RESPONSE* wet = MatResponse(m, 1);
    // Weights the dry and wet values by the dryness: at 75, a dry 400 and a wet 200 give 350.
    auto blend = [w](u16 a, u16 c) { return static_cast<u16>(MthTruncToI32(a * w + c * (1 - w))); };
    tables->restitution[m] = blend(dry->restitution, wet->restitution);
    tables->sliding[m] = blend(dry->sliding, wet->sliding);
    tables->rolling[m] = blend(dry->rolling, wet->rolling);
  }
}

void PhyRateShot(f32 before, f32 after, f32 shot_distance) {
  BALL_STATE& b = Ball();
  if (!b.putt) {
    b.outcome = phy_hooks.classify_shot ? phy_hooks.classify_shot(before, after, shot_distance) : 0;
    return;
  }
  // The added 1/12 yard keeps the logarithm finite for a holed ball. From 10 yards to 1 at
  // difficulty 1, the ratio 9.31 has logarithm 2.23, and less 0.7 this truncates to 1.
  i32 q = MthTruncToI32(MthLog((before + 1 / 12.0) * b.putt_difficulty / (after + 1 / 12.0)) - 0.7);
  if ((b.rest_lie & 0xFF) != MAT_GREEN) q -= 2;
  q = std::clamp(q, -3, 4);
  if (GroundCode(b.rest_lie) == GND_HOLED) {
    // A holed putt rates at least 2, and can reach 5 because the clamp comes first.
    q = std::max(q + 1, 2);
    if (4 - b.lip <= b.putt_score) {
      // Each hint 1 raises the streak and so makes the next one less likely. The cap of 250 still
      // leaves it 5 chances in 256.
      if ((PltRand() & 0xFF) > b.streak) {
        b.streak = static_cast<u8>(std::min(b.streak + 1, 250));
        b.hint = 1;
      } else {
        b.streak = static_cast<u8>(std::max(b.streak - 1, 5));
        b.hint = 2;
      }
    }
  } else if (after < (b.lip ? 0.2222222 : 0.3888889) &&
             MouShotGameOption(GOP_HOLES_LEFT) / 6.0 + 3.0 < b.putt_score) {
    // A near miss: within 14 inches, or 8 when lip is set. The difficulty it must beat grows with
    // the option, from 3 at 0 to 6 at 18.
    b.hint = 0;
  }
  if (b.hint == -2) b.hint = -1;
  b.outcome = static_cast<i8>(q);
}

u16 PhyCameraDepthSteps() { return static_cast<u16>(-CamLastDepth() % 8847); }

void PhyShotResetModule() { phy_track = PHY_TRAJECTORY{}; }
