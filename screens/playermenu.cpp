// The player menu (see playermenu.h).
#include "screens/playermenu.h"

#include "core/error.h"
#include "core/paths.h"
#include "course/course.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/playerpanels.h"
#include "game/profile.h"
#include "game/savedrounds.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/timer.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/descpanels.h"
#include "screens/framework.h"
#include "screens/playercreate.h"
#include "screens/setupwindows.h"

namespace {
// Lays out the set-up screen for a match and answers the messages of its windows. Tables and two
// saved-list records drive the building, and class ids tie the windows to the procedures below.
// Rows keep no entry of their own: a row's entry is its list's scroll bar value plus the row's
// place, so scrolling, clicking and deleting all depend on that bar. A click on a saved row adds,
// edits or deletes according to the current list selection. Deleting goes through a question box,
// whose answer recounts the scroll bar before the rows are refilled. Errors are returned while
// building but are fatal inside the handlers.
enum : u16 {
  MNU_CLS_PLAYERMENU = 188,
  MNU_CLS_SAVED_PLAYER_ROW = 181,
  MNU_CLS_SAVED_ROUND_ROW = 182,
  MNU_CLS_MATCH_ROW = 183,
  MNU_CLS_FILE_SCROLL = 184,
  MNU_CLS_ROUND_SCROLL = 185,
  MNU_CLS_LIST_MODE = 177,
  MNU_CLS_ANIMATION = 219,
  MNU_CLS_DELETE_PLAYER_YES = 167,
  MNU_CLS_DELETE_ROUND_YES = 168,
  MNU_LIST_FILES = 1,  // MnuRefillSavedList's kind of the saved players
  MNU_LIST_SLOTS = 9,
  MNU_ROW_PITCH = 19,
  MNU_ROW_FLAGS = 0x801,
  MNU_ROW_FONT = 6,
  MNU_ROW_WIDTH = 180,
  MNU_ROW_HEIGHT = 17,
  MNU_SCROLL_HEIGHT = 169,
  MNU_SCROLL_WIDTH = 16,
  MNU_SHOWN_ROWS_LESS_ONE = 8,  // a list of n > 9 entries scrolls n - 8 steps
  MNU_TEXT_PLAYERS_HEADING = 25,
  MNU_TEXT_ROUNDS_HEADING = 294,
  MNU_TEXT_DELETE_QUESTION = 161,
  MNU_QUESTION_BOX = 1,
  MNU_MATCH_PLAYERS = 4,
};
const i16 MNU_LIST_X = 73, MNU_LIST_Y = 126, MNU_MATCH_X = 306, MNU_SCROLL_X = 256;
// The human and recorded colours are also what the saved rows' leave handlers put back after the
// hot colour, so the colour in a list's record and the one in its handler must agree.
const u8 MNU_HUMAN_COLOUR = 46, MNU_RECORDED_COLOUR = 14, MNU_ROW_BACKGROUND = 6,
         MNU_DISABLED_COLOUR = 52, MNU_DISABLED_BACKGROUND = 54;

// The two animations share the spot 273, 200 and the two list panels share 73, 126. One of each
// pair starts hidden, and the handlers swap them so that they don't cover each other.
const MNU_WINDOW_ROW mnu_menu_top[] = {
    {MNU_WID_ADD_ANIMATION, MNU_CLS_ANIMATION, MNU_STYLE_SHOWN, 273, 200, 0, 0, 0, MNU_ROW_PLAIN,
     0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
    {MNU_WID_REMOVE_ANIMATION, MNU_CLS_ANIMATION, MNU_STYLE_HIDDEN, 273, 200, 0, 0, 0,
     MNU_ROW_PLAIN, 0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
    {MNU_WID_LIST_HEADING, CLS_LABEL, MNU_STYLE_SHOWN, 80, 99, 0, 0, 0, MNU_ROW_TEXT, 8,
     MNU_TEXT_PLAYERS_HEADING, nullptr, 0x1800, 32, 47, MNU_ON_TOP},
    {MNU_WID_FILE_PANEL, CLS_DEFAULT, MNU_STYLE_ACTIVE, 73, 126, 210, 171, MNU_LIST_SLOTS,
     MNU_ROW_PLAIN, 0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
    {MNU_WID_ROUND_PANEL, CLS_DEFAULT, MNU_STYLE_HIDDEN, 73, 126, 210, 171, MNU_LIST_SLOTS,
     MNU_ROW_PLAIN, 0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
};
// Built in two parts by MnuBuildPlayerMenu: row 0 before the match rows, the other seven after
// them. A row added here also needs the count there changed. The captions of the edit and delete
// boxes name the box just before them in their last field.
const MNU_WINDOW_ROW mnu_menu_buttons[] = {
    {504, CLS_TEXT, MNU_STYLE_SHOWN, 314, 99, 0, 0, 0, MNU_ROW_TEXT, 8, 26, nullptr, 0x1800, 32,
     31, MNU_ON_TOP},
    {MNU_WID_PLAYER_NEW, 146, MNU_STYLE_ACTIVE, 73, 320, 0, 0, 0, MNU_ROW_BUTTON, 8, 27, nullptr,
     0x1218, 32, 33, MNU_ON_TOP},
    {MNU_WID_PLAYER_NEXT, 145, MNU_STYLE_SHOWN, 433, 386, 0, 0, 0, MNU_ROW_NAV, 6, 186, nullptr,
     0x1210, 32, 47, MNU_ON_TOP},
    {MNU_WID_PLAYER_BACK, 145, MNU_STYLE_ACTIVE, 332, 386, 0, 0, 0, MNU_ROW_NAV, 6, 187, nullptr,
     0x1208, 32, 47, MNU_ON_TOP},
    {MNU_WID_EDIT_MODE, 147, MNU_STYLE_ACTIVE, 73, 343, 72, 21, 1, MNU_ROW_RECT, 0, 0, nullptr,
     16, 52, 58, MNU_ON_TOP},
    {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_SHOWN, 73, 345, 72, 21, 0, MNU_ROW_TEXT, 6, 159, nullptr,
     0x1A00, 58, 52, MNU_WID_EDIT_MODE},
    {MNU_WID_DELETE_MODE, 148, MNU_STYLE_ACTIVE, 155, 343, 72, 21, 1, MNU_ROW_RECT, 0, 0, nullptr,
     16, 52, 58, MNU_ON_TOP},
    {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_SHOWN, 155, 345, 72, 21, 0, MNU_ROW_TEXT, 6, 160, nullptr,
     0x1A00, 58, 52, MNU_WID_DELETE_MODE},
};

// A saved list: its panel, rows, row class and colour, scroll bar and its class, and the count.
struct MNU_SAVED_LIST {
  // first_row is the window id of the top row and the other eight follow it without a gap.
  // MnuRowEntry relies on this when it turns an id into a place in the list.
  u16 panel, first_row, row_class, scroll, scroll_class;
  u8 colour;
  // count sizes the scroll bar; fill is called once the bar's value is settled, and returns 0 or
  // an error.
  u16 (*count)();
  u16 (*fill)();
};
const MNU_SAVED_LIST mnu_file_list = {MNU_WID_FILE_PANEL,       MNU_WID_FIRST_PLAYER_ROW,
                                      MNU_CLS_SAVED_PLAYER_ROW, MNU_WID_PLAYER_FILE_LIST,
                                      MNU_CLS_FILE_SCROLL,      MNU_HUMAN_COLOUR,
                                      PlrGetFileCount,          PlrFillPlayerFileList};
const MNU_SAVED_LIST mnu_round_list = {MNU_WID_ROUND_PANEL,     MNU_WID_FIRST_ROUND_ROW,
                                       MNU_CLS_SAVED_ROUND_ROW, MNU_WID_ROUND_FILE_LIST,
                                       MNU_CLS_ROUND_SCROLL,    MNU_RECORDED_COLOUR,
                                       SvrCountListedRounds,    SvrFillSavedRoundList};

u16 MnuHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }

// Each step is one entry that can head the nine rows. Twelve entries give 4 steps: entries 0 to 3
// can be on top, and the last page shows 3 to 11. Nine or fewer give 1, which also keeps the
// unsigned subtraction from wrapping on short lists.
u16 MnuScrollSteps(u16 entries) {
  return entries > MNU_SHOWN_ROWS_LESS_ONE + 1 ? static_cast<u16>(entries - MNU_SHOWN_ROWS_LESS_ONE)
                                               : u16{1};
}

// The scroll bar's values by step: s - 1 - i, so that the top step shows entry 0.
void MnuSetListValues(u16 slider, u16 steps) {
  // Four steps get the values 3, 2, 1, 0, so position 3 gives entry 0 and position 0 gives entry
  // 3.
  MnuSetStepValues(slider, static_cast<i32>(steps) - 1, -1);
}

// A list's panel: nine hidden rows and its scroll bar at its last step (the top of the list).
u16 MnuBuildSavedList(const MNU_SAVED_LIST& list, u16 style) {
  const u16 panel = MnuHandle(list.panel);
  // Selected before the rows receive their text; MnuBuildPlayerMenu puts font 0 back at its end.
  FntSelectFont(MNU_ROW_FONT);
  for (u16 r = 0; r < MNU_PLAYER_ROWS; ++r) {
    u16 row = 0;
    // Row r lies 19 pixels below the one before. Row 8 starts at y 278 and ends at 295, just
    // inside the panel, which ends at 297.
    if (u16 status = WinCreateWindow(&row, static_cast<u16>(list.first_row + r), list.row_class,
                                     MNU_STYLE_HIDDEN, MNU_LIST_X,
                                     static_cast<i16>(MNU_LIST_Y + MNU_ROW_PITCH * r),
                                     MNU_ROW_WIDTH, MNU_ROW_HEIGHT, panel, 0))
      return status;
    // The rows start blank and hidden. Only their flags and colours are settled here; the list's
    // fill function is not called.
    if (u16 status = WinSetTextString(row, "", MNU_ROW_FLAGS)) return status;
    WinSetTextColours(row, list.colour, MNU_ROW_BACKGROUND);
  }
  u16 scroll = 0;
  if (u16 status = WinCreateWindow(&scroll, list.scroll, list.scroll_class, style, MNU_SCROLL_X,
                                   MNU_LIST_Y, MNU_SCROLL_WIDTH, MNU_SCROLL_HEIGHT, panel, 4))
    return status;
  const u16 steps = MnuScrollSteps(list.count());
  // The start position is the highest step because the values run downwards: with 12 entries,
  // position 3 of 4 has value 0, the first entry.
  if (u16 status = WinCreateSliderBar(scroll, SLD_VERTICAL, steps, static_cast<u16>(steps - 1)))
    return status;
  MnuSetListValues(scroll, steps);
  return 0;
}

// The list-mode switch: shown (and the switch enabled) unless the match holds a recorded
// opponent.
u16 MnuBuildListSwitch(u16 top) {
  // An empty match shows the switch without asking about recorded opponents.
  const bool shown = PlrGetPlayerCount() == 0 || !PlrAnyRecordedPlayer();
  const u16 style = shown ? MNU_STYLE_SHOWN : MNU_STYLE_HIDDEN;
  const MNU_WINDOW_ROW rows[] = {
      {MNU_WID_LIST_SWITCH_LABEL, CLS_LABEL, style, 73, 300, 116, 16, 0, MNU_ROW_TEXT, 6, 196,
       nullptr, 0x1801, 28, 34, MNU_ON_TOP},
      {MNU_WID_LIST_SWITCH_FRAME, CLS_RECT, style, 189, 300, 24, 16, 0, MNU_ROW_RECT, 0, 0,
       nullptr, RECT_FILLED, 12, 0, MNU_ON_TOP},
      {MNU_WID_LIST_SWITCH, MNU_CLS_LIST_MODE, shown ? MNU_STYLE_ACTIVE : MNU_STYLE_HIDDEN, 195,
       302, 0, 0, 0, MNU_ROW_PLAIN, 0, 0, nullptr, 0, 0, 0, MNU_ON_TOP},
  };
  if (u16 status = MnuBuildWindowRows(top, rows)) return status;
  // Needs the switch's handle, so it can only follow the building of the rows.
  return WinSetRadioLook(MnuHandle(MNU_WID_LIST_SWITCH), 0);
}

// Visibility and input change together, so a control taken off the screen takes no input and one
// brought back works at once.
void MnuShowAndEnable(u16 wid, bool on) {
  MnuSend(wid, on ? MSG_SHOW : MSG_HIDE);
  MnuSend(wid, on ? MSG_ENABLE : MSG_DISABLE);
}

// An animation stopped on its first frame.
void MnuStopAnimation(u16 wid) {
  const u16 window = MnuHandle(wid);
  // The timer goes first: a step still pending would move the picture on again after the reset to
  // frame 0.
  WinKillTimers(window, MSG_COMMAND);
  WinSetAnimFrame(window, 0);
}

void MnuStartAnimation(u16 wid) {
  MnuSend(wid, MSG_SHOW);
  // The command with frame 0 draws the first picture and sets the timer for the next, so this one
  // message keeps the animation running until its timers are killed.
  MnuSend(wid, MSG_COMMAND, CMD_SETSTATE, 0);
}

// The entry a row of a list shows.
u16 MnuRowEntry(const MNU_SAVED_LIST& list, u16 row) {
  // With the player list scrolled to value 3, row window 523 shows entry 3 + (523 - 521) = 5. The
  // result is an index into the list, not a file or round number; callers look that up.
  return static_cast<u16>(WinGetSliderValue(MnuHandle(list.scroll)) +
                          (WinGetWindowID(row) - list.first_row));
}

// Both buttons of the box get the same class, so one procedure receives either answer and
// MnuDeleteAnswer works out which button was pressed.
void MnuAskToDelete(u16 yes_class) {
  MnuFatalUnlessZero(WinMessageBox(MnuHandle(MNU_WID_PLAYERMENU), MNU_QUESTION_BOX,
                                   WinGetTextByID(MNU_TEXT_DELETE_QUESTION), yes_class, yes_class));
}

i16 MnuScrollProc(const MNU_SAVED_LIST& list, u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  // Commands outside the slider's own range are dropped here and don't reach the toolkit's
  // procedure.
  if (wparam < CMD_SLIDER_DEC || wparam > CMD_SLIDER_DROPPED) return 0;
  // Read before the toolkit's procedure moves the slider; afterwards the old value is gone.
  const u32 before = WinGetSliderValue(window);
  const i16 result = WinSliderBarProc(window, message, wparam, lparam);
  const bool arrow = wparam == CMD_SLIDER_DEC || wparam == CMD_SLIDER_INC;
  // An arrow pressed at the end of the list leaves the value as it was, and the refill is skipped.
  // The other slider commands refill even when the value is unchanged.
  if (!arrow || WinGetSliderValue(window) != before) {
    // The rows are filled from the bar's new value, so this has to follow the call that moves it.
    MnuFatalUnlessZero(list.fill());
    WinRedrawAll();
  }
  return result;
}

// A delete question's answer: the first button of the box confirms.
i16 MnuDeleteAnswer(u16 window, u16 message, u16 wparam, u32 lparam, void (*confirm)(u16 yes),
                    u16 kind, u16 (*fill)(), bool leave_mode_first) {
  if (message != MSG_CLICK) return WinButtonProc(window, message, wparam, lparam);
  // The button in child slot 1 of the box confirms; a click on the other one arrives here too and
  // counts as no.
  const bool yes = WinGetChildSlot(WinGetParent(window), 1) == window;
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  // Called for a no as well, so the code that holds the pending deletion hears of either answer.
  confirm(yes);
  if (yes) {
    // The scroll bar is recounted before the rows are filled, because its value decides which
    // entry the first row shows. After a no the list is unchanged and both calls are skipped.
    MnuFatalUnlessZero(static_cast<u16>(MnuRefillSavedList(kind)));
    MnuFatalUnlessZero(fill());
  }
  const u16 menu = MnuHandle(MNU_WID_PLAYERMENU);
  // The delete button is sent exactly one click: here, before the menu's children are restored, or
  // below, after it and with painting locked.
  if (leave_mode_first) MnuSend(MNU_WID_DELETE_MODE, MSG_CLICK);
  WinRestoreChildren(menu);
  // Painting is held while the delete button handles its click, and one full redraw follows after
  // the unlock.
  WinLockPaint();
  if (!leave_mode_first) MnuSend(MNU_WID_DELETE_MODE, MSG_CLICK);
  WinResetPreviousPointerWindow();
  WinUnlockPaint();
  WinRedrawAll();
  return result;
}
}  // namespace

i16 MnuBuildPlayerRows(u16 parent) {
  FntSelectFont(MNU_ROW_FONT);
  for (u16 n = 0; n < MNU_MATCH_PLAYERS; ++n) {
    u16 row = 0;
    // The ids run on from MNU_WID_FIRST_MATCH_ROW, so the row's procedure gets the player's
    // number, 0 to 3, by subtracting it.
    if (u16 status = WinCreateWindow(&row, static_cast<u16>(MNU_WID_FIRST_MATCH_ROW + n),
                                     MNU_CLS_MATCH_ROW, MNU_STYLE_HIDDEN, MNU_MATCH_X,
                                     static_cast<i16>(MNU_LIST_Y + MNU_ROW_PITCH * n),
                                     MNU_ROW_WIDTH, MNU_ROW_HEIGHT, parent, 0))
      return static_cast<i16>(status);
    if (u16 status = WinSetTextString(row, "", MNU_ROW_FLAGS)) return static_cast<i16>(status);
    // Every row starts in the human colour; MnuPlayerRowProc chooses again by the player's kind
    // when the pointer leaves.
    WinSetTextColours(row, MNU_HUMAN_COLOUR, MNU_ROW_BACKGROUND);
  }
  return 0;
}

i16 MnuBuildPlayerMenu() {
  u16 top = 0;
  // Each later step runs only while status is 0, so the first error skips the rest and still
  // reaches the font reset at the end.
  u16 status = MnuBuildTopWindow(&top, MNU_WID_PLAYERMENU, MNU_CLS_PLAYERMENU, MNU_STYLE_HIDDEN,
                                 "PLRMENU.TGA", 7);
  if (status == 0) status = MnuBuildMenuBar(top, 557, 558, 559, 436, 435);
  if (status == 0) status = MnuBuildWindowRows(top, mnu_menu_top);
  if (status == 0)
    status = WinSetAnimBitmapFromFile(MnuHandle(MNU_WID_ADD_ANIMATION), PTH_DEFAULT,
                                      "ADPR0001.QGB", 1);
  if (status == 0)
    status = WinSetAnimBitmapFromFile(MnuHandle(MNU_WID_REMOVE_ANIMATION), PTH_DEFAULT,
                                      "RMPR0001.QGB", 1);
  // The player list starts as the active one and the round list hidden, in line with the styles of
  // their panels in the table.
  if (status == 0) status = MnuBuildSavedList(mnu_file_list, MNU_STYLE_ACTIVE);
  if (status == 0) status = MnuBuildSavedList(mnu_round_list, MNU_STYLE_HIDDEN);
  if (status == 0) status = MnuBuildSavedRoundPanel(top);
  // Only the table's first row, the heading beside the list; the match rows come next, then the
  // remaining seven rows.
  if (status == 0) status = MnuBuildWindowRows(top, mnu_menu_buttons, 1);
  if (status == 0) status = static_cast<u16>(MnuBuildPlayerRows(top));
  if (status == 0) status = MnuBuildWindowRows(top, mnu_menu_buttons + 1, 7);
  // The next button is built visible but not enabled, and is opened here only if the match already
  // has a player.
  if (status == 0 && PlrGetPlayerCount() > 0) MnuSend(MNU_WID_PLAYER_NEXT, MSG_ENABLE);
  if (status == 0) status = MnuBuildListSwitch(top);
  if (status == 0) status = static_cast<u16>(MnuBuildPlayerCreation());
  // Runs after a failure too, so the caller gets font 0 back in either case.
  FntSelectFont(0);
  return static_cast<i16>(status);
}

i16 MnuResetPlayerMenu() {
  PlrResetAll();
  for (u16 n = 0; n < MNU_MATCH_PLAYERS; ++n)
    MnuSend(static_cast<u16>(MNU_WID_FIRST_MATCH_ROW + n), MSG_HIDE);
  return 0;
}

i16 MnuRefillSavedList(u16 kind) {
  // Any kind other than 1 means the saved rounds; MnuDeleteRoundConfirmProc passes 0.
  const MNU_SAVED_LIST& list = kind == MNU_LIST_FILES ? mnu_file_list : mnu_round_list;
  const u16 scroll = MnuHandle(list.scroll);
  // The entry now on top, read before the step count and values are replaced.
  const u32 first = WinGetSliderValue(scroll);
  // Say 12 entries become 11, so 4 steps become 3. If entry 1 was on top, the position is 3 - 1 -
  // 1 = 1, whose value is again 1. If entry 3 was on top, it can no longer head a full page;
  // position 0 has value 2 and the rows show entries 2 to 10.
  const u16 steps = MnuScrollSteps(list.count());
  // Entry `first` heads the list from step s - 1 - first; past the end, the last page.
  const u16 position = first < steps ? static_cast<u16>(steps - 1 - first) : u16{0};
  if (u16 status = WinSetSliderStepCount(scroll, steps, position)) return static_cast<i16>(status);
  // The values run down from steps - 1, so a new count needs them all laid out again.
  MnuSetListValues(scroll, steps);
  return 0;
}

void MnuSetupPlayersForRound() {
  // The setters below work on the selected player. The loop therefore moves the selection, and
  // this index brings it back afterwards.
  const u16 current = PlrGetCurrentIndex();
  // n counts used slots from 1, so empty slots between players are passed over.
  for (u16 n = 1; n <= PlrGetPlayerCount(); ++n) {
    PlrSelect(PlrFindNthUsedSlot(n), 0);
    PlrSetMulligansLeft(static_cast<u8>(GopGetOption(GOP_MULLIGANS)));
    PlrSetGimmieDistance(static_cast<u8>(GopGetOption(GOP_GIMMIES)));
    PlrSetCourseNumber(static_cast<u16>(CrsGetCurrentCourse()));
  }
  PlrSelect(current, 0);
}

i16 MnuPlayerListModeProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The radio button handles the click first, so that the state read below is the new one.
  const i16 result = WinRadioButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  const bool rounds = WinGetRadioState(window) != 0;
  // The new-player and edit buttons go with the player list only. The delete button is left alone,
  // since both lists have a delete mode.
  for (u16 wid : {MNU_WID_PLAYER_NEW, MNU_WID_EDIT_MODE, MNU_WID_FILE_PANEL})
    MnuShowAndEnable(wid, !rounds);
  MnuShowAndEnable(MNU_WID_ROUND_PANEL, rounds);
  if (rounds) {
    // Edit mode has no meaning for rounds and its button has just been hidden, so the selection
    // returns to adding.
    PlrSetListSelection(PLR_LIST_ADD);
    // The round rows are filled at each switch to them; the switch back to the players does no
    // refill here.
    MnuFatalUnlessZero(SvrFillSavedRoundList());
  }
  MnuFatalUnlessZero(WinSetText(MnuHandle(MNU_WID_LIST_HEADING),
                                rounds ? MNU_TEXT_ROUNDS_HEADING : MNU_TEXT_PLAYERS_HEADING, 0x1800));
  WinRedrawAll();
  return result;
}

i16 MnuSavedPlayerListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
      WinSetTextColour(window, MNU_COLOUR_HOT);
      WinRedrawWindow(window);
      // The animations illustrate adding, so edit and delete mode leave them alone. The remove
      // picture is hidden first because it lies on the same spot.
      if (PlrGetListSelection() == PLR_LIST_ADD) {
        MnuSend(MNU_WID_REMOVE_ANIMATION, MSG_HIDE);
        // A match that already has four players gets no add animation.
        if (PlrGetPlayerCount() < MNU_MATCH_PLAYERS) MnuStartAnimation(MNU_WID_ADD_ANIMATION);
      }
      return 0;
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      switch (PlrGetListSelection()) {
        // Editing takes the row's window id, restores the row's normal colour and returns before
        // the full redraw the other two cases share.
        case PLR_LIST_EDIT:
          WinSetTextColour(window, MNU_HUMAN_COLOUR);
          PlrShowSavedPlayer(WinGetWindowID(window));
          return result;
        case PLR_LIST_DELETE:
          // The file number is stored before the question is asked: the answer arrives later in
          // another procedure, which passes on only yes or no.
          PlrSetDeletePending(PlrGetListedFileNumber(MnuRowEntry(mnu_file_list, window)));
          MnuAskToDelete(MNU_CLS_DELETE_PLAYER_YES);
          break;
        default:
          MnuStopAnimation(MNU_WID_ADD_ANIMATION);
          // Adding passes the row's window id, not the entry that MnuRowEntry works out for
          // deleting. The second argument names the player files as the source; the round rows
          // pass 0.
          MnuFatalUnlessZero(PlrAddFromList(WinGetWindowID(window), PLR_SOURCE_FILES));
          WinSetPointerWindow(0);
          break;
      }
      WinRedrawAll();
      return result;
    }
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, MNU_HUMAN_COLOUR);
      WinRedrawWindow(window);
      MnuStopAnimation(MNU_WID_ADD_ANIMATION);
      WinRedrawWindow(MnuHandle(MNU_WID_ADD_ANIMATION));
      return 0;
    case MSG_DISABLE: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      // Set after the toolkit's procedure has handled the message, so that these colours are the
      // ones that stay.
      WinSetTextColours(window, MNU_DISABLED_COLOUR, MNU_DISABLED_BACKGROUND);
      WinResetPreviousPointerWindow();
      return result;
    }
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuSavedRoundListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
      WinSetTextColour(window, MNU_COLOUR_HOT);
      WinRedrawWindow(window);
      return 0;
    case MSG_HOVER:
      // The panel gets this round's details before it is shown.
      SvrShowRoundInfo(SvrGetListedRoundNumber(MnuRowEntry(mnu_round_list, window)));
      MnuSend(MNU_WID_ROUND_INFO, MSG_SHOW);
      WinRedrawWindow(MnuHandle(MNU_WID_ROUND_INFO));
      return 0;
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      // There are two outcomes here, not three: any selection other than delete adds the round as
      // an opponent.
      if (PlrGetListSelection() == PLR_LIST_DELETE) {
        SvrSetDeletePending(SvrGetListedRoundNumber(MnuRowEntry(mnu_round_list, window)));
        MnuAskToDelete(MNU_CLS_DELETE_ROUND_YES);
      } else {
        MnuStopAnimation(MNU_WID_ADD_ANIMATION);
        // Runs the hover step by hand, so the round's details are up even when the click came
        // before any hover message.
        MnuSavedRoundListProc(window, MSG_HOVER, 0, 0);
        MnuFatalUnlessZero(PlrAddFromList(WinGetWindowID(window), 0));
        WinResetPreviousPointerWindow();
        WinSetPointerWindow(0);
      }
      WinRedrawAll();
      return result;
    }
    case MSG_MOUSELEAVE:
      WinSetTextColour(window, MNU_RECORDED_COLOUR);
      // With the details panel up, hiding it uncovers other windows and the whole screen is
      // redrawn. Otherwise only this row has changed.
      if (WinIsShownByID(MNU_WID_ROUND_INFO)) {
        MnuSend(MNU_WID_ROUND_INFO, MSG_HIDE);
        WinRedrawAll();
      } else {
        WinRedrawWindow(window);
      }
      return 0;
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuPlayerRowProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  switch (message) {
    case MSG_MOUSEENTER:
      WinSetTextColour(window, MNU_COLOUR_HOT);
      WinRedrawWindow(window);
      // The remove animation takes the place of the add one while the pointer is on a match row;
      // the leave case swaps them back.
      MnuSend(MNU_WID_ADD_ANIMATION, MSG_HIDE);
      MnuStartAnimation(MNU_WID_REMOVE_ANIMATION);
      WinRedrawWindow(MnuHandle(MNU_WID_REMOVE_ANIMATION));
      return 0;
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      // Stopped before the player is removed and the screen redrawn, so no timer step is left
      // running for this row.
      MnuStopAnimation(MNU_WID_REMOVE_ANIMATION);
      MnuFatalUnlessZero(
          PlrRemoveFromMatch(static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_MATCH_ROW)));
      WinRedrawAll();
      return result;
    }
    case MSG_MOUSELEAVE: {
      const u16 n = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_MATCH_ROW);
      // The row may hold a person or a recorded opponent, so its normal colour is looked up by
      // kind; a saved row's colour is fixed.
      WinSetTextColour(window, GamGetMatchPlayerKind(n) == GAM_PLAYER_HUMAN ? MNU_HUMAN_COLOUR
                                                                             : MNU_RECORDED_COLOUR);
      WinRedrawWindow(window);
      MnuStopAnimation(MNU_WID_REMOVE_ANIMATION);
      MnuSend(MNU_WID_REMOVE_ANIMATION, MSG_HIDE);
      // The add animation comes back as a still picture; it starts moving only when the pointer
      // enters a saved player's row.
      MnuSend(MNU_WID_ADD_ANIMATION, MSG_SHOW);
      WinRedrawWindow(MnuHandle(MNU_WID_ADD_ANIMATION));
      return 0;
    }
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuPlayerFileScrollProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuScrollProc(mnu_file_list, window, message, wparam, lparam);
}
i16 MnuSavedRoundScrollProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuScrollProc(mnu_round_list, window, message, wparam, lparam);
}

i16 MnuAnimatedButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // lparam carries the number of the frame to draw. Each command draws one frame and sets a timer
  // that sends the same command with the next number.
  if (message == MSG_COMMAND && wparam == CMD_SETSTATE) {
    // The start value of 1 and the test for 0 below keep the remainder from dividing by zero when
    // there are no frames.
    u16 frames = 1;
    WinGetAnimFrame(window, &frames, 1);
    const u16 frame = static_cast<u16>(lparam % (frames ? frames : 1));
    WinSetAnimFrame(window, frame);
    // Without this, starting an animation that is already running would leave two timers at work
    // and the frames would come too fast.
    WinKillTimers(window, MSG_COMMAND);
    // The last frame leads back to the first: with 8 frames, frame 7 sends (7 + 1) % 8 = 0 after
    // 200 ms.
    WinSetTimer(MNU_ANIMATION_STEP_MS, window, MSG_COMMAND, CMD_SETSTATE,
                static_cast<u32>((frame + 1) % (frames ? frames : 1)));
    WinRedrawWindow(window);
    return 0;
  }
  // A timer must not go on sending commands to a window that is gone.
  if (message == MSG_DESTROY) WinKillTimers(window, MSG_COMMAND);
  return WinBitmapProc(window, message, wparam, lparam);
}

i16 MnuDeletePlayerConfirmProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuDeleteAnswer(window, message, wparam, lparam, PlrConfirmDelete, MNU_LIST_FILES,
                         PlrFillPlayerFileList, false);
}
i16 MnuDeleteRoundConfirmProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuDeleteAnswer(window, message, wparam, lparam, SvrConfirmDelete, 0,
                         SvrFillSavedRoundList, true);
}

void MnuInstallPlayerMenuProcs() {
  // The ids here must be the ones the tables and list records use; a class missing from this table
  // would not get its procedure from this function.
  const struct {
    u16 class_id;
    WINPROC proc;
  } procs[] = {
      {MNU_CLS_LIST_MODE, MnuPlayerListModeProc},
      {MNU_CLS_MATCH_ROW, MnuPlayerRowProc},
      {MNU_CLS_SAVED_PLAYER_ROW, MnuSavedPlayerListProc},
      {MNU_CLS_SAVED_ROUND_ROW, MnuSavedRoundListProc},
      {MNU_CLS_FILE_SCROLL, MnuPlayerFileScrollProc},
      {MNU_CLS_ROUND_SCROLL, MnuSavedRoundScrollProc},
      {MNU_CLS_ANIMATION, MnuAnimatedButtonProc},
      {MNU_CLS_DELETE_PLAYER_YES, MnuDeletePlayerConfirmProc},
      {MNU_CLS_DELETE_ROUND_YES, MnuDeleteRoundConfirmProc},
  };
  for (const auto& p : procs) GamSetScreenClassProc(p.class_id, p.proc);
  // MnuBuildPlayerMenu builds the player creation screen as well, so its procedures are installed
  // along with these.
  MnuInstallPlayerCreationProcs();
}
