// Pending front-end services (see pending.h). There is no intro to close and lesson mode
// cannot start yet, so the game main falls back to the main menu.
#include "screens/pending.h"

#include "core/bytes.h"
#include "core/display.h"
#include "core/error.h"
#include "core/maths.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/soundhook.h"
#include "game/profile.h"
#include "game/scoring.h"
#include "game/shotfiles.h"
#include "game/windows.h"
#include "gfx/draw.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
u32 int_start_time = 0;
u16 int_playing = 0;
u16 int_window = 0;
std::vector<std::string> mnu_player_menu_calls;
}  // namespace

void IntSetIntroPending() {}
void IntMarkStartTime() { int_start_time = TimGetTicks(); }
u32 IntGetStartTime() { return int_start_time; }
void IntCloseIntro() {}
u16 IntIsIntroPlaying() { return int_playing; }
u16 IntGetIntroWindow() { return int_window; }
void IntPendingSetIntroPlaying(u16 playing, u16 window) {
  int_playing = playing;
  int_window = window;
}

void MnuPendingReset() {
  int_start_time = 0;
  int_playing = int_window = 0;
  mnu_player_menu_calls.clear();
}

// ---- region: boxes and menus ----
namespace {
enum : u16 {
  PNL_CLUBBOX_X = 467,
  PNL_CLUBBOX_Y = 328,
  PNL_CLUBBOX_WIDTH = 168,
  PNL_CLUBBOX_HEIGHT = 105,
  PNL_CLUB_BUTTON_WIDTH = 84,
  PNL_CLUB_BUTTON_HEIGHT = 14,
  PNL_CLUB_ROW_PITCH = 15,
  PNL_CLUB_NAME_TEXT = 136,  // + the club number
  PNL_CLUB_FONT = 6,
  PNL_TEXT_FLAGS = 0x1A00,
  PNL_OPTION_X = 14,
  PNL_OPTION_BOTTOM_Y = 420,
  PNL_OPTION_ROW_WIDTH = 130,
  PNL_OPTION_ROW_HEIGHT = 25,  // rows overlap by 2 pixels
  PNL_OPTION_ENTRY_DX = 18,
  PNL_OPTION_ENTRY_DY = 3,
  PNL_OPTION_ENTRY_WIDTH = 94,
  PNL_OPTION_ENTRY_HEIGHT = 19,
  PNL_NEXT_FREE_WID = 0,
};
const u8 PNL_TEXT_COLOUR = 32, PNL_LABEL_BACKGROUND = 35, PNL_SWITCH_BACKGROUND = 53;

// The options box's entries by mask bit, from the lowest up; a bit without an entry makes no
// row. PNL_NEXT_FREE_WID: the entry takes the next free window id.
struct PNL_OPTION_ENTRY {
  u32 bit;
  u16 wid, class_id, text, font;
  u8 background;
};
const PNL_OPTION_ENTRY pnl_option_entries[] = {
    {0x002, 240, 30, 17, 6, PNL_LABEL_BACKGROUND},
    {0x004, 241, 30, 187, 6, PNL_LABEL_BACKGROUND},
    {0x008, 238, 30, 16, 6, PNL_LABEL_BACKGROUND},
    {0x010, 795, 224, 220, 8, PNL_SWITCH_BACKGROUND},
    {0x020, 151, 225, 248, 8, PNL_SWITCH_BACKGROUND},
    {0x040, 347, 30, 183, 6, PNL_LABEL_BACKGROUND},
    {0x080, 346, 30, 184, 6, PNL_LABEL_BACKGROUND},
    {0x100, 219, 200, 269, 8, PNL_SWITCH_BACKGROUND},
    {0x200, PNL_NEXT_FREE_WID, 135, 276, 6, PNL_LABEL_BACKGROUND},
};

// A window of the given size with a game text in a font, and its colours.
u16 PnlMakeText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 width, u16 height, u16 parent,
                u16 text, u16 flags, u16 font, u8 background) {
  u16 window = 0;
  if (u16 status = WinCreateWindow(&window, wid, class_id, style, x, y, width, height, parent, 0))
    return status;
  FntSelectFont(font);
  if (u16 status = WinSetText(window, text, flags)) return status;
  WinSetTextColours(window, PNL_TEXT_COLOUR, background);
  return 0;
}
}  // namespace

i16 PnlBuildClubBox(u16 parent) {
  const u16 count = PlrCountClubsInBag(0);
  u16 group = 0;
  if (u16 status =
          WinCreateWindow(&group, WID_CLUBBOX, CLS_GROUP, WSTYLE_ENABLED, PNL_CLUBBOX_X,
                          PNL_CLUBBOX_Y, PNL_CLUBBOX_WIDTH, PNL_CLUBBOX_HEIGHT, parent, count))
    return static_cast<i16>(status);
  for (u16 n = 0; n < count; ++n) {
    const i16 x = static_cast<i16>(PNL_CLUBBOX_X + PNL_CLUB_BUTTON_WIDTH * (n % 2));
    const i16 y = static_cast<i16>(PNL_CLUBBOX_Y + PNL_CLUB_ROW_PITCH * (n / 2));
    u16 button = 0;
    if (u16 status =
            WinCreateWindow(&button, WID_FIRST_CLUB_BUTTON + n, PNL_CLS_CLUB_BUTTON, WSTYLE_ENABLED,
                            x, y, PNL_CLUB_BUTTON_WIDTH, PNL_CLUB_BUTTON_HEIGHT, group, 1))
      return static_cast<i16>(status);
    const u16 club = PlrNthClubInBag(n + 1);
    if (u16 status = PnlMakeText(WinAllocWindowID(), CLS_TEXT, WSTYLE_ENABLED, x,
                                 static_cast<i16>(y - 1), PNL_CLUB_BUTTON_WIDTH,
                                 PNL_CLUB_BUTTON_HEIGHT, button, PNL_CLUB_NAME_TEXT + club,
                                 PNL_TEXT_FLAGS, PNL_CLUB_FONT, PNL_LABEL_BACKGROUND))
      return static_cast<i16>(status);
  }
  FntSelectFont(0);
  return 0;
}

i16 PnlClubButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_CLICK:
      if (!WinTestStyle(window, WSTYLE_SELECTED)) {
        WinSendMessage(WinGetParent(window), MSG_COMMAND, CMD_GROUP_SELECT, window);
        GamChooseClubFromBag(1, WinGetWindowID(window));
      }
      return 0;
    case MSG_DISABLE:
    case MSG_HIDE: return 0;  // the box is hidden with the club bag, the buttons stay as they are
    default: return WinDefWindowProc(window, message, wparam, lparam);
  }
}

void PnlRefreshStanceBox() {}

namespace {
// The stance box's windows: wid, class, style, place, parent (0: the builder's), child slots and
// the size of its picture's stand-in (a slider: its height, the width its own).
struct PNL_STANCE_WINDOW {
  u16 wid, class_id;
  u32 style;
  i16 x, y;
  u16 parent, child_slots, width, height;
  bool picture;
};
const PNL_STANCE_WINDOW pnl_stance_windows[] = {
    {WID_STANCEBOX, CLS_PICTURE, WSTYLE_HIDDEN, 460, 238, 0, 6, 176, 62, true},
    {328, CLS_PICTURE, 0, 470, 246, WID_STANCEBOX, 0, 90, 50, true},
    {333, CLS_PICTURE, 0, 565, 244, WID_STANCEBOX, 0, 20, 59, true},
    {352, 142, WSTYLE_ENABLED, 567, 246, WID_STANCEBOX, 4, 0, 55, false},
    {335, CLS_PICTURE, 0, 589, 244, WID_STANCEBOX, 0, 20, 59, true},
    {336, 143, WSTYLE_ENABLED, 591, 246, WID_STANCEBOX, 4, 0, 55, false},
    {337, CLS_BITMAP, 0, 590, 267, WID_STANCEBOX, 0, 18, 20, true},
    {329, 144, WSTYLE_HIDDEN, 480, 263, WID_STANCEBOX, 0, 14, 14, true},
    {330, 144, WSTYLE_HIDDEN, 529, 256, WID_STANCEBOX, 0, 14, 14, true},
    {331, CLS_BITMAP, 0, 492, 256, WID_STANCEBOX, 0, 12, 24, true},
    {332, CLS_BITMAP, 0, 494, 281, WID_STANCEBOX, 0, 12, 14, true},
};
enum : u8 { PNL_STAND_IN_FILL = 52, PNL_STAND_IN_FRAME = 0 };

// A stepped slider of the stance box: its parts, its values first, first + step, ...
void PnlMakeStanceSlider(u16 wid, u16 flags, u16 steps, u16 position, i32 first, i32 step) {
  const u16 slider = WinGetWinHandleFromWindowID(wid);
  WinCreateSliderBar(slider, flags, steps, position);
  u16 count = 0;
  MEMHANDLE table = 0;
  WinGetSliderSteps(slider, &count, &table);
  void* p = nullptr;
  if (MemGetPointerFromID(table, &p) == 0)
    for (u16 n = 0; n < count; ++n)
      BytPutU32(static_cast<u8*>(p) + 4 * n, static_cast<u32>(first + step * n));
  WinPlaceSliderThumb(slider);
}
}  // namespace

i16 PnlBuildStanceBox(u16 parent) {
  for (const PNL_STANCE_WINDOW& w : pnl_stance_windows) {
    const u16 owner = w.parent ? WinGetWinHandleFromWindowID(w.parent) : parent;
    u16 window = 0;
    if (u16 status =
            WinCreateWindow(&window, w.wid, w.class_id, w.style, w.x, w.y, w.picture ? 0 : w.width,
                            w.picture ? 0 : w.height, owner, w.child_slots))
      return static_cast<i16>(status);
    if (w.picture)
      if (u16 status = PnlSetStandInPicture(window, w.width, w.height))
        return static_cast<i16>(status);
  }
  // Ball position -16 to 16 in steps of 4, tee height 0 to 5.
  PnlMakeStanceSlider(352, SLD_VERTICAL | 1, 9, 5, -16, 4);
  PnlMakeStanceSlider(336, SLD_VERTICAL | SLD_NO_THUMB | 1, 6, 3, 0, 1);
  WinSetAnimFrameByID(337, 3);
  return 0;
}

u16 PnlSetStandInPicture(u16 window, u16 width, u16 height) {
  u16 status = 0;
  BITMAP_INFO* record = WinMakeBitmapRecord(window, 0, &status);
  if (!record) return status;
  MemFreeMemory(&record->pixels);
  void* p = nullptr;
  const u32 count = u32{width} * height;
  if ((status = MemAllocateMemory(count * 2, &record->pixels, &p, MID_BITMAP, 0))) return status;
  void (*const to_pixel)(u8, u16*) = DspColourDepth == 16 ? ScrPaletteTo565 : ScrPaletteTo555;
  u16 fill = 0, frame = 0;
  to_pixel(PNL_STAND_IN_FILL, &fill);
  to_pixel(PNL_STAND_IN_FRAME, &frame);
  u16* pixels = static_cast<u16*>(p);
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x)
      pixels[y * width + x] = x == 0 || y == 0 || x + 1 == width || y + 1 == height ? frame : fill;
  record->format = WinScreenLayout();
  record->width = width;
  record->height = height;
  record->frame_width = record->frame_height = 0;
  WinSetSize(window, width, height);
  return 0;
}

i16 PnlBuildOptionsBox(u16 parent, u16 count, u32 mask) {
  u16 rows = 0;
  for (const PNL_OPTION_ENTRY& e : pnl_option_entries) rows += (mask & e.bit) != 0;
  if (rows != count) ErrFatalF("Option count and required option list mismatch!");
  u16 box = 0;
  if (u16 status = WinCreateWindow(&box, WID_OPTIONSROWS, CLS_DEFAULT, WSTYLE_ENABLED, 0, 0, 0, 0,
                                   parent, count))
    return static_cast<i16>(status);
  i16 y = PNL_OPTION_BOTTOM_Y;
  for (const PNL_OPTION_ENTRY& e : pnl_option_entries) {
    if (!(mask & e.bit)) continue;
    const u16 wid = e.wid == PNL_NEXT_FREE_WID ? WinAllocWindowID() : e.wid;
    if (u16 status =
            PnlMakeText(wid, e.class_id, WSTYLE_ENABLED, PNL_OPTION_X + PNL_OPTION_ENTRY_DX,
                        static_cast<i16>(y + PNL_OPTION_ENTRY_DY), PNL_OPTION_ENTRY_WIDTH,
                        PNL_OPTION_ENTRY_HEIGHT, box, e.text, PNL_TEXT_FLAGS, e.font, e.background))
      return static_cast<i16>(status);
    y = static_cast<i16>(y - (PNL_OPTION_ROW_HEIGHT - 2));
  }
  FntSelectFont(0);
  // The box covers its rows, from the top of the last one.
  const i16 top = static_cast<i16>(y + PNL_OPTION_ROW_HEIGHT - 2);
  WinSendMessage(box, MSG_MOVE, 0, WinPackPoint(PNL_OPTION_X, top));
  WinSetSize(box, PNL_OPTION_ROW_WIDTH,
             static_cast<u16>(PNL_OPTION_BOTTOM_Y + PNL_OPTION_ROW_HEIGHT - top));
  return 0;
}

// ---- end of region: boxes and menus ----

// ---- region: player menu services ----
i16 MnuRefillSavedList(u16 kind) {
  mnu_player_menu_calls.push_back("refill " + std::to_string(kind));
  return 0;
}
i16 MnuShowSavedRoundDetails(const ROUND_FILE_HEADER* header) {
  mnu_player_menu_calls.push_back(std::string("details ") + header->player_name);
  return 0;
}
const std::vector<std::string>& MnuPendingPlayerMenuCalls() { return mnu_player_menu_calls; }
// ---- end of region: player menu services ----
