// The player set-up panels: the player menu's new-player button and its two list-mode buttons
// (edit and delete), with the list mode word that says what a click on a saved list's row does;
// and the player creation screen's done and cancel buttons, club buttons, swing-test button and
// chip distance slider, which work on the player edit buffer and the player files.
#pragma once

#include "core/types.h"

// The list mode word: a click on a saved list's row adds the entry to the match (0), opens the
// saved player for editing (1, while the edit-mode button is selected) or asks to delete the
// entry (2, while the delete-mode button is selected).
enum : u32 { PLR_LIST_ADD = 0, PLR_LIST_EDIT = 1, PLR_LIST_DELETE = 2 };
void PlrSetListSelection(u32 mode);
u32 PlrGetListSelection();

enum : u16 {
  PLR_WID_NEW_PLAYER = 506,
  PLR_WID_EDIT_MODE = 512,
  PLR_WID_DELETE_MODE = 514,
  PLR_WID_ADD_ANIMATION = 570,
  PLR_WID_SWING_TEST = 610,
  PLR_WID_BAG_TEXT = 616,
  PLR_WID_BAG_FULL = 617,
  PLR_WID_FIRST_CLUB = 621,  // 621..639, one per club
  PLR_WID_HEADING = 652,
  PLR_WID_SUBHEADING = 654,
  PLR_WID_SHIRT = 695,
  PLR_WID_SWATCHES = 704,
  PLR_WID_DISTANCE_TEXT = 716,
  PLR_CLUB_BUTTONS = 19,
  PLR_BAG_CLUBS = 14,          // the most a bag holds
  PLR_BAG_FULL_MS = 1000,      // how long the bag-full text shows
  PLR_BAG_FULL_COMMAND = 28,   // the command that puts it away again
  PLR_BUTTON_DONE = 16,        // the done button's type; the cancel button's is another
  // The creation screen's captions: a new player's, and a saved player's being edited.
  PLR_TEXT_NEW_HEADING = 437,
  PLR_TEXT_NEW_SUBHEADING = 447,
  PLR_TEXT_EDIT_HEADING = 438,
  PLR_TEXT_EDIT_SUBHEADING = 433,
};

i16 PlrNewPlayerButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 146
i16 PlrEditModeButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 147
i16 PlrDeleteModeButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);  // class 148
i16 PlrEditDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 149
i16 PlrSwingTestButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 150
i16 PlrClubBagButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 151
i16 PlrDistanceSliderProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 179

// The chip distance (centimetres) in yards without the unit, in window 716; a text error is
// fatal.
void PlrShowDistanceSetting(u16 centimetres);
// Game texts as the creation screen's heading (652) and subheading (654).
void PlrSetEditCaptions(u16 heading, u16 subheading);
// The shirt colour's swatches (704) closed and its button (695) deselected.
void PlrCloseShirtSwatches();
// The edit dropped: nothing written, no slot or file changed, the edit buffer a new player's.
void PlrEndEditPlayer();
// The club buttons 621..639 selected.
u16 PlrClubBagCount();
