// The screen framework (see framework.h).
#include "screens/framework.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/paths.h"
#include "game/game.h"
#include "game/player.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/windowids.h"

namespace {
// Both ids are plain storage that the screens' show routines write. MnuSwitchScreen compares the
// current id with the screen being left, so a show routine has to record its own screen before it
// returns; otherwise the old screen still counts as current and is kept.
u16 mnu_current_screen = 0;
u16 mnu_return_screen = 0;

// The screens' top windows: class, and the button Escape clicks. The match and play options
// also explain a click on a disabled control when a recorded opponent fixes it.
struct MNU_TOP_WINDOW {
  // Both are looked up as numbers: class_id is compared with the class of the window that got the
  // message, and escape_target is a window id, not a handle, so it may name a button that does not
  // exist at the moment.
  u16 class_id, escape_target;
  bool recorded_notice;
};
// One table serves both the lookup and MnuInstallTopWindowProcs, so a row added here gets the
// shared procedure and its Escape target together. Class 194 has no row and gets neither.
const MNU_TOP_WINDOW mnu_top_windows[] = {
    {187, 10, false},    // main menu: the quit button
    {186, 1010, false},  // course selection: back
    {188, 510, false},   // player menu: back
    {189, 698, false},   // player creation: back
    {190, 899, true},    // match options: back
    {191, 999, true},    // play options: back
    {192, 402, false},   // scorecard: continue
    {193, 3002, false},  // leaderboard: done
    {195, 738, false},   // system options: done
    {196, 1916, false},  // hall of fame
    {197, 1211, false},  // lessons menu: back
    {198, 2002, false},  // save and load screen: back
};

// A linear search over the table that gives nullptr for a class without a row, so callers test the
// result before using it.
const MNU_TOP_WINDOW* MnuFindTopWindow(u16 class_id) {
  for (const MNU_TOP_WINDOW& t : mnu_top_windows)
    if (t.class_id == class_id) return &t;
  return nullptr;
}

enum : u16 {
  MNU_NEXT_FREE_WID = 0,
  MNU_CLS_CHECK_LABEL = CLS_LABEL,
  MNU_FONT_HEADING = 11,
  MNU_FONT_SUBHEADING = 9,
  MNU_HEADING_FLAGS = 0x3800,
  MNU_FRAME_WIDTH = 22,
  MNU_BOX_DX = 5,
  MNU_BOX_DY = 3,
  MNU_RECT_BUTTON_STYLE = RECT_BEVELLED,
  MNU_STYLE_SHOWN = 0,  // shown, not enabled
};
const i16 MNU_BAR_X = 30, MNU_BAR_Y = 54, MNU_HEADING_X = 73, MNU_HEADING_Y = 58,
          MNU_SUBHEADING_GAP = 8;

// An id is allocated only when 0 is passed; another number is used as it stands, and keeping it
// unique is up to the caller.
u16 MnuWid(u16 wid) { return wid == MNU_NEXT_FREE_WID ? WinAllocWindowID() : wid; }

// A text window sized to its game text in the current font, 32 on 28, in capitals.
u16 MnuMakeHeading(u16 parent, u16 wid, i16 x, i16 y, u16 text, u16* out) {
  // The window is created 0 x 0 and takes its size from the text, so the caller has to select the
  // font before this call. The handle is already in *out when setting the text fails.
  if (u16 status = WinCreateWindow(out, MnuWid(wid), CLS_LABEL, MNU_STYLE_SHOWN, x, y, 0, 0,
                                   parent, 0))
    return status;
  if (u16 status = WinSetText(*out, text, MNU_HEADING_FLAGS)) return status;
  WinSetTextColours(*out, MNU_COLOUR_TEXT, MNU_COLOUR_BAR);
  return 0;
}

// The top-level window a window belongs to (its ancestor under the root).
u16 MnuTopWindowOf(u16 window) {
  // Climbs until the parent is the root or 0. For a button in a panel in a screen under the root,
  // it steps from button to panel to screen and returns the screen. A window of 0 is returned as
  // 0.
  while (window != 0 && WinGetParent(window) != WIN_ROOT && WinGetParent(window) != 0)
    window = WinGetParent(window);
  return window;
}

// A rectangle button's caption, in a colour, redrawn.
void MnuSetCaptionColour(u16 button, u8 colour) {
  // The caption is the button's first child. A button without children returns here, before the
  // redraw as well.
  if (WinGetChildCount(button) == 0) return;
  if (const u16 caption = WinGetChildSlot(button, 0)) WinSetTextColour(caption, colour);
  WinRedrawWindow(button);
}
}  // namespace

u16 MnuGetCurrentScreen() { return mnu_current_screen; }
void MnuSetCurrentScreen(u16 screen) { mnu_current_screen = screen; }
u16 MnuGetReturnScreen() { return mnu_return_screen; }
void MnuSetReturnScreen(u16 screen) { mnu_return_screen = screen; }
void MnuResetScreens() { mnu_current_screen = mnu_return_screen = 0; }

u16 MnuEscapeTarget(u16 class_id) {
  const MNU_TOP_WINDOW* t = MnuFindTopWindow(class_id);
  return t ? t->escape_target : 0;
}

i16 MnuTopWindowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Null when the window's class has no row, which is why each later use of t is guarded.
  const MNU_TOP_WINDOW* t = MnuFindTopWindow(WinGetClassID(window));
  if (message == MSG_KEY) {
    // The order of the tests matters: an open message box takes Escape first, so one press closes
    // the box and leaves the screen standing. The target button is clicked by message, so leaving
    // by Escape runs the same procedure as leaving by mouse. Keys other than Escape reach the
    // picture window, but its result is dropped and 0 returned.
    if (wparam != MNU_KEY_ESCAPE)
      WinBitmapProc(window, message, wparam, lparam);
    else if (WinIsMessageBoxOpen())
      WinCloseMessageBox();
    else if (t && WinIsWindowIDInUse(t->escape_target))
      WinSendMessageByID(t->escape_target, MSG_CLICK, 0, 0);
    return 0;
  }
  // On screens with the notice, clicks on the top window end here whether or not a recorded player
  // is found; the picture window does not see them.
  if (message == MSG_CLICK && t && t->recorded_notice) {
    if (PlrAnyRecordedPlayer())
      if (u16 status = WinMessageBox(window, MNU_BOX_ONE_BUTTON,
                                     WinGetTextByID(MNU_TEXT_RECORDED_FIXES), 0, 0))
        ErrFatal(status);
    return 0;
  }
  return WinBitmapProc(window, message, wparam, lparam);
}

void MnuInstallTopWindowProcs() {
  for (const MNU_TOP_WINDOW& t : mnu_top_windows) GamSetScreenClassProc(t.class_id, MnuTopWindowProc);
}

i16 MnuSwitchScreen(u16 button, WINPROC base, u16 wparam, u32 lparam, const MNU_ROUTE& next,
                    const MNU_ROUTE& back) {
  // The base procedure runs while the button still exists, and its result is kept in a local
  // because the button may be destroyed before the return.
  const i16 result = base(button, MSG_CLICK, wparam, lparam);
  ScrSetCursor(CUR_HOURGLASS);
  ScrUpdate();
  // The button's type has to be read now, before the build or show routine can take its window
  // away.
  const MNU_ROUTE& route = WinGetButtonType(button) == BTN_NEXT ? next : back;
  // Only ids from here on: the button's screen goes.
  const u16 old_screen = WinGetWindowID(MnuTopWindowOf(button));
  if (route.build) {
    const u16 status = route.build();
    // Tested before the general status check, because 0xFFFF is non-zero and would otherwise be
    // fatal. Nothing is shown or destroyed on this path; only the pointer is put back.
    if (status == MNU_SWITCH_STAY) {
      ScrSetCursor(CUR_ARROW);
      return result;
    }
    if (status) ErrFatal(status);
  }
  if (route.show) route.show();
  // The screen is destroyed only if it still exists and is no longer current. The first test
  // covers a build or show routine that already destroyed it, the second a route that ends on the
  // same screen. The handle is looked up from the id afresh rather than carried across the build.
  if (WinIsWindowIDInUse(old_screen) && old_screen != MnuGetCurrentScreen()) {
    u16 top = WinGetWinHandleFromWindowID(old_screen);
    WinDestroyWindow(&top);
  }
  // The window last under the pointer may have gone with the old screen, so the bookkeeping is
  // cleared before the pointer returns to normal.
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  ScrSetCursor(CUR_ARROW);
  return result;
}

u16 MnuBuildMenuBar(u16 parent, u16 bar_wid, u16 heading_wid, u16 subheading_wid,
                    u16 heading_text, u16 subheading_text) {
  u16 bar = 0;
  if (u16 status = WinCreateWindow(&bar, MnuWid(bar_wid), CLS_PICTURE, MNU_STYLE_SHOWN, MNU_BAR_X,
                                   MNU_BAR_Y, 0, 0, parent, 0))
    return status;
  if (u16 status = WinSetBitmapFromFile(bar, PTH_DEFAULT, "MENUSBAR.TGA", 1)) return status;
  WinSendMessage(bar, MSG_COMMAND, CMD_REFRESH, 1);
  // MnuMakeHeading measures in the selected font, so each font is chosen just before its own text.
  // Selecting font 9 earlier would size the heading wrongly.
  FntSelectFont(MNU_FONT_HEADING);
  u16 heading = 0;
  if (u16 status =
          MnuMakeHeading(parent, heading_wid, MNU_HEADING_X, MNU_HEADING_Y, heading_text, &heading))
    return status;
  i16 x, y;
  u16 width, height;
  // The heading's width is known only after its text is set. A heading at 73 that measures 120
  // puts the subheading at 73 + 120 + 8 = 201, on the same y.
  WinGetRect(heading, &x, &y, &width, &height);
  FntSelectFont(MNU_FONT_SUBHEADING);
  u16 subheading = 0;
  if (u16 status = MnuMakeHeading(parent, subheading_wid,
                                  static_cast<i16>(x + width + MNU_SUBHEADING_GAP), y,
                                  subheading_text, &subheading))
    return status;
  // Reached only on success; the error returns above leave font 11 or 9 selected.
  FntSelectFont(0);
  return 0;
}

u16 MnuBuildCheckBoxRow(u16 parent, u16 box_class, u16 label_wid, u16 frame_wid, u16 box_wid,
                        i16 x, i16 y, u16 label_width, u16 height) {
  // Only frame_wid goes through MnuWid. The label's and box's ids are passed on unchanged, so the
  // caller has to give real ones.
  u16 label = 0, frame = 0, box = 0;
  if (u16 status = WinCreateWindow(&label, label_wid, MNU_CLS_CHECK_LABEL, MNU_STYLE_SHOWN, x, y,
                                   label_width, height, parent, 0))
    return status;
  // The row is laid out from the label's right edge. With x 100, y 200 and a label 150 wide, the
  // frame starts at (250, 200) and the box at (255, 203).
  const i16 right = static_cast<i16>(x + label_width);
  if (u16 status = WinCreateWindow(&frame, MnuWid(frame_wid), CLS_RECT, MNU_STYLE_SHOWN, right, y,
                                   MNU_FRAME_WIDTH, height, parent, 0))
    return status;
  if (u16 status = WinSetRectStyle(frame, RECT_FILLED, MNU_COLOUR_BOX_FILL, 0)) return status;
  if (u16 status =
          WinCreateWindow(&box, box_wid, box_class, MNU_STYLE_SHOWN, static_cast<i16>(right + MNU_BOX_DX),
                          static_cast<i16>(y + MNU_BOX_DY), 0, 0, parent, 0))
    return status;
  return WinSetRadioLook(box, 0);
}

i16 MnuListRowProc(u16 window, u16 message, u16 wparam, u32 lparam, u8 unselected,
                   MNU_ACTION action) {
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      if (!WinTestStyle(window, WSTYLE_SELECTED)) {
        // The row sends itself to its parent, so it has to be a direct child of the selection
        // group. A click on a row already selected skips this, so its action does not run again.
        WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_GROUP_SELECT, window);
        WinRedrawAll();
      }
      return result;
    }
    case MSG_SELECT:
      // Colour and action hang on the select message rather than on the click, so a selection made
      // by code has the same effect as one made by mouse. The action runs last, when the row
      // already has its selected colour.
      WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColour(window, MNU_COLOUR_SELECTED);
      if (action) action(window);
      return 0;
    case MSG_DESELECT:
      WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColour(window, unselected);
      return 0;
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      // On leaving, the selected style decides the colour, so passing the pointer over the
      // selected row does not make it look unselected.
      WinSetTextColour(window, message == MSG_MOUSEENTER                ? u8{MNU_COLOUR_HOT}
                               : WinTestStyle(window, WSTYLE_SELECTED) ? u8{MNU_COLOUR_SELECTED}
                                                                        : unselected);
      WinRedrawWindow(window);
      return 0;
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuRectButtonProc(u16 window, u16 message, u16 wparam, u32 lparam, MNU_ACTION action) {
  switch (message) {
    case MSG_LBUTTONDOWN: {
      const i16 result = WinRectProc(window, message, wparam, lparam);
      WinSetRectStyle(window, MNU_RECT_BUTTON_STYLE, MNU_COLOUR_BUTTON_FILL, MNU_COLOUR_PRESSED);
      WinRedrawWindow(window);
      return result;
    }
    case MSG_CLICK: {
      const i16 result = WinRectProc(window, message, wparam, lparam);
      // The released frame is set before the action, and after the action only the local result is
      // used, so the action may switch screens and destroy this button.
      WinSetRectStyle(window, MNU_RECT_BUTTON_STYLE, MNU_COLOUR_BUTTON_FILL,
                      MNU_COLOUR_BUTTON_FRAME);
      if (action) action(window);
      return result;
    }
    // The frame is reset here too, because a press that ends outside the button need not produce a
    // click.
    case MSG_MOUSELEAVE:
      WinSetRectStyle(window, MNU_RECT_BUTTON_STYLE, MNU_COLOUR_BUTTON_FILL,
                      MNU_COLOUR_BUTTON_FRAME);
      MnuSetCaptionColour(window, MNU_COLOUR_BUTTON_FRAME);
      return 0;
    case MSG_MOUSEENTER: MnuSetCaptionColour(window, MNU_COLOUR_HOT); return 0;
    // The sender's wparam is replaced by 0, so a request that carries 1 is not passed on as such.
    case MSG_ENABLE: return WinDefWindowProc(window, message, 0, lparam);
    default: return WinRectProc(window, message, wparam, lparam);
  }
}

i16 MnuCheckBoxProc(u16 window, u16 message, u16 wparam, u32 lparam, MNU_ACTION write) {
  const i16 result = WinRadioButtonProc(window, message, wparam, lparam);
  if (message == MSG_CLICK && write) write(window);
  return result;
}

u16 MnuMakeLiteral(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width,
                   u16 height, const char* text, u16 flags, u8 colour, u8 background, u16* out) {
  u16 window = 0;
  if (u16 status =
          WinCreateWindow(&window, MnuWid(wid), class_id, style, x, y, width, height, parent, 0))
    return status;
  if (u16 status = WinSetTextString(window, text, flags)) return status;
  WinSetTextColours(window, colour, background);
  // Written last, so a caller gets no handle when the text could not be set, although the window
  // then exists under its parent.
  if (out) *out = window;
  return 0;
}

u16 MnuMakeText(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width,
                u16 height, u16 text, u16 flags, u8 colour, u8 background, u16* out) {
  u16 window = 0;
  if (u16 status =
          WinCreateWindow(&window, MnuWid(wid), class_id, style, x, y, width, height, parent, 0))
    return status;
  if (u16 status = WinSetText(window, text, flags)) return status;
  WinSetTextColours(window, colour, background);
  if (out) *out = window;
  return 0;
}

u16 MnuMakeRect(u16 parent, u16 wid, u32 style, i16 x, i16 y, u16 width, u16 height,
                u16 rect_style, u8 fill, u8 frame, u16* out, u16 class_id) {
  u16 window = 0;
  if (u16 status =
          WinCreateWindow(&window, MnuWid(wid), class_id, style, x, y, width, height, parent, 0))
    return status;
  // Written before the style is set, unlike in the text helpers, so the caller has the handle even
  // when the style call fails.
  if (out) *out = window;
  return WinSetRectStyle(window, rect_style, fill, frame);
}

u16 MnuMakeButton(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 text,
                  u16 flags, u8 colour, u8 background, u16 (*set_text)(u16, u16, u16)) {
  u16 button = 0;
  if (u16 status = WinCreateWindow(&button, MnuWid(wid), class_id, style, x, y, 0, 0, parent, 0))
    return status;
  // The function pointer is called without a null test, so a caption setter is required. The
  // refresh follows it.
  if (u16 status = set_text(button, text, flags)) return status;
  WinSetTextColours(button, colour, background);
  WinSendMessage(button, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}

u16 MnuSetSliderValues(u16 slider, const i32* values, u16 count, u32 value) {
  u16 steps = 0;
  MEMHANDLE table = 0;
  if (u16 status = WinGetSliderSteps(slider, &steps, &table)) return status;
  // Each entry takes 4 bytes, and the loop stops at the smaller of the two counts: 5 steps with 3
  // values write bytes 0 to 11 of 20 and leave the last two entries alone. Without a block pointer
  // the table is skipped, but the thumb is still placed.
  if (u8* p = WinBlockPointer(table, 4u * steps))
    for (u16 n = 0; n < steps && n < count; ++n) BytPutU32(p + 4 * n, static_cast<u32>(values[n]));
  WinSetSliderValue(slider, value);
  return 0;
}
