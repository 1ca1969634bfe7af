// The play options screen, the last step of the match set-up: the weather, the tees, mulligans,
// gimmes, the two handicap switches, the course's facts for the tees and the button that keeps
// the set-up as the quick start; its next button starts the round on the game screen. With a
// recorded opponent in the match, what his round fixes is locked.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_PLAYOPTIONS = 900,
  MNU_WID_MULLIGANS = 910,
  MNU_WID_MULLIGANS_SPIN = 912,
  MNU_WID_GIMMIES = 918,
  MNU_WID_GIMMIES_SPIN = 920,
  MNU_WID_WIND_SPEED = 922,
  MNU_WID_WIND_VARIABILITY = 924,
  MNU_WID_DRYNESS = 926,
  MNU_WID_FIRST_TEE_ROW = 935,  // 935..939, tee sets 0 to 4
  MNU_WID_PLAY_FOR_HCP = 958,
  MNU_WID_PLAY_FOR_HCP_ROW = 960,  // the row, with the box as its child
  MNU_WID_USE_HCP = 962,
  MNU_WID_FIRST_COURSE_FACT = 970,  // par, rating, slope
  MNU_WID_SAVE_QUICKSTART = 992,
  MNU_WID_PLAY_NEXT = 998,
  MNU_WID_PLAY_BACK = 999,
  MNU_UNLIMITED_MULLIGANS = 127,
  MNU_UNLIMITED_GLYPH = 236,  // the value window's character for them
};

// The screen built hidden: 0 or the first toolkit error.
u16 MnuBuildPlayOptions();
// Par ("%02u"), rating ("%-u.%02u" of its hundredths) and slope ("%3u") of the current course
// for the tee set, in 970 to 972: 0 or the toolkit's status.
u16 MnuShowCourseFacts(u16 tees);
// The mulligans in 910 ("%2u", or the one character of code 236 for unlimited) and the gimme
// distance in 918 (centimetres, written as a distance without its unit); a failure is fatal.
// Each returns the value window.
u16 MnuShowMulligans(u16 count);
u16 MnuShowGimmies(u16 centimetres);
// The procedures of the screen's classes (158 to 162, 221 and 222).
void MnuInstallPlayOptionsProcs();
// The procedures it installs: next and back (158), the tee rows (159), the quick-start button
// (160), both spinners (161 and 162) and the two handicap boxes (221 and 222).
i16 MnuPlayNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuTeesListProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuSaveQuickstartButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuSpinnerProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuPlayForHandicapsProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuUseHandicapsProc(u16 window, u16 message, u16 wparam, u32 lparam);
