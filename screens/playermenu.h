// The player menu: the set-up screen on which the match is made up of saved players and
// recorded opponents (saved rounds). Two lists of nine rows with scroll bars (one shown at a
// time, switched by the list-mode switch), the four match rows, the new-player, edit and delete
// buttons, the add and remove animations, and the back and next buttons. The lists' and the
// match's logic is the player code's (playerlists.h, playerpanels.h, savedrounds.h); this module
// lays the screen out and gives its rows, lists, scroll bars, switch, animations and delete
// questions their procedures.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_PLAYERMENU = 500,
  MNU_WID_LIST_HEADING = 502,
  MNU_WID_PLAYER_NEW = 506,
  MNU_WID_PLAYER_NEXT = 508,
  MNU_WID_PLAYER_BACK = 510,
  MNU_WID_EDIT_MODE = 512,
  MNU_WID_DELETE_MODE = 514,
  MNU_WID_FILE_PANEL = 519,
  MNU_WID_ROUND_PANEL = 520,
  MNU_WID_FIRST_PLAYER_ROW = 521,  // 521..529
  MNU_WID_PLAYER_FILE_LIST = 530,  // the saved players' scroll bar
  MNU_WID_FIRST_ROUND_ROW = 531,   // 531..539
  MNU_WID_ROUND_FILE_LIST = 540,   // the saved rounds' scroll bar
  MNU_WID_FIRST_MATCH_ROW = 541,   // 541..544
  MNU_WID_LIST_SWITCH_LABEL = 560,
  MNU_WID_LIST_SWITCH_FRAME = 561,
  MNU_WID_LIST_SWITCH = 562,
  MNU_WID_ADD_ANIMATION = 570,
  MNU_WID_REMOVE_ANIMATION = 572,
  MNU_PLAYER_ROWS = 9,
  MNU_ANIMATION_STEP_MS = 200,
};

// Window 500 (hidden) and its children, then the player creation screen; ends with font 0. 0 or
// the first toolkit error.
i16 MnuBuildPlayerMenu();
// The four match rows 541..544 (hidden) on the parent; 0 or the first toolkit error.
i16 MnuBuildPlayerRows(u16 parent);
// Every player slot emptied and the match rows hidden; 0.
i16 MnuResetPlayerMenu();
// The saved players' scroll bar (kind 1) or the saved rounds' (0) recounted: s = n - 8 steps
// for n > 9 entries, else 1, step i of value s - 1 - i (the entry the first row shows). The first
// entry shown stays where it still can head the list, else the list shows its last page. 0 or
// the toolkit error; the callers refill the rows.
i16 MnuRefillSavedList(u16 kind);
// At a round's start, each match player gets the match's mulligans and gimmies and the current
// course; the current player stays.
void MnuSetupPlayersForRound();

i16 MnuPlayerListModeProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 177
i16 MnuPlayerRowProc(u16 window, u16 message, u16 wparam, u32 lparam);          // class 183
i16 MnuSavedPlayerListProc(u16 window, u16 message, u16 wparam, u32 lparam);    // class 181
i16 MnuSavedRoundListProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 182
i16 MnuPlayerFileScrollProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 184
i16 MnuSavedRoundScrollProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 185
i16 MnuAnimatedButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);     // class 219
i16 MnuDeletePlayerConfirmProc(u16 window, u16 message, u16 wparam, u32 lparam);  // class 167
i16 MnuDeleteRoundConfirmProc(u16 window, u16 message, u16 wparam, u32 lparam);   // class 168
// The procedures of the player menu's and the player creation screen's classes.
void MnuInstallPlayerMenuProcs();
