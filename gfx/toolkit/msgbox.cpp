/*
 * Runs the modal box laid over an owner window, from opening to answer. WinOpenMessageBox sends
 * the hovered window its leave message, saves and disables the owner's children, builds the box
 * and its text line, then adds the buttons of the chosen type. A button click or Escape ends in
 * WinCloseBox, which destroys the box and hands the saved styles back. The saved table and its
 * owner are one shared pair, so a second box can only follow the restoring of the first. The
 * answer travels apart from this, through the modal result that WinRunModalLoop returns.
 */
#include "gfx/toolkit/msgbox.h"

#include <cstring>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/memory.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"

namespace {
const u16 WIN_BOX_DIRECTORY = 9;  // beyond the data paths: the current folder
const i16 WIN_BOX_X = 180, WIN_BOX_Y = 150;
const u16 WIN_BOX_FONT = 6;
const u16 WIN_BOX_TEXT_FLAGS = TXT_TIGHT | TXT_CENTRED;
const u16 WIN_BOX_BUTTON_FLAGS = TXT_BY_ID | TXT_CENTRED | 0x18;  // plain button type 3
// Two bytes of handle and four of style, packed without the padding a struct of the two would
// have.
const u32 WIN_ENTRY_BYTES = 6;
const u32 WIN_STYLE_BITS = 0x3FFFFFFFu;  // all but the layer

struct WIN_BOX_BUTTON {
  u16 text;
  i16 x, y;
};
struct WIN_BOX_TYPE {
  u16 count;
  WIN_BOX_BUTTON buttons[2];
  u16 pointer_on;  // the button the pointer is put on (0 or 1)
};
// Indexed by the box type; the empty row 0 also serves types beyond the last row.
const WIN_BOX_TYPE win_box_types[] = {
    {0, {}, 0},
    {2, {{0, 233, 225}, {1, 339, 225}}, 1},
    {2, {{4, 233, 225}, {6, 339, 225}}, 1},
    {1, {{4, 283, 225}}, 0},
    {0, {}, 0},
    {2, {{4, 233, 225}, {5, 339, 225}}, 0},
};

// Nonzero while an owner's children are disabled; WinOpenMessageBox reads it as a box still being
// open.
MEMHANDLE win_saved_styles = 0;
u16 win_saved_owner = 0;
u16 (*win_screen_query)() = nullptr;
// The game texts of the disc request: the line above the course and the word before the disc.
const u16 WIN_TEXT_DISC_REQUEST = 348, WIN_TEXT_DISC = 349;
void WinFormatDiscRequest(char* text, size_t size, u16 disc) {
  CdrFormatRequest(text, size, WinGetTextByID(WIN_TEXT_DISC_REQUEST), WinGetTextByID(WIN_TEXT_DISC),
                   disc);
}

// Copied bytewise because the packed style falls on offsets that are no multiple of four, such as
// 2 in the first entry.
void WinWriteEntry(u8* entry, u16 handle, u32 style) {
  std::memcpy(entry, &handle, 2);
  std::memcpy(entry + 2, &style, 4);
}
void WinReadEntry(const u8* entry, u16* handle, u32* style) {
  std::memcpy(handle, entry, 2);
  std::memcpy(style, entry + 2, 4);
}

// The answer of a click or Escape: the box closes and the owner's children come back.
void WinCloseBox() {
  WinRestoreChildren(win_saved_owner);
  WinResetPreviousPointerWindow();
  WinRedrawAll();
}

// The box of a type, its first button captioned by the game text given (0xFFFF: the type's).
u16 WinOpenMessageBox(u16 owner, u16 type, const char* text, u16 first_class, u16 second_class,
                      u16 first_text) {
  // Has to come before WinDisableChildren, which overwrites the table's handle and would save the
  // styles of children already disabled.
  if (win_saved_styles) {
    WinRestoreChildren(win_saved_owner);
    WinRedrawAll();
  }
  // The leave message goes out while the window is still enabled: a slider arrow, for one, takes
  // state 0 for any state asked of it once its enabled bit is gone.
  const u16 pointer = WinGetPointerWindow();
  if (WinTestStyle(pointer, WSTYLE_ENABLED)) WinSendMessage(pointer, MSG_MOUSELEAVE, 0, 0);
  WinResetPreviousPointerWindow();
  ScrSetCursor(CUR_ARROW);
  // Done before the box exists, so that the box, itself created under the owner, is neither
  // disabled nor entered in the table.
  WinDisableChildren(owner);
  // An answer left from an earlier box would otherwise be taken for this one's.
  WinSetModalResult(0);
  u16 box = 0;
  if (u16 status = WinCreateMessageBox(owner, &box, text)) return status;
  // Type 0x23 gives kind 3, a single button at 283, 225; kind 6 lies past the table and gets row
  // 0, no buttons.
  const u16 kind = type & 0x1F;
  const WIN_BOX_TYPE& t =
      kind < sizeof win_box_types / sizeof *win_box_types ? win_box_types[kind] : win_box_types[0];
  u16 buttons[2] = {0, 0};
  for (u16 n = 0; n < t.count; ++n) {
    const u16 wanted = n == 0 ? first_class : second_class;
    const u16 class_id = wanted ? wanted : u16{CLS_DLGBUTTON};
    const WIN_BOX_BUTTON& b = t.buttons[n];
    if (u16 status = WinCreateWindow(&buttons[n], WinAllocWindowID(), class_id, WSTYLE_ENABLED, b.x,
                                     b.y, 0, 0, box, 0))
      return status;
    const u16 caption = n == 0 && first_text != 0xFFFF ? first_text : b.text;
    if (u16 status = WinSetButtonText(buttons[n], caption, WIN_BOX_BUTTON_FLAGS)) return status;
    WinSetTextColours(buttons[n], 32, 33);
    WinSendMessage(buttons[n], MSG_COMMAND, CMD_REFRESH, 0);
  }
  if (t.count) {
    // Type 1 names entry 1, so the pointer goes to the right-hand button; type 5 names entry 0,
    // the left one.
    const u16 target = buttons[t.pointer_on];
    WinCentrePointer(WinGetWindowID(target));
    WinSetPointerWindow(target);
    WinRedrawAll();
  }
  return 0;
}
}  // namespace

u16 WinMessageBox(u16 owner, u16 type, const char* text, u16 first_class, u16 second_class) {
  return WinOpenMessageBox(owner, type, text, first_class, second_class, 0xFFFF);
}

// The handle reaches the caller only after every step has succeeded; on an error *box stays 0.
u16 WinCreateMessageBox(u16 owner, u16* box, const char* text) {
  *box = 0;
  u16 window = 0, line = 0;
  // The fixed id is how WinRestoreChildren, WinIsMessageBoxOpen and WinCloseMessageBox find the
  // box without its handle.
  if (u16 status = WinCreateWindow(&window, WID_MSGBOX, CLS_MSGBOX, WSTYLE_ENABLED, WIN_BOX_X,
                                   WIN_BOX_Y, 0, 0, owner, 3))
    return status;
  if (u16 status = WinSetBitmapFromFile(window, WIN_BOX_DIRECTORY, "DIALOGUE.TGA", 1))
    return status;
  FntSelectFont(WIN_BOX_FONT);
  // Created before any button, which leaves the first button in child slot 1; WinDlgButtonProc
  // tells the two answers apart by that slot.
  if (u16 status = WinCreateWindow(&line, WinAllocWindowID(), CLS_TEXT, 0, WIN_BOX_X,
                                   WIN_BOX_Y + 30, 280, 20, window, 0))
    return status;
  if (u16 status = WinSetTextString(line, text, WIN_BOX_TEXT_FLAGS)) return status;
  WinSetTextColours(line, 58, 67);
  *box = window;
  return 0;
}

void WinDisableChildren(u16 owner) {
  win_saved_owner = owner;
  const u16 count = WinGetChildCount(owner);
  void* p = nullptr;
  // One entry for each slot, empty ones included, so that entry n and slot n still belong together
  // when restoring; 3 slots take 18 bytes.
  if (u16 status = MemAllocateMemory(count * WIN_ENTRY_BYTES, &win_saved_styles, &p, MID_WIN, 0)) {
    win_saved_styles = 0;
    ErrFatal(status);
    return;
  }
  u8* table = static_cast<u8*>(p);
  for (u16 n = 0; n < count; ++n) {
    const u16 child = WinGetChildSlot(owner, n);
    WINDOW_RECORD* r = child ? WinGetWindowRecord(child) : nullptr;
    WinWriteEntry(table + n * WIN_ENTRY_BYTES, child, r ? r->style & WIN_STYLE_BITS : 0);
    if (r) r->style &= ~WSTYLE_ENABLED;
  }
}

void WinRestoreChildren(u16 owner) {
  const u8* table = WinBlockPointer(win_saved_styles, 0);
  if (owner != win_saved_owner || !table) {
    ErrFatalF("Invalid restoration of disabled window state!");
    return;
  }
  // The box came after the table was written and has no entry in it, so it must be gone before the
  // slots are compared.
  if (WinIsWindowIDInUse(WID_MSGBOX)) WinSendMessageByID(WID_MSGBOX, MSG_DESTROY, 0, 0);
  const u32 entries = MemGetSizeofMemoryBlock(win_saved_styles) / WIN_ENTRY_BYTES;
  for (u16 n = 0, count = WinGetChildCount(owner); n < count; ++n) {
    const u16 child = WinGetChildSlot(owner, n);
    if (!child) continue;
    u16 handle = 0;
    u32 style = 0;
    // A slot past the table's end keeps handle 0, which no child here has, and so ends in the
    // mismatch below.
    if (n < entries) WinReadEntry(table + n * WIN_ENTRY_BYTES, &handle, &style);
    if (handle != child) {
      ErrFatalF("Restored window style table mismatch");
      return;
    }
    WINDOW_RECORD* r = WinGetWindowRecord(child);
    // The two top bits stay as they are now; the others, the enabled bit among them, come from the
    // table.
    r->style = (r->style & ~WIN_STYLE_BITS) | (style & WIN_STYLE_BITS);
  }
  MemFreeMemory(&win_saved_styles);
  win_saved_owner = 0;
  WinSetPointerWindow(owner);
}

u16 WinIsMessageBoxOpen() { return WinIsWindowIDInUse(WID_MSGBOX); }

// Takes the same path as the key itself, so a running modal loop gets the answer 2; without a box
// nothing happens.
void WinCloseMessageBox() {
  if (WinIsWindowIDInUse(WID_MSGBOX)) WinSendMessageByID(WID_MSGBOX, MSG_KEY, 27, 0);
}

i16 WinMsgBoxProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_KEY) return WinBitmapProc(window, message, wparam, lparam);
  if (wparam == 27) {
    WinCloseBox();
    // A question the modal loop waits on is answered as by the second button.
    if (WinIsModalLoopRunning()) WinSetModalResult(2);
  }
  return 0;
}

i16 WinDlgButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  WinButtonProc(window, message, wparam, lparam);
  // The slot has to be looked up before WinCloseBox, which destroys the box and this button with
  // it.
  WinSetModalResult(WinGetChildSlot(WinGetParent(window), 1) == window ? 1 : 2);
  WinCloseBox();
  return 0;
}

u16 WinPromptForCourseDisc() {
  char text[256];
  // Noted before the box is opened, because opening it sets the arrow cursor.
  const u16 shown = ScrIsCursorShown(), cursor = ScrGetCursor();
  const u16 screen = win_screen_query ? win_screen_query() : 0;
  u16 parent = WIN_ROOT;
  if (screen && WinIsWindowIDInUse(screen)) parent = WinGetWinHandleFromWindowID(screen);
  WinFormatDiscRequest(text, sizeof text, CdrGetDiscState());
  // A box that cannot be opened counts as Cancel.
  if (WinMessageBox(parent, 5, text, 0, 0) != 0) return 0;
  // Escape leaves 2 as the result and so gives 0, like the second button.
  const u16 answer = WinRunModalLoop() == 1 ? 1 : 0;
  if (shown) {
    ScrSetCursor(cursor);
    ScrUpdate();
  }
  return answer;
}

u16 WinPromptForDisc(u16 disc, u16 parent, u16 first_text) {
  char text[256];
  WinFormatDiscRequest(text, sizeof text, disc);
  return WinOpenMessageBox(parent, 3, text, 0, 0, first_text);
}

u16 WinPromptForDiscWithClass(u16 disc, u16 parent, u16 button_class) {
  char text[256];
  WinFormatDiscRequest(text, sizeof text, disc);
  return WinMessageBox(parent, 3, text, button_class, 0);
}

void WinSetScreenQuery(u16 (*query)()) { win_screen_query = query; }

void WinResetMessageBoxModule() {
  win_saved_styles = 0;
  win_saved_owner = 0;
}
