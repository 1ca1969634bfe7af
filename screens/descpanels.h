// Small panels of the set-up screens: the description of a match type (read from a text file
// per language), the description of a saved round on the player menu, and the limit on the
// player creation screen's skill-level buttons.
#pragma once

#include "core/types.h"

struct ROUND_FILE_HEADER;

enum : u16 {
  MNU_WID_MATCH_DESCRIPTION = 839,
  MNU_WID_ROUND_INFO = 547,
  MNU_WID_ROUND_NAME = 548,
  MNU_WID_ROUND_COURSE = 549,
  MNU_WID_ROUND_DATE = 550,
  MNU_WID_ROUND_TEES = 552,
  MNU_WID_ROUND_RESULT = 553,
  MNU_WID_ROUND_MULLIGANS = 555,
  MNU_WID_ROUND_RELOADS = 556,
  MNU_SKILL_LIMIT_NONE = 3,  // a limit mode that leaves every level open
};

// The rectangle (320, 262) and the text window 839 inside it on the parent; 0 or the first
// toolkit error.
u16 MnuBuildMatchDescriptionPanel(u16 parent);
// "MCHDSCnn.<language>" of match type + 1 from the data folder into window 839, 20 on 52 in
// font 12; 0 or the text file's error.
u16 MnuShowMatchDescription(u16 match_type);
// Window 547 (hidden) at (306, 286) on the parent with its labels and value windows, in font
// 12; 0 or the first toolkit error.
u16 MnuBuildSavedRoundPanel(u16 parent);
// The round's player and handicap, course, tee set, result line, date, mulligans and reloads
// (the last two hidden when none); 0 or the first text error.
i16 MnuShowSavedRoundDetails(const ROUND_FILE_HEADER* header);
// Mode 0 or 1 disables the highest skill level's button (712), mode 2 the two others (710,
// 711); other modes leave them.
void MnuLimitSkillLevelButtons(u16 mode);
