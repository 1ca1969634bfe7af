/*
 * Runs one golf swing from address until it is struck, ended or given up. MouControlSwing fills
 * the shared state mou_swing, then loops: MouSwingStep advances the model, a lesson may end the
 * swing, sound and picture are served, and the remaining ways to end are tested. MouReadSample
 * delivers motion from the mouse, which also fills the history, or from that history in a replay,
 * and a running lesson may alter or withdraw it. MouResetSwing takes the model back to address but
 * keeps the settings, so set-up fills those in first.
 */
#include "swing/mouse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/input.h"
#include "core/maths.h"
#include "core/playmode.h"
#include "core/port.h"
#include "core/seam.h"
#include "core/soundhook.h"
#include "course/provider.h"
#include "course/views.h"
#include "gfx/screen.h"
#include "gfx/toolkit/feedback.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/animation.h"
#include "swing/faults.h"
#include "swing/lie.h"
#include "swing/meter.h"
#include "swing/model.h"
#include "swing/record.h"
#include "swing/shot.h"
#include "swing/wind.h"

namespace {
const f64 MOU_TICKS_PER_SECOND = 1193046.47;

// The swing at address, sampled at the default interval.
const MOU_SWING mou_swing_start = [] {
  MOU_SWING s{};
  s.interval_ticks = MOU_DEFAULT_INTERVAL;
  s.interval_seconds = MOU_DEFAULT_INTERVAL / MOU_TICKS_PER_SECOND;
  s.angle = MOU_ADDRESS_ANGLE;
  s.side_count = 1;
  return s;
}();
MOU_SWING mou_swing = mou_swing_start;
MOU_SCREEN_HOOKS mou_screen;
u32 mou_scene_timer, mou_replay_timer;
i16 mou_wind_countdown, mou_flag_countdown;
// A replay past its set-up, and one that ran out of samples or that the model would restart
// before the strike: it ends instead.
u16 mou_replay_running, mou_replay_over;

const f64 MOU_KEEP_ALIVE_TICKS = 143165.58;  // 120 ms
const u32 MOU_SCENE_PERIOD = 29826;          // 25 ms
const f64 MOU_OVERSWING_SENSITIVITY = 200;

u16 MouNoAnswer() { return 0; }
void MouNothing() {}
void MouNoIndex(u16) {}
void MouNoClassify(u16, i16, i16) {}
void MouNoRecord(i16) {}
void MouNoPlot(u16, f32) {}
void MouNoFeedback(u16) {}

// Unset entries answer that no lesson runs.
const MOU_LESSON_HOOKS mou_no_lesson = {
    MouNoAnswer, MouNoAnswer, MouNothing,    MouNothing,  MouNothing,
    MouNoIndex,  MouNoAnswer, MouNoClassify, MouNoRecord, MouNoAnswer,
    MouNothing,  MouNothing,  MouNoPlot,     MouNoPlot,   MouNoFeedback,
};

MOU_LESSON_HOOKS mou_lesson = mou_no_lesson;

}  // namespace

MOU_SWING* MouGetSwing() { return &mou_swing; }

void MouSetScreenHooks(const MOU_SCREEN_HOOKS* hooks) {
  mou_screen = hooks ? *hooks : MOU_SCREEN_HOOKS{};
}

// A provider with an attribute function answers for everything. Without one, attribute 7 is 2000,
// so the quotient 2000 / 2000 in MouSetUpSwing is 1 and stays 1 under any exponent.
u16 MouPlayerAttribute(u16 attribute) {
  if (PrvPlayer()->attribute) return PrvPlayer()->attribute(attribute);
  if (attribute == 6) return PrvIsLeftHanded();
  return attribute == 7 ? 2000 : 0;
}

void MouShotViewFrame(u16 start) {
  if (mou_screen.shot_view_frame) mou_screen.shot_view_frame(start);
}

i16 MouAimMarkerX() { return mou_screen.aim_marker_x ? mou_screen.aim_marker_x() : 320; }

void MouSetLessonHooks(const MOU_LESSON_HOOKS* hooks) {
  mou_lesson = SemWithReal(hooks, mou_no_lesson);  // a null entry answers as no lesson does
}

const MOU_LESSON_HOOKS* MouLessons() { return &mou_lesson; }

u16 MouLessonRuns() { return PmdGet()->lesson; }
// 0xFFFF matches no case in MouLessonSample or MouLessonPass, so both take their default and leave
// the swing alone.
u16 MouLessonOpcode() { return MouLessonRuns() ? MouLessons()->opcode() : 0xFFFF; }

void MouResetModule() {
  mou_swing = mou_swing_start;
  mou_scene_timer = mou_replay_timer = 0;
  mou_wind_countdown = mou_flag_countdown = 0;
  mou_replay_running = mou_replay_over = 0;
  MouResetMeterRows();
}

namespace {
// Keeps the controller and the input sampling on the same interval. interval_seconds is not
// touched; MouSetUpSwing derives it once the interval is final.
void MouSetInterval(u32 ticks) {
  mou_swing.interval_ticks = ticks;
  InpSetSampleInterval(ticks);
}

void MouPaintGolfer(i16 frame) {
  WinSendMessageByID(WID_GOLFERSPRITE, MSG_PAINT, 0, static_cast<u32>(frame >> 5));
}

// The swing model back at address; the settings, the flags of the whole swing and the
// history's contents stay.
void MouClearModel(MOU_SWING* s) {
  // Starts from the address state and copies back what must survive, so a new MOU_SWING field is
  // reset unless it is added to this list.
  MOU_SWING fresh = mou_swing_start;
  fresh.mode = s->mode;
  fresh.interval_ticks = s->interval_ticks;
  fresh.interval_seconds = s->interval_seconds;
  fresh.left_handed = s->left_handed;
  fresh.swing_button = s->swing_button;
  fresh.skill = s->skill;
  fresh.overswing_gain = s->overswing_gain;
  fresh.sensitivity = s->sensitivity;
  fresh.linkage = s->linkage;
  fresh.animation_tempo = s->animation_tempo;
  fresh.backswing_tempo = s->backswing_tempo;
  fresh.aim_bearing = s->aim_bearing;
  std::copy(s->ball, s->ball + 3, fresh.ball);
  fresh.active = s->active;
  fresh.frame = s->frame;
  fresh.shown_frame = s->shown_frame;
  fresh.previous_button = s->previous_button;
  fresh.released = s->released;
  fresh.side_ratio = s->side_ratio;
  fresh.fault = s->fault;
  // Only the contents are kept: history_count falls back to 0, so the next sample is written to,
  // or replayed from, the first slot.
  std::copy(s->history, s->history + MOU_HISTORY_SIZE, fresh.history);
  *s = fresh;
}

// The lessons' part in reading a sample; 0 when the sample is withdrawn.
i16 MouLessonSample(SWING_SAMPLE* sample, i16 count) {
  const MOU_LESSON_HOOKS* les = MouLessons();
  switch (MouLessonOpcode()) {
    case 0:
      sample->button = 0;
      les->set_swing_sample_index(0);
      les->step_text_channels();
      break;
    case 3:
      if (les->is_early_section()) {
        sample->side = static_cast<i16>(sample->side / 2);
        mou_swing.side_ratio /= 2;
      }
      les->classify_swing(sample->button, sample->speed, sample->side);
      break;
    case 2:
      while (TimPeriodsElapsed(&mou_replay_timer, MOU_SCENE_PERIOD)) {
      }
      sample->button = 0;
      les->classify_swing(0, sample->speed, sample->side);
      les->record_swing_sample(sample->speed);
      // An aborted swing either has timed out, and its sample is withdrawn, or goes back to
      // address for another try. In the second case the sample read before the reset is still
      // returned.
      if (les->is_swing_aborted()) {
        if (les->check_swing_timeout()) return 0;
        les->wait_after_swing();
        les->reset_swing_samples();
        MouResetSwing();
      }
      break;
    default: break;
  }
  return count;
}

i16 MouReadLiveSample(SWING_SAMPLE* sample) {
  MOU_SWING* s = &mou_swing;
  MOUSE_SAMPLE raw{};
  const i16 count = InpReadMouseBuffered(&raw);
  if (count == 0) return 0;
  i16 x = raw.x, y = raw.y;
  InpScaleMouseMotion(&x, &y);
  if (s->left_handed) x = static_cast<i16>(-x);
  const u16 swing_bit = s->swing_button ? 1 : 2;
  const SWING_SAMPLE scaled = {x, y, static_cast<u16>(raw.buttons & swing_bit ? 1 : 0)};
  s->fault = MouCheckSampleFaults(&scaled);
  // Speed is the length of the scaled motion, at most 256, with the sign of x. With sensitivity 1,
  // x = -30 and y = 40 give -50; x = 0 counts as forward.
  f64 speed = std::min(
      std::sqrt(static_cast<f64>(x) * x + static_cast<f64>(y) * y) * s->sensitivity, 256.0);
  if (x < 0) speed = -speed;
  const f64 side = std::clamp(y * s->sensitivity, -256.0, 256.0);
  s->side_ratio = x != 0 ? static_cast<f32>(y) / x : 0.0f;
  const i16 stored = static_cast<i16>(MthTruncToI32(speed));
  s->history[s->history_count++] = stored;
  MouRecordEndLoaded();
  *sample = {stored, static_cast<i16>(MthTruncToI32(side)), scaled.button};
  if (s->history_count >= MOU_HISTORY_SIZE) MouResetSwing();
  return count;
}

i16 MouReadReplaySample(SWING_SAMPLE* sample) {
  MOU_SWING* s = &mou_swing;
  const i16 count = static_cast<i16>(TimPeriodsElapsed(&mou_replay_timer, s->interval_ticks));
  if (count == 0 || mou_replay_over) return 0;
  // Past the stored samples a launched swing goes on with speed 0.
  const bool beyond = s->history_count >= MouRecordLoadedCount();
  if (beyond && !s->launched) {
    mou_replay_over = 1;
    return 0;
  }
  sample->speed = beyond ? 0 : s->history[s->history_count];
  sample->side = 0;
  ++s->history_count;
  // The button is derived from the release index in the header, compared after the count has moved
  // on. With a release of 40, samples 0 to 38 have it down and sample 39 is the first with it up.
  sample->button = s->history_count < MouHeaderGetU16(MOU_HDR_RELEASE) ? 1 : 0;
  // Holds the next index at 1999, the last slot of the history, however long the swing runs on.
  if (s->history_count >= MOU_HISTORY_SIZE) --s->history_count;
  MouLessons()->set_swing_sample_index(sample->button);
  return count;
}
}  // namespace

i16 MouReadSample(SWING_SAMPLE* sample) {
  *sample = SWING_SAMPLE{};
  const i16 count =
      mou_swing.mode == MOU_MODE_REPLAY ? MouReadReplaySample(sample) : MouReadLiveSample(sample);
  if (count == 0 || !MouLessonRuns()) return count;
  return MouLessonSample(sample, count);
}

void MouResetSwing() {
  MOU_SWING* s = &mou_swing;
  if (s->struck) return;
  // Set-up resets before it sets mou_replay_running, so a replay can still be put to address once.
  // Later a reset would lose its place in the history.
  if (s->mode == MOU_MODE_REPLAY && mou_replay_running) {
    mou_replay_over = 1;
    return;
  }
  MouChooseSwingTip(0);
  MouFaultsSwingReset();
  MouClearModel(s);
  PhySetInPlay(0);
  PhyResetBallToStart();
  const u32 start = TimGetTicks();
  CdrKeepSpinning(1);
  // The sound is mixed on its polls: the wait polls it, so that nothing playing falls behind.
  while (static_cast<f64>(TimGetTicks() - start) < MOU_KEEP_ALIVE_TICKS) {
    CdrKeepSpinning(0);
    SndPoll();
  }
  SndServiceStreams();
  // MouClearModel leaves frame alone so that this test can still tell whether the golfer has to be
  // repainted.
  if (s->frame != 0) {
    s->frame = 0;
    MouPaintGolfer(0);
    MouShotViewFrame(1);
    if (ScrIsPageFlipping()) MouPaintGolfer(0);
  }
  if (WinGetFeedbackMode() & 2) {
    MouResetMeterRows();
    WinSendMessageByID(WID_FEEDBACKBAR, MSG_PAINT, 0, 0);
  }
  // Motion made during the wait above belongs to no swing; left in the buffer it would become the
  // first samples of the next one.
  MOUSE_SAMPLE discarded;
  while (InpReadMouseBuffered(&discarded)) PrtPumpMessages();
  // Restarted after the wait, so that MouStepSceneAnimation does not see it as a burst of elapsed
  // periods.
  TimStartTimer(&mou_scene_timer);
  MouShotViewFrame(0);
}

void MouStepSceneAnimation() {
  i16 periods = 0;
  while (TimPeriodsElapsed(&mou_scene_timer, MOU_SCENE_PERIOD)) ++periods;
  i32 wind[3];
  WndStepGusts(wind, 0);
  // 40 periods of 25 ms make one update a second. Adding 40 keeps the overshoot: from 3, five
  // periods give -2 and then 38. After a long gap the count can stay negative, and later calls
  // catch up one update at a time.
  mou_wind_countdown = static_cast<i16>(mou_wind_countdown - periods);
  if (mou_wind_countdown < 0) {
    mou_wind_countdown = static_cast<i16>(mou_wind_countdown + 40);
    WndUpdateIndicator();
  }
  if (!WinIsWindowIDInUse(WID_FLAG)) return;
  mou_flag_countdown = static_cast<i16>(mou_flag_countdown - periods);
  if (mou_flag_countdown < 0) {
    mou_flag_countdown = static_cast<i16>(mou_flag_countdown + PrvFlagWaveSpeed());
    PrvScaleFlagFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  }
}

u16 MouCheckEscape(i16* result) {
  if (!InpKeyPressed()) return 0;
  const u8 key = InpReadKey();
  // The key is taken whatever it is, so one other than Escape is lost. *result is written only
  // when 1 is returned.
  InpClearKey();
  if (key != 27 || mou_swing.struck || PrvIsRecorded()) return 0;
  MouChooseSwingTip(0);
  *result = MOU_SWING_NONE;
  return 1;
}

void MouSetSwingActive(u16 flag) {
  mou_swing.active = flag;
  if (flag) return;
  i16 x = 0, y = 0;
  InpClearMouseMotion(&x, &y);
}

u16 MouIsSwingActive() { return mou_swing.active; }
i16 MouGetSwingFrame() { return static_cast<i16>(mou_swing.frame >> 5); }

u16 MouImpactTimeoutPassed() {
  // Reading the difference as signed keeps the test right across a wrap of the clock: now
  // 0xFFFFFFF0 against a deadline of 0x10 gives -32, not yet passed.
  return static_cast<i32>(TimGetTicks() - mou_swing.deadline) > 0 ? 1 : 0;
}

void MouWaitMilliseconds(u16 ms) {
  const u32 start = TimGetTicks(), wait = ms * 1193u;
  while (TimGetTicks() - start < wait) {
    PrtPumpMessages();
    SndPoll();
  }
}

u32 MouGetSampleInterval() { return mou_swing.interval_ticks; }

namespace {
// Set-up of one swing: the settings, the lie, the scene and, in a replay, the stored start.
void MouSetUpSwing(const i32 ball[3], i16 mode) {
  MOU_SWING* s = &mou_swing;
  PhySetBallStart(ball);
  SndPoll();
  // struck has to be cleared before MouResetSwing further down, which returns at once while it is
  // set.
  s->struck = s->finish_reached = s->started = 0;
  s->active = 1;
  // With more than 10 measured mouse reports their mean becomes the interval, within the limits:
  // 12 reports over 300000 ticks have a mean of 25000, about 21 ms. A replay later puts its stored
  // interval over this.
  if (InpGetReportIntervalCount() > 10) {
    const u32 mean = static_cast<u32>(InpGetReportIntervalSum()) / InpGetReportIntervalCount();
    MouSetInterval(std::clamp<u32>(mean, MOU_INTERVAL_MIN, MOU_INTERVAL_MAX));
  }
  s->mode = mode;
  mou_replay_running = mou_replay_over = 0;
  // With no record loaded, the swing still in the history is replayed. Its length must be noted
  // here, because MouResetSwing below sets history_count to 0.
  if (mode == MOU_MODE_REPLAY && !MouRecordIsLoaded()) MouRecordMarkLoaded(s->history_count);
  const u32 swing = AnmGetLoadedSwing();
  const u16 status = SwgGetSwingLinkage(&s->linkage, static_cast<u8>(swing));
  if (status) ErrFatal(status);
  s->animation_tempo = s->linkage.animation_tempo;
  s->backswing_tempo = s->linkage.backswing_tempo;
  // last_frame counts in 32nds of a frame from 0, so 1600 means frame 50 and 51 frames in all.
  const i32 expected = s->linkage.last_frame / 32 + 1;
  const u16 length = AnmGetSwingLength();
  if (length != expected)
    ErrFatalF("Swing #%-2d has %d frames, but MOUSE assumes there are %d.", static_cast<int>(swing),
              static_cast<int>(length), static_cast<int>(expected));
  s->left_handed = MouPlayerAttribute(6);
  s->swing_button = MouPlayerAttribute(3);
  s->skill = MouPlayerAttribute(5);
  s->overswing_gain = std::log(MOU_OVERSWING_SENSITIVITY / (s->skill == 2 ? 143.0 : 100.0));
  s->aim_bearing = CamBearingToScreenColumn(ball, MouAimMarkerX(), 0);
  std::copy(ball, ball + 3, s->ball);
  MouLieAndSlope(s->aim_bearing);
  // The lie is worked out first because its club_weight sets the exponent. With attribute 7 at
  // 1000 the base is 2: weight 1 gives 2, weight 0 about 1.41. Attribute 7 divides, so it must not
  // be 0.
  s->sensitivity = std::pow(2000.0 / MouPlayerAttribute(7), 0.5 + 0.5 * MouGetLie()->club_weight);
  // Comes after the settings, which the reset carries over, and before the stored start point of a
  // replay, which has to be laid over the fresh model.
  MouResetSwing();
  TimStartTimer(&mou_scene_timer);
  if (WinIsWindowIDInUse(WID_FLAG)) {
    PrvScaleFlagFrame();
    WinSendMessageByID(WID_FLAG, MSG_PAINT, 0, 0);
  }
  i32 wind[3];
  WndStepGusts(wind, 1);
  WndUpdateIndicator();
  TimStartTimer(&mou_replay_timer);
  // The stored interval, wind and random seed replace what the lines above chose, so that the same
  // samples meet the same conditions.
  if (mode == MOU_MODE_REPLAY) {
    MouTakeStartPoint(MouHeaderGetF32(MOU_HDR_ANGLE), MouHeaderGetF32(MOU_HDR_POSITION));
    MouSetInterval(MouHeaderGetU32(MOU_HDR_INTERVAL));
    WndRestoreState(MouHeaderBytes() + MOU_HDR_WIND);
    WndUpdateIndicator();
    MthRandSeed(MouHeaderGetU16(MOU_HDR_SEED));
  } else if (!MouLessonRuns()) {
    InpDrainMouseBuffer();
  }
  s->interval_seconds = s->interval_ticks / MOU_TICKS_PER_SECOND;
  MouShotViewFrame(1);
  mou_replay_running = mode == MOU_MODE_REPLAY;
}

// The lessons' say in a pass; 1 and *result when the lesson ends the swing.
u16 MouLessonPass(i16* result) {
  const MOU_LESSON_HOOKS* les = MouLessons();
  switch (MouLessonOpcode()) {
    case 2:
      if (!les->check_swing_timeout()) return 0;
      les->end_swing_feedback();
      *result = MOU_SWING_ENDED;
      return 1;
    case 3: les->step_feedback_text(); return 0;
    case 0:
      if (mou_swing.finish_reached) {
        *result = MOU_SWING_ENDED;
        return 1;
      }
      les->step_text_channels();
      return 0;
    case 1: les->step_text_channels(); return 0;
    default: return 0;
  }
}
}  // namespace

namespace {
i16 MouSwingPasses(i16 mode) {
  MOU_SWING* s = &mou_swing;
  for (;;) {
    PrtPumpMessages();
    MouSwingStep();
    if (mou_replay_over) return MOU_SWING_ENDED;
    i16 result = 0;
    if (MouLessonPass(&result)) return result;
    SndPoll();
    MouPaintGolfer(s->frame);
    MouShotViewFrame(0);
    if (mode == MOU_MODE_SWING_TEST && s->armed && MouImpactTimeoutPassed())
      return MOU_SWING_TEST_DONE;
    // Stands before the test of decided below, so a ball already at rest gives MOU_SWING_ENDED
    // even when the release is decided too.
    if (s->struck && !PhyIsBallMoving()) return MOU_SWING_ENDED;
    u16 buttons = 0;
    InpGetMouseButtons(&buttons);
    // The button that does not swing cancels, but only before the strike and while the golfer
    // still shows frame 0.
    const u16 cancel_bit = s->swing_button ? 2 : 1;
    if ((buttons & cancel_bit) && !s->struck && MouGetSwingFrame() == 0) {
      MouChooseSwingTip(0);
      return MOU_SWING_NONE;
    }
    if (MouCheckEscape(&result)) return result;
    if (s->decided && s->struck) {
      MouChooseSwingTip(0);
      return MOU_SWING_DONE;
    }
  }
}
}  // namespace

i16 MouControlSwing(const i32 ball[3], i16 mode) {
  MouSetUpSwing(ball, mode);
  const i16 result = MouSwingPasses(mode);
  // Cleared so that a MouResetSwing after the swing is no longer taken for one inside a replay.
  mou_replay_running = 0;
  return result;
}
