#include "gfx/toolkit/controls.h"

#include "core/memory.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/window.h"

namespace {
i16 WinNarrow(i32 v) { return static_cast<i16>(v); }

// MSG_PAINT to every child that is not hidden, in list order.
void WinPaintShownChildren(u16 window, u16 wparam, u32 lparam) {
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n)
    if (u16 child = WinGetChildSlot(window, n); child && WinIsShown(child))
      WinSendMessage(child, MSG_PAINT, wparam, lparam);
}

void WinPaintRect(u16 window, u16 wparam, u32 lparam) {
  RECT_INFO r;
  if (!WinIsShown(window) || !WinReadControl(window, MID_RECT_INFO, &r)) return;
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  if (r.style & RECT_FILLED) ScrFillRect(0, r.fill_colour, x, y, w, h);
  if (r.style & RECT_FRAMED) {
    if (r.style & RECT_FILLED) {
      WinDrawFrame(r.frame_colour, x, y, w, h, 1);
    } else {
      u8 t = r.frame_colour < 1 ? 1 : r.frame_colour;
      if (t > RECT_MAX_THICKNESS) t = RECT_MAX_THICKNESS;
      WinDrawFrame(r.fill_colour, x, y, w, h, t);
    }
  }
  if (r.style & RECT_BEVELLED) {
    WinDrawFrame(RECT_BEVEL_COLOUR, x, y, w, h, 1);
    WinDrawFrame(r.frame_colour, WinNarrow(x + 1), WinNarrow(y + 1), WinNarrow(w - 2),
                 WinNarrow(h - 2), 1);
    WinDrawFrame(RECT_BEVEL_COLOUR, WinNarrow(x + 2), WinNarrow(y + 2), WinNarrow(w - 4),
                 WinNarrow(h - 4), 1);
    ScrFillRect(0, r.fill_colour, WinNarrow(x + 3), WinNarrow(y + 3), WinNarrow(w - 6),
                WinNarrow(h - 6));
  }
  ScrSetWriteToDisplay(0);
  WinPaintShownChildren(window, wparam, lparam);
}
}  // namespace

u16 WinSetRectStyle(u16 window, u16 style, u8 fill_colour, u8 frame_colour) {
  RECT_INFO r;
  if (!WinReadControl(window, MID_RECT_INFO, &r)) return 0;
  r.style = style;
  r.fill_colour = fill_colour;
  r.frame_colour = frame_colour;
  WinWriteControl(window, MID_RECT_INFO, r);
  return 0;
}

void WinSetRectColour(u16 window, u8 colour) {
  RECT_INFO r;
  if (!WinReadControl(window, MID_RECT_INFO, &r)) return;
  r.fill_colour = colour;
  WinWriteControl(window, MID_RECT_INFO, r);
}

u8 WinGetRectColour(u16 window) {
  RECT_INFO r;
  WinReadControl(window, MID_RECT_INFO, &r);
  return r.fill_colour;
}

void WinDrawFrame(u8 colour, i16 x, i16 y, i16 width, i16 height, i16 thickness) {
  const i16 inner = WinNarrow(height - 2 * thickness);
  ScrFillRect(0, colour, x, y, width, thickness);
  ScrFillRect(0, colour, x, WinNarrow(y + thickness), thickness, inner);
  ScrFillRect(0, colour, WinNarrow(x + width - thickness), WinNarrow(y + thickness), thickness,
              inner);
  ScrFillRect(0, colour, x, WinNarrow(y + height - thickness), width, thickness);
}

i16 WinRectProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: WinAllocControlRecord(window, sizeof(RECT_INFO), MID_RECT_INFO); return 0;
    case MSG_ENABLE:
    case MSG_DISABLE: return 0;
    case MSG_PAINT: WinPaintRect(window, wparam, lparam); return 0;
    case MSG_COMMAND:
      if (wparam == CMD_FRAME_WINDOW) {
        i16 x, y;
        u16 w, h;
        WinGetRect(static_cast<u16>(lparam & 0xFFFF), &x, &y, &w, &h);
        const WIN_POINT at{WinNarrow(x - 1), WinNarrow(y - 1)};
        WinSetPosition(window, &at);
        WinSetSize(window, static_cast<u16>(w + 2), static_cast<u16>(h + 2));
        return 0;
      }
      WinDefWindowProc(window, message, wparam, lparam);
      return 1;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}
