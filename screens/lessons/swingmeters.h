// The lesson's swing meters: the demonstration gauge that follows a DEMO row's recorded swing,
// the player's gauge and power bar that follow a TRY row's swing, the samples of a first-section
// swing with the rules that give it up, its 30-second deadline, and the typing of the feedback
// text while a swing runs. The swing controller calls these through its lesson hooks.
//
// Positions are screen columns computed around column 240 and shown mirrored (632 - x) when the
// player's picture side is not 1.
#pragma once

#include "core/types.h"

enum : u16 {
  LES_GAUGE_MID = 240,
  LES_GAUGE_MIRROR = 632,
  LES_DEMO_MARKER_MIN = 188,
  LES_DEMO_MARKER_MAX = 444,
  LES_SWING_SAMPLES = 3000,
  LES_UNBEGUN_SAMPLES = 374,  // a first-section swing not begun after more is given up
};
enum : u32 {
  LES_SWING_DEADLINE_TICKS = 35791395,  // 30 s
  LES_AFTER_SWING_TICKS = 1193046,      // 1 s
};

struct LES_SWING_METERS {
  i16 live_position;     // the demonstration gauge's column
  i16 gauge_position;    // the player's gauge column
  i16 largest_position;  // of the swing
  i16 largest_step;      // the largest change between two steps; 0: the swing has not begun
  f32 peak_value;        // the largest meter value of the swing
  u16 in_swing;          // the button flag of the last classified sample
  u16 curve_class;       // 0 straight, 1 and 2 the two curve directions
  u16 sample_index;      // the controller's; 0 before the swing
  i16 samples[LES_SWING_SAMPLES];  // the forward component of a first-section swing's samples
  i16 sample_count;
  u16 aborted;
  u32 deadline;  // tick time after which a first-section swing ends
};
const LES_SWING_METERS* LesGetSwingMeters();

// The gauge column of a meter value: 240 + trunc(204 v) above 0, else 240 + trunc(52 v).
i16 LesGaugeColumn(f32 value);
// A column as shown for the player's picture side.
i16 LesShownColumn(i16 x);

// ---- the swing controller's hooks ----
// Gauge at the gauge centre, no sample kept.
void LesResetSwingSamples();
void LesSetSwingSampleIndex(u16 index);
// The demonstration gauge back at the gauge centre (a DEMO, TRY or SAY row taking its flags).
void LesCentreDemoGauge();
// A club step of a demonstration (the demonstration gauge), and of the player's swing (the
// player's gauge, the swing's largest position, step and value).
void LesPlotSwingGauge(u16 phase, f32 value);
void LesPlotSwingGaugePeak(u16 phase, f32 value);
// The curve class of a sample's sideways movement (0 below column 3).
void LesClassifySwing(u16 button, i16 forward, i16 sideways);
// A first-section sample kept, with the rules that give the swing up; the feedback text stepped.
void LesRecordSwingSample(i16 forward);
u16 LesIsSwingAborted();
// 1 when the deadline has passed and the swing is given up (the feedback text then finished).
u16 LesCheckSwingTimeout();
// After a first-section swing: its analysis, then a second of the feedback text's typing and
// the rest of it.
void LesWaitAfterSwing();
// A first-section swing ended by its deadline: a new deadline, the feedback reset.
void LesEndSwingFeedback();
// The deadline 30 s from now, the rhythm results and the good-swing count cleared, the feedback
// text cleared.
void LesSetSwingDeadline();
// The feedback text stepped, 1226 painted when it printed or finished: the TYP_* state. The
// second steps it until it is done.
i16 LesStepFeedbackText();
void LesFinishFeedbackText();

// ---- drawing ----
i16 LesDemoMarkerX();    // the live position kept within 188..444, shown for the picture side
i16 LesPlayerMarkerX();  // the gauge position shown for the picture side
void LesDrawDemoGauge();
void LesDrawPlayerGauge();
// Class 113, the player's power bar: while the row is the section's closing try it draws its
// picture between column 240 and the gauge position, as far as the picture reaches.
i16 LesPowerBarProc(u16 window, u16 message, u16 wparam, u32 lparam);

// The swing's largest position and step and its peak value cleared (after its analysis).
void LesClearSwingMeasures();

void LesMetersResetModule();
