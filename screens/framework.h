// What every front-end screen shares: the screen now shown and the screen to go back to, the
// one procedure of the screens' top windows (Escape clicks the screen's back or done button),
// the screen switch, the menu bar and the check-box row that builders place, and the three
// control behaviours that recur on the screens (list rows, rectangle buttons, check boxes).
//
// There is no screen stack: a screen's builder makes its tree hidden, the next screen's show
// routine swaps the top windows, and the procedure of the button that left destroys the old
// screen.
#pragma once

#include "core/types.h"
#include "gfx/toolkit/window.h"

enum : u16 {
  MNU_KEY_ESCAPE = 27,
  MNU_TEXT_RECORDED_FIXES = 392,  // a recorded opponent fixes the holes and the weather
  MNU_BOX_ONE_BUTTON = 3,
  // Screen colours.
  MNU_COLOUR_TEXT = 32,
  MNU_COLOUR_HOT = 20,
  MNU_COLOUR_SELECTED = 35,
  MNU_COLOUR_COURSE_ROW = 48,  // a course list row that is not selected
  MNU_COLOUR_BUTTON_FILL = 52,
  MNU_COLOUR_BUTTON_FRAME = 58,
  MNU_COLOUR_PRESSED = 33,
  MNU_COLOUR_BOX_FILL = 12,
  MNU_COLOUR_BAR = 28,
  // A status of a switch's build that leaves the screen as it is (a question was asked).
  MNU_SWITCH_STAY = 0xFFFF,
};

// The screen now shown (its top window's id; 200 the game screen), 0 at the start and after
// the shutdown. No check of the value.
u16 MnuGetCurrentScreen();
void MnuSetCurrentScreen(u16 screen);
// The screen to go back to: the one left when the system options, the player menu, the
// scorecard, the leaderboard or the swing-test view was entered; 0 at the start.
u16 MnuGetReturnScreen();
void MnuSetReturnScreen(u16 screen);
// Tests: both back to 0.
void MnuResetScreens();

// The procedure of the twelve screens' top windows (classes 186 to 193 and 195 to 198; the
// main menu's is class 187). Escape closes an open message box, else clicks the screen's
// Escape target (nothing while the target is not there); other keys do nothing. On the match
// and play options, a click that lands on the top window (on a disabled control) explains, with
// a recorded opponent in the match, that his round fixes the holes and the weather. Everything
// else is the picture window's.
i16 MnuTopWindowProc(u16 window, u16 message, u16 wparam, u32 lparam);
// The Escape target of a top-window class, 0 for another class.
u16 MnuEscapeTarget(u16 class_id);
// MnuTopWindowProc for each class of the family.
void MnuInstallTopWindowProcs();

// One way a navigation button leaves its screen: the builder of the next screen (none when the
// show routine builds it; MNU_SWITCH_STAY stops the switch, any other non-zero status is
// fatal) and its show routine, which swaps the top windows and records the screens (none when
// the build itself puts its screen up, as a round's start does).
struct MNU_ROUTE {
  u16 (*build)();
  void (*show)();
};
// The switch, in the procedure of the button that leaves (a click): the button's base
// procedure first (its pressed and released look), the busy pointer shown, next (button type
// 16) or back (any other) chosen, the screen built and shown, and then the button's own top
// window destroyed with its children, the pointer bookkeeping reset and the normal pointer
// back. The caller's window record and class data are gone when it returns: the caller uses
// only its locals after it. Returns the base procedure's result.
i16 MnuSwitchScreen(u16 button, WINPROC base, u16 wparam, u32 lparam, const MNU_ROUTE& next,
                    const MNU_ROUTE& back);

// The menu bar: the band "MENUSBAR.TGA" (keyed) at (30, 54) with the heading (font 11) at
// (73, 58) and the subheading (font 9) 8 pixels after it, both sized to their texts, in
// capitals, 32 on 28. A wid of 0 takes the next free id. Ends with font 0; 0 or the first
// toolkit error.
u16 MnuBuildMenuBar(u16 parent, u16 bar_wid, u16 heading_wid, u16 subheading_wid,
                    u16 heading_text, u16 subheading_text);
// A check-box row: the label (class 30) at (x, y), label_width x height; a frame (class 20,
// filled 12, framed 0) of 22 x height after it; the box (box_class, radio look 0) at
// (x + label_width + 5, y + 3). All created shown and disabled: the caller sets the label's
// text, the box's state, and enables the box. A frame wid of 0 takes the next free id; 0 or
// the first toolkit error.
u16 MnuBuildCheckBoxRow(u16 parent, u16 box_class, u16 label_wid, u16 frame_wid, u16 box_wid,
                        i16 x, i16 y, u16 label_width, u16 height);

// The three control behaviours, for the classes of the screens to call with their own action.
typedef void (*MNU_ACTION)(u16 window);
// A list row: a text window in a selection group. A click on a row not selected selects it
// through the group and redraws all; the selected row turns 35 and its action runs, the
// others turn `unselected` (32, or 48 in the course list); the pointer over a row gives 20.
i16 MnuListRowProc(u16 window, u16 message, u16 wparam, u32 lparam, u8 unselected,
                   MNU_ACTION action);
// A rectangle button (a rectangle with one text child): pressed it shows 16 / 52 / 33,
// released 16 / 52 / 58 and then acts; its caption turns 20 under the pointer and 58 off it.
// Enabling it enables it alone.
i16 MnuRectButtonProc(u16 window, u16 message, u16 wparam, u32 lparam, MNU_ACTION action);
// A check box (a radio button): a click flips it, then `write` stores the setting from its new
// state (WinGetRadioState, 1 ticked).
i16 MnuCheckBoxProc(u16 window, u16 message, u16 wparam, u32 lparam, MNU_ACTION write);

// Pieces of the set-up screens' builders. A wid of 0 takes the next free id; each returns 0 or
// the toolkit's status, and `out` (when given) gets the window.
// A text window with a game text, in the current font.
u16 MnuMakeText(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width,
                u16 height, u16 text, u16 flags, u8 colour, u8 background, u16* out = nullptr);
// The same with a literal text.
u16 MnuMakeLiteral(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width,
                   u16 height, const char* text, u16 flags, u8 colour, u8 background,
                   u16* out = nullptr);
// A rectangle (class 20 unless given) of a rectangle style, fill and frame colour.
u16 MnuMakeRect(u16 parent, u16 wid, u32 style, i16 x, i16 y, u16 width, u16 height,
                u16 rect_style, u8 fill, u8 frame, u16* out = nullptr, u16 class_id = 20);
// A button sized to its skin, its caption set by `set_text` (a navigation or push button's)
// and refreshed once.
u16 MnuMakeButton(u16 parent, u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 text,
                  u16 flags, u8 colour, u8 background, u16 (*set_text)(u16, u16, u16));
// A stepped slider's value table filled from the values (as many as it has steps) and its
// thumb placed at the value given: 0 or the toolkit's status.
u16 MnuSetSliderValues(u16 slider, const i32* values, u16 count, u32 value);
