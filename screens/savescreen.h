// The save and load screen: the four saved-game slots as a selection group, each described
// from its file's block, with a load button (load mode, from the main menu) or a save button
// (save mode, from the scorecard) and a back button.
#pragma once

#include "core/types.h"

enum : u16 {
  MNU_WID_SAVESCREEN = 2000,
  MNU_WID_SAVE_BACK = 2002,
  MNU_SAVE_LOAD_MODE = 0,
  MNU_SAVE_SAVE_MODE = 1,
};

// The screen, shown and enabled over the current one, its first slot selected: 0 or the first
// toolkit error (the callers treat it as fatal).
u16 MnuBuildSaveScreen(u16 mode);
// The entry of a slot (0-3) in the slot group, from the slot's block read without loading the
// game (a missing or damaged file is an empty slot): 0 or the toolkit's status.
u16 MnuShowSavedGameDetails(u16 group, u16 slot);
// The procedures of the screen's classes (170, 173, 175 and 176).
void MnuInstallSaveScreenProcs();
// The procedures it installs: a slot's entry (170), load and back in load mode (173), the save
// button (175) and back in save mode (176).
i16 MnuSavedGameItemProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuLoadGameNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuSaveGameButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 MnuSaveScreenBackProc(u16 window, u16 message, u16 wparam, u32 lparam);
