/*
 * Checks mouse samples for handling faults and, once per live swing, turns the recorded swing
 * values into at most one tip. A start point arms the selection, a launch stores the values and
 * starts a sample counter, and the selection then runs from the sample check at count 40 or by a
 * direct call. It must come before the swing reset, which zeroes the counter it requires. One
 * shared state carries the fault histories and the guided phase from swing to swing.
 */
#include "swing/faults.h"

#include <cmath>
#include <cstdlib>

#include "core/maths.h"
#include "swing/launch.h"

namespace {
const MOU_FAULTS mou_faults_start = [] {
  MOU_FAULTS f{};
  f.guided = -10;
  f.period = 3;
  return f;
}();
MOU_FAULTS mou_faults = mou_faults_start;

const f64 MOU_SIXTY_DEGREES = 1.0471975667, MOU_HUNDRED_TWENTY_DEGREES = 2.0943951333;
const u16 MOU_TIP_LAUNCH_SAMPLES = 40;

bool MouGuided() { return mou_faults.guided != 0; }

u16 MouSetBits(u64 bits) {
  u16 n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

// The shared countdown of fault 7 and tip 7: the code when it has run down.
u16 MouRepressCountdown() {
  // Reports one call in three: from 0 the results run 7, 0, 0, 7, whichever of the two callers
  // asks.
  if (mou_faults.repress == 0) {
    mou_faults.repress = 2;
    return MOU_TIP_REPRESS;
  }
  --mou_faults.repress;
  return 0;
}

// A new press just after a deep backswing, the mouse barely still.
bool MouQuickRepress() {
  return MouGetSwing()->deeper_600 && mou_faults.still <= 10 && mou_faults.launch_counter <= 10;
}

u16 MouGuidedTip() {
  MOU_FAULTS& f = mou_faults;
  const MOU_SWING* s = MouGetSwing();
  if (f.good_shot) {
    ++f.guided;
    f.periodic = 0;
  }
  // The number of good shots so far, this one included: guided = -5 gives step 5. The tenth makes
  // guided 0, so the phase is over from the next swing on.
  const i16 step = static_cast<i16>(f.guided + 10);
  if (s->deeper_600) ++f.past_600;
  if (s->deeper_1000) ++f.past_1000;
  if (f.good_shot && ((step == 5 && f.past_600 == 0) || (step == 10 && f.past_1000 == 0)))
    return MOU_TIP_DEEPER;
  if (MouQuickRepress()) {
    if (const u16 code = MouRepressCountdown()) return code;
  }
  // Counts deep swings since the last good shot or periodic tip; with no good shot between, the
  // tips come after 3, then 6, then 9 of them.
  if (s->deeper_600 && ++f.periodic == f.period) {
    f.periodic = 0;
    f.period = static_cast<i16>(f.period + 3);
    return s->release_point > 3 ? MOU_TIP_RELEASE_LATE : MOU_TIP_RELEASE_EARLY;
  }
  return 0;
}

// The swing tip of the fault that recurs most; the earlier candidate keeps a tie and a fault
// that has not recurred is never chosen.
u16 MouSwingTip() {
  const MOU_FAULTS& f = mou_faults;
  const MOU_SWING* s = MouGetSwing();
  const i32 fade = f.fade500, slice = f.slice500;
  // Opposite curves cancel: fade 40 with slice -35 sums to 5, so no tip is given and no fault is
  // marked for this swing.
  if (std::abs(fade + slice) < 10) return 0;
  u16 best = 0, code = 0;
  // Asking for the recurrence also marks the fault in its history, even when the candidate loses.
  // A strong fade that fails to win lets the mild one be tried and marked as well.
  auto candidate = [&best, &code](u16 tip) {
    const u16 level = MouFaultRecurrence(&mou_faults.history[tip - MOU_TIP_FIRST_SWING]);
    if (level <= best) return false;
    best = level;
    code = tip;
    return true;
  };
  if (!(fade > 50 && candidate(12)) && fade > 10) candidate(10);
  if (!(fade < -50 && candidate(13)) && fade < -10) candidate(11);
  if (slice > 10) candidate(14);
  if (slice < -10) candidate(15);
  const bool slowed = f.launch_speed < 0 || s->slow_count > 8 ||
                      (s->largest_speed > 204 && f.launch_speed < 2 * s->largest_speed / 3);
  if (slowed) candidate(16);
  if (s->back_excess > 500) candidate(17);
  if (s->down_excess > 1000) candidate(18);
  if (s->deeper_600 && s->release_point >= 3) candidate(19);
  if (s->follow_max < s->top_distance / 2) candidate(20);
  return code;
}
}  // namespace

MOU_FAULTS* MouGetFaults() { return &mou_faults; }

u16 MouFaultsGuidedPhase() { return MouGuided() ? 1 : 0; }

u16 MouCheckSampleFaults(const SWING_SAMPLE* sample) {
  MOU_FAULTS& f = mou_faults;
  const bool pressed = sample->button == 1 && f.previous_button == 0;
  f.still = sample->speed == 0 && sample->side == 0 ? static_cast<u16>(f.still + 1) : 0;
  // The test for equality makes the selection run here on a single sample after the launch; a good
  // shot waits for a forced call.
  if (f.launch_counter != 0 && ++f.launch_counter == MOU_TIP_LAUNCH_SAMPLES && MouChooseSwingTip(0))
    return 0;
  if (MouGuided()) {
    if (pressed && ++f.presses == 4) return MOU_FAULT_REPRESS_MANY;
    if (!(MouGetSwing()->phase & MOU_PHASE_DOWNSWING)) {
      f.sum_x = static_cast<i16>(f.sum_x + sample->speed);
      f.sum_y = static_cast<i16>(f.sum_y + sample->side);
      const f64 x = f.sum_x, y = f.sum_y;
      // Straight back is negative x, hence the -x: sums of -500 and 1200 have length 1300 and an
      // angle of 67 degrees, a sideways pull. Shorter motion is not judged.
      if (std::sqrt(x * x + y * y) > 1200) {
        const f64 a = std::abs(std::atan2(y, -x));
        if (a > MOU_HUNDRED_TWENTY_DEGREES) return MOU_FAULT_PULLED_BACK;
        if (a > MOU_SIXTY_DEGREES) return MOU_FAULT_PULLED_SIDE;
      }
    }
    if (pressed && MouQuickRepress()) {
      if (const u16 code = MouRepressCountdown()) return code;
    }
  }
  f.previous_button = sample->button;
  return 0;
}

u16 MouChooseSwingTip(u16 force) {
  MOU_FAULTS& f = mou_faults;
  if (!f.live_start || f.launch_counter == 0) return 0;
  if (f.good_shot && !force) return 0;
  f.live_start = 0;
  // Every history moves on by one swing before any is marked, which leaves bit 0 clear for this
  // swing.
  for (u64& h : f.history) h <<= 1;
  const u16 code = MouGuided() ? MouGuidedTip() : 0;
  const u16 given = code ? code : MouSwingTip();
  return given ? MouGiveFeedback(given) : 0;
}

u16 MouFaultRecurrence(u64* history) {
  *history |= 1;
  // Level 3 needs all of the last 4 swings, level 2 at least 9 of the last 15, level 1 at least 21
  // of 64.
  if (MouSetBits(*history & 0xF) > 3) return 3;
  if (MouSetBits(*history & 0x7FFF) > 8) return 2;
  if (MouSetBits(*history) > 20) return 1;
  return 0;
}

u16 MouGiveFeedback(u16 code) {
  if (MouLessonRuns()) MouLessons()->give_swing_feedback(code);
  return code;
}

u16 MouLastSwingFault() {
  const i32 f = mou_faults.fade500, s = mou_faults.slice500, curve = f + s;
  if (std::abs(curve) < 10) return 0;
  if (f > 50) return 12;
  if (f > 10) return 10;
  if (f < -50) return 13;
  if (f < -10) return 11;
  if (s > 10) return 14;
  if (s < -10) return 15;
  // Reached when neither part passes 10 alone: fade 8 with slice 7 curves by 15 and counts as 14.
  if (std::abs(curve) > 10) return curve > 0 ? 14 : 15;
  return 0;
}

f32 MouGetSwingMeasure(i32 index) {
  switch (index) {
    case 0: return static_cast<f32>(MouGetLaunch()->timing_error);
    case 1: return static_cast<f32>(mou_faults.strike_speed);
    case 2: return static_cast<f32>(mou_faults.strike_power);
    default: return static_cast<f32>(MouGetSwing()->overswing_sum);
  }
}

void MouFaultsStartPoint() { mou_faults.live_start = 1; }

void MouFaultsLaunch(i16 raw_speed, f64 slice, f64 fade, f64 speed, f64 power) {
  MOU_FAULTS& f = mou_faults;
  f.presses = 0;
  f.launch_counter = 1;
  f.launch_speed = raw_speed;
  // Truncation drops the fraction: a slice of 0.125 is stored as 62.
  f.slice500 = static_cast<i16>(MthTruncToI32(slice * 500));
  f.fade500 = static_cast<i16>(MthTruncToI32(fade * 500));
  f.strike_speed = speed;
  f.strike_power = power;
}

void MouFaultsGoodShot() {
  if (MouGuided()) mou_faults.good_shot = 1;
}

void MouFaultsSwingReset() {
  mou_faults.launch_counter = 0;
  mou_faults.sum_x = mou_faults.sum_y = 0;
  mou_faults.good_shot = 0;
}

void MouFaultsResetModule() { mou_faults = mou_faults_start; }
