// The open message box's parts as a test reads them: its text line and its buttons in order.
#pragma once

#include <string>

#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

// The text line ("" without a box).
inline std::string MsgBoxText() {
  if (!WinIsWindowIDInUse(WID_MSGBOX)) return "";
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  for (u16 n = 0; n < WinGetChildCount(box); ++n)
    if (const u16 child = WinGetChildSlot(box, n))
      if (WinGetClassID(child) == CLS_TEXT) return WinRecordText(WinGetTextRecord(child));
  return "";
}

// Button n (0 the first), 0 when there is none.
inline u16 MsgBoxButton(u16 n) {
  if (!WinIsWindowIDInUse(WID_MSGBOX)) return 0;
  const u16 box = WinGetWinHandleFromWindowID(WID_MSGBOX);
  u16 buttons = 0;
  for (u16 slot = 0; slot < WinGetChildCount(box); ++slot)
    if (const u16 child = WinGetChildSlot(box, slot))
      if (WinGetClassID(child) != CLS_TEXT && buttons++ == n) return child;
  return 0;
}
