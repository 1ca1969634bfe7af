// Handling faults and swing tips: the mouse handling watched sample by sample (a backswing
// pulled sideways, the button pressed again and again, restarts), and one diagnosis chosen
// after each live swing from what the swing model measured, preferring the fault the player
// repeats most. The codes go to the lessons; outside them only the handling faults act, by
// restarting the swing. The guided tips are 6 to 9: no tip 5 is ever given.
#pragma once

#include "core/types.h"
#include "swing/mouse.h"

enum : u16 {
  MOU_FAULT_REPRESS_MANY = 1,  // the fourth new press since the launch
  MOU_FAULT_PULLED_BACK = 2,   // the backswing pulled more than 120 degrees off straight back
  MOU_FAULT_PULLED_SIDE = 3,   // more than 60 degrees
  MOU_TIP_DEEPER = 6,          // guided: a good shot, now swing further back
  MOU_TIP_REPRESS = 7,         // a new press right after a deep backswing
  MOU_TIP_RELEASE_EARLY = 8,   // guided, periodic: the button released early
  MOU_TIP_RELEASE_LATE = 9,
  MOU_TIP_FIRST_SWING = 10,  // the swing tips 10..20, one fault history each
  MOU_TIP_COUNT = 11,
};

// The module's state (program lifetime); the tests read and set it.
struct MOU_FAULTS {
  i16 guided;    // -10 at start; the guided phase runs while not 0, +1 per good shot
  i16 periodic;  // deep swings counted toward tips 8 and 9
  i16 period;    // 3 at start, +3 each time tip 8 or 9 is given
  u16 past_600, past_1000;
  u16 repress;         // countdown shared by fault 7 and tip 7
  u16 presses;         // new presses in the guided phase since the launch
  u16 still;           // consecutive motionless live samples
  u16 launch_counter;  // 1 at the launch, +1 per live sample after it
  i16 sum_x, sum_y;    // backswing motion
  u16 previous_button;
  u16 live_start;  // a live swing passed its start point and has had no tip selection yet
  u16 good_shot;   // launched, not a duff, in the guided phase
  u64 history[MOU_TIP_COUNT];  // bit 0 the latest swing
  // The last launch's values the tips and lessons read.
  i16 fade500, slice500;  // x 500, truncated
  i16 launch_speed;       // raw speed of the launch sample
  f64 strike_speed;       // the downswing speed S at the strike
  f64 strike_power;       // the backswing power p at the strike
};
MOU_FAULTS* MouGetFaults();

// The handling checks of one live sample (scaled, mirrored, the swing button as 0 or 1): the
// fault code, 0 for none.
u16 MouCheckSampleFaults(const SWING_SAMPLE* sample);
// At most one tip per live swing, chosen and given: the code, 0 when none. Force 1 (after the
// shot) runs the selection even for a good shot.
u16 MouChooseSwingTip(u16 force);
// Marks this swing in the fault's history; how often it recurs, 0..3.
u16 MouFaultRecurrence(u64* history);
// Hands the code to the lesson when one runs; the code.
u16 MouGiveFeedback(u16 code);
// The curve fault of the last swing: 0, or 10 to 15.
u16 MouLastSwingFault();
// 0 the timing error, 1 the downswing speed at the strike, 2 the backswing power at the
// strike, any other the overswing sum.
f32 MouGetSwingMeasure(i32 index);

// What the swing tells the module.
void MouFaultsStartPoint();  // a live swing's start point
void MouFaultsLaunch(i16 raw_speed, f64 slice, f64 fade, f64 speed, f64 power);
void MouFaultsGoodShot();  // a launch that was not a duff
void MouFaultsSwingReset();
u16 MouFaultsGuidedPhase();

void MouFaultsResetModule();  // tests: the start values
