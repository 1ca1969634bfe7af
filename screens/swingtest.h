// The swing-test view: from the player creation screen the edited profile swings on a fixed
// practice scene (its own photograph and depth buffer) as often as wanted, the ball never
// struck, with a slider for the swing speed setting (attribute 7) that accept stores in the
// edit buffer and back discards. The view is window 200 (the game screen's class); the player
// creation screen's swing-test button enters it through GamEnterSwingTest.
#pragma once

#include "core/types.h"

enum : u16 {
  PNL_WID_SWING_TEST_PANEL = 1931,
  PNL_WID_SWING_TEST_BACK = 1932,
  PNL_WID_SWING_TEST_SWING = 1933,
  PNL_WID_SWING_TEST_SPEED = 1934,
  PNL_WID_SWING_TEST_ACCEPT = 1935,
  PNL_CLS_SWING_TEST_EXIT = 163,
  PNL_CLS_SWING_TEST_SWING = 164,
  PNL_CLS_SWING_TEST_POWER = 165,
  PNL_SWING_SPEED_STEPS = 19,
  PNL_SWING_SPEED_START = 12,  // the step of a new profile's setting
};

// Window 200 and its tree, shown, then the test scene; ends with font 0. 0 or the first
// toolkit status.
i16 PnlBuildSwingTestView();
// The swing speed of step i (0 to 18): 125 x 16^(i / 18), truncated.
u32 PnlSwingSpeedStep(u16 step);
// The test scene: the practice hole (the current hole remembered), the edit buffer as the
// current player, the slider set from its swing speed, the ball, the camera of views 0 and 1,
// the depth buffer, the solids, the flag, the driver and the golfer.
void PnlSetupSwingTest();
// Its end: the depth buffer's file, the test player and the hole freed, the remembered hole
// current again.
void PnlLeaveSwingTest();
// 1 while the view is up (its panel exists): Escape and the back action click back then.
u16 PnlIsSwingTestUp();

// Class 163, accept 1935 (stores the slider's setting in the edit buffer) and back 1932 (does
// not); both go back to the player creation screen.
i16 PnlSwingTestExitProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 164, the swing button: one test swing, the panel back once every button is up.
i16 PnlSwingTestSwingProc(u16 window, u16 message, u16 wparam, u32 lparam);
// Class 165, the swing speed slider: its value is the test player's attribute 7 at once.
i16 PnlSwingTestPowerProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The three procedures, for their classes (GamSetScreenClassProc).
void PnlInstallSwingTestProcs();
// Tests: no hole remembered, no depth-buffer file held.
void PnlSwingTestResetModule();
