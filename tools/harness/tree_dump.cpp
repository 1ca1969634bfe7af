// The window tree as text (see tree_dump.h).
#include "tools/harness/tree_dump.h"

#include <cstdio>

#include "core/memory.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/record.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
// Walks a window and its descendants depth first and appends one line for each to a single string
// that the whole walk shares. Both public functions start at depth 0, one from a handle, the other
// from a wid it first resolves. The optional parts of a line appear only where the window has the
// matching record. Style bits outside this mask are left out, so they cannot change a dump.
const u32 DEMO_STYLE_BITS = WSTYLE_HIDDEN | WSTYLE_ENABLED | WSTYLE_SELECTED;

// The window's picture: the record of its first or second class-data word (a button keeps
// its caption in the first).
const BITMAP_INFO* DemoPictureOf(u16 window) {
  // The first word that yields a bitmap wins, so a picture in word 1 is found only when word 0
  // gives none.
  for (u16 word = 0; word < 2; ++word)
    if (const BITMAP_INFO* b = WinBitmapFromBlock(WinGetClassWord(window, word))) return b;
  return nullptr;
}

void DemoDumpLine(u16 window, u16 depth, std::string* out) {
  const WINDOW_RECORD* r = WinGetWindowRecord(window);
  char line[320];
  const std::string wid = r->wid >= WIN_FIRST_FREE_WID ? "*" : std::to_string(r->wid);
  // The buffer is reused for every part, so each is appended to the output before the next is
  // formatted; snprintf cuts a part at 319 characters.
  std::snprintf(line, sizeof line, "%u %s class %u style %u at %d,%d size %ux%u", depth,
                wid.c_str(), r->class_id, WinGetStyle(window) & DEMO_STYLE_BITS, r->x, r->y,
                r->width, r->height);
  *out += line;
  if (const TEXT_INFO* t = WinGetTextRecord(window)) {
    // Text held by id is dumped as its number, which keeps the line independent of the wording.
    const std::string text = t->flags & TXT_BY_ID ? std::to_string(t->text)
                                                  : "\"" + std::string(WinRecordText(t)) + "\"";
    std::snprintf(line, sizeof line, " font %u text %s flags 0x%04X colours %u/%u", t->font,
                  text.c_str(), t->flags, t->text_colour, t->background_colour);
    *out += line;
  }
  const BITMAP_INFO* b = DemoPictureOf(window);
  if (b && b->name[0]) {
    std::snprintf(line, sizeof line, " picture %s keyed %u", b->name, (b->format & 0x80) ? 1 : 0);
    *out += line;
  }
  RECT_INFO rect;
  // The struct starts uninitialised, so its fields are read only once the copy has succeeded.
  if (WinReadRecordBytes(WinFindRecord(window, 0, MID_RECT_INFO), &rect, sizeof rect)) {
    std::snprintf(line, sizeof line, " rect %u %u/%u", rect.style, rect.fill_colour,
                  rect.frame_colour);
    *out += line;
  }
  RADIO_INFO radio;
  if (WinReadRecordBytes(WinFindRecord(window, 0, MID_RADIO_B), &radio, sizeof radio)) {
    std::snprintf(line, sizeof line, " radio look %u state %u", radio.look, radio.state);
    *out += line;
  }
  *out += "\n";
}

void DemoDumpSubtree(u16 window, u16 depth, std::string* out) {
  DemoDumpLine(window, depth, out);
  // The count is taken once, before the recursion. A slot holding 0 is skipped, and a grandchild
  // of the dumped window gets depth 2.
  for (u16 n = 0, count = WinGetChildCount(window); n < count; ++n)
    if (const u16 child = WinGetChildSlot(window, n)) DemoDumpSubtree(child, depth + 1, out);
}
}  // namespace

std::string DemoDumpWindowTree(u16 window) {
  std::string out;
  DemoDumpSubtree(window, 0, &out);
  return out;
}

std::string DemoDumpWindowTreeByID(u16 wid) {
  // The wid is checked first, so a handle is looked up only for one in use.
  return WinIsWindowIDInUse(wid) ? DemoDumpWindowTree(WinGetWinHandleFromWindowID(wid)) : "";
}
