// Pending player menu lists, until they exist.
#pragma once

#include "core/types.h"

// The player menu's file list: nothing to fill; 0.
u16 PlrFillPlayerFileList();
