// The in-game boxes (see ingameboxes.h).
#include "screens/ingameboxes.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/paths.h"
#include "course/scene/greengrid.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playwindow.h"
#include "game/scoring.h"
#include "game/shotview.h"
#include "game/windows.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "swing/distances.h"

namespace {
// Builds and drives three boxes of the game screen: the club buttons, the stance box and the rows
// of the options box. The builders create windows from constants and tables under a given parent,
// and stop at the first toolkit status that is not 0, leaving the windows made so far. The window
// procedures at the end then receive the messages for their classes, pass what they don't handle
// to the toolkit's own procedures, and act on clicks and slider commands. The stance controls
// share one packed stance word held by the player code: each handler reads it, replaces its own
// field and writes it back. Windows are found again by their ids, so the ids in the tables and in
// the procedures must agree.
enum : u16 {
  PNL_CLUBBOX_X = 467,
  PNL_CLUBBOX_Y = 328,
  PNL_CLUBBOX_WIDTH = 168,
  PNL_CLUBBOX_HEIGHT = 105,
  PNL_CLUB_BUTTON_WIDTH = 84,
  PNL_CLUB_BUTTON_HEIGHT = 14,
  PNL_CLUB_ROW_PITCH = 15,
  PNL_CLUB_NAME_TEXT = 136,  // + the club number
  PNL_CLUB_NAME_FONT = 6,
  PNL_CLUB_FIRST_LOOK = 3,  // + the club's category
  PNL_CARRY_DX = 55,
  PNL_CARRY_WIDTH = 24,
  PNL_CARRY_HEIGHT = 18,
  PNL_CARRY_FONT = 12,
  // Right-aligned and without TXT_BY_ID, because the carry is passed as a literal string and not
  // as a text number.
  PNL_CARRY_FLAGS = TXT_TIGHT | TXT_RIGHT,
  PNL_TEXT_FLAGS = TXT_BY_ID | TXT_CENTRED | TXT_TIGHT,
  PNL_OPTION_X = 14,
  PNL_OPTION_BOTTOM_Y = 420,
  PNL_OPTION_OVERLAP = 2,
  PNL_OPTION_ENTRY_DX = 18,
  PNL_OPTION_ENTRY_DY = 3,
  PNL_OPTION_ENTRY_WIDTH = 94,
  PNL_OPTION_ENTRY_HEIGHT = 19,
  PNL_NEXT_FREE_WID = 0,
  PNL_WID_SHOW_STANCE = 326,
  PNL_WID_HIDE_STANCE = 327,
  PNL_WID_OPEN_STANCE = 329,
  PNL_WID_CLOSED_STANCE = 330,
  PNL_WID_LEFT_FOOT = 331,
  PNL_WID_RIGHT_FOOT = 332,
  PNL_WID_BALL_SLIDER = 352,
  PNL_WID_TEE_SLIDER = 336,
  PNL_WID_TEE_PICTURE = 337,
  PNL_OPTION_PRESSED_COLOUR = 44,
  PNL_CURSOR_ARROW = 0,
  PNL_CURSOR_BUSY = 8,
};
// The background also tells the kinds of option entry apart: PnlMakeOptionRow picks the plate's
// picture by comparing it with PNL_SWITCH_BACKGROUND.
const u8 PNL_TEXT_COLOUR = 32, PNL_LABEL_BACKGROUND = 35, PNL_SWITCH_BACKGROUND = 53;
const f64 PNL_YARDS_PER_METRE = 1.0936133;

u16 PnlHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void PnlShowFrame(u16 window, u16 frame) {
  WinSetAnimFrame(window, frame);
  WinRedrawWindow(window);
}

// ---- the club box ----

// The button's texts: its name (child 0) and its carry (child 2).
void PnlColourClubTexts(u16 button, u8 colour) {
  // The slots follow the order in which PnlMakeClubButton creates the children: name, radio
  // button, carry. A change to that order must be made here and in PnlClubButtonProc, which takes
  // the radio button from slot 1.
  for (u16 child : {0, 2}) WinSetTextColour(WinGetChildSlot(button, child), colour);
}

// The club's longest carry in whole metres, or yards with the imperial units option.
u32 PnlClubCarry(u16 club) {
  // The distance is 16.16 fixed point, so it is scaled to yards before the division by 65536 and
  // the fraction is cut off, not rounded: 200 m becomes 218.72 yards and shows as 218.
  i32 carry = ClbGetMaxDistance(static_cast<u8>(club));
  if (OptGetOption(OPT_IMPERIAL_UNITS) == 1) carry = static_cast<i32>(carry * PNL_YARDS_PER_METRE);
  return static_cast<u32>(carry / 65536.0);
}

// A text window with its style, font, text (by id, or the literal) and colours 32 / 35.
u16 PnlMakeText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width, u16 height, u16 parent,
                u16 font, u16 text, const char* literal, u16 flags, u8 background) {
  // The font is selected before the window is created and stays selected afterwards, so the
  // builders go back to font 0 once all their texts are made.
  u16 window = 0;
  FntSelectFont(font);
  if (u16 status = WinCreateWindow(&window, wid, class_id, style, x, y, width, height, parent, 0))
    return status;
  // A non-null literal wins over the text number, which is then ignored; the flags must suit the
  // one that is used, with TXT_BY_ID for a number.
  if (u16 status =
          literal ? WinSetTextString(window, literal, flags) : WinSetText(window, text, flags))
    return status;
  WinSetTextColours(window, PNL_TEXT_COLOUR, background);
  return 0;
}

// Lays the buttons out in two columns, filled row by row. For n = 5 the place is x = 467 + 84 * 1
// = 551 and y = 328 + 15 * 2 = 358. The box's 105 pixels hold seven such rows, that is 14 clubs.
u16 PnlMakeClubButton(u16 group, u16 n) {
  const i16 x = static_cast<i16>(PNL_CLUBBOX_X + PNL_CLUB_BUTTON_WIDTH * (n % 2));
  const i16 y = static_cast<i16>(PNL_CLUBBOX_Y + PNL_CLUB_ROW_PITCH * (n / 2));
  // The bag is counted from 1 here, while n and the button's window id count from 0.
  const u16 club = PlrNthClubInBag(static_cast<u16>(n + 1));
  u16 button = 0;
  // Three child slots: the name, the radio button and the carry, created below in that order.
  if (u16 status = WinCreateWindow(&button, static_cast<u16>(WID_FIRST_CLUB_BUTTON + n),
                                   PNL_CLS_CLUB_BUTTON, WSTYLE_ENABLED, x, y, PNL_CLUB_BUTTON_WIDTH,
                                   PNL_CLUB_BUTTON_HEIGHT, group, 3))
    return status;
  // The button's parts are not enabled: the pointer's messages go to the button.
  if (u16 status = PnlMakeText(WinAllocWindowID(), CLS_TEXT, 0, x, static_cast<i16>(y - 1),
                               PNL_CLUB_BUTTON_WIDTH, PNL_CLUB_BUTTON_HEIGHT, button,
                               PNL_CLUB_NAME_FONT, static_cast<u16>(PNL_CLUB_NAME_TEXT + club),
                               nullptr, PNL_TEXT_FLAGS, PNL_LABEL_BACKGROUND))
    return status;
  // The radio button is only a marker: it is not enabled, and PnlClubButtonProc passes the
  // button's select and deselect messages on to it.
  u16 radio = 0;
  if (u16 status =
          WinCreateWindow(&radio, WinAllocWindowID(), CLS_RADIOBUTTON, 0, x, y, 0, 0, button, 0))
    return status;
  if (u16 status =
          WinSetRadioLook(radio, static_cast<u16>(PlrClubCategory(club) + PNL_CLUB_FIRST_LOOK)))
    return status;
  // Twelve characters hold the longest possible u32, ten digits and the terminator; shorter
  // numbers are padded with blanks to three places.
  char carry[12];
  std::snprintf(carry, sizeof carry, "%3u", PnlClubCarry(club));
  return PnlMakeText(WinAllocWindowID(), CLS_TEXT, 0, static_cast<i16>(x + PNL_CARRY_DX), y,
                     PNL_CARRY_WIDTH, PNL_CARRY_HEIGHT, button, PNL_CARRY_FONT, 0, carry,
                     PNL_CARRY_FLAGS, PNL_LABEL_BACKGROUND);
}

// ---- the stance box ----

// The stance box's windows: wid, class, style, place, parent (0: the builder's), child slots,
// and the picture (a strip when it ends in ".QGB").
struct PNL_STANCE_WINDOW {
  u16 wid, class_id;
  u32 style;
  i16 x, y;
  u16 parent, child_slots;
  const char* picture;
  u16 keyed;
};
// The box's own row must come first: the rows after it name it as parent and look it up by window
// id while the table is being worked through. Rows without a picture are the two sliders, which
// PnlBuildStanceBox completes after the loop.
const PNL_STANCE_WINDOW pnl_stance_windows[] = {
    {WID_STANCEBOX, CLS_PICTURE, WSTYLE_HIDDEN, 460, 238, 0, 6, "STNCBOX.TGA", 0},
    {328, CLS_PICTURE, 0, 470, 246, WID_STANCEBOX, 0, "STANCE.TGA", 1},
    {333, CLS_PICTURE, 0, 565, 244, WID_STANCEBOX, 0, "STNCSMBK.TGA", 1},
    {PNL_WID_BALL_SLIDER, PNL_CLS_BALL_POSITION, WSTYLE_ENABLED, 567, 246, WID_STANCEBOX, 4,
     nullptr, 0},
    {335, CLS_PICTURE, 0, 589, 244, WID_STANCEBOX, 0, "STNCSMBK.TGA", 1},
    {PNL_WID_TEE_SLIDER, PNL_CLS_TEE_HEIGHT, WSTYLE_ENABLED, 591, 246, WID_STANCEBOX, 4, nullptr,
     0},
    {PNL_WID_TEE_PICTURE, CLS_BITMAP, 0, 590, 267, WID_STANCEBOX, 0, "TEES.QGB", 1},
    {PNL_WID_OPEN_STANCE, PNL_CLS_STANCE_FEET, WSTYLE_HIDDEN, 480, 263, WID_STANCEBOX, 0,
     "STNCOPEN.QGB", 1},
    {PNL_WID_CLOSED_STANCE, PNL_CLS_STANCE_FEET, WSTYLE_HIDDEN, 529, 256, WID_STANCEBOX, 0,
     "STNCCLOS.QGB", 1},
    {PNL_WID_LEFT_FOOT, CLS_BITMAP, 0, 492, 256, WID_STANCEBOX, 0, "FOOTLEFT.QGB", 1},
    {PNL_WID_RIGHT_FOOT, CLS_BITMAP, 0, 494, 281, WID_STANCEBOX, 0, "FOOTRGHT.TGA", 1},
};
enum : u16 { PNL_SLIDER_HEIGHT = 55 };

// Chooses the loader by the last four characters of the name. The comparison is case-sensitive, so
// a strip named in lower case would be loaded as a plain bitmap.
u16 PnlSetPicture(u16 window, const char* file, u16 keyed) {
  const size_t n = std::strlen(file);
  const bool strip = n > 4 && std::strcmp(file + n - 4, ".QGB") == 0;
  return strip ? WinSetAnimBitmapFromFile(window, PTH_DEFAULT, file, keyed)
               : WinSetBitmapFromFile(window, PTH_DEFAULT, file, keyed);
}

// A stepped slider of the stance box with its values first, first + step, ...; the thumb is
// placed once the table is filled.
u16 PnlMakeStanceSlider(u16 wid, u16 flags, u16 steps, u16 position, i32 first, i32 step) {
  // The window must already exist under this id, since WinCreateSliderBar turns it into a slider
  // and does not create it.
  const u16 slider = PnlHandle(wid);
  if (u16 status = WinCreateSliderBar(slider, flags, steps, position)) return status;
  u16 count = 0;
  MEMHANDLE table = 0;
  if (u16 status = WinGetSliderSteps(slider, &count, &table)) return status;
  void* p = nullptr;
  if (u16 status = MemGetPointerFromID(table, &p)) return status;
  // Each value takes four bytes, and a negative one is stored as its 32-bit two's complement. With
  // first = -16 and step = 4, nine entries run from -16 at n = 0 to 16 at n = 8. The count comes
  // from the slider itself, so the loop stays within its table.
  for (u16 n = 0; n < count; ++n)
    BytPutU32(static_cast<u8*>(p) + 4 * n, static_cast<u32>(first + step * n));
  WinPlaceSliderThumb(slider);
  return 0;
}

// Reads the whole packed word afresh at every call, so a handler doesn't overwrite a field that
// another control has changed in the meantime.
u16 PnlStanceWord() {
  u16 stance = 0;
  PlrGetStanceWord(&stance);
  return stance;
}
// Clears the field and puts in the value's low bits, leaving the other fields as they were. The
// mask is given unshifted. Masking the value keeps the sign bits of a negative number out of the
// neighbouring fields; PnlStanceField restores the sign on reading.
u16 PnlWithField(u16 stance, u16 shift, u16 mask, u32 value) {
  return static_cast<u16>((stance & ~(mask << shift)) | ((value & mask) << shift));
}

// The feet for an open stance v: the left one at 492 - v/4 (open: frame 1), the right one at
// 492 + v/4, each at its own row.
void PnlPlaceFeet(i16 v) {
  // The division cuts toward zero, and a negative v swaps the directions. At v = 8 the shift is 2
  // and the feet stand at 490 and 494; at v = -16 it is -4 and they stand at 496 and 488.
  const i16 shift = static_cast<i16>(v / 4);
  for (const auto& [wid, x] : {std::pair<u16, i16>{PNL_WID_LEFT_FOOT, PNL_FEET_CENTRE_X - shift},
                               {PNL_WID_RIGHT_FOOT, PNL_FEET_CENTRE_X + shift}}) {
    const u16 foot = PnlHandle(wid);
    // The present position is read only for its y, because MSG_MOVE takes both coordinates and the
    // two feet stand at different heights.
    WIN_POINT at{};
    WinGetPosition(foot, &at);
    WinSendMessage(foot, MSG_MOVE, 0, WinPackPoint(x, at.y));
  }
  WinSetAnimFrameByID(PNL_WID_LEFT_FOOT, v > 0 ? 1 : 0);
}

// ---- the options box ----

// The entries by mask bit, from the lowest up. PNL_NEXT_FREE_WID: the next free window id.
struct PNL_OPTION_ENTRY {
  u32 bit;
  u16 wid, class_id, text, font;
  u8 background;
};
// PnlBuildOptionsBox looks the entries up by bit, so their order here doesn't affect the rows. Bit
// 0x001 has no entry and makes no row.
const PNL_OPTION_ENTRY pnl_option_entries[] = {
    {0x002, 240, CLS_LABEL, 17, 6, PNL_LABEL_BACKGROUND},
    {0x004, 241, CLS_LABEL, 187, 6, PNL_LABEL_BACKGROUND},
    {0x008, 238, CLS_LABEL, 16, 6, PNL_LABEL_BACKGROUND},
    {0x010, 795, PNL_CLS_PLAN_VIEW_OPTION, 220, 8, PNL_SWITCH_BACKGROUND},
    {0x020, 151, PNL_CLS_GREEN_GRID_OPTION, 248, 8, PNL_SWITCH_BACKGROUND},
    {0x040, 347, CLS_LABEL, 183, 6, PNL_LABEL_BACKGROUND},
    {0x080, 346, CLS_LABEL, 184, 6, PNL_LABEL_BACKGROUND},
    {0x100, 219, 200, 269, 8, PNL_SWITCH_BACKGROUND},
    {0x200, PNL_NEXT_FREE_WID, 135, 276, 6, PNL_LABEL_BACKGROUND},
};
// Null for a bit without an entry; the caller then skips that bit.
const PNL_OPTION_ENTRY* PnlOptionEntry(u32 bit) {
  for (const PNL_OPTION_ENTRY& e : pnl_option_entries)
    if (e.bit == bit) return &e;
  return nullptr;
}

// A row: its background at (14, y), its plate at (32, y + 3), the entry on the plate.
u16 PnlMakeOptionRow(u16 box, i16 y, const PNL_OPTION_ENTRY& e, u16* row) {
  // The windows are nested, row, plate, then text, each the single child of the one before. Row
  // and plate are created with size 0, and the builder asks for the row's size only after its
  // picture is set.
  if (u16 status =
          WinCreateWindow(row, WinAllocWindowID(), CLS_BITMAP, WSTYLE_ENABLED, PNL_OPTION_X, y, 0,
                          0, box, 1))
    return status;
  // Drawn keyed: the toolkit paints an unkeyed strip only where its frame, taken as a screen
  // rectangle from the origin, meets the window, which a row at x 14 never does. The picture
  // has no key pixel, so it shows whole as an unkeyed one would.
  if (u16 status = WinSetAnimBitmapFromFile(*row, PTH_DEFAULT, "OPTBOX.QGB", 1)) return status;
  const i16 plate_x = PNL_OPTION_X + PNL_OPTION_ENTRY_DX,
            plate_y = static_cast<i16>(y + PNL_OPTION_ENTRY_DY);
  u16 plate = 0;
  if (u16 status = WinCreateWindow(&plate, WinAllocWindowID(), CLS_BITMAP, WSTYLE_ENABLED, plate_x,
                                   plate_y, 0, 0, *row, 1))
    return status;
  const char* picture =
      e.background == PNL_SWITCH_BACKGROUND ? "OPT_BUTO.TGA" : "OPT_BUTT.TGA";
  if (u16 status = WinSetBitmapFromFile(plate, PTH_DEFAULT, picture, 1)) return status;
  const u16 wid = e.wid == PNL_NEXT_FREE_WID ? WinAllocWindowID() : e.wid;
  return PnlMakeText(wid, e.class_id, WSTYLE_ENABLED, plate_x, plate_y, PNL_OPTION_ENTRY_WIDTH,
                     PNL_OPTION_ENTRY_HEIGHT, plate, e.font, e.text, nullptr, PNL_TEXT_FLAGS,
                     e.background);
}

// The plan view and green grid entries' shared handling; 1 when the message was a click, which
// the caller carries out.
bool PnlOptionSwitchMessage(u16 window, u16 message, u16 wparam, u32 lparam, i16* result) {
  // Keeps the pressed look in step with the selected style: a press sets both, and leaving the
  // entry while pressed undoes both, so a press that is dragged away carries nothing out. The
  // result is filled in for every message, but the caller needs it only when this returns false.
  switch (message) {
    case MSG_LBUTTONDOWN:
      WinSetTextColour(window, PNL_OPTION_PRESSED_COLOUR);
      WinTextProc(window, MSG_SELECT, 0, 0);
      WinRedrawWindow(window);
      *result = 0;
      return false;
    case MSG_MOUSELEAVE:
      if (WinTestStyle(window, WSTYLE_SELECTED)) {
        WinSetTextColour(window, PNL_TEXT_COLOUR);
        WinTextProc(window, MSG_DESELECT, 0, 0);
        WinRedrawWindow(window);
        *result = 0;
      } else {
        *result = WinTextProc(window, message, wparam, lparam);
      }
      return false;
    case MSG_CLICK:
      // The text procedure sees the click before the entry is deselected; the switching itself is
      // left to the caller.
      WinTextProc(window, message, wparam, lparam);
      WinTextProc(window, MSG_DESELECT, 0, 0);
      *result = 0;
      return true;
    default: *result = WinTextProc(window, message, wparam, lparam); return false;
  }
}
}  // namespace

// Reads a six-bit signed field: bit 0x20 is the sign, and subtracting 0x40 extends it. A stored
// 0x3C is 60, which gives 60 - 64 = -4, while 0x0C stays 12.
i16 PnlStanceField(u16 stance, u16 shift) {
  const u16 field = static_cast<u16>((stance >> shift) & PNL_STANCE_FIELD_MASK);
  return static_cast<i16>(field & 0x20 ? field - 0x40 : field);
}

i16 PnlBuildClubBox(u16 parent) {
  // The count serves both as the group's number of child slots and as the number of buttons, so an
  // empty bag gives a group without buttons.
  const u16 count = PlrCountClubsInBag(0);
  u16 group = 0;
  if (u16 status =
          WinCreateWindow(&group, WID_CLUBBOX, CLS_GROUP, WSTYLE_ENABLED, PNL_CLUBBOX_X,
                          PNL_CLUBBOX_Y, PNL_CLUBBOX_WIDTH, PNL_CLUBBOX_HEIGHT, parent, count))
    return static_cast<i16>(status);
  for (u16 n = 0; n < count; ++n)
    if (u16 status = PnlMakeClubButton(group, n)) return static_cast<i16>(status);
  FntSelectFont(0);
  return 0;
}

i16 PnlClubButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK:
      // A click on the club already chosen does nothing, which spares the redraw of the whole
      // scene.
      if (WinTestStyle(window, WSTYLE_SELECTED)) return 0;
      // The group is told of the selection before the game is; the game then gets the button's
      // window id, from which it finds the club. The chip indicator, the stance box and the shot
      // view are brought up to date before the scene and the windows are redrawn.
      WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_GROUP_SELECT, window);
      GamChooseClubFromBag(1, WinGetWindowID(window));
      GamUpdateChipIndicator();
      PnlRefreshStanceBox();
      if (WinIsWindowIDInUse(WID_SHOTVIEW)) WinSendMessageByID(WID_SHOTVIEW, MSG_SHOW, 0, 0);
      GamRedrawShotScene();
      WinRedrawAll();
      return 0;
    case MSG_SELECT:
    case MSG_DESELECT: {
      // The default procedure goes first, and its result is the one returned; the recolouring and
      // the radio button's message only follow the new state.
      const i16 result = WinDefWindowProc(window, message, wparam, lparam);
      const bool selected = message == MSG_SELECT;
      PnlColourClubTexts(window, selected ? PNL_CLUB_SELECTED : PNL_CLUB_NORMAL);
      WinSendMessage(WinGetChildSlot(window, 1), message, 0, 0);
      return result;
    }
    case MSG_MOUSEENTER:
    case MSG_MOUSELEAVE:
      // Leaving goes back to the colour that the selected style calls for, so the chosen club
      // doesn't lose its highlight when the pointer passes over it.
      PnlColourClubTexts(window, message == MSG_MOUSEENTER            ? PNL_CLUB_HOT
                                 : WinTestStyle(window, WSTYLE_SELECTED) ? PNL_CLUB_SELECTED
                                                                         : PNL_CLUB_NORMAL);
      WinRedrawWindow(window);
      return 0;
    case MSG_DISABLE:
    case MSG_HIDE: return 0;  // the box is hidden with the club bag; the buttons stay as they are
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

// Works in two passes: first all windows of the table with their pictures, then the sliders' steps
// and values, which need the slider windows to exist.
i16 PnlBuildStanceBox(u16 parent) {
  for (const PNL_STANCE_WINDOW& w : pnl_stance_windows) {
    const u16 owner = w.parent ? PnlHandle(w.parent) : parent;
    u16 window = 0;
    // The width is always passed as 0, and the height too where a picture follows; only the
    // sliders get a height, 55 pixels.
    if (u16 status =
            WinCreateWindow(&window, w.wid, w.class_id, w.style, w.x, w.y, 0,
                            w.picture ? 0 : u16{PNL_SLIDER_HEIGHT}, owner, w.child_slots))
      return static_cast<i16>(status);
    if (w.picture)
      if (u16 status = PnlSetPicture(window, w.picture, w.keyed)) return static_cast<i16>(status);
  }
  // The ball's place -16 to 16 in steps of 4 from step 5; the tee height 0 to 5 from step 3.
  if (u16 status = PnlMakeStanceSlider(PNL_WID_BALL_SLIDER, SLD_VERTICAL | 1, 9, 5,
                                       -PNL_STANCE_LIMIT, PNL_STANCE_STEP))
    return static_cast<i16>(status);
  if (u16 status =
          PnlMakeStanceSlider(PNL_WID_TEE_SLIDER, SLD_VERTICAL | SLD_NO_THUMB | 1, 6, 3, 0, 1))
    return static_cast<i16>(status);
  return static_cast<i16>(WinSetAnimFrameByID(PNL_WID_TEE_PICTURE, 3));
}

// Brings the feet, both sliders and the tee picture into line with the stance word. Each slider is
// set and then read back, and what it holds goes into the word, so the stored stance matches what
// the controls show. The word is written once, at the end.
void PnlRefreshStanceBox() {
  if (!WinIsWindowIDInUse(WID_STANCEBOX)) return;  // no game screen
  u16 stance = PnlStanceWord();
  PnlPlaceFeet(PnlStanceField(stance, PNL_STANCE_OPEN_SHIFT));
  const u16 ball = PnlHandle(PNL_WID_BALL_SLIDER), tee = PnlHandle(PNL_WID_TEE_SLIDER);
  // The cast extends the sign, so -4 becomes 0xFFFFFFFC, the same form in which
  // PnlMakeStanceSlider stores it in the table.
  WinSetSliderValue(ball, static_cast<u32>(PnlStanceField(stance, PNL_STANCE_BALL_SHIFT)));
  stance = PnlWithField(stance, PNL_STANCE_BALL_SHIFT, PNL_STANCE_FIELD_MASK,
                        WinGetSliderValue(ball));
  // The tee height is unsigned, so it is masked directly and doesn't go through PnlStanceField,
  // which would read its high bit as a sign.
  WinSetSliderValue(tee, (stance >> PNL_STANCE_TEE_SHIFT) & PNL_STANCE_TEE_MASK);
  const u32 height = WinGetSliderValue(tee);
  stance = PnlWithField(stance, PNL_STANCE_TEE_SHIFT, PNL_STANCE_TEE_MASK, height);
  WinSetAnimFrameByID(PNL_WID_TEE_PICTURE, static_cast<u16>(height));
  PlrSetStanceWord(stance);
}

// Two buttons stand for one switch: a click shows or hides the stance box, then puts the clicked
// button away and brings up its counterpart. Which way it goes depends only on the window id, as
// both share this procedure.
i16 PnlStanceToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinBitmapProc(window, message, wparam, lparam);
  WinBitmapProc(window, message, wparam, lparam);
  const bool show = WinGetWindowID(window) == PNL_WID_SHOW_STANCE;
  if (show) {
    GamShowStanceBox();
  } else {
    WinSendMessageByID(WID_STANCEBOX, MSG_DISABLE, 1, 0);
    WinSendMessageByID(WID_STANCEBOX, MSG_HIDE, 1, 0);
  }
  WinSendMessage(window, MSG_DISABLE, 0, 0);
  WinSendMessage(window, MSG_HIDE, 0, 0);
  const u16 other = PnlHandle(show ? PNL_WID_HIDE_STANCE : PNL_WID_SHOW_STANCE);
  WinSendMessage(other, MSG_ENABLE, 0, 0);
  WinSendMessage(other, MSG_SHOW, 0, 0);
  // The clicked button is hidden by now, so the toolkit is given its counterpart as the window
  // under the pointer.
  WinSetPointerWindow(other);
  WinRedrawAll();
  return 0;
}

i16 PnlBallPositionProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  // Commands outside the slider's range are dropped here and don't reach the slider's procedure.
  if (wparam < CMD_SLIDER_DEC || wparam > CMD_SLIDER_DROPPED) return 0;
  // The slider must handle the command first, because the value read next is the one it has moved
  // to.
  WinSliderBarProc(window, message, wparam, lparam);
  PlrSetStanceWord(PnlWithField(PnlStanceWord(), PNL_STANCE_BALL_SHIFT, PNL_STANCE_FIELD_MASK,
                                WinGetSliderValue(window)));
  WinRedrawAll();
  return 0;
}

// Works like PnlBallPositionProc but takes only the two step commands, as this slider is made
// without a thumb to drag. The new height also serves as the state of the tee picture.
i16 PnlTeeHeightProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  if (wparam != CMD_SLIDER_DEC && wparam != CMD_SLIDER_INC) return 0;
  WinSliderBarProc(window, message, wparam, lparam);
  const u32 height = WinGetSliderValue(window) & PNL_STANCE_TEE_MASK;
  PlrSetStanceWord(
      PnlWithField(PnlStanceWord(), PNL_STANCE_TEE_SHIFT, PNL_STANCE_TEE_MASK, height));
  WinSendMessageByID(PNL_WID_TEE_PICTURE, MSG_COMMAND, CMD_SETSTATE, height);
  WinRedrawAll();
  return 0;
}

// Shared by the two stance buttons, told apart by window id. Frame 1 is the pressed look and frame
// 0 the resting one, restored both on a click and when the pointer leaves.
i16 PnlStanceFeetProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_LBUTTONDOWN:
      WinBitmapProc(window, message, wparam, lparam);
      PnlShowFrame(window, 1);  // pressed
      return 0;
    case MSG_MOUSELEAVE: PnlShowFrame(window, 0); return 0;
    case MSG_CLICK: {
      WinBitmapProc(window, message, wparam, lparam);
      WinSetAnimFrame(window, 0);
      const u16 stance = PnlStanceWord();
      i16 v = PnlStanceField(stance, PNL_STANCE_OPEN_SHIFT);
      if (WinGetWindowID(window) == PNL_WID_OPEN_STANCE) {
        // A step that would pass the limit is not taken: from 12 the open button goes to 16, and
        // at 16 a further click leaves the value alone. The other button does the same down to
        // -16.
        if (v + PNL_STANCE_STEP <= PNL_STANCE_LIMIT) v = static_cast<i16>(v + PNL_STANCE_STEP);
      } else if (v - PNL_STANCE_STEP >= -PNL_STANCE_LIMIT) {
        v = static_cast<i16>(v - PNL_STANCE_STEP);
      }
      PlrSetStanceWord(PnlWithField(stance, PNL_STANCE_OPEN_SHIFT, PNL_STANCE_FIELD_MASK,
                                    static_cast<u32>(v)));
      PnlPlaceFeet(v);
      // The whole stance box is redrawn, not just this button, because the feet have moved across
      // its picture.
      WinRedrawWindow(PnlHandle(WID_STANCEBOX));
      return 0;
    }
    default: return WinBitmapProc(window, message, wparam, lparam);
  }
}

// Stacks the rows upward from y = 420, the lowest set bit at the bottom. The count must equal the
// number of mask bits that have an entry; any difference ends in the fatal error below.
i16 PnlBuildOptionsBox(u16 parent, u16 count, u32 mask) {
  u16 box = 0;
  if (u16 status = WinCreateWindow(&box, WID_OPTIONSROWS, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 0, 0,
                                   parent, count))
    return static_cast<i16>(status);
  i16 y = PNL_OPTION_BOTTOM_Y;
  u16 rows = 0, w = 0, h = 0;
  // The loop ends when the bit is shifted out of the 32-bit value and becomes 0.
  for (u32 bit = 1; bit; bit <<= 1) {
    if (!(mask & bit)) continue;
    const PNL_OPTION_ENTRY* e = PnlOptionEntry(bit);
    if (!e) continue;  // no entry of that bit: no row
    u16 row = 0;
    if (u16 status = PnlMakeOptionRow(box, y, *e, &row)) return static_cast<i16>(status);
    // The first row's size stands for all of them, both for the spacing and for the container.
    if (rows++ == 0) WinGetSize(row, &w, &h);
    y = static_cast<i16>(y - (h - PNL_OPTION_OVERLAP));
  }
  FntSelectFont(0);
  if (rows != count) ErrFatalF("Option count and required option list mismatch!");
  // The container covers the rows, from the top of the last one.
  WinSendMessage(box, MSG_MOVE, 0,
                 WinPackPoint(PNL_OPTION_X, static_cast<i16>(y + h - PNL_OPTION_OVERLAP)));
  // Neighbouring rows share two pixels. With three rows of height 25 they lie at 420, 397 and 374,
  // and y ends at 351; the container's top is 351 + 25 - 2 = 374 and its height 25 + 23 * 2 = 71,
  // which reaches 445, the bottom of the first row. Without rows the size is 0.
  WinSetSize(box, w,
             static_cast<u16>(h + (h - PNL_OPTION_OVERLAP) * (rows ? rows - 1 : 0)));
  WinBroadcastChecked(box, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}

// Only a completed click gets past the shared handler; the option is changed before the options
// box receives its own click message.
i16 PnlPlanViewOptionProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = 0;
  if (!PnlOptionSwitchMessage(window, message, wparam, lparam, &result)) return result;
  OptToggleOption(OPT_PLAN_VIEW);
  WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
  return 0;
}

// Doesn't change an option itself: the click goes to the options box first and the grid is redrawn
// after it, with the busy cursor shown over both steps.
i16 PnlGreenGridOptionProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  i16 result = 0;
  if (!PnlOptionSwitchMessage(window, message, wparam, lparam, &result)) return result;
  ScrSetCursor(PNL_CURSOR_BUSY);
  WinSendMessageByID(WID_OPTIONSBOX, MSG_CLICK, 0, 0);
  GrdRedrawAfterToggle();
  ScrSetCursor(PNL_CURSOR_ARROW);
  return 0;
}

// Ties the window classes used by the builders above to their procedures. A new class with its own
// behaviour needs a line here as well as in its table.
void PnlInstallBoxProcs() {
  GamSetScreenClassProc(PNL_CLS_CLUB_BUTTON, PnlClubButtonProc);
  GamSetScreenClassProc(PNL_CLS_STANCE_TOGGLE, PnlStanceToggleProc);
  GamSetScreenClassProc(PNL_CLS_BALL_POSITION, PnlBallPositionProc);
  GamSetScreenClassProc(PNL_CLS_TEE_HEIGHT, PnlTeeHeightProc);
  GamSetScreenClassProc(PNL_CLS_STANCE_FEET, PnlStanceFeetProc);
  GamSetScreenClassProc(PNL_CLS_PLAN_VIEW_OPTION, PnlPlanViewOptionProc);
  GamSetScreenClassProc(PNL_CLS_GREEN_GRID_OPTION, PnlGreenGridOptionProc);
}
