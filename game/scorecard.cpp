// The scorecard (see scorecard.h).
#include "game/scorecard.h"

#include <algorithm>
#include <cstdio>

#include "core/cdrom.h"
#include "core/error.h"
#include "core/paths.h"
#include "course/course.h"
#include "course/scene/loader.h"
#include "game/distance.h"
#include "game/handicap.h"
#include "game/options.h"
#include "game/player.h"
#include "game/profile.h"
#include "game/roundflow.h"
#include "game/scoring.h"
#include "game/shotfiles.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/msgbox.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "gfx/toolkit/windowids.h"
#include "screens/questionboxes.h"
#include "screens/savescreen.h"

namespace {
// Window ids, texts, fonts and flags of the card. Cells are found again by id when the other nine
// is shown, so the runs of ids built up from the first ones here must not overlap.
enum : u16 {
  SCC_CLS_SCORECARD = 192,
  SCC_CHILD_SLOTS = 157,
  SCC_WID_TITLE = 1540,
  SCC_WID_MATCH_TYPE = 1541,
  SCC_WID_HOLE_LABEL = 1350,
  SCC_WID_PAR_LABEL = 1351,
  SCC_WID_INDEX_LABEL = 1352,
  SCC_WID_TOTAL_LABEL = 1355,
  SCC_WID_FIRST_TEE_NAME = 1530,
  SCC_COLUMNS = 9,
  SCC_TEE_SETS = 4,
  SCC_PLAYER_ROWS = 4,  // the places on the card; a fifth player takes the first again
  SCC_LOGO_PATH = 9,    // the program folder
  // Game texts.
  SCC_TEXT_BACK_NINE = 97,
  SCC_TEXT_FRONT_NINE = 98,
  SCC_TEXT_HOLE = 174,
  SCC_TEXT_INDEX = 175,
  SCC_TEXT_GROSS = 176,
  SCC_TEXT_NET = 177,
  SCC_TEXT_SCORE = 178,
  SCC_TEXT_TOTAL = 179,
  SCC_TEXT_SAVE_GAME = 321,
  SCC_TEXT_SAVE_ROUND = 322,
  SCC_TEXT_ROUND_SAVED = 401,
  SCC_TEXT_SAVE_QUESTION = 417,
  SCC_TEXT_HALVED = 419,
  SCC_TEXT_AND = 421,
  SCC_TEXT_HANDICAP = 422,
  SCC_TEXT_UP = 424,
  // Text flags.
  SCC_LABEL_FLAGS = 0x1800,
  SCC_VALUE_FLAGS = 0x800,
  SCC_FILLED_LABEL_FLAGS = 0x1801,
  SCC_FILLED_VALUE_FLAGS = 0x801,
  SCC_TEE_NAME_FLAGS = 0x1c00,
  SCC_BUTTON_FLAGS = 0x1210,
  // Fonts.
  SCC_FONT_TITLE = 11,
  SCC_FONT_LABEL = 8,
  SCC_FONT_CELL = 6,
  // Boxes.
  SCC_BOX_QUESTION = 1,
  SCC_BOX_NOTICE = 3,
  SCC_KEY_ENTER = 13,
  SCC_KEY_ESCAPE = 27,
  SCC_MATCH_PLAY = 1,
  SCC_POINTS = 2,
  SCC_LEAST_HOLES_TO_SAVE = 9,
  SCC_DISC_TEE = 0,
  SCC_DISTANCE_STYLE = 24,  // yards or whole metres, no unit
};
// Pixel positions of the grid. A player takes two rows, the second SCC_SECOND_ROW below the first,
// and the next player starts SCC_ROW_STEP further down.
const i16 SCC_ROW_Y = 156, SCC_ROW_STEP = 41, SCC_SECOND_ROW = 18;
const i16 SCC_TEE_ROW_Y = 324, SCC_TEE_ROW_STEP = 21;
const i16 SCC_CELL_X = 270, SCC_CELL_STEP = 33, SCC_LABEL_X = 214;
const i16 SCC_HEADER_TOTAL_X = 563, SCC_TOTAL_X = 567;
const i16 SCC_HOLE_ROW_Y = 87, SCC_PAR_ROW_Y = 108, SCC_INDEX_ROW_Y = 129;
const char SCC_HALVED_MARK = static_cast<char>(171);  // the half sign of code page 850

// Colour pairs of the card's texts.
const SCC_COLOURS scc_title = {32, 28}, scc_nine = {42, 78}, scc_hole_label = {20, 36};
const SCC_COLOURS scc_row_label = {28, 36}, scc_hole_number = {3, 79}, scc_par = {38, 79};
const SCC_COLOURS scc_name = {32, 35}, scc_recorded_name = {2, 35}, scc_player_label = {28, 42};
const SCC_COLOURS scc_handicap_label = {31, 36}, scc_handicap = {28, 36}, scc_total = {9, 78};
const SCC_COLOURS scc_tee_name = {40, 36}, scc_length = {36, 80}, scc_button = {32, 33};
const SCC_COLOURS scc_continue = {32, 47}, scc_tee_panel = {31, 38}, scc_tee_par = {20, 38};
const u8 SCC_CELL_BACKGROUND = 78;

// The calls by which the card's buttons act on the round and the disc. They go through the
// scc_flow copy, so SccSetRoundFlow can replace them without touching the button procedures.
const SCC_ROUND_FLOW scc_real_flow = {
    GamContinueAfterHoleOut, GamEndRound,     GamQuitRound,
    PnlAskQuitRound,         CdrSelectCourse, CdrIdentifyCourseDisc};
SCC_ROUND_FLOW scc_flow = scc_real_flow;
u16 scc_front_nine = 1;  // 1 while holes 1-9 are shown
// Kept from the build so that the par and index rows stay on one tee set when the nine is toggled,
// whoever is current by then.
u16 scc_tee_set = 0;     // the current player's when the card was built

u16 SccHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
// The card is looked up by id at each use, so no handle has to be cleared when it is closed.
u16 SccCard() { return SccHandle(WID_SCORECARD); }
u16 SccMatchType() { return GopGetOption(GOP_MATCH_TYPE); }
bool SccHandicapsInUse() { return GopGetOption(GOP_USE_HANDICAPS) == 1; }
// Columns run from 0 to 8: column 0 is hole 1 or hole 10, column 8 is hole 9 or hole 18.
u16 SccHoleOfColumn(u16 column) { return static_cast<u16>(column + (scc_front_nine ? 1 : 10)); }
i16 SccPlayerY(u16 player) {
  // Player 1 gets y 197; player 4 wraps round to 156, the place of player 0.
  return static_cast<i16>(SCC_ROW_Y + SCC_ROW_STEP * (player % SCC_PLAYER_ROWS));
}
i16 SccTeeY(u16 tee) { return static_cast<i16>(SCC_TEE_ROW_Y + SCC_TEE_ROW_STEP * tee); }
// The last column, 8, starts at x 534, short of the totals at 563 and 567.
i16 SccCellX(u16 column) { return static_cast<i16>(SCC_CELL_X + SCC_CELL_STEP * column); }
u16 SccHolePar(u16 hole, u16 tee) { return CrsGetInfo(CRSINFO_HOLE_PAR, hole, tee); }

// A label of the card (class 30) sized by its text.
u16 SccMakeLabel(u16 wid, i16 x, i16 y, u16 font, u16 text, const char* literal,
                 SCC_COLOURS colours) {
  // A literal takes precedence over a text number and is set with its own flags. Width and height
  // 0 leave the size to the text.
  return SccMakeText(wid, CLS_LABEL, 0, x, y, 0, 0, SccCard(), font, text, literal,
                     literal ? SCC_VALUE_FLAGS : SCC_LABEL_FLAGS, colours);
}
// A cell's text and colours, on a card built or being built.
u16 SccSetCell(u16 wid, const char* text, u8 colour, u8 background) {
  const u16 window = SccHandle(wid);
  if (u16 status = WinSetTextString(window, text, SCC_VALUE_FLAGS)) return status;
  WinSetTextColours(window, colour, background);
  return 0;
}
// The cell made when the card is built (in its font), else refilled.
u16 SccCell(bool make, u16 wid, i16 x, i16 y, const char* text, u8 colour, u8 background,
            u16 font = SCC_FONT_CELL) {
  // The build and a later refill must pass the same id, as the refill finds the window by it.
  // Position and font matter only when the cell is made.
  if (make) return SccMakeLabel(wid, x, y, font, 0, text, {colour, background});
  return SccSetCell(wid, text, colour, background);
}

// A row of nine cells from x 270 at y, the column's text and colour given by a function.
template <class F>
u16 SccFillNine(bool make, u16 first_wid, i16 y, F cell, u16 font = SCC_FONT_CELL) {
  // The cell functions print up to 8 bytes here or have a distance formatted into it, so it must
  // hold the longer of the two.
  char text[GAM_DISTANCE_TEXT_BYTES];
  for (u16 column = 0; column < SCC_COLUMNS; ++column) {
    // Set anew for each column, so a cell function that leaves the colour alone gets the plain one
    // and not its neighbour's.
    u8 colour = SCC_COLOUR_PLAIN, background = SCC_CELL_BACKGROUND;
    // Called once for each column in hole order; the callers rely on this to add up their totals
    // inside the function.
    cell(SccHoleOfColumn(column), text, &colour, &background);
    if (u16 s = SccCell(make, static_cast<u16>(first_wid + column), SccCellX(column), y, text,
                        colour, background, font))
      return s;
  }
  return 0;
}
// A total of holes 1-9, added while the back nine is shown.
template <class F>
i32 SccFrontNineAdded(F value) {
  // Stays 0 while the front nine is shown, as its cells have already been added. With the back
  // nine up it supplies holes 1-9, so the total covers all 18.
  i32 sum = 0;
  if (!scc_front_nine)
    for (u16 hole = 1; hole <= SCC_COLUMNS; ++hole) sum += value(hole);
  return sum;
}

// The hole numbers, pars (with their total) and stroke indexes of the nine shown, from the
// card's tee set.
u16 SccFillHoleNumbers(bool make) {
  return SccFillNine(make, SCC_WID_FIRST_HOLE, SCC_HOLE_ROW_Y,
                     [](u16 hole, char* text, u8* colour, u8* background) {
                       std::snprintf(text, 8, "%2u", hole);
                       *colour = scc_hole_number.text, *background = scc_hole_number.background;
                     });
}
// The total is gathered while the cells are filled. With 36 on each nine, the front view shows 36
// and the back view 36 + 36 = 72.
u16 SccFillPars(bool make) {
  i32 total = 0;
  if (u16 s = SccFillNine(
          make, SCC_WID_FIRST_PAR, SCC_PAR_ROW_Y,
          [&total](u16 hole, char* text, u8* colour, u8* background) {
            const u16 par = SccHolePar(hole, scc_tee_set);
            total += par;
            std::snprintf(text, 8, "%2u", par);
            *colour = scc_par.text, *background = scc_par.background;
          },
          SCC_FONT_LABEL))
    return s;
  total += SccFrontNineAdded([](u16 hole) { return SccHolePar(hole, scc_tee_set); });
  char text[8];
  std::snprintf(text, sizeof text, "%2u", static_cast<u16>(total));
  return SccCell(make, SCC_WID_PAR_TOTAL, SCC_HEADER_TOTAL_X, SCC_PAR_ROW_Y, text, scc_par.text,
                 scc_par.background, SCC_FONT_LABEL);
}
u16 SccFillIndexes(bool make) {
  return SccFillNine(
      make, SCC_WID_FIRST_INDEX, SCC_INDEX_ROW_Y,
      [](u16 hole, char* text, u8* colour, u8* background) {
        std::snprintf(text, 8, "%2u", CrsGetInfo(CRSINFO_STROKE_INDEX, hole, scc_tee_set));
        *colour = scc_hole_number.text, *background = scc_hole_number.background;
      },
      SCC_FONT_LABEL);
}

// The hole lengths from a tee set, in the units option's yards or whole metres, and their total.
u16 SccFillLengths(bool make, u16 tee) {
  // Each tee row takes ten ids: the total at first - 1, then nine cells from first to first + 8.
  // The next row's total follows at first + 9.
  const u16 first = static_cast<u16>(SCC_WID_FIRST_LENGTH + 10 * tee);
  const auto length = [tee](u16 hole) { return i32{CrsGetInfo(CRSINFO_HOLE_LENGTH, hole, tee)}; };
  i32 total = 0;
  if (u16 s = SccFillNine(make, first, SccTeeY(tee),
                          [&](u16 hole, char* text, u8* colour, u8* background) {
                            // The sum is of the course's own lengths and is converted once at the
                            // end, so in whole metres it can differ from the sum of the cells
                            // shown.
                            total += length(hole);
                            // The formatter is given the length with 16 fraction bits: 400 goes in
                            // as 400 * 65536.
                            GamFormatDistance(text, length(hole) << 16, SCC_DISTANCE_STYLE);
                            *colour = scc_length.text, *background = scc_length.background;
                          }))
    return s;
  total += SccFrontNineAdded(length);
  char text[GAM_DISTANCE_TEXT_BYTES];
  GamFormatDistance(text, total << 16, SCC_DISTANCE_STYLE);
  return SccCell(make, static_cast<u16>(first - 1), SCC_TOTAL_X, SccTeeY(tee), text,
                 scc_length.text, scc_length.background);
}

// The first row's value of a hole for the current player: in net mode (match or points play
// with handicaps) the net strokes, and 0 on a hole without strokes; otherwise the strokes.
bool SccNetMode() {
  // The other match types keep plain strokes in the first row even with handicaps in use.
  const u16 type = SccMatchType();
  return (type == SCC_MATCH_PLAY || type == SCC_POINTS) && SccHandicapsInUse();
}
i32 SccStrokesValue(u16 hole) {
  const i8 strokes = PlrGetHoleScore(hole);
  if (!SccNetMode()) return strokes;
  // A hole without strokes is answered here, so no net score is worked out for a hole that has not
  // been started.
  return strokes != 0 ? PlrGetNetHoleScore(hole) : 0;
}

// The current player's first row (player i of the card): blanks for a hole left blank (and any 0
// outside net mode), " -" while a hole is not finished, else the value in its score class's
// colour; the total of the values (none in match play).
u16 SccFillStrokesRow(bool make, u16 player) {
  const i16 y = SccPlayerY(player);
  // Ten ids per player, with the total just before the cells. The id is not wrapped as the y is,
  // so a fifth player has windows of his own over the first player's place.
  const u16 first = static_cast<u16>(SCC_WID_FIRST_STROKES + 10 * player);
  // Scores are coloured against the par of the player's own tees, which may differ from the tee
  // set of the par row.
  const u8 tee = PlrGetTeeSet();
  i32 total = 0;
  if (u16 s = SccFillNine(make, first, y, [&](u16 hole, char* text, u8* colour, u8*) {
        const i32 value = SccStrokesValue(hole);
        // Added before the text is chosen, so strokes on a hole still being played count in the
        // total while the cell shows a dash.
        total += value;
        // A 0 can be a real net score: a hole in one with one stroke received has 1 stroke and
        // value 0, and goes on to show " 0". Outside net mode 0 means no strokes.
        if (value == 0 && (!SccNetMode() || PlrGetHoleScore(hole) == 0)) {
          std::snprintf(text, 8, "  ");
        } else if (!PlrGetHolePlayedOut(hole)) {
          std::snprintf(text, 8, " -");
        } else {
          // %d: a net score below 0 (a hole in one with two strokes received) reads as such.
          std::snprintf(text, 8, "%2d", value);
          // A net 0 keeps the plain colour; other values are classed against par.
          if (value != 0) *colour = SccScoreColour(value, SccHolePar(hole, tee));
        }
      }))
    return s;
  total += SccFrontNineAdded(SccStrokesValue);
  char text[8];
  if (SccMatchType() == SCC_MATCH_PLAY)
    std::snprintf(text, sizeof text, "  ");
  else
    std::snprintf(text, sizeof text, "%3d", total);
  // In match play the total cell is still made, with blanks, so that a refill finds its window.
  return SccCell(make, static_cast<u16>(first - 1), SCC_TOTAL_X, y, text, scc_total.text,
                 scc_total.background);
}

// The current player's second row: each hole's result by match type ("%2hd", in match play " X",
// the half mark or " -"), blanks on a hole without strokes; the total of the holes with strokes.
i32 SccResultValue(u16 hole) { return PlrGetHoleScore(hole) != 0 ? PlrGetHolePoints(hole) : 0; }
u16 SccFillResultRow(bool make, u16 player) {
  // Placed 18 below the strokes row: y 174 for player 0.
  const i16 y = static_cast<i16>(SccPlayerY(player) + SCC_SECOND_ROW);
  const u16 first = static_cast<u16>(SCC_WID_FIRST_RESULTS + 10 * player);
  const u8 tee = PlrGetTeeSet();
  const u16 type = SccMatchType();
  i32 total = 0;
  if (u16 s = SccFillNine(make, first, y, [&](u16 hole, char* text, u8* colour, u8*) {
        const i16 value = PlrGetHolePoints(hole);
        // The total adds the signed value and not the mark. In match play, results of 1, 0, -1 and
        // 1 show as a cross, the half sign, a dash and a cross, with a total of 1.
        total += SccResultValue(hole);
        if (PlrGetHoleScore(hole) == 0)
          std::snprintf(text, 8, "  ");
        else if (type != SCC_MATCH_PLAY)
          std::snprintf(text, 8, "%2hd", value);
        else if (value > 0)
          std::snprintf(text, 8, " X");
        else if (value == 0)
          std::snprintf(text, 8, " %c", SCC_HALVED_MARK);
        else
          std::snprintf(text, 8, " -");
        // Only match type 0 compares this row with par; in the others the value keeps the plain
        // colour set by SccFillNine.
        if (type == 0) *colour = SccScoreColour(value, SccHolePar(hole, tee));
      }))
    return s;
  total += SccFrontNineAdded(SccResultValue);
  char text[8];
  // The cast matches the 16-bit conversion %hd, which also shows a total below 0 with its sign.
  std::snprintf(text, sizeof text, "%3hd", static_cast<i16>(total));
  return SccCell(make, static_cast<u16>(first - 1), SCC_TOTAL_X, y, text, scc_total.text,
                 scc_total.background);
}

// A player's name, row labels and, with handicaps in use, his course handicap.
u16 SccMakePlayerLabels(u16 player) {
  const i16 y = SccPlayerY(player);
  // Four ids per player: name, first row label, second row label, handicap figure. The handicap
  // caption is not looked up later and takes an allocated id.
  const u16 wid = static_cast<u16>(SCC_WID_FIRST_NAME + 4 * player);
  char name[PLR_NAME_BYTES];
  PlrGetNameText(name, 0);
  if (u16 s = SccMakeLabel(wid, 60, y, SCC_FONT_LABEL, 0, name,
                           PlrIsRecorded() ? scc_recorded_name : scc_name))
    return s;
  const u16 type = SccMatchType();
  const u16 first = type != 0 && SccHandicapsInUse() ? SCC_TEXT_NET : SCC_TEXT_GROSS;
  if (u16 s = SccMakeLabel(static_cast<u16>(wid + 1), SCC_LABEL_X, y, SCC_FONT_LABEL, first,
                           nullptr, scc_player_label))
    return s;
  const u16 second = type == 0 || type == 3   ? u16{SCC_TEXT_NET}
                     : type == 1 || type == 2 ? u16{SCC_TEXT_SCORE}
                                              : first;
  if (u16 s =
          SccMakeLabel(static_cast<u16>(wid + 2), SCC_LABEL_X, static_cast<i16>(y + SCC_SECOND_ROW),
                       SCC_FONT_LABEL, second, nullptr, scc_player_label))
    return s;
  // Leaving here is success: without handicaps the two boxes are not made.
  if (!SccHandicapsInUse()) return 0;
  // One pixel above the second row's labels, for a box 19 high that frames its text.
  const i16 box_y = static_cast<i16>(y + SCC_SECOND_ROW - 1);
  if (u16 s = SccMakeText(0, CLS_TEXT, 0, 104, box_y, 60, 19, SccCard(), SCC_FONT_CELL,
                          SCC_TEXT_HANDICAP, nullptr, SCC_FILLED_LABEL_FLAGS, scc_handicap_label))
    return s;
  char handicap[16];
  // The stored attribute is first turned into a handicap for this course, so the figure can differ
  // from the one in the player's profile.
  GamFormatHandicap(HcpCourseHandicap(static_cast<i16>(PlrGetAttribute(8, 0))), handicap,
                    sizeof handicap);
  return SccMakeText(static_cast<u16>(wid + 3), CLS_TEXT, 0, 164, box_y, 40, 19, SccCard(),
                     SCC_FONT_CELL, 0, handicap, SCC_FILLED_VALUE_FLAGS, scc_handicap);
}

// Both rows of every player in slot order (with his labels when the card is made), each player
// current for his rows and the current one current again after them.
u16 SccFillPlayers(bool make) {
  // Its destructor brings the former player back on the early error returns too.
  SCC_KEEP_PLAYER kept;
  for (u16 player = 0, count = PlrGetPlayerCount(); player < count; ++player) {
    // Slots are counted from 1 here and unused ones are skipped: with players in the first and
    // third slots, player 1 on the card is the third slot. The row functions read the current
    // player, so the selection must come before them.
    PlrSelect(PlrFindNthUsedSlot(static_cast<u16>(player + 1)), 0);
    if (make)
      if (u16 s = SccMakePlayerLabels(player)) return s;
    if (u16 s = SccFillStrokesRow(make, player)) return s;
    if (u16 s = SccFillResultRow(make, player)) return s;
  }
  return 0;
}

// The hole rows and the tee rows, refilled for the nine shown.
u16 SccFillCourseRows() {
  // Refills windows made by SccBuildCard, so the card must be up. Labels and tee names do not
  // depend on the nine and are left alone.
  if (u16 s = SccFillHoleNumbers(false)) return s;
  if (u16 s = SccFillPars(false)) return s;
  if (u16 s = SccFillIndexes(false)) return s;
  for (u16 tee = 0; tee < SCC_TEE_SETS; ++tee)
    if (u16 s = SccFillLengths(false, tee)) return s;
  return 0;
}

// A button of the card's foot: its caption (plain or picture button), colours and picture.
u16 SccMakeButton(u16 wid, u16 class_id, i16 x, i16 y, u16 text, SCC_COLOURS colours,
                  u16 (*set_text)(u16, u16, u16)) {
  u16 button = 0;
  if (u16 s = WinCreateWindow(&button, wid ? wid : WinAllocWindowID(), class_id, WSTYLE_ENABLED, x,
                              y, 0, 0, SccCard(), 0))
    return s;
  // The font must be selected before the caption is set, since the button has no size of its own
  // and takes it from the text.
  FntSelectFont(SCC_FONT_CELL);
  if (u16 s = set_text(button, text, SCC_BUTTON_FLAGS)) return s;
  WinSetTextColours(button, colours.text, colours.background);
  // Sent last, so that the refresh finds both caption and colours in place.
  WinSendMessage(button, MSG_COMMAND, CMD_REFRESH, 1);
  return 0;
}
// The save button of the round state (none once the round is over otherwise), quit, continue.
u16 SccMakeButtons() {
  // Read once, when the card is built; the save button is not chosen again while the card stays
  // up.
  const u16 state = SccRoundState();
  if (state == SCC_HOLES_FOLLOW || state == SCC_ROUND_SAVABLE) {
    const bool game = state == SCC_HOLES_FOLLOW;
    if (u16 s = SccMakeButton(game ? SCC_WID_SAVE_GAME : SCC_WID_SAVE_ROUND,
                              game ? SCC_CLS_SAVE_GAME : SCC_CLS_SAVE_ROUND, 41, 454,
                              game ? SCC_TEXT_SAVE_GAME : SCC_TEXT_SAVE_ROUND, scc_button,
                              WinSetButtonText))
      return s;
  }
  if (u16 s = SccMakeButton(0, SCC_CLS_QUIT, 141, 454, SCC_TEXT_QUIT, scc_button, WinSetButtonText))
    return s;
  // This button needs a fixed id: the disc prompt's button clicks it by id, and the pointer is
  // centred on it after a round is saved.
  return SccMakeButton(WID_SCORECARDCONTINUE, SCC_CLS_CONTINUE, 524, 456, SCC_TEXT_LEAVE,
                       scc_continue, WinSetNavButtonText);
}

// The nine panel with its label, and the toggle to the other nine.
u16 SccMakeNineToggle() {
  // The panel is created with one child slot, for its label. The toggle is a child of the card and
  // not of the panel.
  u16 panel = 0, toggle = 0;
  if (u16 s =
          WinCreateWindow(&panel, WinAllocWindowID(), CLS_BITMAP, 0, 529, 65, 0, 0, SccCard(), 1))
    return s;
  if (u16 s = WinSetBitmapFromFile(panel, PTH_DEFAULT, "NINEPAN.TGA", 0)) return s;
  WinSendMessage(panel, MSG_COMMAND, CMD_REFRESH, 1);
  // The label has the same 529, 65 as its panel: positions are given on the card and not as
  // offsets into the parent.
  if (u16 s = SccMakeText(SCC_WID_NINE_TEXT, CLS_LABEL, 0, 529, 65, 0, 0, panel, SCC_FONT_CELL,
                          SCC_TEXT_FRONT_NINE, nullptr, SCC_LABEL_FLAGS, scc_nine))
    return s;
  // The fixed id lets SccToggleNine change the picture: frame 0 goes with the front nine, frame 1
  // with the back nine.
  if (u16 s = WinCreateWindow(&toggle, SCC_WID_NINE_TOGGLE, CLS_PICTURE, WSTYLE_ENABLED, 618, 65, 0,
                              0, SccCard(), 0))
    return s;
  if (u16 s = WinSetAnimBitmapFromFile(toggle, PTH_DEFAULT, "FRBK0001.QGB", 1)) return s;
  return WinSetAnimFrame(toggle, 0);
}

// The card in the order of its table.
u16 SccBuildCard() {
  // The card window comes first because the helpers below look up their parent by its id. The
  // first failure returns at once and leaves a partly built card, which the next SccBuildScorecard
  // closes before starting again.
  u16 card = 0;
  if (u16 s = WinCreateWindow(&card, WID_SCORECARD, SCC_CLS_SCORECARD, WSTYLE_ENABLED, 0, 0, 640,
                              480, WIN_ROOT, SCC_CHILD_SLOTS))
    return s;
  if (u16 s = WinSetBitmapFromFile(card, PTH_DEFAULT, "SCORCARD.TGA", 0)) return s;
  if (u16 s = SccBuildTitle(card, SCC_WID_TITLE, CLS_TEXT, SCC_WID_MATCH_TYPE, CLS_LABEL)) return s;
  if (u16 s = SccBuildTeePanel(card, scc_tee_set)) return s;
  if (u16 s = SccMakeNineToggle()) return s;
  if (u16 s = SccMakeLabel(SCC_WID_HOLE_LABEL, SCC_LABEL_X, SCC_HOLE_ROW_Y, SCC_FONT_LABEL,
                           SCC_TEXT_HOLE, nullptr, scc_hole_label))
    return s;
  if (u16 s = SccFillHoleNumbers(true)) return s;
  if (u16 s = SccMakeLabel(SCC_WID_TOTAL_LABEL, SCC_HEADER_TOTAL_X, SCC_HOLE_ROW_Y, SCC_FONT_CELL,
                           SCC_TEXT_TOTAL, nullptr, scc_par))
    return s;
  if (u16 s = SccMakeLabel(SCC_WID_PAR_LABEL, SCC_LABEL_X, SCC_PAR_ROW_Y, SCC_FONT_LABEL,
                           SCC_TEXT_PAR, nullptr, scc_row_label))
    return s;
  if (u16 s = SccFillPars(true)) return s;
  if (u16 s = SccMakeLabel(SCC_WID_INDEX_LABEL, SCC_LABEL_X, SCC_INDEX_ROW_Y, SCC_FONT_LABEL,
                           SCC_TEXT_INDEX, nullptr, scc_row_label))
    return s;
  if (u16 s = SccFillIndexes(true)) return s;
  // Players whose places coincide are drawn in slot order, so their windows are created in that
  // order too.
  if (u16 s = SccFillPlayers(true)) return s;
  for (u16 tee = 0; tee < SCC_TEE_SETS; ++tee) {
    if (u16 s = SccMakeText(static_cast<u16>(SCC_WID_FIRST_TEE_NAME + tee), CLS_TEXT, 0, 207,
                            static_cast<i16>(SccTeeY(tee) - 1), 58, 17, card, SCC_FONT_CELL,
                            static_cast<u16>(SCC_TEXT_TEE_SET + tee), nullptr, SCC_TEE_NAME_FLAGS,
                            scc_tee_name))
      return s;
    if (u16 s = SccFillLengths(true, tee)) return s;
  }
  return SccMakeButtons();
}

// The round savable and long enough to be kept.
bool SccRoundWorthSaving() {
  // A 9-hole round passes and a shorter one does not. The length counts for the question alone;
  // the save button goes by the round state.
  return SccRoundState() == SCC_ROUND_SAVABLE &&
         GopGetOption(GOP_NUMBER_OF_HOLES) >= SCC_LEAST_HOLES_TO_SAVE;
}

// A box over the card; its status is fatal.
void SccNotice(u16 type, const char* text, u16 first_class) {
  if (u16 s = WinMessageBox(SccCard(), type, text, first_class, 0)) ErrFatal(s);
}

// Stays on the card: the pointer bookkeeping reset, the arrow, everything redrawn.
void SccStay() {
  // The window last under the pointer may have belonged to a box just removed, so both notes of it
  // are cleared before the redraw.
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  ScrSetCursor(CUR_ARROW);
  WinRedrawAll();
}

// Goes on from the card: the round flow goes on (the round ends when no hole is left), the card
// goes with the pointer bookkeeping, and the arrow is back.
void SccGoOn() {
  // A return of 0 means there was no hole to go on to. The flow runs while the card is still up;
  // closing it comes afterwards.
  if (scc_flow.continue_after_hole_out() == 0) scc_flow.end_round();
  SccCloseScreen(WID_SCORECARD);
  ScrSetCursor(CUR_ARROW);
}

// The finished round written as a round file; a failed save is fatal.
void SccWriteRound() {
  if (u16 s = SvrWriteRound()) ErrFatal(s);
}
void SccHideSaveRoundButton() {
  // The button exists only if the card was built with a savable round, and the question can be
  // answered on a card without it. Hidden and disabled, it cannot write the same round twice.
  if (!WinIsWindowIDInUse(SCC_WID_SAVE_ROUND)) return;
  WinSendMessageByID(SCC_WID_SAVE_ROUND, MSG_HIDE, 0, 0);
  WinSendMessageByID(SCC_WID_SAVE_ROUND, MSG_DISABLE, 0, 0);
}
}  // namespace

u8 SccScoreColour(i32 score, u16 par) {
  // The difference from par is held to -3..3 and moved to 0..6, giving seven colours. A 3 on a par
  // 5 is -2, class 1; a 9 on a par 4 is 5, held to 3, class 6.
  const i32 score_class = std::clamp<i32>(score - par, -3, 3) + 3;
  return static_cast<u8>(SCC_COLOUR_FIRST_CLASS + score_class);
}

// Makes a text window: id 0 means an allocated one, and a literal is used in place of the text
// number when given. On a failure the window already made stays with its parent, to go when that
// is destroyed.
u16 SccMakeText(u16 wid, u16 class_id, u32 style, i16 x, i16 y, u16 w, u16 h, u16 parent, u16 font,
                u16 text, const char* literal, u16 flags, SCC_COLOURS colours, u16* out) {
  u16 window = 0;
  if (u16 s = WinCreateWindow(&window, wid ? wid : WinAllocWindowID(), class_id, style, x, y, w, h,
                              parent, 0))
    return s;
  if (out) *out = window;
  // The font comes before the text because a window made with width and height 0 is sized by it.
  FntSelectFont(font);
  if (u16 s = literal ? WinSetTextString(window, literal, flags) : WinSetText(window, text, flags))
    return s;
  WinSetTextColours(window, colours.text, colours.background);
  return 0;
}

SCC_KEEP_PLAYER::SCC_KEEP_PLAYER() : slot(PlrGetCurrentIndex()) {}
SCC_KEEP_PLAYER::~SCC_KEEP_PLAYER() {
  // The slot may have been emptied in the meantime; then nobody is selected and the current player
  // stays as he is.
  if (PlrGetSlot(slot)) PlrSelect(slot, 0);
}

u16 SccBuildTitle(u16 parent, u16 title_wid, u16 title_class, u16 type_wid, u16 type_class) {
  u16 title = 0;
  // A course without a title gives a null pointer, shown as an empty text so that the match type
  // can still be placed beside it.
  const char* name = CrsGetCourseTitle(1);
  if (u16 s = SccMakeText(title_wid, title_class, 0, 63, 8, 0, 0, parent, SCC_FONT_TITLE, 0,
                          name ? name : "", SCC_VALUE_FLAGS, scc_title, &title))
    return s;
  i16 x, y;
  u16 w, h;
  // The title was sized by its text, so its real width is read back: a title 200 wide at x 63 puts
  // the match type at 273.
  WinGetRect(title, &x, &y, &w, &h);
  if (u16 s = SccMakeText(type_wid, type_class, 0, static_cast<i16>(x + w + 10), 11, 0, 0, parent,
                          SCC_FONT_LABEL, static_cast<u16>(SCC_TEXT_MATCH_TYPE + SccMatchType()),
                          nullptr, SCC_LABEL_FLAGS, scc_title))
    return s;
  char logo[32];
  // Course 7 gives "COURSES\CSSMLG07.TGA". The number is padded to two digits to match the file
  // names.
  std::snprintf(logo, sizeof logo, "%sCSSMLG%02u.TGA", "COURSES\\", CrsGetCurrentCourse());
  u16 window = 0;
  if (u16 s = WinCreateWindow(&window, WinAllocWindowID(), CLS_BITMAP, 0, 566, 7, 0, 0, parent, 0))
    return s;
  return WinSetBitmapFromFile(window, SCC_LOGO_PATH, logo, 1);
}

u16 SccBuildTeePanel(u16 parent, u16 tee_set) {
  u16 panel = 0;
  FntSelectFont(SCC_FONT_LABEL);
  // The three child slots are for the tee set's name, the par caption and the par figure; another
  // child needs a larger number.
  if (u16 s = WinCreateWindow(&panel, WinAllocWindowID(), CLS_PICTURE, 0, 213, 27, 0, 0, parent, 3))
    return s;
  if (u16 s = WinSetBitmapFromFile(panel, PTH_DEFAULT, "BLUEPAN.TGA", 0)) return s;
  WinSendMessage(panel, MSG_COMMAND, CMD_REFRESH, 1);
  if (u16 s = SccMakeText(0, CLS_LABEL, 0, 220, 27, 0, 0, panel, SCC_FONT_LABEL,
                          static_cast<u16>(SCC_TEXT_TEE_SET + tee_set), nullptr, SCC_LABEL_FLAGS,
                          scc_tee_panel))
    return s;
  if (u16 s = SccMakeText(0, CLS_LABEL, 0, 317, 27, 0, 0, panel, SCC_FONT_LABEL, SCC_TEXT_PAR,
                          nullptr, SCC_LABEL_FLAGS, scc_tee_panel))
    return s;
  char par[8];
  std::snprintf(par, sizeof par, "%2u", CrsGetInfo(CRSINFO_PAR, 0, tee_set));
  return SccMakeText(0, CLS_LABEL, 0, 352, 27, 0, 0, panel, SCC_FONT_LABEL, 0, par, SCC_VALUE_FLAGS,
                     scc_tee_par);
}

u16 SccBuildScorecard() {
  // An old card must go first, as the new one uses the same window ids.
  SccCloseScreen(WID_SCORECARD);
  // Set before the build because the fill functions read both values. A card left on the back nine
  // would otherwise open there again.
  scc_front_nine = 1;
  scc_tee_set = PlrGetTeeSet();
  const u16 status = SccBuildCard();
  // Font 0 is selected again whether the build worked or not, so later drawing does not inherit a
  // font of the card.
  FntSelectFont(0);
  return status;
}

u16 SccToggleNine() {
  // Flipped before the refill, since hole numbers, totals and label all follow from this flag.
  scc_front_nine = !scc_front_nine;
  WinSetAnimFrameByID(SCC_WID_NINE_TOGGLE, scc_front_nine ? 0 : 1);
  if (u16 s =
          WinSetText(SccHandle(SCC_WID_NINE_TEXT),
                     scc_front_nine ? SCC_TEXT_FRONT_NINE : SCC_TEXT_BACK_NINE, SCC_LABEL_FLAGS))
    return s;
  // Passing false refills the existing windows. The players' rows come first, and the course rows
  // are skipped if they fail.
  u16 status = SccFillPlayers(false);
  if (!status) status = SccFillCourseRows();
  FntSelectFont(0);
  return status;
}

u16 SccRoundState() {
  u16 slot = 0;
  // The hole is done when nobody is left to play it; the slot number itself is not needed.
  const bool hole_done = PlrNextToPlay(&slot) == PLR_NO_SLOT;
  const u16 hole = CrsGetCurrentHole();
  const u16 next = GamFirstHoleInPlay(hole);
  // The search gives 0 when no hole is left, and the current hole itself counts the same. After
  // hole 4 with hole 5 in play the round goes on; after the last hole it gives 0.
  const bool round_done = next == 0 || next == hole;
  const bool match_play = SccMatchType() == SCC_MATCH_PLAY;
  // Tested before the remaining holes, because a match can be decided with holes still to play.
  if (hole_done && match_play && PlrMatchIsDecided()) return SCC_ROUND_OVER;
  if (hole_done && !round_done) return SCC_HOLES_FOLLOW;
  // A round file is offered only for the current player, if he is not a recorded one, and not in
  // match play.
  if (round_done && !PlrIsRecorded() && !match_play) return SCC_ROUND_SAVABLE;
  // Other cases end here as well, such as a hole still being played with more to follow, so the
  // value tells the card to offer no save button rather than proving that the round has ended.
  return SCC_ROUND_OVER;
}

u16 SccAskSaveRound() {
  if (!SccRoundWorthSaving()) return 0;
  char text[128];
  std::snprintf(text, sizeof text, "%s", WinGetTextByID(SCC_TEXT_SAVE_QUESTION));
  SccNotice(SCC_BOX_QUESTION, text, SCC_CLS_SAVE_ROUND_YES);
  // 1 says that the question was put, not that the round was saved; the answer arrives later
  // through the box's button.
  return 1;
}

void SccShowMatchResult() {
  SCC_KEEP_PLAYER kept;
  // The leader becomes current so that the name and total below are his. The keeper above brings
  // the former player back on leaving.
  PlrSelect(PlrGetByStanding(1), 0);
  char name[PLR_NAME_BYTES];
  PlrGetNameText(name, 0);
  // The sign is dropped because only the margin is shown. A margin of 3 with 2 holes left reads 3
  // and 2; a margin of 1 with none left reads 1 up; 0 with none left is halved.
  const u16 up = static_cast<u16>(std::abs(PlrGetScoreTotal()));
  const u16 left = GopGetOption(GOP_HOLES_LEFT);
  // Room for the name and up to three game texts; snprintf cuts anything longer.
  char text[PLR_NAME_BYTES + 3 * 128];
  if (left != 0)
    std::snprintf(text, sizeof text, "%s %s\n              %u %s %u", name,
                  WinGetTextByID(SCC_TEXT_WINS), up, WinGetTextByID(SCC_TEXT_AND), left);
  else if (up != 0)
    std::snprintf(text, sizeof text, "%s %s\n                %u %s", name,
                  WinGetTextByID(SCC_TEXT_WINS), up, WinGetTextByID(SCC_TEXT_UP));
  else
    std::snprintf(text, sizeof text, "%s", WinGetTextByID(SCC_TEXT_HALVED));
  SccNotice(SCC_BOX_NOTICE, text, 0);
  WinRedrawAll();
}

i16 SccContinueButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The button's standard behaviour runs first for all messages, and its result is returned
  // whatever the card does afterwards.
  const i16 result = WinNavButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  ScrSetCursor(CUR_HOURGLASS);
  // Puts the hourglass on the screen before the course selection, which may have to read the disc.
  ScrUpdate();
  if (SccRoundState() == SCC_HOLES_FOLLOW) {
    const u16 next = GamFirstHoleInPlay(CrsGetCurrentHole());
    // A 0 means the next hole's course could not be selected. The card then stays up under a disc
    // prompt, whose button class makes the second attempt.
    if (!scc_flow.select_course(CrsGetCurrentCourse(), next)) {
      ScrSetCursor(CUR_ARROW);
      const u16 disc = CrsGetInfo(CRSINFO_DISC, next, SCC_DISC_TEE);
      if (u16 s = WinPromptForDiscWithClass(disc, SccCard(), SCC_CLS_NEXT_HOLE)) ErrFatal(s);
      return result;
    }
  }
  // Reached when the course was selected and also when no holes follow; SccGoOn tells the two
  // apart.
  SccGoOn();
  return result;
}

i16 SccNextHoleButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  ScrSetCursor(CUR_HOURGLASS);
  // Removes the prompt from the card before the disc is examined.
  WinRestoreChildren(SccCard());
  if (scc_flow.identify_disc() != 0) {
    u32 first = 0, second = 0;
    // A request left from the failed identification would otherwise still be pending when the
    // player tries again.
    if (CdrGetPendingRequest(&first, &second)) CdrClearPendingRequest();
  } else if (scc_flow.select_course(CrsGetCurrentCourse(),
                                    GamFirstHoleInPlay(CrsGetCurrentHole()))) {
    // Clicking the continue button repeats its whole path, now with the course at hand, so leaving
    // the card is written in one place. The card may be gone afterwards, hence the return without
    // SccStay.
    WinSendMessageByID(WID_SCORECARDCONTINUE, MSG_CLICK, 0, 0);
    return result;
  }
  // The disc was not identified or the course still not found: the card stays, and continue can be
  // pressed again.
  SccStay();
  return result;
}

i16 SccQuitButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // This only puts the question. The round is ended by the button of the class passed here, and a
  // status other than 0 is fatal.
  if (i16 status = scc_flow.ask_quit_round(SccCard(), SCC_CLS_QUIT_YES))
    ErrFatal(static_cast<u16>(status));
  return result;
}

i16 SccEndRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // The question box goes first, then the pointer notes that may refer to it, then the round, and
  // the card last.
  WinRestoreChildren(SccCard());
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  scc_flow.quit_round();
  SccCloseScreen(WID_SCORECARD);
  return result;
}

i16 SccSaveGameButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
  // The save screen is built before the card is put away, so a failure ends the program with the
  // card still in place. The card is disabled and hidden, not destroyed, and keeps its contents.
  if (u16 s = MnuBuildSaveScreen(1)) ErrFatal(s);
  WinSendMessage(SccCard(), MSG_DISABLE, 0, 0);
  WinSendMessage(SccCard(), MSG_HIDE, 0, 0);
  WinRedrawAll();
  return result;
}

i16 SccSaveRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  WinResetPreviousPointerWindow();
  // A failed save ends the program here, so the button is hidden and the notice shown only for a
  // round that was written.
  SccWriteRound();
  SccHideSaveRoundButton();
  char text[128];
  std::snprintf(text, sizeof text, "%s", WinGetTextByID(SCC_TEXT_ROUND_SAVED));
  SccNotice(SCC_BOX_NOTICE, text, 0);
  WinRedrawAll();
  return result;
}

i16 LdbSaveRoundButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Keys would climb to the box, which closes on Escape: this button answers them itself.
  if (message == MSG_KEY && wparam == SCC_KEY_ENTER) message = MSG_CLICK;
  // Enter has become a click by now. Escape takes the box away without saving; other keys are
  // swallowed, so they do not reach the box.
  if (message == MSG_KEY) {
    if (wparam == SCC_KEY_ESCAPE) {
      WinRestoreChildren(SccCard());
      WinResetPreviousPointerWindow();
      WinRedrawAll();
    }
    return 0;
  }
  // Sees the changed message, so Enter gets the same button behaviour as a click.
  const i16 result = WinButtonProc(window, message, wparam, lparam);
  if (message != MSG_CLICK) return result;
  // The question is taken down before the round is written, and the pointer then moves to
  // continue, the usual next step.
  WinRestoreChildren(SccCard());
  WinResetPreviousPointerWindow();
  SccWriteRound();
  SccHideSaveRoundButton();
  WinCentrePointer(WID_SCORECARDCONTINUE);
  WinRedrawAll();
  return result;
}

// The table is copied, so the caller's need not outlive the call; null brings the real calls back.
void SccSetRoundFlow(const SCC_ROUND_FLOW* flow) { scc_flow = flow ? *flow : scc_real_flow; }
const SCC_ROUND_FLOW* SccRoundFlow() { return &scc_flow; }

void SccCloseScreen(u16 wid) {
  // Closing a screen that is not open is allowed. The pointer notes are cleared in both cases, as
  // they could name a window destroyed with the screen.
  if (WinIsWindowIDInUse(wid)) {
    u16 screen = SccHandle(wid);
    WinDestroyWindow(&screen);
  }
  WinResetPreviousPointerWindow();
  WinSetPointerWindow(0);
}

// Resets the variables alone; a card that is open stays open.
void SccResetModule() {
  scc_front_nine = 1;
  scc_tee_set = 0;
  SccSetRoundFlow(nullptr);
}
