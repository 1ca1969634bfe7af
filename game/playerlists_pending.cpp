/*
 * Reports success for the saved-player list fill without doing any work.
 */
#include "game/playerlists_pending.h"

u16 PlrFillPlayerFileList() { return 0; }
