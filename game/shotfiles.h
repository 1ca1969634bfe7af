// Temporary shot files and round files: the folder tree under "SAVED" that every save file of
// the game lives in.
#pragma once

#include "core/types.h"

// "SAVED" and its folders SHOTS, GAMES, ROUNDS, TEMP and PLAYERS, in that order, each made
// when it is missing: 0, or EC_SAVE_DIRS when one cannot be made (the start-up makes it
// fatal).
u16 SvrCreateSaveFolders();
