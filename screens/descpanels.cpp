// The description panels (see descpanels.h).
#include "screens/descpanels.h"

#include <cstdio>

#include "core/paths.h"
#include "core/settings.h"
#include "game/shotfiles.h"
#include "game/storedtime.h"
#include "gfx/font.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "screens/setupwindows.h"

namespace {
enum : u16 {
  MNU_PANEL_FONT = 12,
  MNU_VALUE_FLAGS = 0x800,
  MNU_TEES_FLAGS = 0x1C00,
  MNU_TEXT_TEE_SETS = 104,      // + the tee set
  // Texts 474 to 476 serve match types 0 to 2; a type of 3 would run into the handicap text at
  // 477.
  MNU_TEXT_MATCH_TYPES = 474,   // + the match type
  MNU_TEXT_WITH_HANDICAPS = 477,
  MNU_TEXT_HOLES = 386,
  MNU_TEXT_ONE_HOLE = 454,
  MNU_TEXT_MULLIGANS = 445,
  MNU_TEXT_RELOADS = 446,
  MNU_COUNT_SHOWN_MOST = 99,
  MNU_FIRST_SKILL_BUTTON = 710,
  MNU_TEXT_BYTES = 96,
};
const u8 MNU_PANEL_BACKGROUND = 54, MNU_NAME_COLOUR = 18, MNU_RESULT_COLOUR = 12,
         MNU_COUNT_COLOUR = 25;

const MNU_WINDOW_ROW mnu_match_panel[] = {
    {MNU_NEXT_FREE, CLS_RECT, MNU_STYLE_SHOWN, 320, 262, 220, 83, 0, MNU_ROW_RECT, 0, 0, nullptr,
     4, 52, 0, MNU_ON_TOP},
    {MNU_WID_MATCH_DESCRIPTION, CLS_TEXT, MNU_STYLE_SHOWN, 324, 265, 212, 72, 0, MNU_ROW_LITERAL,
     MNU_PANEL_FONT, 0, "", 0x800, 20, 52, MNU_ON_TOP},
};

constexpr MNU_WINDOW_ROW MnuRoundLabel(u16 text, i16 y) {
  return {MNU_NEXT_FREE, CLS_TEXT, MNU_STYLE_SHOWN, 310, y, 0, 0, 0, MNU_ROW_TEXT, MNU_PANEL_FONT,
          text, nullptr, 0x1800, 28, MNU_PANEL_BACKGROUND, MNU_WID_ROUND_INFO};
}
// The values are a row of font 12 high (13, where the rows above the counts are 13 apart; the
// counts' row at the panel's foot keeps 12).
constexpr u16 MNU_VALUE_H = 13, MNU_COUNT_H = 12;
constexpr MNU_WINDOW_ROW MnuRoundValue(u16 wid, i16 x, i16 y, u8 colour, u16 h = MNU_VALUE_H) {
  return {wid, CLS_TEXT, MNU_STYLE_SHOWN, x, y, 116, h, 0, MNU_ROW_LITERAL, MNU_PANEL_FONT, 0, "",
          MNU_VALUE_FLAGS, colour, MNU_PANEL_BACKGROUND, MNU_WID_ROUND_INFO};
}
// The hidden container is listed first because the rows after it name its id and so need it to
// exist.
const MNU_WINDOW_ROW mnu_round_panel[] = {
    {MNU_WID_ROUND_INFO, CLS_DEFAULT, MNU_STYLE_HIDDEN, 306, 286, 180, 69, 13, MNU_ROW_PLAIN, 0, 0,
     nullptr, 0, 0, 0, MNU_ON_TOP},
    MnuRoundLabel(387, 289),
    MnuRoundValue(MNU_WID_ROUND_NAME, 366, 289, MNU_NAME_COLOUR),
    MnuRoundLabel(388, 302),
    MnuRoundValue(MNU_WID_ROUND_COURSE, 366, 302, MNU_NAME_COLOUR),
    MnuRoundLabel(51, 315),
    {MNU_WID_ROUND_TEES, CLS_TEXT, MNU_STYLE_SHOWN, 366, 315, 116, MNU_VALUE_H, 0, MNU_ROW_TEXT,
     MNU_PANEL_FONT, MNU_TEXT_TEE_SETS, nullptr, MNU_TEES_FLAGS, MNU_NAME_COLOUR,
     MNU_PANEL_BACKGROUND, MNU_WID_ROUND_INFO},
    MnuRoundValue(MNU_WID_ROUND_RESULT, 310, 332, MNU_RESULT_COLOUR),
    MnuRoundValue(MNU_WID_ROUND_DATE, 366, 332, MNU_NAME_COLOUR),
    MnuRoundValue(MNU_WID_ROUND_MULLIGANS, 310, 345, MNU_COUNT_COLOUR, MNU_COUNT_H),
    MnuRoundValue(MNU_WID_ROUND_RELOADS, 366, 345, MNU_COUNT_COLOUR, MNU_COUNT_H),
};

// A count after its game text, "99+" above 99; the window hidden when the count is 0.
u16 MnuShowCount(u16 wid, u16 text, u16 count) {
  // Zero hides the window and leaves its old text in place; the MSG_SHOW at the end brings it back
  // once a later count is above zero.
  if (count == 0) {
    MnuSend(wid, MSG_HIDE);
    return 0;
  }
  char line[MNU_TEXT_BYTES];
  // A count of 99 is shown as it is, while 100 already reads 99+.
  if (count > MNU_COUNT_SHOWN_MOST)
    std::snprintf(line, sizeof line, "%s : %-u+", WinGetTextByID(text), MNU_COUNT_SHOWN_MOST);
  else
    std::snprintf(line, sizeof line, "%s : %-u", WinGetTextByID(text), count);
  if (u16 status = MnuSetLiteral(wid, line, MNU_VALUE_FLAGS)) return status;
  MnuSend(wid, MSG_SHOW);
  return 0;
}
}  // namespace

u16 MnuBuildMatchDescriptionPanel(u16 parent) {
  // The status is held so that font 0 is selected again whether or not the rows were built.
  const u16 status = MnuBuildWindowRows(parent, mnu_match_panel);
  FntSelectFont(0);
  return status;
}

u16 MnuShowMatchDescription(u16 match_type) {
  FntSelectFont(MNU_PANEL_FONT);
  char name[32];
  // File numbers start at 1 while match types start at 0: type 2 opens MCHDSC03 with the language
  // code as its extension.
  std::snprintf(name, sizeof name, "MCHDSC%02u.%s", match_type + 1u, CfgGetLanguageCode());
  const u16 window = WinGetWinHandleFromWindowID(MNU_WID_MATCH_DESCRIPTION);
  if (u16 status = WinLoadTextFile(window, PTH_DEFAULT, name)) return status;
  // Sets the same colours as the window's row in mnu_match_panel, so a change there has to be made
  // here too.
  WinSetTextColours(window, 20, 52);
  return 0;
}

u16 MnuBuildSavedRoundPanel(u16 parent) {
  const u16 status = MnuBuildWindowRows(parent, mnu_round_panel);
  FntSelectFont(0);
  return status;
}

// Each step runs only while the status is 0, so the first failure is returned and leaves the later
// windows with their former contents. The container is neither shown nor hidden here, and font 12
// stays selected.
i16 MnuShowSavedRoundDetails(const ROUND_FILE_HEADER* header) {
  FntSelectFont(MNU_PANEL_FONT);
  char line[MNU_TEXT_BYTES];
  // The handicap is stored in tenths, and a value below zero is a plus handicap: 124 reads (12.4),
  // while -15 is divided by -10 and reads (+ 1.5), padded to four characters.
  if (header->handicap >= 0)
    std::snprintf(line, sizeof line, "%s  (%4.1f)", header->player_name, header->handicap / 10.0);
  else
    std::snprintf(line, sizeof line, "%s  (+%4.1f)", header->player_name, header->handicap / -10.0);
  u16 status = MnuSetLiteral(MNU_WID_ROUND_NAME, line, MNU_VALUE_FLAGS);
  if (status == 0) status = MnuSetLiteral(MNU_WID_ROUND_COURSE, header->course_title, MNU_VALUE_FLAGS);
  // The tee set picks its text by offset: set 3 shows text 107.
  if (status == 0)
    status = WinSetText(WinGetWinHandleFromWindowID(MNU_WID_ROUND_TEES),
                        static_cast<u16>(MNU_TEXT_TEE_SETS + header->tees), MNU_TEES_FLAGS);
  if (status == 0) {
    // The score takes at least three places, so -2 reads [ -2]; the handicap text joins it inside
    // the brackets only when handicaps were used.
    std::snprintf(line, sizeof line, "[%3d%s]%s   %-u %s", header->running_score,
                  header->use_handicaps ? WinGetTextByID(MNU_TEXT_WITH_HANDICAPS) : "",
                  WinGetTextByID(static_cast<u16>(MNU_TEXT_MATCH_TYPES + header->match_type)),
                  header->holes,
                  WinGetTextByID(header->holes > 1 ? MNU_TEXT_HOLES : MNU_TEXT_ONE_HOLE));
    status = MnuSetLiteral(MNU_WID_ROUND_RESULT, line, MNU_VALUE_FLAGS);
  }
  if (status == 0) {
    GamFormatStoredTime(header->time, "%b %d, %y", line, sizeof line);
    status = MnuSetLiteral(MNU_WID_ROUND_DATE, line, MNU_VALUE_FLAGS);
  }
  if (status == 0) status = MnuShowCount(MNU_WID_ROUND_MULLIGANS, MNU_TEXT_MULLIGANS, header->mulligans_used);
  if (status == 0) status = MnuShowCount(MNU_WID_ROUND_RELOADS, MNU_TEXT_RELOADS, header->reload_count);
  return static_cast<i16>(status);
}

// Mode 2 disables levels 0 and 1, buttons 710 and 711; modes 0 and 1 disable level 2, button 712;
// a higher mode changes nothing. No button is enabled here, so one disabled for an earlier mode
// stays so until something else enables it.
void MnuLimitSkillLevelButtons(u16 mode) {
  const u16 first = mode == 2 ? 0 : 2, last = mode == 2 ? 1 : 2;
  if (mode > 2) return;
  for (u16 level = first; level <= last; ++level)
    MnuSend(static_cast<u16>(MNU_FIRST_SKILL_BUTTON + level), MSG_DISABLE);
}
