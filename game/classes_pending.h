// Pending procedures of the classes the start-up registers before their modules exist.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

// The base procedure each will be built on, which gets every message (WinDefWindowProc for
// the others).
WINPROC GamPendingClassProc(u16 class_id);
