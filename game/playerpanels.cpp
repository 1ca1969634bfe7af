// The player set-up panels (see playerpanels.h).
#include "game/playerpanels.h"

#include "core/error.h"
#include "game/distance.h"
#include "game/playerlists.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/show.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "screens/playermenu.h"

namespace {
enum : u8 {
  PLR_CAPTION = 32,
  PLR_NEW_PLAYER_HOT = 47,
  PLR_CLUB_HOT = 61,
  PLR_RECT_FILL = 52,
  PLR_RECT_PRESSED_FILL = 12,
  PLR_FRAME_ON = 33,  // selected or pressed
  PLR_FRAME_OFF = 58,
  PLR_MODE_TEXT = 58,
  PLR_MODE_TEXT_HOT = 20,
  PLR_MODE_TEXT_PRESSED = 12,
};
enum : u16 {
  PLR_RECT_STYLE = RECT_BEVELLED,
  PLR_CAPTION_FLAGS = 0x1800,
  PLR_DISTANCE_FLAGS = 0xA01,
  PLR_DISTANCE_STYLE = 1 | GAM_DISTANCE_NO_UNIT,  // whole yards
  PLR_LIST_FILES = 1,  // MnuRefillSavedList's kind for the saved-player list
};

// Shared by the new-player button, the two mode buttons and the done button. It agrees with the
// selected look of the mode buttons as long as changes go through PlrModeButton, which updates the
// word, the buttons and the add animation together.
u32 plr_list_mode = PLR_LIST_ADD;

void PlrSendTo(u16 wid, u16 message, u16 wparam = 0) {
  WinSendMessageByID(wid, message, wparam, 0);
}
void PlrFatalUnlessZero(u16 status) {
  if (status) ErrFatal(status);
}

// A rectangle button's frame colour and its caption's colours (its first child).
void PlrSetFrame(u16 window, u8 fill, u8 frame) {
  WinSetRectStyle(window, PLR_RECT_STYLE, fill, frame);
}
// A window with no child in slot 0 is left as it is.
void PlrSetCaptionColour(u16 window, u8 colour) {
  if (const u16 caption = WinGetChildSlot(window, 0)) WinSetTextColour(caption, colour);
}

// The two list-mode buttons: the mode each switches on and off, and the other one's.
struct PLR_MODE_BUTTON {
  // Both are list-mode words; the field after them is the window ID of the button that other_mode
  // belongs to, so that it can be deselected.
  u32 mode, other_mode;
  u16 other;
};
const PLR_MODE_BUTTON plr_edit_button = {PLR_LIST_EDIT, PLR_LIST_DELETE, PLR_WID_DELETE_MODE};
const PLR_MODE_BUTTON plr_delete_button = {PLR_LIST_DELETE, PLR_LIST_EDIT, PLR_WID_EDIT_MODE};

// Makes the two buttons exclusive toggles that fall back to add mode. From edit mode (1), a click
// on the delete button deselects window 512, sets the word to 2 and selects 514; a second click on
// it sets the word back to 0 and shows the add animation again.
i16 PlrModeButton(const PLR_MODE_BUTTON& b, u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinRectProc(window, message, wparam, lparam);
      if (plr_list_mode == b.mode) {
        PlrSendTo(PLR_WID_ADD_ANIMATION, MSG_SHOW);
        plr_list_mode = PLR_LIST_ADD;
        WinSendMessage(window, MSG_DESELECT, 0, 0);
      } else {
        // Both tests need the old mode, so they come before the word is overwritten. Coming from
        // the other mode there is a button to deselect; coming from add mode there is an animation
        // to hide.
        if (plr_list_mode == b.other_mode) PlrSendTo(b.other, MSG_DESELECT);
        if (plr_list_mode == PLR_LIST_ADD) PlrSendTo(PLR_WID_ADD_ANIMATION, MSG_HIDE);
        plr_list_mode = b.mode;
        WinSendMessage(window, MSG_SELECT, 0, 0);
      }
      WinRedrawAll();
      return result;
    }
    case MSG_SELECT:
    case MSG_DESELECT:
      // Just the colours are set here. The message still goes on to WinRectProc, and
      // MSG_MOUSELEAVE later reads the selected style to choose the frame.
      PlrSetFrame(window, PLR_RECT_FILL, message == MSG_SELECT ? PLR_FRAME_ON : PLR_FRAME_OFF);
      return WinRectProc(window, message, wparam, lparam);
    case MSG_LBUTTONDOWN:
      if (const u16 caption = WinGetChildSlot(window, 0))
        WinSetTextColour2(caption, PLR_MODE_TEXT_PRESSED);
      PlrSetFrame(window, PLR_RECT_PRESSED_FILL, PLR_RECT_FILL);
      return WinRectProc(window, message, wparam, lparam);
    case MSG_MOUSELEAVE:
      if (const u16 caption = WinGetChildSlot(window, 0))
        WinSetTextColours(caption, PLR_MODE_TEXT, PLR_RECT_FILL);
      // A press may have changed both fill and frame, so both are restored; the frame comes from
      // the window's selected style, not from the mode word.
      PlrSetFrame(window, PLR_RECT_FILL,
                  WinTestStyle(window, WSTYLE_SELECTED) ? PLR_FRAME_ON : PLR_FRAME_OFF);
      return WinRectProc(window, message, wparam, lparam);
    case MSG_MOUSEENTER:
      PlrSetCaptionColour(window, PLR_MODE_TEXT_HOT);
      return WinRectProc(window, message, wparam, lparam);
    case MSG_ENABLE:
    // The sender's wparam, elsewhere the flag that includes child windows, is replaced by 0, so
    // the message concerns the button alone.
    case MSG_DISABLE: return WinDefWindowProc(window, message, 0, lparam);
    default: return WinRectProc(window, message, wparam, lparam);
  }
}
}  // namespace

// Writes the word alone: no button is selected or deselected and the add animation stays as it is.
void PlrSetListSelection(u32 mode) { plr_list_mode = mode; }
u32 PlrGetListSelection() { return plr_list_mode; }

i16 PlrNewPlayerButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, message == MSG_MOUSEENTER ? PLR_NEW_PLAYER_HOT : PLR_CAPTION);
      WinRedrawWindow(window);
      break;
    case MSG_CLICK:
      // Must be add mode before the creation screen opens, because PlrEditDoneButtonProc refills
      // the saved lists after a save only when the mode is not edit.
      plr_list_mode = PLR_LIST_ADD;
      PlrSetEditCaptions(PLR_TEXT_NEW_HEADING, PLR_TEXT_NEW_SUBHEADING);
      // The screen changes while the pointer is still on the button, so the hot colour is taken
      // off here without waiting for a mouse leave.
      WinSetTextColour(window, PLR_CAPTION);
      PlrStartNewPlayer();
      PlrShowDetailsScreen();
      WinRedrawAll();
      break;
    default: break;
  }
  return result;
}

i16 PlrEditModeButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return PlrModeButton(plr_edit_button, window, message, wparam, lparam);
}
i16 PlrDeleteModeButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return PlrModeButton(plr_delete_button, window, message, wparam, lparam);
}

// Both ways out of the creation screen share this procedure, and the window's button type tells
// them apart: done writes the player file, the other type drops the edit. Either way the player
// menu comes back.
i16 PlrEditDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  PlrCloseShirtSwatches();
  // This covers the bag-full timer of PlrClubBagButtonProc, which could otherwise fire after the
  // screen has been left.
  WinKillTimers(WIN_ANY, MSG_COMMAND);
  if (WinGetButtonType(window) == PLR_BUTTON_DONE) {
    PlrWriteFile(PlrGetAttribute(12, 1));
    if (plr_list_mode != PLR_LIST_EDIT) {
      // The saved list is refilled before the rows that show it, and a nonzero status from either
      // goes to ErrFatal. After an edit both steps are skipped.
      PlrFatalUnlessZero(static_cast<u16>(MnuRefillSavedList(PLR_LIST_FILES)));
      PlrFatalUnlessZero(PlrFillPlayerFileList());
    }
    WinResetPreviousPointerWindow();
  } else {
    PlrEndEditPlayer();
    WinResetPreviousPointerWindow();
    // Gives the button its resting look, as if the pointer had left it.
    WinNavButtonProc(window, MSG_MOUSELEAVE, 0, 0);
  }
  GamShowPlayerMenuScreen();
  return result;
}

i16 PlrSwingTestButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinRectProc(window, message, wparam, lparam);
  switch (message) {
    case MSG_LBUTTONDOWN: PlrSetFrame(window, PLR_RECT_FILL, PLR_FRAME_ON); break;
    case MSG_MOUSEENTER: PlrSetCaptionColour(window, PLR_MODE_TEXT_HOT); break;
    case MSG_MOUSELEAVE:
    // A click first restores the resting look exactly as a mouse leave does, then enters the swing
    // test.
    case MSG_CLICK:
      PlrSetFrame(window, PLR_RECT_FILL, PLR_FRAME_OFF);
      PlrSetCaptionColour(window, PLR_MODE_TEXT);
      if (message == MSG_CLICK) GamEnterSwingTest();
      break;
    default: break;
  }
  return result;
}

// A click moves a club into or out of the bag, changing the button's selected style and the edit
// buffer together, since PlrClubBagCount counts the styles. With 13 selected, a click adds the
// fourteenth; with 14, it changes no club and shows the bag-full notice.
i16 PlrClubBagButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK: {
      // Window 621 is club 0 and window 639 is club 18.
      const u16 club = static_cast<u16>(WinGetWindowID(window) - PLR_WID_FIRST_CLUB);
      if (WinTestStyle(window, WSTYLE_SELECTED)) {
        WinSendMessage(window, MSG_DESELECT, 1, 0);
        PlrEditSetClubInBag(club, 0);
      } else if (PlrClubBagCount() < PLR_BAG_CLUBS) {
        WinSendMessage(window, MSG_SELECT, 1, 0);
        PlrEditSetClubInBag(club, 1);
      } else {
        PlrSendTo(PLR_WID_BAG_FULL, MSG_SHOW);
        PlrSendTo(PLR_WID_BAG_TEXT, MSG_HIDE);
        // The notice takes the place of the bag text for 1000 ms; then the timer sends its window
        // the command that puts it away.
        WinSetTimer(PLR_BAG_FULL_MS, WinGetWinHandleFromWindowID(PLR_WID_BAG_FULL), MSG_COMMAND,
                    PLR_BAG_FULL_COMMAND, 0);
      }
      WinRedrawAll();
      return 0;
    }
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      // The caption is the text beside the button's radio.
      if (const u16 caption = WinGetChildSlot(window, 1)) {
        WinSetTextColour(caption, message == MSG_MOUSEENTER ? PLR_CLUB_HOT : PLR_CAPTION);
        WinRedrawWindow(caption);
      }
      return 1;
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

i16 PlrDistanceSliderProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The slider handles the message first, so the value read below already includes the step.
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  if (message == MSG_COMMAND && (wparam == CMD_SLIDER_DEC || wparam == CMD_SLIDER_INC)) {
    const u16 centimetres = static_cast<u16>(WinGetSliderValue(window));
    PlrSetProfileAttribute(nullptr, 11, centimetres);
    PlrShowDistanceSetting(centimetres);
  }
  return result;
}

void PlrShowDistanceSetting(u16 centimetres) {
  char text[GAM_DISTANCE_TEXT_BYTES];
  // Turns centimetres into 16.16 fixed-point metres: 250 gives 250 * 65536 / 100 = 163840, which
  // is 2.5 * 65536. The product is formed in 64 bits because centimetres near 65535 would overflow
  // an i32 before the division.
  GamFormatDistance(text, static_cast<i32>(i64{centimetres} * 65536 / 100), PLR_DISTANCE_STYLE);
  PlrFatalUnlessZero(WinSetTextString(WinGetWinHandleFromWindowID(PLR_WID_DISTANCE_TEXT), text,
                                      PLR_DISTANCE_FLAGS));
}

void PlrSetEditCaptions(u16 heading, u16 subheading) {
  PlrFatalUnlessZero(
      WinSetText(WinGetWinHandleFromWindowID(PLR_WID_HEADING), heading, PLR_CAPTION_FLAGS));
  PlrFatalUnlessZero(
      WinSetText(WinGetWinHandleFromWindowID(PLR_WID_SUBHEADING), subheading, PLR_CAPTION_FLAGS));
}

// May be called with no swatches open: the window is destroyed only if its ID is in use, and the
// shirt button is deselected either way.
void PlrCloseShirtSwatches() {
  if (WinIsWindowIDInUse(PLR_WID_SWATCHES)) {
    u16 swatches = WinGetWinHandleFromWindowID(PLR_WID_SWATCHES);
    WinDestroyWindow(&swatches);
  }
  PlrSendTo(PLR_WID_SHIRT, MSG_DESELECT);
}

void PlrEndEditPlayer() { PlrResetEditBuffer(); }

// Reads the buttons' selected style, not the edit buffer, so the result is right only while the
// buttons reflect the player being edited.
u16 PlrClubBagCount() {
  u16 count = 0;
  for (u16 club = 0; club < PLR_CLUB_BUTTONS; ++club)
    count = static_cast<u16>(count + (WinTestStyleByID(PLR_WID_FIRST_CLUB + club, WSTYLE_SELECTED) ? 1 : 0));
  return count;
}
