// The main menu's builder (see mainmenu.h).
#include "screens/mainmenu.h"

#include "core/paths.h"
#include "core/soundhook.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"

namespace {
// The text buttons in creation order: the painting and hit-test order among siblings.
struct MNU_MENU_BUTTON {
  // The class number selects the button's procedure, and text is a text number handed to
  // WinSetText. Size, font and text flags are shared by the whole table, so they have no field
  // here.
  u16 wid, class_id;
  u32 style;
  i16 x, y;
  u16 text;
  u8 background;
};
// Style 0 creates a button that is shown but not enabled; quick start and system options are the
// two that start enabled.
const MNU_MENU_BUTTON mnu_menu_buttons[] = {
    {3, 33, WSTYLE_ENABLED, 124, 156, 114, 31},  // quick start
    {4, 34, 0, 98, 216, 115, 31},                // practice and lessons
    {5, 35, 0, 112, 176, 116, 31},               // play
    {6, 36, 0, 91, 253, 117, 31},                // information
    {7, 37, WSTYLE_ENABLED, 101, 325, 118, 47},  // system options
    {8, 38, 0, 111, 345, 119, 47},               // hall of fame
    {9, 39, 0, 103, 196, 120, 31},               // saved games
};
enum : u16 {
  MNU_CLS_MAINMENU = 187,
  MNU_BUTTON_WIDTH = 105,
  MNU_BUTTON_HEIGHT = 16,
  MNU_FONT = 6,
  MNU_TEXT_FLAGS = 0x1900,
  MNU_QUIT_TEXT = 188,
  MNU_QUIT_FLAGS = 0x1A18,
  MNU_SCREEN_WIDTH = 640,
  MNU_SCREEN_HEIGHT = 480,
};
const i16 MNU_QUIT_X = 532, MNU_QUIT_Y = 454;
const u8 MNU_QUIT_BACKGROUND = 31;
// The table's rows plus the quit button. It is given to the menu window as its number of children,
// so a new row is counted by itself.
const u16 MNU_CHILDREN = sizeof mnu_menu_buttons / sizeof mnu_menu_buttons[0] + 1;
}  // namespace

u16 MnuBuildMainMenu() {
  // Polled here and between the slower steps, so that the sound is still served while files load
  // and windows are made.
  SndPoll();
  FntSelectFont(MNU_FONT);
  u16 menu = 0;
  if (u16 status = WinCreateWindow(&menu, WID_MAINMENU, MNU_CLS_MAINMENU, WSTYLE_ENABLED, 0, 0,
                                   MNU_SCREEN_WIDTH, MNU_SCREEN_HEIGHT, WIN_ROOT, MNU_CHILDREN))
    return status;
  if (u16 status = WinSetBitmapFromFile(menu, PTH_DEFAULT, "MENUBACK.TGA", 0)) return status;
  SndPoll();
  for (const MNU_MENU_BUTTON& b : mnu_menu_buttons) {
    u16 button = 0;
    if (u16 status = WinCreateWindow(&button, b.wid, b.class_id, b.style, b.x, b.y,
                                     MNU_BUTTON_WIDTH, MNU_BUTTON_HEIGHT, menu, 0))
      return status;
    // A nonzero status ends the build at once and goes back to the caller unchanged.
    if (u16 status = WinSetText(button, b.text, MNU_TEXT_FLAGS)) return status;
    WinSetTextColours(button, MNU_COLOUR_TEXT, b.background);
  }
  SndPoll();
  u16 quit = 0;
  // Created after the table's buttons, so it comes last among the siblings.
  if (u16 status = WinCreateWindow(&quit, WID_MAINMENUQUIT, CLS_QUITBUTTON, WSTYLE_ENABLED,
                                   MNU_QUIT_X, MNU_QUIT_Y, 0, 0, menu, 0))
    return status;
  if (u16 status = WinSetXButtonText(quit, MNU_QUIT_TEXT, MNU_QUIT_FLAGS)) return status;
  WinSendMessage(quit, MSG_COMMAND, CMD_REFRESH, 1);
  WinSetTextColours(quit, MNU_COLOUR_TEXT, MNU_QUIT_BACKGROUND);
  SndPoll();
  FntSelectFont(0);
  return 0;
}
