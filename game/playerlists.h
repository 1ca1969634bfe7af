// The player menu's lists and the players of the match: the nine rows of the saved players
// (521..529, slider 530) or of the saved rounds (531..539, slider 540), the four match rows
// (541..544), adding a listed player or round to the match and taking a player out again,
// with the match player table kept in step with the slots.
#pragma once

#include "core/types.h"

enum : u16 {
  PLR_WID_FILE_ROW = 521,  // 521..529
  PLR_WID_FILE_LIST = 530,
  PLR_WID_ROUND_ROW = 531,  // 531..539
  PLR_WID_ROUND_LIST = 540,
  PLR_WID_MATCH_ROW = 541,  // 541..544
  PLR_WID_ROUND_INFO = 547,
  PLR_WID_SWITCH_LABEL = 560,  // 560, 561: the list-mode switch's label and frame
  PLR_WID_LIST_SWITCH = 562,
  PLR_WID_MENU_NEXT = 508,
  PLR_LIST_ROWS = 9,
  PLR_MATCH_ROWS = 4,
  PLR_SOURCE_FILES = 1,  // PlrAddFromList: the saved players; any other value the saved rounds
  PLR_TONE_HZ = 100,
  PLR_TONE_MS = 150,
};

// The rows of a list from the slider's first entry: each entry's name, shown, disabled when
// it is in the match; rows past the list hidden and disabled; the slider shown and enabled only
// from ten entries on. 0 or the first text error.
u16 PlrFillPlayerFileList();
u16 SvrFillSavedRoundList();
// A click on a list row in list mode 0. With four players a short tone only; otherwise the
// entry joins the match (its row disabled, the next match row named, the table entry set): a
// saved player at the first free slot, the round filter recomputed; a saved round as a
// recorded opponent, the list-mode switch clicked back to the players and put away. 0 or the
// first error.
u16 PlrAddFromList(u16 row, u16 source);
// Match player i (from 0) leaves: its slot freed and the slots compacted, the table entries
// after it moved down and the last zeroed, the lists and match rows refilled. A status.
u16 PlrRemoveFromMatch(u16 i);
// The four match rows from the slots in order; rows past the player count emptied and hidden. 0.
u16 PlrFillMatchPlayerRows();
// A click on a saved player's row in list mode 1: edit mode is switched off, the player read
// into the edit buffer and shown on the creation screen.
void PlrShowSavedPlayer(u16 row);

// What the lists call of the machine: the tone. Null entries (or a null table) are the real
// ones; tests give recorders.
struct PLR_MENU_SERVICES {
  void (*sound)(u16 frequency);
  void (*wait)(u16 ms);
  void (*no_sound)();
};
void PlrSetMenuServices(const PLR_MENU_SERVICES* services);

// Tests: the real services and list mode 0, as at program start.
void PlrResetListsModule();
