// Pending services of the graphics layer and window toolkit, until those modules exist.
#pragma once

#include "core/types.h"

// The record of a slider bar: steps 0 is a continuous slider, else the value table holds
// steps u32 values.
struct SLIDER_INFO {
  u16 first;
  u16 flags;
  u16 steps;
  u16 position;
  u32 min;
  u32 max;
  MEMHANDLE table;
  u16 parts[4];
};

// The built-in window classes' procedures not built yet: every message gets the default
// window procedure's handling.
i16 WinSliderBarProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderArrowProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderTrackProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinSliderThumbProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinRadioButtonProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinRectProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinGroupProc(u16 window, u16 message, u16 wparam, u32 lparam);
i16 WinTextEntryProc(u16 window, u16 message, u16 wparam, u32 lparam);
