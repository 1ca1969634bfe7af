// Pending graphics and toolkit services (see pending.h). The controls not built yet.
#include "gfx/pending.h"

#include "core/error.h"
#include "gfx/toolkit/window.h"

// The macro stamps out one definition per name with the signature pending.h declares; a procedure
// that gets real code must lose its line below, or the linker finds two definitions of it.
#define WIN_PENDING_CLASS(procedure)                               \
  i16 procedure(u16 window, u16 message, u16 wparam, u32 lparam) { \
    return WinDefWindowProc(window, message, wparam, lparam);      \
  }
WIN_PENDING_CLASS(WinSliderBarProc)
WIN_PENDING_CLASS(WinSliderArrowProc)
WIN_PENDING_CLASS(WinSliderTrackProc)
WIN_PENDING_CLASS(WinSliderThumbProc)
WIN_PENDING_CLASS(WinRadioButtonProc)
WIN_PENDING_CLASS(WinRectProc)
WIN_PENDING_CLASS(WinGroupProc)
WIN_PENDING_CLASS(WinTextEntryProc)
#undef WIN_PENDING_CLASS
