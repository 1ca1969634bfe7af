// The mouse swing controller: one swing of a shot, from address to the release, with the
// samples of the mouse (or of a stored swing) handed one by one to the swing model, the scene
// kept alive between them, and every way a swing can end.
#pragma once

#include "core/types.h"
#include "swing/catalogue.h"

enum : i16 {
  MOU_MODE_REPLAY = 0,      // samples from the loaded history
  MOU_MODE_LIVE = 1,        // samples from the mouse, recorded
  MOU_MODE_SWING_TEST = 2,  // live samples, the ball never struck
};
// Results of MouControlSwing.
enum : i16 {
  MOU_SWING_DONE = 0,       // struck and the release decided
  MOU_SWING_NONE = 3,       // cancelled before the strike
  MOU_SWING_ENDED = 4,      // the struck ball stopped, or a lesson ended it
  MOU_SWING_TEST_DONE = 5,  // swing test: the time-out after the club passed the ball
};
enum : u16 {
  MOU_HISTORY_SIZE = 2000,
  MOU_PHASE_DOWNSWING = 1,
  MOU_PHASE_VALID = 2,
};
const f64 MOU_ADDRESS_ANGLE = -1.57079635;  // the club angle at address, radians
enum : u32 {
  MOU_DEFAULT_INTERVAL = 29826,   // ticks, 25 ms
  MOU_IMPACT_TIMEOUT = 0x120000,  // ticks after the club reaches the ball
};

// One sample as the swing model sees it: speed negative back, positive forward (-256..256),
// side motion (-256..256), the swing button (0 or 1).
struct SWING_SAMPLE {
  i16 speed;
  i16 side;
  u16 button;
};

// The swing in progress: the settings taken at its start, its flags and the swing model's
// quantities. Owned by the controller; the swing model, the launch and the tests read it.
struct MOU_SWING {
  // Settings of the swing.
  i16 mode;
  u32 interval_ticks;
  f64 interval_seconds;
  u16 left_handed;
  u16 swing_button;  // attribute 3: 0 the second mouse button swings, 1 the first
  u16 skill;         // 0 beginner, 1 amateur, 2 professional
  f64 overswing_gain;
  f64 sensitivity;
  SWING_LINKAGE linkage;
  i16 animation_tempo, backswing_tempo;  // percent
  f64 aim_bearing;
  i32 ball[3];
  // Flags.
  u16 active, started, struck, armed, finish_reached, decided, launched;
  u32 deadline;  // tick clock at which the impact times out
  // Club motion.
  f64 position;      // P: 0 at address, -2000 a full backswing, positive the follow-through
  f64 angle;         // theta, radians
  i16 top;           // the lowest P of the backswing, truncated
  f64 top_distance;  // D = -top, fixed at the first downswing sample
  i16 frame;         // frame position, frame x 32
  i16 half_top;
  u16 phase;     // MOU_PHASE_*
  i16 delay[3];  // the last three P, truncated: oldest, middle, newest
  // Power and timing.
  f64 backswing_power;  // p: meter percent at the top / 100
  f64 capped_power;     // min(p, 1)
  f64 ease_ratio;
  f64 downswing_speed;  // S
  f64 power;            // p corrected by the downswing
  f64 power_ratio;      // (p + c) / p
  f64 timing;           // T, 0 until the release is decided
  i16 release_point;    // 1..5, where the button was released in the backswing
  // Side statistics over the samples with |speed| > 30, and their copy at the halfway point.
  f32 side_sum;
  u16 side_count;
  f32 half_side_sum;
  u16 half_side_count;
  u16 halfway_taken;
  f32 side_ratio;  // of the last live sample: y / x before the sensitivity
  // Counters and the rest of the model.
  i16 back_excess, down_excess;  // amounts cut by the speed limits
  i16 follow_max;                // the largest follow-through P
  u16 deeper_600, deeper_1000;
  i16 start_frame, finish_frame;
  f64 rate_before, rate_after;
  i16 raw_speed;  // of the last sample, before the momentum rules
  i16 previous_speed;
  i16 largest_step, largest_speed;
  u16 fast, slow_count;
  u16 idle_count;
  i16 stall;
  u16 swished;
  u16 previous_button;
  u16 released;      // a release was seen in the current MouSwingStep call
  u16 after_strike;  // samples counted after the strike before a release
  f64 overswing_sum;
  i8 wobble;
  u16 fault;        // handling fault code left for the end of the pass
  i16 shown_frame;  // the whole frame MouSwingStep last reported
  // The sample history shared with the swing record.
  i16 history[MOU_HISTORY_SIZE];
  u16 history_count;
};
MOU_SWING* MouGetSwing();

// The player and the commentary's facts come from the world's player provider; unset, every
// attribute is 0 but 6 (the handedness) and 7 (2000, sensitivity 1).
u16 MouPlayerAttribute(u16 attribute);
// The shot view and the aim marker of the play screen. Unset: no shot view, the aim marker at
// column 320.
struct MOU_SCREEN_HOOKS {
  void (*shot_view_frame)(u16 start);
  i16 (*aim_marker_x)();
};
void MouSetScreenHooks(const MOU_SCREEN_HOOKS* hooks);  // null: all unset
void MouShotViewFrame(u16 start);
i16 MouAimMarkerX();

// The lessons' part in a swing, asked while the play mode has a lesson running. Unset: every
// entry answers 0 and does nothing.
struct MOU_LESSON_HOOKS {
  u16 (*opcode)();
  u16 (*check_swing_timeout)();
  void (*end_swing_feedback)();
  void (*step_feedback_text)();
  void (*step_text_channels)();
  void (*set_swing_sample_index)(u16 index);
  u16 (*is_early_section)();
  void (*classify_swing)(u16 button, i16 speed, i16 side);
  void (*record_swing_sample)(i16 speed);
  u16 (*is_swing_aborted)();
  void (*wait_after_swing)();
  void (*reset_swing_samples)();
  void (*plot_gauge_peak)(u16 downswing, f32 value);
  void (*plot_gauge)(u16 downswing, f32 value);
  void (*give_swing_feedback)(u16 code);
};
void MouSetLessonHooks(const MOU_LESSON_HOOKS* hooks);  // null: all unset
const MOU_LESSON_HOOKS* MouLessons();                   // every entry callable
u16 MouLessonRuns();
u16 MouLessonOpcode();  // 0xFFFF when no lesson runs

// One swing from the ball position: MOU_SWING_*.
i16 MouControlSwing(const i32 ball[3], i16 mode);
// One due sample; 0 when none is due.
i16 MouReadSample(SWING_SAMPLE* sample);
// Back to address (nothing once the ball is struck).
void MouResetSwing();
// 1 and *result 3 when Escape was pressed before the strike by a player who is not recorded.
u16 MouCheckEscape(i16* result);
void MouSetSwingActive(u16 flag);
u16 MouIsSwingActive();
i16 MouGetSwingFrame();
u16 MouImpactTimeoutPassed();
void MouWaitMilliseconds(u16 ms);
void MouStepSceneAnimation();
u32 MouGetSampleInterval();  // ticks

void MouResetModule();  // tests: the state at the process start (hooks kept)
