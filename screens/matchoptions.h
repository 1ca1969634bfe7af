// The match options screen: which holes are played (all, a nine, or a set picked on the
// custom-holes panel with its count, random pick and start-hole box) and the match type with
// its description. Its choices are the match set-up's game options, edited in place; with a
// recorded opponent in the match the hole controls are locked.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_MATCHOPTIONS = 800,
  MNU_WID_FIRST_HOLE_ROW = 804,  // 804..807: all 18, front nine, back nine, a custom set
  MNU_WID_FIRST_HOLE = 811,      // 811..828: the hole buttons
  MNU_WID_FIRST_MATCH_TYPE = 830,  // 830..832
  MNU_WID_HOLE_COUNT_PANEL = 858,
  MNU_WID_RANDOMISE_BOX = 862,
  MNU_WID_HOLE_COUNT = 866,
  MNU_WID_HOLE_COUNT_SLIDER = 868,
  MNU_WID_RANDOM_HOLES = 870,
  MNU_WID_MATCH_NEXT = 898,
  MNU_WID_MATCH_BACK = 899,
  MNU_HOLE_ROWS = 4,
  MNU_MATCH_TYPE_ROWS = 3,
  MNU_CUSTOM_HOLES = 3,  // the hole-selection row of the custom set
  MNU_HOLE_COUNT = 18,
};

// The screen built hidden (a recorded opponent locks the hole controls): 0 or the first
// toolkit error. A stored match type without a row, or match play without exactly two players,
// becomes stroke play.
u16 MnuBuildMatchOptions();
// The custom-holes panel 858 on the screen: 0 or the first toolkit error.
u16 MnuBuildHoleCountPanel(u16 parent);
// 15 adds the lowest-numbered hole not in play, 14 removes the highest-numbered one in play;
// nothing when there is none.
void MnuStepHoleCount(u16 command);
// The count moved by the step (-1, 0 or +1) and shown in 866; the hole (0-17) made playable
// (+1) or not (-1).
void MnuChangeHoleCount(u16 hole, i16 step);
// A random set of `count` holes (held to 1..18) from the runtime's generator.
void MnuPickRandomHoles(u8 flags[MNU_HOLE_COUNT], u16 count);
// The procedures of the screen's classes (65, 152 to 157 and 226).
void MnuInstallMatchOptionsProcs();
// The procedures it installs: next and back (152), the hole rows (153), the match-type rows
// (154), the random-holes button (155), a hole button (156), the randomise box (157), the count
// slider (65) and the custom-holes panel (226).
i16 MnuMatchNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuHoleSelectListProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuMatchTypeListProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuRandomHolesButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuHoleToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuRandomiseHolesProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuHoleCountSpinProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuHoleCountPanelProc(u16 window, u16 message, u16 wparam, u32 lparam);
