// Pending aim marker, until the aim panel exists.
#pragma once

#include "core/types.h"

// The aim marker (class 83, window 250): a bitmap window that carries out MSG_GS_SENDSELF (the
// message in wParam sent to itself), by which it hides itself.
i16 PnlAimMarkerProc(u16 window, u16 message, u16 wparam, u32 lparam);
