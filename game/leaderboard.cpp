// The leaderboard (see leaderboard.h).
#include "game/leaderboard.h"

#include <cstdio>

#include "core/error.h"
#include "core/memory.h"
#include "core/paths.h"
#include "course/course.h"
#include "game/music.h"
#include "game/options.h"
#include "game/player.h"
#include "game/scorecard.h"
#include "game/scoring.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"

namespace {
enum : u16 {
  LDB_CLS_LEADERBOARD = 193,
  LDB_CHILD_SLOTS = 10,
  LDB_ROW_CHILDREN = 6,
  LDB_HOLE_CELLS = 20,  // 18 holes and the two nines' subtotals
  LDB_HOLES = 18,
  LDB_NINE = 9,
  LDB_ROW_WIDTH = 244,
  LDB_ROW_HEIGHT = 20,
  LDB_CMD_FOLLOW_VIEW = 37,
  LDB_FONT_CELL = 6,
  LDB_FONT_ROW = 8,
  // The LDB_TEXT_ numbers name strings in the text table. SccMakeText gets such a number with a
  // null string, or 0 with a string made here.
  LDB_TEXT_VIEW = 381,
  LDB_TEXT_SCORE = 178,
  LDB_TEXT_HOLE = 174,
  LDB_TEXT_STROKES = 180,
  LDB_TEXT_TIE = 420,
  LDB_HEADING_FLAGS = 0x1a01,
  LDB_VALUE_FLAGS = 0xa01,
  LDB_CELL_FLAGS = 0xa00,
  LDB_NAME_FLAGS = 0x801,
  LDB_BUTTON_FLAGS = 0x1210,
  LDB_MUSIC_FADE = 3,
  LDB_MENU_MUSIC = 0,
  LDB_BOX_NOTICE = 3,
};
// A row's top is 123 + step * row: 123, 147, 171 in the compact view and 123, 167, 211 in the
// detailed one. The wider step leaves room for the second nine, which starts 18 below the first
// and is 18 high, so 36 of the 44 are used.
const i16 LDB_ROW_X = 54, LDB_ROW_Y = 123, LDB_COMPACT_STEP = 24, LDB_DETAILED_STEP = 44;
const i16 LDB_HOLES_X = 301, LDB_CELL_STEP = 30, LDB_SUBTOTAL_X = 571, LDB_SECOND_NINE_DY = 18;
const u16 LDB_CELL_W = 30, LDB_CELL_H = 18;
const SCC_COLOURS ldb_view_label = {32, 18}, ldb_score_heading = {44, 42};
const SCC_COLOURS ldb_view_heading = {44, 36}, ldb_text = {51, 84}, ldb_done = {32, 47};
const SCC_COLOURS ldb_name = {32, 35}, ldb_recorded_name = {2, 35}, ldb_score = {32, 28};
const SCC_COLOURS ldb_hole = {32, 31}, ldb_subtotal = {32, 81};
const u8 LDB_CELL_BACKGROUND = 81;

// Shared by the window procedures: LdbFollowView reads it when a row is told to follow the view,
// so it must be stored before that command goes out.
u16 ldb_view = LDB_DETAILED;

u16 LdbHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
u16 LdbBoard() { return LdbHandle(WID_LEADERBOARD); }
u16 LdbMatchType() { return GopGetOption(GOP_MATCH_TYPE); }
i16 LdbRowY(u16 row, i16 step) { return static_cast<i16>(LDB_ROW_Y + step * row); }

// The current player's total strokes: the finished holes in order up to the first hole with
// strokes that is not finished, which makes it " -".
void LdbTotalStrokes(char* text, size_t size) {
  // Strokes of 4 and 5 on finished holes give "9"; a third hole with 2 strokes that is not played
  // out turns the whole text into " -". Holes without strokes are skipped, so a player who has not
  // started gets "0".
  i32 sum = 0;
  for (u16 hole = 1; hole <= LDB_HOLES; ++hole) {
    const i8 strokes = PlrGetHoleScore(hole);
    if (strokes == 0) continue;
    if (!PlrGetHolePlayedOut(hole)) {
      std::snprintf(text, size, " -");
      return;
    }
    sum += strokes;
  }
  std::snprintf(text, size, "%d", sum);
}

// The score total: in stroke play a total over par with its plus sign.
void LdbScoreTotal(char* text, size_t size) {
  // Three over par reads "+3" in stroke play; level and under par read "0" and "-2". In the other
  // match types the total is points or holes rather than par, so it gets no plus sign.
  const i16 total = PlrGetScoreTotal();
  std::snprintf(text, size, LdbMatchType() == 0 && total > 0 ? "+%-d" : "%-d", total);
}

// The hole panel's children that stand for the view: the hole (compact), the total strokes and
// the hole panel (detailed).
void LdbFollowView(u16 panel) {
  // The hole number and the total strokes stand at the same place in the row, so just one of them
  // may be visible at a time.
  const bool detailed = ldb_view == LDB_DETAILED;
  const u16 hide = detailed ? MSG_HIDE : MSG_SHOW, show = detailed ? MSG_SHOW : MSG_HIDE;
  WinSendMessage(WinGetChild(panel, LDB_ROW_HOLE), hide, 0, 0);
  WinSendMessage(WinGetChild(panel, LDB_ROW_STROKES), show, 0, 0);
  WinSendMessage(WinGetChild(panel, LDB_ROW_HOLES), show, 0, 0);
}
}  // namespace

// Works on the current player, whom LdbBuildRow has selected. The panel starts hidden and is
// placed at the detailed spacing at once, although the row itself is built at the compact one: it
// is shown in the detailed view only, and LdbRowPanelProc does not move it.
u16 LdbBuildHolePanel(u16 row_panel, u16 row) {
  const i16 y = LdbRowY(row, LDB_DETAILED_STEP);
  u16 panel = 0;
  if (u16 s = WinCreateWindow(&panel, WinAllocWindowID(), CLS_BITMAP, WSTYLE_HIDDEN, LDB_HOLES_X, y,
                              0, 0, row_panel, LDB_HOLE_CELLS))
    return s;
  if (u16 s = WinSetBitmapFromFile(panel, PTH_DEFAULT, "LBHOLEBK.TGA", 1)) return s;
  const u8 tee = PlrGetTeeSet();
  i32 subtotal = 0;
  bool unfinished = false;
  char text[16];
  for (u16 hole = 1; hole <= LDB_HOLES; ++hole) {
    const i16 line_y = static_cast<i16>(hole > LDB_NINE ? y + LDB_SECOND_NINE_DY : y);
    const i8 strokes = PlrGetHoleScore(hole);
    // Strokes alone do not finish a hole. One that was begun but not played out shows " -", and
    // one without strokes stays blank.
    const bool finished = strokes != 0 && PlrGetHolePlayedOut(hole);
    u8 colour = SCC_COLOUR_PLAIN;
    if (finished) {
      std::snprintf(text, sizeof text, "%d", strokes);
      subtotal += strokes;
      // The colour depends on the strokes against par, and par is asked for the current player's
      // tee set.
      colour = SccScoreColour(strokes, CrsGetInfo(CRSINFO_HOLE_PAR, hole, tee));
    } else if (strokes != 0) {
      std::snprintf(text, sizeof text, " -");
      // One unfinished hole blanks the subtotal of its nine, since a sum without it would look
      // final.
      unfinished = true;
    } else {
      std::snprintf(text, sizeof text, " ");
    }
    // The column starts again for the second nine: hole 1 stands at 301, hole 9 at 541 and hole 10
    // at 301 again, one line lower. The subtotal at 571 follows the ninth cell directly.
    const i16 x = static_cast<i16>(LDB_HOLES_X + LDB_CELL_STEP * ((hole - 1) % LDB_NINE));
    if (u16 s = SccMakeText(0, CLS_TEXT, 0, x, line_y, LDB_CELL_W, LDB_CELL_H, panel, LDB_FONT_CELL,
                            0, text, LDB_CELL_FLAGS, {colour, LDB_CELL_BACKGROUND}))
      return s;
    // Only holes 9 and 18 go on to write a subtotal. It uses the line_y of the hole just written,
    // so it lands on the line of its own nine.
    if (hole % LDB_NINE != 0) continue;
    // A nine with no strokes is left blank rather than shown as 0. Holes not started do not blank
    // it: a 4 and a 5 with seven empty holes give "9".
    if (subtotal != 0 && !unfinished)
      std::snprintf(text, sizeof text, "%d", subtotal);
    else
      std::snprintf(text, sizeof text, " ");
    if (u16 s = SccMakeText(0, CLS_TEXT, 0, LDB_SUBTOTAL_X, line_y, LDB_CELL_W, LDB_CELL_H, panel,
                            LDB_FONT_CELL, 0, text, LDB_CELL_FLAGS, ldb_subtotal))
      return s;
    // The second nine is summed and judged on its own.
    subtotal = 0;
    unfinished = false;
  }
  return 0;
}

// Standings count from 1 and rows from 0, so row 0 is the leader. The children must be made in the
// order of the LDB_ROW_ values, because LdbFollowView and LdbRowPanelProc find them by that index;
// a child put in between would shift those after it. The row starts at the compact spacing, and
// LdbSetView later moves it to where the view wants it.
u16 LdbBuildRow(u16 parent, u16 row) {
  SCC_KEEP_PLAYER kept;
  PlrSelect(PlrGetByStanding(static_cast<u16>(row + 1)), 0);
  const i16 y = LdbRowY(row, LDB_COMPACT_STEP);
  u16 panel = 0, curve = 0;
  if (u16 s =
          WinCreateWindow(&panel, static_cast<u16>(LDB_WID_FIRST_ROW + row), LDB_CLS_ROW, 0,
                          LDB_ROW_X, y, LDB_ROW_WIDTH, LDB_ROW_HEIGHT, parent, LDB_ROW_CHILDREN))
    return s;
  if (u16 s =
          WinCreateWindow(&curve, WinAllocWindowID(), CLS_BITMAP, 0, LDB_ROW_X, y, 0, 0, panel, 0))
    return s;
  if (u16 s = WinSetBitmapFromFile(curve, PTH_DEFAULT, "LBCURVE.TGA", 1)) return s;
  char name[PLR_NAME_BYTES], text[16];
  PlrGetNameText(name, 0);
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 66, y, 144, 19, panel, LDB_FONT_ROW, 0, name,
                          LDB_NAME_FLAGS, PlrIsRecorded() ? ldb_recorded_name : ldb_name))
    return s;
  LdbScoreTotal(text, sizeof text);
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 193, y, 60, 19, panel, LDB_FONT_ROW, 0, text,
                          LDB_VALUE_FLAGS, ldb_score))
    return s;
  std::snprintf(text, sizeof text, "%d", PlrGetHoleNumber());
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 253, y, 48, 19, panel, LDB_FONT_ROW, 0, text,
                          LDB_VALUE_FLAGS, ldb_hole))
    return s;
  LdbTotalStrokes(text, sizeof text);
  // Made hidden on the same spot as the hole number above; LdbFollowView swaps the two.
  if (u16 s = SccMakeText(0, CLS_TEXT, WSTYLE_HIDDEN, 253, y, 48, 19, panel, LDB_FONT_ROW, 0, text,
                          LDB_VALUE_FLAGS, ldb_hole))
    return s;
  return LdbBuildHolePanel(panel, row);
}

// Expects the rows to exist already: it changes the windows it finds and makes none. Each row
// first shows or hides its own children, then moves, and LdbRowPanelProc takes the children along.
void LdbSetView(u16 view) {
  ldb_view = view;
  const bool detailed = view == LDB_DETAILED;
  WinSendMessageByID(LDB_WID_COMPACT_HEADING, detailed ? MSG_HIDE : MSG_SHOW, 0, 0);
  WinSendMessageByID(LDB_WID_DETAILED_HEADING, detailed ? MSG_SHOW : MSG_HIDE, 0, 0);
  const i16 step = detailed ? LDB_DETAILED_STEP : LDB_COMPACT_STEP;
  // The rows are found by their consecutive window ids, so the first free id ends the loop: four
  // players use 3021 to 3024 and it stops at 3025. A gap in the ids would leave the later rows in
  // the old view.
  for (u16 row = 0; WinIsWindowIDInUse(static_cast<u16>(LDB_WID_FIRST_ROW + row)); ++row) {
    const u16 panel = LdbHandle(static_cast<u16>(LDB_WID_FIRST_ROW + row));
    WinSendMessage(panel, MSG_COMMAND, LDB_CMD_FOLLOW_VIEW, 0);
    WinSendMessage(panel, MSG_MOVE, 0, WinPackPoint(LDB_ROW_X, LdbRowY(row, step)));
  }
}
u16 LdbGetView() { return ldb_view; }

// A leaderboard that is still open is closed first, because the window ids are fixed. The first
// step that fails ends the building and its status is returned.
u16 LdbBuildLeaderboard() {
  SccCloseScreen(WID_LEADERBOARD);
  const u8 tee = PlrGetTeeSet();
  u16 board = 0, frame = 0, toggle = 0;
  if (u16 s = WinCreateWindow(&board, WID_LEADERBOARD, LDB_CLS_LEADERBOARD, WSTYLE_ENABLED, 0, 0,
                              640, 480, WIN_ROOT, LDB_CHILD_SLOTS))
    return s;
  if (u16 s = WinSetBitmapFromFile(board, PTH_DEFAULT, "LEADBG.TGA", 0)) return s;
  if (u16 s = SccBuildTitle(board, 0, CLS_TEXT, 0, CLS_TEXT)) return s;
  if (u16 s = SccBuildTeePanel(board, tee)) return s;
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 60, 411, 118, 17, board, LDB_FONT_CELL, LDB_TEXT_VIEW,
                          nullptr, 0x1801, ldb_view_label))
    return s;
  if (u16 s = WinCreateWindow(&frame, WinAllocWindowID(), CLS_RECT, 0, 178, 411, 24, 17, board, 0))
    return s;
  if (u16 s = WinSetRectStyle(frame, RECT_FILLED, 12, 0)) return s;
  if (u16 s = WinCreateWindow(&toggle, WinAllocWindowID(), LDB_CLS_VIEW, WSTYLE_ENABLED, 184, 413,
                              0, 0, board, 0))
    return s;
  if (u16 s = WinSetRadioLook(toggle, 0)) return s;
  // The button starts selected because LdbViewToggleProc reads that state as the detailed view,
  // the one set below.
  WinSendMessage(toggle, MSG_SELECT, 0, 0);
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 193, 105, 60, 19, board, LDB_FONT_CELL, LDB_TEXT_SCORE,
                          nullptr, LDB_HEADING_FLAGS, ldb_score_heading))
    return s;
  if (u16 s =
          SccMakeText(LDB_WID_COMPACT_HEADING, CLS_TEXT, WSTYLE_HIDDEN, 253, 105, 48, 19, board,
                      LDB_FONT_CELL, LDB_TEXT_HOLE, nullptr, LDB_HEADING_FLAGS, ldb_view_heading))
    return s;
  if (u16 s =
          SccMakeText(LDB_WID_DETAILED_HEADING, CLS_TEXT, 0, 253, 105, 48, 19, board, LDB_FONT_CELL,
                      LDB_TEXT_STROKES, nullptr, LDB_HEADING_FLAGS, ldb_view_heading))
    return s;
  for (u16 row = 0, count = PlrGetPlayerCount(); row < count; ++row)
    if (u16 s = LdbBuildRow(board, row)) return s;
  // Must come after the rows are built: they stand at the compact spacing with their detailed
  // parts hidden, and this call moves them to 44 apart and shows those parts.
  LdbSetView(LDB_DETAILED);
  u16 text = 0;
  if (u16 s = WinCreateWindow(&text, LDB_WID_TEXT, CLS_TEXT, 0, 270, 371, 288, 90, board, 0))
    return s;
  FntSelectFont(LDB_FONT_CELL);
  MEMHANDLE description = 0;
  if (u16 s = CrsShowDescription(CrsGetCurrentCourse(), &description, 0)) return s;
  // The handle is needed only for the call above and is released here.
  MemFreeMemory(&description);
  WinSetTextColours(text, ldb_text.text, ldb_text.background);
  u16 done = 0;
  if (u16 s = WinCreateWindow(&done, WID_LEADERBOARDDONE, LDB_CLS_DONE, WSTYLE_ENABLED, 524, 456, 0,
                              0, board, 0))
    return s;
  FntSelectFont(LDB_FONT_CELL);
  if (u16 s = WinSetNavButtonText(done, SCC_TEXT_LEAVE, LDB_BUTTON_FLAGS)) return s;
  WinSendMessage(done, MSG_COMMAND, CMD_REFRESH, 1);
  WinSetTextColours(done, ldb_done.text, ldb_done.background);
  FntSelectFont(0);
  return 0;
}

// The totals are compared between the first two places only. Second place is read first, so that
// the leader is the player selected when the name is fetched. Totals of -3 and -3 give the tie
// text, -3 and -1 the leader's name followed by the wins text.
void LdbShowWinner() {
  if (PlrGetPlayerCount() < 2) return;
  SCC_KEEP_PLAYER kept;
  PlrSelect(PlrGetByStanding(2), 0);
  const i16 second = PlrGetScoreTotal();
  PlrSelect(PlrGetByStanding(1), 0);
  char text[PLR_NAME_BYTES + 128];
  if (PlrGetScoreTotal() == second) {
    std::snprintf(text, sizeof text, "%s", WinGetTextByID(LDB_TEXT_TIE));
  } else {
    char name[PLR_NAME_BYTES];
    PlrGetNameText(name, 0);
    std::snprintf(text, sizeof text, "%s %s", name, WinGetTextByID(SCC_TEXT_WINS));
  }
  if (u16 s = WinMessageBox(LdbBoard(), LDB_BOX_NOTICE, text, 0, 0)) ErrFatal(s);
}

// Moves the row's parts with the row. The new y comes from the message, while each child keeps its
// own x. The loop stops at LDB_ROW_STROKES and so leaves out the hole panel, which was built at
// its detailed position and is hidden in the compact view.
i16 LdbRowPanelProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message == MSG_COMMAND && wparam == LDB_CMD_FOLLOW_VIEW) {
    LdbFollowView(window);
    return 0;
  }
  const i16 result = WinDefWindowProc(window, message, wparam, lparam);
  if (message == MSG_MOVE)
    for (u16 child = LDB_ROW_CURVE; child <= LDB_ROW_STROKES; ++child) {
      const u16 w = WinGetChild(window, child);
      i16 x, y;
      u16 width, height;
      WinGetRect(w, &x, &y, &width, &height);
      WinSendMessage(w, MSG_MOVE, 0, WinPackPoint(x, WinPointY(lparam)));
    }
  return result;
}

// The radio button's own procedure runs first, so on a click the state read below is the new one.
i16 LdbViewToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinRadioButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  LdbSetView(WinGetRadioState(window) ? LDB_DETAILED : LDB_COMPACT);
  WinRedrawAll();
  return result;
}

// The order matters: GamStartMusic returns at once while music is flagged as playing, so the
// leaderboard music has to be stopped before the menu music can start. The board is closed last
// because this button is one of its children, and the result was taken before that.
i16 LdbDoneButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  GamStopMusic(LDB_MUSIC_FADE);
  GamStartMusic(LDB_MENU_MUSIC);
  SccRoundFlow()->quit_round();
  SccCloseScreen(WID_LEADERBOARD);
  return result;
}

// Changes the stored view only; windows already open are not told.
void LdbResetModule() { ldb_view = LDB_DETAILED; }
