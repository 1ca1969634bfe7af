// The player menu's lists and the players of the match (see playerlists.h).
#include "game/playerlists.h"

#include <cstring>

#include "core/error.h"
#include "core/maths.h"
#include "core/seam.h"
#include "game/game.h"
#include "game/player.h"
#include "game/playerpanels.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "game/show.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "swing/mouse.h"

namespace {
// Fills the player menu's lists of player files and recorded rounds, and moves their entries into
// and out of the match. Both lists share one fill routine driven by a PLR_LIST record, and a
// clicked row is turned back into its entry through the same slider value that placed it. Match
// row r, match-table entry r and the used slot r + 1 stand for the same player, so removal closes
// the gap in the slots and in the table before the rows are redrawn.
enum : u16 {
  PLR_ROW_FLAGS = 0x801,
  PLR_ROW_FONT = 6,
  PLR_HUMAN_COLOUR = 46,
  PLR_RECORDED_COLOUR = 14,
  PLR_ROW_BACKGROUND = 6,
  PLR_SCROLLING_ENTRIES = 10,  // from this many entries on a list scrolls
};

// A list of the player menu: its rows and slider, the colour and match-table kind of its
// entries, and where they come from.
struct PLR_LIST {
  // Row windows have consecutive ids from first_row, so row r is first_row + r. The kind goes with
  // the number wherever an entry is looked up in the match.
  u16 first_row, slider, colour, kind;
  u16 (*count)();
  u16 (*number)(u16 i);
  void (*name)(u16 number, char out[PLR_NAME_BYTES]);
};
const PLR_LIST plr_file_list = {PLR_WID_FILE_ROW,    PLR_WID_FILE_LIST,      PLR_HUMAN_COLOUR,
                                GAM_PLAYER_HUMAN,    PlrGetFileCount,        PlrGetListedFileNumber,
                                PlrReadNameFromFile};
const PLR_LIST plr_round_list = {PLR_WID_ROUND_ROW,     PLR_WID_ROUND_LIST,
                                 PLR_RECORDED_COLOUR,   GAM_PLAYER_RECORDED,
                                 SvrCountListedRounds,  SvrGetListedRoundNumber,
                                 SvrGetRoundPlayerName};

const PLR_MENU_SERVICES plr_real_services = {PrtSound, MouWaitMilliseconds, PrtNoSound};
PLR_MENU_SERVICES plr_services = plr_real_services;

u16 PlrHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
void PlrSendTo(u16 wid, u16 message) { WinSendMessageByID(wid, message, 0, 0); }
// The entry a list's first row shows.
u16 PlrFirstShown(const PLR_LIST& list) {
  // Filling and picking both read this, so a row stands for the entry drawn in it only while the
  // slider and the rows agree; refill the list after the slider moves.
  return static_cast<u16>(WinGetSliderValue(PlrHandle(list.slider)));
}

// Row r shows entry first + r: with 12 entries and the slider at 5, row 0 shows entry 5, and a row
// that would need entry 12 is hidden. A refused text ends the fill at once, leaving later rows and
// the slider as they were.
u16 PlrFillList(const PLR_LIST& list) {
  const u16 count = list.count();
  const u16 first = PlrFirstShown(list);
  for (u16 r = 0; r < PLR_LIST_ROWS; ++r) {
    const u16 row = PlrHandle(list.first_row + r);
    // A slider left past the list's end after a deletion shows nothing beyond it.
    if (first + r >= count) {
      WinSendMessage(row, MSG_DISABLE, 0, 0);
      WinSendMessage(row, MSG_HIDE, 0, 0);
      continue;
    }
    const u16 number = list.number(static_cast<u16>(first + r));
    char name[PLR_NAME_BYTES];
    list.name(number, name);
    if (u16 status = WinSetTextString(row, name, PLR_ROW_FLAGS)) return status;
    WinSetTextColours(row, static_cast<u8>(list.colour), PLR_ROW_BACKGROUND);
    WinSendMessage(row, MSG_SHOW, 0, 0);
    // An entry already in the match stays visible but disabled, so it can't be picked a second
    // time.
    WinSendMessage(row, PlrIsInMatch(static_cast<i16>(number), list.kind) ? MSG_DISABLE : MSG_ENABLE,
                   0, 0);
  }
  const bool scrolls = count >= PLR_SCROLLING_ENTRIES;
  // The slider appears from ten entries on; with nine it is hidden and disabled.
  PlrSendTo(list.slider, scrolls ? MSG_SHOW : MSG_HIDE);
  PlrSendTo(list.slider, scrolls ? MSG_ENABLE : MSG_DISABLE);
  return 0;
}

// A match row's name in the look of its kind, enabled and shown.
u16 PlrShowMatchRow(u16 r, const char* name, u16 kind) {
  const u16 row = PlrHandle(PLR_WID_MATCH_ROW + r);
  if (u16 status = WinSetTextString(row, name, PLR_ROW_FLAGS)) return status;
  WinSetTextColours(row, kind == GAM_PLAYER_RECORDED ? PLR_RECORDED_COLOUR : PLR_HUMAN_COLOUR,
                    PLR_ROW_BACKGROUND);
  WinSetFont(row, PLR_ROW_FONT);
  WinSendMessage(row, MSG_ENABLE, 0, 0);
  WinSendMessage(row, MSG_SHOW, 0, 0);
  return 0;
}

// The n-th used slot (from 1) made current.
void PlrSelectNth(u16 n) {
  const u16 slot = PlrFindNthUsedSlot(n);
  if (slot == PLR_NO_SLOT) {
    ErrFatal(EC_TEXT, "Trying to access a player which doesn't exist");
    // Keeps PLR_NO_SLOT from reaching PlrSelect should ErrFatal return.
    return;
  }
  PlrSelect(slot, 0);
}

void PlrFatalUnlessZero(u16 status) {
  if (status) ErrFatal(status);
}

void PlrShowListSwitch(bool shown) {
  // Relies on the switch's label and the switch itself having ids in one ascending run; every id
  // between them is shown or hidden too.
  for (u16 wid = PLR_WID_SWITCH_LABEL; wid <= PLR_WID_LIST_SWITCH; ++wid)
    PlrSendTo(wid, shown ? MSG_SHOW : MSG_HIDE);
}
}  // namespace

u16 PlrFillPlayerFileList() { return PlrFillList(plr_file_list); }
u16 SvrFillSavedRoundList() { return PlrFillList(plr_round_list); }

// The count taken before the add is also the index of the new match row and table entry. A full
// match only sounds a tone and answers 0, so 0 doesn't prove that a player was added.
u16 PlrAddFromList(u16 row, u16 source) {
  const u16 count = PlrGetPlayerCount();
  if (count >= PLR_MATCH_ROWS) {
    plr_services.sound(PLR_TONE_HZ);
    plr_services.wait(PLR_TONE_MS);
    plr_services.no_sound();
    return 0;
  }
  const bool files = source == PLR_SOURCE_FILES;
  const PLR_LIST& list = files ? plr_file_list : plr_round_list;
  // The row's offset plus the slider gives the entry: the third row with the slider at 4 is entry
  // 2 + 4 = 6, counted from 0.
  const u16 number = list.number(static_cast<u16>(row - list.first_row + PlrFirstShown(list)));
  char name[PLR_NAME_BYTES];
  list.name(number, name);
  if (!files) {
    // A match holds one recorded opponent at most: the switch goes back to the players and away.
    PlrShowListSwitch(false);
    PlrSendTo(PLR_WID_LIST_SWITCH, MSG_CLICK);
    PlrSendTo(PLR_WID_LIST_SWITCH, MSG_DISABLE);
  }
  if (u16 status = PlrShowMatchRow(count, name, list.kind)) return status;
  // Gives the picked row the state a refill would give it, without redrawing the list.
  WinSendMessageByID(row, MSG_DISABLE, 0, 0);
  GamSetMatchPlayer(count, list.kind, static_cast<i16>(number));
  if (files) {
    PLAYER_SLOT slot;
    if (u16 status = PlrLoadFileIntoSlot(&slot, number)) return status;
    // The slot's byte 298 is reserved: its encoding writes it as 0.
    std::memcpy(slot.profile.name, name, PLR_NAME_BYTES);
    u16 index = PLR_FIRST_FREE;
    if (u16 status = PlrAddSlot(&slot, &index)) return status;
    if (u16 status = SvrUpdateRoundFilter()) return status;
  } else {
    SvrLoadRecordedPlayer(number);
  }
  PlrSendTo(PLR_WID_MENU_NEXT, MSG_ENABLE);
  return 0;
}

// Takes i from 0, while the slot search counts from 1. The count is read before the slot is freed,
// because the table still holds the old number of players.
u16 PlrRemoveFromMatch(u16 i) {
  const u16 count = PlrGetPlayerCount();
  PlrSelectNth(static_cast<u16>(i + 1));
  PlrFreeCurrentSlot();
  PlrCompactSlots();
  // Read before the shift below, after which entry i describes the next player.
  const u16 kind = SvrMatchPlayerKind(i);
  // With four players and i = 1, entries 2 and 3 move to 1 and 2, and entry 3 is then cleared.
  for (u16 j = static_cast<u16>(i + 1); j < count && j < GAM_MATCH_PLAYERS; ++j)
    GamSetMatchPlayer(static_cast<u16>(j - 1), GamGetMatchPlayerKind(j), GamGetMatchPlayerRound(j));
  GamSetMatchPlayer(static_cast<u16>(count - 1), 0, 0);
  WinResetPreviousPointerWindow();
  u16 status = 0;
  if (kind == GAM_PLAYER_HUMAN) {
    status = SvrUpdateRoundFilter();
    if (status == 0) status = PlrFillPlayerFileList();
  } else {
    // Undoes what adding a recorded player did to the menu: the switch is shown and enabled again,
    // so another round can be chosen.
    status = SvrFillSavedRoundList();
    PlrShowListSwitch(true);
    PlrSendTo(PLR_WID_LIST_SWITCH, MSG_ENABLE);
    PlrSendTo(PLR_WID_ROUND_INFO, MSG_HIDE);
  }
  PlrSendTo(PLR_WID_MENU_NEXT, PlrGetPlayerCount() ? MSG_ENABLE : MSG_DISABLE);
  // Drawn last, from the compacted slots and shifted table, even when refilling a list failed;
  // that status is still returned.
  PlrFillMatchPlayerRows();
  return status;
}

// Selects each player in turn to read the name, so the last player of the match is left current.
// Failures go to ErrFatal, and the result is always 0.
u16 PlrFillMatchPlayerRows() {
  for (u16 r = 0; r < PLR_MATCH_ROWS; ++r) {
    if (r < PlrGetPlayerCount()) {
      PlrSelectNth(static_cast<u16>(r + 1));
      char name[PLR_NAME_BYTES];
      PlrGetNameText(name, 0);
      PlrFatalUnlessZero(PlrShowMatchRow(r, name, GamGetMatchPlayerKind(r)));
      continue;
    }
    const u16 row = PlrHandle(PLR_WID_MATCH_ROW + r);
    PlrFatalUnlessZero(WinSetTextString(row, "", PLR_ROW_FLAGS));
    WinSendMessage(row, MSG_DISABLE, 0, 0);
    WinSendMessage(row, MSG_HIDE, 0, 0);
  }
  return 0;
}

void PlrShowSavedPlayer(u16 row) {
  // The edit-mode button's click switches edit mode off again.
  PlrSendTo(PLR_WID_EDIT_MODE, MSG_CLICK);
  // Same mapping from row to entry as when adding, but for the file list alone.
  const u16 entry = static_cast<u16>(row - PLR_WID_FILE_ROW + PlrFirstShown(plr_file_list));
  PlrReadFile(PlrGetListedFileNumber(entry));
  PlrSetEditCaptions(PLR_TEXT_EDIT_HEADING, PLR_TEXT_EDIT_SUBHEADING);
  PlrShowDetailsScreen();
}

void PlrSetMenuServices(const PLR_MENU_SERVICES* services) {
  plr_services = SemWithReal(services, plr_real_services);
}

// Puts back the real sound and wait services and sets the list selection to adding.
void PlrResetListsModule() {
  PlrSetMenuServices(nullptr);
  PlrSetListSelection(PLR_LIST_ADD);
}
