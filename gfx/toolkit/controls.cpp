/*
 * Draws and runs the simple toolkit controls: radio buttons, groups, rectangles and text entry
 * fields. A window procedure gets each message; it keeps the control's settings in a record that
 * is read into a local copy, changed and written back, and passes what it does not handle to the
 * default or text procedure. A group selects one child by sending MSG_SELECT or MSG_DESELECT to
 * its children, and a radio button turns those into its state. Text entry runs from a click,
 * through keys that edit a copy of the stored text, to Enter, which gives the mouse back. The
 * caret index is shared by all entry fields, so it serves one edited field at a time.
 */
#include "gfx/toolkit/controls.h"

#include <cstring>

#include "core/error.h"
#include "core/input.h"
#include "core/memory.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
const i16 WIN_SCREEN_W = 640, WIN_SCREEN_H = 480;
const i16 WIN_CARET_MARGIN = 6;  // the left margin of a text drawn with the tight flag
const u16 WIN_EDIT_FLAGS = 2;

// Index of the character the caret stands before, from 0 to the text length, or -1 for no caret
// yet. It belongs to no particular field.
i16 win_caret = -1;

// Sums of i16 and u16 coordinates are computed as int; this cuts them back to 16 bits without
// clamping.
i16 WinNarrow(i32 v) { return static_cast<i16>(v); }

// MSG_PAINT to every child that is not hidden, in list order.
void WinPaintShownChildren(u16 window, u16 wparam, u32 lparam) {
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n)
    if (u16 child = WinGetChildSlot(window, n); child && WinIsShown(child))
      WinSendMessage(child, MSG_PAINT, wparam, lparam);
}

// The state serves as the frame number in the strip of the look, so a click, which writes 0 or 1,
// picks between the first two frames. A hidden window or one without its record draws nothing.
void WinPaintRadio(u16 window, u16 wparam) {
  RADIO_INFO r;
  if (!WinIsShown(window) || !WinFindRecord(window, 0, MID_RADIO_B)) return;
  WinReadControl(window, MID_RADIO_B, &r);
  WIN_POINT at;
  WinGetPosition(window, &at);
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  WinDrawStripFrame(WinGetRadioLook(WinRadioArtLook(r.look)), r.state, at.x, at.y);
  ScrSetWriteToDisplay(0);
}

// Changes the record only; the caller has to redraw, as the click handler does. A window without
// the record is left alone.
void WinSetRadioState(u16 window, u16 state) {
  RADIO_INFO r;
  if (!WinReadControl(window, MID_RADIO_B, &r)) return;
  r.state = state;
  WinWriteControl(window, MID_RADIO_B, r);
}

// ENABLE or DISABLE to a group: to every member with wParam 1, else to the group alone.
void WinGroupStyle(u16 group, u16 message, u16 wparam) {
  if (wparam == 1) {
    // The 1 is passed on, so a member that is itself a group hands the message to its own members
    // too.
    WinBroadcast(group, message, 1, 0);
  } else if (WINDOW_RECORD* r = WinGetWindowRecord(group)) {
    if (message == MSG_ENABLE)
      r->style |= WSTYLE_ENABLED;
    else
      r->style &= ~WSTYLE_ENABLED;
  }
}

// The field's text, cut to fit the working copy; its length.
u16 WinEditCopy(u16 field, char* buffer) {
  WinGetText(field, buffer, WIN_EDIT_BUFFER);
  return static_cast<u16>(std::strlen(buffer));
}

// The width of a text in the field's font; false when it cannot be measured (wider than a
// line may be). The current font becomes font 0.
bool WinFieldTextWidth(u16 field, const char* text, u16* width) {
  u16 h = 0;
  *width = 0;
  FntSelectFont(WinGetFont(field));
  const i16 status = FntMeasureText(text, width, &h);
  FntSelectFont(0);
  return status == 0;
}

// Finds the caret's place by measuring the text in front of it. With the field at x = 100 and 20
// pixels of text before the caret, the line is drawn at 100 + 6 + 20 = 126.
void WinPaintCaret(u16 field, u16 wparam) {
  i16 x, y;
  u16 w, h;
  WinGetRect(field, &x, &y, &w, &h);
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  char text[WIN_EDIT_BUFFER];
  const u16 n = WinEditCopy(field, text);
  // A newly clicked field gets its caret here: WinStartEdit leaves the index alone, and -1 becomes
  // the end of the text.
  if (win_caret < 0 || win_caret > n) win_caret = static_cast<i16>(n);
  // Ends the local copy at the caret so that only the part before it is measured; the stored text
  // is not touched.
  text[win_caret] = 0;
  u16 tw;
  WinFieldTextWidth(field, text, &tw);
  const i16 cx = WinNarrow(x + WIN_CARET_MARGIN + tw);
  ScrDrawLine(cx, WinNarrow(y + 1), cx, WinNarrow(y + h - 3), WinGetTextColour3(field));
  ScrSetWriteToDisplay(0);
}

// Hides the cursor and confines the mouse to the field until Enter undoes both. MSG_SELECT comes
// before the redraw because the paint handler draws the caret only on a selected field.
void WinStartEdit(u16 field) {
  i16 x, y;
  u16 w, h;
  WinGetRect(field, &x, &y, &w, &h);
  ScrHideCursor();
  InpSetMouseWindow(x, y, WinNarrow(x + w - 1), WinNarrow(y + h - 1));
  WinSendMessage(field, MSG_SELECT, 0, 0);
  WinSetTextColour(field, WinGetTextColour3(field));
  WinRedrawWindow(field);
}

// Every change to a field's text is stored through here; a nonzero status ends the program.
void WinStoreEdit(u16 field, const char* text) {
  if (u16 status = WinSetTextString(field, text, WIN_EDIT_FLAGS)) ErrFatal(status);
}

// Narrower than WinFilterEditChar: codes 91 to 94 and 96 pass that filter but are dropped here.
bool WinIsTypedChar(u8 c) { return (c >= 32 && c <= 90) || (c >= 97 && c <= 122) || c == 95; }

// Each key works on a local copy that is stored only when the change is accepted. The parent is
// redrawn rather than the field alone.
void WinEditKey(u16 field, u8 c) {
  char text[WIN_EDIT_BUFFER];
  const u16 n = WinEditCopy(field, text);
  // A field selected without a click has no caret yet; one left past the end of a text made
  // shorter meanwhile goes back to it.
  if (win_caret < 0 || win_caret > n) win_caret = static_cast<i16>(n);
  const u16 caret = static_cast<u16>(win_caret);
  const u16 parent = WinGetParent(field);
  switch (c) {
    case KEY_LEFT:
      if (caret > 0) --win_caret;
      WinRedrawWindow(parent);
      return;
    case KEY_RIGHT:
      if (caret < n) ++win_caret;
      WinRedrawWindow(parent);
      return;
    case KEY_BACKSPACE:
      if (n == 0 || caret == 0) return;
      // Moves the tail together with its terminating zero. For "ABC" with the caret at 2, two
      // bytes ("C" and the zero) move to index 1, giving "AC" with the caret at 1.
      std::memmove(text + caret - 1, text + caret, n - caret + 1u);
      --win_caret;
      WinStoreEdit(field, text);
      WinRedrawWindow(parent);
      return;
    case KEY_DELETE:
      if (n == 0 || caret >= n) return;
      // Here the tail starts after the caret, so n - caret bytes already include the zero: "ABC"
      // with the caret at 1 moves two bytes and gives "AC", the caret staying put.
      std::memmove(text + caret, text + caret + 1, n - caret);
      WinStoreEdit(field, text);
      WinRedrawWindow(parent);
      return;
    case KEY_ENTER:
      // Ends what WinStartEdit began. Without the last steps the cursor would stay hidden and the
      // mouse confined to the field.
      win_caret = -1;
      WinStoreEdit(field, text);
      WinSendMessage(field, MSG_DESELECT, 0, 0);
      ScrShowCursor();
      InpSetMouseWindow(0, 0, WIN_SCREEN_W, WIN_SCREEN_H);
      WinRedrawWindow(parent);
      return;
    default:
      if (!WinIsTypedChar(c) || n >= WIN_EDIT_MAX_TYPED) return;
      // Opens a gap at the caret, zero included, which needs n + 2 bytes in the buffer;
      // WIN_EDIT_MAX_TYPED must therefore stay below WIN_EDIT_BUFFER.
      std::memmove(text + caret + 1, text + caret, n - caret + 1u);
      text[caret] = static_cast<char>(c);
      u16 pw, ph, tw;
      WinGetSize(parent, &pw, &ph);
      // The limit is the parent's width, not the field's: in a parent 100 wide a text of 94 is
      // taken and one of 95 refused. A refused character changes neither the stored text nor the
      // caret.
      if (WinFieldTextWidth(field, text, &tw) && tw + 5u < pw) {
        ++win_caret;
        WinStoreEdit(field, text);
      }
      WinRedrawWindow(parent);
      return;
  }
}

// Paints in layers, fill first, then frame, bevel and finally the children, so that each lies over
// the one before.
void WinPaintRect(u16 window, u16 wparam, u32 lparam) {
  RECT_INFO r;
  if (!WinIsShown(window) || !WinFindRecord(window, 0, MID_RECT_INFO)) return;
  WinReadControl(window, MID_RECT_INFO, &r);
  i16 x, y;
  u16 w, h;
  WinGetRect(window, &x, &y, &w, &h);
  if (wparam != WIN_PAINT_KEEP_DISPLAY_MODE) ScrSetWriteToDisplay(0);
  if (r.style & RECT_FILLED) ScrFillRect(0, r.fill_colour, x, y, w, h);
  if (r.style & RECT_FRAMED) {
    if (r.style & RECT_FILLED) {
      WinDrawFrame(r.frame_colour, x, y, w, h, 1);
    } else {
      // Without a fill the two colour fields change meaning: fill_colour colours the frame and
      // frame_colour is its thickness, held between 1 and RECT_MAX_THICKNESS. A frame_colour of 0
      // gives 1 pixel.
      u8 t = r.frame_colour < 1 ? 1 : r.frame_colour;
      if (t > RECT_MAX_THICKNESS) t = RECT_MAX_THICKNESS;
      WinDrawFrame(r.fill_colour, x, y, w, h, t);
    }
  }
  // Three nested one-pixel frames, then the inside: a rectangle 100 wide has frames 100, 98 and 96
  // wide and a fill 94 wide, starting 3 pixels in.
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

// Stores the look as given and maps it only to find the art, then sizes the window to one frame of
// that strip.
u16 WinSetRadioLook(u16 window, u16 look) {
  RADIO_INFO r;
  if (!WinReadControl(window, MID_RADIO_B, &r)) return 0;
  r.look = look;
  WinWriteControl(window, MID_RADIO_B, r);
  const BITMAP_INFO* art = WinGetRadioLook(WinRadioArtLook(look));
  WinSetSize(window, art->frame_width, art->frame_height);
  return 0;
}

u16 WinGetRadioState(u16 window) {
  RADIO_INFO r;
  WinReadControl(window, MID_RADIO_B, &r);
  return r.state;
}

// Keeps the low three bits and caps them at the last look, so the result is always a valid index.
// Look 10 gives 2 when there are more than two looks.
u16 WinRadioArtLook(u16 look) {
  const u16 l = look & 7;
  return l < WIN_RADIO_LOOKS ? l : u16{WIN_RADIO_LOOKS - 1};
}

// Returns the first selected child in list order, or 0 when none is selected.
u16 WinGetGroupSelection(u16 group) {
  for (u16 n = 0, count = WinGetChildCount(group); n < count; ++n)
    if (u16 child = WinGetChildSlot(group, n); child && WinTestStyle(child, WSTYLE_SELECTED))
      return child;
  return 0;
}

i16 WinRadioButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CREATE: WinAllocControl<RADIO_INFO>(window, MID_RADIO_B); return 1;
    case MSG_PAINT: WinPaintRadio(window, wparam); return 0;
    case MSG_CLICK:
      // Flips the state only; the selected style, which WinGetGroupSelection looks at, is not set
      // here.
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, WinGetRadioState(window) ? 0 : 1);
      WinRedrawWindow(window);
      return 0;
    case MSG_SELECT:
    case MSG_DESELECT:
      WinDefWindowProc(window, message, wparam, lparam);
      WinSendMessage(window, MSG_COMMAND, CMD_SETSTATE, message == MSG_SELECT ? 1 : 0);
      return 0;
    case MSG_COMMAND:
      if (wparam == CMD_SETSTATE) WinSetRadioState(window, static_cast<u16>(lparam));
      return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// Returns 0 for a key the editor does not want, which WinTextEntryProc then gives to the text
// procedure.
u8 WinFilterEditChar(u16 key) {
  return (key >= 32 && key <= 122) || key == KEY_ENTER || WinIsEditKey(key)
             ? static_cast<u8>(key & 0xFF)
             : 0;
}

u16 WinIsEditKey(u16 key) {
  switch (key) {
    case KEY_BACKSPACE:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_END:
    case KEY_INSERT:
    case KEY_DELETE: return 1;
    default: return 0;
  }
}

i16 WinGetEditCaret() { return win_caret; }

// For a style framed but not filled, pass the line colour as fill_colour and the thickness as
// frame_colour; see WinPaintRect.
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

// The side bars fit between the top and bottom ones, so no corner is filled twice. At height 10
// and thickness 2 they are 6 high. The height should be at least twice the thickness, or the side
// height goes negative.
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
    case MSG_CREATE: WinAllocControl<RECT_INFO>(window, MID_RECT_INFO); return 0;
    // Swallowed, so these messages do not reach the default procedure.
    case MSG_ENABLE:
    case MSG_DISABLE: return 0;
    case MSG_PAINT: WinPaintRect(window, wparam, lparam); return 0;
    case MSG_COMMAND:
      if (wparam == CMD_FRAME_WINDOW) {
        i16 x, y;
        u16 w, h;
        WinGetRect(static_cast<u16>(lparam & 0xFFFF), &x, &y, &w, &h);
        // Places this window one pixel outside the one named in the low word of lparam: a target
        // at (10, 20) sized 50 by 30 gives (9, 19) and 52 by 32.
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

i16 WinGroupProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_COMMAND:
      // With children 5, 6 and 7 and lparam 6, they get deselect, select and deselect in that
      // order. An lparam that matches no child deselects them all.
      if (wparam == CMD_GROUP_SELECT)
        for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n)
          if (u16 child = WinGetChildSlot(window, n))
            WinSendMessage(child, child == lparam ? MSG_SELECT : MSG_DESELECT, 0, 0);
      return 0;
    case MSG_ENABLE:
    case MSG_DISABLE: WinGroupStyle(window, message, wparam); return 0;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 WinTextEntryProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const bool selected = WinTestStyle(window, WSTYLE_SELECTED) != 0;
  switch (message) {
    case MSG_PAINT:
      WinTextProc(window, message, wparam, lparam);
      // Drawn after the text procedure so that the caret lies over the text.
      if (selected && WinIsShown(window)) WinPaintCaret(window, wparam);
      return 1;
    case MSG_CLICK:
      if (!selected) WinStartEdit(window);
      return 0;
    case MSG_KEY:
      if (selected && WinFilterEditChar(wparam))
        WinEditKey(window, WinFilterEditChar(wparam));
      else
        WinTextProc(window, message, wparam, lparam);
      return 0;
    // Clears the shared index so that the next field edited starts at the end of its text instead
    // of at this one's position.
    case MSG_DESTROY: win_caret = -1; return WinTextProc(window, message, wparam, lparam);
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

void WinResetControlsModule() { win_caret = -1; }
