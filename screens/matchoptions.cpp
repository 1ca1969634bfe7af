// The match options screen (see matchoptions.h).
#include "screens/matchoptions.h"

#include <algorithm>
#include <cstdio>

#include "core/error.h"
#include "core/paths.h"
#include "course/course.h"
#include "game/game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/playerlists.h"
#include "game/show.h"
#include "gfx/font.h"
#include "gfx/toolkit/button.h"
#include "gfx/toolkit/controls.h"
#include "gfx/toolkit/mainloop.h"
#include "gfx/toolkit/slider.h"
#include "gfx/toolkit/textbitmap.h"
#include "gfx/toolkit/window.h"
#include "platform/crandom.h"
#include "screens/framework.h"
#include "screens/descpanels.h"
#include "screens/playermenu.h"
#include "screens/playoptions.h"

namespace {
enum : u16 {
  MNU_CLS_MATCHOPTIONS = 190,
  MNU_CLS_MATCHNEXTBACK = 152,
  MNU_CLS_HOLESELECTLIST = 153,
  MNU_CLS_MATCHTYPELIST = 154,
  MNU_CLS_RANDOMHOLESBUTTON = 155,
  MNU_CLS_HOLETOGGLE = 156,
  MNU_CLS_RANDOMISEHOLES = 157,
  MNU_CLS_HOLECOUNTSPIN = 65,
  MNU_CLS_HOLECOUNTPANEL = 226,
  MNU_WID_BAR = 850,
  MNU_WID_HEADING = 852,
  MNU_WID_SUBHEADING = 854,
  MNU_WID_COURSE_NAME = 802,
  MNU_WID_RANDOMISE_LABEL = 860,
  MNU_WID_RANDOMISE_FRAME = 861,
  MNU_WID_COUNT_LABEL = 864,
  MNU_TEXT_HEADING = 199,
  MNU_TEXT_SUBHEADING = 439,
  // Row n of a group takes the first text number plus n, so the texts of the hole rows and of the
  // match types must stay consecutive.
  MNU_TEXT_FIRST_HOLE_ROW = 96,
  MNU_TEXT_FIRST_MATCH_TYPE = 100,
  MNU_TEXT_NEXT = 186,
  MNU_TEXT_BACK = 187,
  MNU_ROW_FLAGS = 0x1801,
  MNU_VALUE_FLAGS = 0xA01,
  MNU_NEXT_FLAGS = 0x1210,
  MNU_BACK_FLAGS = 0x1208,
  MNU_FONT_NAME = 8,
  MNU_FONT_PANEL = 6,
  MNU_ROW_STEP = 19,
  MNU_SHUFFLES = 8,
  MNU_SHUFFLE_HOLES = 12,
  MNU_SLIDER_HEIGHT = 16,
};
const u32 MNU_SHOWN = 0, MNU_ENABLED = WSTYLE_ENABLED;  // shown; shown and enabled
const u8 MNU_ROW_BACKGROUND = 62, MNU_LABEL_BACKGROUND = 47, MNU_PANEL_FILL = 52,
         MNU_COUNT_LABEL_BACKGROUND = 31, MNU_HOLE_BACKGROUND = 52;
// An unselected hole button's colour by the hole's par: 3, 4 and 5.
const u8 mnu_par_colours[] = {85, 86, 87};
const u8 MNU_PAR_FIRST = 3;

// The style of the controls a recorded opponent fixes.
u32 MnuLock() { return PlrAnyRecordedPlayer() ? MNU_SHOWN : MNU_ENABLED; }

u16 MnuHandle(u16 wid) { return WinGetWinHandleFromWindowID(wid); }
bool MnuSelected(u16 wid) { return WinTestStyleByID(wid, WSTYLE_SELECTED) != 0; }

u8 MnuParColour(u16 hole) {
  // Holes count from 0 here and from 1 in the course data. The par is clamped to the three
  // colours: a par of 6 takes the colour of 5, and a par below 3 that of 3.
  const u16 par = CrsGetInfo(CRSINFO_HOLE_PAR, static_cast<u16>(hole + 1), GopGetOption(GOP_TEES));
  const u16 n = static_cast<u16>(std::clamp<int>(par - MNU_PAR_FIRST, 0, 2));
  return mnu_par_colours[n];
}

void MnuSetCountSlider(u16 count) {
  WinSetSliderValue(MnuHandle(MNU_WID_HOLE_COUNT_SLIDER), count);
}

// Each hole button selected or not by the flags.
void MnuShowHoleFlags(const u8 flags[MNU_HOLE_COUNT]) {
  // The messages reach MnuHoleToggleProc, which changes a button's style and colour but no option,
  // so showing flags leaves the playable holes and the count as they were.
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i)
    WinSendMessageByID(MNU_WID_FIRST_HOLE + i, flags[i] ? MSG_SELECT : MSG_DESELECT, 0, 0);
}

// The hole-selection rows' action: the holes of the row, or the custom panel.
void MnuHoleRowChosen(u16 window) {
  // The row's distance from the first row's id is the option's value, so the ids must stay
  // consecutive.
  const u16 s = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_HOLE_ROW);
  GopSetOption(GOP_HOLE_SELECTION, s);
  // The panel is hidden and disabled for whichever row is chosen, then brought back for the custom
  // row alone. With a recorded opponent it is shown but stays disabled.
  WinSendMessageByID(MNU_WID_HOLE_COUNT_PANEL, MSG_HIDE, 0, 0);
  WinSendMessageByID(MNU_WID_HOLE_COUNT_PANEL, MSG_DISABLE, 0, 0);
  if (s == MNU_CUSTOM_HOLES) {
    WinSendMessageByID(MNU_WID_HOLE_COUNT_PANEL, MSG_SHOW, 0, 0);
    if (!PlrAnyRecordedPlayer()) WinSendMessageByID(MNU_WID_HOLE_COUNT_PANEL, MSG_ENABLE, 0, 0);
    u8 flags[MNU_HOLE_COUNT];
    // The custom row starts from the holes already playable: after the front nine, buttons 1 to 9
    // come up selected.
    for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) flags[i] = GopGetPlayableHole(i) ? 1 : 0;
    MnuShowHoleFlags(flags);
    return;
  }
  // All 18, the front nine or the back nine.
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i)
    GopSetPlayableHole(i, s == 0 || (s == 1) == (i < 9));
  GopSetOption(GOP_NUMBER_OF_HOLES, s == 0 ? MNU_HOLE_COUNT : MNU_HOLE_COUNT / 2);
  // A step of 0 just rewrites the number's text from the option set above, and no hole is changed.
  // The hole buttons are not touched either; choosing the custom row brings them up to date.
  MnuChangeHoleCount(0, 0);
  MnuSetCountSlider(GopGetOption(GOP_NUMBER_OF_HOLES));
}

// The match-type rows' action: the type and its description.
void MnuMatchTypeChosen(u16 window) {
  // The row number is used directly as the match type, so the rows must keep the order of the type
  // values.
  const u16 type = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_MATCH_TYPE);
  GopSetOption(GOP_MATCH_TYPE, type);
  // A description that cannot be read leaves the panel empty.
  MnuShowMatchDescription(type);
}

// The random-holes button's click: a short shuffle shown on the buttons, then the count's
// holes picked and made the playable ones.
void MnuRandomHolesClicked(u16) {
  u8 flags[MNU_HOLE_COUNT];
  for (u16 n = 0; n < MNU_SHUFFLES; ++n) {
    // These picks go to the buttons alone. Redrawing after each round makes the shuffle visible,
    // and the options stay untouched until the final pick.
    MnuPickRandomHoles(flags, MNU_SHUFFLE_HOLES);
    MnuShowHoleFlags(flags);
    WinRedrawAll();
  }
  // The count does not change here, so the flags are written straight to the playable holes and
  // MnuChangeHoleCount, which would alter the number, is not used.
  MnuPickRandomHoles(flags, GopGetOption(GOP_NUMBER_OF_HOLES));
  MnuShowHoleFlags(flags);
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) GopSetPlayableHole(i, flags[i]);
  WinRedrawAll();
}

void MnuRandomiseWritten(u16 box) {
  GopSetOption(GOP_RANDOMISE_HOLES, WinGetRadioState(box) ? 1 : 0);
}

// Next: the playable holes become the round's, then the play options. Back: the player menu
// with its lists filled.
u16 MnuMatchToPlayOptions() {
  WinResetPreviousPointerWindow();
  GopApplyPlayableHoles();
  return MnuBuildPlayOptions();
}
u16 MnuMatchToPlayerMenu() {
  // The lists are filled after the screen has been built; a failed build returns its status and
  // leaves them alone.
  if (u16 status = MnuBuildPlayerMenu()) return status;
  WinSetPointerWindow(0);
  PlrFillPlayerFileList();
  PlrFillMatchPlayerRows();
  return 0;
}

}  // namespace

i16 MnuMatchNextBackProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_CLICK) return WinNavButtonProc(window, message, wparam, lparam);
  return MnuSwitchScreen(window, WinNavButtonProc, wparam, lparam,
                         {MnuMatchToPlayOptions, GamShowHoleSelectScreen},
                         {MnuMatchToPlayerMenu, GamShowPlayerMenuScreen});
}
i16 MnuHoleSelectListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuListRowProc(window, message, wparam, lparam, MNU_COLOUR_TEXT, MnuHoleRowChosen);
}
i16 MnuMatchTypeListProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuListRowProc(window, message, wparam, lparam, MNU_COLOUR_TEXT, MnuMatchTypeChosen);
}
i16 MnuRandomHolesButtonProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuRectButtonProc(window, message, wparam, lparam, MnuRandomHolesClicked);
}
i16 MnuRandomiseHolesProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  return MnuCheckBoxProc(window, message, wparam, lparam, MnuRandomiseWritten);
}

i16 MnuHoleToggleProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // The button's distance from the first hole button's id is the hole, counted from 0.
  const u16 hole = static_cast<u16>(WinGetWindowID(window) - MNU_WID_FIRST_HOLE);
  switch (message) {
    case MSG_CLICK: {
      const i16 result = WinTextProc(window, message, wparam, lparam);
      // Read before MnuChangeHoleCount alters the option, so the slider gets this count plus or
      // minus one: with 9 holes, a click on a free one sets both the option and the slider to 10.
      const u16 count = GopGetOption(GOP_NUMBER_OF_HOLES);
      if (!WinTestStyle(window, WSTYLE_SELECTED)) {
        WinSendMessage(window, MSG_SELECT, 0, 0);
        MnuChangeHoleCount(hole, 1);
        MnuSetCountSlider(static_cast<u16>(count + 1));
      } else if (count > 1) {
        // With one hole left the click does not deselect it, so a click cannot bring the round
        // down to no holes.
        WinSendMessage(window, MSG_DESELECT, 0, 0);
        MnuChangeHoleCount(hole, -1);
        MnuSetCountSlider(static_cast<u16>(count - 1));
      }
      WinRedrawAll();
      return result;
    }
    case MSG_SELECT:
    case MSG_DESELECT: {
      // The default procedure runs first and the colour is set after it. Selections made by a
      // click, by the slider, by a shuffle or while building the panel all arrive here, so the
      // colour follows the selection without the senders' help.
      const i16 result = WinDefWindowProc(window, message, wparam, lparam);
      WinSetTextColour(window, message == MSG_SELECT ? u8{MNU_COLOUR_SELECTED} : MnuParColour(hole));
      return result;
    }
    default: return WinTextProc(window, message, wparam, lparam);
  }
}

i16 MnuHoleCountSpinProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  if (message != MSG_COMMAND) return WinSliderBarProc(window, message, wparam, lparam);
  switch (wparam) {
    case CMD_SLIDER_DEC:
    case CMD_SLIDER_INC: {
      // The slider's own procedure acts between the two readings. At an end of its range the value
      // stays the same, and then no hole may be added or removed.
      const u16 before = static_cast<u16>(WinGetSliderValue(window));
      const i16 result = WinSliderBarProc(window, message, wparam, lparam);
      if (WinGetSliderValue(window) != before) {
        MnuStepHoleCount(wparam);
        WinRedrawAll();
      }
      return result;
    }
    case CMD_SLIDER_PAGEDEC:
    case CMD_SLIDER_PAGEINC:
    case CMD_SLIDER_DROPPED: {
      const i16 result = WinSliderBarProc(window, message, wparam, lparam);
      // The option still holds the count from before the move. With 12 holes and the slider now at
      // 9, d is 3 and three holes are removed; a negative d adds holes. It is worked out once
      // because each step changes the option.
      const int d = GopGetOption(GOP_NUMBER_OF_HOLES) - static_cast<int>(WinGetSliderValue(window));
      for (int n = 0; n < std::abs(d); ++n) MnuStepHoleCount(d > 0 ? CMD_SLIDER_DEC : CMD_SLIDER_INC);
      if (d != 0) WinRedrawAll();
      return result;
    }
    default: return WinSliderBarProc(window, message, wparam, lparam);
  }
}

// The panel's own enabling leaves its buttons' styles alone.
i16 MnuHoleCountPanelProc(u16 window, u16 message, u16 wparam, u32 lparam) {
  // Passes wparam as 0 whatever the sender gave. MnuHoleRowChosen sends these messages when the
  // row changes, and the hole buttons must come through them with the styles they were built with.
  if (message == MSG_ENABLE || message == MSG_DISABLE)
    return WinDefWindowProc(window, message, 0, lparam);
  return WinRectProc(window, message, wparam, lparam);
}

// The rows of a selection group: texts from `first_text`, the wids from `first_wid`.
u16 MnuMakeRows(u16 group, u16 first_wid, u16 rows, i16 x, i16 y, u16 first_text,
                const u32* styles) {
  // Rows are 18 high and 19 apart, so a group starting at 126 continues at 145 and 164. The first
  // failure ends the loop and leaves the later rows unmade.
  for (u16 n = 0; n < rows; ++n)
    if (u16 status = MnuMakeText(group, static_cast<u16>(first_wid + n),
                                 first_wid == MNU_WID_FIRST_HOLE_ROW ? MNU_CLS_HOLESELECTLIST
                                                                     : MNU_CLS_MATCHTYPELIST,
                                 styles[n], x, static_cast<i16>(y + MNU_ROW_STEP * n), 107, 18,
                                 static_cast<u16>(first_text + n), MNU_ROW_FLAGS, MNU_COLOUR_TEXT,
                                 MNU_ROW_BACKGROUND))
      return status;
  return 0;
}

namespace {
// The hole-count slider in its frame: 18 steps of the values 1 to 18.
u16 MnuMakeCountSlider(u16 frame) {
  u16 slider = 0;
  if (u16 status = WinCreateWindow(&slider, MNU_WID_HOLE_COUNT_SLIDER, MNU_CLS_HOLECOUNTSPIN,
                                   MNU_ENABLED, 329, 189, 181, MNU_SLIDER_HEIGHT, frame, 4))
    return status;
  // The clamp keeps the starting position within the slider's steps, where an option of 0 would
  // make count - 1 wrap round.
  const u16 count = std::clamp<u16>(GopGetOption(GOP_NUMBER_OF_HOLES), 1, MNU_HOLE_COUNT);
  // Positions count from 0 while the values start at 1: a count of 9 stands at position 8.
  if (u16 status = WinCreateSliderBar(slider, 0, MNU_HOLE_COUNT, static_cast<u16>(count - 1)))
    return status;
  i32 values[MNU_HOLE_COUNT];
  for (u16 n = 0; n < MNU_HOLE_COUNT; ++n) values[n] = n + 1;
  return MnuSetSliderValues(slider, values, MNU_HOLE_COUNT, count);
}
}  // namespace

void MnuChangeHoleCount(u16 hole, i16 step) {
  // Adding -1 and casting back gives one less, so 9 becomes 8. Nothing is clamped here; the
  // callers keep the count between 1 and 18.
  GopSetOption(GOP_NUMBER_OF_HOLES, static_cast<u16>(GopGetOption(GOP_NUMBER_OF_HOLES) + step));
  char text[8];
  std::snprintf(text, sizeof text, "%u", GopGetOption(GOP_NUMBER_OF_HOLES));
  // There is no status to return, so a failure to set the text is fatal.
  if (u16 status = WinSetTextString(MnuHandle(MNU_WID_HOLE_COUNT), text, MNU_VALUE_FLAGS))
    ErrFatal(status);
  // The sign of the step says whether the hole becomes playable. With a step of 0 the hole
  // argument is ignored.
  if (step != 0) GopSetPlayableHole(hole, step > 0);
}

void MnuStepHoleCount(u16 command) {
  for (u16 n = 0; n < MNU_HOLE_COUNT; ++n) {
    // Adding searches up from the first hole and removing searches down from the last. With holes
    // 1 to 9 selected, a step up adds hole 10 and a step down removes hole 9.
    const u16 hole = command == CMD_SLIDER_INC ? n : static_cast<u16>(MNU_HOLE_COUNT - 1 - n);
    const u16 wid = static_cast<u16>(MNU_WID_FIRST_HOLE + hole);
    // Skips selected holes when adding and unselected ones when removing. The buttons' own state
    // is read here, so it must agree with the playable holes; if no button fits, nothing changes.
    if (MnuSelected(wid) != (command == CMD_SLIDER_DEC)) continue;
    WinSendMessageByID(wid, command == CMD_SLIDER_INC ? MSG_SELECT : MSG_DESELECT, 0, 0);
    MnuChangeHoleCount(hole, command == CMD_SLIDER_INC ? 1 : -1);
    return;
  }
}

void MnuPickRandomHoles(u8 flags[MNU_HOLE_COUNT], u16 count) {
  std::fill(flags, flags + MNU_HOLE_COUNT, u8{0});
  // More holes than the course has would never find a free one.
  count = std::clamp<u16>(count, 1, MNU_HOLE_COUNT);
  u16 p = 0;
  for (u16 n = 0; n < count; ++n) {
    // The walk goes on from the last pick. With p at 5 and a random 20, 25 % 18 gives 7; if 7 and
    // 8 are taken, the search below moves on to 9, going round from 17 to 0. It ends because fewer
    // than 18 holes are flagged at this point.
    p = static_cast<u16>((p + PltRand()) % MNU_HOLE_COUNT);
    while (flags[p]) p = static_cast<u16>((p + 1) % MNU_HOLE_COUNT);
    flags[p] = 1;
  }
}

u16 MnuBuildHoleCountPanel(u16 parent) {
  const u32 lock = MnuLock();
  FntSelectFont(MNU_FONT_PANEL);
  u16 panel = 0;
  // Created enabled whatever the lock says. MnuHoleRowChosen later shows or hides the panel, while
  // the lock is put on the controls inside it.
  if (u16 status = MnuMakeRect(parent, MNU_WID_HOLE_COUNT_PANEL, MNU_ENABLED, 316, 116, 228, 135,
                               RECT_FRAMED, MNU_PANEL_FILL, 0, &panel, MNU_CLS_HOLECOUNTPANEL))
    return status;
  // The tab that joins the custom row to the panel.
  if (u16 status = MnuMakeRect(panel, 0, MNU_SHOWN, 191, 182, 126, 20, RECT_FRAMED,
                               MNU_PANEL_FILL, 0))
    return status;
  if (u16 status =
          MnuMakeRect(panel, 0, MNU_SHOWN, 297, 183, 20, 18, RECT_FILLED, MNU_ROW_BACKGROUND, 0))
    return status;
  for (u16 i = 0; i < MNU_HOLE_COUNT; ++i) {
    char number[4];
    std::snprintf(number, sizeof number, "%2u", i + 1u);
    u16 button = 0;
    // Two lines of nine buttons, 24 apart across and 18 down: index 13 is column 4 of the second
    // line, at 420, 144. Positions are screen positions, not offsets within the panel.
    if (u16 status = MnuMakeLiteral(panel, static_cast<u16>(MNU_WID_FIRST_HOLE + i),
                                    MNU_CLS_HOLETOGGLE, lock, static_cast<i16>(324 + 24 * (i % 9)),
                                    static_cast<i16>(126 + 18 * (i / 9)), 22, 16, number,
                                    MNU_VALUE_FLAGS, MNU_COLOUR_TEXT, MNU_HOLE_BACKGROUND, &button))
      return status;
    // Sent to both kinds of hole, because the deselect message is what gives an unselected button
    // its par colour.
    WinSendMessage(button, GopGetPlayableHole(i) ? MSG_SELECT : MSG_DESELECT, 0, 0);
  }
  u16 picture = 0;
  if (u16 status = WinCreateWindow(&picture, WinAllocWindowID(), CLS_BITMAP, MNU_SHOWN, 324, 170,
                                   0, 0, panel, 2))
    return status;
  if (u16 status = WinSetBitmapFromFile(picture, PTH_DEFAULT, "HOLECNT.TGA", 1)) return status;
  if (u16 status = MnuMakeText(picture, MNU_WID_COUNT_LABEL, CLS_TEXT, MNU_SHOWN, 327, 170, 0, 0,
                               201, 0x1800, MNU_COLOUR_TEXT, MNU_COUNT_LABEL_BACKGROUND))
    return status;
  char count[8];
  std::snprintf(count, sizeof count, "%u", GopGetOption(GOP_NUMBER_OF_HOLES));
  // This id is the one MnuChangeHoleCount looks up to rewrite the number.
  if (u16 status = MnuMakeLiteral(picture, MNU_WID_HOLE_COUNT, CLS_TEXT, MNU_SHOWN, 410, 170, 22,
                                  14, count, MNU_VALUE_FLAGS, MNU_COLOUR_TEXT, MNU_COLOUR_SELECTED))
    return status;
  u16 frame = 0;
  // The lock goes on the frame; the slider inside it is created enabled.
  if (u16 status =
          MnuMakeRect(panel, 0, lock, 324, 185, 191, 25, RECT_FRAMED, MNU_PANEL_FILL, 0, &frame))
    return status;
  if (u16 status = MnuMakeCountSlider(frame)) return status;
  if (u16 status = MnuBuildCheckBoxRow(panel, MNU_CLS_RANDOMISEHOLES, MNU_WID_RANDOMISE_LABEL,
                                       MNU_WID_RANDOMISE_FRAME, MNU_WID_RANDOMISE_BOX, 324, 218, 96,
                                       17))
    return status;
  // The row builder hands back no handles, so the label and the box are found by their ids before
  // the text, colours and state are set.
  const u16 label = MnuHandle(MNU_WID_RANDOMISE_LABEL), box = MnuHandle(MNU_WID_RANDOMISE_BOX);
  if (u16 status = WinSetText(label, 202, MNU_ROW_FLAGS)) return status;
  WinSetTextColours(label, MNU_COLOUR_TEXT, 61);
  // The box takes its first state from the saved option, so the screen opens with the player's
  // earlier choice.
  WinSendMessage(box, MSG_COMMAND, CMD_SETSTATE, GopGetOption(GOP_RANDOMISE_HOLES) ? 1 : 0);
  WinSendMessage(box, MSG_ENABLE, 0, 0);
  u16 random = 0;
  if (u16 status = MnuMakeRect(panel, MNU_WID_RANDOM_HOLES, lock, 456, 217, 70, 20,
                               RECT_BEVELLED, MNU_PANEL_FILL, MNU_COLOUR_BUTTON_FRAME, &random,
                               MNU_CLS_RANDOMHOLESBUTTON))
    return status;
  return MnuMakeText(random, 0, CLS_TEXT, MNU_SHOWN, 456, 219, 70, 20, 203, 0x1A00,
                     MNU_COLOUR_BUTTON_FRAME, MNU_PANEL_FILL);
}

u16 MnuBuildMatchOptions() {
  const u32 lock = MnuLock();
  u16 top = 0;
  // Created hidden, so the screen does not appear half built.
  if (u16 status = WinCreateWindow(&top, MNU_WID_MATCHOPTIONS, MNU_CLS_MATCHOPTIONS, WSTYLE_HIDDEN,
                                   0, 0, 640, 480, WIN_ROOT, 14))
    return status;
  if (u16 status = WinSetBitmapFromFile(top, PTH_DEFAULT, "MATCHOPT.TGA", 0)) return status;
  if (u16 status = MnuBuildMenuBar(top, MNU_WID_BAR, MNU_WID_HEADING, MNU_WID_SUBHEADING,
                                   MNU_TEXT_HEADING, MNU_TEXT_SUBHEADING))
    return status;
  FntSelectFont(MNU_FONT_NAME);
  const char* title = CrsGetCourseTitle(1);
  // A course without a title gets a fixed placeholder in place of a null string.
  if (u16 status = MnuMakeLiteral(top, MNU_WID_COURSE_NAME, CLS_TEXT, MNU_SHOWN, 74, 98, 0, 0,
                                  title ? title : "Course Name ", MNU_VALUE_FLAGS,
                                  MNU_COLOUR_TEXT, MNU_COUNT_LABEL_BACKGROUND))
    return status;
  if (u16 status = MnuMakeText(top, 803, CLS_TEXT, MNU_SHOWN, 77, 126, 115, 18, 157,
                               MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_LABEL_BACKGROUND))
    return status;
  u16 holes = 0;
  // The lock is put on the group, while its rows are created enabled below.
  if (u16 status = WinCreateWindow(&holes, WinAllocWindowID(), CLS_GROUP, lock, 192, 126, 115, 76,
                                   top, MNU_HOLE_ROWS))
    return status;
  const u32 hole_styles[MNU_HOLE_ROWS] = {MNU_ENABLED, MNU_ENABLED, MNU_ENABLED, MNU_ENABLED};
  if (u16 status = MnuMakeRows(holes, MNU_WID_FIRST_HOLE_ROW, MNU_HOLE_ROWS, 192, 126,
                               MNU_TEXT_FIRST_HOLE_ROW, hole_styles))
    return status;
  if (u16 status = MnuMakeText(top, 829, CLS_TEXT, MNU_SHOWN, 77, 260, 115, 18, 158,
                               MNU_ROW_FLAGS, MNU_COLOUR_TEXT, MNU_LABEL_BACKGROUND))
    return status;
  u16 types = 0;
  if (u16 status = WinCreateWindow(&types, WinAllocWindowID(), CLS_GROUP, MNU_ENABLED, 192, 260,
                                   115, 76, top, MNU_MATCH_TYPE_ROWS))
    return status;
  const bool two = PlrGetPlayerCount() == 2;
  // The middle row is match play. With any number of players other than two it is shown but cannot
  // be chosen.
  const u32 type_styles[MNU_MATCH_TYPE_ROWS] = {MNU_ENABLED, two ? MNU_ENABLED : MNU_SHOWN,
                                                MNU_ENABLED};
  if (u16 status = MnuMakeRows(types, MNU_WID_FIRST_MATCH_TYPE, MNU_MATCH_TYPE_ROWS, 192, 260,
                               MNU_TEXT_FIRST_MATCH_TYPE, type_styles))
    return status;
  if (u16 status = MnuBuildMatchDescriptionPanel(top)) return status;
  if (u16 status = MnuBuildHoleCountPanel(top)) return status;
  if (u16 status = MnuMakeButton(top, MNU_WID_MATCH_NEXT, MNU_CLS_MATCHNEXTBACK, MNU_ENABLED, 454,
                                 363, MNU_TEXT_NEXT, MNU_NEXT_FLAGS, MNU_COLOUR_TEXT,
                                 MNU_LABEL_BACKGROUND, WinSetNavButtonText))
    return status;
  if (u16 status = MnuMakeButton(top, MNU_WID_MATCH_BACK, MNU_CLS_MATCHNEXTBACK, MNU_ENABLED, 355,
                                 363, MNU_TEXT_BACK, MNU_BACK_FLAGS, MNU_COLOUR_TEXT,
                                 MNU_LABEL_BACKGROUND, WinSetNavButtonText))
    return status;
  // A saved value beyond the last row is taken as the custom row. The selections wait until here
  // because the rows' actions address the hole-count and description panels, which must exist by
  // then.
  const u16 selection = std::min<u16>(GopGetOption(GOP_HOLE_SELECTION), MNU_CUSTOM_HOLES);
  WinSendMessageByID(MNU_WID_FIRST_HOLE_ROW + selection, MSG_SELECT, 0, 0);
  // Match play only for two players, and no type without a row.
  u16 type = GopGetOption(GOP_MATCH_TYPE);
  if ((type == MTY_MATCHPLAY && !two) || type >= MNU_MATCH_TYPE_ROWS) {
    type = MTY_STROKEPLAY;
    // Written back so that the game and the selected row agree: match play saved with two players
    // becomes stroke play when three are set up.
    GopSetOption(GOP_MATCH_TYPE, type);
  }
  WinSendMessageByID(MNU_WID_FIRST_MATCH_TYPE + type, MSG_SELECT, 0, 0);
  FntSelectFont(0);
  return 0;
}

void MnuInstallMatchOptionsProcs() {
  // The builders name a control's class by number alone, so this table is what ties these controls
  // to their behaviour. A new class on this screen needs a row here as well as its number in the
  // enum.
  const struct {
    u16 class_id;
    WINPROC procedure;
  } procs[] = {{MNU_CLS_MATCHNEXTBACK, MnuMatchNextBackProc},
               {MNU_CLS_HOLESELECTLIST, MnuHoleSelectListProc},
               {MNU_CLS_MATCHTYPELIST, MnuMatchTypeListProc},
               {MNU_CLS_RANDOMHOLESBUTTON, MnuRandomHolesButtonProc},
               {MNU_CLS_HOLETOGGLE, MnuHoleToggleProc},
               {MNU_CLS_RANDOMISEHOLES, MnuRandomiseHolesProc},
               {MNU_CLS_HOLECOUNTSPIN, MnuHoleCountSpinProc},
               {MNU_CLS_HOLECOUNTPANEL, MnuHoleCountPanelProc}};
  for (const auto& p : procs) GamSetScreenClassProc(p.class_id, p.procedure);
}
