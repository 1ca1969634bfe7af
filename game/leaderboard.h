// The leaderboard (window 3000), which ends a round: the players in ranking order with their
// scores, in a compact view (the hole each is on) or a detailed one (total strokes and every
// hole's strokes with the two nines' subtotals), the course's own leaderboard text under them,
// and the done button that leaves the round for the main menu. It also names the winner once the
// handicap updates are through.
#pragma once

#include "core/types.h"

enum : u16 {
  LDB_CLS_DONE = 206,
  LDB_CLS_VIEW = 208,
  LDB_CLS_ROW = 209,
  LDB_WID_COMPACT_HEADING = 3006,
  LDB_WID_DETAILED_HEADING = 3008,
  LDB_WID_TEXT = 3010,
  LDB_WID_FIRST_ROW = 3021,  // + the row (place - 1)
};
enum : u16 { LDB_COMPACT = 0, LDB_DETAILED = 1 };
// The row panel's children, in their order.
enum : u16 {
  LDB_ROW_CURVE,
  LDB_ROW_NAME,
  LDB_ROW_SCORE,
  LDB_ROW_HOLE,
  LDB_ROW_STROKES,
  LDB_ROW_HOLES,  // the hole panel
};

// Window 3000 in the detailed view, the rows first place first; 0 or the first error (the
// caller makes it fatal). A course without its leaderboard text ends the program.
u16 LdbBuildLeaderboard();
// The row of place i + 1 on its parent (that player current for it), and its hole panel.
u16 LdbBuildRow(u16 parent, u16 row);
u16 LdbBuildHolePanel(u16 row_panel, u16 row);
// The view: the column heading, each row's children and the rows' spacing (24 compact, 44).
void LdbSetView(u16 view);
u16 LdbGetView();
// With two players or more, the box naming the winner (or a tie) over window 3000.
void LdbShowWinner();

i16 LdbRowPanelProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 LdbViewToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
// A click fades the leaderboard music out, starts the menu music, ends the round (to the main
// menu) and destroys window 3000.
i16 LdbDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);

void LdbResetModule();  // the detailed view
