// The plan view: a small overhead picture of the hole (window WID_PLANVIEW) with the pin and
// the ball, on which the player drags an arrow to aim; the drag moves the aim marker along
// the main photo. Its geometry comes from the hole's plan camera file, which sets view 5.
// A right click on the main photo picks a ground point there and shows a photo looking at it.
#pragma once

#include "core/types.h"

enum : u16 {
  WID_PLANVIEW = 218,
  CLS_PLANVIEW = 42,
  PLN_CLASS_DATA_BYTES = 4,
};

// Registers the plan window's class (CLS_PLANVIEW, 4 data bytes, PlnWindowProc).
void PlnRegisterClass();
i16 PlnWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
