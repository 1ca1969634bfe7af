// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include "core/types.h"

// The built-in window classes' procedures not built yet: every message gets the default
// window procedure's handling.
i16 WinButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinXButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinLabelToggleProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleLabelProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinToggleBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinNavButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinDlgButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinMsgBoxProc(u16 window, u16 message, u16 wparam, u32 lparam);
