// The system options screen: window 730 with two tabbed pages over the system options (the
// display and play switches, the units, the mouse buttons and the calibration on the first;
// the five sound switches with their volume sliders and test buttons, the commentary frequency
// and the rate level on the second) and the done button, which saves them and goes back to the
// screen the options were opened from (the main menu or the game screen).
//
// Switching the sound or the commentary on while it does not run needs a restart: the box asks,
// and its first button saves the options and ends the program.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_SYSOPTIONS = 730,
  MNU_WID_SYSOPTIONS_DONE = 738,
  MNU_CLS_SYSOPTIONS_TAB = 213,
  MNU_CLS_SYSOPTION_TOGGLE = 214,
  MNU_CLS_SYSOPTIONS_DONE = 215,
  MNU_CLS_CALIBRATE_BUTTON = 216,
  MNU_CLS_SOUND_TEST = 217,
  MNU_CLS_VOLUME_SLIDER = 218,
  MNU_WID_SYSOPTIONS_FIRST_TAB = 734,  // its page is 735
  MNU_WID_SYSOPTIONS_SECOND_TAB = 736,  // its page is 737
  MNU_WID_CALIBRATE = 766,
  MNU_VOLUME_STEPS = 33,
  MNU_TEST_FORMAT_UPDATES = 6,  // the output format's second argument for the sound tests
};

// The tree, hidden, with the controls set from the options; 0 or the first toolkit status.
u16 MnuBuildSystemOptions();

// The value of volume step k (0 to 32) and the step a level (0 to 127) starts on.
u32 MnuVolumeStepValue(u16 step);
u16 MnuVolumeStartStep(u16 level);

// Class 213, the tabs: a click on the tab not selected selects it and shows its page.
i16 MnuSysOptionsTabProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 214, the option boxes.
i16 MnuSysOptionToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 215, done (Escape clicks it too).
i16 MnuSysOptionsDoneProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 216, the mouse calibration's rectangle button.
i16 MnuCalibrateMouseButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 217, the five sound tests.
i16 MnuSoundTestButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 218, the volume, commentary-frequency and rate-level sliders.
i16 MnuVolumeSliderProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The six procedures, for their classes (GamSetScreenClassProc).
void MnuInstallSystemOptionsProcs();
