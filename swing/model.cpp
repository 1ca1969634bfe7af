/*
 * Moves the club along its arc from controller samples and launches the ball when the club gets
 * there. MouSwingStep drains the due samples into MouModelSample, which hands them to the
 * backswing or the downswing handler; both move the club through MouClubKinematics, which updates
 * position, angle, frame, meter and power in the shared MOU_SWING. Position is 0 at the ball,
 * negative behind it (-2000 is a full backswing) and positive beyond. The downswing also settles
 * the release timing and calls MouLaunchAtBall. The lie must be filled first, since club, timing
 * point and weights come from it.
 */
#include "swing/model.h"

#include <algorithm>
#include <cmath>

#include "audio/effects.h"
#include "audio/sound.h"
#include "core/maths.h"
#include "course/provider.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "platform/crandom.h"
#include "swing/clubs.h"
#include "swing/faults.h"
#include "swing/launch.h"
#include "swing/lie.h"
#include "swing/meter.h"
#include "swing/mouse.h"
#include "swing/record.h"
#include "swing/shot.h"
#include "swing/wind.h"

namespace {
const f64 MOU_PI = 3.1415927;
const f64 MOU_HALF_PI = 1.57079635;
const f64 MOU_FINISH_ANGLE = 4.71238905;
const f64 MOU_FOLLOW_THRU_LENGTH = 100;
const f64 MOU_EARLIEST_TIMING = 120;

i16 MouTrunc16(f64 value) { return static_cast<i16>(MthTruncToI32(value)); }

// The first row i whose successor's key is at least v (the last pair when none is), and the
// value column interpolated there in 16-bit arithmetic.
i16 MouLinkageLookup(const SWING_LINKAGE_ROW rows[], i16 v, i16 SWING_LINKAGE_ROW::*key,
                     i16 SWING_LINKAGE_ROW::*value) {
  // Stopping two short of the end keeps rows[i + 1] inside the table. Neighbouring keys must
  // differ, as their difference is the divisor. With keys 100 and 200 and values 40 and 60, v =
  // 150 gives 50.
  u32 i = 0;
  while (i + 2 < SWG_LINKAGE_ROWS && rows[i + 1].*key < v) ++i;
  const SWING_LINKAGE_ROW &a = rows[i], &b = rows[i + 1];
  return MthMulDiv16(static_cast<i16>(b.*value - a.*value), static_cast<i16>(v - a.*key),
                     static_cast<i16>(b.*key - a.*key), a.*value);
}

// The timing T: decided when the club two samples back passes the ground's timing point (a
// beginner), at a release, far into the follow-through, or a few samples after the strike.
void MouDecideRelease(MOU_SWING* s) {
  // Timing is position / 4000, so a full backswing is -0.5 and a club 1000 past the ball is 0.25.
  const f64 at = s->delay[1] / 4000.0, tc = MouGetLie()->tc;
  if (s->skill == 0 && at >= tc) {
    s->timing = tc;
    s->decided = 1;
    return;
  }
  if (!s->released && at <= 0.5) {
    // The counter moves only after the strike; without a release the sixth such sample decides.
    if (!s->struck || ++s->after_strike <= 5) return;
  }
  // Limits how early a release can count: one at -1800 is -0.45, which skill 0 gets as -0.4.
  f64 t = std::max(at, s->skill == 0 ? -0.4 : -0.5);
  if (s->skill == 0 && t >= tc) t = tc;
  s->timing = t;
  s->decided = 1;
}

void MouPlaySwish(const MOU_SWING* s) {
  const u8 club = static_cast<u8>(MouGetLie()->club);
  const i32 v = MthTruncToI32(100 * s->power * MouGetLie()->club_weight);
  static const i32 wood_above[] = {90, 80, 60, 40, 20}, iron_above[] = {66, 40, 24, 5};
  const bool wood = club <= CLB_7W;
  const i32* above = wood ? wood_above : iron_above;
  const u32 bands = wood ? 5 : 4, first = wood ? SFX_SWISH_WOOD_1 : SFX_SWISH_IRON_1;
  // The thresholds fall, so the first one exceeded picks the loudness band. A swing at or below
  // the last threshold makes no sound, and the effect numbers of a group must be consecutive.
  for (u32 i = 0; i < bands; ++i) {
    if (v > above[i]) {
      SndPlayEffect(first + i, 0, 127, -2);
      return;
    }
  }
}

// The start point: a live swing is recorded from here on.
void MouStartPoint(MOU_SWING* s, SWING_SAMPLE* sample) {
  if (s->mode == MOU_MODE_LIVE) {
    s->largest_step = 0;
    sample->speed = 0;
    sample->side = 0;
    s->history_count = 0;
    s->fast = 0;
    // Rounded to f32 before use, so the model goes on from exactly the values stored in the
    // header.
    const f32 angle = static_cast<f32>(s->angle), position = static_cast<f32>(s->position);
    MouTakeStartPoint(angle, position);
    MouHeaderSetF32(MOU_HDR_ANGLE, angle);
    MouHeaderSetU32(MOU_HDR_INTERVAL, s->interval_ticks);
    MouHeaderSetF32(MOU_HDR_POSITION, position);
    const u16 seed = PltRand();
    MouHeaderSetU16(MOU_HDR_SEED, seed);
    // Stands for no release yet; MouModelSample overwrites it with the sample count when the
    // button comes up.
    MouHeaderSetU16(MOU_HDR_RELEASE, MOU_HISTORY_SIZE);
    MouHeaderSetF32(MOU_HDR_SENSITIVITY, static_cast<f32>(s->sensitivity));
    // The generator restarts from the recorded seed, so the same sequence of random numbers can be
    // produced again.
    MthRandSeed(seed);
    WndSaveState(MouHeaderBytes() + MOU_HDR_WIND);
    MouFaultsStartPoint();
  } else {
    // A non-zero stall lets MouBackswingSample accept a forward speed of 25 as the start of the
    // downswing.
    ++s->stall;
  }
  s->started = 1;
}

void MouBackswingSample(MOU_SWING* s, SWING_SAMPLE* sample) {
  s->frame = MouClubKinematics(sample->speed, 0);
  // Depth at the release in quarters of the deepest point, plus 1: at -1000 with a top of -2000 it
  // is 3, at the top itself 5.
  if (s->released) s->release_point = s->top == 0 ? 1 : MouTrunc16(4 * s->position / s->top + 1);
  if (!s->started && s->position < -200) MouStartPoint(s, sample);
  // The downswing begins on a forward move after a pause, or once the club has come back a fifth
  // of the way: above -1600 for a top of -2000.
  if (s->started && ((sample->speed >= 25 && s->stall != 0) || s->position > 0.8 * s->top)) {
    s->phase |= MOU_PHASE_DOWNSWING;
    s->half_top = static_cast<i16>(s->top >> 1);
    // Without the button held at this moment the swing goes on but never becomes valid, so it
    // launches no ball.
    if (sample->button || s->mode == MOU_MODE_REPLAY) s->phase |= MOU_PHASE_VALID;
    return;
  }
  // Frames are kept in 32nds, so 480 is whole frame 15. Any sample that is not still restarts the
  // count.
  const bool still = s->frame >= 480 && sample->speed > -25 && sample->speed < 25;
  s->stall = still ? static_cast<i16>(s->stall + 1) : 0;
}

void MouDownswingSample(MOU_SWING* s, SWING_SAMPLE* sample) {
  // A quarter of the top is left here: with a top of -2000 the sound comes once the club passes
  // -500.
  if (!s->swished && MouGetLie()->club != CLB_PUTT && s->half_top / 2 < s->position) {
    s->swished = 1;
    MouPlaySwish(s);
  }
  // Snapshot of the sideways sums at half way; MouLaunchAtBall compares it with the whole swing.
  if (!s->halfway_taken && s->half_top < s->position) {
    s->halfway_taken = 1;
    s->half_side_sum = s->side_sum;
    s->half_side_count = s->side_count;
  }
  i16 speed = sample->speed;
  if (speed > 0) {
    // The cap of 128 keeps one jump in the readings from inflating the estimates below.
    const i16 d = static_cast<i16>(std::min(speed - s->previous_speed, 128));
    s->largest_step = std::max(s->largest_step, d);
    if (speed > 102) {
      s->fast = 1;
      s->slow_count = 0;
    }
    s->largest_speed = std::max(s->largest_speed, speed);
  } else if (speed < 0 && s->fast) {
    // A backward reading in a fast downswing is replaced by a forward estimate, so the club does
    // not turn round before the ball.
    speed = MouTrunc16(std::min<f64>(s->previous_speed + s->largest_step / 2, s->power * 50));
  } else if (speed == 0) {
    // A zero reading lets the club coast down: a previous 90 with a largest step of 30 gives 80.
    speed = static_cast<i16>(std::max(s->previous_speed - s->largest_step / 3, 0));
  }
  // Written back because MouModelSample keeps the sample's speed as the previous speed for the
  // next one.
  sample->speed = speed;
  s->frame = MouClubKinematics(speed, 1);
  // The shot is simulated afresh on samples up to and including the one that decides the timing.
  // The in-play flag must be set before that last simulation.
  if (!s->decided) {
    MouDecideRelease(s);
    if (s->decided) PhySetInPlay(1);
    MouFollowThroughEffects();
    PhySimulateShot(0);
  }
  if (s->position >= 0 && !s->launched) MouLaunchAtBall();
  if (s->position >= 0 && !s->armed && (s->phase & MOU_PHASE_VALID)) {
    s->armed = 1;
    if (s->mode != MOU_MODE_SWING_TEST) s->struck = 1;
    s->deadline = TimGetTicks() + MOU_IMPACT_TIMEOUT;
  }
}

// Outside a lesson a press starts the swing over. In a lesson the opcode decides; where the button
// is cleared, MouModelSample stores it as up, so the press does not count as held.
void MouNewPress(SWING_SAMPLE* sample) {
  if (!MouLessonRuns()) {
    MouResetSwing();
    return;
  }
  const MOU_LESSON_HOOKS* les = MouLessons();
  switch (les->opcode()) {
    case 2:
      sample->button = 0;
      les->reset_swing_samples();
      les->wait_after_swing();
      MouResetSwing();
      break;
    case 0:
    case 1:
      les->reset_swing_samples();
      sample->button = 0;
      break;
    case 3:
      les->reset_swing_samples();
      MouResetSwing();
      break;
    default: break;
  }
}

void MouIdleCheck(MOU_SWING* s, const SWING_SAMPLE& sample) {
  if (sample.speed != 0 || sample.side != 0) {
    s->idle_count = 0;
    return;
  }
  ++s->idle_count;
  const SWING_LINKAGE& k = s->linkage;
  // Seconds of stillness allowed: longest near the top, where a golfer may pause. The test below
  // multiplies by 4, so the top allows 8 seconds, or 16 once the swing is valid.
  f64 t = std::abs(s->frame - k.top_frame) <= 480 ? 2.0 : s->frame > k.impact_frame ? 0.75 : 0.25;
  i32 limit = MthTruncToI32(t / s->interval_seconds);
  if (s->phase & MOU_PHASE_VALID) limit *= 2;
  if (s->idle_count > 4 * limit) MouResetSwing();
}

void MouModelSample(MOU_SWING* s, SWING_SAMPLE* sample) {
  // Shifted before the club moves, so after the move delay[1] is the position two samples back
  // that MouDecideRelease reads.
  s->delay[0] = s->delay[1];
  s->delay[1] = s->delay[2];
  s->delay[2] = MouTrunc16(s->position);
  if (!s->struck) MouStepSceneAnimation();
  // Once the ball is struck and the button is up, a new press is ignored and cannot reset the
  // swing.
  if (s->struck && s->previous_button == 0) sample->button = 0;
  if (s->previous_button == 0 && sample->button == 1 && s->mode != MOU_MODE_REPLAY) {
    MouNewPress(sample);
  } else if (s->previous_button == 1 && sample->button == 0) {
    s->released = 1;
    if (s->mode == MOU_MODE_LIVE) MouHeaderSetU16(MOU_HDR_RELEASE, s->history_count);
  }
  s->previous_button = sample->button;
  // Slow samples are left out, so they do not weigh on the mean sideways ratio.
  if (std::abs(sample->speed) > 30) {
    s->side_sum += s->side_ratio;
    ++s->side_count;
  }
  if (!s->struck) MouIdleCheck(s, *sample);
  if (s->fast) {
    if (sample->speed >= 25) {
      // The count must run unbroken: the twelfth slow sample in a row ends the fast state.
      s->slow_count = 0;
    } else if (s->slow_count++ > 10) {
      s->fast = 0;
    }
  }
  s->raw_speed = sample->speed;
  // The sample that sets the downswing phase is still finished by the backswing handler; the next
  // one is the first to come here.
  if (s->phase & MOU_PHASE_DOWNSWING) {
    MouDownswingSample(s, sample);
  } else {
    MouBackswingSample(s, sample);
  }
  s->previous_speed = sample->speed;
}

// The sag of the golfer past the top of an overswing: out by up to w frames and back.
void MouOverswingWobble(MOU_SWING* s) {
  // Runs only deeper than 2000, so e is above 0.1 and the sum grows with the time spent there,
  // widening the sag from about 3 frames to at most 10.
  const f64 e = -s->position / 2000 - 0.9;
  s->overswing_sum += e;
  const u8 w = std::min<u8>(static_cast<u8>(MthTruncToI32(s->overswing_sum * e + 3)), 10);
  s->angle = MOU_HALF_PI;
  const i16 top = s->linkage.top_frame;
  // The counter runs 1 to 11 going out, then -1 to -11 coming back. With w = 6 and a count of 4
  // the frame is 6 * 4 / 12 = 2 whole frames below the top.
  if (s->wobble >= 0) {
    ++s->wobble;
    s->frame = static_cast<i16>(top - ((w * s->wobble / 12) << 5));
    if (s->wobble == 11) s->wobble = -1;
  } else {
    s->frame = static_cast<i16>(top - ((w * (s->wobble + 12) / 12) << 5));
    if (--s->wobble == -12) s->wobble = 0;
  }
}

void MouFollowThrough(MOU_SWING* s) {
  const SWING_LINKAGE& k = s->linkage;
  const f64 d = s->top_distance;
  s->position = std::max(s->position, -d);
  s->follow_max = std::max(s->follow_max, MouTrunc16(s->position));
  if (s->position < 0) {
    // The angle runs from pi / 2 at the top through pi at the ball to 3 pi / 2 at the finish. The
    // frame formulas turn each quarter turn into a fraction from 0 to 1.
    s->angle = MthAsin(s->position / d) + MOU_PI;
    s->frame = MouTrunc16(s->start_frame +
                          (k.impact_frame - s->start_frame) * (2 * s->angle / MOU_PI - 1));
  } else if (s->position < d) {
    const f64 r = std::min(100 * s->position / (d * MOU_FOLLOW_THRU_LENGTH), 1.0);
    s->angle = MthAsin(r) + MOU_PI;
    s->frame = MouTrunc16(k.impact_frame +
                          (s->finish_frame - k.impact_frame) * (2 * s->angle / MOU_PI - 2));
    if (1.05 * s->position > d) s->finish_reached = 1;
  } else {
    s->position = d;
    s->angle = MOU_FINISH_ANGLE;
    s->frame = MouLessonOpcode() == 2 ? k.impact_frame : s->finish_frame;
  }
}

// S: the weighted mean of the last speeds of the history, 1 at full speed.
void MouDownswingSpeed(MOU_SWING* s) {
  const i32 last = static_cast<i32>(s->history_count) - 1;
  // A longer backswing averages over more samples: at power 1 with 20 samples it takes 16 to 19,
  // weighted 1 to 4. An empty history skips the loop and gives speed 0.
  const i32 start = std::max(MthTruncToI32(last - 3 * s->backswing_power), 0);
  u16 weighted = 0, weights = 0;
  for (i32 i = start; i <= last; ++i) {
    const i32 w = i - start + 1, v = std::clamp(s->history[i] * 10 / 9, 0, 256);
    weighted = static_cast<u16>(weighted + v * w);
    weights = static_cast<u16>(weights + w);
  }
  s->downswing_speed = weights ? weighted / (256.0 * weights) : 0.0;
}

void MouPowerFromSpeed(MOU_SWING* s) {
  const f64 p = s->backswing_power;
  // Compares the speed with the backswing's power. A faster swing gains at most 0.04; a slower one
  // loses little down to -0.2 and then steeply, about 0.18 at -0.5. The two loss formulas meet at
  // -0.2.
  f64 c = std::min(s->downswing_speed - s->capped_power, 0.4);
  if (c > 0) {
    c = 0.1 * c;
  } else if (c > -0.2) {
    c = 0.2 * c * std::sqrt(std::abs(c));
  } else {
    c = c * std::abs(c) * std::sqrt(std::abs(c));
  }
  if (p + c < 0.02) c = c + (p + c);
  s->power_ratio = p != 0 ? (p + c) / p : 1.0;
  s->power = p * s->power_ratio;
}

// Bands are open at the top: 1.0 passes three thresholds and gives 0, and the result stays within
// -3..3.
i32 MouBackswingClass(f64 p) {
  static const f64 below[] = {0.3, 0.6, 0.95, 1.08, 1.18, 1.244};
  i32 band = 0;
  while (band < 6 && p >= below[band]) ++band;
  return band - 3;
}

void MouShowMeter(u16 downswing, f64 m1, f64 m2) {
  // m2 is the club's percent and m1 that of the timing marker; the lesson gauges take only the
  // first.
  const f32 value = static_cast<f32>(m2 / 125);
  switch (MouLessonOpcode()) {
    case 3:
    case 2: MouLessons()->plot_gauge_peak(downswing, value); return;
    case 0: MouLessons()->plot_gauge(0, value); return;
    case 1: MouLessons()->plot_gauge(downswing, value); return;
    default: break;
  }
  if (WinGetFeedbackMode() & 2) MouDrawPowerMeter(0, downswing, m2 / 125, m1 / 125);
}
}  // namespace

i16 MouFrameFromMeter(const SWING_LINKAGE_ROW rows[], i16 value) {
  return MouLinkageLookup(rows, value, &SWING_LINKAGE_ROW::meter, &SWING_LINKAGE_ROW::backswing);
}

i16 MouDownswingStartFrame(const SWING_LINKAGE_ROW rows[], i16 value) {
  return MouLinkageLookup(rows, value, &SWING_LINKAGE_ROW::backswing,
                          &SWING_LINKAGE_ROW::downswing);
}

i16 MouFinishFrame(const SWING_LINKAGE_ROW rows[], i16 value) {
  return MouLinkageLookup(rows, value, &SWING_LINKAGE_ROW::backswing, &SWING_LINKAGE_ROW::finish);
}

f64 MouMeterPercent(f64 depth, u16 downswing) {
  MOU_SWING* s = MouGetSwing();
  const u8 club = static_cast<u8>(MouGetLie()->club);
  if (!downswing) return MouMeterBackswingPercent(club, depth, &s->ease_ratio);
  // The last ease ratio of the backswing is reused, so the meter comes down on the same scale it
  // went up. The floor of -0.5 is -100 percent.
  return MouMeterCurveForClub(club, std::max(depth * s->ease_ratio, -0.5));
}

i16 MouClubKinematics(i16 speed, u16 downswing) {
  MOU_SWING* s = MouGetSwing();
  const SWING_LINKAGE& k = s->linkage;
  f64 x = speed;
  const f64 base = s->interval_seconds * 1.5 * s->animation_tempo / 100;
  // Runs once per downswing, while s->frame still holds the last backswing frame that the look-ups
  // need.
  if (downswing && s->top_distance == 0) {
    s->start_frame = MouDownswingStartFrame(k.rows, s->frame);
    s->top_distance = -s->top;
    s->finish_frame = s->top_distance > 2000 ? k.last_frame : MouFinishFrame(k.rows, s->frame);
    const f64 r = std::clamp(s->top_distance / 2000, 0.2, 1.0);
    s->rate_before = 117.80972625 / ((k.impact_frame - s->start_frame) >> 5) * r;
    s->rate_after = 117.80972625 / ((s->finish_frame - k.impact_frame) >> 5) * r;
  }
  // The floor on the angle lets a sample from address reach about 2000 * (1 - 0.809) = 382 deep;
  // without it the limit would start near zero.
  const f64 a = std::max(s->angle, -0.94247781);
  const f64 back_step = base * 235.6194525 / (k.top_frame >> 5) * s->backswing_tempo / 100;
  const f64 back_limit = -2000 * (1 + MthSin(std::min(a + back_step, MOU_HALF_PI)));
  // Motion beyond what the golfer can follow in one interval is cut, and the amount cut is added
  // up in back_excess.
  if (s->position + x < back_limit) {
    const f64 cut = back_limit - (s->position + x);
    x = back_limit - s->position;
    s->back_excess = static_cast<i16>(s->back_excess + MthTruncToI32(cut));
  }
  if (downswing) {
    f64 f = s->position < 0 ? s->rate_before : s->rate_after;
    if (s->backswing_power > 1.0) f *= s->backswing_power;
    const f64 down_limit =
        -MthSin(std::min(s->angle + base * f, MOU_FINISH_ANGLE)) * s->top_distance;
    if (s->position + x > down_limit) {
      const f64 cut = s->position + x - down_limit;
      x = down_limit - s->position;
      s->down_excess = static_cast<i16>(s->down_excess + MthTruncToI32(cut));
    }
    // A club that passed the ball without striking and turns back abandons the swing. Returning at
    // once keeps the old motion out of the fresh state.
    if (!s->struck && s->position >= 0 && s->position + x < 0) {
      MouResetSwing();
      return 0;
    }
  }
  s->position += x;
  // Timing is position / 4000 and depth is -position / 2000, hence the factor -2.
  const f64 m1 = MouMeterPercent(-2 * s->timing, 1);
  const f64 m2 = MouMeterPercent(-s->position / 2000, downswing);
  // Only a new deepest point sets the backswing's power, so it holds its peak on the way down.
  if (s->top > s->position) {
    s->capped_power = std::min(m2 / 100, 1.0);
    s->top = MouTrunc16(s->position);
    s->backswing_power = m2 / 100;
  }
  MouShowMeter(downswing, m1, m2);
  if (!downswing) {
    s->position = std::min(s->position, 0.0);
    if (-s->position > 600) s->deeper_600 = 1;
    if (-s->position > 1000) s->deeper_1000 = 1;
    if (-s->position <= 2000) {
      // Address is -pi / 2, a full backswing 0; back_limit above is the inverse of this. The
      // look-up key is the meter percent in 32nds.
      s->angle = MthAsin(-1 - s->position / 2000);
      s->frame = MouFrameFromMeter(k.rows, MouTrunc16(m2 * 32));
    } else {
      MouOverswingWobble(s);
    }
  } else {
    MouFollowThrough(s);
  }
  // Compared unsigned, so a negative frame also becomes the last frame.
  if (static_cast<u16>(s->frame) > static_cast<u16>(k.last_frame)) s->frame = k.last_frame;
  // The speed must come first, since MouPowerFromSpeed reads it.
  MouDownswingSpeed(s);
  MouPowerFromSpeed(s);
  PrvSetFact(25, MouBackswingClass(s->backswing_power));
  return s->frame;
}

void MouTakeStartPoint(f64 angle, f64 position) {
  MOU_SWING* s = MouGetSwing();
  s->angle = angle;
  s->position = position;
  // This also sets the ease ratio that the downswing's meter needs.
  const f64 m2 = MouMeterPercent(-position / 2000, 0);
  s->top = MouTrunc16(position);
  s->backswing_power = m2 / 100;
  s->capped_power = std::min(m2 / 100, 1.0);
}

u16 MouSwingStep() {
  MOU_SWING* s = MouGetSwing();
  // A release therefore counts only for samples read in the same step.
  s->released = 0;
  SWING_SAMPLE sample;
  while (MouReadSample(&sample)) MouModelSample(s, &sample);
  // Faults raised by the samples are handled after the queue is drained, so the reset does not
  // fall in the middle of a sample.
  if (s->fault) {
    MouGiveFeedback(s->fault);
    s->fault = 0;
    if (!MouLessonRuns()) {
      MouResetSwing();
    } else if (MouLessonOpcode() == 3) {
      MouLessons()->reset_swing_samples();
    }
  }
  const i16 whole = static_cast<i16>(s->frame >> 5);
  if (whole == s->shown_frame) return 0;
  s->shown_frame = whole;
  return 1;
}

void MouLaunchAtBall() {
  MOU_SWING* s = MouGetSwing();
  const MOU_LIE* lie = MouGetLie();
  const bool putter = lie->club == CLB_PUTT;
  f64 t = s->decided ? s->timing : 0;
  // Short backswings get a larger slice factor: a top of -2000 gives 1.67, and from -4000 it stays
  // at 1.
  const f64 k = putter ? 1.0 : std::max(5000.0 / (1000 - s->top), 1.0);
  s->launched = 1;
  if (!s->decided) t = s->skill == 0 ? lie->tc : 0;
  // Early timing is eased: -0.5 becomes -0.6, -0.25 about -0.18, and values near 0 stay near 0.
  if (t < 0) t = (MthSin((t - 0.5) * MOU_PI) + 1) * (-MOU_EARLIEST_TIMING / 100) / 2;
  const f64 mean = s->side_sum / s->side_count;
  const f64 half = s->half_side_count ? s->half_side_sum / s->half_side_count : mean;
  // Slice comes from how the sideways path changed after half way, fade from its overall mean with
  // the sign kept. Without a half-way snapshot the two means are equal and slice is 0.
  f64 slice = 160 * k * (mean - half) / 3000 * std::max(1 - 3 * std::abs(mean), 0.2);
  f64 fade = std::abs(mean) * mean / 50;
  f64 direction = 0;
  // Slice, fade and direction factors: putter, pitch, chip, any other shot.
  static const f64 factors[4][3] = {{30, 100, 30}, {90, 50, 100}, {90, 50, 100}, {80, 50, 100}};
  const u32 kind = putter ? 0 : lie->chip_mode ? (t < 0 ? 1 : 2) : 3;
  static const f64 slice_skill[3] = {0.6, 1.4, 3.0}, direction_skill[3] = {0.6, 2.6, 5.0};
  const u16 skill = std::min<u16>(s->skill, 2);
  // The same path error curves five times as much at skill 2 as at skill 0.
  slice *= factors[kind][0] * slice_skill[skill];
  fade *= factors[kind][1];
  direction *= factors[kind][2] * direction_skill[skill];
  s->power = std::min(s->power, 1.25);
  // Called before the check below, so test swings and swings that are not valid are judged too.
  MouFaultsLaunch(s->raw_speed, slice, fade, s->downswing_speed, s->backswing_power);
  if (!(s->phase & MOU_PHASE_VALID) || s->mode == MOU_MODE_SWING_TEST) return;
  if (s->mode == MOU_MODE_REPLAY) {
    PhyRestartPlayback();
  } else {
    MouHeaderSetF32(MOU_HDR_SLICE, static_cast<f32>(slice));
    MouHeaderSetF32(MOU_HDR_FADE, static_cast<f32>(fade));
    MouHeaderSetF32(MOU_HDR_DIRECTION, static_cast<f32>(direction));
    MouHeaderSetF32(MOU_HDR_POWER, static_cast<f32>(s->power));
    // Read back from the header, so the ball flies with the same rounded numbers that were
    // recorded.
    MouImpactLaunch(MouHeaderGetF32(MOU_HDR_POWER), MouHeaderGetF32(MOU_HDR_SLICE),
                    MouHeaderGetF32(MOU_HDR_FADE), MouHeaderGetF32(MOU_HDR_DIRECTION), t);
  }
  MouImpactEffects(MouHeaderGetF32(MOU_HDR_IMPACT_POWER), t);
  if (WinIsWindowIDInUse(WID_WIND)) WinSendMessageByID(WID_WIND, MSG_HIDE, 1, 0);
}
