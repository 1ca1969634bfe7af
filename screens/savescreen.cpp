// The save and load screen (see savescreen.h).
#include "screens/savescreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/paths.h"
#include "game/game.h"
#include "game/roundflow.h"
#include "game/savedgames.h"
#include "game/shot.h"
#include "game/storedtime.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/framework.h"

namespace {
// Builds one screen that lists the saved games and, by its mode, loads or saves the chosen one.
// MnuBuildSaveScreen makes the top window, the titles, the group of slots and two buttons whose
// classes depend on the mode, while MnuShowSavedGameDetails reads a slot's block and fills its
// entry. A click on an entry asks the group to select it, and the entry changes its frame when it
// is told of the selection. The buttons pass no slot number: SvgLoadChosenSlot and
// SvgSaveChosenSlot find the chosen slot themselves.
enum : u16 {
  MNU_CLS_SAVESCREEN = 198,
  MNU_CLS_SAVEDGAMEITEM = 170,
  MNU_CLS_LOADNEXTBACK = 173,
  MNU_CLS_SAVEGAMEBUTTON = 175,
  MNU_CLS_SAVEBACK = 176,
  MNU_TEXT_TITLE = 319,
  MNU_TEXT_SUBTITLE = 320,
  MNU_TEXT_EMPTY = 399,
  MNU_TEXT_MATCH_TYPES = 100,
  MNU_TEXT_TEE_SETS = 104,
  MNU_FONT_TITLE = 11,
  MNU_FONT_SUBTITLE = 9,
  MNU_FONT_SLOTS = 8,
  MNU_FONT_ENTRY = 6,
  MNU_TITLE_FLAGS = 0x1800,
  MNU_ENTRY_FLAGS = 0xA00,
  MNU_EMPTY_FLAGS = 0x2A00,
  MNU_SUBTITLE_GAP = 8,
  MNU_SLOT_X = 71,
  MNU_SLOT_Y = 61,
  MNU_SLOT_STEP = 79,
  MNU_SLOT_WIDTH = 514,
  MNU_SLOT_HEIGHT = 75,
  MNU_BEEP = 3,
};
const u32 MNU_SHOWN = 0, MNU_ENABLED = WSTYLE_ENABLED;  // shown; shown and enabled
const u8 MNU_FILL = 52, MNU_ENTRY_FRAME = 60, MNU_ENTRY_SELECTED_FRAME = 31, MNU_TITLE_BAR = 28,
         MNU_LABEL = 45, MNU_VALUE = 27, MNU_NAMES = 31, MNU_BUTTON = 47;

// A label and its value on a slot entry, the value just after the label: the label's game text,
// the entry's corner to its place.
struct MNU_SLOT_FIELD {
  u16 label;
  i16 dx, dy;
};
// The order must match the rows of mnu_slot_fields, because MnuShowSavedGameDetails uses one index
// for both the row and MnuFieldValue. MNU_FIELDS stays last, as it is the count.
enum MNU_FIELD : u8 { MNU_NAMES_FIELD, MNU_COURSE, MNU_HOLE, MNU_HOLES_LEFT, MNU_MATCH, MNU_TEES,
                      MNU_DATE, MNU_FIELDS };
// The offsets count from the entry's corner, not from the screen's. In slot 1, whose corner is
// (71, 140), the hole's row {396, 262, 30} puts its label at (333, 170).
const MNU_SLOT_FIELD mnu_slot_fields[MNU_FIELDS] = {
    {297, 12, 5},  {388, 12, 30}, {396, 262, 30}, {397, 380, 30},
    {398, 12, 50}, {51, 262, 50}, {340, 380, 50},
};
// The line under the names: 24 down lies between the names at 5 and the course at 30, and 12 + 487
// = 499 stays inside the entry's width of 514.
const i16 MNU_RULE_DX = 12, MNU_RULE_DY = 24;
const u16 MNU_RULE_WIDTH = 487;

// A label ("%s : " of its game text) and its value after it, both sized to their texts.
u16 MnuMakeField(u16 entry, i16 x, i16 y, const MNU_SLOT_FIELD& f, const std::string& value,
                 u8 value_colour) {
  char label[64];
  std::snprintf(label, sizeof label, "%s : ", WinGetTextByID(f.label));
  u16 window = 0;
  if (u16 status = MnuMakeLiteral(entry, 0, CLS_TEXT, MNU_SHOWN, static_cast<i16>(x + f.dx),
                                  static_cast<i16>(y + f.dy), 0, 0, label, MNU_ENTRY_FLAGS,
                                  MNU_LABEL, MNU_FILL, &window))
    return status;
  i16 lx, ly;
  u16 width, height;
  // The label was made with no size of its own, so its real width has to be read back before the
  // value can be placed. A label at x 83 that came out 60 wide puts the value at 143; the space
  // that ends the label's format keeps the two apart.
  WinGetRect(window, &lx, &ly, &width, &height);
  return MnuMakeLiteral(entry, 0, CLS_TEXT, MNU_SHOWN, static_cast<i16>(lx + width), ly, 0, 0,
                        value.c_str(), MNU_ENTRY_FLAGS, value_colour, MNU_FILL);
}

std::string MnuNumber(u16 n) {
  // Room for the largest u16, five digits and the terminator. A single digit is padded to two
  // places, so 7 becomes " 7".
  char text[8];
  std::snprintf(text, sizeof text, "%2u", n);
  return text;
}

// The block's values by field; a match type or tee set beyond the texts shows nothing.
std::string MnuFieldValue(const SAVED_GAME_BLOCK& b, u16 field) {
  switch (field) {
    case MNU_NAMES_FIELD: {
      std::string names;
      // Bounded by the slot count as well as the block's own count, so a wrong count from a file
      // cannot run past the player slots. The names are measured with strnlen because one that
      // fills its field may have no terminator. Two names come out as "A, B".
      for (u16 n = 0; n < b.players && n < PLR_SLOTS; ++n)
        names += (n ? ", " : "") + std::string(b.names[n], strnlen(b.names[n], SVG_NAME_BYTES));
      return names;
    }
    case MNU_COURSE: return std::string(b.title, strnlen(b.title, SVG_TITLE_BYTES));
    case MNU_HOLE: return MnuNumber(b.hole);
    case MNU_HOLES_LEFT: return MnuNumber(b.holes_left);
    // Types 0 to 3 are texts 100 to 103. The limit matters because text 104 is already the first
    // tee set, so a type of 4 would show a tee name.
    case MNU_MATCH: return b.match_type <= 3 ? WinGetTextByID(MNU_TEXT_MATCH_TYPES + b.match_type) : "";
    case MNU_TEES: return b.tees <= 4 ? WinGetTextByID(MNU_TEXT_TEE_SETS + b.tees) : "";
    // The date is handled here, so a field number without a case of its own also gives the date.
    default: {
      char date[16];
      GamFormatStoredTime(b.time, "%b %d, %y", date, sizeof date);
      return date;
    }
  }
}

u16 MnuEntryStyle(u16 window, u8 frame) {
  const u16 status = WinSetRectStyle(window, RECT_BEVELLED, MNU_FILL, frame);
  return status;
}

}  // namespace

i16 MnuSavedGameItemProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinRectProc(window, message, wparam, lparam);
      // An entry that is already selected is left alone, which spares a redraw of everything.
      if (!WinTestStyle(window, WSTYLE_SELECTED)) {
        WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_GROUP_SELECT, window);
        WinRedrawAll();
      }
      return result;
    }
    case MSG_SELECT:
    case MSG_DESELECT: {
      const i16 result = WinDefWindowProc(window, message, wparam, lparam);
      // The fill stays the same in both states; the frame colour alone marks the chosen slot.
      MnuEntryStyle(window, message == MSG_SELECT ? MNU_ENTRY_SELECTED_FRAME : MNU_ENTRY_FRAME);
      return result;
    }
    case MSG_ENABLE:
    case MSG_DISABLE: return WinDefWindowProc(window, message, 0, lparam);
    default: return WinRectProc(window, message, wparam, lparam);
  }
}

i16 MnuLoadGameNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  WinResetPreviousPointerWindow();
  // The load button and the back button share this class in load mode, so the button's type tells
  // them apart.
  if (WinGetButtonType(window) == BTN_NEXT) {
    ScrSetCursor(CUR_HOURGLASS);
    ScrUpdate();
    // A failed load only beeps and leaves this screen standing, so another slot can be tried.
    if (SvgLoadChosenSlot() != 0) GamBeep(MNU_BEEP);
    ScrSetCursor(CUR_ARROW);
    return result;
  }
  GamGoToMainMenu();
  // This destroys the button's own parent as well, so the window handle must not be used
  // afterwards; only the saved result is returned.
  WinSendMessageByID(MNU_WID_SAVESCREEN, MSG_DESTROY, 0, 0);
  return result;
}

i16 MnuSaveGameButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // Unlike a failed load, a failed save ends in a fatal error.
  if (u16 status = SvgSaveChosenSlot()) ErrFatal(status);
  WinRedrawAll();
  return result;
}

i16 MnuSaveScreenBackProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  WinResetPreviousPointerWindow();
  // The scorecard is enabled and shown again before this screen is destroyed, so there is a live
  // screen underneath when everything is redrawn.
  WinSendMessageByID(WID_SCORECARD, MSG_ENABLE, 0, 0);
  WinSendMessageByID(WID_SCORECARD, MSG_SHOW, 0, 0);
  u16 screen = WinGetWinHandleFromWindowID(MNU_WID_SAVESCREEN);
  WinDestroyWindow(&screen);
  WinRedrawAll();
  return result;
}

namespace {
// A button of the screen, refreshed: its caption by `set_text`.
u16 MnuMakeScreenButton(u16 top, u16 wid, u16 class_id, i16 x, i16 y, u16 text, u16 flags,
                        u8 background, u16 (*set_text)(u16, u16, u16)) {
  return MnuMakeButton(top, wid, class_id, MNU_ENABLED, x, y, text, flags, MNU_COLOUR_TEXT,
                       background, set_text);
}
}  // namespace

u16 MnuShowSavedGameDetails(u16 group, u16 slot) {
  SAVED_GAME_BLOCK block;
  SvgLoadGame(slot, &block, 0);
  // Slots 0 to 3 start at y 61, 140, 219 and 298. The step of 79 against a height of 75 leaves 4
  // pixels between entries.
  const i16 x = MNU_SLOT_X, y = static_cast<i16>(MNU_SLOT_Y + MNU_SLOT_STEP * slot);
  // The selected font is shared state, so it has to be set before the texts below are made and
  // measured.
  FntSelectFont(MNU_FONT_ENTRY);
  u16 entry = 0;
  // Ids run on from SVG_WID_FIRST_ENTRY by slot; MnuBuildSaveScreen relies on this to find slot 0
  // for the first selection.
  if (u16 status = MnuMakeRect(group, static_cast<u16>(SVG_WID_FIRST_ENTRY + slot), MNU_ENABLED, x,
                               y, MNU_SLOT_WIDTH, MNU_SLOT_HEIGHT, RECT_BEVELLED, MNU_FILL,
                               MNU_ENTRY_FRAME, &entry, MNU_CLS_SAVEDGAMEITEM))
    return status;
  // No players means an empty slot: it gets one text over the whole entry and none of the fields.
  if (block.players == 0)
    return MnuMakeLiteral(entry, 0, CLS_TEXT, MNU_SHOWN, x, y, MNU_SLOT_WIDTH, MNU_SLOT_HEIGHT,
                          WinGetTextByID(MNU_TEXT_EMPTY), MNU_EMPTY_FLAGS, MNU_COLOUR_TEXT,
                          MNU_FILL);
  for (u16 f = 0; f < MNU_FIELDS; ++f) {
    if (u16 status = MnuMakeField(entry, x, y, mnu_slot_fields[f], MnuFieldValue(block, f),
                                  f == MNU_NAMES_FIELD ? MNU_NAMES : MNU_VALUE))
      return status;
    if (f == MNU_NAMES_FIELD)
      if (u16 status = MnuMakeRect(entry, 0, MNU_SHOWN, static_cast<i16>(x + MNU_RULE_DX),
                                   static_cast<i16>(y + MNU_RULE_DY), MNU_RULE_WIDTH, 1,
                                   RECT_FILLED, MNU_ENTRY_FRAME, MNU_ENTRY_FRAME))
        return status;
  }
  return 0;
}

u16 MnuBuildSaveScreen(u16 mode) {
  // Shown and enabled at once: the callers put it over their screen themselves.
  u16 top = 0;
  if (u16 status = WinCreateWindow(&top, MNU_WID_SAVESCREEN, MNU_CLS_SAVESCREEN, MNU_ENABLED, 0, 0,
                                   640, 480, WIN_ROOT, 6))
    return status;
  if (u16 status = WinSetBitmapFromFile(top, PTH_DEFAULT, "SAVESCRN.TGA", 0)) return status;
  FntSelectFont(MNU_FONT_TITLE);
  u16 title = 0;
  if (u16 status = MnuMakeText(top, 0, CLS_TEXT, MNU_SHOWN, 64, 12, 0, 0, MNU_TEXT_TITLE,
                               MNU_TITLE_FLAGS, MNU_COLOUR_TEXT, MNU_TITLE_BAR, &title))
    return status;
  i16 tx, ty;
  u16 tw, th;
  // The subtitle hangs from the title's measured size. A title at y 12 that is 20 high puts it at
  // 12 + 20 + 8 = 40.
  WinGetRect(title, &tx, &ty, &tw, &th);
  FntSelectFont(MNU_FONT_SUBTITLE);
  if (u16 status = MnuMakeText(top, 0, CLS_TEXT, MNU_SHOWN, tx,
                               static_cast<i16>(ty + th + MNU_SUBTITLE_GAP), 0, 0,
                               MNU_TEXT_SUBTITLE, MNU_TITLE_FLAGS, MNU_COLOUR_TEXT, MNU_TITLE_BAR))
    return status;
  FntSelectFont(MNU_FONT_SLOTS);
  u16 group = 0;
  // The height of 316 is four steps of 79, so the last entry, which ends 312 below the group's
  // top, still fits.
  if (u16 status = WinCreateWindow(&group, SVG_WID_GROUP, CLS_GROUP, MNU_ENABLED, MNU_SLOT_X,
                                   MNU_SLOT_Y, MNU_SLOT_WIDTH, 316, top, SVG_SCREEN_SLOTS))
    return status;
  for (u16 slot = 0; slot < SVG_SCREEN_SLOTS; ++slot)
    if (u16 status = MnuShowSavedGameDetails(group, slot)) return status;
  // Any mode other than save builds the load screen.
  const bool save = mode == MNU_SAVE_SAVE_MODE;
  // The load button needs the navigation caption because its procedure asks for the button's type;
  // the save button has a class of its own and takes a plain caption.
  if (u16 status = save ? MnuMakeScreenButton(top, 0, MNU_CLS_SAVEGAMEBUTTON, 499, 378, 206,
                                              0x1210, MNU_COLOUR_PRESSED, WinSetButtonText)
                        : MnuMakeScreenButton(top, 0, MNU_CLS_LOADNEXTBACK, 490, 378, 205, 0x1210,
                                              MNU_BUTTON, WinSetNavButtonText))
    return status;
  if (u16 status = MnuMakeScreenButton(top, MNU_WID_SAVE_BACK,
                                       save ? MNU_CLS_SAVEBACK : MNU_CLS_LOADNEXTBACK, 510, 421,
                                       187, 0x1208, MNU_BUTTON, WinSetNavButtonText))
    return status;
  // Sent only when the entries and buttons exist, so that a slot is already chosen before either
  // button can be clicked.
  WinSendMessage(group, MSG_COMMAND, CMD_GROUP_SELECT,
                 WinGetWinHandleFromWindowID(SVG_WID_FIRST_ENTRY));
  // Puts font 0 back, so that later text does not inherit this screen's font.
  FntSelectFont(0);
  return 0;
}

void MnuInstallSaveScreenProcs() {
  GamSetScreenClassProc(MNU_CLS_SAVEDGAMEITEM, MnuSavedGameItemProc);
  GamSetScreenClassProc(MNU_CLS_LOADNEXTBACK, MnuLoadGameNextBackProc);
  GamSetScreenClassProc(MNU_CLS_SAVEGAMEBUTTON, MnuSaveGameButtonProc);
  GamSetScreenClassProc(MNU_CLS_SAVEBACK, MnuSaveScreenBackProc);
}
