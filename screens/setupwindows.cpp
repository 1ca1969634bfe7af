// The set-up screens' table-made windows (see setupwindows.h).
#include "screens/setupwindows.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

// Turns a table of rows into toolkit windows, in table order, and offers small helpers that reach
// windows by their ids. MnuBuildTopWindow makes the full-screen parent, whose handle
// MnuBuildWindowRows then takes as top. Building stops at the first toolkit error and returns it,
// with the windows made so far left in place.
u16 MnuBuildWindowRows(u16 top, const MNU_WINDOW_ROW* rows, size_t count) {
  for (size_t n = 0; n < count; ++n) {
    const MNU_WINDOW_ROW& r = rows[n];
    // The parent is looked up at once, so a row that names another row's window must come after it
    // in the table.
    const u16 parent = r.parent == MNU_ON_TOP ? top : WinGetWinHandleFromWindowID(r.parent);
    const u16 wid = r.wid == MNU_NEXT_FREE ? WinAllocWindowID() : r.wid;
    u16 window = 0;
    if (u16 status = WinCreateWindow(&window, wid, r.class_id, r.style, r.x, r.y, r.w, r.h,
                                     parent, r.slots))
      return status;
    if (r.kind == MNU_ROW_PLAIN) continue;
    if (r.kind == MNU_ROW_RECT) {
      if (u16 status = WinSetRectStyle(window, r.flags, r.colour, r.background)) return status;
      continue;
    }
    // The font stays selected after the row, so the last text row decides the font that is current
    // on return.
    FntSelectFont(r.font);
    u16 status = 0;
    switch (r.kind) {
      case MNU_ROW_TEXT: status = WinSetText(window, r.text, r.flags); break;
      case MNU_ROW_LITERAL: status = WinSetTextString(window, r.literal, r.flags); break;
      case MNU_ROW_NAV: status = WinSetNavButtonText(window, r.text, r.flags); break;
      default: status = WinSetButtonText(window, r.text, r.flags); break;
    }
    if (status) return status;
    WinSetTextColours(window, r.colour, r.background);
    // Buttons are refreshed only after their caption and colours are set, so that the refresh
    // takes in both.
    if (r.kind == MNU_ROW_NAV || r.kind == MNU_ROW_BUTTON)
      WinSendMessage(window, MSG_COMMAND, CMD_REFRESH, 1);
  }
  return 0;
}

u16 MnuBuildTopWindow(u16* out, u16 wid, u16 class_id, u16 style, const char* picture,
                      u16 slots) {
  // The handle is stored before the picture is loaded, so the window exists even when the picture
  // fails.
  if (u16 status = WinCreateWindow(out, wid, class_id, style, 0, 0, 640, 480, WIN_ROOT, slots))
    return status;
  return WinSetBitmapFromFile(*out, PTH_DEFAULT, picture, 0);
}

u16 MnuSetLiteral(u16 wid, const char* text, u16 flags) {
  return WinSetTextString(WinGetWinHandleFromWindowID(wid), text, flags);
}

void MnuSend(u16 wid, u16 message, u16 wparam, u32 lparam) {
  WinSendMessageByID(wid, message, wparam, lparam);
}

void MnuFatalUnlessZero(u16 status) {
  if (status) ErrFatal(status);
}

void MnuSetStepValues(u16 slider, i32 first, i32 step) {
  u16 count = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(slider, &count, &table);
  void* p = nullptr;
  // Writes one 32-bit value per step: first 10 and step 5 over three steps give 10, 15 and 20. If
  // the table cannot be reached, its values stay as they were.
  if (MemGetPointerFromID(table, &p) == 0)
    for (u16 n = 0; n < count; ++n)
      BytPutU32(static_cast<u8*>(p) + 4 * n, static_cast<u32>(first + step * n));
  // Comes after the table is written, so that the thumb is placed with the new values in force.
  WinPlaceSliderThumb(slider);
}
