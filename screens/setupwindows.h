// The set-up screens' windows made from rows of a table: a window at its place and size, with
// its text (a game text, a literal or a navigation button's caption) in a font and colours, or a
// rectangle's look.
#pragma once

#include <cstddef>

#include "core/types.h"

enum MNU_ROW_KIND : u8 {
  MNU_ROW_PLAIN,    // no text
  MNU_ROW_TEXT,     // game text `text`
  MNU_ROW_LITERAL,  // the literal
  MNU_ROW_NAV,      // a skinned navigation button: game text `text`, refreshed
  MNU_ROW_BUTTON,   // a skinned push button: game text `text`, refreshed
  MNU_ROW_RECT,     // a rectangle: `flags` its style, the colours its fill and frame
};
enum : u16 {
  MNU_NEXT_FREE = 0,     // a wid: the next free one
  MNU_ON_TOP = 0,        // a parent: the table's top window
  MNU_STYLE_SHOWN = 0,   // shown, not enabled
  MNU_STYLE_HIDDEN = 1,  // hidden
  MNU_STYLE_ACTIVE = 2,  // shown and enabled
};
struct MNU_WINDOW_ROW {
  u16 wid, class_id, style;
  i16 x, y;
  u16 w, h, slots;
  MNU_ROW_KIND kind;
  u16 font, text;
  const char* literal;
  u16 flags;
  u8 colour, background;
  u16 parent;  // a wid, or MNU_ON_TOP
};

// Each row made in order on the top window (or the row's parent); 0 or the first toolkit error.
u16 MnuBuildWindowRows(u16 top, const MNU_WINDOW_ROW* rows, size_t count);
template <size_t N>
u16 MnuBuildWindowRows(u16 top, const MNU_WINDOW_ROW (&rows)[N]) {
  return MnuBuildWindowRows(top, rows, N);
}
// A top window on the root (640 x 480) of that class, style and picture (not keyed).
u16 MnuBuildTopWindow(u16* out, u16 wid, u16 class_id, u16 style, const char* picture,
                      u16 slots);
// A literal as the text of the window of that wid, with its flags.
u16 MnuSetLiteral(u16 wid, const char* text, u16 flags);
void MnuSend(u16 wid, u16 message, u16 wparam = 0, u32 lparam = 0);
void MnuFatalUnlessZero(u16 status);
// A stepped slider's value table filled with first, first + step, ... and its thumb placed.
void MnuSetStepValues(u16 slider, i32 first, i32 step);
